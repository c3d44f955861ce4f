/*
 * Runs configurator-cli update and device-state, and device_updater --no-window, as child
 * processes against the Python gateway simulator on loopback, and checks exit codes, log lines or
 * JSON events, the requests the simulator recorded per endpoint, and the firmware cache. init
 * builds a fresh folder tree for each test with a project, an app folder whose servers.ini points
 * every host at loopback ports, and a download folder. A test calls startSimulator before running
 * a binary, and cleanup stops the simulator afterwards. run sets PROGRAMDATA and the wait scale
 * for the child, then collects its output through takeOutput into a Run.
 */
#include "icmp_echo.h"
#include "test_support.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

// configurator-cli update and device-state, and device_updater --no-window,
// against scripts/gateway-simulator on loopback: the simulator plays the
// gateway, the maker's download server and its version service. Every wait
// of the sequence is shortened through VELMOR_UPDATE_WAIT_SCALE.

namespace {

// Bounds how long SIGTERM may take to end the CLI; the cancel test allows this plus 1000 ms.
constexpr int cancelWaitMs = 2000; // UpdateTimings::cancelWaitMs
const QByteArray firmwareName = "gwfw-1.2.4.bin";
// Two versions; the simulator reports 1.2.3 as installed, so 1.2.4 is the one the update picks and
// downloads.
const QByteArray versionList = R"({"versions":[{"file_name":"gwfw-1.2.3.bin","version":"1.2.3"},)"
                               R"({"file_name":"gwfw-1.2.4.bin","version":"1.2.4"}]})";

quint16 freePort(const QString &address)
{
    QTcpServer server;
    // Port 0 lets the system pick a free port. The server closes on return and its number is
    // reused; 0 means listen failed, which init checks.
    return server.listen(QHostAddress(address), 0) ? server.serverPort() : 0;
}

QByteArray sha256(const QByteArray &bytes)
{
    // Hex text, so it can be compared with the body_sha256 string the simulator records.
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

// Copies tests/data/compiler/http_client/project (a project of type 222
// that the editors accept) into target.
void copyProject(const QString &target)
{
    // Each file keeps its path below the fixture folder; for example from/bin/network.json is
    // written to target/bin/network.json.
    const QString from = TestSupport::dataPath("compiler/http_client/project");
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        TestSupport::writeAll(target + file.mid(from.size()), TestSupport::readAll(file));
    }
}

struct Run {
    // Output is still collected when exitCode is -1.
    int exitCode = -1; // -1: crashed or did not end in time
    QStringList lines;
    QString err;
    QList<QJsonObject> events; // the lines that are JSON objects
    int unparsed = 0;          // lines that are not
    // QList::value gives an empty string when there are no lines.
    QString lastLine() const { return lines.value(lines.size() - 1); }
    // All stdout, then stderr, for failure messages.
    QString describe() const { return lines.join('\n') + "\n--- stderr:\n" + err; }
};

void takeOutput(QProcess &p, Run &r)
{
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    // Empty lines are dropped, so a trailing newline adds no empty entry.
    r.lines = out.split('\n', Qt::SkipEmptyParts);
    r.err = QString::fromUtf8(p.readAllStandardError());
    for (const QString &line : r.lines) {
        // In log mode most lines are not JSON and only raise unparsed, which only the JSON tests
        // check.
        const QJsonDocument doc = QJsonDocument::fromJson(line.toUtf8());
        if (doc.isObject())
            r.events.append(doc.object());
        else
            ++r.unparsed;
    }
}

} // namespace

// Each test gets its own folder tree and ports from init and a simulator from startSimulator that
// cleanup stops. run launches a binary with the test's environment.
class TestUpdateCli : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void fullUpdateIsVerified_data();
    void fullUpdateIsVerified();
    void rebootIntoTheOldVersionFails();
    void refusedConnectionFails();
    void sigtermDuringTheFirmwareUploadCancels();
    void withoutDownload_data();
    void withoutDownload();
    void deviceState();
    void updaterWithoutWindow();
    void wrongCommandLines_data();
    void wrongCommandLines();

