/*
 * Runs the updater thread from start to finish against fake services and checks what the view
 * recorded. UpdateFixture provides a fake gateway, download server, version service, echo
 * responder and a temporary firmware cache. Each test builds a fresh fixture, changes one input
 * (scripted responses, cache contents, device version or model, timings) and calls run(). It then
 * compares the log lines, questions, progress values and exit state, the order of gateway requests
 * against the helper lists, the requests the other services saw, and what is left in the cache.
 * The TLS certificate is generated once in initTestCase and passed to every fixture, so it must
 * exist before any test body runs.
 */
#include "update_fixture.h"

#include <QtTest>

// The whole update sequence against fake services: what the user reads in
// the log, what reaches the gateway and in which order, and what is left in
// the firmware cache.
class TestUpdateSequence : public QObject
{
    Q_OBJECT
    QTemporaryDir m_certDir;
    // Generated into m_certDir and shared by every fixture; both live as long as the test object.
    TestCertificate m_tls;

    // The state is read before, after the reboot and at the end.
    static QList<QByteArray> fullUploadOrder()
    {
        // The first three entries are the state read, the microcontroller upload and the firmware
        // upload. Tests that stop while waiting for the reboot compare against mid(0, 3) of this
        // list.
        return {"GET /api/state",
                "POST /api/microcontrollers/0/updateFile",
                "POST /api/firmware/updateFile",
                "GET /api/state",
                "POST /api/configuration/httpClientConverter",
                "POST /api/configuration/network",
                "GET /api/state"};
    }
    // The order when no firmware is uploaded: the microcontroller and configuration steps still
    // run, followed by the final state check. withState false leaves out the opening state read,
    // so the list has four calls instead of five. The no-internet and failed-online-list cases
    // expect that shorter list.
    static QList<QByteArray> uploadsWithoutFirmware(bool withState = true)
    {
        QList<QByteArray> calls{"POST /api/microcontrollers/0/updateFile",
                                "POST /api/configuration/httpClientConverter",
                                "POST /api/configuration/network", "GET /api/state"};
        // The extra read goes first, matching the opening read in fullUploadOrder.
        if (withState)
            calls.prepend("GET /api/state");
        return calls;
    }
    // Expected word for word in view.questions() whenever a firmware download is offered.
    static const QString question()
    {
        return QStringLiteral("A New Main Firmware Version is Available. Do you Want to "
                              "Download it (About 100Mb)?");
    }

private slots:
    // Runs once before all tests. If certificate generation fails here, the whole class fails,
    // because every fixture needs m_tls.
    void initTestCase()
    {
        QVERIFY(m_certDir.isValid());
        m_tls = TestCertificate::generate(m_certDir.path());
        QVERIFY(!m_tls.isNull());
    }

