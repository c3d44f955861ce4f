/*
 * Runs the built configurator-cli as a separate process with the jobs command. The two job files
 * it writes, one under the project's bin folder and one in the application folder, are compared
 * with golden XML files. Before every test function and every data row, init() makes a fresh
 * numbered subfolder of one shared temporary directory, holding fixture images in an app folder
 * and an empty project folder. run() starts the program, stores its stdout and stderr in members
 * and returns its exit code. Further tests cover the default application folder, which is the
 * program's own folder, and refusals that must leave no update job behind.
 */
#include "update_project_fixture.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// configurator-cli jobs, run as a separate program: the same job files as the
// update dialog, no device contact.
class TestJobsCli : public QObject
{
    Q_OBJECT

private slots:
    // QTest calls this before each function and each data row. The static counter gives every call
    // its own folder, so files from an earlier row, such as bank files or the blocker file, never
    // reach a later one. For example, the first call uses "1/app" and "1/projects/Plant".
    void init();
    void writesBothJobs_data();
    void writesBothJobs();
    void defaultAppDirIsTheProgramsFolder();
    void refusals_data();
    void refusals();

private:
    // Returns the exit code, or -1 if the program timed out or did not exit normally. No row
    // expects -1.
    int run(const QString &program, const QStringList &args);
    // The binary's path is fixed at build time through VELMOR_BINARY_DIR.
    QString cli() const { return QStringLiteral(VELMOR_BINARY_DIR "/configurator-cli"); }

    // This directory lives as long as the test object, so all rows share it. init() separates them
    // by subfolder.
    QTemporaryDir m_dir;
    QString m_app;
    QString m_project;
    // These hold the output of the most recent run() only.
    QByteArray m_out;
    QByteArray m_err;
};

void TestJobsCli::init()
{
    QVERIFY(m_dir.isValid());
    static int round = 0;
    const QString base = m_dir.filePath(QString::number(++round));
    m_app = base + QStringLiteral("/app");
    m_project = base + QStringLiteral("/projects/Plant");
    UpdateFixture::writeImages(m_app);
    QDir().mkpath(m_project);
}

int TestJobsCli::run(const QString &program, const QStringList &args)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The child process always sees PROGRAMDATA as "/programdata", whatever the host sets.
    env.insert(QStringLiteral("PROGRAMDATA"), QStringLiteral("/programdata"));
    p.setProcessEnvironment(env);
    p.start(program, args);
    // The program gets 30 seconds. After a timeout it is killed and reaped for up to one second.
    if (!p.waitForFinished(30000)) {
        p.kill();
        p.waitForFinished(1000);
        return -1;
    }
    m_out = p.readAllStandardOutput();
    m_err = p.readAllStandardError();
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// Each row gives the product type, the address passed to --ip, the order code written to ParGen,
// and which bank files exist.
void TestJobsCli::writesBothJobs_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("ip");
    QTest::addColumn<QString>("orderCode");
    QTest::addColumn<bool>("bank1");
    QTest::addColumn<bool>("bank2");
    QTest::newRow("222") << 222 << "127.0.0.1"
                         << "GW222-R58-VPN-V3" << true << false;
    QTest::newRow("9") << 9 << "127.0.0.9"
                       << "GW009-IP-R58-V3" << true << true;
    // Product 0 gets an address with a leading zero and a space, which must be accepted as typed.
    // It has an empty order code and no banks.
    QTest::newRow("0, address as typed") << 0 << "010. 1.2.3"
                                         << "" << false << false;
}

void TestJobsCli::writesBothJobs()
{
    QFETCH(int, type);
    QFETCH(QString, ip);
    QFETCH(QString, orderCode);
    QFETCH(bool, bank1);
    QFETCH(bool, bank2);
    UpdateFixture::writeParGen(m_project, orderCode);
    UpdateFixture::writeBanks(m_project, bank1, bank2);
    const int rc = run(cli(), {"jobs", "--product", QString::number(type), "--ip", ip, "--app-dir",
                               m_app, m_project});
    QVERIFY2(rc == 0, m_err.constData());
    const QString microcontrollerJob = m_project + QStringLiteral("/bin/Ethernet_Update.xml");
    const QString updateJob = m_app + QStringLiteral("/Ethernet_Update_Sitara.xml");
    // stdout lists exactly the two written paths, the microcontroller job first.
    QCOMPARE(QString::fromUtf8(m_out), microcontrollerJob + "\n" + updateJob + "\n");

    // Each written file is paired with its golden file by product type. For example, type 9
    // compares against update/microcontroller_job_9.xml and update/update_job_9.xml.
    const struct {
        QString written;
        QString golden;
    } jobs[] = {
        {microcontrollerJob, QStringLiteral("update/microcontroller_job_%1.xml").arg(type)},
        {updateJob, QStringLiteral("update/update_job_%1.xml").arg(type)},
    };
    for (const auto &job : jobs) {
        QDomDocument written;
        const QDomElement root = UpdateFixture::writtenRoot(job.written, written);
        const QDomDocument expected = UpdateFixture::golden(job.golden, m_project);
        // An empty difference means the files match. Otherwise the failure message names the
        // golden file and shows the difference.
        const QString diff = UpdateFixture::difference(root, expected.documentElement());
        QVERIFY2(diff.isEmpty(), qPrintable(job.golden + QStringLiteral(": ") + diff));
    }
}

