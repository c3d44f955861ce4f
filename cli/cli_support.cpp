/*
 * Helpers that every command shares: they declare and read the product option and the project
 * folder argument, and print errors and help on standard error. Each reader prints its own reason
 * and returns false, so the caller only picks the exit code; usage with an empty text adds just
 * the help after that reason. Help texts depend on the command name stored by setCommandName,
 * which has to be set before help is printed.
 */
#include "cli_support.h"

#include "cli_command.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

namespace CliSupport {

namespace {
const QString productOption = QStringLiteral("product");
// Empty until setCommandName is called, so helpText run before that shows only "configurator-cli
// ".
QString commandName;
} // namespace

void setCommandName(const QString &name)
{
    commandName = name;
}

QString helpText(const QCommandLineParser &parser)
{
    // The parser names the program by the path it was started with.
    QString text = parser.helpText();
    const QString program = QCoreApplication::arguments().value(0);
    const QString shown = QStringLiteral("configurator-cli ") + commandName;
    // Only the first occurrence of the start path is replaced; for example
    // "/opt/x/configurator-cli" in the usage line becomes "configurator-cli compile".
    const int at = text.indexOf(program);
    if (!program.isEmpty() && at >= 0)
        text.replace(at, program.size(), shown);
    return text;
}

void addProductOption(QCommandLineParser &parser)
{
    parser.addOption(QCommandLineOption(productOption,
                                        QStringLiteral("Product type of the project's gateway."),
                                        QStringLiteral("N")));
}

void addProjectFolderArgument(QCommandLineParser &parser)
{
    parser.addPositionalArgument(QStringLiteral("PROJECT_DIR"),
                                 QStringLiteral("The project folder."));
}

bool readProduct(const QCommandLineParser &parser, ProductIdentity *product)
{
    QTextStream err(stderr);
    if (!parser.isSet(productOption)) {
        err << "error: --product N is required\n";
        return false;
    }
    const QString text = parser.value(productOption);
    bool ok = false;
    // Text such as "22a" fails toInt, and a number that parses but is not in the catalogue is
    // refused by find.
    const int type = text.toInt(&ok);
    if (!ok || !ProductIdentity::find(type)) {
        err << "error: unknown product type: " << text << "\n";
        return false;
    }
    *product = ProductIdentity(type);
    return true;
}

bool readProjectFolder(const QString &argument, QString *folder)
{
    const QFileInfo info(argument);
    if (!info.isDir()) {
        QTextStream(stderr) << "error: project folder not found: " << argument << "\n";
        return false;
    }
    *folder = QDir::cleanPath(info.absoluteFilePath());
    return true;
}

int fail(const QString &text)
{
    QTextStream(stderr) << "error: " << text << "\n";
    return CliExit::Failure;
}

int usage(const QCommandLineParser &parser, const QString &text)
{
    QTextStream err(stderr);
    if (!text.isEmpty())
        err << "error: " << text << "\n\n";
    err << helpText(parser);
    return CliExit::Usage;
}

} // namespace CliSupport

MessageSink::Answer StderrMessages::show(Icon icon, Buttons buttons, const QString &text,
                                         const QString &)
{
    QTextStream err(stderr);
    err << (icon == Icon::Error ? "error: " : "message: ") << text << "\n";
    // Only an Ok-only box is answered Ok; any other set of buttons gets No. The second text is not
    // printed.
    return buttons == Buttons::Ok ? Answer::Ok : Answer::No;
}
