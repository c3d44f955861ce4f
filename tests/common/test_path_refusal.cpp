/*
 * Checks where SafeFile lets the writer write, make folders and read, using FIFOs, device nodes,
 * sockets, folders and symbolic links. QtTest runs init before every test function, so each one
 * starts from a new temporary folder holding project/bin, project/ParGen.xml and outside/victim. A
 * case builds one special node or link, compares the exact refusal text from the refusal functions
 * and from the acting call, then proves nothing on disk changed. The POSIX calls (mkfifo, mknod,
 * socket, lstat) limit the test to Unix-like systems.
 */
#include "safe_file.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <memory>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

// Where the one writer may write and what a project reader may read. Every
// special file is made privately in the test's temporary folder, never in
// /dev.
class TestPathRefusal : public QObject
{
    Q_OBJECT
private slots:
    // Replacing m_dir destroys the previous temporary folder, so no case sees files left by
    // another.
    void init();
    void writeRefusesWhatIsNoRegularFile_data();
    void writeRefusesWhatIsNoRegularFile();
    void writeStaysInTheProject_data();
    void writeStaysInTheProject();
    void makeFolderStaysInTheProject();
    void readStaysInTheProject_data();
    void readStaysInTheProject();

private:
    // Valid only after init has made m_dir.
    QString project() const { return m_dir->filePath(QStringLiteral("project")); }
    QString outside() const { return m_dir->filePath(QStringLiteral("outside")); }
    // Makes `kind` at `path`; false with a skip reason when the system
    // does not let this user make it.
    bool make(const QString &kind, const QString &path, QString *skip);
    QStringList entries() const;

    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestPathRefusal::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(QDir().mkpath(project() + QStringLiteral("/bin")));
    QVERIFY(QDir().mkpath(outside()));
    QVERIFY(TestSupport::writeAll(outside() + QStringLiteral("/victim"), "precious"));
    QVERIFY(TestSupport::writeAll(project() + QStringLiteral("/ParGen.xml"), "inside"));
}

bool TestPathRefusal::make(const QString &kind, const QString &path, QString *skip)
{
    // The POSIX calls need the path as local 8-bit file name bytes.
    const QByteArray name = QFile::encodeName(path);
    if (kind == QLatin1String("fifo"))
        return mkfifo(name.constData(), 0600) == 0;
    if (kind == QLatin1String("char device") || kind == QLatin1String("block device")) {
        // The numbers of /dev/null and of a loop disk, as private nodes:
        // only root may make them (a CI runner may not be root).
        const mode_t type = kind == QLatin1String("char device") ? S_IFCHR : S_IFBLK;
        const dev_t number = kind == QLatin1String("char device") ? makedev(1, 3) : makedev(7, 0);
        // Without the right privilege mknod fails, and the errno text becomes the skip reason.
        if (mknod(name.constData(), type | 0600, number) == 0)
            return true;
        *skip = QStringLiteral("mknod is not allowed here: ") + SafeFile::systemReason(errno);
        return false;
    }
    if (kind == QLatin1String("socket")) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // sun_path has a fixed size and needs room for the terminating NUL, hence >=.
        if (size_t(name.size()) >= sizeof(address.sun_path)) {
            *skip = QStringLiteral("the temporary path is too long for a socket");
            return false;
        }
        qstrncpy(address.sun_path, name.constData(), sizeof(address.sun_path));
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        // Binding creates the socket node on disk; it stays after the descriptor is closed, which
        // is all the test needs.
        const bool bound =
            fd >= 0 && bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) == 0;
        if (fd >= 0)
            close(fd);
        return bound;
    }
    if (kind == QLatin1String("folder"))
        return QDir().mkpath(path);
    if (kind == QLatin1String("link out"))
        return QFile::link(outside() + QStringLiteral("/victim"), path);
    // outside/new does not exist, so the link dangles; 595 checks that no write created it.
    if (kind == QLatin1String("dangling link out"))
        return QFile::link(outside() + QStringLiteral("/new"), path);
    if (kind == QLatin1String("link to a link out")) {
        // The first hop lies beside the path, inside the folder; only the second step leads out.
        const QString hop = QFileInfo(path).absolutePath() + QStringLiteral("/hop");
        return QFile::link(outside() + QStringLiteral("/victim"), hop) && QFile::link(hop, path);
    }
    // An unknown kind returns false with no skip reason, which the caller turns into a failure.
    return false;
}

QStringList TestPathRefusal::entries() const
{
    QStringList all;
    for (const QString &folder : {project(), project() + QStringLiteral("/bin"), outside()})
        for (const QString &name : QDir(folder).entryList(QDir::AllEntries | QDir::System
                                                          | QDir::Hidden | QDir::NoDotAndDotDot))
            all << folder.mid(m_dir->path().size()) + QLatin1Char('/') + name;
    // Sorted, so two listings compare equal whatever order the folder gives.
    all.sort();
    return all;
}

