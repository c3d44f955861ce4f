/*
 * Small file helpers: read a whole file, write one after creating its folder, and build a path
 * under the build-time VELMOR_TEST_DATA folder.
 */
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

// Small file helpers shared by the tests.
namespace TestSupport {

inline QByteArray readAll(const QString &path)
{
    QFile f(path);
    // An unreadable file yields an empty array.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline bool writeAll(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    // True only when every byte was written.
    return f.write(bytes) == bytes.size();
}

inline QString dataPath(const QString &relative)
{
    return QStringLiteral(VELMOR_TEST_DATA "/") + relative;
}

} // namespace TestSupport
