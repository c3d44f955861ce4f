/*
 * Runs the Execute sequence of UpdateHandOver: reachability check, storing the address, writing
 * both job files and starting the updater. The start is replaced by a lambda that records program
 * and arguments and returns m_startSucceeds, so no process runs. Each test checks the returned
 * Result and that nothing after the failing step happened: no stored address, no job files, no
 * start, and the expected message in the recording sink. init gives every test a fresh temporary
 * folder, context and active project Plant.
 */
#include "app_context.h"
#include "scripted_echo.h"
#include "update_hand_over.h"
#include "update_project_fixture.h"

#include <QTemporaryDir>
#include <QtTest>

// The Execute button's sequence: check, remember, write both jobs, start the
// updater, with a scripted device and a recording stand-in for the start.
class TestUpdateHandOver : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void startsUpdaterWithTheJob();
    void deviceNotAnsweringWritesNothing_data();
    void deviceNotAnsweringWritesNothing();
    void writeFailureStopsBeforeTheUpdater();
    void updaterThatCannotStartIsReported();
    void whatWouldBeSentIsCheckedFirst();
    void noProjectIsRefused();

private:
    // One recorded start request.
    struct Started {
        QString program;
        QStringList arguments;
    };
    // Deletes any earlier hand-over and builds a new one over echo, so one test can make several
    // runs. Each new one gets the fixed updater path and the recording start.
    UpdateHandOver &handOver(ScriptedEcho &echo);

    QTemporaryDir *m_dir = nullptr;
    RecordingMessages m_messages;
    AppContext *m_ctx = nullptr;
    UpdateHandOver *m_handOver = nullptr;
    QList<Started> m_started;
    // Returned by the recorded start; init resets it to true for every test.
    bool m_startSucceeds = true;
};

void TestUpdateHandOver::init()
{
    qputenv("PROGRAMDATA", "/programdata");
    m_dir = new QTemporaryDir;
    QVERIFY(m_dir->isValid());
    m_messages.clear();
    m_started.clear();
    m_startSucceeds = true;
    m_ctx = new AppContext(222, m_messages);
    m_ctx->start(m_dir->path());
    UpdateFixture::writeImages(m_dir->path());
    QDir().mkpath(m_ctx->workspace.projectFolder(QStringLiteral("Plant")) + QStringLiteral("/bin"));
    m_ctx->workspace.activateProject(QStringLiteral("Plant"));
    UpdateFixture::writeParGen(m_ctx->workspace.Path_Project, QStringLiteral("GW222"));
}

void TestUpdateHandOver::cleanup()
{
    // The hand-over is deleted before the context it was built on.
    delete m_handOver;
    m_handOver = nullptr;
    delete m_ctx;
    m_ctx = nullptr;
    delete m_dir;
    m_dir = nullptr;
}

UpdateHandOver &TestUpdateHandOver::handOver(ScriptedEcho &echo)
{
    delete m_handOver;
    m_handOver = new UpdateHandOver(*m_ctx, echo);
    m_handOver->updaterPath = QStringLiteral("/opt/test/device_updater");
    // The lambda captures this; the hand-over is always deleted by cleanup or the next handOver
    // call, so it never outlives the test object.
    m_handOver->startProgram = [this](const QString &program, const QStringList &arguments) {
        m_started.append({program, arguments});
        return m_startSucceeds;
    };
    return *m_handOver;
}

void TestUpdateHandOver::startsUpdaterWithTheJob()
{
    ScriptedEcho echo({24});
    // {24} repeats, so both requests are answered and the run reaches the start.
    QCOMPARE(handOver(echo).run(QStringLiteral("127.0.0.1")), UpdateHandOver::Result::Started);
    QVERIFY(m_messages.shown.isEmpty());
    QCOMPARE(echo.addresses.size(), 2);
    QCOMPARE(m_ctx->workspace.Last_IP_Address, QStringLiteral("127.0.0.1"));
    const QString job = m_ctx->workspace.updateJobFile();
    QVERIFY(QFileInfo::exists(job));
    QVERIFY(
        QFileInfo::exists(m_ctx->workspace.binFolder() + QStringLiteral("/Ethernet_Update.xml")));
    QCOMPARE(m_started.size(), 1);
    QCOMPARE(m_started.first().program, QStringLiteral("/opt/test/device_updater"));
    // The updater gets a single argument, the update job path.
    QCOMPARE(m_started.first().arguments, QStringList{job});
    QDomDocument doc;
    const QDomElement root = UpdateFixture::writtenRoot(job, doc);
    QCOMPARE(root.firstChildElement(QStringLiteral("IP_Address_Dev")).text(),
             QStringLiteral("127.0.0.1"));
}

void TestUpdateHandOver::deviceNotAnsweringWritesNothing_data()
{
    QTest::addColumn<QList<int>>("script");
    QTest::addColumn<int>("entry");
    QTest::addColumn<int>("icon");
    QTest::newRow("silent") << QList<int>{ScriptedEcho::TimeOut} << 1236
                            << int(MessageSink::Icon::Warning);
    QTest::newRow("answers once") << QList<int>{24, ScriptedEcho::TimeOut} << 1236
                                  << int(MessageSink::Icon::Warning);
    QTest::newRow("unusable address")
        << QList<int>{ScriptedEcho::SendError} << 1237 << int(MessageSink::Icon::Error);
}

