// configurator-cli writes only regular files and reads a project only from
// inside it: every writing command refuses an output that is a FIFO or a
// device node and leaves it as it was; a bin folder or a project file that is
// a link out of the project is refused with words that say so. Special files
// are made in the test's own temporary folder, never in /dev.
#include "cli_run.h"
#include "test_support.h"
#include "update_project_fixture.h"

#include <QDir>
#include <QDirIterator>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace {

void copyFixture(const QString &fixture, const QString &target)
{
    const QString from = TestSupport::dataPath("compiler/" + fixture + "/project");
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString to = target + file.mid(from.size());
        QDir().mkpath(QFileInfo(to).absolutePath());
        QFile::copy(file, to);
        QFile(to).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }
}

void copyData(const QString &relative, const QString &to)
{
    QDir().mkpath(QFileInfo(to).absolutePath());
    QVERIFY(QFile::copy(TestSupport::dataPath(relative), to));
    QFile(to).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
}

// One writing command in `base`: its arguments and the file it writes.
struct Writer {
    QStringList args;
    QString target; // empty: the last line the command prints
};

Writer writer(const QString &name, const QString &base)
{
    const QString project = base + QStringLiteral("/project");
    const QString app = base + QStringLiteral("/app");
    QDir().mkpath(project);
    if (name == QLatin1String("compile")) {
        copyFixture(QStringLiteral("http_client"), project);
        return {{"compile", "--product", "222", project}, project + "/bin/network.json"};
    }
    if (name.startsWith(QLatin1String("jobs"))) {
        UpdateFixture::writeImages(app);
        UpdateFixture::writeParGen(project, QStringLiteral("GW222-R58-VPN-V3"));
        UpdateFixture::writeBanks(project, true, false);
        const QStringList args{"jobs",      "--product", "222", "--ip",
                               "127.0.0.1", "--app-dir", app,   project};
        return {args, name == QLatin1String("jobs bin") ? project + "/bin/Ethernet_Update.xml"
                                                        : app + "/Ethernet_Update_Sitara.xml"};
    }
    if (name == QLatin1String("ede")) {
        TestSupport::writeAll(project + "/ParGen.xml",
                              "<Par_Gen><Select_Product_Code>GW009-IP-BACnet</Select_Product_Code>"
                              "</Par_Gen>");
        copyData(QStringLiteral("fieldbus/BACnet_Slave.xml"), project + "/BACnet_Slave.xml");
        return {{"ede", "--product", "9", project, base + "/out.csv"}, base + "/out.csv"};
    }
    if (name == QLatin1String("table-export")) {
        copyData(QStringLiteral("rest/http_rest_server.xml"), project + "/HTTP_REST_Server.xml");
        return {
            {"table-export", "--product", "103", project, "rest-server-rules", base + "/rules.csv"},
            base + "/rules.csv"};
    }
    if (name == QLatin1String("gsdml"))
        return {{"gsdml", "--product", "122", project, base + "/out"}, QString()};
    return {};
}

// Makes a FIFO or a device node (the numbers of /dev/null) at `path`; false
// with a reason to skip when the system does not allow it.
bool makeNode(const QString &kind, const QString &path, QString *skip)
{
    const QByteArray name = QFile::encodeName(path);
    if (kind == QLatin1String("FIFO"))
        return mkfifo(name.constData(), 0600) == 0;
    if (mknod(name.constData(), S_IFCHR | 0600, makedev(1, 3)) == 0)
        return true;
    *skip = QStringLiteral("mknod is not allowed here");
    return false;
}

mode_t typeOf(const QString &path)
{
    struct stat st;
    return lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & S_IFMT : 0;
}

} // namespace

class TestFilePlacesCli : public QObject
{
    Q_OBJECT
private slots:
    void specialOutputsAreRefused_data();
    void specialOutputsAreRefused();
    void jobsStayInTheProject();
    void projectFilesLinkedOutAreNotRead_data();
    void projectFilesLinkedOutAreNotRead();
};

void TestFilePlacesCli::specialOutputsAreRefused_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("kind");
    for (const char *command :
         {"compile", "jobs bin", "jobs app-dir", "ede", "table-export", "gsdml"})
        for (const char *kind : {"FIFO", "device"})
            QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(command, kind)))
                << QString::fromLatin1(command) << QString::fromLatin1(kind);
}

void TestFilePlacesCli::specialOutputsAreRefused()
{
    QFETCH(QString, command);
    QFETCH(QString, kind);
    QTemporaryDir dir;
    const Writer w = writer(command, dir.path());
    QVERIFY(!w.args.isEmpty());
    // The command works on this project: the refusal below is the node's.
    CliRun r = runCli(w.args);
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    const QString target =
        w.target.isEmpty() ? r.out.trimmed().split(QLatin1Char('\n')).last() : w.target;
    QCOMPARE(typeOf(target), mode_t(S_IFREG));
    QVERIFY(QFile::remove(target));
    QString skip;
    if (!makeNode(kind, target, &skip))
        QSKIP(qPrintable(skip));
    const mode_t type = typeOf(target);

    r = runCli(w.args);
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains(QDir::toNativeSeparators(target)), qPrintable(r.err));
    QVERIFY2(r.err.contains(kind == QLatin1String("FIFO") ? "it is a FIFO" : "it is a device"),
             qPrintable(r.err));
    QCOMPARE(typeOf(target), type);
    // No temporary file left beside it.
    const QStringList left = QDir(QFileInfo(target).absolutePath())
                                 .entryList({QFileInfo(target).fileName() + "*"},
                                            QDir::AllEntries | QDir::System | QDir::Hidden);
    QCOMPARE(left, QStringList{QFileInfo(target).fileName()});
}

