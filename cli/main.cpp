// configurator-cli: the configurator's core without a display, for scripts
// and CI. `configurator-cli <command> --help` describes each command.
#include "cli_command.h"
#include "cli_support.h"

#include <QCoreApplication>
#include <QTextStream>

namespace {

// Builds the top-level help from the registered commands, in the order cliCommands() yields them.
// Each name is padded to 18 characters so the descriptions line up in one column: "jobs" gets 14
// spaces after it.
QString overview()
{
    QString text = QStringLiteral("Usage: configurator-cli <command> [options]\n\n"
                                  "The Velmor converter configurator without a display.\n\n"
                                  "Commands:\n");
    for (const CliCommandEntry &c : cliCommands())
        text += QStringLiteral("  %1  %2\n")
                    .arg(QString::fromLatin1(c.name).leftJustified(18),
                         QString::fromLatin1(c.description));
    text += QStringLiteral("\n'configurator-cli <command> --help' describes a command.\n");
    return text;
}

// A fresh parser per call. The shared help and version options are added before the command
// declares its own, so every command answers --help and --version the same way.
int runCommand(const CliCommandEntry &command, const QStringList &args)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QString::fromLatin1(command.description));
    parser.addHelpOption();
    parser.addVersionOption();
    command.declare(parser);
    CliSupport::setCommandName(QString::fromLatin1(command.name));
    // A parse error, such as an option this command did not declare, prints the error and the help
    // to stderr and returns Usage. run is reached only when parsing succeeded and neither help nor
    // version was asked for.
    if (!parser.parse(args)) {
        QTextStream(stderr) << "error: " << parser.errorText() << "\n\n"
                            << CliSupport::helpText(parser);
        return CliExit::Usage;
    }
    if (parser.isSet(QStringLiteral("help"))) {
        QTextStream(stdout) << CliSupport::helpText(parser);
        return CliExit::Success;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        QTextStream(stdout) << "configurator-cli " << QCoreApplication::applicationVersion()
                            << "\n";
        return CliExit::Success;
    }
    return command.run(parser);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("configurator-cli"));
    QCoreApplication::setApplicationVersion(QStringLiteral("1.000"));
    // Drops the program path, so args[0] is the command name. The whole list, name included, goes
    // to runCommand because QCommandLineParser::parse takes its first entry as the program name
    // and skips it.
    const QStringList args = app.arguments().mid(1);
    // No arguments at all prints the overview to stderr and exits with Usage. Asking for help
    // prints the same text to stdout and exits with Success.
    if (args.isEmpty()) {
        QTextStream(stderr) << overview();
        return CliExit::Usage;
    }
    const QString &first = args.first();
    if (first == QLatin1String("--help") || first == QLatin1String("-h")
        || first == QLatin1String("help")) {
        QTextStream(stdout) << overview();
        return CliExit::Success;
    }
    if (first == QLatin1String("--version") || first == QLatin1String("-v")) {
        QTextStream(stdout) << "configurator-cli " << QCoreApplication::applicationVersion()
                            << "\n";
        return CliExit::Success;
    }
    // Names are matched exactly, case included, and the first registered entry with that name is
    // run.
    for (const CliCommandEntry &c : cliCommands())
        if (first == QLatin1String(c.name))
            return runCommand(c, args);
    QTextStream(stderr) << "error: unknown command: " << first << "\n\n" << overview();
    return CliExit::Usage;
}
