#include "firmware_cache.h"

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

} // namespace FirmwareCache
