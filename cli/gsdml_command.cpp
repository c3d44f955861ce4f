// configurator-cli gsdml: writes the converter's own GSDML file of a project
// without a display, under the name the dialog gives with no user part.
#include "cli_command.h"
#include "cli_support.h"
#include "converter_gsdml_file_name.h"
#include "converter_gsdml_writer.h"
#include "workspace.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

namespace {

// OUT_DIR is the second positional argument, after PROJECT_DIR.
void declare(QCommandLineParser &parser)
{
    CliSupport::addProductOption(parser);
    CliSupport::addProjectFolderArgument(parser);
    parser.addPositionalArgument(QStringLiteral("OUT_DIR"),
                                 QStringLiteral("Folder the GSDML file is written to."));
}

int run(const QCommandLineParser &parser)
{
    ProductIdentity product;
    if (!CliSupport::readProduct(parser, &product))
        return CliSupport::usage(parser, {});
    const QStringList args = parser.positionalArguments();
    if (args.size() != 2)
        return CliSupport::usage(parser,
                                 QStringLiteral("a project folder and an output folder expected"));
    QString projectDir;
    if (!CliSupport::readProjectFolder(args.at(0), &projectDir))
        return CliExit::Failure;
    const QString outDir = args.at(1);
    // mkpath also succeeds when the folder already exists, and a folder it creates stays even if
    // the write fails later.
    if (!QDir().mkpath(outDir))
        return CliSupport::fail(QStringLiteral("cannot create output folder: %1").arg(outDir));

    Workspace workspace;
    workspace.Path_Project = projectDir;
    // Only the ParGen file path derived here is used by the writer.
    workspace.Set_Files();

    // The user part is empty and the date part comes from today, so runs on different days write
    // files with different names.
    const QString name =
        ConverterGsdmlFileName::build(ConverterGsdmlFileName::fixedPart(product.type()), QString(),
                                      ConverterGsdmlFileName::datePart(QDate::currentDate()));
    // A relative OUT_DIR gives a relative path, which is made absolute and cleaned only for the
    // line printed on stdout.
    const QString path = QDir(outDir).filePath(name);
    QString error;
    // On failure the writer's message is printed as "error: ..." and the exit code is Failure.
    if (!ConverterGsdmlWriter::write(path, product.type(), workspace.File_ParGen, &error))
        return CliSupport::fail(error);
    QTextStream(stdout) << QDir::cleanPath(QFileInfo(path).absoluteFilePath()) << "\n";
    return CliExit::Success;
}

const CliCommand reg({"gsdml", "Writes the converter's GSDML file of a project.", declare, run});

} // namespace