    // Uses the fixture's defaults: the device reports 1.2.3, the online list offers 1.2.4 and the
    // cache starts empty. So every step runs, including the question, both downloads and the
    // firmware upload.
    void fullUpdateWithDownload()
    {
        UpdateFixture f(m_tls);
        QVERIFY(f.run());
        // The device address appears inside several expected log lines.
        const QString d = f.device();
        // Compares the complete log. "Not Present" for the local firmware is what sends the run
        // into downloading versions.json and then the firmware file.
        QCOMPARE(
            f.view.lines(),
            QStringList(
                {"Init Update...", "Check Internet Connection... OK",
                 "Read Last Version of Main Firmware...1.2.4",
                 "Read Version of Main Firmware from device " + d + "...1.2.3",
                 "Read Last Version of Local Main Firmware...Not Present",
                 "Check Software Version QX222... Last Version Already Available",
                 "Download file versions.json...Finished",
                 "Download file gwfw-1.2.4.bin...Finished", "Update Microcontroller...Ok",
                 "Update Main Firmware to device " + d + "...OK", "Waiting reboot...ok",
                 "Verify Main Firmware on device " + d + "...OK (version 1.2.4, model GW222-R58)",
                 "Update Configuration HTTP Client...OK", "Update Configuration Network...OK",
                 "Check Device " + d
                     + " after the Update...OK (version 1.2.4, model "
                       "GW222-R58)",
                 "... Update Finished"}));
        // A successful run exits with 0. Other tests expect 1 for a model mismatch and 3 for a
        // cancelled update.
        QCOMPARE(f.thread->exitCode(), 0);
        // The download question is asked exactly once.
        QCOMPARE(f.view.questions(), QStringList{question()});
        QVERIFY(f.view.buttonShown());
        QVERIFY(!f.thread->abandoned());

        // Gateway: order, authentication on every request, headers, bodies.
        QCOMPARE(f.gatewayCalls(), fullUploadOrder());
        // Every gateway request must carry the same Authorization header and use TLS 1.2 and
        // HTTP/1.1.
        for (const RecordedRequest &r : f.gateway.requests) {
            QCOMPARE(r.header("Authorization"), QByteArray("Basic YWRtaW46dm9ycWE="));
            QCOMPARE(r.protocol, QSsl::TlsV1_2);
            QCOMPARE(r.version, QByteArray("HTTP/1.1"));
        }
        // QList::value(0) returns a default RecordedRequest when nothing was recorded, so a
        // missing request fails the comparisons below instead of crashing.
        const RecordedRequest micro =
            f.gateway.requestsTo("POST", UpdateFixture::microPath).value(0);
        QCOMPARE(micro.header("Content-Type"), QByteArray("application/xml"));
        QCOMPARE(micro.header("Connection").toLower(), QByteArray("keep-alive"));
        // The microcontroller job must reach the gateway byte for byte as the fixture supplied it.
        QCOMPARE(micro.body, f.microJob);
        const RecordedRequest fw =
            f.gateway.requestsTo("POST", UpdateFixture::firmwarePath).value(0);
        // The multipart boundary is generated, so only the header prefix can be checked.
        QVERIFY(fw.header("Content-Type").startsWith("multipart/form-data; boundary="));
        QCOMPARE(fw.header("Connection").toLower(), QByteArray("keep-alive"));
        QVERIFY(fw.body.contains("Content-Disposition: form-data; name=\"firmware\"; "
                                 "filename=\"gwfw-1.2.4.bin\"\r\n"));
        // The firmware bytes must sit whole between the part's blank header line and the next
        // boundary, so a truncated or altered upload fails here.
        QVERIFY(fw.body.contains("\r\n\r\n" + f.firmware + "\r\n--"));
        // Each configuration post must carry its file's JSON content with a JSON content type.
        const RecordedRequest network =
            f.gateway.requestsTo("POST", "/api/configuration/network").value(0);
        QCOMPARE(network.header("Content-Type"), QByteArray("application/json"));
        QCOMPARE(network.body, QByteArray("{\"network\":1}"));
        QCOMPARE(
            f.gateway.requestsTo("POST", "/api/configuration/httpClientConverter").value(0).body,
            QByteArray("{\"client\":1}"));

        // Download server and version service: no credentials sent there.
        QCOMPARE(f.downloads.requestLines(),
                 QList<QByteArray>({"GET /download/filefold/lin/gwfw-am335x/versions.json",
                                    "GET /download/filefold/lin/gwfw-am335x/versions.json",
                                    "GET /download/filefold/lin/gwfw-am335x/gwfw-1.2.4.bin"}));
        // The list is fetched twice, first to read the newest version and then as the
        // versions.json file download. Neither fetch, nor the firmware fetch, may carry gateway
        // credentials.
        for (const RecordedRequest &r : f.downloads.requests)
            QVERIFY(r.header("Authorization").isEmpty());
        // The version service is asked exactly once, with the software name as its query.
        QCOMPARE(f.versions.requestLines(),
                 QList<QByteArray>{"GET /home/download/GetversionSW.asp?nomesw=QX222"});

        // Echo: the internet check, then the rebooted device.
        QCOMPARE(f.echo->addresses.value(0), QStringLiteral("127.0.0.1"));
        // The first echo goes to localhost for the internet check. At least one more follows while
        // waiting for the rebooted device.
        QVERIFY(f.echo->addresses.size() >= 2);
        // The internet check sends this fixed payload, which is 24 bytes long.
        QCOMPARE(f.echo->payloads.value(0), QByteArray("abcdefghijklmnopqrstuvwa"));

        // Cache: both files whole, nothing temporary left behind.
        QCOMPARE(f.cacheFiles(), QStringList({"gwfw-1.2.4.bin", "versions.json"}));
        // Both cached files must equal what was served. The exact listing above shows that no
        // partial or temporary file remains.
        QCOMPARE(TestSupport::readAll(f.cacheFolder + "gwfw-1.2.4.bin"), f.firmware);
        QCOMPARE(TestSupport::readAll(f.cacheFolder + "versions.json"), f.onlineList);

        // Progress: rising percentages ending at 100, on the step's own line.
        const QStringList download = f.view.textsOfRow(7);
        // Row 7 of the log is the firmware download line, counting from 0: Init, internet check,
        // online version, device version, local version, software check and versions.json take
        // rows 0 to 6. textsOfRow returns every text the row held over time, so more than two
        // entries means at least one percentage was shown.
        QVERIFY(download.size() > 2);
        QCOMPARE(download.first(), QStringLiteral("Download file gwfw-1.2.4.bin..."));
        // The last text is "...Finished", so the one before it must be the 100% update.
        QCOMPARE(download.at(download.size() - 2),
                 QStringLiteral("Download file gwfw-1.2.4.bin...100%"));
        // Row 9 is the firmware upload line, right after the microcontroller line on row 8.
        const QStringList upload = f.view.textsOfRow(9);
        QCOMPARE(upload.at(upload.size() - 2), "Update Main Firmware to device " + d + "...100%");
        // mid(1, size - 2) takes every text except the first and the last; each of those must be a
        // percentage.
        for (const QString &t : upload.mid(1, upload.size() - 2))
            QVERIFY(t.endsWith('%'));
        // The overall progress bar must end at 100.
        QCOMPARE(f.view.progress().last(), 100);
        // The poller's texts reached the microcontroller line, each once.
        QCOMPARE(f.view.textsOfRow(8),
                 QStringList({"Update Microcontroller...", "Update Microcontroller...Erasing",
                              "Update Microcontroller...Writing 40%",
                              "Update Microcontroller...Update Microcontroller Complete",
                              "Update Microcontroller...Ok"}));
    }

