#include "cli_command.h"

namespace {
QList<CliCommandSpec> &registry()
{
    static QList<CliCommandSpec> commands;
    return commands;
}
} // namespace

CliCommand::CliCommand(CliCommandSpec spec)
{
    registry().append(std::move(spec));
}

const QList<CliCommandSpec> &cliCommands()
{
    return registry();
}
