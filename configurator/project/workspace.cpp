/*
 * Holds the folders and file paths the configurator works with, and the user settings kept between
 * runs. start() decides whether data lives beside the program or in the user's data and config
 * folders, creates the folders it needs, records any it could not make, and then loads the
 * settings. Because the settings file's path depends on the folders chosen there, start() must run
 * before loadSettings() or Save_Setting() touch that file. Activating a project sets Path_Project
 * and, through Set_Files(), the path of every project file.
 */
#include "workspace.h"

#include "product_catalogue.h"
#include "project_xml.h"
#include "safe_file.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
QString join(const QString &folder, const QString &entry)
{
    return folder + QLatin1Char('/') + entry;
}

bool flag(const QDomElement &group, const char *name)
{
    // Only the exact text "1" counts as set; a missing group or element gives empty text and so
    // false.
    return ProjectXml::childText(group, QLatin1String(name)) == QLatin1String("1");
}

QString flagText(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}
} // namespace

bool Workspace::isInstalledLayout(const QString &programDir)
{
    // True when a share folder for the program sits beside the program folder's parent, which is
    // the layout of a prefix install with bin and share side by side.
    return QFileInfo(programDir + QStringLiteral("/../share/velmor-configurator")).isDir();
}

void Workspace::makeFolder(const QString &path)
{
    QString reason;
    if (SafeFile::makeFolder(path, &reason))
        return;
    // The cleaned path is stored so that settingsFolderUnmade() can match it however the path was
    // written.
    m_unmadeFolders.append(QDir::cleanPath(path));
    m_startProblems.append(QStringLiteral("Cannot create the folder %1: %2")
                               .arg(QDir::toNativeSeparators(path), reason));
}

QString Workspace::startProblemsMessage() const
{
    if (m_startProblems.isEmpty())
        return QString();
    // A single failure is shown as it is; several get a common heading above one line each.
    if (m_startProblems.size() == 1)
        return m_startProblems.constFirst();
    return QStringLiteral("Cannot create these folders; projects, settings and firmware images "
                          "cannot be kept there:\n\n%1")
        .arg(m_startProblems.join(QLatin1Char('\n')));
}

bool Workspace::settingsFolderUnmade() const
{
    // True only when the settings file's own folder is among those makeFolder() failed to create;
    // both sides are cleaned before they are compared.
    return m_unmadeFolders.contains(QDir::cleanPath(QFileInfo(settingsFile()).path()));
}

void Workspace::start(const QString &appDir, int productType, DataPlace place)
{
    // Clearing first makes a second start() report only its own failures.
    m_startProblems.clear();
    m_unmadeFolders.clear();
    const QString programDir = QDir::cleanPath(appDir);
    // A system-wide install leaves the program's folder read-only: the
    // projects, firmware images and settings then go to the user's folders.
    // An installed program (the share folder of its prefix beside its bin
    // folder) uses them even where it could write, as root can in /usr/bin.
    m_portable = place == DataPlace::BesideProgram
                 || (place == DataPlace::Auto && !isInstalledLayout(programDir)
                     && SafeFile::canCreateFilesIn(programDir));
    // In portable mode the program folder already exists, so only the subfolders below are
    // created.
    if (m_portable) {
        Path_App = programDir;
        Path_Config = programDir;
    } else {
        Path_App = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
                   + QStringLiteral("/Velmor/Configurator");
        Path_Config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                      + QStringLiteral("/Velmor");
        makeFolder(Path_App);
        makeFolder(Path_Config);
    }
    Path_Master = join(Path_App, QStringLiteral("MASTER"));
    Path_Projects = join(Path_App, QStringLiteral("PROJECTS"));
    Path_Language = join(Path_App, QStringLiteral("LANGUAGE"));
    Path_PROFINET_Catalog = join(Path_App, QStringLiteral("PROFINET_Catalog"));
    makeFolder(Path_Master);
    makeFolder(Path_Projects);
    makeFolder(Path_Language);
    // The first shipped folder that holds files wins: once Path_Language points at it, that folder
    // is no longer empty, so the second candidate is skipped. The user's own folder is replaced
    // only while it holds no files.
    if (!m_portable) {
        // The language files installed with the program are read where they
        // are until the user adds files of their own.
        for (const QString &shipped :
             {join(programDir, QStringLiteral("LANGUAGE")),
              QDir::cleanPath(programDir
                              + QStringLiteral("/../share/velmor-configurator/LANGUAGE"))})
            if (QDir(Path_Language).entryList(QDir::Files).isEmpty()
                && !QDir(shipped).entryList(QDir::Files).isEmpty())
                Path_Language = shipped;
    }
    // The catalogue folder is created only for products with a PROFINET network, though its path
    // is set in every case.
    if (ProductIdentity(productType).hasProfinetNetwork())
        makeFolder(Path_PROFINET_Catalog);
    Name_Project.clear();
    // Settings are read last, after every path they depend on has been set.
    loadSettings();
}

