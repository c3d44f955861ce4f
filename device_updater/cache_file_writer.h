#pragma once

#include "sha256_hash.h"

#include <QIODevice>
#include <QSaveFile>
#include <QString>

// A download on its way into the firmware cache. Bytes go to a temporary
// file beside the target, unbuffered, every write checked; the target is
// replaced only by commit(), which checks the final size and, when one is
// expected, the SHA-256 first. A full disk or a short transfer therefore
// never replaces a good cached file, and the reason given is the system's
// ("No space left on device"). Used as the sink of a download.
class CacheFileWriter : public QIODevice
{
public:
    explicit CacheFileWriter(const QString &path);
    ~CacheFileWriter() override;

    // Opens the temporary file; false with reason().
    bool start();
    // Checks what commit() will verify; a negative size or empty hash is
    // not checked.
    void expect(qint64 size, const QByteArray &sha256Hex);
    // Also keeps the bytes written (for small files that are checked before
    // they are used); more than limit bytes fail the download.
    void keepBytes(qint64 limit) { m_keepLimit = limit; }
    // More than limit bytes fail the download at once (a server that sends
    // without end fills neither the disk nor the time).
    void limitTo(qint64 limit) { m_limit = limit; }
    const QByteArray &kept() const { return m_kept; }
    // Whether everything was written and the size and hash are as expected;
    // false with reason().
    bool verify();
    // Puts the file in place when every write succeeded and the checks
    // pass; otherwise discards it and keeps the old file. False with
    // reason().
    bool commit();
    // Discards the temporary file; the old file stays.
    void discard();

    QString path() const { return m_file.fileName(); }
    qint64 written() const { return m_written; }
    QString reason() const { return m_reason; }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override;

private:
    bool failWith(const QString &reason);

    QSaveFile m_file;
    Sha256Hash m_hash;
    qint64 m_written = 0;
    qint64 m_expectedSize = -1;
    QByteArray m_expectedSha256;
    qint64 m_keepLimit = -1;
    qint64 m_limit = -1;
    QByteArray m_kept;
    QString m_reason;
    bool m_failed = false;
};
