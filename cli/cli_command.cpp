/*
 * Keeps every self-registered command in one list; registry() builds it on first use, whatever
 * order files initialise in.
 */
#include "cli_command.h"

namespace {
QList<CliCommandEntry> &registry()
{
    static QList<CliCommandEntry> commands;
    return commands;
}
} // namespace

CliCommand::CliCommand(CliCommandEntry entry)
{
    registry().append(std::move(entry));
}

const QList<CliCommandEntry> &cliCommands()
{
    return registry();
}
