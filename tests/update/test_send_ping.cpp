/*
 * Tests the reachability check run before an update, against ScriptedEcho replies. useScriptClock
 * ties the check's clock and pause to the echo's scripted clock, so the 5000 ms limit passes
 * without real waiting. outcomes traces the verdict, the last per-reply result, the number of
 * requests and the end time for each script. Further tests cover the fixed payload, the per-reply
 * rule, the failure message, and BackgroundEcho calling an idle callback while a slow transport
 * answers.
 */
#include "background_echo.h"
#include "language_table.h"
#include "message_sink.h"
#include "scripted_echo.h"
#include "send_ping.h"

#include <QThread>
#include <QtTest>

// The reachability check before an update, against scripted echo replies.
class TestSendPing : public QObject
{
    Q_OBJECT

private slots:
    void outcomes_data();
    void outcomes();
    void requestsCarryTheFixedPayload();
    void pingReplyRules();
    void failureMessages_data();
    void failureMessages();
    void backgroundEchoKeepsCallingIdle();
};

namespace {
// A check whose clock is the script's clock, so the 5 s limit costs no time.
void useScriptClock(SendPing &ping, ScriptedEcho &echo, int *pauses = nullptr)
{
    // now and pause both use the echo's clockMs, so a pause moves the clock on just as a time-out
    // does. The lambdas capture echo by reference, so echo must outlive ping.
    ping.now = [&echo] { return echo.clockMs.load(); };
    ping.pause = [&echo, pauses](int ms) {
        echo.clockMs += ms;
        if (pauses)
            ++*pauses;
    };
}
} // namespace

void TestSendPing::outcomes_data()
{
    QTest::addColumn<QList<int>>("script");
    QTest::addColumn<bool>("reached");
    // ping_res is 1 after a data reply, 2 after a time-out or empty reply, and 0 when the first
    // request failed to send.
    QTest::addColumn<int>("pingRes");
    QTest::addColumn<int>("requests");
    QTest::addColumn<qint64>("endMs");
    using S = ScriptedEcho;
    // Two answered requests reach the device: 1 ms each, 2 ms in all.
    QTest::newRow("two replies") << QList<int>{24, 24} << true << 1 << 2 << qint64(2);
    // Two answers are needed, but not in a row: 1 + 400 + 1 = 402 ms over three requests.
    QTest::newRow("one lost between replies")
        << QList<int>{24, S::TimeOut, 24} << true << 1 << 3 << qint64(402);
    // Time-outs of 400 ms until more than 5000 ms have passed: 13 requests.
    QTest::newRow("silent device") << QList<int>{S::TimeOut} << false << 2 << 13 << qint64(5200);
    // First request answered, every later one times out: ends after 5201 ms.
    QTest::newRow("answers once, then silent")
        << QList<int>{24, S::TimeOut} << false << 2 << 14 << qint64(5201);
    // Empty replies come back at once but still take a 400 ms slot each.
    QTest::newRow("empty replies")
        << QList<int>{S::EmptyReply} << false << 2 << 13 << qint64(13 * 401);
    // A send error on the first request stops the check at once: one request, no time passed,
    // ping_res 0.
    QTest::newRow("unusable address") << QList<int>{S::SendError} << false << 0 << 1 << qint64(0);
    QTest::newRow("send error after a reply")
        << QList<int>{24, S::SendError} << false << 1 << 2 << qint64(1);
    // A send error also stops the check after a time-out, keeping that time-out's 2, at 400 ms.
    QTest::newRow("send error after a time-out")
        << QList<int>{S::TimeOut, S::SendError} << false << 2 << 2 << qint64(400);
    // A single data byte counts as a reply.
    QTest::newRow("one-byte replies") << QList<int>{1} << true << 1 << 2 << qint64(2);
}

void TestSendPing::outcomes()
{
    QFETCH(QList<int>, script);
    QFETCH(bool, reached);
    QFETCH(int, pingRes);
    QFETCH(int, requests);
    QFETCH(qint64, endMs);
    ScriptedEcho echo(script);
    SendPing ping(echo);
    useScriptClock(ping, echo);
    ping.ping_res = 7; // a stale value from an earlier check must not count
    QCOMPARE(ping.Send_Ping(QStringLiteral("127.0.0.1")), reached);
    QCOMPARE(ping.ping_res, pingRes);
    QCOMPARE(ping.requestsSent(), requests);
    // Every request reaches the transport, so the number of recorded addresses equals
    // requestsSent.
    QCOMPARE(echo.addresses.size(), requests);
    QCOMPARE(echo.clockMs.load(), endMs);
}

