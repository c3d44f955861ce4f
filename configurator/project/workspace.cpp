#include "workspace.h"

#include "product_catalogue.h"
#include "project_xml.h"

#include <QDir>
#include <QFileInfo>

namespace {
QString join(const QString &folder, const QString &entry)
{
    return folder + QLatin1Char('/') + entry;
}

bool flag(const QDomElement &group, const char *name)
{
    return ProjectXml::childText(group, QLatin1String(name)) == QLatin1String("1");
}

QString flagText(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}
} // namespace

void Workspace::start(const QString &appDir, int productType)
{
    Path_App = QDir::cleanPath(appDir);
    Path_Master = join(Path_App, QStringLiteral("MASTER"));
    Path_Projects = join(Path_App, QStringLiteral("PROJECTS"));
    Path_Language = join(Path_App, QStringLiteral("LANGUAGE"));
    Path_PROFINET_Catalog = join(Path_App, QStringLiteral("PROFINET_Catalog"));
    QDir().mkpath(Path_Master);
    QDir().mkpath(Path_Projects);
    QDir().mkpath(Path_Language);
    if (ProductIdentity(productType).hasProfinetNetwork())
        QDir().mkpath(Path_PROFINET_Catalog);
    Name_Project.clear();
    loadSettings();
}

QString Workspace::settingsFile() const
{
    return join(Path_App, QStringLiteral("Quillon.xml"));
}

QString Workspace::updateJobFile() const
{
    return join(Path_App, QStringLiteral("Ethernet_Update_Sitara.xml"));
}

void Workspace::loadSettings()
{
    Name_Project.clear();
    Last_IP_Address = QStringLiteral("192.168.2.205");
    Language_Name = QStringLiteral("English");
    Enable_Internet = Enable_Update = Enable_Jump_Field_Tables = Enable_Double_Click_Auto_Size =
        false;

    const ProjectXml::LoadResult file = ProjectXml::load(settingsFile());
    if (file.root.isNull())
        return;
    const QDomElement root = file.root;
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

bool Workspace::Save_Setting() const
{
    QDomDocument doc = ProjectXml::create(QStringLiteral("Conf_Settings"), false);
    QDomElement root = doc.documentElement();
    auto group = [&](const char *name) {
        QDomElement g = doc.createElement(QLatin1String(name));
        root.appendChild(g);
        return g;
    };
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
    return ProjectXml::save(doc, settingsFile());
}

QString Workspace::projectFolder(const QString &name) const
{
    return join(Path_Projects, name);
}

void Workspace::activateStoredProject()
{
    if (!Name_Project.isEmpty() && isSafeProjectName(Name_Project)
        && QFileInfo(projectFolder(Name_Project)).isDir())
        Path_Project = projectFolder(Name_Project);
    else
        Path_Project.clear();
    Set_Files();
}

void Workspace::activateProject(const QString &name)
{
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
    if (!hasProject())
        return QString();
    return join(Path_Project, QStringLiteral("Certificates"));
}

bool Workspace::isSafeProjectName(const QString &name)
{
    if (name.trimmed().isEmpty())
        return false;
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))
        || name.contains(QLatin1Char(':')) || name.contains(QChar(0)))
        return false;
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    return !QDir::isAbsolutePath(name);
}