    // Each row gives the online list, the version the device reports, and the file name expected
    // in the upload, or an empty name when no firmware should be sent.
    void newestVersionDecides_data()
    {
        QTest::addColumn<QByteArray>("online");
        QTest::addColumn<QString>("deviceVersion");
        QTest::addColumn<QByteArray>("uploaded"); // file sent, empty when none
        // Versions compare part by part as numbers. 10 > 9 in the third part, so a.bin wins,
        // although "1.2.10" sorts below "1.2.9" as text.
        QTest::newRow("1.2.10 beats 1.2.9")
            << UpdateFixture::list({{"a.bin", "1.2.10"}, {"b.bin", "1.2.9"}}) << "1.2.9"
            << QByteArray("a.bin");
        // The expected upload shows that 2.0.0-rc and 2.0.0 rank equal here, and the first entry
        // in the list is the one taken.
        QTest::newRow("2.0.0-rc listed first wins the tie")
            << UpdateFixture::list({{"rc.bin", "2.0.0-rc"}, {"final.bin", "2.0.0"}}) << "1.9.9"
            << QByteArray("rc.bin");
        // An online version that is not newer than the device's leads to no upload.
        QTest::newRow("equal versions")
            << UpdateFixture::list({{"a.bin", "1.2.3"}}) << "1.2.3" << QByteArray();
        QTest::newRow("device newer")
            << UpdateFixture::list({{"a.bin", "1.2.3"}}) << "1.3.0" << QByteArray();
        // A device version that cannot be parsed also leads to no upload.
        QTest::newRow("device version unreadable")
            << UpdateFixture::list({{"a.bin", "1.2.3"}}) << "unknown" << QByteArray();
    }
    void newestVersionDecides()
    {
        QFETCH(QByteArray, online);
        QFETCH(QString, deviceVersion);
        QFETCH(QByteArray, uploaded);
        UpdateFixture f(m_tls);
        f.setOnlineList(online);
        // Serves the firmware under the expected file name; the row's name is empty when no upload
        // is expected.
        f.serveFirmwareAs(uploaded);
        f.deviceVersion = deviceVersion;
        QVERIFY(f.run());
        QCOMPARE(f.view.lines().last(), QStringLiteral("... Update Finished"));
        // The bar reads full at the end even when nothing was transferred.
        QCOMPARE(f.view.progress().value(f.view.progress().size() - 1), 100);
        // Without an upload there is no question, and the download server sees only the online
        // list request.
        if (uploaded.isEmpty()) {
            QVERIFY(f.view.questions().isEmpty());
            QCOMPARE(f.gatewayCalls(), uploadsWithoutFirmware());
            QCOMPARE(f.downloads.requests.size(), 1);
        } else {
            QCOMPARE(f.gatewayCalls(), fullUploadOrder());
            const RecordedRequest fw = f.gateway.requestsTo("POST", UpdateFixture::firmwarePath)[0];
            // The uploaded part must be named after the entry that won the comparison.
            QVERIFY(fw.body.contains("filename=\"" + uploaded + "\""));
            QVERIFY(f.view.lines().contains("Download file " + uploaded + "...Finished"));
        }
    }

    // Rows pair the hardware name set on the thread with the model the device reports. A base name
    // accepts a longer variant of itself but not the reverse, and the comparison is
    // case-sensitive.
    void modelCheck_data()
    {
        QTest::addColumn<QString>("hardware");
        QTest::addColumn<QString>("model");
        QTest::addColumn<bool>("passes");
        QTest::newRow("base name matches a variant") << "GW222"
                                                     << "GW222-R58-E" << true;
        QTest::newRow("variant does not match the base") << "GW222-R58"
                                                         << "GW222" << false;
        QTest::newRow("case counts") << "gw222"
                                     << "GW222" << false;
    }
    void modelCheck()
    {
        QFETCH(QString, hardware);
        QFETCH(QString, model);
        QFETCH(bool, passes);
        UpdateFixture f(m_tls);
        f.hardName = hardware;
        f.deviceModel = model;
        // When the names pass, the sequence is the full one and nothing else is checked.
        QVERIFY(f.run());
        if (passes) {
            QCOMPARE(f.gatewayCalls(), fullUploadOrder());
            return;
        }
        const QStringList lines = f.view.lines();
        // A mismatch ends the log with an abort line naming both values, then a failure summary.
        QCOMPARE(lines.mid(lines.size() - 2),
                 QStringList({"Aborting Update, Device Model is not Equal (Hardware Quillon : "
                                  + hardware + ", Device Model : " + model,
                              "... Update Failed: Device Model is not Equal"}));
        // A model mismatch exits with 1 after only the opening state read, and the close button is
        // still offered.
        QCOMPARE(f.thread->exitCode(), 1);
        QCOMPARE(f.gatewayCalls(), QList<QByteArray>{"GET /api/state"});
        QVERIFY(f.view.buttonShown());
    }

    // The cache already holds a list and a file at the newest online version. So no question is
    // asked, the version service is not contacted, and the cached bytes are what get uploaded.
    void cacheHitNeedsNoDownload()
    {
        UpdateFixture f(m_tls);
        const QByteArray cached = "cached firmware bytes";
        f.fillCache(f.onlineList, QStringLiteral("gwfw-1.2.4.bin"), cached);
        QVERIFY(f.run());
        QVERIFY(f.view.questions().isEmpty());
        QVERIFY(f.view.lines().contains("Read Last Version of Local Main Firmware...1.2.4"));
        // The online list is still fetched to learn the newest version; the firmware itself is
        // not.
        QCOMPARE(f.downloads.requests.size(), 1); // the online list only
        QVERIFY(f.versions.requests.isEmpty());
        QCOMPARE(f.gatewayCalls(), fullUploadOrder());
        QVERIFY(f.gateway.requestsTo("POST", UpdateFixture::firmwarePath)[0].body.contains(cached));
    }

    // A cached list whose firmware file is absent does not count as a hit. The question is asked
    // and the file is downloaded into the cache.
    void cachedListWithoutItsFileIsNoHit()
    {
        UpdateFixture f(m_tls);
        TestSupport::writeAll(f.cacheFolder + "versions.json", f.onlineList);
        QVERIFY(f.run());
        QCOMPARE(f.view.questions(), QStringList{question()});
        QCOMPARE(TestSupport::readAll(f.cacheFolder + "gwfw-1.2.4.bin"), f.firmware);
    }

