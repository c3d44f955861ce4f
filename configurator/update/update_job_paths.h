#pragma once

#include <QString>

class Workspace;

// Where the two job files go and where their inputs come from. The update
// dialog takes them from the workspace; configurator-cli from its options.
struct UpdateJobPaths {
    QString pathApp;     // data folder: the update job goes there
    QString pathMaster;  // microcontroller firmware images
    QString pathProject; // the project folder
    QString parGenFile;  // the project's ParGen.xml (order code)

    static UpdateJobPaths fromWorkspace(const Workspace &workspace);
    // The layout of configurator-cli: images in appDir/MASTER, ParGen.xml in
    // the project folder.
    static UpdateJobPaths forFolders(const QString &appDir, const QString &projectDir);

    QString binFolder() const;
    QString updateJobFile() const;          // pathApp/Ethernet_Update_Sitara.xml
    QString microcontrollerJobFile() const; // pathProject/bin/Ethernet_Update.xml
    QString binFile(const QString &name) const;
};

namespace UpdateJobNames {

// Firmware image of the product's microcontroller: "SimQX222.sim"; type 0
// uses type 1's image and type 206 type 105's.
QString firmwareImage(int productType);

// Main-firmware cache folder of device_updater (PathFirmwareSitara):
// PROGRAMDATA when set, else the user's data folder, then "Velmor/SitaraFW/"
// with a trailing separator; empty when that base is shorter than two
// characters.
QString GetPathToTestExe();

} // namespace UpdateJobNames
