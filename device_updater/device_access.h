#pragma once

#include "sync_http_client.h"
#include "update_timings.h"

#include <QString>
#include <QUrl>

// How the updater reaches a gateway and the maker's servers.
namespace DeviceAccess {

inline const QString user = QStringLiteral("admin");
inline const QString password = QStringLiteral("vorqa");

// Payload of every echo request.
inline const QByteArray echoPayload = QByteArrayLiteral("abcdefghijklmnopqrstuvwa");

inline const QString firmwareFolder = QStringLiteral("/download/filefold/lin/gwfw-am335x/");

inline QUrl deviceUrl(const QString &device, const QString &path)
{
    return QUrl(QStringLiteral("https://") + device + path);
}

inline QUrl downloadUrl(const QString &host, const QString &fileName)
{
    return QUrl(QStringLiteral("https://") + host + firmwareFolder + fileName);
}

// The address to send echo requests to: a device given as "host:port" (a
// gateway behind a forwarded port, or a test gateway) is pinged at host.
inline QString echoHost(const QString &device)
{
    const int colon = device.indexOf(QLatin1Char(':'));
    return colon > 0 && device.indexOf(QLatin1Char(':'), colon + 1) < 0 ? device.left(colon)
                                                                        : device;
}

inline HttpTimeouts httpTimeouts(const UpdateTimings &t)
{
    return HttpTimeouts{t.connectTimeoutMs, t.inactivityTimeoutMs};
}

} // namespace DeviceAccess