// The update jobs go into the project's bin folder as the compile's files
// do: a bin folder leading elsewhere is refused, not written through.
void TestFilePlacesCli::jobsStayInTheProject()
{
    QTemporaryDir dir;
    const Writer w = writer(QStringLiteral("jobs bin"), dir.path());
    const QString project = dir.filePath(QStringLiteral("project"));
    const QString outside = dir.filePath(QStringLiteral("outside"));
    QVERIFY(QDir(project + "/bin").removeRecursively());
    UpdateFixture::writeBanks(outside, true, false);
    QVERIFY(TestSupport::writeAll(outside + "/bin/Ethernet_Update.xml", "precious"));
    QVERIFY(QFile::link(outside + "/bin", project + "/bin"));
    const CliRun r = runCli(w.args);
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains("leads outside the project"), qPrintable(r.err));
    QCOMPARE(TestSupport::readAll(outside + "/bin/Ethernet_Update.xml"), QByteArray("precious"));
    QCOMPARE(QDir(outside + "/bin").entryList(QDir::Files),
             (QStringList{"bank1.bin", "Ethernet_Update.xml"}));
}

void TestFilePlacesCli::projectFilesLinkedOutAreNotRead_data()
{
    QTest::addColumn<QStringList>("args"); // PROJECT stands for the project folder
    QTest::addColumn<QString>("fixture");  // a compiler fixture, or "profinet"
    QTest::addColumn<QString>("linked");   // moved out of the project and linked
    QTest::addColumn<QString>("reason");
    const QString fileOut = QStringLiteral("it is a link to a file outside the project");
    QTest::newRow("ParGen.xml, check")
        << QStringList{"check", "--product", "222", "PROJECT"} << "http_client"
        << "ParGen.xml" << fileOut;
    QTest::newRow("ParGen.xml, compile")
        << QStringList{"compile", "--product", "222", "PROJECT"} << "http_client"
        << "ParGen.xml" << fileOut;
    QTest::newRow("MQTTBroker.xml, check")
        << QStringList{"check", "--product", "0", "PROJECT"} << "mqtt"
        << "MQTTBroker.xml" << fileOut;
    QTest::newRow("MQTTBroker.xml, compile")
        << QStringList{"compile", "--product", "0", "PROJECT"} << "mqtt"
        << "MQTTBroker.xml" << fileOut;
    QTest::newRow("HTTP_REST_Client.xml, compile")
        << QStringList{"compile", "--product", "222", "PROJECT"} << "http_client"
        << "HTTP_REST_Client.xml" << fileOut;
    QTest::newRow("BACnet_Slave.xml, check")
        << QStringList{"check", "--product", "9", "PROJECT"} << "bacnet"
        << "BACnet_Slave.xml" << fileOut;
    QTest::newRow("Certificates, compile")
        << QStringList{"compile", "--product", "222", "PROJECT"} << "http_client"
        << "Certificates"
        << "Certificates leads outside the project";
    QTest::newRow("GSDML folder, profinet-network")
        << QStringList{"profinet-network", "PROJECT"} << "profinet"
        << "GSDML"
        << "it is a link to a folder outside the project";
    QTest::newRow("GSDML file, profinet-network")
        << QStringList{"profinet-network", "PROJECT"} << "profinet"
        << "GSDML/GSDML-V2.2-DESOUTTER-PRT-20100408.xml" << fileOut;
}

void TestFilePlacesCli::projectFilesLinkedOutAreNotRead()
{
    QFETCH(QStringList, args);
    QFETCH(QString, fixture);
    QFETCH(QString, linked);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString project = dir.filePath(QStringLiteral("project"));
    QDir().mkpath(project);
    if (fixture == QLatin1String("profinet")) {
        const QString name = QStringLiteral("GSDML-V2.2-DESOUTTER-PRT-20100408.xml");
        copyData("profinet/network_gsdml/" + name, project + "/GSDML/" + name);
        QVERIFY(TestSupport::writeAll(
            project + "/PROFINET_Master_Network.xml",
            "<PROFINET_Master_Network><Network><Device GSDML_FileName=\"" + name.toUtf8()
                + "\" NameOfStation=\"tool-1\" DeviceName=\"RT\" DeviceNameID=\"T_ID_DAP_V2\"/>"
                  "</Network></PROFINET_Master_Network>"));
    } else if (fixture == QLatin1String("bacnet")) {
        copyData(QStringLiteral("fieldbus/BACnet_Slave.xml"), project + "/BACnet_Slave.xml");
    } else {
        copyFixture(fixture, project);
    }
    for (QString &a : args)
        a.replace(QLatin1String("PROJECT"), project);
    // As it is, the project is read (the fixtures hold faults of their own
    // for other tests, so the outcome is not asked for here).
    CliRun r = runCli(args);
    QVERIFY2(r.exitCode >= 0 && !(r.out + r.err).contains(QLatin1String("outside the project")),
             qPrintable(r.out + r.err));

    // The same project with the file (or folder) elsewhere, reached by a link.
    const QString inside = project + QLatin1Char('/') + linked;
    const QString outside = dir.filePath(QStringLiteral("outside/")) + linked;
    QDir().mkpath(QFileInfo(outside).absolutePath());
    QVERIFY(QFile::rename(inside, outside));
    QVERIFY(QFile::link(outside, inside));
    r = runCli(args);
    QCOMPARE(r.exitCode, 1);
    QVERIFY2((r.out + r.err).contains(reason), qPrintable(r.out + r.err));
}

QTEST_GUILESS_MAIN(TestFilePlacesCli)
#include "test_file_places_cli.moc"
