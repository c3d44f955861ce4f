#include "bounded_file.h"

#include <QFile>
#include <QFileInfo>

namespace BoundedFile {

bool read(const QString &path, qint64 maxBytes, QByteArray *data, QString *reason)
{
    const auto fail = [reason](const QString &why) {
        if (reason)
            *reason = why;
        return false;
    };
    const QFileInfo info(path);
    if (!info.exists())
        return fail(QStringLiteral("File not found"));
    if (!info.isFile())
        return fail(QStringLiteral("not a regular file"));
    if (info.size() > maxBytes)
        return fail(QStringLiteral("larger than %1 bytes").arg(maxBytes));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(file.errorString());
    // One byte past the bound: the file may have grown since the check.
    QByteArray bytes = file.read(maxBytes + 1);
    if (file.error() != QFileDevice::NoError)
        return fail(file.errorString());
    if (bytes.size() > maxBytes)
        return fail(QStringLiteral("larger than %1 bytes").arg(maxBytes));
    *data = std::move(bytes);
    return true;
}

} // namespace BoundedFile