void TestPathRefusal::writeRefusesWhatIsNoRegularFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<mode_t>("type"); // what must still be there
    QTest::newRow("FIFO") << "fifo"
                          << "it is a FIFO" << mode_t(S_IFIFO);
    QTest::newRow("character device") << "char device"
                                      << "it is a device" << mode_t(S_IFCHR);
    QTest::newRow("block device") << "block device"
                                  << "it is a device" << mode_t(S_IFBLK);
    QTest::newRow("socket") << "socket"
                            << "it is a socket" << mode_t(S_IFSOCK);
    QTest::newRow("folder") << "folder"
                            << "it is a folder" << mode_t(S_IFDIR);
    QTest::newRow("link out of the folder")
        << "link out"
        << "it is a link to a file outside its folder" << mode_t(S_IFLNK);
    QTest::newRow("dangling link out of the folder")
        << "dangling link out"
        << "it is a link to a file outside its folder" << mode_t(S_IFLNK);
    QTest::newRow("link to a link out")
        << "link to a link out"
        << "it is a link to a file outside its folder" << mode_t(S_IFLNK);
}

void TestPathRefusal::writeRefusesWhatIsNoRegularFile()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QFETCH(mode_t, type);
    const QString target = project() + QStringLiteral("/bin/network.json");
    QString skip;
    // A skip reason means the system forbade the node; any other failure fails the test.
    if (!make(kind, target, &skip)) {
        if (!skip.isEmpty())
            QSKIP(qPrintable(skip));
        QFAIL("the special file could not be made");
    }
    const QStringList before = entries();
    QCOMPARE(SafeFile::refusalToWrite(target), reason);
    // The reason is the same with and without a project folder to stay in.
    QCOMPARE(SafeFile::refusalToWrite(target, project()), reason);
    QString why;
    QVERIFY(!SafeFile::write(target, "{}", &why));
    QCOMPARE(why, reason);
    int failed = -1;
    // The first entry is a plain new file, yet the second's refusal is reported at index 1.
    QVERIFY(!SafeFile::writeAll(
        {{project() + QStringLiteral("/bin/a.json"), "a", project()}, {target, "{}", project()}},
        &failed, &why));
    QCOMPARE(failed, 1);
    QCOMPARE(why, reason);
    // Nothing touched: the same entries, the node still what it was, the
    // file outside still holding its bytes.
    QCOMPARE(entries(), before);
    struct stat st;
    // lstat does not follow links, so a link is seen as a link and not as its target.
    QCOMPARE(lstat(QFile::encodeName(target).constData(), &st), 0);
    QCOMPARE(st.st_mode & S_IFMT, type);
    QCOMPARE(TestSupport::readAll(outside() + QStringLiteral("/victim")), QByteArray("precious"));
    QVERIFY(!QFileInfo::exists(outside() + QStringLiteral("/new")));
}

void TestPathRefusal::writeStaysInTheProject_data()
{
    // The link lives in project, so its target is read relative to that folder.
    QTest::addColumn<QString>("binLink"); // what bin is made a link to, relative
    QTest::addColumn<QString>("reason");  // empty: allowed
    QTest::newRow("bin leads out")
        << "../outside"
        << "the folder " + QDir::toNativeSeparators("%1/bin") + " leads outside the project";
    QTest::newRow("bin leads to the project's parent")
        << ".."
        << "the folder " + QDir::toNativeSeparators("%1/bin") + " leads outside the project";
    // A target that does not exist yet is refused too, because it would lie outside.
    QTest::newRow("bin leads to a missing folder out")
        << "../outside/later"
        << "the folder " + QDir::toNativeSeparators("%1/bin") + " leads outside the project";
    // build lies inside the project, so the write goes through the link into build/victim.
    QTest::newRow("bin leads to a folder of the project") << "build"
                                                          << "";
}

void TestPathRefusal::writeStaysInTheProject()
{
    QFETCH(QString, binLink);
    QFETCH(QString, reason);
    // %1 becomes the project path, so the expected reason names the linked folder.
    if (!reason.isEmpty())
        reason = reason.arg(project());
    QVERIFY(QDir(project() + QStringLiteral("/bin")).removeRecursively());
    QVERIFY(QDir().mkpath(project() + QStringLiteral("/build")));
    // bin becomes a link in place of the folder made by init.
    QVERIFY(QFile::link(binLink, project() + QStringLiteral("/bin")));
    const QString target = project() + QStringLiteral("/bin/victim");
    QCOMPARE(SafeFile::refusalToWrite(target, project()), reason);
    QString why;
    // write succeeds exactly when no reason is expected, and leaves why empty then.
    QCOMPARE(SafeFile::write(target, "overwritten", &why, project()), reason.isEmpty());
    QCOMPARE(why, reason);
    QCOMPARE(TestSupport::readAll(outside() + QStringLiteral("/victim")), QByteArray("precious"));
    if (reason.isEmpty())
        QCOMPARE(TestSupport::readAll(project() + QStringLiteral("/build/victim")),
                 QByteArray("overwritten"));
    // Without a project to stay in, a file is only held to its own folder.
    QVERIFY(SafeFile::refusalToWrite(outside() + QStringLiteral("/victim")).isEmpty());
}