private:
    bool startSimulator(const QStringList &extra = {});
    QProcessEnvironment environment(const QString &scale = QStringLiteral("0.02")) const;
    QStringList updateArgs(const QStringList &extra) const;
    Run run(const QString &program, const QStringList &args,
            const QString &scale = QStringLiteral("0.02"));
    // The simulator's record of one server: "METHOD path" per request,
    // status polls left out.
    QList<QJsonObject> requests(const QString &endpoint) const;
    QStringList requestLines(const QString &endpoint) const;
    void fillCache();
    // The cache lives under PROGRAMDATA, which environment points at this test's folder.
    QString cacheFolder() const { return m_programData + "/Velmor/SitaraFW/"; }
    QMap<QString, QByteArray> cacheContent() const;

    QTemporaryDir m_dir;
    QString m_base;
    QString m_app;
    QString m_project;
    QString m_programData;
    QString m_downloads;
    // The simulator writes one folder per server here.
    QString m_record;
    QString m_gateway;  // 127.0.0.2:port
    QString m_refusing; // 127.0.0.3:port, for device-state
    // Ports of the simulator's download and version servers, written into servers.ini.
    quint16 m_downloadPort = 0;
    quint16 m_versionPort = 0;
    // The 1 MiB image served for download and expected in the cache.
    QByteArray m_firmware;
    // Empty until startSimulator, and reset in cleanup.
    std::unique_ptr<QProcess> m_simulator;
};

void TestUpdateCli::initTestCase()
{
    // All per-test folders are created under this temporary folder.
    QVERIFY(m_dir.isValid());
    // The update pings the device as the dialog does; without ICMP here the
    // command cannot be tested.
    IcmpEcho echo;
    // QSKIP here skips every test of the class.
    if (!echo.open())
        QSKIP("ICMP echo is not permitted on this machine");
    if (QStandardPaths::findExecutable(QStringLiteral("python3")).isEmpty()
        || QStandardPaths::findExecutable(QStringLiteral("openssl")).isEmpty())
        QSKIP("the gateway simulator needs python3 and openssl");
    // 1024 * 1024 = 1,048,576 bytes of a fixed pattern, so uploads and the cache can be compared
    // byte for byte with the served file.
    m_firmware.resize(1024 * 1024);
    for (int i = 0; i < m_firmware.size(); ++i)
        m_firmware[i] = char((i * 131) >> 5);
}

void TestUpdateCli::init()
{
    // The counter rises on each init, including each data row, so each run gets its own folder:
    // the first under m_dir/1, the next under m_dir/2.
    static int round = 0;
    m_base = m_dir.filePath(QString::number(++round));
    m_app = m_base + "/app";
    m_project = m_base + "/projects/Plant";
    m_programData = m_base + "/programdata";
    m_downloads = m_base + "/downloads";
    m_record = m_base + "/record";
    // A project of type 222 that the editors accept, in the path the update commands receive.
    copyProject(m_project);
    TestSupport::writeAll(m_app + "/MASTER/SimQX222.sim", "image QX222");
    // The download folder the simulator serves holds the version list and the 1.2.4 image.
    TestSupport::writeAll(m_downloads + "/versions.json", versionList);
    TestSupport::writeAll(m_downloads + "/" + firmwareName, m_firmware);
    // The gateway and the refusing endpoint sit on different loopback addresses, each on a port
    // found free there.
    m_gateway = QStringLiteral("127.0.0.2:%1").arg(freePort("127.0.0.2"));
    m_refusing = QStringLiteral("127.0.0.3:%1").arg(freePort("127.0.0.3"));
    m_downloadPort = freePort("127.0.0.1");
    m_versionPort = freePort("127.0.0.1");
    // Any port lookup that failed stops the test before the simulator starts.
    QVERIFY(!m_gateway.endsWith(":0") && !m_refusing.endsWith(":0") && m_downloadPort
            && m_versionPort);
    // Every host of the update on loopback.
    TestSupport::writeAll(m_app + "/servers.ini",
                          QStringLiteral("[servers]\nweb_host=127.0.0.1\n"
                                         "version_host=127.0.0.1:%1\n"
                                         "download_host=127.0.0.1:%2\n"
                                         "internet_check_address=127.0.0.1\n")
                              .arg(m_versionPort)
                              .arg(m_downloadPort)
                              .toUtf8());
}

