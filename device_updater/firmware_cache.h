#pragma once

#include <QString>

// Where downloaded main firmware is kept between runs.
namespace FirmwareCache {

// The machine's common application-data folder (the PROGRAMDATA variable
// when set, else the generic data location) + "Velmor/SitaraFW/".
QString defaultFolder();

// The folder named by the job, or the default one when the job names none
// (downloads never land in whatever the current folder happens to be).
// Always ends with "/".
QString folderOrDefault(const QString &fromJob);

} // namespace FirmwareCache
