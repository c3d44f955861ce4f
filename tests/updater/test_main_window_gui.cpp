/*
 * Drives TFMain, the updater window, through three runs in which every server address is on
 * loopback and echo probes are answered by one shared EchoScript. Each test writes a job XML into
 * a temporary directory and passes it as the second command-line argument. It then reads the
 * window's title, labels, log lines and buttons, closes the window, waits for its workers with
 * stopWorkers and checks exitCode. Each test builds its own window, but the echo script and the
 * PROGRAMDATA cache are shared by all of them, so a test that changes the echo reply sets it back
 * before it ends.
 */
#include "main_window.h"
#include "recording_view.h"
#include "test_support.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

// The window as the user sees it: captions from the job, the log, and a
// sequence that starts only when a job was read. Every address is loopback
// and the echo is scripted, so nothing leaves the machine.
class TestMainWindowGui : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    // Writes a full job, checks the captions taken from it, waits for the first logged step and
    // then closes the window while the update is still running.
    void showsTheJobAndLogsTheSteps();
    void withoutAJobNothingStarts();
    void aFailedUpdateEndsWithItsLineAndOk();

private:
    static ServerSettings loopback()
    {
        ServerSettings s;
        s.web_host = s.version_host = s.download_host = QStringLiteral("127.0.0.1:1");
        s.internet_check_address = QStringLiteral("127.0.0.1");
        return s;
    }
    // One script for every window and every test: addresses keeps growing across tests, which is
    // why withoutAJobNothingStarts compares counts rather than expecting an empty list.
    std::shared_ptr<EchoScript> m_echo = std::make_shared<EchoScript>();
    TUpdateThread::EchoFactory echoFactory()
    {
        auto script = m_echo;
        // The lambda captures the shared_ptr and does not copy the script, so every transport it
        // makes shares the one EchoScript. It can be called any number of times, and the caller
        // owns each transport through unique_ptr.
        return [script] { return std::unique_ptr<EchoTransport>(new ScriptedEcho(script)); };
    }
    // Lives as long as the test object, so the PROGRAMDATA path set in initTestCase stays valid
    // for every test.
    QTemporaryDir m_cache;
};

void TestMainWindowGui::initTestCase()
{
    // Set before any window is built, so whatever the program keeps under PROGRAMDATA goes into a
    // directory that is removed after the run.
    qputenv("PROGRAMDATA", m_cache.path().toUtf8());
    m_echo->reply = [](const QString &) { return 0; }; // no internet, no device
}

void TestMainWindowGui::showsTheJobAndLogsTheSteps()
{
    QTemporaryDir dir;
    // The file name and the XML layout are what TFMain reads as a job: Title becomes the window
    // title, and SoftwareName and HardwareName fill the two labels, as the checks below show.
    const QString job = dir.filePath("Ethernet_Update_Sitara.xml");
    QVERIFY(TestSupport::writeAll(
        job, "<Ethernet_Update_Sitara><Version>1000</Version><Title>Velmor - QX222 Ethernet "
             "Update</Title><IP_Address_Dev>127.0.0.1:1</IP_Address_Dev><PathFirmwareSitara>"
                 + dir.path().toUtf8()
                 + "/</PathFirmwareSitara><SoftwareName>QX222</SoftwareName><SoftwareVersion>1.000"
                   "</SoftwareVersion><HardwareName>GW222</HardwareName><OperationsKinetis/>"
                   "<OperationsSitara/></Ethernet_Update_Sitara>"));
    UpdateTimings fast;
    // A 10 ms reply timeout makes the internet check end quickly against the zero echo reply. The
    // 2 s connect timeout bounds the loopback connections.
    fast.internetReplyTimeoutMs = 10;
    fast.connectTimeoutMs = 2000;
    // The list mirrors argv: program name first, then the job path.
    TFMain window({QStringLiteral("device_updater"), job}, loopback(), echoFactory(), fast);
    window.show();
    QCOMPARE(window.windowTitle(), QStringLiteral("Velmor - QX222 Ethernet Update"));
    QCOMPARE(window.findChild<QLabel *>("L_SW_Code")->text(), QStringLiteral("QX222"));
    QCOMPARE(window.findChild<QLabel *>("L_SW_Desc")->text(),
             QStringLiteral("Update device GW222"));
    auto *log = window.findChild<QPlainTextEdit *>("RE_UpdateOutput");
    QVERIFY(log);
    QVERIFY(log->isReadOnly());
    // Only the word black is checked, not the whole style sheet.
    QVERIFY(log->styleSheet().contains(QLatin1String("black")));
    QVERIFY(window.findChild<QWidget *>("PB_Update"));
    // The first step appearing in the log proves the sequence started from the job. The test
    // allows up to 10 s because the work runs outside the GUI thread.
    QTRY_VERIFY_WITH_TIMEOUT(
        log->toPlainText().contains(QLatin1String("Check Internet Connection")), 10000);
    window.close();
    // Closing must stop the workers within 5 s; exitCode is only read once they have stopped.
    QVERIFY(window.stopWorkers(5000));
    // Closed while the update ran: the program says it was cancelled.
    QCOMPARE(window.exitCode(), 3);
}