void TestUpdateCli::cleanup()
{
    if (m_simulator) {
        // terminate is tried first so the simulator can close its recorder; kill follows after 5
        // s.
        m_simulator->terminate();
        if (!m_simulator->waitForFinished(5000)) {
            m_simulator->kill();
            m_simulator->waitForFinished(2000);
        }
        // Resetting the pointer lets the next test start a new simulator.
        m_simulator.reset();
    }
}

bool TestUpdateCli::startSimulator(const QStringList &extra)
{
    m_simulator = std::make_unique<QProcess>();
    // The simulator's stderr goes to the test's own stderr, while stdout stays readable for the
    // ready line.
    m_simulator->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The refusing endpoint is always faulted with refuse; extra arguments can add faults on the
    // gateway.
    m_simulator->start(
        QStringLiteral("python3"),
        QStringList{QStringLiteral(VELMOR_SOURCE_DIR "/scripts/gateway-simulator"), m_gateway,
                    m_refusing, "--fault", m_refusing + "=refuse", "--model", "GW222-R58",
                    "--version", "1.2.3", "--reboot-seconds", "0.3", "--record", m_record,
                    "--download-server",
                    QStringLiteral("127.0.0.1:%1=%2").arg(m_downloadPort).arg(m_downloads),
                    "--version-server", QStringLiteral("127.0.0.1:%1").arg(m_versionPort)}
            + extra);
    // Up to 30 s for the simulator to report that it is listening, or until it exits.
    const QDeadlineTimer deadline(30000);
    while (!deadline.hasExpired() && m_simulator->state() != QProcess::NotRunning) {
        if (m_simulator->canReadLine())
            return m_simulator->readLine().trimmed() == "listening 2 gateways";
        m_simulator->waitForReadyRead(100);
    }
    return false;
}

QProcessEnvironment TestUpdateCli::environment(const QString &scale) const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Redirecting PROGRAMDATA keeps the firmware cache inside this test's folder.
    env.insert(QStringLiteral("PROGRAMDATA"), m_programData);
    // A scale of 0.02 shortens each wait of the update sequence; the cancel test passes 0.1.
    env.insert(QStringLiteral("VELMOR_UPDATE_WAIT_SCALE"), scale);
    return env;
}

QStringList TestUpdateCli::updateArgs(const QStringList &extra) const
{
    // The project path goes last, after any extra options.
    return QStringList{"update", "--product", "222", "--ip", m_gateway, "--app-dir", m_app} + extra
           + QStringList{m_project};
}

Run TestUpdateCli::run(const QString &program, const QStringList &args, const QString &scale)
{
    QProcess p;
    p.setProcessEnvironment(environment(scale));
    p.start(program, args);
    Run r;
    // Two minutes per run; on timeout the process is killed, its output is still collected, and
    // exitCode stays -1.
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished(2000);
        takeOutput(p, r);
        return r;
    }
    takeOutput(p, r);
    // A crash counts as -1, like a timeout.
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return r;
}

QList<QJsonObject> TestUpdateCli::requests(const QString &endpoint) const
{
    QList<QJsonObject> list;
    const QString path = m_record + "/" + QString(endpoint).replace(':', '_') + "/requests.jsonl";
    // One JSON object per line. Empty lines, including a trailing one, are skipped.
    for (const QByteArray &line : TestSupport::readAll(path).split('\n'))
        if (!line.isEmpty())
            list.append(QJsonDocument::fromJson(line).object());
    return list;
}

QStringList TestUpdateCli::requestLines(const QString &endpoint) const
{
    QStringList lines;
    for (const QJsonObject &r : requests(endpoint)) {
        const QString path = r.value("path").toString();
        // Paths ending in updateFileProgress are the status polls that the declaration's comment
        // says are left out.
        if (!path.endsWith("updateFileProgress"))
            lines.append(r.value("method").toString() + " " + path);
    }
    return lines;
}

