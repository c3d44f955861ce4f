#include "safe_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <vector>

namespace SafeFile {

QString systemReason(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

namespace {
// QFileDevice's own text for a failed write is often "Unknown error"; errno
// still holds the reason the system gave.
QString reasonOf(const QFileDevice &file, int savedErrno)
{
    if (savedErrno != 0)
        return systemReason(savedErrno);
    const QString text = file.errorString();
    return text.isEmpty() ? QStringLiteral("Unknown error") : text;
}
} // namespace

bool makeFolder(const QString &path, QString *reason, const QString &within)
{
    if (!within.isEmpty()) {
        const QString refusal = refusalToWriteIn(path, within);
        if (!refusal.isEmpty()) {
            if (reason)
                *reason = refusal;
            return false;
        }
    }
    const QString clean = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    QString built;
    for (const QString &part : clean.split(QLatin1Char('/'))) {
        built += part.isEmpty() && built.isEmpty() ? QString() : QLatin1Char('/') + part;
        if (built.isEmpty() || QFileInfo(built).isDir())
            continue;
        errno = 0;
        if (::mkdir(QFile::encodeName(built).constData(), 0777) != 0 && errno != EEXIST) {
            if (reason)
                *reason = systemReason(errno);
            return false;
        }
    }
    if (!QFileInfo(clean).isDir()) {
        if (reason)
            *reason = QStringLiteral("a file has its name");
        return false;
    }
    return true;
}

bool canCreateFilesIn(const QString &folder)
{
    QTemporaryFile probe(folder + QStringLiteral("/.write-test-XXXXXX"));
    return probe.open();
}

namespace {
// Opens `file` and hands it all of `data`; false with the reason when the
// file is refused or a write fails (the file is then cancelled).
bool writeUncommitted(QSaveFile &file, const QByteArray &data, const QString &within,
                      QString *reason)
{
    const QString refusal = refusalToWrite(file.fileName(), within);
    if (!refusal.isEmpty()) {
        *reason = refusal;
        return false;
    }
    errno = 0;
    // Unbuffered: each write reaches the system at once, so a failure shows
    // here and not in a flush that commit() would not report.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        *reason = reasonOf(file, errno);
        return false;
    }
    qint64 done = 0;
    while (done < data.size()) {
        errno = 0;
        const qint64 n = file.write(data.constData() + done, data.size() - done);
        if (n <= 0) {
            *reason = reasonOf(file, errno);
            file.cancelWriting();
            return false;
        }
        done += n;
    }
    return true;
}

bool commit(QSaveFile &file, const QString &within, QString *reason)
{
    // Asked again: the place may have changed while the bytes were written,
    // and the rename would put the file in place of whatever is there now.
    const QString refusal = refusalToWrite(file.fileName(), within);
    if (!refusal.isEmpty()) {
        *reason = refusal;
        file.cancelWriting();
        return false;
    }
    errno = 0;
    if (file.error() != QFileDevice::NoError || !file.commit()) {
        *reason = reasonOf(file, errno);
        return false;
    }
    return true;
}
} // namespace

bool write(const QString &path, const QByteArray &data, QString *reason, const QString &within)
{
    QString why;
    QSaveFile file(path);
    if (writeUncommitted(file, data, within, &why) && commit(file, within, &why))
        return true;
    if (reason)
        *reason = why;
    return false;
}

bool writeAll(const QList<FileBytes> &files, int *failed, QString *reason)
{
    std::vector<std::unique_ptr<QSaveFile>> open;
    auto fail = [&](int index, const QString &why) {
        for (const auto &f : open)
            if (f->isOpen())
                f->cancelWriting();
        if (failed)
            *failed = index;
        if (reason)
            *reason = why;
        return false;
    };
    QString why;
    for (const FileBytes &f : files) {
        open.push_back(std::make_unique<QSaveFile>(f.path));
        if (!writeUncommitted(*open.back(), f.data, f.within, &why))
            return fail(int(open.size() - 1), why);
    }
#ifdef Q_OS_LINUX
    // Starts writing every file out at once; each commit below then waits
    // only for what is still in flight.
    for (const auto &f : open)
        ::sync_file_range(f->handle(), 0, 0, SYNC_FILE_RANGE_WRITE);
#endif
    for (size_t i = 0; i < open.size(); ++i)
        if (!commit(*open[i], files.at(int(i)).within, &why))
            return fail(int(i), why);
    return true;
}

bool readProjectFile(const QString &path, QByteArray *data, QString *reason, qint64 maxBytes,
                     const QString &projectFolder)
{
    const QString refusal = refusalToRead(path, projectFolder);
    if (!refusal.isEmpty()) {
        if (reason)
            *reason = refusal;
        return false;
    }
    return read(path, data, reason, maxBytes);
}

bool read(const QString &path, QByteArray *data, QString *reason, qint64 maxBytes)
{
    auto fail = [reason](const QString &why) {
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
    errno = 0;
    if (!file.open(QIODevice::ReadOnly))
        return fail(reasonOf(file, errno));
    // Asking for the bound itself would allocate all of it for every file;
    // ask for the measured size and one byte more, and read on, still
    // bounded, only when the file has grown since it was measured.
    QByteArray bytes = file.read(info.size() + 1);
    if (bytes.size() > info.size() && file.error() == QFileDevice::NoError)
        bytes += file.read(maxBytes + 1 - bytes.size());
    if (file.error() != QFileDevice::NoError)
        return fail(reasonOf(file, errno));
    if (bytes.size() > maxBytes)
        return fail(QStringLiteral("larger than %1 bytes").arg(maxBytes));
    if (data)
        *data = std::move(bytes);
    return true;
}

} // namespace SafeFile
