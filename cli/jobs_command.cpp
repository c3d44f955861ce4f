// configurator-cli jobs: writes the two update jobs of a project exactly as
// the update dialog does, without checking the device and without starting
// device_updater, so an update can be prepared offline.
#include "cli_command.h"
#include "cli_support.h"
#include "message_text.h"
#include "microcontroller_job.h"
#include "product_catalogue.h"
#include "update_job_writer.h"
#include "validators.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

namespace {

const QString ipOption = QStringLiteral("ip");
const QString appDirOption = QStringLiteral("app-dir");

void declare(QCommandLineParser &parser)
{
    CliSupport::addProductOption(parser);
    parser.addOption(QCommandLineOption(ipOption, QStringLiteral("The device's IPv4 address."),
                                        QStringLiteral("A.B.C.D")));
    parser.addOption(QCommandLineOption(
        appDirOption, QStringLiteral("Program folder the jobs go to (default: this program's)."),
        QStringLiteral("DIR")));
    CliSupport::addProjectFolderArgument(parser);
}

int run(const QCommandLineParser &parser)
{
    ProductIdentity product;
    if (!CliSupport::readProduct(parser, &product))
        return CliSupport::usage(parser, {});
    const QString ip = parser.value(ipOption);
    if (ip.isEmpty())
        return CliSupport::usage(parser, QStringLiteral("--ip A.B.C.D is required"));
    if (parser.positionalArguments().size() != 1)
        return CliSupport::usage(parser, QStringLiteral("one project folder expected"));
    // The address is written as given (as the dialog writes the fields as
    // typed), but it must at least be four parts of 0 to 255.
    if (!Validators::parseDottedAddress(ip).ok)
        return CliSupport::usage(
            parser, QStringLiteral("not an IPv4 address: %1").arg(MessageText::quoted(ip)));
    QString projectDir;
    if (!CliSupport::readProjectFolder(parser.positionalArguments().first(), &projectDir))
        return CliExit::Failure;
    const QString appDir =
        QFileInfo(parser.isSet(appDirOption) ? parser.value(appDirOption)
                                             : QCoreApplication::applicationDirPath())
            .absoluteFilePath();
    if (!QDir().mkpath(appDir))
        return CliSupport::fail(QStringLiteral("cannot create folder: %1").arg(appDir));

    const UpdateJobPaths paths = UpdateJobPaths::forFolders(appDir, projectDir);
    QString error;
    if (!MicrocontrollerJob::Compile_XML_Parameter_New_Boot(product, paths, ip, &error)
        || !UpdateJobWriter::Compile_XML_Ethernet_Update_Sitara(product, paths, ip, &error))
        return CliSupport::fail(error);
    QTextStream out(stdout);
    out << QDir::cleanPath(paths.microcontrollerJobFile()) << "\n"
        << QDir::cleanPath(paths.updateJobFile()) << "\n";
    return CliExit::Success;
}

const CliCommand reg({"jobs",
                      "Writes the update job and the microcontroller job of a project, without "
                      "ping or updater.",
                      declare, run});

} // namespace