void TestUpdateCli::fillCache()
{
    // The same version list and image the download server holds, so the cache offers 1.2.4 without
    // a download.
    TestSupport::writeAll(cacheFolder() + "versions.json", versionList);
    TestSupport::writeAll(cacheFolder() + firmwareName, m_firmware);
}

QMap<QString, QByteArray> TestUpdateCli::cacheContent() const
{
    QMap<QString, QByteArray> files;
    const QDir dir(cacheFolder());
    // Hidden and system files are listed too, so any extra file in the cache shows up in
    // comparisons.
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        files.insert(name, TestSupport::readAll(dir.filePath(name)));
    return files;
}

void TestUpdateCli::fullUpdateIsVerified_data()
{
    QTest::addColumn<bool>("json");
    QTest::newRow("log lines") << false;
    // The same update run, reported either as log lines or as JSON events.
    QTest::newRow("json events") << true;
}

void TestUpdateCli::fullUpdateIsVerified()
{
    QFETCH(bool, json);
    QVERIFY(startSimulator());
    // --download yes answers the download question, so the firmware comes from the download
    // server.
    const Run r = run(QStringLiteral(VELMOR_BINARY_DIR "/configurator-cli"),
                      updateArgs(json ? QStringList{"--download", "yes", "--json"}
                                      : QStringList{"--download", "yes"}));
    QVERIFY2(r.exitCode == 0, qPrintable(r.describe()));

    // The device got the microcontroller job, the firmware and both
    // configuration files, in that order, and was asked for its state
    // before, after the reboot and at the end.
    QCOMPARE(requestLines(m_gateway),
             QStringList({"GET /api/state", "POST /api/microcontrollers/0/updateFile",
                          "POST /api/firmware/updateFile", "GET /api/state",
                          "POST /api/configuration/httpClientConverter",
                          "POST /api/configuration/network", "GET /api/state"}));
    // Every recorded gateway request is checked for the network and firmware bodies.
    const QList<QJsonObject> sent = requests(m_gateway);
    for (const QJsonObject &request : sent) {
        // The network configuration sent must be byte-identical to the compiled bin/network.json.
        if (request.value("path") == "/api/configuration/network")
            QCOMPARE(request.value("body_sha256").toString().toLatin1(),
                     sha256(TestSupport::readAll(m_project + "/bin/network.json")));
        // The recorded body must be larger than the 1,048,576-byte image.
        if (request.value("path") == "/api/firmware/updateFile")
            QVERIFY(request.value("body_bytes").toInt() > m_firmware.size());
    }
    // The download is in the cache, whole, and nothing else.
    QCOMPARE(cacheContent().keys(), QStringList({QString(firmwareName), "versions.json"}));
    // The cached image must match what the download server served.
    QCOMPARE(cacheContent().value(firmwareName), m_firmware);

    // This text is expected both as a log line and as the text of the verify ok event.
    const QString verified =
        "Verify Main Firmware on device " + m_gateway + "...OK (version 1.2.4, model GW222-R58)";
    if (!json) {
        // The last log line is the outcome.
        QCOMPARE(r.lastLine(), QStringLiteral("... Update Finished"));
        QVERIFY(r.lines.contains(verified));
        QVERIFY(r.lines.contains("Check Device " + m_gateway
                                 + " after the Update...OK (version 1.2.4, model GW222-R58)"));
        // Each line once, in its settled form: no percentages on the way.
        QCOMPARE(r.lines.count("Download file gwfw-1.2.4.bin...Finished"), 1);
        // No line may end in '%'.
        QCOMPARE(r.lines.filter(QRegularExpression("%$")).size(), 0);
        QCOMPARE(r.lines.filter("Update Microcontroller...").size(), 1);
        QVERIFY(r.err.isEmpty());
        return;
    }

    // Every line is one event; steps and states from the documented sets,
    // seconds rising, a percentage only on progress, every started step
    // settled, the outcome last.
    QCOMPARE(r.unparsed, 0);
    // A full run reports more than 20 events.
    QVERIFY(r.events.size() > 20);
    // Every event's step must be one of these names; result is also allowed.
    const QStringList steps{"check",
                            "compile",
                            "jobs",
                            "ping",
                            "internet",
                            "online-list",
                            "software-version",
                            "device-state",
                            "local-list",
                            "download-question",
                            "download",
                            "microcontroller",
                            "firmware",
                            "reboot",
                            "verify",
                            "configuration",
                            "result"};
    // Allowed states for every step except result, whose state is checked separately.
    const QStringList states{"started", "progress", "ok", "failed", "skipped", "info"};
    double seconds = 0;
    QSet<QString> open;
    QSet<QString> seen;
    for (int i = 0; i < r.events.size(); ++i) {
        const QJsonObject e = r.events.at(i);
        const QString step = e.value("step").toString();
        const QString state = e.value("state").toString();
        QVERIFY2(steps.contains(step), qPrintable(step));
        QVERIFY(e.value("text").isString());
        QVERIFY(e.value("seconds").toDouble(-1) >= seconds);
        seconds = e.value("seconds").toDouble();
        if (e.contains("percent"))
            QCOMPARE(state, QStringLiteral("progress"));
        // The result event must be the final event and skips the state checks, since its state,
        // finished, is not in the list.
        if (step == "result") {
            QCOMPARE(i, r.events.size() - 1);
            continue;
        }
        QVERIFY2(states.contains(state), qPrintable(state));
        // A failed event in a run expected to succeed is reported with its text.
        QVERIFY2(state != "failed", qPrintable(e.value("text").toString()));
        seen.insert(step);
        // started opens a step and progress leaves it open; any other state, such as ok or
        // skipped, closes it.
        if (state == "started")
            open.insert(step);
        else if (state != "progress")
            open.remove(step);
    }
    QVERIFY2(open.isEmpty(), qPrintable(QStringList(open.values()).join(',')));
    // The steps that must have appeared at least once; local-list may be absent.
    for (const char *step : {"check", "compile", "ping", "jobs", "internet", "online-list",
                             "device-state", "download-question", "software-version", "download",
                             "microcontroller", "firmware", "reboot", "verify", "configuration"})
        QVERIFY2(seen.contains(step), step);
    // The firmware upload must have reported 100 percent at some point.
    QVERIFY(std::any_of(r.events.begin(), r.events.end(), [](const QJsonObject &e) {
        return e.value("step") == "firmware" && e.value("percent").toInt(-1) == 100;
    }));
    QVERIFY(std::any_of(r.events.begin(), r.events.end(), [&](const QJsonObject &e) {
        return e.value("step") == "verify" && e.value("state") == "ok"
               && e.value("text") == verified;
    }));
    const QJsonObject result = r.events.last();
    QCOMPARE(result.value("state").toString(), QStringLiteral("finished"));
    QCOMPARE(result.value("text").toString(), QStringLiteral("... Update Finished"));
    QCOMPARE(result.value("exit_code").toInt(-1), 0);
    QCOMPARE(result.value("failed_steps").toArray(), QJsonArray());
    QCOMPARE(result.value("model").toString(), QStringLiteral("GW222-R58"));
    QCOMPARE(result.value("version_before").toString(), QStringLiteral("1.2.3"));
    QCOMPARE(result.value("version_after").toString(), QStringLiteral("1.2.4"));
    // toBool(false) makes a missing field count as not uploaded.
    QCOMPARE(result.value("firmware_uploaded").toBool(false), true);
    // Two configuration files: the HTTP client converter first, then network.json given as a
    // cleaned absolute path.
    const QJsonArray files = result.value("configuration_files").toArray();
    QCOMPARE(files.size(), 2);
    QCOMPARE(files.at(0).toObject().value("description").toString(), QStringLiteral("HTTP Client"));
    QCOMPARE(files.at(1).toObject().value("file").toString(),
             QDir::cleanPath(QFileInfo(m_project).absoluteFilePath()) + "/bin/network.json");
    for (const QJsonValue &f : files)
        QCOMPARE(f.toObject().value("state").toString(), QStringLiteral("ok"));
}

