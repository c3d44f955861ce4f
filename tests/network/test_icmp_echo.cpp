#include "icmp_echo.h"

#include <QElapsedTimer>
#include <QtTest>

// Real echo exchanges, with the loopback address only.
class TestIcmpEcho : public QObject
{
    Q_OBJECT

private slots:
    void loopbackRepliesWithOurData_data();
    void loopbackRepliesWithOurData();
    void consecutiveRequestsEachGetTheirReply();
    void unusableAddressIsNotSent_data();
    void unusableAddressIsNotSent();

private:
    void requireSocket(IcmpEcho &echo);
};

void TestIcmpEcho::requireSocket(IcmpEcho &echo)
{
    // Opening fails without permission for unprivileged ping sockets or raw sockets, and the test
    // then skips instead of failing.
    if (!echo.open())
        QSKIP(qPrintable(QStringLiteral("ICMP sockets are not permitted in this environment (%1); "
                                        "allow them with net.ipv4.ping_group_range or CAP_NET_RAW")
                             .arg(echo.lastError())));
    qInfo("ICMP socket: %s",
          echo.socketKind() == IcmpEcho::SocketKind::Datagram ? "datagram" : "raw");
}

void TestIcmpEcho::loopbackRepliesWithOurData_data()
{
    QTest::addColumn<QByteArray>("payload");
    QTest::newRow("24 characters") << QByteArray("abcdefghijklmnopqrstuvwa");
    QTest::newRow("odd size") << QByteArray("abc");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("1000 bytes") << QByteArray(1000, 'x');
}

void TestIcmpEcho::loopbackRepliesWithOurData()
{
    QFETCH(QByteArray, payload);
    IcmpEcho echo;
    requireSocket(echo);
    QVERIFY(echo.socketKind() != IcmpEcho::SocketKind::None);
    QElapsedTimer clock;
    clock.start();
    const int got = echo.echo(QStringLiteral("127.0.0.1"), payload, 1000);
    // echo returns the size of the payload that came back, or -1, with lastError telling why.
    QVERIFY2(got == payload.size(),
             qPrintable(QStringLiteral("got %1, %2").arg(got).arg(echo.lastError())));
    // The loopback reply must arrive well before the 1000 ms timeout runs out.
    QVERIFY(clock.elapsed() < 1000);
}

void TestIcmpEcho::consecutiveRequestsEachGetTheirReply()
{
    IcmpEcho echo;
    requireSocket(echo);
    const QByteArray payload("abcdefghijklmnopqrstuvwa");
    // Three exchanges on the same socket each get their own full-size reply.
    for (int i = 0; i < 3; ++i)
        QCOMPARE(echo.echo(QStringLiteral("127.0.0.1"), payload, 1000), payload.size());
}

void TestIcmpEcho::unusableAddressIsNotSent_data()
{
    QTest::addColumn<QString>("address");
    QTest::newRow("blank inside") << QStringLiteral("127.0.0. 1");
    QTest::newRow("three parts") << QStringLiteral("127.0.1");
    QTest::newRow("part above 255") << QStringLiteral("127.0.0.256");
    QTest::newRow("empty part") << QStringLiteral("127..0.1");
    // Only dotted four-part numeric addresses are taken, so even a host name is refused.
    QTest::newRow("host name") << QStringLiteral("localhost");
    QTest::newRow("empty") << QString();
}

void TestIcmpEcho::unusableAddressIsNotSent()
{
    QFETCH(QString, address);
    IcmpEcho echo;
    QCOMPARE(echo.echo(address, QByteArray("abc"), 400), -1);
    QVERIFY(!echo.lastError().isEmpty());
}

QTEST_GUILESS_MAIN(TestIcmpEcho)
#include "test_icmp_echo.moc"
