#pragma once

#include <QString>
#include <QStringList>

// Folders beside the program, the user's settings ("Quillon.xml") and the
// active project with its file paths. One instance per process.
class Workspace
{
public:
    // Where the data lives: beside the program when its folder is writable
    // (portable use), otherwise in the user's XDG data and config folders.
    enum class DataPlace { Auto, BesideProgram, UserFolders };

    // Folders (no trailing separator). Path_App is the data folder: the
    // program's own folder in portable use.
    QString Path_App;
    QString Path_Config; // folder of the settings file
    QString Path_Master;
    QString Path_Projects;
    QString Path_Language;
    QString Path_PROFINET_Catalog;

    // Active project; Path_Project is empty while none is active.
    QString Name_Project;
    QString Path_Project;

    QString File_ParGen;
    QString File_MQTTBroker;
    QString File_MQTT_Set_Topic;
    QString File_MQTT_Bridges;
    QString File_PROFINET_Master;
    QString File_PROFINET_Master_Network;
    QString File_ModbusTCPM_SetAccess;
    QString File_HTTP_REST_Server;
    QString File_BACnet_Slave;
    QString File_HTTP_REST_Client;

    // Settings.
    QString Last_IP_Address = QStringLiteral("192.168.2.205");
    QString Language_Name = QStringLiteral("English");
    bool Enable_Internet = false;
    bool Enable_Update = false;
    bool Enable_Jump_Field_Tables = false;
    bool Enable_Double_Click_Auto_Size = false;

    // Start-up: sets the folders, creates the missing ones (the PROFINET
    // catalogue only for the PROFINET controller) and reads the settings
    // file. Folders that cannot be created are listed in startProblems().
    void start(const QString &appDir, int productType, DataPlace place = DataPlace::Auto);
    bool isPortable() const { return m_portable; }
    // The program lies in the bin folder of an install (cmake --install or
    // the package): "../share/velmor-configurator" exists beside it.
    static bool isInstalledLayout(const QString &programDir);
    // "Cannot create the folder <path>: <reason>" lines of the last start.
    const QStringList &startProblems() const { return m_startProblems; }
    // All of them in one message (empty when every folder is there).
    QString startProblemsMessage() const;
    // The settings file's folder could not be created at start: saving the
    // settings then fails for a reason the user has been told already.
    bool settingsFolderUnmade() const;

    QString settingsFile() const;
    QString updateJobFile() const;

    // Reads "Quillon.xml"; every value falls back to its own default.
    void loadSettings();
    // Writes "Quillon.xml"; false when the file could not be written.
    bool Save_Setting(QString *error = nullptr) const;

    // Activates the stored project when its folder exists, else leaves none
    // active (the stored name is kept for the next save).
    void activateStoredProject();
    // Activates a project by name; an empty name leaves none active.
    void activateProject(const QString &name);
    bool hasProject() const { return !Path_Project.isEmpty(); }

    // Derives the ten project file paths from Path_Project.
    void Set_Files();

    QString projectFolder(const QString &name) const;
    QString binFolder() const;
    // Empty while no project is active.
    QString certificatesFolder() const;

    // A project name must stay a single folder inside PROJECTS: no path
    // separators, no "." or "..", not absolute, not blank.
    static bool isSafeProjectName(const QString &name);

private:
    void makeFolder(const QString &path);

    bool m_portable = true;
    QStringList m_startProblems;
    QStringList m_unmadeFolders;
};
