#pragma once

#include "firmware_versions.h"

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

// Largest version list read from the cache.
inline constexpr qint64 maxListBytes = 4 * 1024 * 1024;
// Largest firmware downloaded when the list does not give its size (the
// gateways' images are about 100 MB).
inline constexpr qint64 maxFirmwareBytes = qint64(1) << 30;

// Whether the cached file at path may be used for entry: a non-empty regular
// file of the entry's size and SHA-256 where the list gives them. False with
// *reason otherwise.
bool matches(const QString &path, const TFirmSitaraVersion &entry, QString *reason);

} // namespace FirmwareCache
