/*
 * Runs TStatusUpdate, the device-status poller, against a fake TLS gateway that answers GETs on
 * one progress path from scripted lists, and records what the poller writes into a RecordingView.
 * Each test starts the poller, waits until it finishes or until enough requests have arrived, then
 * compares the texts of one log row, the ManualResetEvent and the requests the server recorded.
 * The poller rewrites the row chosen by Index_RichEdit with MessageStr followed by the newest info
 * text, sets the event once a text contains Flash complete, and carries on polling through
 * failures.
 */
#include "fake_http_server.h"
#include "recording_view.h"
#include "status_update.h"

#include <QTemporaryDir>
#include <QtTest>

// The status poller against a fake gateway: which texts reach the log line,
// when the completion event is set, and how failures are absorbed.
class TestStatusUpdate : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    // Made once in initTestCase and served by every test's FakeHttpServer.
    TestCertificate m_tls;

    // Pauses of 10 ms keep each test to a fraction of a second, and the 2 s timeouts bound a
    // dropped or silent answer.
    static UpdateTimings fastTimings()
    {
        UpdateTimings t;
        t.pollStartDelayMs = 10;
        t.pollPauseMs = 10;
        t.connectTimeoutMs = 2000;
        t.inactivityTimeoutMs = 2000;
        return t;
    }

    static ScriptedResponse info(const QByteArray &text)
    {
        // The text is pasted between quotes without escaping, so a text passed here must not
        // contain a quote or a backslash.
        return ScriptedResponse::json("{\"info\":\"" + text + "\"}");
    }

    // Runs a poller on row 1 of a two-line log until it ends (or 10 s).
    void poll(FakeHttpServer &server, RecordingView &view, ManualResetEvent &done)
    {
        // Two lines are written first so that row 1 exists; the poller must rewrite that row in
        // place and never add a line.
        view.Diplay_Update(QStringLiteral("Init Update..."), -1);
        view.Diplay_Update(QStringLiteral("Update Microcontroller..."), -1);
        TStatusUpdate poller(view, done, fastTimings());
        // Row 1 is the second line written above.
        poller.Index_RichEdit = 1;
        // Every rewrite begins with this prefix, so a row reads as MessageStr followed directly by
        // the info text.
        poller.MessageStr = QStringLiteral("Update Microcontroller...");
        poller.EndPoint = QStringLiteral("https://%1/api/microcontrollers/0/updateFileProgress")
                              .arg(server.hostAndPort());
        poller.start();
        // Every script passed to poll ends with Flash complete, so the poller stops by itself; the
        // 10 s limit catches one that does not.
        QTRY_VERIFY_WITH_TIMEOUT(poller.isFinished(), 10000);
    }

    // Used both to script the server and as the path in EndPoint, so the two always match.
    static constexpr const char *statusPath = "/api/microcontrollers/0/updateFileProgress";

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_tls = TestCertificate::generate(m_dir.path());
        QVERIFY(!m_tls.isNull());
    }

    void rewritesOnlyChangedTexts_data()
    {
        QTest::addColumn<QList<ScriptedResponse>>("answers");
        QTest::addColumn<QStringList>("rewrites");
        const QString p = QStringLiteral("Update Microcontroller...");
        // Flash complete is not shown as sent; the row gets this fixed completion text instead.
        const QString complete = p + QStringLiteral("Update Microcontroller Complete");
        QTest::newRow("two equal texts give one rewrite")
            << QList<ScriptedResponse>{info("Erasing"), info("Erasing"), info("Writing 50%"),
                                       info("Flash complete")}
            << QStringList{p + "Erasing", p + "Writing 50%", complete};
        // Any text containing No info, and an empty text, leave the row as it is, while a text
        // that merely contains Flash complete still ends the poll.
        QTest::newRow("No info anywhere is ignored")
            << QList<ScriptedResponse>{info("No info"), info("status: No info yet"), info(""),
                                       info("Writing"), info("board says Flash complete now")}
            << QStringList{p + "Writing", complete};
        // A JSON array and a body that is not JSON give no text, but polling goes on.
        QTest::newRow("not an object shows nothing")
            << QList<ScriptedResponse>{ScriptedResponse::json("[\"Writing\"]"),
                                       ScriptedResponse::json("garbage"), info("Flash complete")}
            << QStringList{complete};
    }
    void rewritesOnlyChangedTexts()
    {
        QFETCH(QList<ScriptedResponse>, answers);
        QFETCH(QStringList, rewrites);
        FakeHttpServer server(m_tls);
        server.start();
        server.answerSequence("GET", statusPath, answers);
        RecordingView view;
        ManualResetEvent done;
        poll(server, view, done);
        QVERIFY(done.isSet());
        // The first text of row 1 is the one poll wrote before starting, so mid(1) keeps only the
        // poller's rewrites.
        QCOMPARE(view.textsOfRow(1).mid(1), rewrites);
        QCOMPARE(view.lines().size(), 2); // never a new line
        // Bad answers are absorbed without any message to the user.
        QCOMPARE(view.messages(), QStringList());
        // The same Basic credentials go out with every request, including those made after a
        // failure.
        for (const RecordedRequest &r : server.requests)
            QCOMPARE(r.header("Authorization"), QByteArray("Basic YWRtaW46dm9ycWE="));
    }

    // A dropped connection, a 503 and a body without info are each absorbed, and each is followed
    // by a request on a new connection.
    void unreachableDeviceIsRetriedWithAFreshClient()
    {
        FakeHttpServer server(m_tls);
        server.start();
        server.answerSequence("GET", statusPath,
                              {info("Writing"), ScriptedResponse::dropped(),
                               ScriptedResponse::error(503, "Service Unavailable", "busy"),
                               ScriptedResponse::json("{\"state\":\"no info member\"}"),
                               info("Writing"), info("Flash complete")});
        RecordingView view;
        ManualResetEvent done;
        poll(server, view, done);
        QVERIFY(done.isSet());
        const QString p = QStringLiteral("Update Microcontroller...");
        // The same text after the failures is not shown again.
        QCOMPARE(view.textsOfRow(1).mid(1),
                 QStringList({p + "Writing", p + "Update Microcontroller Complete"}));
        // Six answers and six requests: no failure ends the poll early or makes the poller skip an
        // answer.
        QCOMPARE(server.requests.size(), 6);
        // A failed pass drops the client: the next request opens a new connection.
        QVERIFY(server.requests[2].connection > server.requests[1].connection);
        QVERIFY(server.requests[4].connection > server.requests[3].connection);
        // Requests 0 and 1 share a connection because the first pass succeeded; only a failure
        // drops the client.
        QCOMPARE(server.requests[1].connection, server.requests[0].connection);
        QVERIFY(view.messages().isEmpty());
    }

    void deviceThatNeverFinishesIsPolledUntilStopped()
    {
        FakeHttpServer server(m_tls);
        server.start();
        server.answer("GET", statusPath, info("Writing"));
        RecordingView view;
        ManualResetEvent done;
        // Only row 0 exists and Index_RichEdit is left unset; the final check on textsOfRow(0)
        // shows that this row is the one rewritten.
        view.Diplay_Update(QStringLiteral("Update Microcontroller..."), -1);
        auto poller = std::make_unique<TStatusUpdate>(view, done, fastTimings());
        poller->EndPoint = QStringLiteral("https://%1%2").arg(server.hostAndPort(), statusPath);
        poller->MessageStr = QStringLiteral("Update Microcontroller...");
        poller->start();
        // Five requests with 10 ms pauses between them show that polling goes on while the same
        // text keeps coming back.
        QTRY_VERIFY_WITH_TIMEOUT(server.requests.size() >= 5, 10000);
        // The pause keeps the device from being flooded.
        QVERIFY(server.requests.size() < 200);
        QElapsedTimer timer;
        timer.start();
        // Destroying the poller must end its loop within 3 s, even in the middle of a pause or a
        // request.
        poller.reset(); // the program ends
        QVERIFY(timer.elapsed() < 3000);
        // Flash complete never arrived, so the event must stay unset.
        QVERIFY(!done.isSet());
        // The original line plus one rewrite: repeated Writing answers are shown only once.
        QCOMPARE(view.textsOfRow(0).size(), 2); // shown once
    }
};

QTEST_MAIN(TestStatusUpdate)
#include "test_status_update.moc"
