// configurator-cli language-file: writes the built-in English texts as a
// language file. The build ships it as LANGUAGE/English.lng, so that the
// options dialog always lists English and a user who picked another
// language can come back to it.
#include "cli_command.h"
#include "cli_support.h"
#include "language_table.h"
#include "safe_file.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>

namespace {

void declare(QCommandLineParser &parser)
{
    parser.addPositionalArgument(
        QStringLiteral("OUT_FILE"),
        QStringLiteral("The language file to write (replaced when it exists)."));
}

int run(const QCommandLineParser &parser)
{
    const QStringList args = parser.positionalArguments();
    if (args.size() != 1)
        return CliSupport::usage(parser, QStringLiteral("an output file expected"));
    const QString out = QFileInfo(args.at(0)).absoluteFilePath();
    QString reason;
    if (!SafeFile::makeFolder(QFileInfo(out).absolutePath(), &reason))
        return CliSupport::fail(reason);
    if (!SafeFile::write(out, LanguageTable().languageFileBytes(), &reason))
        return CliSupport::fail(reason);
    QTextStream(stdout) << QDir::cleanPath(out) << "\n";
    return CliExit::Success;
}

const CliCommand reg({"language-file", "Writes the built-in English texts as a language file.",
                      declare, run});

} // namespace