void TestSendPing::requestsCarryTheFixedPayload()
{
    ScriptedEcho echo({24, 24});
    SendPing ping(echo);
    useScriptClock(ping, echo);
    const QString address = QStringLiteral("010. 1.2.3"); // passed on exactly as typed
    QVERIFY(ping.Send_Ping(address));
    // The payload is 24 bytes, matching the 24 that the scripts reply with.
    QCOMPARE(SendPing::payload(), QByteArray("abcdefghijklmnopqrstuvwa"));
    QCOMPARE(SendPing::payload().size(), 24);
    for (int i = 0; i < 2; ++i) {
        QCOMPARE(echo.addresses.at(i), address);
        QCOMPARE(echo.payloads.at(i), SendPing::payload());
        // Each request carries a 400 ms time-out, the amount that each time-out step adds to the
        // clock.
        QCOMPARE(echo.timeouts.at(i), 400);
    }
}

void TestSendPing::pingReplyRules()
{
    ScriptedEcho echo;
    SendPing ping(echo);
    // Each reply overwrites the result rather than combining with it: 24 gives 1, 0 gives 2, 1
    // gives 1 again.
    ping.PingReply(24);
    QCOMPARE(ping.ping_res, 1);
    ping.PingReply(0);
    QCOMPARE(ping.ping_res, 2);
    ping.PingReply(1);
    QCOMPARE(ping.ping_res, 1);
}

void TestSendPing::failureMessages_data()
{
    QTest::addColumn<QList<int>>("script");
    QTest::addColumn<int>("entry");
    QTest::addColumn<int>("icon");
    QTest::newRow("no reply") << QList<int>{ScriptedEcho::TimeOut} << 1236
                              << int(MessageSink::Icon::Warning);
    QTest::newRow("bad address") << QList<int>{ScriptedEcho::SendError} << 1237
                                 << int(MessageSink::Icon::Error);
}

void TestSendPing::failureMessages()
{
    QFETCH(QList<int>, script);
    QFETCH(int, entry);
    QFETCH(int, icon);
    ScriptedEcho echo(script);
    SendPing ping(echo);
    useScriptClock(ping, echo);
    QVERIFY(!ping.Send_Ping(QStringLiteral("127.0.0.1")));
    QCOMPARE(ping.failureEntry(), entry);
    // Only 1236 gets a text, yet the last check compares against language.at(entry) for either
    // row, so it holds whatever the table gives 1237.
    LanguageTable language;
    language.set(1236, QStringLiteral("Gerät nicht gefunden!"));
    RecordingMessages messages;
    ping.reportFailure(messages, language);
    QCOMPARE(messages.shown.size(), 1);
    // Silence is reported as a warning and a bad address as an error, each with a single Ok
    // button.
    QCOMPARE(int(messages.shown.first().icon), icon);
    QCOMPARE(messages.shown.first().buttons, MessageSink::Buttons::Ok);
    QCOMPARE(messages.last(), language.at(entry));
}

namespace {
class SlowEcho : public EchoTransport
{
public:
    int echo(const QString &, const QByteArray &payload, int) override
    {
        // Each call blocks for 60 ms and then answers with the payload's size.
        QThread::msleep(60);
        return payload.size();
    }
};
} // namespace

void TestSendPing::backgroundEchoKeepsCallingIdle()
{
    SlowEcho slow;
    int idles = 0;
    BackgroundEcho echo(slow, [&idles] { ++idles; });
    QCOMPARE(echo.echo(QStringLiteral("127.0.0.1"), QByteArray("abc"), 400), 3);
    // The echoed size 3 comes back through the wrapper, and during the 60 ms the idle callback ran
    // at least twice.
    QVERIFY2(idles >= 2, qPrintable(QString::number(idles)));
}

QTEST_GUILESS_MAIN(TestSendPing)
#include "test_send_ping.moc"
