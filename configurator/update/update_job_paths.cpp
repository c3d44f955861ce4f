/*
 * Derives every file location of an update job from four values: the data folder, the image
 * folder, the project folder and the ParGen file. fromWorkspace() copies them from the workspace,
 * and forFolders() builds them from two folders. The getters join them with '/'. UpdateJobNames
 * gives the microcontroller image name and the main-firmware cache folder.
 */
#include "update_job_paths.h"

#include "product_catalogue.h"
#include "update_job_format.h"
#include "workspace.h"

#include <QStandardPaths>

namespace {
QString join(const QString &folder, const QString &entry)
{
    return folder + QLatin1Char('/') + entry;
}
} // namespace

UpdateJobPaths UpdateJobPaths::fromWorkspace(const Workspace &workspace)
{
    UpdateJobPaths paths;
    paths.pathApp = workspace.Path_App;
    paths.pathMaster = workspace.Path_Master;
    paths.pathProject = workspace.Path_Project;
    paths.parGenFile = workspace.File_ParGen;
    return paths;
}

UpdateJobPaths UpdateJobPaths::forFolders(const QString &appDir, const QString &projectDir)
{
    UpdateJobPaths paths;
    paths.pathApp = appDir;
    // e.g. appDir "/opt/cfg" gives pathMaster "/opt/cfg/MASTER".
    paths.pathMaster = join(appDir, QStringLiteral("MASTER"));
    paths.pathProject = projectDir;
    paths.parGenFile = join(projectDir, QStringLiteral("ParGen.xml"));
    return paths;
}

QString UpdateJobPaths::binFolder() const
{
    return join(pathProject, QStringLiteral("bin"));
}

QString UpdateJobPaths::binFile(const QString &name) const
{
    return join(binFolder(), name);
}

QString UpdateJobPaths::updateJobFile() const
{
    return join(pathApp, QString::fromLatin1(UpdateJobFormat::JobFileName));
}

QString UpdateJobPaths::microcontrollerJobFile() const
{
    return binFile(QStringLiteral("Ethernet_Update.xml"));
}

namespace UpdateJobNames {

QString firmwareImage(int productType)
{
    const int imageType = ProductIdentity(productType).firmwareImageType();
    // The image type is padded with zeros to three digits: type 5 gives "SimQX005.sim". A type
    // with more digits is kept whole.
    return QStringLiteral("SimQX%1.sim").arg(imageType, 3, 10, QLatin1Char('0'));
}

QString GetPathToTestExe()
{
    // A set but empty PROGRAMDATA is used as it is; it then fails the length check below, so the
    // result is empty.
    QString base = qEnvironmentVariableIsSet("PROGRAMDATA")
                       ? qEnvironmentVariable("PROGRAMDATA")
                       : QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.size() < 2)
        return QString();
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    return base + QStringLiteral("Velmor/SitaraFW/");
}

} // namespace UpdateJobNames
