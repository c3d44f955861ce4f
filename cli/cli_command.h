#pragma once

#include <QCommandLineParser>
#include <QString>

#include <functional>

// A subcommand of configurator-cli. Each lives in its own file and registers
// itself with a file-scope object:
//
//     const CliCommand reg({"compile", "Compiles ...", declare, run});
//
// `declare` adds the command's options and positional arguments to its
// parser (--help and --version are there already); `run` gets the parsed
// line once it is known to be well formed and returns the exit code.
struct CliCommandEntry {
    const char *name;
    const char *description;
    std::function<void(QCommandLineParser &)> declare;
    std::function<int(const QCommandLineParser &)> run;
};

struct CliCommand {
    explicit CliCommand(CliCommandEntry entry);
};

const QList<CliCommandEntry> &cliCommands();

// Exit codes shared by every command.
namespace CliExit {
constexpr int Success = 0;
constexpr int Failure = 1;   // the work could not be done; the reason is on stderr
constexpr int Usage = 2;     // the command line is wrong
constexpr int Cancelled = 3; // SIGINT or SIGTERM stopped it
} // namespace CliExit