void TestUpdateCli::rebootIntoTheOldVersionFails()
{
    // keeps-firmware makes the simulator come back after the reboot still reporting 1.2.3.
    QVERIFY(startSimulator({"--fault", m_gateway + "=keeps-firmware"}));
    const Run r = run(QStringLiteral(VELMOR_BINARY_DIR "/configurator-cli"),
                      updateArgs({"--download", "yes"}));
    // A failed verification ends the update with exit code 1.
    QVERIFY2(r.exitCode == 1, qPrintable(r.describe()));
    const QString words = "the device reports 1.2.3 after the reboot, expected 1.2.4";
    QVERIFY2(r.lines.contains("Verify Main Firmware on device " + m_gateway + "...Failed [" + words
                              + "]"),
             qPrintable(r.describe()));
    // The reason also appears on stderr.
    QVERIFY(r.err.contains(words));
    // The final line names the failed step.
    QCOMPARE(r.lastLine(), "... Update Failed: Verify Main Firmware on device " + m_gateway);
    // Configuration written for the new firmware is not sent to the old one.
    QCOMPARE(requestLines(m_gateway).filter("/api/configuration/").size(), 0);
}

void TestUpdateCli::refusedConnectionFails()
{
    // The gateway refuses connections, so the first device query fails.
    QVERIFY(startSimulator({"--fault", m_gateway + "=refuse"}));
    const Run r = run(QStringLiteral(VELMOR_BINARY_DIR "/configurator-cli"),
                      updateArgs({"--download", "yes", "--json"}));
    QVERIFY2(r.exitCode == 1, qPrintable(r.describe()));
    const QString step = "Read Version of Main Firmware from device " + m_gateway;
    // The failed step appears on stderr even in JSON mode.
    QVERIFY(r.err.contains(step + "...Failed"));
    const QJsonObject result = r.events.value(r.events.size() - 1);
    QCOMPARE(result.value("step").toString(), QStringLiteral("result"));
    QCOMPARE(result.value("state").toString(), QStringLiteral("failed"));
    QCOMPARE(result.value("exit_code").toInt(), 1);
    // Only the failing read is listed among the failed steps.
    QCOMPARE(result.value("failed_steps").toArray(), QJsonArray{step});
    QCOMPARE(result.value("text").toString(), "... Update Failed: " + step);
    // toBool(true) makes a missing field count as uploaded, so the field must be present and
    // false.
    QCOMPARE(result.value("firmware_uploaded").toBool(true), false);
    // Each configuration file is marked skipped.
    for (const QJsonValue &f : result.value("configuration_files").toArray())
        QCOMPARE(f.toObject().value("state").toString(), QStringLiteral("skipped"));
    // Nothing is downloaded, so the cache stays empty.
    QVERIFY(!QFileInfo::exists(cacheFolder() + firmwareName));
}

