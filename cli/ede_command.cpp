// configurator-cli ede: writes the BACnet EDE file of a BACnet slave project
// from its saved files, as the main window's "BACnet EDE File" step does,
// with the project folder's name as the project name.
#include "bacnet_ede_export.h"
#include "cli_command.h"
#include "cli_support.h"
#include "workspace.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

namespace {

// The EDE file takes its name only from the argument given, not from the project.
void declare(QCommandLineParser &parser)
{
    CliSupport::addProductOption(parser);
    CliSupport::addProjectFolderArgument(parser);
    parser.addPositionalArgument(
        QStringLiteral("OUT_FILE"),
        QStringLiteral("The EDE file to write (replaced when it exists)."));
}

int run(const QCommandLineParser &parser)
{
    ProductIdentity product;
    if (!CliSupport::readProduct(parser, &product))
        return CliSupport::usage(parser, {});
    const QStringList args = parser.positionalArguments();
    if (args.size() != 2)
        return CliSupport::usage(parser,
                                 QStringLiteral("a project folder and an output file expected"));
    // This is tested before the folder is read, so an unsuitable product fails even when the
    // folder is missing.
    if (!product.hasBacnetSetAccess())
        return CliSupport::fail(
            QStringLiteral("product type %1 has no BACnet objects").arg(product.type()));
    Workspace workspace;
    // The cleaned folder is written straight into Path_Project, and Set_Files after it derives the
    // ParGen and BACnet slave file paths.
    if (!CliSupport::readProjectFolder(args.at(0), &workspace.Path_Project))
        return CliExit::Failure;
    workspace.Set_Files();

    // A relative output path is resolved against the current directory. Nothing here checks
    // whether the file exists, and the file is written through Export.
    const QString out = QFileInfo(args.at(1)).absoluteFilePath();
    const BacnetEde::Source source{workspace.File_ParGen, workspace.File_BACnet_Slave,
                                   QFileInfo(workspace.Path_Project).fileName(),
                                   product.hardwareCode()};
    QString error;
    // The current time goes into the export, so two runs on the same project can give different
    // files.
    if (!BacnetEde::Export(source, out, QDateTime::currentDateTime(), &error))
        return CliSupport::fail(error);
    QTextStream(stdout) << QDir::cleanPath(out) << "\n";
    return CliExit::Success;
}

const CliCommand reg({"ede", "Writes the BACnet EDE file of a BACnet slave project.", declare,
                      run});

} // namespace