    // "No" skips the firmware but runs the other gateway steps and exits with 0. "Cancel" stops
    // after the opening state read and exits with 3.
    void answerToTheDownloadQuestion_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QList<QByteArray>>("calls");
        QTest::addColumn<QString>("last");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("No") << int(UpdateView::Answer::No)
                            << "Aborting Download New Version of Main Firmware"
                            << uploadsWithoutFirmware() << "... Update Finished" << 0;
        QTest::newRow("Cancel") << int(UpdateView::Answer::Cancel) << "Aborting Update"
                                << QList<QByteArray>{"GET /api/state"} << "... Update Cancelled"
                                << 3;
    }
    void answerToTheDownloadQuestion()
    {
        QFETCH(int, answer);
        QFETCH(QString, line);
        QFETCH(QList<QByteArray>, calls);
        QFETCH(QString, last);
        QFETCH(int, exitCode);
        UpdateFixture f(m_tls);
        // The scripted answer replaces the view's reply to the download question.
        f.view.scriptAnswers({UpdateView::Answer(answer)});
        QVERIFY(f.run());
        QVERIFY(f.view.lines().contains(line));
        QCOMPARE(f.view.lines().last(), last);
        QCOMPARE(f.thread->exitCode(), exitCode);
        QCOMPARE(f.gatewayCalls(), calls);
        QCOMPARE(f.downloads.requests.size(), 1);
        // Neither answer writes anything into the cache, and only the online list is fetched.
        QVERIFY(f.cacheFiles().isEmpty());
    }

    // Rows give the version service's reply. The "same" row shows the running software at 1.000.
    // The "VER." prefix is matched regardless of case, and trailing CRLF is accepted. A zero,
    // blank or non-numeric version reads as "Not Available" but does not block the update; only a
    // newer version, 1.001 here, stops it.
    void configuratorVersionAnswer_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<bool>("downloads");
        QTest::newRow("unknown software") << QByteArray("VER. 0.000") << " Not Available" << true;
        QTest::newRow("empty") << QByteArray("  ") << " Not Available" << true;
        QTest::newRow("no number") << QByteArray("VER. X") << " Not Available" << true;
        QTest::newRow("same") << QByteArray("VER. 1.000") << " Last Version Already Available"
                              << true;
        QTest::newRow("older") << QByteArray("ver. 0.999\r\n") << " Last Version Already Available"
                               << true;
        QTest::newRow("newer") << QByteArray("ver. 1.001") << " Not Last Version Installed"
                               << false;
    }
    void configuratorVersionAnswer()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, outcome);
        QFETCH(bool, downloads);
        UpdateFixture f(m_tls);
        // Overrides the version service's reply for the query path.
        f.versions.answer("GET", UpdateFixture::versionQuery, ScriptedResponse::json(answer));
        QVERIFY(f.run());
        QVERIFY(f.view.lines().contains("Check Software Version QX222..." + outcome));
        // An outdated configurator leaves the device as it was: no success.
        QCOMPARE(f.view.lines().last(),
                 downloads ? QStringLiteral("... Update Finished")
                           : QStringLiteral("... Update Failed: Check Software Version QX222"));
        // When the check passes, the full sequence runs and no message box is shown.
        if (downloads) {
            QCOMPARE(f.gatewayCalls(), fullUploadOrder());
            QVERIFY(f.view.messages().isEmpty());
        } else {
            // An outdated configurator shows a message and logs where to get the newer version. It
            // stops after the opening state read and the online list fetch.
            QCOMPARE(f.view.messages(),
                     QStringList{"Have to download the last version before continue the Update"});
            QCOMPARE(f.view.lines().at(f.view.lines().size() - 2),
                     QStringLiteral("Download the last version. Go to Options (Button in Main "
                                    "Form) -> Connection Options"));
            QCOMPARE(f.downloads.requests.size(), 1);
            QCOMPARE(f.gatewayCalls(), QList<QByteArray>{"GET /api/state"});
        }
    }

    // The HTTP client configuration file is removed before the run. That step is logged with the
    // full missing path, the network step still posts, and the final line names the failed step.
    void missingConfigurationFileIsSkipped()
    {
        UpdateFixture f(m_tls);
        QVERIFY(QFile::remove(f.binFolder + "httpClientConverter.json"));
        QVERIFY(f.run());
        QVERIFY(f.view.lines().contains("Update Configuration HTTP Client...File Not Found ("
                                        + f.binFolder + "httpClientConverter.json)"));
        QVERIFY(f.view.lines().contains("Update Configuration Network...OK"));
        QCOMPARE(f.view.lines().last(),
                 QStringLiteral("... Update Failed: Update Configuration HTTP Client"));
        QVERIFY(f.view.buttonShown());
        QVERIFY(f.gatewayCalls().contains("POST /api/configuration/network"));
        QVERIFY(!f.gatewayCalls().contains("POST /api/configuration/httpClientConverter"));
    }

    // The first echo answers 24 and every later one answers 0. The internet check passes, but the
    // device never answers while the updater waits for the reboot.
    void deviceNotBackAfterFirmware()
    {
        UpdateFixture f(m_tls);
        int calls = 0;
        // calls is captured by reference, so the counter persists across echo calls on the thread.
        f.echo->reply = [&calls](const QString &) { return calls++ == 0 ? 24 : 0; };
        QVERIFY(f.run());
        const QStringList lines = f.view.lines();
        QCOMPARE(lines.mid(lines.size() - 3),
                 QStringList({"Waiting reboot...Failed", "Something gone wrong",
                              "... Update Failed: Waiting reboot"}));
        QVERIFY(f.view.buttonShown());
        // The sequence stops after the firmware upload: only the first three gateway calls happen.
        QCOMPARE(f.gatewayCalls(), fullUploadOrder().mid(0, 3));
        // The echo is polled repeatedly during the reboot window, but the upper bound shows the
        // polling is spaced out rather than a tight loop.
        QVERIFY(f.echo->addresses.size() > 2); // asked again and again within the window
        QVERIFY(f.echo->addresses.size() < 100);
    }

    // A chunked response carries no total length, so the download line must go straight from its
    // start text to "Finished" with no percentages.
    void chunkedDownloadShowsNoPercentage()
    {
        UpdateFixture f(m_tls);
        f.chunkedFirmware = true;
        QVERIFY(f.run());
        // rowOf returns -1 when no row held the text; row > 0 also rules out the Init row.
        const int row = f.view.rowOf(QStringLiteral("Download file gwfw-1.2.4.bin...Finished"));
        QVERIFY(row > 0);
        QCOMPARE(f.view.textsOfRow(row), QStringList({"Download file gwfw-1.2.4.bin...",
                                                      "Download file gwfw-1.2.4.bin...Finished"}));
        QCOMPARE(TestSupport::readAll(f.cacheFolder + "gwfw-1.2.4.bin"), f.firmware);
    }

    void withoutInternet_data()
    {
        QTest::addColumn<bool>("cached");
        QTest::newRow("cache holds a newer firmware") << true;
        QTest::newRow("empty cache") << false;
    }
    // Every echo answers 0, so the internet check fails. Nothing is downloaded, the version
    // service is not asked, and no question is shown. With a cached newer firmware it is uploaded
    // and the reboot wait then fails. Without one, the device version is not read first and only
    // the firmware-free steps run.
    void withoutInternet()
    {
        QFETCH(bool, cached);
        UpdateFixture f(m_tls);
        f.echo->reply = [](const QString &) { return 0; };
        // Shortened so the cached case, which waits for a reboot that never answers, finishes
        // quickly.
        f.timings.rebootWindowMs = 50;
        if (cached)
            f.fillCache(f.onlineList, QStringLiteral("gwfw-1.2.4.bin"), "cached");
        QVERIFY(f.run());
        QCOMPARE(f.view.lines().value(1),
                 QStringLiteral("Check Internet Connection... Not Available"));
        QVERIFY(f.downloads.requests.isEmpty());
        QVERIFY(f.versions.requests.isEmpty());
        QVERIFY(f.view.questions().isEmpty());
        if (cached) {
            QCOMPARE(f.view.lines().value(2),
                     QStringLiteral("Read Last Version of Local Main Firmware...1.2.4"));
            // The cached firmware is uploaded, and the reboot wait then fails because the echo
            // never answers.
            QCOMPARE(f.gatewayCalls(), fullUploadOrder().mid(0, 3)); // reboot then fails
        } else {
            QCOMPARE(f.view.lines().value(2),
                     QStringLiteral("Read Last Version of Local Main Firmware...Not Present"));
            QCOMPARE(f.gatewayCalls(), uploadsWithoutFirmware(false));
            QCOMPARE(f.view.lines().last(), QStringLiteral("... Update Finished"));
        }
    }

    // A dropped reply or an error status both read as "Failed [Timeout]" and abandon the thread. A
    // non-JSON body reads as "Unable to Read" and continues to the model check, which then fails.
    void unreadableDevice_data()
    {
        QTest::addColumn<ScriptedResponse>("state");
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<bool>("abandoned");
        QTest::newRow("no answer") << ScriptedResponse::dropped() << "Failed [Timeout]" << true;
        QTest::newRow("error status") << ScriptedResponse::error(500, "Internal Server Error", "x")
                                      << "Failed [Timeout]" << true;
        QTest::newRow("not json") << ScriptedResponse::json("<html/>") << "Unable to Read" << false;
    }
    void unreadableDevice()
    {
        QFETCH(ScriptedResponse, state);
        QFETCH(QString, outcome);
        QFETCH(bool, abandoned);
        UpdateFixture f(m_tls);
        // Every state read gets this response, including any repeated ones.
        f.gateway.answer("GET", "/api/state", state);
        QVERIFY(f.run());
        const QString line =
            "Read Version of Main Firmware from device " + f.device() + "..." + outcome;
        QCOMPARE(f.thread->abandoned(), abandoned);
        // Whatever happened, the user is told how it ended and may close.
        QVERIFY(f.view.buttonShown());
        if (abandoned) {
            QCOMPARE(f.view.lines().mid(f.view.lines().size() - 2),
                     QStringList({line, "... Update Failed: Read Version of Main Firmware from "
                                        "device "
                                            + f.device()}));
        } else {
            // an empty model never matches
            QVERIFY(f.view.lines().contains(line));
            // The device model is empty after an unreadable body, so the abort line ends right
            // after the label.
            QCOMPARE(f.view.lines().at(f.view.lines().size() - 2),
                     QStringLiteral("Aborting Update, Device Model is not Equal (Hardware "
                                    "Quillon : GW222, Device Model : "));
        }
        // (the network layer may retry a dropped idempotent request itself)
        QVERIFY(!f.gatewayCalls().isEmpty());
        // However many requests were made, each one must be a state read.
        for (const QByteArray &call : f.gatewayCalls())
            QCOMPARE(call, QByteArray("GET /api/state"));
    }

    // 0: the status poller never reports completion. 1: the microcontroller job file is removed.
    // 2: the gateway refuses the job upload with 500.
    void microcontroller_data()
    {
        QTest::addColumn<int>("scenario");
        QTest::newRow("never finishes flashing") << 0;
        QTest::newRow("job file missing") << 1;
        QTest::newRow("upload refused") << 2;
    }
    void microcontroller()
    {
        QFETCH(int, scenario);
        UpdateFixture f(m_tls);
        // Shortened so scenario 0 gives up waiting for completion quickly.
        f.timings.completionWaitMs = 700;
        // The poller only ever reports "Writing", which becomes the row's last text in scenario 0.
        f.flashInfos = {"Writing"};
        if (scenario == 1)
            QVERIFY(QFile::remove(f.binFolder + "Ethernet_Update.xml"));
        if (scenario == 2)
            f.gateway.answer("POST", UpdateFixture::microPath,
                             ScriptedResponse::error(500, "Internal Server Error", "no"));
        QVERIFY(f.run());
        const QStringList lines = f.view.lines();
        // Each scenario leaves a different final text on the microcontroller row.
        const int row = f.view.rowOf(scenario == 0   ? "Update Microcontroller...Writing"
                                     : scenario == 1 ? "Update Microcontroller...File not Find"
                                                     : "Update Microcontroller...Failed [Timeout]");
        // On failure, the whole log is printed to show which text was reached.
        QVERIFY2(row > 0, qPrintable(lines.join('\n')));
        QCOMPARE(lines.last(), QStringLiteral("... Update Failed: Update Microcontroller"));
        QVERIFY(f.view.buttonShown());
        // A refused upload abandons the thread, and its failed line is the one right before the
        // summary.
        if (scenario == 2) {
            QVERIFY(f.thread->abandoned());
            QCOMPARE(row, lines.size() - 2);
            return;
        }
        // In the other two scenarios an error line follows and the remaining steps still run.
        QCOMPARE(lines.value(row + 1),
                 QStringLiteral("Error when try to update the Microcontroller"));
        QList<QByteArray> calls = fullUploadOrder();
        if (scenario == 1) {
            // Index 1 is the microcontroller upload, which never happens without a job file; the
            // status endpoint is then never polled either.
            calls.removeAt(1);
            QVERIFY(f.gateway.requestsTo("GET", UpdateFixture::statusPath).isEmpty());
        }
        QCOMPARE(f.gatewayCalls(), calls);
    }

    // The cache holds an older list (1.2.2) and an older firmware. A 404 for the new firmware ends
    // the update without abandoning the thread; a connection cut mid-body abandons it. In both
    // cases the cached files must stay as they were.
    void failedFirmwareDownloadKeepsTheCache_data()
    {
        QTest::addColumn<ScriptedResponse>("firmware");
        QTest::addColumn<bool>("abandoned");
        QTest::newRow("not found") << ScriptedResponse::error(404, "Not Found", "gone") << false;
        // The json helper serves 100000 bytes here, and cutAfter is set to 5000 for the cut-off
        // case.
        ScriptedResponse cut = ScriptedResponse::json(QByteArray(100000, 'x'));
        cut.cutAfter = 5000;
        QTest::newRow("connection lost halfway") << cut << true;
    }
    void failedFirmwareDownloadKeepsTheCache()
    {
        QFETCH(ScriptedResponse, firmware);
        QFETCH(bool, abandoned);
        UpdateFixture f(m_tls);
        const QByteArray oldList = UpdateFixture::list({{"gwfw-1.2.4.bin", "1.2.2"}});
        f.fillCache(oldList, QStringLiteral("gwfw-1.2.4.bin"), "old firmware");
        f.downloads.answer("GET", "/download/filefold/lin/gwfw-am335x/gwfw-1.2.4.bin", firmware);
        QVERIFY(f.run());
        QCOMPARE(f.thread->abandoned(), abandoned);
        // The old list survives even though the new versions.json download itself reported
        // success.
        QCOMPARE(TestSupport::readAll(f.cacheFolder + "versions.json"), oldList);
        QCOMPARE(TestSupport::readAll(f.cacheFolder + "gwfw-1.2.4.bin"),
                 QByteArray("old firmware"));
        // No extra files, such as a partial download, remain next to the two old ones.
        QCOMPARE(f.cacheFiles(), QStringList({"gwfw-1.2.4.bin", "versions.json"}));
        QVERIFY(f.view.lines().contains("Download file versions.json...Finished"));
        QCOMPARE(f.view.lines().last(),
                 QStringLiteral("... Update Failed: Download file gwfw-1.2.4.bin"));
        QVERIFY(f.view.buttonShown());
        if (abandoned) {
            QVERIFY(f.view.lines()
                        .at(f.view.lines().size() - 2)
                        .startsWith("Download file gwfw-1.2.4.bin...Failed ["));
            QCOMPARE(f.gatewayCalls(), QList<QByteArray>{"GET /api/state"});
        } else {
            // In the 404 case the log also holds a failed read of the online version.
            QVERIFY(f.view.lines().contains(
                "Read Last Version of Main Firmware...Failed [HTTP/1.1 404 Not Found]"));
        }
    }

    // The list announces the firmware's size and checksum: a download that
    // does not match is neither cached nor sent to the device.
    void downloadNotMatchingTheListIsRefused_data()
    {
        // Each row appends extra fields to the list entry and gives the expected failure reason.
        QTest::addColumn<QByteArray>("checks");
        QTest::addColumn<QString>("reason");
        QTest::newRow("checksum") << QByteArray(",\"sha256\":\"") + QByteArray(64, '0') + "\""
                                  << "checksum does not match";
        // The served firmware is 262144 bytes, so announcing one byte more is enough to refuse it.
        QTest::newRow("size") << QByteArray(",\"size\":262145")
                              << "262144 bytes received, 262145 expected";
    }
    void downloadNotMatchingTheListIsRefused()
    {
        QFETCH(QByteArray, checks);
        QFETCH(QString, reason);
        UpdateFixture f(m_tls);
        // The helper wraps the version in quotes. The version string therefore closes its own
        // quote before the appended fields, and replace drops the helper's closing quote before
        // "}]}" so the JSON stays well formed.
        f.setOnlineList(
            UpdateFixture::list({{"gwfw-1.2.4.bin", "1.2.4\"" + checks}}).replace("\"}]}", "}]}"));
        QVERIFY(f.run());
        const QStringList lines = f.view.lines();
        QCOMPARE(lines.mid(lines.size() - 2),
                 QStringList({"Download file gwfw-1.2.4.bin...Failed [" + reason + "]",
                              "... Update Failed: Download file gwfw-1.2.4.bin"}));
        QVERIFY(f.view.buttonShown());
        // A refused download leaves the cache empty and the device untouched after its opening
        // state read.
        QVERIFY(f.cacheFiles().isEmpty());
        QCOMPARE(f.gatewayCalls(), QList<QByteArray>{"GET /api/state"});
    }

    // The list gives the full firmware's SHA-256. The cache holds the same version but only the
    // first 1000 bytes, so the cached file fails the check and is downloaded again.
    void cachedFirmwareIsCheckedBeforeUse()
    {
        UpdateFixture f(m_tls);
        const QByteArray sha =
            QCryptographicHash::hash(f.firmware, QCryptographicHash::Sha256).toHex();
        const QByteArray listed =
            UpdateFixture::list({{"gwfw-1.2.4.bin", "1.2.4\",\"sha256\":\"" + sha}});
        f.setOnlineList(listed);
        // Same version in the cache, but the file was cut short.
        f.fillCache(listed, QStringLiteral("gwfw-1.2.4.bin"), f.firmware.left(1000));
        QVERIFY(f.run());
        // The question is asked again because the cached file is not accepted.
        QCOMPARE(f.view.questions(), QStringList{question()}); // no cache hit
        QCOMPARE(TestSupport::readAll(f.cacheFolder + "gwfw-1.2.4.bin"), f.firmware);
        QCOMPARE(f.gatewayCalls(), fullUploadOrder());
        QVERIFY(f.gateway.requestsTo("POST", UpdateFixture::firmwarePath)[0].body.contains(
            "\r\n\r\n" + f.firmware + "\r\n--"));
        QCOMPARE(f.view.lines().last(), QStringLiteral("... Update Finished"));
    }

    // The first list request, which reads the newest version, gets the real list. The second, the
    // versions.json file download, gets an empty body, which is refused and must leave the old
    // cached list and firmware in place.
    void listDownloadThatIsNoListKeepsTheCachedOne()
    {
        UpdateFixture f(m_tls);
        const QByteArray oldList = UpdateFixture::list({{"gwfw-1.2.4.bin", "1.2.2"}});
        f.fillCache(oldList, QStringLiteral("gwfw-1.2.4.bin"), "old firmware");
        f.downloads.answerSequence(
            "GET", UpdateFixture::listPath,
            {ScriptedResponse::json(f.onlineList), ScriptedResponse::json("")});
        QVERIFY(f.run());
        QVERIFY(
            f.view.lines().contains("Download file versions.json...Failed [not a version list]"));
        QCOMPARE(f.view.lines().last(),
                 QStringLiteral("... Update Failed: Download file versions.json"));
        QCOMPARE(TestSupport::readAll(f.cacheFolder + "versions.json"), oldList);
        QCOMPARE(TestSupport::readAll(f.cacheFolder + "gwfw-1.2.4.bin"),
                 QByteArray("old firmware"));
    }

    // After the new firmware download, the old firmware and then the old list are each logged as
    // deleted, and both are replaced by the new files.
    void replacedCacheFilesAreAnnounced()
    {
        UpdateFixture f(m_tls);
        f.fillCache(UpdateFixture::list({{"gwfw-1.2.4.bin", "1.2.2"}}),
                    QStringLiteral("gwfw-1.2.4.bin"), "old");
        QVERIFY(f.run());
        const QStringList lines = f.view.lines();
        const int firmware = lines.indexOf("Download file gwfw-1.2.4.bin...Finished");
        QCOMPARE(lines.mid(firmware + 1, 2), QStringList({"Deleting file... gwfw-1.2.4.bin",
                                                          "Deleting file... versions.json"}));
        QCOMPARE(TestSupport::readAll(f.cacheFolder + "gwfw-1.2.4.bin"), f.firmware);
        QCOMPARE(TestSupport::readAll(f.cacheFolder + "versions.json"), f.onlineList);
    }

    // The firmware upload gets a 500, the HTTP client post is dropped, and the network post gets a
    // 400. Each error is logged on its own line, the remaining steps still run, and the summary
    // lists every failed step in order, comma-separated.
    void uploadErrorsAreReportedAndTheSequenceGoesOn()
    {
        UpdateFixture f(m_tls);
        f.gateway.answer("POST", UpdateFixture::firmwarePath,
                         ScriptedResponse::error(500, "Internal Server Error", "flash full"));
        f.gateway.answer("POST", "/api/configuration/httpClientConverter",
                         ScriptedResponse::dropped());
        f.gateway.answer("POST", "/api/configuration/network",
                         ScriptedResponse::error(400, "Bad Request", "bad json"));
        QVERIFY(f.run());
        const QStringList lines = f.view.lines();
        QVERIFY(lines.contains("Update Main Firmware to device " + f.device()
                               + "...HTTP Error: HTTP/1.1 500 Internal Server Error (flash full)"));
        // The reboot wait still happens after a failed firmware upload.
        QVERIFY(lines.contains("Waiting reboot...ok"));
        const int client = f.view.rowOf(QStringLiteral("Update Configuration HTTP Client...OK"));
        // -1 means no text of any row ever read OK for the HTTP client step.
        QCOMPARE(client, -1);
        // The dropped post is reported exactly once, not repeated.
        QVERIFY(lines.filter("Update Configuration HTTP Client...Socket Error: ").size() == 1);
        QVERIFY(lines.contains(
            "Update Configuration Network...HTTP Error: HTTP/1.1 400 Bad Request (bad json)"));
        QCOMPARE(lines.last(), "... Update Failed: Update Main Firmware to device " + f.device()
                                   + ", Update Configuration HTTP Client, Update Configuration "
                                     "Network");
        QVERIFY(f.view.buttonShown());
    }

    void onlineListFailure_data()
    {
        QTest::addColumn<bool>("serverAnswers");
        QTest::newRow("error status: the cache decides") << true;
        QTest::newRow("no server: the update ends") << false;
    }
    // A 503 on the online list is logged, the cache is consulted instead (it is empty here), and
    // the update continues without firmware. A refused connection ends the update before any
    // gateway request and abandons the thread.
    void onlineListFailure()
    {
        QFETCH(bool, serverAnswers);
        UpdateFixture f(m_tls);
        if (serverAnswers) {
            f.downloads.answer("GET", UpdateFixture::listPath,
                               ScriptedResponse::error(503, "Service Unavailable", ""));
        } else {
            // closed is destroyed at the end of this block, so the port it obtained is closed
            // again before run(), and connecting to it is refused.
            QTcpServer closed;
            QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
            f.servers.download_host = QStringLiteral("127.0.0.1:%1").arg(closed.serverPort());
        }
        QVERIFY(f.run());
        const QStringList lines = f.view.lines();
        if (serverAnswers) {
            // The failed online read is row 2; the fallback to the local cache is row 3.
            QCOMPARE(lines.value(2), QStringLiteral("Read Last Version of Main Firmware...Failed "
                                                    "[HTTP/1.1 503 Service Unavailable]"));
            QCOMPARE(lines.value(3),
                     QStringLiteral("Read Last Version of Local Main Firmware...Not Present"));
            QCOMPARE(f.gatewayCalls(), uploadsWithoutFirmware(false));
            QCOMPARE(lines.last(), QStringLiteral("... Update Finished"));
        } else {
            // The update stops, but says so and lets the window close.
            QCOMPARE(
                lines.mid(2),
                QStringList({"Read Last Version of Main Firmware...Failed [Connection refused]",
                             "... Update Failed: Read Last Version of Main Firmware"}));
            QVERIFY(f.view.buttonShown());
            QVERIFY(f.thread->abandoned());
            QVERIFY(f.gateway.requests.isEmpty());
        }
    }

    // The fixture's cache folder and the thread's firmware path are both cleared, so the updater
    // falls back to a folder under PROGRAMDATA. The firmware must end up there.
    void emptyCacheFolderFallsBackToProgramData()
    {
        UpdateFixture f(m_tls);
        const QString programData = f.dir.filePath(QStringLiteral("pd"));
        qputenv("PROGRAMDATA", programData.toUtf8());
        f.cacheFolder.clear();
        // beforeStart runs on the constructed thread just before it starts, overriding the path
        // the fixture assigned.
        f.beforeStart = [](TUpdateThread &t) { t.PathFirmwareSitara.clear(); };
        QVERIFY(f.run());
        // Unset so later tests in this process do not inherit the fallback folder.
        qunsetenv("PROGRAMDATA");
        QCOMPARE(TestSupport::readAll(programData + "/Velmor/SitaraFW/gwfw-1.2.4.bin"), f.firmware);
        QCOMPARE(f.gatewayCalls(), fullUploadOrder());
    }

    // Builds the thread by hand so the view can cancel it from inside the download question.
    void doExitStopsAfterTheCurrentStep()
    {
        UpdateFixture f(m_tls);
        // The window closes while the question is open: the answer is still
        // acted on, then nothing more is done and the record says so.
        struct ClosingView : RecordingView {
            // The view is built before the thread, but the thread's constructor takes the view.
            // The view therefore holds a pointer to a pointer that is filled in once the thread
            // exists.
            TUpdateThread **thread = nullptr;
            // Cancels first, then returns the recorded answer, so the answer is still handled
            // before the cancel takes effect.
            Answer Ask_User_Confirmation(const QString &text) override
            {
                (*thread)->cancel();
                return RecordingView::Ask_User_Confirmation(text);
            }
        };
        ClosingView view;
        TUpdateThread *raw = nullptr;
        view.thread = &raw;
        // The factory gives each caller a fresh ScriptedEcho that shares the fixture's echo state,
        // so replies and recorded addresses stay in one place.
        TUpdateThread thread(
            view, [s = f.echo] { return std::make_unique<ScriptedEcho>(s); }, f.servers, f.timings,
            f.kinetis, f.sitara, f.completion);
        raw = &thread;
        // These fields must be set before start(), since the thread reads them while running.
        thread.Ip_Device = f.device();
        thread.PathFirmwareSitara = f.cacheFolder;
        thread.Soft_Name = QStringLiteral("QX222");
        thread.Version_Soft = QStringLiteral("1.000");
        thread.Hard_Name = QStringLiteral("GW222");
        thread.start();
        // Processes events while polling, for up to 20 seconds, until the thread has finished.
        QTRY_VERIFY_WITH_TIMEOUT(thread.isFinished(), 20000);
        QCOMPARE(view.lines().last(), QStringLiteral("... Update Cancelled"));
        // The version service is never asked, and only the opening state read reaches the gateway.
        QVERIFY(f.versions.requests.isEmpty());
        QCOMPARE(f.gatewayCalls(), QList<QByteArray>{"GET /api/state"});
    }
};

// QTEST_MAIN runs every private slot in declaration order. The .moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestUpdateSequence)
#include "test_update_sequence.moc"