void TestPathRefusal::makeFolderStaysInTheProject()
{
    QVERIFY(QFile::link(outside(), project() + QStringLiteral("/GSDML")));
    QString why;
    // A new folder under the link is refused and the reason names the link folder.
    QVERIFY(!SafeFile::makeFolder(project() + QStringLiteral("/GSDML/sub"), &why, project()));
    QCOMPARE(why, QStringLiteral("the folder %1 leads outside the project")
                      .arg(QDir::toNativeSeparators(project() + QStringLiteral("/GSDML"))));
    // Making the link itself gets different wording, since it is the path given.
    QVERIFY(!SafeFile::makeFolder(project() + QStringLiteral("/GSDML"), &why, project()));
    QCOMPARE(why, QStringLiteral("it leads outside the project"));
    QVERIFY(!QFileInfo::exists(outside() + QStringLiteral("/sub")));
    // Folders that do not exist yet inside the project are made, two levels at once.
    QVERIFY(SafeFile::makeFolder(project() + QStringLiteral("/Certificates/a"), &why, project()));
}

void TestPathRefusal::readStaysInTheProject_data()
{
    QTest::addColumn<QString>("link");   // made in the project, empty: none
    QTest::addColumn<QString>("target"); // where it leads, relative to the project
    QTest::addColumn<QString>("read");   // the file read, relative to the project
    QTest::addColumn<QString>("reason");
    QTest::newRow("file link out") << "MQTTBroker.xml"
                                   << "../outside/victim"
                                   << "MQTTBroker.xml"
                                   << "it is a link to a file outside the project";
    QTest::newRow("folder link out") << "GSDML"
                                     << "../outside"
                                     << "GSDML/victim"
                                     << "the folder %1/GSDML leads outside the project";
    QTest::newRow("the folder itself") << "GSDML"
                                       << "../outside"
                                       << "GSDML"
                                       << "it is a link to a folder outside the project";
    QTest::newRow("link inside") << "Alias.xml"
                                 << "ParGen.xml"
                                 << "Alias.xml"
                                 << "";
    // The link is made in Certificates, so "../ParGen.xml" leads back into the project.
    QTest::newRow("link into a subfolder") << "Certificates/ca.pem"
                                           << "../ParGen.xml"
                                           << "Certificates/ca.pem"
                                           << "";
    // A missing file is not refused by the path check; only whether reading it fails is left open.
    QTest::newRow("missing file") << ""
                                  << ""
                                  << "Missing.xml"
                                  << "";
    // A plain path with ".." leaving the project is refused without any link involved.
    QTest::newRow("path out") << ""
                              << ""
                              << "../outside/victim"
                              << "it lies outside the project";
}

void TestPathRefusal::readStaysInTheProject()
{
    QFETCH(QString, link);
    QFETCH(QString, target);
    QFETCH(QString, read);
    QFETCH(QString, reason);
    if (reason.contains(QLatin1String("%1")))
        reason = reason.arg(QDir::toNativeSeparators(project()));
    if (!link.isEmpty()) {
        // Makes the link's own folder first, such as Certificates.
        QDir().mkpath(QFileInfo(project() + QLatin1Char('/') + link).absolutePath());
        QVERIFY(QFile::link(target, project() + QLatin1Char('/') + link));
    }
    const QString path = project() + QLatin1Char('/') + read;
    QCOMPARE(SafeFile::refusalToRead(path, project()), reason);
    // Preset, so a refused read can be seen to leave the buffer unchanged.
    QByteArray data("untouched");
    QString why;
    const bool read_ =
        SafeFile::readProjectFile(path, &data, &why, SafeFile::DefaultReadLimit, project());
    if (!reason.isEmpty()) {
        QVERIFY(!read_);
        QCOMPARE(why, reason);
        QCOMPARE(data, QByteArray("untouched"));
    } else if (QFileInfo(path).isFile()) {
        QVERIFY2(read_, qPrintable(why));
        QCOMPARE(data, QByteArray("inside"));
    }
}

QTEST_GUILESS_MAIN(TestPathRefusal)
#include "test_path_refusal.moc"
