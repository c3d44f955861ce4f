#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// Subcommands of configurator-cli register themselves from their own file:
//   static const CliCommand reg("compile", "compile --product N PROJECT_DIR", runCompile);
using CliHandler = std::function<int(const QStringList &args)>;

struct CliCommand {
    CliCommand(const char *name, const char *usage, CliHandler handler);
};

struct CliCommandEntry {
    QString name;
    QString usage;
    CliHandler handler;
};
QList<CliCommandEntry> &cliCommands();

// "--product 222" style options; positional arguments are what is left.
struct CliArgs {
    QStringList positional;
    QString option(const QString &name, const QString &fallback = {}) const;
    bool has(const QString &name) const;
    QStringList options; // name, value pairs
    static CliArgs parse(const QStringList &args);
};
