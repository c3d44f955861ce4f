#pragma once

#include "message_sink.h"
#include "product_catalogue.h"

#include <QCommandLineParser>
#include <QString>

// What the commands share: the --product option checked against the
// catalogue, the project folder argument, and messages on standard error.
namespace CliSupport {

void addProductOption(QCommandLineParser &parser);
void addProjectFolderArgument(QCommandLineParser &parser);

// The product named by --product. False (with the reason printed) when the
// option is missing, not a number or not a product of the catalogue: a usage
// error.
bool readProduct(const QCommandLineParser &parser, ProductIdentity *product);

// An existing folder, absolute and clean. False (with the reason printed)
// when it is not a folder.
bool readProjectFolder(const QString &argument, QString *folder);

// The command's help, its usage line naming "configurator-cli <command>".
QString helpText(const QCommandLineParser &parser);
void setCommandName(const QString &name);

// Prints "error: <text>" on standard error; returns CliExit::Failure.
int fail(const QString &text);
// Prints the text and the command's help on standard error; returns
// CliExit::Usage.
int usage(const QCommandLineParser &parser, const QString &text);

} // namespace CliSupport

// What would be a message box in the window is a line on standard error.
// Nobody can answer here: a question is declined.
class StderrMessages : public MessageSink
{
public:
    Answer show(Icon icon, Buttons buttons, const QString &text, const QString &) override;
};