void TestUpdateCli::sigtermDuringTheFirmwareUploadCancels()
{
    // The firmware comes from the cache and the gateway answers slowly, so
    // the upload is under way long enough to be interrupted.
    fillCache();
    const QMap<QString, QByteArray> cacheBefore = cacheContent();
    QVERIFY(startSimulator({"--fault", m_gateway + "=slow"}));
    QProcess p;
    // A scale of 0.1 makes every wait five times longer than the 0.02 used elsewhere.
    p.setProcessEnvironment(environment(QStringLiteral("0.1")));
    p.start(QStringLiteral(VELMOR_BINARY_DIR "/configurator-cli"), updateArgs({"--json"}));
    QVERIFY(p.waitForStarted(10000));
    QByteArray seen;
    bool uploading = false;
    const QDeadlineTimer deadline(90000);
    // The output is read line by line until the firmware step starts, the process ends or 90 s
    // pass.
    while (!uploading && !deadline.hasExpired() && p.state() == QProcess::Running) {
        p.waitForReadyRead(100);
        while (p.canReadLine()) {
            const QByteArray line = p.readLine();
            seen += line;
            const QJsonObject e = QJsonDocument::fromJson(line).object();
            uploading =
                uploading || (e.value("step") == "firmware" && e.value("state") == "started");
        }
    }
    QVERIFY2(uploading, seen.constData());
    QElapsedTimer stopping;
    stopping.start();
    // On Unix, terminate sends SIGTERM.
    p.terminate(); // SIGTERM
    // The wait gives 10 s beyond the cancel wait so that a slow stop is measured, not timed out.
    QVERIFY(p.waitForFinished(cancelWaitMs + 10000));
    const qint64 stopMs = stopping.elapsed();
    // A normal exit with code 3 shows the CLI handled the signal and reported a cancel, instead of
    // being ended by it.
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 3);
    // The stop must take under 3000 ms, the cancel wait plus 1000 ms.
    QVERIFY2(stopMs < cancelWaitMs + 1000, qPrintable(QString::number(stopMs)));
    Run r;
    takeOutput(p, r);
    QCOMPARE(r.unparsed, 0);
    const QJsonObject result = r.events.value(r.events.size() - 1);
    QCOMPARE(result.value("step").toString(), QStringLiteral("result"));
    QCOMPARE(result.value("state").toString(), QStringLiteral("cancelled"));
    QCOMPARE(result.value("text").toString(), QStringLiteral("... Update Cancelled"));
    QCOMPARE(result.value("exit_code").toInt(), 3);
    // No reboot is waited for after a cancelled upload.
    for (const QJsonObject &e : r.events)
        QVERIFY(e.value("step") != "reboot");
    // A cancelled upload leaves the cache exactly as fillCache left it.
    QCOMPARE(cacheContent(), cacheBefore);
}

