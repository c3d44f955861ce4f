/*
 * A second registry, whose handlers take the raw argument list, together with a small splitter
 * that pairs "--name value" arguments and keeps everything else as positional arguments.
 */
#include "command_registry.h"

QList<CliCommandEntry> &cliCommands()
{
    static QList<CliCommandEntry> commands;
    return commands;
}

CliCommand::CliCommand(const char *name, const char *usage, CliHandler handler)
{
    cliCommands().append(
        {QString::fromLatin1(name), QString::fromLatin1(usage), std::move(handler)});
}

CliArgs CliArgs::parse(const QStringList &args)
{
    CliArgs parsed;
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        // For example, ["--product","222","dir"] gives options [product,222] and positional [dir];
        // a trailing "--x" with no value after it stays positional.
        if (a.startsWith(QLatin1String("--")) && i + 1 < args.size()) {
            parsed.options << a.mid(2) << args.at(i + 1);
            ++i;
        } else {
            parsed.positional << a;
        }
    }
    return parsed;
}

QString CliArgs::option(const QString &name, const QString &fallback) const
{
    // When a name occurs twice, the first value wins, and the fallback is returned when the name
    // is absent.
    for (int i = 0; i + 1 < options.size(); i += 2)
        if (options.at(i) == name)
            return options.at(i + 1);
    return fallback;
}

bool CliArgs::has(const QString &name) const
{
    for (int i = 0; i < options.size(); i += 2)
        if (options.at(i) == name)
            return true;
    return false;
}