void TestMainWindowGui::withoutAJobNothingStarts()
{
    // The count from earlier tests is taken first, because m_echo is shared; no new probe may be
    // added while this test runs.
    const int before = m_echo->addresses.size();
    // The job path does not exist, so no job is read, and default timings are enough because no
    // step should run.
    TFMain window({QStringLiteral("device_updater"), QStringLiteral("/nonexistent/job.xml")},
                  loopback(), echoFactory(), UpdateTimings());
    window.show();
    // Gives a sequence that starts by mistake 300 ms to show up in the log before the checks run.
    QTest::qWait(300);
    QCOMPARE(window.windowTitle(), QStringLiteral("Velmor - Ethernet Update"));
    QVERIFY(window.findChild<QPlainTextEdit *>("RE_UpdateOutput")
                ->toPlainText()
                .contains(QLatin1String("Check Internet"))
            == false);
    QCOMPARE(m_echo->addresses.size(), before);
    window.close();
    QVERIFY(window.stopWorkers(2000));
    QCOMPARE(window.exitCode(), 1); // nothing was updated
}

// The download server refuses the connection: the update cannot go on, and
// the window says so on its last line and offers OK instead of leaving the
// user (and the configurator waiting for this program) with a dead window.
void TestMainWindowGui::aFailedUpdateEndsWithItsLineAndOk()
{
    QTemporaryDir dir;
    const QString job = dir.filePath("Ethernet_Update_Sitara.xml");
    // This job has no Version or Title element, unlike the first test's job; the sequence still
    // runs up to its failing step.
    QVERIFY(TestSupport::writeAll(
        job, "<Ethernet_Update_Sitara><IP_Address_Dev>127.0.0.1:1</IP_Address_Dev>"
             "<PathFirmwareSitara>"
                 + dir.path().toUtf8()
                 + "/</PathFirmwareSitara><SoftwareName>QX222</SoftwareName><SoftwareVersion>1.000"
                   "</SoftwareVersion><HardwareName>GW222</HardwareName><OperationsKinetis/>"
                   "<OperationsSitara/></Ethernet_Update_Sitara>"));
    m_echo->reply = [](const QString &) { return 24; }; // "internet" answers
    UpdateTimings fast;
    fast.internetReplyTimeoutMs = 10;
    fast.connectTimeoutMs = 2000;
    // With no pause at the end, OK appears as soon as the failure is logged.
    fast.finishPauseMs = 0;
    TFMain window({QStringLiteral("device_updater"), job}, loopback(), echoFactory(), fast);
    window.show();
    QVERIFY(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    auto *ok = window.findChild<QPushButton *>("Btn_OK");
    auto *cancel = window.findChild<QPushButton *>("Btn_Cancel");
    QVERIFY(ok && cancel);
    // While the update runs, only Cancel is shown; when it ends, the two buttons swap.
    QVERIFY(!ok->isVisible());
    QVERIFY(cancel->isVisible());
    auto *log = window.findChild<QPlainTextEdit *>("RE_UpdateOutput");
    QTRY_VERIFY_WITH_TIMEOUT(ok->isVisible(), 15000);
    QVERIFY(!cancel->isVisible());
    const QStringList lines = log->toPlainText().split(QLatin1Char('\n'));
    // The last line names the failed step, and the line before it carries the socket error text in
    // brackets.
    QCOMPARE(lines.last(), QStringLiteral("... Update Failed: Read Last Version of Main Firmware"));
    QCOMPARE(lines.value(lines.size() - 2),
             QStringLiteral("Read Last Version of Main Firmware...Failed [Connection refused]"));
    // Puts the shared echo reply back to 0 so the answering state does not carry over into a later
    // test.
    m_echo->reply = [](const QString &) { return 0; };
    ok->click();
    // Clicking OK hides the window at once, without waiting for the workers.
    QVERIFY(!window.isVisible());
    QVERIFY(window.stopWorkers(5000));
    // A failed update gives exit code 1, the same as a run with no job.
    QCOMPARE(window.exitCode(), 1);
}

QTEST_MAIN(TestMainWindowGui)
#include "test_main_window_gui.moc"
