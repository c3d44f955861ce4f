/*
 * Runs the compile command on copies of fixture projects and checks the device files it writes to
 * the project's bin folder. Each fixture is copied into a temporary folder first, so every compile
 * writes into a fresh tree. The JSON outputs are compared byte for byte with the expected files
 * kept next to each fixture. Other tests cover an empty folder, a table that fails to read,
 * all-or-nothing replacement of bin, symbolic links that lead out of the project, and bad
 * arguments.
 */
#include "cli_run.h"
#include "test_support.h"

#include <QDirIterator>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>

namespace {

// Copies tests/data/compiler/<fixture>/project into target.
void copyFixture(const QString &fixture, const QString &target)
{
    // file.mid(from.size()) keeps the path below the fixture folder with its leading slash, so
    // from/sub/a.xml becomes target/sub/a.xml. The folder is created first because QFile::copy
    // does not create it, and a failed copy is not reported.
    const QString from = TestSupport::dataPath("compiler/" + fixture + "/project");
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString to = target + file.mid(from.size());
        QDir().mkpath(QFileInfo(to).absolutePath());
        QFile::copy(file, to);
    }
}

// Reads an expected file given relative to tests/data/compiler, for example
// mqtt/expected/network.json.
QByteArray golden(const QString &relative)
{
    return TestSupport::readAll(TestSupport::dataPath("compiler/" + relative));
}

} // namespace

class TestCompileCli : public QObject
{
    Q_OBJECT
private slots:
    void compilesFixtures_data();
    void compilesFixtures();
    void newProjectFolderWithoutBin();
    void failureIsReported();
    void failedCompileKeepsTheEarlierSet();
    void linksOutOfTheProjectAreNotFollowed();
    void badArguments_data();
    void badArguments();
};

void TestCompileCli::compilesFixtures_data()
{
    QTest::addColumn<QString>("product");
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QStringList>("files");
    // files lists the bin files in the order the tool prints them. The .bin names are checked only
    // through that printed list, never by content.
    QTest::newRow("0") << "0"
                       << "mqtt"
                       << QStringList{"network.json", "mqttBroker.json",
                                      "mqttClientConverter.json"};
    QTest::newRow("103") << "103"
                         << "http_server"
                         << QStringList{"network.json", "httpServerConverter.json",
                                        "webserver.json", "bank1.bin", "bank2.bin"};
    QTest::newRow("222") << "222"
                         << "http_client"
                         << QStringList{"network.json", "httpClientConverter.json", "bank1.bin"};
}

void TestCompileCli::compilesFixtures()
{
    QFETCH(QString, product);
    QFETCH(QString, fixture);
    QFETCH(QStringList, files);
    QTemporaryDir dir;
    const QString project = dir.filePath("project");
    copyFixture(fixture, project);
    const CliRun r = runCli({"compile", "--product", product, project});
    QCOMPARE(r.exitCode, 0);
    QVERIFY2(r.err.isEmpty(), qPrintable(r.err));
    QStringList printed;
    for (const QString &name : files)
        printed << QDir::cleanPath(QFileInfo(project).absoluteFilePath()) + "/bin/" + name;
    QCOMPARE(r.out.split('\n', Qt::SkipEmptyParts), printed);
    for (const QString &name : files)
        if (name.endsWith(".json"))
            QCOMPARE(TestSupport::readAll(project + "/bin/" + name),
                     golden(fixture + "/expected/" + name));
}

void TestCompileCli::newProjectFolderWithoutBin()
{
    QTemporaryDir dir;
    const CliRun r = runCli({"compile", "--product", "222", dir.path()});
    QCOMPARE(r.exitCode, 0);
    // A folder with no project files still yields three files for this product. The converter file
    // holds an empty object and the network file is the one a new project gets.
    QCOMPARE(r.out.split('\n', Qt::SkipEmptyParts).size(), 3);
    QCOMPARE(TestSupport::readAll(dir.filePath("bin/httpClientConverter.json")),
             QByteArray("{}\r\n"));
    QCOMPARE(TestSupport::readAll(dir.filePath("bin/network.json")),
             golden("http_client_new/expected/network.json"));
}

void TestCompileCli::failureIsReported()
{
    QTemporaryDir dir;
    copyFixture("mqtt", dir.path());
    // An unclosed root tag makes the topics table unreadable.
    QVERIFY(TestSupport::writeAll(dir.filePath("MQTT_Set_Topic.xml"), "<MQTT_Set_Topic>"));
    const CliRun r = runCli({"compile", "--product", "0", dir.path()});
    QCOMPARE(r.exitCode, 1);
    QCOMPARE(r.out, QString()); // a failed compile writes none of its files
    QVERIFY2(r.err.contains("Error in MQTT Client JSon"), qPrintable(r.err));
    QVERIFY2(r.err.contains("compile failed: Error in MQTT Client JSon: "), qPrintable(r.err));
    // The reason appears once, inside the compile failed line, and is not printed a second time on
    // its own.
    QCOMPARE(r.err.count("Error in MQTT Client JSon"), 1); // the reason is printed once
    QVERIFY(!QFileInfo::exists(dir.filePath("bin/mqttClientConverter.json")));
}

