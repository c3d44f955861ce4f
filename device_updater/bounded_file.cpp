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
    // Asking for the bound itself would allocate all of it for every file;
    // ask for the measured size and one byte more, and read on, still
    // bounded, only when the file has grown since it was measured.
    QByteArray bytes = file.read(info.size() + 1);
    if (bytes.size() > info.size() && file.error() == QFileDevice::NoError)
        bytes += file.read(maxBytes + 1 - bytes.size());
    if (file.error() != QFileDevice::NoError)
        return fail(file.errorString());
    if (bytes.size() > maxBytes)
        return fail(QStringLiteral("larger than %1 bytes").arg(maxBytes));
    *data = std::move(bytes);
    return true;
}

} // namespace BoundedFile
