#pragma once

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

namespace FuzzInput {

// Readers that take a path get the input as a file of the name they expect,
// in a folder of its own for the whole run.
inline QString asFile(const QByteArray &input, const char *name)
{
    static QTemporaryDir folder;
    const QString path = folder.filePath(QString::fromLatin1(name));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(input) != input.size())
        std::abort(); // the harness itself failed: nothing found after this would be real
    return path;
}

} // namespace FuzzInput
