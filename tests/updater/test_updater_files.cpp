/*
 * Exercises three file-handling parts on one temporary directory: CacheFileWriter, which puts a
 * download in place only on commit once the announced size and SHA-256 match;
 * FirmwareCache::matches, which decides whether a cached file fits a version entry; and
 * UpdateJobReader::read, which parses an update job with limits on nesting, size and file type.
 * Writer tests call start, optionally expect, write in pieces, then verify or commit, and inspect
 * reason() and the directory listing to show no other file is left behind. Reader tests time each
 * refusal and check that the error names the file.
 */
#include "cache_file_writer.h"
#include "firmware_cache.h"
#include "test_support.h"
#include "update_job_reader.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

// Files the updater writes into its cache and reads from elsewhere: a
// download replaces a cached file only when it arrived whole and was written
// whole; a job file that is damaged or hostile is refused quickly, naming it.
class TestUpdaterFiles : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

    // Every test file lives in m_dir for the whole test object, so tests use distinct names; data
    // rows that share a name rewrite it first.
    QString path(const QString &name) const { return m_dir.filePath(name); }

private slots:
    void downloadReplacesTheCachedFileWhenWhole()
    {
        const QString target = path("fw.bin");
        QVERIFY(TestSupport::writeAll(target, "old"));
        // 300000 bytes sent as 1000 and then 299000, to show that the first piece leaves the
        // target untouched.
        const QByteArray bytes(300000, 'n');
        CacheFileWriter writer(target);
        QVERIFY(writer.start());
        writer.expect(bytes.size(),
                      QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
        QCOMPARE(writer.write(bytes.left(1000)), qint64(1000));
        QCOMPARE(TestSupport::readAll(target), QByteArray("old")); // not yet in place
        QCOMPARE(writer.write(bytes.mid(1000)), qint64(bytes.size() - 1000));
        QVERIFY(writer.commit());
        QCOMPARE(TestSupport::readAll(target), bytes);
        // Only the target remains, so the writer leaves no extra file after commit.
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files), QStringList{"fw.bin"});
    }

    void aDownloadThatIsNotWhatWasAnnouncedKeepsTheOldFile_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<QByteArray>("sha256");
        QTest::addColumn<QString>("reason");
        // Any checksum other than that of the written bytes.
        const QByteArray other = QCryptographicHash::hash("x", QCryptographicHash::Sha256).toHex();
        // A size of -1 means the size is not checked and an empty hash means the checksum is not;
        // e.g. 1000 bytes written against 2000 announced gives "1000 bytes received, 2000
        // expected".
        QTest::newRow("short") << qint64(2000) << QByteArray()
                               << "1000 bytes received, 2000 expected";
        QTest::newRow("long") << qint64(10) << QByteArray() << "1000 bytes received, 10 expected";
        QTest::newRow("checksum") << qint64(-1) << other << "checksum does not match";
    }
    void aDownloadThatIsNotWhatWasAnnouncedKeepsTheOldFile()
    {
        QFETCH(qint64, size);
        QFETCH(QByteArray, sha256);
        QFETCH(QString, reason);
        const QString target = path("kept.bin");
        QVERIFY(TestSupport::writeAll(target, "good"));
        CacheFileWriter writer(target);
        QVERIFY(writer.start());
        writer.expect(size, sha256);
        QCOMPARE(writer.write(QByteArray(1000, 'z')), qint64(1000));
        // verify fails before commit is tried, and commit refuses too, leaving the reason behind.
        QVERIFY(!writer.verify());
        QVERIFY(!writer.commit());
        QCOMPARE(writer.reason(), reason);
        QCOMPARE(TestSupport::readAll(target), QByteArray("good"));
        // No other file starting with "kept" is left behind.
        QCOMPARE(QDir(m_dir.path()).entryList({"kept*"}, QDir::Files), QStringList{"kept.bin"});
    }

    // A full disk: the write fails with the system's reason and the good
    // file stays. Needs a small tmpfs (root); skipped where it cannot be
    // mounted.
    void aFullDiskKeepsTheOldFileAndSaysWhy()
    {
        const QString mountPoint = path("small");
        QVERIFY(QDir().mkpath(mountPoint));
        // 64 KiB tmpfs; writing up to 16 blocks of 16 KiB (256 KiB) must come up short at some
        // point.
        if (QProcess::execute("mount", {"-t", "tmpfs", "-o", "size=64k", "tmpfs", mountPoint}) != 0)
            QSKIP("cannot mount a small tmpfs here");
        // Unmounts on every way out, including a failed QVERIFY returning early.
        const auto unmount = qScopeGuard([&] { QProcess::execute("umount", {mountPoint}); });
        const QString target = mountPoint + "/versions.json";
        QVERIFY(TestSupport::writeAll(target, "{\"versions\":[]}"));
        CacheFileWriter writer(target);
        QVERIFY(writer.start());
        const QByteArray block(16 * 1024, 'f');
        bool failed = false;
        for (int i = 0; i < 16 && !failed; ++i)
            failed = writer.write(block) != block.size();
        QVERIFY(failed);
        // Both the reason and errorString carry the system's message.
        QCOMPARE(writer.reason(), QStringLiteral("No space left on device"));
        QCOMPARE(writer.errorString(), QStringLiteral("No space left on device"));
        QVERIFY(!writer.commit());
        QCOMPARE(TestSupport::readAll(target), QByteArray("{\"versions\":[]}"));
        QCOMPARE(QDir(mountPoint).entryList(QDir::Files), QStringList{"versions.json"});
    }

    void cachedFileChecks_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<QByteArray>("sha256");
        QTest::addColumn<bool>("usable");
        const QByteArray content = "firmware";
        const QByteArray right =
            QCryptographicHash::hash(content, QCryptographicHash::Sha256).toHex();
        // -1 and an empty hash mean unchecked; the content is 8 bytes, so 3 is wrong, and 64 'a'
        // characters have a hash's length but not its value.
        QTest::newRow("nothing to check") << qint64(-1) << QByteArray() << true;
        QTest::newRow("right size") << qint64(content.size()) << QByteArray() << true;
        QTest::newRow("wrong size") << qint64(3) << QByteArray() << false;
        QTest::newRow("right checksum") << qint64(-1) << right << true;
        QTest::newRow("wrong checksum") << qint64(content.size()) << QByteArray(64, 'a') << false;
    }
    void cachedFileChecks()
    {
        QFETCH(qint64, size);
        QFETCH(QByteArray, sha256);
        QFETCH(bool, usable);
        const QString file = path("cached.bin");
        QVERIFY(TestSupport::writeAll(file, "firmware"));
        TFirmSitaraVersion entry;
        entry.file_name = "cached.bin";
        entry.size = size;
        entry.sha256 = sha256;
        QString reason;
        QCOMPARE(FirmwareCache::matches(file, entry, &reason), usable);
        // reason is filled exactly when the file is unusable.
        QCOMPARE(reason.isEmpty(), usable);
        // A folder never matches, and a null reason pointer is accepted.
        QVERIFY(!FirmwareCache::matches(m_dir.path(), entry, nullptr)); // a folder
    }

    // kind picks the job written below: 0 deep nesting, 1 truncated XML, 2 a FIFO, 3 over the size
    // limit; for "not xml" only the prefix is fixed, since the parser's message follows.
    void hostileJobsAreRefusedNamingTheFile_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("nested 70000 deep") << 0 << "elements nested deeper than 64 levels";
        QTest::newRow("not xml") << 1 << "line 1: ";
        QTest::newRow("a fifo") << 2 << "not a regular file";
        QTest::newRow("too large") << 3 << "larger than 4194304 bytes";
    }
    void hostileJobsAreRefusedNamingTheFile()
    {
        QFETCH(int, kind);
        QFETCH(QString, reason);
        const QString job = path(QStringLiteral("job%1.xml").arg(kind));
        QByteArray bytes;
        if (kind == 0) {
            for (int i = 0; i < 70000; ++i)
                bytes += "<a>";
            bytes = "<Ethernet_Update_Sitara>" + bytes;
        } else if (kind == 1) {
            bytes = "<Ethernet_Update_Sitara><Title>x</Tit";
        } else if (kind == 3) {
            // 5 MiB of content, above the 4194304-byte (4 MiB) limit.
            bytes = "<Ethernet_Update_Sitara><Title>" + QByteArray(5 * 1024 * 1024, 'x');
        }
        if (kind == 2)
            QCOMPARE(::mkfifo(QFile::encodeName(job).constData(), 0600), 0);
        else
            QVERIFY(TestSupport::writeAll(job, bytes));
        UpdateJob read;
        QString error;
        QElapsedTimer timer;
        timer.start();
        QVERIFY(!UpdateJobReader::read(job, read, &error));
        // Refusals must stay fast even for 70000 levels or 5 MiB.
        QVERIFY(timer.elapsed() < 5000);
        QVERIFY2(error.startsWith("Update job " + job + " not read: " + reason), qPrintable(error));
    }

    // The root plus maxDepth - 1 nested <a> elements gives exactly maxDepth levels, the deepest
    // that is still read.
    void jobNestedAtTheLimitIsRead()
    {
        QByteArray bytes = "<Ethernet_Update_Sitara><HardwareName>GW222</HardwareName>";
        for (int i = 0; i < UpdateJobReader::maxDepth - 1; ++i)
            bytes += "<a>";
        for (int i = 0; i < UpdateJobReader::maxDepth - 1; ++i)
            bytes += "</a>";
        bytes += "</Ethernet_Update_Sitara>";
        const QString job = path("deep_ok.xml");
        QVERIFY(TestSupport::writeAll(job, bytes));
        UpdateJob read;
        QString error;
        QVERIFY2(UpdateJobReader::read(job, read, &error), qPrintable(error));
        QCOMPARE(read.hardwareName, QStringLiteral("GW222"));
    }

    void missingJobSaysNothing()
    {
        UpdateJob read;
        // The preset "x" shows that the reader empties the error for a missing file rather than
        // leaving it untouched.
        QString error = "x";
        QVERIFY(!UpdateJobReader::read(path("none.xml"), read, &error));
        QVERIFY(error.isEmpty());
    }
};

QTEST_MAIN(TestUpdaterFiles)
#include "test_updater_files.moc"
