/*
 * Drives one whole update through UpdateFixture and checks its closing checks: the version and
 * model that /api/state reports after the reboot, the state check after the configuration files,
 * and the exit code and UpdateOutcome the thread exposes. Each test builds a fresh fixture,
 * replaces only the gateway answers or timings it needs, calls run() and then reads the recorded
 * window lines, the gateway's request log and thread->outcome(). A failure is checked through the
 * last two window lines: the failing step's line, then "... Update Failed: " with that step's
 * name. The certificate made in initTestCase is handed to every fixture.
 */
#include "update_fixture.h"

#include <QtTest>

// What the sequence proves at its end: after the reboot the device runs the
// uploaded firmware, after the configuration files it still answers; and
// the exit code and outcome that a run without a window reports.
class TestUpdateVerification : public QObject
{
    Q_OBJECT
    QTemporaryDir m_certDir;
    // Generated into m_certDir's path in initTestCase and passed to the HTTPS servers of each
    // fixture.
    TestCertificate m_tls;

    // With an empty outcome the line ends in "...", and chopped(3) on it gives the step name that
    // the closing failure line repeats.
    static QString verifyLine(const UpdateFixture &f, const QString &outcome)
    {
        return "Verify Main Firmware on device " + f.device() + "..." + outcome;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_certDir.isValid());
        m_tls = TestCertificate::generate(m_certDir.path());
        QVERIFY(!m_tls.isNull());
    }

    // Default fixture: the device starts at 1.2.3, the online list offers 1.2.4, and the upload
    // handler switches the reported version to the listed one, so the verification succeeds.
    void verifiedUpdateReportsItsOutcome()
    {
        UpdateFixture f(m_tls);
        QVERIFY(f.run());
        QVERIFY(f.view.lines().contains(verifyLine(f, "OK (version 1.2.4, model GW222-R58)")));
        QCOMPARE(f.thread->exitCode(), 0);
        const UpdateOutcome o = f.thread->outcome();
        QCOMPARE(o.exitCode, 0);
        QVERIFY(o.failedSteps.isEmpty());
        QCOMPARE(o.model, QStringLiteral("GW222-R58"));
        QCOMPARE(o.versionBefore, QStringLiteral("1.2.3"));
        QCOMPARE(o.versionAfter, QStringLiteral("1.2.4"));
        QVERIFY(o.firmwareUploaded);
        // Two entries because the fixture registers two configuration operations; the first keeps
        // its description and its full path in the bin folder.
        QCOMPARE(o.configurationFiles.size(), 2);
        QCOMPARE(o.configurationFiles.at(0).description, QStringLiteral("HTTP Client"));
        QCOMPARE(o.configurationFiles.at(0).file, f.binFolder + "httpClientConverter.json");
        QCOMPARE(o.configurationFiles.at(0).state, QStringLiteral("ok"));
        QCOMPARE(o.configurationFiles.at(1).state, QStringLiteral("ok"));
    }

    // Each row gives what /api/state reports once the firmware POST has arrived: a wrong version
    // or a wrong model each fail with their own message.
    void deviceAfterTheReboot_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("firmware unchanged after the reboot")
            << "1.2.3"
            << "GW222-R58"
            << "Failed [the device reports 1.2.3 after the reboot, expected 1.2.4]";
        QTest::newRow("another version")
            << "1.3.0"
            << "GW222-R58"
            << "Failed [the device reports 1.3.0 after the reboot, expected 1.2.4]";
        QTest::newRow("another model")
            << "1.2.4"
            << "GW222-R58-E"
            << "Failed [the device reports model GW222-R58-E after the reboot, expected "
               "GW222-R58]";
    }
    void deviceAfterTheReboot()
    {
        QFETCH(QString, version);
        QFETCH(QString, model);
        QFETCH(QString, outcome);
        UpdateFixture f(m_tls);
        bool rebooted = false;
        // Replaces the fixture's upload handler, so the version is no longer switched to the
        // listed one; the flag alone decides which state is reported.
        f.gateway.answerWith("POST", UpdateFixture::firmwarePath, [&](const RecordedRequest &) {
            rebooted = true;
            return ScriptedResponse::json("{}");
        });
        // Before the upload the fixture's own 1.2.3 device is reported, so the first check
        // proceeds to upload; after it, the row's values are reported.
        f.gateway.answerWith("GET", "/api/state", [&](const RecordedRequest &) {
            return ScriptedResponse::json(
                "{\"version\":\"" + (rebooted ? version : f.deviceVersion).toUtf8()
                + "\",\"model\":\"" + (rebooted ? model : f.deviceModel).toUtf8() + "\"}");
        });
        QVERIFY(f.run());
        const QStringList lines = f.view.lines();
        const QString step = verifyLine(f, QString()).chopped(3);
        QCOMPARE(lines.mid(lines.size() - 2),
                 QStringList({verifyLine(f, outcome), "... Update Failed: " + step}));
        // A failed verification exits with 1, unlike a cancel, which exits with 3.
        QCOMPARE(f.thread->exitCode(), 1);
        // The configuration is not sent to a device that does not run the
        // firmware it was made for.
        QCOMPARE(f.gatewayCalls(),
                 QList<QByteArray>({"GET /api/state", "POST /api/microcontrollers/0/updateFile",
                                    "POST /api/firmware/updateFile", "GET /api/state"}));
        const UpdateOutcome o = f.thread->outcome();
        // Only the verification step failed: versionAfter is what the device reported, the upload
        // still counts as done, and each configuration file is marked skipped.
        QCOMPARE(o.failedSteps, QStringList{step});
        QCOMPARE(o.versionAfter, version);
        QVERIFY(o.firmwareUploaded);
        for (const UpdateOutcome::ConfigurationFile &c : o.configurationFiles)
            QCOMPARE(c.state, QStringLiteral("skipped"));
    }

    // Echo requests are answered before the HTTPS service is back: the state
    // is asked for again within the window.
    void stateIsAskedForAgainWhileTheDeviceStarts()
    {
        UpdateFixture f(m_tls);
        // The first check gets 1.2.3; the two dropped answers must be retried within
        // stateWindowMs, then 1.2.4 serves the verification and the check after the configuration.
        f.gateway.answerSequence(
            "GET", "/api/state",
            {ScriptedResponse::json(R"({"version":"1.2.3","model":"GW222-R58"})"),
             ScriptedResponse::dropped(), ScriptedResponse::dropped(),
             ScriptedResponse::json(R"({"version":"1.2.4","model":"GW222-R58"})"),
             ScriptedResponse::json(R"({"version":"1.2.4","model":"GW222-R58"})")});
        QVERIFY(f.run());
        QVERIFY(f.view.lines().contains(verifyLine(f, "OK (version 1.2.4, model GW222-R58)")));
        QCOMPARE(f.thread->exitCode(), 0);
    }

    void silentDeviceFailsTheVerification_data()
    {
        QTest::addColumn<bool>("afterConfiguration");
        QTest::newRow("after the reboot") << false;
        QTest::newRow("after the configuration") << true;
    }
    void silentDeviceFailsTheVerification()
    {
        QFETCH(bool, afterConfiguration);
        UpdateFixture f(m_tls);
        // A 300 ms window with 20 ms pauses bounds the retries; the 200 queued 503 answers outlast
        // it, so the failure comes from the window ending, not from the script running out.
        f.timings.stateWindowMs = 300;
        const ScriptedResponse before =
            ScriptedResponse::json(R"({"version":"1.2.3","model":"GW222-R58"})");
        const ScriptedResponse after =
            ScriptedResponse::json(R"({"version":"1.2.4","model":"GW222-R58"})");
        QList<ScriptedResponse> answers{before};
        // Without the "after" answer the 503s start at the post-reboot verification; with it, that
        // step passes and the 503s hit the check after the configuration files.
        if (afterConfiguration)
            answers.append(after);
        for (int i = 0; i < 200; ++i)
            answers.append(ScriptedResponse::error(503, "Service Unavailable", "starting"));
        f.gateway.answerSequence("GET", "/api/state", answers);
        QElapsedTimer timer;
        timer.start();
        QVERIFY(f.run());
        const QStringList lines = f.view.lines();
        // The failing step, and so the line prefix and the reason, differ by row.
        const QString prefix = afterConfiguration
                                   ? "Check Device " + f.device() + " after the Update..."
                                   : verifyLine(f, QString());
        const QString reason = afterConfiguration ? "the device does not answer"
                                                  : "the device does not answer after the reboot";
        QCOMPARE(lines.mid(lines.size() - 2),
                 QStringList({prefix + "Failed [" + reason + ": HTTP/1.1 503 Service Unavailable]",
                              "... Update Failed: " + prefix.chopped(3)}));
        QCOMPARE(f.thread->exitCode(), 1);
        // The whole run, window included, has to end well within 20 s.
        QVERIFY(timer.elapsed() < 20000);
        // Asked again within the window, not without end.
        const int asked = f.gateway.requestsTo("GET", "/api/state").size();
        QVERIFY(asked > 3);
        QVERIFY(asked < 100);
    }

    // The device already runs the listed 1.2.4, so nothing is uploaded, no verification line
    // appears and the run ends normally.
    void noFirmwareNoVerification()
    {
        UpdateFixture f(m_tls);
        f.deviceVersion = QStringLiteral("1.2.4"); // already the newest
        QVERIFY(f.run());
        QCOMPARE(f.view.lines().filter("Verify Main Firmware").size(), 0);
        QCOMPARE(f.view.lines().last(), QStringLiteral("... Update Finished"));
        const UpdateOutcome o = f.thread->outcome();
        QVERIFY(!o.firmwareUploaded);
        QCOMPARE(o.versionBefore, QStringLiteral("1.2.4"));
        QCOMPARE(o.versionAfter, QStringLiteral("1.2.4"));
    }

    // A cancel during the firmware upload stops the upload: no reboot is
    // waited for, the configuration is not sent, the exit code says so.
    void cancelDuringTheFirmwareUpload()
    {
        UpdateFixture f(m_tls);
        // 8 MiB, so the upload is still running when its progress reaches 10%.
        f.firmware = QByteArray(8 * 1024 * 1024, 'f');
        // Calls the cancel action once, at the first firmware progress report of 10% or more, then
        // still forwards to the recording view so the line is recorded.
        struct CancellingView : RecordingView {
            std::function<void()> cancel;
            void Diplay_TransferProgress(const QString &text, int row, int percent) override
            {
                if (text.startsWith("Update Main Firmware") && percent >= 10 && cancel) {
                    cancel();
                    cancel = nullptr;
                }
                RecordingView::Diplay_TransferProgress(text, row, percent);
            }
        };
        CancellingView view;
        // The thread is built by hand rather than through run() because it must use the cancelling
        // view; the settings mirror run(), without the beforeStart hook.
        view.cancel = [&f] { f.thread->shutDown(); };
        f.thread = std::make_unique<TUpdateThread>(
            view, [s = f.echo] { return std::make_unique<ScriptedEcho>(s); }, f.servers, f.timings,
            f.kinetis, f.sitara, f.completion);
        f.thread->Ip_Device = f.device();
        f.thread->PathFirmwareSitara = f.cacheFolder;
        f.thread->Soft_Name = QStringLiteral("QX222");
        f.thread->Version_Soft = QStringLiteral("1.000");
        f.thread->Hard_Name = QStringLiteral("GW222");
        f.thread->start();
        QTRY_VERIFY_WITH_TIMEOUT(f.thread->isFinished(), 30000);
        QCOMPARE(view.lines().last(), QStringLiteral("... Update Cancelled"));
        QCOMPARE(view.lines().filter("Waiting reboot").size(), 0);
        // 3 is the cancel exit code; the upload is not counted as done.
        QCOMPARE(f.thread->exitCode(), 3);
        QVERIFY(!f.thread->outcome().firmwareUploaded);
        for (const QByteArray &call : f.gatewayCalls())
            QVERIFY(!call.contains("/api/configuration/"));
    }
};

QTEST_MAIN(TestUpdateVerification)
#include "test_update_verification.moc"
