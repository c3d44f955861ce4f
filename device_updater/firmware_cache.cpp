/*
 * Chooses the main-firmware cache folder and decides whether a cached file can be used for an
 * entry of the version list. folderOrDefault() falls back to defaultFolder() when the job's text
 * is blank and adds a trailing separator. matches() checks, in this order, that the file is
 * regular, that it is not empty, its size and its SHA-256. It reads the file only when the entry
 * lists a hash.
 */
#include "firmware_cache.h"

#include "sha256_hash.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace FirmwareCache {

QString defaultFolder()
{
    QString base = qEnvironmentVariable("PROGRAMDATA");
    if (base.isEmpty())
        base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty())
        return QString();
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    return base + QStringLiteral("Velmor/SitaraFW/");
}

QString folderOrDefault(const QString &fromJob)
{
    QString folder = fromJob.trimmed().isEmpty() ? defaultFolder() : fromJob;
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/'))
        && !folder.endsWith(QLatin1Char('\\')))
        folder += QLatin1Char('/');
    return folder;
}

bool matches(const QString &path, const TFirmSitaraVersion &entry, QString *reason)
{
    const auto fail = [reason](const QString &why) {
        if (reason)
            *reason = why;
        return false;
    };
    const QFileInfo info(path);
    if (!info.isFile())
        return fail(QStringLiteral("not a regular file"));
    if (info.size() == 0)
        return fail(QStringLiteral("empty file"));
    // A negative entry size means the list gave none, so in that case only emptiness is checked.
    if (entry.size >= 0 && info.size() != entry.size)
        return fail(QStringLiteral("%1 bytes, %2 expected").arg(info.size()).arg(entry.size));
    if (entry.sha256.isEmpty())
        return true;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(file.errorString());
    Sha256Hash hash;
    if (!hash.addData(file))
        return fail(file.errorString());
    // The stored digest is compared as it is; selectNewest() stores it trimmed and lower-cased.
    if (hash.hexResult() != entry.sha256)
        return fail(QStringLiteral("checksum does not match"));
    return true;
}

} // namespace FirmwareCache
