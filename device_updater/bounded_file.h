#pragma once

#include <QByteArray>
#include <QString>

// Files the updater reads (the job, cached version lists) come from
// elsewhere and may be damaged or hostile: only regular files under a size
// bound are read, so a FIFO, a device node or an endless file cannot hang or
// exhaust the program.
namespace BoundedFile {

// Reads path whole; false with *reason when it is missing, not a regular
// file, larger than maxBytes or unreadable.
bool read(const QString &path, qint64 maxBytes, QByteArray *data, QString *reason);

} // namespace BoundedFile