// bin/ holds either the earlier compile's files or the new ones: a table
// that fails, or a disk that fills up half-way, changes none of them.
void TestCompileCli::failedCompileKeepsTheEarlierSet()
{
    QTemporaryDir dir;
    copyFixture("mqtt", dir.path());
    QCOMPARE(runCli({"compile", "--product", "0", dir.path()}).exitCode, 0);
    const QStringList names{"network.json", "mqttBroker.json", "mqttClientConverter.json"};
    QList<QByteArray> before;
    for (const QString &n : names)
        before << TestSupport::readAll(dir.filePath("bin/" + n));
    auto unchanged = [&] {
        for (int i = 0; i < names.size(); ++i)
            if (TestSupport::readAll(dir.filePath("bin/" + names[i])) != before[i])
                return false;
        // Also compares the file count, so a compile that leaves a temporary file or a new file in
        // bin counts as a change.
        return QDir(dir.filePath("bin")).entryList(QDir::Files).size() == names.size();
    };

    // A change that compiles the first files but fails on the last.
    QVERIFY(TestSupport::writeAll(dir.filePath("ParGen.xml"),
                                  TestSupport::readAll(dir.filePath("ParGen.xml"))
                                      .replace("<MQTT_Broker_Port>", "<MQTT_Broker_Port>1")));
    const QByteArray topics = TestSupport::readAll(dir.filePath("MQTT_Set_Topic.xml"));
    QVERIFY(TestSupport::writeAll(dir.filePath("MQTT_Set_Topic.xml"), "<MQTT_Set_Topic>"));
    QCOMPARE(runCli({"compile", "--product", "0", dir.path()}).exitCode, 1);
    QVERIFY(unchanged());

    // A disk that fills up: every file is written before any is replaced.
    QVERIFY(TestSupport::writeAll(dir.filePath("MQTT_Set_Topic.xml"), topics));
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    // With SIGXFSZ ignored, a write past the size limit fails with EFBIG, whose message is File
    // too large, instead of ending the process by the signal.
    auto *oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = 400; // network.json fits, the broker file does not
    // The limit is lowered only around this one run. It is set back right after, together with the
    // old signal handler, so later writes by the test are not cut off.
    setrlimit(RLIMIT_FSIZE, &small);
    const CliRun r = runCli({"compile", "--product", "0", dir.path()});
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains("File too large"), qPrintable(r.err));
    QVERIFY(unchanged());
}

void TestCompileCli::linksOutOfTheProjectAreNotFollowed()
{
    QTemporaryDir dir;
    const QString project = dir.filePath("project");
    const QString outside = dir.filePath("outside");
    copyFixture("http_client", project);
    QDir().mkpath(outside);
    QVERIFY(TestSupport::writeAll(outside + "/network.json", "precious"));

    // bin itself leads elsewhere.
    QDir(project + "/bin").removeRecursively();
    // bin is now a link to the outside folder. The compile must refuse it, leave network.json
    // there as it was, and add no file beside it.
    QVERIFY(QFile::link(outside, project + "/bin"));
    CliRun r = runCli({"compile", "--product", "222", project});
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains("leads outside the project"), qPrintable(r.err));
    QCOMPARE(TestSupport::readAll(outside + "/network.json"), QByteArray("precious"));
    QCOMPARE(QDir(outside).entryList(QDir::Files), QStringList{"network.json"});

    // A device file inside bin is a link to a file elsewhere.
    QFile::remove(project + "/bin");
    QDir().mkpath(project + "/bin");
    // bin is now a real folder, but one of the files it would replace is a link that leads out of
    // it.
    QVERIFY(QFile::link(outside + "/network.json", project + "/bin/network.json"));
    r = runCli({"compile", "--product", "222", project});
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains("link to a file outside its folder"), qPrintable(r.err));
    QCOMPARE(TestSupport::readAll(outside + "/network.json"), QByteArray("precious"));
}

void TestCompileCli::badArguments_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("err");
    QTest::newRow("no product") << QStringList{"compile", "."} << 2
                                << "Usage: configurator-cli compile";
    QTest::newRow("product not a number")
        << QStringList{"compile", "--product", "x", "."} << 2 << "Usage: configurator-cli compile";
    QTest::newRow("no folder") << QStringList{"compile", "--product", "222"} << 2
                               << "Usage: configurator-cli compile";
    QTest::newRow("missing folder")
        << QStringList{"compile", "--product", "222", "/nonexistent/velmor"} << 1
        << "project folder not found";
    // Product 5 passes the argument checks but has nothing to compile. It therefore fails with
    // exit code 1 instead of a usage error.
    QTest::newRow("type without compile path")
        << QStringList{"compile", "--product", "5", "."} << 1 << "compile failed:";
}

void TestCompileCli::badArguments()
{
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, err);
    QTemporaryDir dir;
    for (QString &a : args)
        if (a == ".")
            a = dir.path();
    const CliRun r = runCli(args);
    QCOMPARE(r.exitCode, exitCode);
    QVERIFY2(r.err.contains(err), qPrintable(r.err));
    QVERIFY(r.out.isEmpty());
    // No failing run may create bin, including the runs that get as far as checking the folder.
    QVERIFY(!QFileInfo::exists(dir.filePath("bin")));
}

QTEST_GUILESS_MAIN(TestCompileCli)
#include "test_compile_cli.moc"