void TestUpdateHandOver::deviceNotAnsweringWritesNothing()
{
    QFETCH(QList<int>, script);
    QFETCH(int, entry);
    QFETCH(int, icon);
    ScriptedEcho echo(script);
    // The stored address differs from the one passed to run, so the check below shows a failure
    // keeps the old one.
    m_ctx->workspace.Last_IP_Address = QStringLiteral("127.0.0.5");
    // Real time here: keep the silent cases short.
    UpdateHandOver &h = handOver(echo);
    // Short limits make the silent rows end after about 200 ms.
    h.pingLimits.requestTimeoutMs = 20;
    h.pingLimits.totalMs = 200;
    QCOMPARE(h.run(QStringLiteral("127.0.0.1")), UpdateHandOver::Result::PingFailed);
    // Exactly one message, the language entry for the row.
    QCOMPARE(m_messages.texts(), QStringList{m_ctx->language.at(entry)});
    QCOMPARE(int(m_messages.shown.first().icon), icon);
    QCOMPARE(m_ctx->workspace.Last_IP_Address, QStringLiteral("127.0.0.5"));
    QVERIFY(!QFileInfo::exists(m_ctx->workspace.updateJobFile()));
    QVERIFY(
        !QFileInfo::exists(m_ctx->workspace.binFolder() + QStringLiteral("/Ethernet_Update.xml")));
    QVERIFY(m_started.isEmpty());
}

void TestUpdateHandOver::writeFailureStopsBeforeTheUpdater()
{
    // A folder where the update job should be: it cannot be written.
    QVERIFY(QDir().mkpath(m_ctx->workspace.updateJobFile()));
    // The ping passes, so the failure can only come from writing.
    ScriptedEcho echo({24});
    QCOMPARE(handOver(echo).run(QStringLiteral("127.0.0.1")), UpdateHandOver::Result::WriteFailed);
    QCOMPARE(m_messages.shown.size(), 1);
    QCOMPARE(m_messages.shown.first().icon, MessageSink::Icon::Error);
    // The message names the update job file that could not be written.
    QVERIFY(m_messages.last().contains(QStringLiteral("Ethernet_Update_Sitara.xml")));
    QVERIFY(m_started.isEmpty());
}

void TestUpdateHandOver::updaterThatCannotStartIsReported()
{
    // The recorded start reports failure.
    m_startSucceeds = false;
    ScriptedEcho echo({24});
    QCOMPARE(handOver(echo).run(QStringLiteral("127.0.0.1")), UpdateHandOver::Result::StartFailed);
    QCOMPARE(m_messages.shown.size(), 1);
    // The message names the updater path that failed to start.
    QVERIFY(m_messages.last().contains(QStringLiteral("/opt/test/device_updater")));
    // The jobs stay for a later attempt.
    QVERIFY(QFileInfo::exists(m_ctx->workspace.updateJobFile()));
}

// Nothing is sent when the device would get an empty image, or, unless the
// user agrees, defaults the user never saw.
void TestUpdateHandOver::whatWouldBeSentIsCheckedFirst()
{
    // {24} repeats, so the same echo serves all four runs below.
    ScriptedEcho echo({24});
    const QString image = m_ctx->workspace.Path_Master + QStringLiteral("/SimQX222.sim");
    // An empty image is refused just like a missing one.
    QVERIFY(TestSupport::writeAll(image, QByteArray()));
    QCOMPARE(handOver(echo).run(QStringLiteral("127.0.0.1")),
             UpdateHandOver::Result::FirmwareMissing);
    QCOMPARE(m_messages.texts(), QStringList{"The firmware image " + image
                                             + " is missing or empty: the update cannot start."});
    QFile::remove(image);
    m_messages.clear();
    QCOMPARE(handOver(echo).run(QStringLiteral("127.0.0.1")),
             UpdateHandOver::Result::FirmwareMissing);

    UpdateFixture::writeImages(m_dir->path());
    // Without ParGen.xml, run asks before going on, and the queued answer No declines.
    QFile::remove(m_ctx->workspace.File_ParGen);
    m_messages.clear();
    m_messages.answers = {MessageSink::Answer::No};
    QCOMPARE(handOver(echo).run(QStringLiteral("127.0.0.1")), UpdateHandOver::Result::Declined);
    QCOMPARE(m_messages.shown.size(), 1);
    QVERIFY(m_messages.last().startsWith(
        "The communication parameters of this project were never saved"));
    // Still empty after three runs, so the firmware and ParGen checks both come before any ping.
    QVERIFY(echo.addresses.isEmpty()); // no ping either
    QVERIFY(m_started.isEmpty());
    m_messages.answers = {MessageSink::Answer::Yes};
    // Answering Yes lets the same run go through to the start.
    QCOMPARE(handOver(echo).run(QStringLiteral("127.0.0.1")), UpdateHandOver::Result::Started);
}

void TestUpdateHandOver::noProjectIsRefused()
{
    // An empty name leaves no active project; run stops with entry 18 before any ping.
    m_ctx->workspace.activateProject(QString());
    ScriptedEcho echo({24});
    QCOMPARE(handOver(echo).run(QStringLiteral("127.0.0.1")), UpdateHandOver::Result::NoProject);
    QCOMPARE(m_messages.texts(), QStringList{m_ctx->language.at(18)});
    QVERIFY(echo.addresses.isEmpty());
    QVERIFY(m_started.isEmpty());
}

QTEST_GUILESS_MAIN(TestUpdateHandOver)
#include "test_update_hand_over.moc"
