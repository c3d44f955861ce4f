/*
 * Tests SafeFile::write and SafeFile::read against real temporary folders. A write must replace
 * the whole file, leave no side file behind, keep the old content when it fails, and report the
 * system's reason text; writing through a symbolic link that leads out of its folder is refused,
 * while a link inside the same folder is followed to its target. A read is refused for anything
 * that is not a regular file within a byte limit, and on failure leaves the output buffer as it
 * was. FileSizeLimit, put and contentOf come from the shared SafeFileFixture helpers.
 */
#include "file_size_limit.h"
#include "safe_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using SafeFileFixture::contentOf;
using SafeFileFixture::FileSizeLimit;
using SafeFileFixture::put;

class TestSafeFile : public QObject
{
    Q_OBJECT
private slots:
    void writesAndReplaces();
    void failedWriteKeepsTheOldFile();
    void linkOutOfTheFolderIsRefused();
    void readRefusesWhatIsNotASmallRegularFile();
};

void TestSafeFile::writesAndReplaces()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("a.xml");
    QString reason;
    QVERIFY(SafeFile::write(path, "first", &reason));
    QVERIFY(SafeFile::write(path, "second", &reason));
    QByteArray read;
    QVERIFY(SafeFile::read(path, &read, &reason));
    QCOMPARE(read, QByteArray("second"));
    // Writing empty bytes is a valid write and leaves an empty file.
    QVERIFY(SafeFile::write(path, QByteArray(), &reason));
    QCOMPARE(contentOf(path), QByteArray());
    // No temporary file is left beside it.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"a.xml"});
}

void TestSafeFile::failedWriteKeepsTheOldFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("network.json");
    put(path, "good old content");
    QString reason;
    {
        // A 4096-byte file size limit applies only inside this block, so the 100000-byte write
        // fails with EFBIG and later writes are unaffected.
        FileSizeLimit limit(4096);
        QVERIFY(!SafeFile::write(path, QByteArray(100000, 'x'), &reason));
    }
    QCOMPARE(reason, SafeFile::systemReason(EFBIG));
    // The reason must be the system's real error text, not a generic unknown-error string.
    QVERIFY(!reason.contains("Unknown"));
    QCOMPARE(contentOf(path), QByteArray("good old content"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"network.json"});

    // A folder that cannot be written: the system's reason, nothing created.
    if (geteuid() != 0) {
        // Run only when not root, since root is not held back by the folder permissions set next.
        QDir(dir.path()).mkdir("ro");
        // The owner may read and enter the folder but not write to it, so creating ro/x fails with
        // EACCES.
        QFile::setPermissions(dir.filePath("ro"), QFile::ReadOwner | QFile::ExeOwner);
        QVERIFY(!SafeFile::write(dir.filePath("ro/x"), "x", &reason));
        QCOMPARE(reason, SafeFile::systemReason(EACCES));
    }
}

void TestSafeFile::linkOutOfTheFolderIsRefused()
{
    QTemporaryDir outside;
    QTemporaryDir project;
    const QString victim = outside.filePath("victim.txt");
    put(victim, "precious");
    const QString link = project.filePath("ParGen.xml");
    QVERIFY(QFile::link(victim, link));
    QString reason;
    // The link sits in project but points into outside, so write refuses it, gives a reason
    // mentioning the link and leaves the victim file untouched.
    QVERIFY(!SafeFile::write(link, "overwritten", &reason));
    QVERIFY(reason.contains("link"));
    QCOMPARE(contentOf(victim), QByteArray("precious"));

    // A link inside the same folder is an ordinary alias.
    const QString inside = project.filePath("real.xml");
    put(inside, "old");
    const QString alias = project.filePath("alias.xml");
    QVERIFY(QFile::link(inside, alias));
    // A link whose target is in the same folder is followed, and the target file receives the new
    // content.
    QVERIFY(SafeFile::write(alias, "new", &reason));
    QCOMPARE(contentOf(inside), QByteArray("new"));

    // A folder path is refused as a write target.
    QVERIFY(!SafeFile::write(project.path(), "x", &reason));
}

void TestSafeFile::readRefusesWhatIsNotASmallRegularFile()
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath("fifo");
    // A FIFO is not a regular file, so read must refuse it.
    QCOMPARE(mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    const QString big = dir.filePath("big");
    put(big, QByteArray(2000, 'b'));
    struct Case {
        QString path;
        qint64 limit;
        const char *reason;
    };
    // Each case must fail with its own reason text: a FIFO, a folder, a missing path, and a
    // 2000-byte file read with a 1999-byte limit.
    const Case cases[] = {
        {fifo, SafeFile::DefaultReadLimit, "not a regular file"},
        {dir.path(), SafeFile::DefaultReadLimit, "not a regular file"},
        {dir.filePath("missing"), SafeFile::DefaultReadLimit, "File not found"},
        {big, 1999, "larger than 1999 bytes"},
    };
    for (const Case &c : cases) {
        QByteArray data("untouched");
        QString reason;
        QVERIFY2(!SafeFile::read(c.path, &data, &reason, c.limit), qPrintable(c.path));
        QCOMPARE(reason, QString::fromLatin1(c.reason));
        QCOMPARE(data, QByteArray("untouched"));
    }
    QByteArray data;
    // A limit equal to the file size is accepted, so the limit is inclusive, and a null reason
    // pointer is allowed.
    QVERIFY(SafeFile::read(big, &data, nullptr, 2000));
    QCOMPARE(data.size(), 2000);
}

QTEST_MAIN(TestSafeFile)
#include "test_safe_file.moc"
