#include "command_registry.h"

#include <QCoreApplication>
#include <QTextStream>

namespace {
int usage()
{
    QTextStream err(stderr);
    err << "usage: configurator-cli <command> [options]\ncommands:\n";
    for (const CliCommandEntry &c : cliCommands())
        err << "  " << c.usage << "\n";
    return 2;
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty())
        return usage();
    for (const CliCommandEntry &c : cliCommands())
        if (c.name == args.first())
            return c.handler(args.mid(1));
    QTextStream(stderr) << "unknown command: " << args.first() << "\n";
    return usage();
}
