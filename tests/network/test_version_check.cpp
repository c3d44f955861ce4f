/*
 * Tests the update check: the version-number parser, the newer-than comparison, the request URL, a
 * full check against a local HTTP server, failure when no server answers or it stays silent, and
 * the raw HTTP answer parser. A full check is expected to send one GET for the product's version
 * page. It reports newer only on a 200 answer whose version beats the local one.
 * PlainHttpGet::parse decides, from the bytes received so far and whether the peer has closed, if
 * the answer is complete and if it counts as reached.
 */
#include "local_http_server.h"
#include "plain_http_get.h"
#include "version_check.h"

#include <QElapsedTimer>
#include <QtTest>

class TestVersionCheck : public QObject
{
    Q_OBJECT
private slots:
    void convVersion_data();
    void convVersion();
    void isNewer_data();
    void isNewer();
    void requestUrl();
    void serverAnswers_data();
    void serverAnswers();
    void noServerIsNotNewer();
    void silentServerTimesOut();
    void answerParsing_data();
    void answerParsing();
};

void TestVersionCheck::convVersion_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("number");
    // Conv_Version reads the text after the first blank as one digit, one skipped character and
    // three digits. For example, "VER. 2.013" gives 2*1000 + 013 = 2013, and a bare "1.000" with
    // no blank gives 1000.
    QTest::newRow("local") << "1.000" << 1000;
    QTest::newRow("answer") << "VER. 2.013" << 2013;
    QTest::newRow("blanks around") << "VER.   1.001  " << 1001;
    // Splitting at the first blank leaves "B 1.000", which does not fit the pattern.
    QTest::newRow("only the first blank splits") << "A B 1.000" << -1;
    QTest::newRow("letters") << "VER. 1.0a0" << -1;
    QTest::newRow("short") << "VER. 1.00" << -1;
    QTest::newRow("empty") << "" << -1;
    QTest::newRow("sign is no digit") << "VER. -.123" << -1;
    // The second character is never checked, so "1x234" reads as 1234.
    QTest::newRow("second char ignored") << "VER. 1x234" << 1234;
}

void TestVersionCheck::convVersion()
{
    QFETCH(QString, text);
    QFETCH(int, number);
    QCOMPARE(VersionCheck::Conv_Version(text), number);
}

void TestVersionCheck::isNewer_data()
{
    QTest::addColumn<QString>("local");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("newer");
    QTest::newRow("newer") << "1.000"
                           << "VER. 1.001" << true;
    QTest::newRow("same") << "1.000"
                          << "VER. 1.000" << false;
    QTest::newRow("same lower case") << "1.000"
                                     << "ver. 1.000" << false;
    QTest::newRow("older") << "1.000"
                           << "VER. 0.900" << false;
    QTest::newRow("unknown software") << "0.000"
                                      << "VER. 0.000" << false;
    // Blanks and line ends around the answer, and a lower-case prefix, are tolerated.
    QTest::newRow("unknown lower case") << "0.000"
                                        << "  ver. 0.000\r\n"
                                        << false;
    QTest::newRow("empty answer") << "1.000"
                                  << "" << false;
    // An answer that does not parse counts as not newer.
    QTest::newRow("not a number") << "1.000"
                                  << "VER. X.YZW" << false;
    QTest::newRow("padded answer") << "1.000"
                                   << "\r\n VER. 2.000 \r\n"
                                   << true;
}

void TestVersionCheck::isNewer()
{
    QFETCH(QString, local);
    QFETCH(QString, answer);
    QFETCH(bool, newer);
    QCOMPARE(VersionCheck::isNewer(local, answer), newer);
}

void TestVersionCheck::requestUrl()
{
    QCOMPARE(VersionCheck::requestUrl(QStringLiteral("127.0.0.1:8080"), QStringLiteral("QX222"))
                 .toString(),
             QStringLiteral("http://127.0.0.1:8080/home/download/GetversionSW.asp?nomesw=QX222"));
}

void TestVersionCheck::serverAnswers_data()
{
    QTest::addColumn<QByteArray>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("newer");
    QTest::newRow("newer") << QByteArray("HTTP/1.0 200 OK") << QByteArray("VER. 1.001") << true;
    QTest::newRow("same") << QByteArray("HTTP/1.0 200 OK") << QByteArray("VER. 1.000") << false;
    QTest::newRow("unknown") << QByteArray("HTTP/1.0 200 OK") << QByteArray("VER. 0.000") << false;
    // A body with a higher version still does not count when the status is an error.
    QTest::newRow("error status") << QByteArray("HTTP/1.0 404 Not Found")
                                  << QByteArray("VER. 9.000") << false;
}

void TestVersionCheck::serverAnswers()
{
    QFETCH(QByteArray, status);
    QFETCH(QByteArray, body);
    QFETCH(bool, newer);
    LocalHttpServer server;
    server.statusLine = status;
    server.body = body;
    QCOMPARE(VersionCheck::Check_Version(server.host(), QStringLiteral("QX009"),
                                         QStringLiteral("1.000"), 5000),
             newer);
    // Exactly one request reaches the server. It must be an HTTP/1.x GET for the product's page,
    // carry no authorization header, and name the host and port in Host.
    QCOMPARE(server.requests.size(), 1);
    QVERIFY2(server.requests.first().startsWith(
                 "GET /home/download/GetversionSW.asp?nomesw=QX009 HTTP/1."),
             server.requests.first().constData());
    QVERIFY(!server.requests.first().toLower().contains("authorization:"));
    QVERIFY2(server.requests.first().contains("\r\nHost: " + server.host().toLatin1()),
             server.requests.first().constData());
}