QString Workspace::settingsFile() const
{
    // Falls back to Path_App while Path_Config is empty.
    return join(Path_Config.isEmpty() ? Path_App : Path_Config, QStringLiteral("Quillon.xml"));
}

QString Workspace::updateJobFile() const
{
    return join(Path_App, QStringLiteral("Ethernet_Update_Sitara.xml"));
}

void Workspace::loadSettings()
{
    // Defaults come first: a missing or unreadable file, or any group missing from it, leaves them
    // in place.
    Name_Project.clear();
    Last_IP_Address = QStringLiteral("192.168.2.205");
    Language_Name = QStringLiteral("English");
    Enable_Internet = Enable_Update = Enable_Jump_Field_Tables = Enable_Double_Click_Auto_Size =
        false;

    const ProjectXml::LoadResult file = ProjectXml::load(settingsFile());
    if (file.root.isNull())
        return;
    const QDomElement root = file.root;
    // childText() on a missing group gives an empty name, so no stored project is remembered.
    Name_Project = ProjectXml::childText(root.firstChildElement(QStringLiteral("lastproj")),
                                         QStringLiteral("projectname"));
    const QDomElement ip = root.firstChildElement(QStringLiteral("lastipadd"))
                               .firstChildElement(QStringLiteral("ipaddress"));
    if (!ip.isNull())
        Last_IP_Address = ip.text();
    const QDomElement lang = root.firstChildElement(QStringLiteral("lastlang"))
                                 .firstChildElement(QStringLiteral("language"));
    if (!lang.isNull())
        Language_Name = lang.text();
    const QDomElement flags = root.firstChildElement(QStringLiteral("lastinternet"));
    Enable_Internet = flag(flags, "enable_internet");
    Enable_Update = flag(flags, "enable_update");
    Enable_Jump_Field_Tables = flag(flags, "enable_jump_field_tables");
    Enable_Double_Click_Auto_Size = flag(flags, "Double_Click_Auto_Size");
}

bool Workspace::Save_Setting(QString *error) const
{
    // The settings file has no version comment after its root.
    QDomDocument doc = ProjectXml::create(QStringLiteral("Conf_Settings"), false);
    QDomElement root = doc.documentElement();
    auto group = [&](const char *name) {
        QDomElement g = doc.createElement(QLatin1String(name));
        root.appendChild(g);
        return g;
    };
    // Groups are written in a fixed order with one child each, under the names loadSettings()
    // looks for.
    ProjectXml::appendText(group("lastproj"), QStringLiteral("projectname"), Name_Project);
    ProjectXml::appendText(group("lastipadd"), QStringLiteral("ipaddress"), Last_IP_Address);
    ProjectXml::appendText(group("lastlang"), QStringLiteral("language"), Language_Name);
    QDomElement flags = group("lastinternet");
    ProjectXml::appendText(flags, QStringLiteral("enable_internet"), flagText(Enable_Internet));
    ProjectXml::appendText(flags, QStringLiteral("enable_update"), flagText(Enable_Update));
    ProjectXml::appendText(flags, QStringLiteral("enable_jump_field_tables"),
                           flagText(Enable_Jump_Field_Tables));
    ProjectXml::appendText(flags, QStringLiteral("Double_Click_Auto_Size"),
                           flagText(Enable_Double_Click_Auto_Size));
    // Every close saves the settings. When they are what the file already
    // holds, the synced replacement would only make closing slower.
    const QByteArray bytes = ProjectXml::serialise(doc);
    QByteArray stored;
    // The shortcut is taken only when writing would not be refused, so a refused settings file
    // still goes through save(). Reading at most one byte more than the new text means a longer
    // stored file never counts as equal.
    if (SafeFile::refusalToWrite(settingsFile()).isEmpty()
        && SafeFile::read(settingsFile(), &stored, nullptr, bytes.size() + 1) && stored == bytes)
        return true;
    return ProjectXml::save(doc, settingsFile(), error);
}

