// SafeFile::writeAll: several files written as write() writes each, with the
// disk flushes batched.
#include "file_size_limit.h"
#include "safe_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using SafeFileFixture::contentOf;
using SafeFileFixture::FileSizeLimit;
using SafeFileFixture::put;

class TestSafeFileWriteAll : public QObject
{
    Q_OBJECT
private slots:
    void writesAndReplacesEveryFile();
    void failureNamesTheFileAndKeepsItsOldContent_data();
    void failureNamesTheFileAndKeepsItsOldContent();
};

void TestSafeFileWriteAll::writesAndReplacesEveryFile()
{
    QTemporaryDir dir;
    put(dir.filePath("b.json"), "old b");
    // A replaced file (b.json), new files, a 70000-byte all-zero binary and an empty file; each
    // must end up holding exactly its bytes.
    const QList<SafeFile::FileBytes> files = {{dir.filePath("a.json"), "new a"},
                                              {dir.filePath("b.json"), "new b"},
                                              {dir.filePath("c.bin"), QByteArray(70000, '\0')},
                                              {dir.filePath("d.json"), QByteArray()}};
    // failed starts at -1 and must still be -1 after a successful call.
    int failed = -1;
    QString reason;
    QVERIFY2(SafeFile::writeAll(files, &failed, &reason), qPrintable(reason));
    QCOMPARE(failed, -1);
    for (const SafeFile::FileBytes &f : files)
        QCOMPARE(contentOf(f.path), f.data);
    // No temporary file is left beside them.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files),
             (QStringList{"a.json", "b.json", "c.bin", "d.json"}));
    // An empty list of files succeeds.
    QVERIFY(SafeFile::writeAll({}, &failed, &reason));
}

void TestSafeFileWriteAll::failureNamesTheFileAndKeepsItsOldContent_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("failing");
    // The failing file's index is varied so that failures at the first, middle and last position
    // are all covered.
    QTest::newRow("first file too large") << "large" << 0;
    QTest::newRow("last file too large") << "large" << 2;
    QTest::newRow("a folder in the place of the second") << "folder" << 1;
    QTest::newRow("a link out of the folder as the third") << "link" << 2;
}

void TestSafeFileWriteAll::failureNamesTheFileAndKeepsItsOldContent()
{
    QFETCH(QString, how);
    QFETCH(int, failing);
    QTemporaryDir dir;
    QTemporaryDir outside;
    QList<SafeFile::FileBytes> files;
    // Three files f0..f2, each holding "old", all to be rewritten with "new".
    for (int i = 0; i < 3; ++i) {
        const QString path = dir.filePath(QStringLiteral("f%1").arg(i));
        put(path, "old");
        files.append({path, "new"});
    }
    const QString target = files[failing].path;
    QString expected;
    if (how == QLatin1String("large")) {
        // Only this file is larger than the 4096-byte limit set below, so it alone fails.
        files[failing].data = QByteArray(100000, 'x');
        expected = SafeFile::systemReason(EFBIG);
    } else if (how == QLatin1String("folder")) {
        // The file is removed and a folder of the same name put in its place.
        QFile::remove(target);
        QVERIFY(QDir(dir.path()).mkdir(QFileInfo(target).fileName()));
        expected = QStringLiteral("it is a folder");
    } else {
        QFile::remove(target);
        put(outside.filePath("victim"), "precious");
        // The target path becomes a link into the other temporary folder.
        QVERIFY(QFile::link(outside.filePath("victim"), target));
        expected = QStringLiteral("it is a link to a file outside its folder");
    }
    int failed = -1;
    QString reason;
    {
        // The size limit is in force only while writeAll runs.
        FileSizeLimit limit(4096);
        QVERIFY(!SafeFile::writeAll(files, &failed, &reason));
    }
    // failed reports the index in files of the file that failed, and reason gives that file's own
    // cause.
    QCOMPARE(failed, failing);
    QCOMPARE(reason, expected);
    // The failing file and those after it keep what they held.
    for (int i = failing; i < files.size(); ++i)
        if (QFileInfo(files[i].path).isFile() && !QFileInfo(files[i].path).isSymLink())
            QCOMPARE(contentOf(files[i].path), QByteArray("old"));
    // The file outside the folder must keep its content even though a link to it was in the list.
    if (how == QLatin1String("link"))
        QCOMPARE(contentOf(outside.filePath("victim")), QByteArray("precious"));
    // No temporary file is left beside them.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot).size(), 3);
}

QTEST_GUILESS_MAIN(TestSafeFileWriteAll)
#include "test_safe_file_write_all.moc"
