/*
 * Tests the order-code table and the option parser. codesFor lists, for a device type, every base
 * code followed by its five variants (plain, R58, R58-E, R58-VPN, R58-E-VPN), all ending in -V3.
 * options reads the dash-separated parts of a code back into flags.
 */
#include "order_code.h"

#include <QtTest>

class TestOrderCode : public QObject
{
    Q_OBJECT
private slots:
    void codesOfType_data();
    void codesOfType();
    void listSizes_data();
    void listSizes();
    void options_data();
    void options();
};

void TestOrderCode::codesOfType_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QStringList>("codes");
    QTest::newRow("222") << 222
                         << QStringList{"GW222-V3", "GW222-R58-V3", "GW222-R58-E-V3",
                                        "GW222-R58-VPN-V3", "GW222-R58-E-VPN-V3"};
    // BACnet types have two bases, IP and MSTP, so they get ten codes; the type number is padded
    // to three digits.
    QTest::newRow("9") << 9 << QStringList{"GW009-IP-V3",           "GW009-IP-R58-V3",
                                           "GW009-IP-R58-E-V3",     "GW009-IP-R58-VPN-V3",
                                           "GW009-IP-R58-E-VPN-V3", "GW009-MSTP-V3",
                                           "GW009-MSTP-R58-V3",     "GW009-MSTP-R58-E-V3",
                                           "GW009-MSTP-R58-VPN-V3", "GW009-MSTP-R58-E-VPN-V3"};
    // Type 100 also has two bases, -2 and -5.
    QTest::newRow("100") << 100 << QStringList{"GW100-2-V3",           "GW100-2-R58-V3",
                                               "GW100-2-R58-E-V3",     "GW100-2-R58-VPN-V3",
                                               "GW100-2-R58-E-VPN-V3", "GW100-5-V3",
                                               "GW100-5-R58-V3",       "GW100-5-R58-E-V3",
                                               "GW100-5-R58-VPN-V3",   "GW100-5-R58-E-VPN-V3"};
    // A type with no order codes gives an empty list.
    QTest::newRow("0") << 0 << QStringList{};
    QTest::newRow("7") << 7
                       << QStringList{"GW007-V3", "GW007-R58-V3", "GW007-R58-E-V3",
                                      "GW007-R58-VPN-V3", "GW007-R58-E-VPN-V3"};
}

void TestOrderCode::codesOfType()
{
    QFETCH(int, type);
    QFETCH(QStringList, codes);
    QCOMPARE(OrderCode::codesFor(type), codes);
}

void TestOrderCode::listSizes_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("first");
    // arg(t, 3, 10, '0') pads to three digits, so 9 becomes GW009; the serial types below already
    // have three digits.
    for (int t : {9, 105, 106, 205, 206})
        QTest::addRow("bacnet %d", t)
            << t << 10 << QStringLiteral("GW%1-IP-V3").arg(t, 3, 10, QChar('0'));
    for (int t : {100, 101, 102, 117, 200, 201, 202, 217})
        QTest::addRow("serial %d", t) << t << 10 << QStringLiteral("GW%1-2-V3").arg(t);
    // Single-base types give five codes.
    for (int t : {7, 103, 104, 107, 116, 118, 131, 203, 204, 207, 216, 218, 231})
        QTest::addRow("plain %d", t)
            << t << 5 << QStringLiteral("GW%1-V3").arg(t, 3, 10, QChar('0'));
    // Types not in the lists above, 0 included, have no codes.
    for (int t : {0, 1, 6, 8, 10, 23, 27, 50, 132, 199, 232})
        QTest::addRow("none %d", t) << t << 0 << QString();
}

void TestOrderCode::listSizes()
{
    QFETCH(int, type);
    QFETCH(int, count);
    QFETCH(QString, first);
    const QStringList codes = OrderCode::codesFor(type);
    QCOMPARE(codes.size(), count);
    // value(0) on an empty list returns an empty string, which matches the empty first column.
    QCOMPARE(codes.value(0), first);
}

void TestOrderCode::options_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("cellular");
    QTest::addColumn<bool>("eSim");
    QTest::addColumn<bool>("vpn");
    QTest::addColumn<bool>("bacnetIp");
    QTest::newRow("plain") << "GW222-V3" << false << false << false << false;
    // R58 sets cellular, E sets eSim, VPN sets vpn and IP sets bacnetIp; MSTP sets no flag of its
    // own.
    QTest::newRow("cellular") << "GW222-R58-V3" << true << false << false << false;
    QTest::newRow("esim") << "GW222-R58-E-V3" << true << true << false << false;
    QTest::newRow("vpn") << "GW222-R58-VPN-V3" << true << false << true << false;
    QTest::newRow("all") << "GW222-R58-E-VPN-V3" << true << true << true << false;
    QTest::newRow("mstp cellular") << "GW009-MSTP-R58-V3" << true << false << false << false;
    QTest::newRow("bacnet ip") << "GW009-IP-V3" << false << false << false << true;
    QTest::newRow("bacnet ip all") << "GW009-IP-R58-E-VPN-V3" << true << true << true << true;
    // Case and surrounding blanks are ignored.
    QTest::newRow("lower case, blanks") << "  gw222-r58-e-v3 " << true << true << false << false;
    // Without dashes the parts are not found, so no flag is set.
    QTest::newRow("no dash") << "GW222R58EVPN" << false << false << false << false;
    QTest::newRow("empty") << "" << false << false << false << false;
}

void TestOrderCode::options()
{
    QFETCH(QString, code);
    const OrderCode::Options o = OrderCode::options(code);
    QTEST(o.cellular, "cellular");
    QTEST(o.eSim, "eSim");
    QTEST(o.vpn, "vpn");
    QTEST(o.bacnetIp, "bacnetIp");
    // isBacnetIp must agree with the bacnetIp option.
    QTEST(OrderCode::isBacnetIp(code), "bacnetIp");
}

QTEST_APPLESS_MAIN(TestOrderCode)
#include "test_order_code.moc"