void TestUpdateCli::withoutDownload_data()
{
    QTest::addColumn<QStringList>("option");
    // An explicit no and a missing option must both skip the download; only the missing option
    // logs the automatic No.
    QTest::newRow("--download no") << QStringList{"--download", "no"};
    QTest::newRow("no option") << QStringList();
}

void TestUpdateCli::withoutDownload()
{
    QFETCH(QStringList, option);
    QVERIFY(startSimulator());
    const Run r = run(QStringLiteral(VELMOR_BINARY_DIR "/configurator-cli"), updateArgs(option));
    QVERIFY2(r.exitCode == 0, qPrintable(r.describe()));
    // The download is aborted, yet the run still exits 0 and finishes.
    QVERIFY(r.lines.contains("Aborting Download New Version of Main Firmware"));
    QCOMPARE(r.lines.contains("No download without --download yes: answering No"),
             option.isEmpty());
    // With no firmware sent there is no reboot to wait for.
    QCOMPARE(r.lines.filter("Waiting reboot").size(), 0);
    QCOMPARE(r.lastLine(), QStringLiteral("... Update Finished"));
    // The microcontroller and the configuration went, the firmware did not.
    QCOMPARE(requestLines(m_gateway),
             QStringList({"GET /api/state", "POST /api/microcontrollers/0/updateFile",
                          "POST /api/configuration/httpClientConverter",
                          "POST /api/configuration/network", "GET /api/state"}));
    // Nothing is downloaded into the cache.
    QVERIFY(!QFileInfo::exists(cacheFolder() + firmwareName));
}

void TestUpdateCli::deviceState()
{
    fillCache();
    QVERIFY(startSimulator());
    const QString cli = QStringLiteral(VELMOR_BINARY_DIR "/configurator-cli");
    // Without --app-dir, the JSON output is exactly one line with address, model and version.
    Run r = run(cli, {"device-state", "--ip", m_gateway, "--json"});
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.lines, QStringList("{\"address\":\"" + m_gateway
                                  + "\",\"model\":\"GW222-R58\",\"version\":\"1.2.3\"}"));
    // With --app-dir, the cache from fillCache is compared: 1.2.4 is newer than the device's
    // 1.2.3.
    r = run(cli, {"device-state", "--ip", m_gateway, "--app-dir", m_app, "--json"});
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.events.value(0).value("cached_version").toString(), QStringLiteral("1.2.4"));
    QCOMPARE(r.events.value(0).value("cache_newer").toBool(false), true);
    // Without --json the output is text that contains the version.
    r = run(cli, {"device-state", "--ip", m_gateway});
    QCOMPARE(r.exitCode, 0);
    QVERIFY(r.lines.contains("version 1.2.3"));

    // The refusing endpoint gives exit 1, a JSON error naming the address, and the address on
    // stderr.
    r = run(cli, {"device-state", "--ip", m_refusing, "--json"});
    QCOMPARE(r.exitCode, 1);
    QCOMPARE(r.events.value(0).value("address").toString(), m_refusing);
    QVERIFY(!r.events.value(0).value("error").toString().isEmpty());
    QVERIFY(r.err.contains(m_refusing));
}

