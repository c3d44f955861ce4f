/*
 * Implements the firmware-cache download sink as a write-only, sequential QIODevice over a
 * QSaveFile. start() opens the temporary file and then the device itself. Each writeData() checks
 * the byte limit, pushes the bytes straight to the file, hashes them and optionally keeps them.
 * commit() runs verify() and only then lets QSaveFile replace the target; discard() and the
 * destructor throw the temporary file away. The first failure reason sticks, and after it every
 * write returns -1.
 */
#include "cache_file_writer.h"

#include <QFileInfo>

#include <cerrno>
#include <cstring>

namespace {

// The system's reason for the last failed call; Qt's own text for a failed
// write is often just "Unknown error".
QString reasonOf(const QFileDevice &file, int savedErrno)
{
    // savedErrno must be taken right after the failed call, before anything can change errno;
    // strerror then gives the system's text.
    if (savedErrno != 0)
        return QString::fromLocal8Bit(std::strerror(savedErrno));
    const QString text = file.errorString();
    return text.isEmpty() ? QStringLiteral("Unknown error") : text;
}

} // namespace

CacheFileWriter::CacheFileWriter(const QString &path)
    : m_file(path)
{
}

CacheFileWriter::~CacheFileWriter()
{
    discard();
}

bool CacheFileWriter::failWith(const QString &reason)
{
    // Only the first reason is kept, so a later "not written" does not hide the real cause.
    // setErrorString makes the reason visible through QIODevice::errorString as well.
    if (!m_failed)
        m_reason = reason;
    m_failed = true;
    setErrorString(m_reason);
    return false;
}

bool CacheFileWriter::start()
{
    // A folder as target is refused before any temporary file is created.
    if (QFileInfo(m_file.fileName()).isDir())
        return failWith(QStringLiteral("it is a folder"));
    errno = 0;
    // Unbuffered: each write reaches the system at once, so a failure shows
    // at that write and not in a final flush whose result would be lost.
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return failWith(reasonOf(m_file, errno));
    // The QIODevice side must be open too, or QIODevice::write refuses before writeData() is ever
    // called.
    return open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

void CacheFileWriter::expect(qint64 size, const QByteArray &sha256Hex)
{
    m_expectedSize = size;
    // The digest is trimmed and lower-cased here, before verify() compares it with hexResult().
    m_expectedSha256 = sha256Hex.trimmed().toLower();
}

qint64 CacheFileWriter::writeData(const char *data, qint64 size)
{
    if (m_failed || !m_file.isOpen())
        return -1;
    // The limit is checked before anything is written, so a chunk that would cross it is refused
    // whole. With a limit of 100 and 90 bytes written, a 20-byte chunk fails and none of it
    // reaches the file.
    if (m_limit >= 0 && m_written + size > m_limit) {
        failWith(QStringLiteral("more than the %1 bytes expected").arg(m_limit));
        return -1;
    }
    qint64 done = 0;
    // A write may take fewer bytes than asked, so the loop goes on until the whole chunk is
    // written; a result of 0 or -1 is a failure.
    while (done < size) {
        errno = 0;
        const qint64 n = m_file.write(data + done, size - done);
        if (n <= 0) {
            failWith(reasonOf(m_file, errno));
            return -1;
        }
        done += n;
    }
    // The bytes are hashed only when a digest is expected, and only after they have reached the
    // file.
    if (!m_expectedSha256.isEmpty())
        m_hash.addData(data, size);
    if (m_keepLimit >= 0) {
        // Unlike m_limit, this check comes after the file write: the bytes are already on disk,
        // but the failure makes commit() discard them.
        if (m_kept.size() + size > m_keepLimit) {
            failWith(QStringLiteral("larger than %1 bytes").arg(m_keepLimit));
            return -1;
        }
        m_kept.append(data, size);
    }
    // m_written counts only chunks that passed every step, so verify() compares the size that was
    // actually accepted.
    m_written += size;
    return size;
}

bool CacheFileWriter::verify()
{
    if (m_failed || !m_file.isOpen())
        return failWith(m_reason.isEmpty() ? QStringLiteral("not written") : m_reason);
    if (m_expectedSize >= 0 && m_written != m_expectedSize)
        return failWith(
            QStringLiteral("%1 bytes received, %2 expected").arg(m_written).arg(m_expectedSize));
    if (!m_expectedSha256.isEmpty() && m_hash.hexResult() != m_expectedSha256)
        return failWith(QStringLiteral("checksum does not match"));
    return true;
}

bool CacheFileWriter::commit()
{
    if (!verify()) {
        discard();
        return false;
    }
    errno = 0;
    // A write error recorded by QSaveFile also stops the commit. errno was cleared just before, so
    // a failing rename reports its own cause.
    if (m_file.error() != QFileDevice::NoError || !m_file.commit()) {
        const QString why = reasonOf(m_file, errno);
        // The temporary file is removed before the reason is stored; failWith keeps an earlier
        // reason if one was already set.
        discard();
        return failWith(why);
    }
    close();
    return true;
}

void CacheFileWriter::discard()
{
    // Each step is guarded, so discard() after commit(), or a second discard(), does nothing.
    if (m_file.isOpen())
        m_file.cancelWriting();
    if (m_file.isOpen())
        m_file.commit(); // with writing cancelled this only removes the temporary file
    if (isOpen())
        close();
}