QString Workspace::projectFolder(const QString &name) const
{
    return join(Path_Projects, name);
}

void Workspace::activateStoredProject()
{
    // Unlike activateProject(), the stored name must also name an existing folder. Name_Project
    // itself is kept even when Path_Project is cleared.
    if (!Name_Project.isEmpty() && isSafeProjectName(Name_Project)
        && QFileInfo(projectFolder(Name_Project)).isDir())
        Path_Project = projectFolder(Name_Project);
    else
        Path_Project.clear();
    // Set_Files() runs in both branches, so every file path follows the current project.
    Set_Files();
}

void Workspace::activateProject(const QString &name)
{
    // The folder's existence is not checked here. An unsafe name clears both name and path instead
    // of keeping the previous project.
    if (name.isEmpty() || !isSafeProjectName(name)) {
        Name_Project.clear();
        Path_Project.clear();
    } else {
        Name_Project = name;
        Path_Project = projectFolder(name);
    }
    Set_Files();
}

void Workspace::Set_Files()
{
    // Every project file path is built from Path_Project, so these paths must be rebuilt whenever
    // it changes.
    const QString p = Path_Project;
    File_ParGen = join(p, QStringLiteral("ParGen.xml"));
    File_MQTTBroker = join(p, QStringLiteral("MQTTBroker.xml"));
    File_MQTT_Set_Topic = join(p, QStringLiteral("MQTT_Set_Topic.xml"));
    File_MQTT_Bridges = join(p, QStringLiteral("MQTT_Bridges.xml"));
    File_PROFINET_Master = join(p, QStringLiteral("PROFINET_Master.xml"));
    File_PROFINET_Master_Network = join(p, QStringLiteral("PROFINET_Master_Network.xml"));
    File_ModbusTCPM_SetAccess = join(p, QStringLiteral("ModbusTCPM_SetAccess.xml"));
    File_HTTP_REST_Server = join(p, QStringLiteral("HTTP_REST_Server.xml"));
    File_BACnet_Slave = join(p, QStringLiteral("BACnet_Slave.xml"));
    File_HTTP_REST_Client = join(p, QStringLiteral("HTTP_REST_Client.xml"));
}

QString Workspace::binFolder() const
{
    return join(Path_Project, QStringLiteral("bin"));
}

QString Workspace::certificatesFolder() const
{
    // Empty when no project is active.
    if (!hasProject())
        return QString();
    return join(Path_Project, QStringLiteral("Certificates"));
}

bool Workspace::isSafeProjectName(const QString &name)
{
    // A name made only of blanks, such as "   ", is refused.
    if (name.trimmed().isEmpty())
        return false;
    // Both separators, a colon (a drive or stream prefix on Windows) and NUL are refused, so the
    // name stays a single entry inside PROJECTS.
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))
        || name.contains(QLatin1Char(':')) || name.contains(QChar(0)))
        return false;
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    // Catches any remaining form that the platform treats as an absolute path.
    return !QDir::isAbsolutePath(name);
}