// This runs a copy of the program without --app-dir, so the update job must land in the copy's own
// folder, m_app.
void TestJobsCli::defaultAppDirIsTheProgramsFolder()
{
    // A copy of the program in its own folder, so nothing is written beside
    // the build's programs.
    const QString copy = m_app + QStringLiteral("/configurator-cli");
    QVERIFY(QFile::copy(cli(), copy));
    // This makes sure the copied binary is executable by its owner.
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    UpdateFixture::writeParGen(m_project, QStringLiteral("GW222-R58-V3"));
    const int rc = run(copy, {"jobs", "--product", "222", "--ip", "127.0.0.1", m_project});
    QVERIFY2(rc == 0, m_err.constData());
    QDomDocument doc;
    const QDomElement root =
        UpdateFixture::writtenRoot(m_app + QStringLiteral("/Ethernet_Update_Sitara.xml"), doc);
    // The order code GW222-R58-V3 must become the hardware name GW222-R58.
    QCOMPARE(root.firstChildElement(QStringLiteral("HardwareName")).text(),
             QStringLiteral("GW222-R58"));
    // Images from the program folder's MASTER.
    QDomDocument boot;
    const QDomElement bootRoot =
        UpdateFixture::writtenRoot(m_project + QStringLiteral("/bin/Ethernet_Update.xml"), boot);
    // The first operation must carry the image text produced from the fixture images in m_app.
    QCOMPARE(bootRoot.firstChildElement(QStringLiteral("Operations"))
                 .firstChildElement(QStringLiteral("Operation"))
                 .firstChildElement(QStringLiteral("Ope_FileData"))
                 .text(),
             QStringLiteral("aW1hZ2UgUVgyMjI="));
}

// Exit 2 is expected for argument errors: a missing address, a missing product, product 99, or an
// octet of 256. Exit 1 is expected for a missing project folder and for an app folder that cannot
// hold the job.
void TestJobsCli::refusals_data()
{
    QTest::addColumn<QStringList>("args"); // "@PROJECT@" and "@APP@" are replaced
    QTest::addColumn<int>("exitCode");
    QTest::newRow("no address") << QStringList{"--product", "222", "--app-dir", "@APP@",
                                               "@PROJECT@"}
                                << 2;
    QTest::newRow("no product") << QStringList{"--ip", "127.0.0.1", "--app-dir", "@APP@",
                                               "@PROJECT@"}
                                << 2;
    QTest::newRow("not a product")
        << QStringList{"--product", "99", "--ip", "127.0.0.1", "--app-dir", "@APP@", "@PROJECT@"}
        << 2;
    QTest::newRow("address part 256")
        << QStringList{"--product", "222", "--ip", "127.0.0.256", "--app-dir", "@APP@", "@PROJECT@"}
        << 2;
    QTest::newRow("no project folder")
        << QStringList{"--product",        "222", "--ip", "127.0.0.1", "--app-dir", "@APP@",
                       "@PROJECT@/missing"}
        << 1;
    // "@APP@/blocker" is a regular file created in refusals(), so nothing can be written beneath
    // it.
    QTest::newRow("job cannot be written")
        << QStringList{"--product", "222",           "--ip",     "127.0.0.1",
                       "--app-dir", "@APP@/blocker", "@PROJECT@"}
        << 1;
}

void TestJobsCli::refusals()
{
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    // The blocker file is written for every row, but only the last row uses it.
    TestSupport::writeAll(m_app + QStringLiteral("/blocker"), "a file, not a folder");
    args.replaceInStrings(QStringLiteral("@PROJECT@"), m_project);
    args.replaceInStrings(QStringLiteral("@APP@"), m_app);
    QCOMPARE(run(cli(), QStringList{"jobs"} + args), exitCode);
    QVERIFY(!m_err.isEmpty());
    // No refusal may leave an update job in the application folder.
    QVERIFY(!QFileInfo::exists(m_app + QStringLiteral("/Ethernet_Update_Sitara.xml")));
}

QTEST_GUILESS_MAIN(TestJobsCli)
#include "test_jobs_cli.moc"
