#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QString>

// Small file helpers shared by the tests.
namespace TestSupport {

inline QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline bool writeAll(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    return f.write(bytes) == bytes.size();
}

inline QString dataPath(const QString &relative)
{
    return QStringLiteral(VELMOR_TEST_DATA "/") + relative;
}

// Under a display server (Xvfb with a window manager), a picture of the
// whole screen as the user sees it, frames and all; elsewhere nothing.
inline void screenPicture(const QString &path)
{
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        QProcess::execute(QStringLiteral("import"),
                          {QStringLiteral("-window"), QStringLiteral("root"), path});
}

} // namespace TestSupport