void TestUpdateCli::updaterWithoutWindow()
{
    QVERIFY(startSimulator());
    // The job of an update without a download, then the updater on it: it
    // reads servers.ini beside itself, so it runs from the app folder.
    Run r = run(QStringLiteral(VELMOR_BINARY_DIR "/configurator-cli"),
                updateArgs({"--download", "no"}));
    // This run leaves the job file Ethernet_Update_Sitara.xml in the app folder, which the updater
    // reads next.
    QVERIFY2(r.exitCode == 0, qPrintable(r.describe()));
    const QString updater = m_app + "/device_updater";
    // The updater reads servers.ini from its own folder, so it is copied into the app folder and
    // run from there.
    QVERIFY(QFile::copy(QStringLiteral(VELMOR_BINARY_DIR "/device_updater"), updater));
    // The owner execute bit is set so the copy can be started.
    QVERIFY(QFile(updater).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    // The updater's JSON events must end with the finished state.
    r = run(updater, {"--no-window", "--json", m_app + "/Ethernet_Update_Sitara.xml"});
    QVERIFY2(r.exitCode == 0, qPrintable(r.describe()));
    QCOMPARE(r.unparsed, 0);
    QCOMPARE(r.events.value(r.events.size() - 1).value("state").toString(),
             QStringLiteral("finished"));
    // A missing job file gives exit 1 and its name on stderr.
    r = run(updater, {"--no-window", m_base + "/missing.xml"});
    QCOMPARE(r.exitCode, 1);
    QVERIFY(r.err.contains("missing.xml"));
}

void TestUpdateCli::wrongCommandLines_data()
{
    QTest::addColumn<QStringList>("args");
    // Each row is refused as a command-line error, exit 2, before anything runs.
    QTest::newRow("no --ip") << QStringList{"update", "--product", "222", "/tmp"};
    // 1.2.3 is not a full address.
    QTest::newRow("address") << QStringList{"update", "--product", "222", "--ip", "1.2.3", "/tmp"};
    // Port 0 is refused.
    QTest::newRow("port") << QStringList{"update", "--product",   "222",
                                         "--ip",   "127.0.0.1:0", "/tmp"};
    // download accepts only yes or no here.
    QTest::newRow("download") << QStringList{"update",    "--product",  "222",   "--ip",
                                             "127.0.0.1", "--download", "maybe", "/tmp"};
    QTest::newRow("no project") << QStringList{"update", "--product", "222", "--ip", "127.0.0.1"};
    // localhost is refused by device-state.
    QTest::newRow("state address") << QStringList{"device-state", "--ip", "localhost"};
    // @updater selects the device_updater binary; it is removed before the call.
    QTest::newRow("updater") << QStringList{"@updater", "--no-window"};
    QTest::newRow("updater download")
        << QStringList{"@updater", "--no-window", "--download", "later", "job.xml"};
    // An option the updater does not know.
    QTest::newRow("updater option") << QStringList{"@updater", "--fast"};
}

void TestUpdateCli::wrongCommandLines()
{
    QFETCH(QStringList, args);
    QString program = QStringLiteral(VELMOR_BINARY_DIR "/configurator-cli");
    if (args.first() == "@updater")
        program = QStringLiteral(VELMOR_BINARY_DIR "/device_updater");
    if (args.first() == "@updater")
        args.removeFirst();
    const Run r = run(program, args);
    QCOMPARE(r.exitCode, 2);
    // Nothing on stdout and a message on stderr.
    QVERIFY(r.lines.isEmpty());
    QVERIFY(!r.err.isEmpty());
}

// QTEST_GUILESS_MAIN builds a main with a QCoreApplication, so no window system is needed.
QTEST_GUILESS_MAIN(TestUpdateCli)
#include "test_update_cli.moc"
