// configurator-cli jobs: writes the two update jobs of a project exactly as
// the update dialog does, without checking the device and without starting
// device_updater, so an update can be prepared offline.
#include "command_registry.h"
#include "microcontroller_job.h"
#include "product_catalogue.h"
#include "update_job.h"
#include "validators.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

namespace {

const char *const usageLine = "jobs --product N --ip A.B.C.D [--app-dir DIR] PROJECT_DIR";

int runJobs(const QStringList &args)
{
    QTextStream err(stderr);
    const CliArgs parsed = CliArgs::parse(args);
    bool typeOk = false;
    const int productType = parsed.option(QStringLiteral("product")).toInt(&typeOk);
    const QString ip = parsed.option(QStringLiteral("ip"));
    if (!typeOk || ip.isEmpty() || parsed.positional.size() != 1) {
        err << "usage: configurator-cli " << usageLine << "\n";
        return 2;
    }
    const ProductIdentity product(productType);
    if (!product.isProduct()) {
        err << "unknown product type: " << productType << "\n";
        return 2;
    }
    // The address is written as given (as the dialog writes the fields as
    // typed), but it must at least be four parts of 0 to 255.
    if (!Validators::parseDottedAddress(ip).ok) {
        err << "not an IPv4 address: " << ip << "\n";
        return 2;
    }
    const QString projectDir = QFileInfo(parsed.positional.first()).absoluteFilePath();
    if (!QFileInfo(projectDir).isDir()) {
        err << "project folder not found: " << parsed.positional.first() << "\n";
        return 1;
    }
    const QString appDir =
        QFileInfo(parsed.option(QStringLiteral("app-dir"), QCoreApplication::applicationDirPath()))
            .absoluteFilePath();
    if (!QDir().mkpath(appDir)) {
        err << "cannot create folder: " << appDir << "\n";
        return 1;
    }

    const UpdateJobPaths paths = UpdateJobPaths::forFolders(appDir, projectDir);
    QString error;
    if (!MicrocontrollerJob::Compile_XML_Parameter_New_Boot(product, paths, ip, &error)
        || !UpdateJob::Compile_XML_Ethernet_Update_Sitara(product, paths, ip, &error)) {
        err << error << "\n";
        return 1;
    }
    QTextStream out(stdout);
    out << QDir::cleanPath(paths.microcontrollerJobFile()) << "\n"
        << QDir::cleanPath(paths.updateJobFile()) << "\n";
    return 0;
}

const CliCommand reg("jobs", usageLine, runJobs);

} // namespace