void TestVersionCheck::noServerIsNotNewer()
{
    quint16 port = 0;
    {
        // Closing the probe at the end of this block leaves nothing listening on the port, so the
        // connection attempt finds no server.
        QTcpServer probe; // a port that was free a moment ago and is closed now
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        port = probe.serverPort();
    }
    const QString host = QStringLiteral("127.0.0.1:%1").arg(port);
    // A failed fetch gives an empty string, and Check_Version then reports not newer.
    QCOMPARE(
        VersionCheck::fetchAnswer(VersionCheck::requestUrl(host, QStringLiteral("QX222")), 5000),
        QString());
    QVERIFY(
        !VersionCheck::Check_Version(host, QStringLiteral("QX222"), QStringLiteral("1.000"), 5000));
}

void TestVersionCheck::silentServerTimesOut()
{
    LocalHttpServer server;
    // A silent server records the request but never answers, so only the 300 ms timeout ends the
    // fetch; the 5000 ms bound leaves room for a slow machine.
    server.silent = true;
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(VersionCheck::fetchAnswer(
                 VersionCheck::requestUrl(server.host(), QStringLiteral("QX222")), 300),
             QString());
    QVERIFY(clock.elapsed() < 5000);
    QCOMPARE(server.requests.size(), 1);
}

void TestVersionCheck::answerParsing_data()
{
    QTest::addColumn<QByteArray>("raw");
    QTest::addColumn<bool>("peerClosed");
    QTest::addColumn<bool>("complete");
    QTest::addColumn<bool>("reached");
    QTest::addColumn<QByteArray>("body");
    // Each row gives the raw bytes, whether the peer has closed, and the expected complete,
    // reached and body. In every row, reached is true only together with complete and a 200
    // status.
    const QByteArray ok = "HTTP/1.1 200 OK\r\n";
    QTest::newRow("length") << ok + "Content-Length: 10\r\n\r\nVER. 1.001" << false << true << true
                            << QByteArray("VER. 1.001");
    // Content-Length decides where the body ends: bytes past it are dropped, so a length of 4
    // keeps only "VER.".
    QTest::newRow("bytes past the length") << ok + "Content-Length: 4\r\n\r\nVER. 1.001" << false
                                           << true << true << QByteArray("VER.");
    QTest::newRow("length not yet there")
        << ok + "Content-Length: 10\r\n\r\nVER." << true << false << false << QByteArray();
    // Without Content-Length the body ends only when the peer closes.
    QTest::newRow("no length, still open")
        << ok + "\r\nVER. 1.001" << false << false << false << QByteArray();
    QTest::newRow("no length, closed")
        << ok + "\r\nVER. 1.001" << true << true << true << QByteArray("VER. 1.001");
    QTest::newRow("headers not ended") << ok + "Content-Length: 0\r\n"
                                       << true << false << false << QByteArray();
    // A 302 answer is complete and keeps its body, but it is not reached.
    QTest::newRow("error status") << QByteArray(
        "HTTP/1.0 302 Found\r\nContent-Length: 3\r\n\r\nabc")
                                  << false << true << false << QByteArray("abc");
    QTest::newRow("not http") << QByteArray("ICY 200 OK\r\n\r\nx") << true << false << false
                              << QByteArray();
    QTest::newRow("status not a number")
        << QByteArray("HTTP/1.0 2x0 OK\r\n\r\nx") << true << false << false << QByteArray();
    // Duplicate or negative lengths, a chunked body, a non-HTTP or non-numeric status, and an
    // oversized answer are all rejected even after the peer closes, with an empty body.
    QTest::newRow("two lengths") << ok + "Content-Length: 1\r\nContent-Length: 2\r\n\r\nab" << true
                                 << false << false << QByteArray();
    QTest::newRow("negative length") << ok + "Content-Length: -1\r\n\r\n"
                                     << true << false << false << QByteArray();
    QTest::newRow("chunked to a 1.0 request")
        << ok + "Transfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n0\r\n\r\n"
        << true << false << false << QByteArray();
    // The body alone is one byte over MaxAnswerBytes.
    QTest::newRow("too long") << ok + "\r\n" + QByteArray(PlainHttpGet::MaxAnswerBytes + 1, 'x')
                              << true << false << false << QByteArray();
}

void TestVersionCheck::answerParsing()
{
    QFETCH(QByteArray, raw);
    QFETCH(bool, peerClosed);
    const PlainHttpGet::Answer answer = PlainHttpGet::parse(raw, peerClosed);
    QTEST(answer.complete, "complete");
    QTEST(answer.reached, "reached");
    QTEST(answer.body, "body");
}

QTEST_GUILESS_MAIN(TestVersionCheck)
#include "test_version_check.moc"
