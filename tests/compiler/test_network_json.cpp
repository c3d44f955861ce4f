/*
 * Tests Save_Network_JSON together with its helpers Network_Order_Options and Network_From_ParGen.
 * The compile helper writes ParGen.xml from key/value pairs, runs the compile and parses
 * network.json with QJsonDocument, so tests can read fields by name. The golden runs compare whole
 * files. The order-code rows check which SIM options a product code enables, and the cellular rows
 * check the usb0 interface built from them.
 */
#include "compile_fixture.h"
#include "network_json.h"
#include "par_gen_lookup.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

using Pairs = QList<QPair<QString, QString>>;
// Registering Pairs as a metatype lets it serve as a QTest data column.
Q_DECLARE_METATYPE(Pairs)

class TestNetworkJson : public QObject
{
    Q_OBJECT
private slots:
    void golden_data();
    void golden();
    void orderCodeOptions_data();
    void orderCodeOptions();
    void interfaceConfiguration_data();
    void interfaceConfiguration();
    void emptyParGenTakesKeyMissingValues();
    void cellular_data();
    void cellular();
    void malformedParGenStopsTheCompile();

private:
    static QJsonObject compile(CompileFixture &f, const Pairs &pairs);
};

// Returns an empty object when the compile fails. Every later lookup then yields an empty value,
// and the comparisons fail on it.
QJsonObject TestNetworkJson::compile(CompileFixture &f, const Pairs &pairs)
{
    f.write(QStringLiteral("ParGen.xml"), parGenXml(pairs));
    CompileSession session(f.input());
    if (!Save_Network_JSON(session))
        return {};
    return QJsonDocument::fromJson(f.output(QStringLiteral("network.json"))).object();
}

void TestNetworkJson::golden_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::newRow("no ParGen.xml: built-in defaults") << "network/no_pargen";
    QTest::newRow("separate, DHCP on eth0 only, eth1 octet missing") << "network/separate_dhcp";
    QTest::newRow("cellular with eSIM only enabled") << "network/cellular_esim";
    QTest::newRow("BACnet MS/TP code with cellular") << "network/bacnet_mstp_cellular";
}

void TestNetworkJson::golden()
{
    QFETCH(QString, fixture);
    // A prepared project is used only if the fixture folder has one. The no_pargen row has none
    // and checks the output produced without a ParGen.xml.
    CompileFixture f(
        222, QFileInfo::exists(CompileFixture::source(fixture + "/project")) ? fixture : QString());
    CompileSession session(f.input());
    QVERIFY(Save_Network_JSON(session));
    QCOMPARE(f.output("network.json"), CompileFixture::golden(fixture + "/expected/network.json"));
    // The session must report network.json in bin as its only written file.
    QCOMPARE(session.written(), QStringList{f.bin("network.json")});
    QVERIFY(f.messages.shown.isEmpty());
}

void TestNetworkJson::orderCodeOptions_data()
{
    // SIM is on when R58 appears as a dash-separated segment, including at the very end. eSIM is
    // on when an E segment follows it. Letter case and surrounding blanks are ignored, and VPN or
    // leading segments such as IP, MSTP or a digit do not matter. Without dashes, nothing matches.
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("sim");
    QTest::addColumn<bool>("esim");
    QTest::newRow("plain") << "GW222-V3" << false << false;
    QTest::newRow("R58") << "GW222-R58-V3" << true << false;
    QTest::newRow("R58-E") << "GW222-R58-E-V3" << true << true;
    QTest::newRow("R58-VPN") << "GW222-R58-VPN-V3" << true << false;
    QTest::newRow("R58-E-VPN") << "GW222-R58-E-VPN-V3" << true << true;
    QTest::newRow("case and blanks") << " gw222-r58-e-v3 " << true << true;
    QTest::newRow("R58 at the end") << "GW222-R58" << true << false;
    QTest::newRow("no dash") << "GW222R58EV3" << false << false;
    QTest::newRow("empty") << "" << false << false;
    QTest::newRow("BACnet IP") << "GW009-IP-V3" << false << false;
    QTest::newRow("BACnet IP R58") << "GW009-IP-R58-V3" << true << false;
    QTest::newRow("BACnet MSTP R58-E") << "GW009-MSTP-R58-E-V3" << true << true;
    QTest::newRow("serial 2 R58") << "GW100-2-R58-V3" << true << false;
    QTest::newRow("serial 5 R58-E-VPN") << "GW100-5-R58-E-VPN-V3" << true << true;
}

void TestNetworkJson::orderCodeOptions()
{
    QFETCH(QString, code);
    QFETCH(bool, sim);
    QFETCH(bool, esim);
    const NetworkOrderOptions o = Network_Order_Options(code);
    QCOMPARE(o.SimPresent, sim);
    QCOMPARE(o.eSimPresent, esim);
}

void TestNetworkJson::interfaceConfiguration_data()
{
    QTest::addColumn<Pairs>("pairs");
    QTest::addColumn<QString>("name");
    // The configuration name is matched ignoring case and surrounding blanks. Any other text, a
    // one-letter misspelling included, and a missing key all give the single interface.
    const QString key = QStringLiteral("Ethernet_Interfaces_Configuration");
    QTest::newRow("separate") << Pairs{{key, "Separate Ethernet Interfaces"}}
                              << "Separate Ethernet interfaces";
    QTest::newRow("lower case") << Pairs{{key, "separate ethernet interfaces"}}
                                << "Separate Ethernet interfaces";
    QTest::newRow("blanks around")
        << Pairs{{key, "  SEPARATE Ethernet Interfaces "}} << "Separate Ethernet interfaces";
    QTest::newRow("misspelt") << Pairs{{key, "Separate Ethernet Interface"}}
                              << "Single Ethernet interface";
    QTest::newRow("single") << Pairs{{key, "Single Ethernet Interface"}}
                            << "Single Ethernet interface";
    QTest::newRow("missing") << Pairs{} << "Single Ethernet interface";
}

void TestNetworkJson::interfaceConfiguration()
{
    QFETCH(Pairs, pairs);
    QFETCH(QString, name);
    CompileFixture f(222);
    const QJsonObject root = compile(f, pairs);
    const QJsonObject combination = root.value("interface_combination").toObject();
    QCOMPARE(combination.value("name").toString(), name);
    const QJsonObject interfaces = combination.value("interfaces").toObject();
    // A separate configuration lists eth0 and eth1 on their own, while a single one lists only the
    // joined eth0-eth1 entry.
    if (name.startsWith("Separate"))
        QCOMPARE(interfaces.keys(), (QStringList{"eth0", "eth1"}));
    else
        QCOMPARE(interfaces.keys(), QStringList{"eth0-eth1"});
}

// An empty Par_Gen is loaded straight through ParGenLookup, and the expected TNetwork values show
// what each missing key falls back to.
void TestNetworkJson::emptyParGenTakesKeyMissingValues()
{
    CompileFixture f(222);
    f.write("ParGen.xml", "<Par_Gen></Par_Gen><!--SW_VERSION = 1.000-->");
    ParGenLookup values;
    QString error;
    QVERIFY(values.load(f.ctx.workspace.File_ParGen, &error));
    const TNetwork n = Network_From_ParGen(values);
    QCOMPARE(n.Interface_Conf, 1);
    QCOMPARE(n.Eth0.IP, QStringLiteral("192.168.0.10"));
    QCOMPARE(n.Eth1.IP, QStringLiteral("192.168.0.11"));
    QCOMPARE(n.Eth0.SM, QStringLiteral("255.255.255.0"));
    QCOMPARE(n.Eth0.HostName, QStringLiteral("Host_Eth0"));
    QCOMPARE(n.Eth1.HostName, QStringLiteral("Host_Eth1"));
    QVERIFY(!n.Eth0.EnGAT && n.Eth0.GAT.isEmpty());
    QVERIFY(!n.Eth0.EnDNS && n.Eth0.DNS.isEmpty());
    QCOMPARE(n.Ntp_Server, QStringLiteral("pool.ntp.org"));
    QVERIFY(!n.SimPresent && !n.eSimPresent);
    // DHCP on takes the host name and the fallback address.
    f.write("ParGen.xml", parGenXml({{"Ethernet_Interfaces_Eth0_En_DHCP", "1"},
                                     {"Ethernet_Interfaces_Eth0_En_GAT", "1"}}));
    // The compile reads the ParGen.xml just rewritten with the two flags.
    CompileSession session(f.input());
    QVERIFY(Save_Network_JSON(session));
    const QByteArray out = f.output("network.json");
    // With DHCP on, ip_addresses holds one empty ip and sm pair, and the fallback address moves to
    // ip_if_no_lease. Because the gateway is enabled without an address, it reads 192.168.0.1.
    QVERIFY(
        out.contains("\"dhcp\":true,\"gateway_metric\":5,\"hostname\":\"Host_Eth0\",\"if_name\":"
                     "\"br0\",\"dns\":\"\",\"gateway\":\"192.168.0.1\",\"ip_addresses\":[{\"ip\":"
                     "\"\",\"sm\":\"\"}],\"ip_if_no_lease\":{\"ip\":\"192.168.0.10\",\"sm\":"
                     "\"255.255.255.0\"}"));
}

void TestNetworkJson::cellular_data()
{
    // Columns: the combination name, whether a usb0 interface exists, its active_sim, how many sim
    // entries it lists, and its network_mode.
    QTest::addColumn<Pairs>("pairs");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("usb0");
    QTest::addColumn<int>("activeSim");
    QTest::addColumn<int>("sims");
    QTest::addColumn<QString>("mode");
    // With both SIMs off, the name is still Mobile Internet but no usb0 interface is written.
    QTest::newRow("R58, both SIMs off") << Pairs{{"Select_Product_Code", "GW222-R58-E-V3"}}
                                        << "Mobile Internet" << false << 0 << 0 << "";
    // Without an E segment, the eSIM flag and its network mode are ignored. Only the physical SIM
    // is listed, and the mode is "all".
    QTest::newRow("R58 without E ignores the eSIM keys")
        << Pairs{{"Select_Product_Code", "GW222-R58-V3"},
                 {"GSM_GPRS_ENABLE_PHYSICAL_SIM", "1"},
                 {"GSM_GPRS_ENABLE_E_SIM", "1"},
                 {"GSM_GPRS_E_SIM_NETWORK_MODE", "4G Only"}}
        << "Mobile Internet" << true << 0 << 1 << "all";
    QTest::newRow("R58 without E, only the eSIM on")
        << Pairs{{"Select_Product_Code", "GW222-R58-VPN-V3"}, {"GSM_GPRS_ENABLE_E_SIM", "1"}}
        << "Mobile Internet" << false << 0 << 0 << "";
    // "4G Only" maps to lte_only. The row in other letter case below falls back to "all", so this
    // match is case-sensitive.
    QTest::newRow("4G Only") << Pairs{{"Select_Product_Code", "GW222-R58-E-V3"},
                                      {"GSM_GPRS_ENABLE_PHYSICAL_SIM", "1"},
                                      {"GSM_GPRS_NETWORK_MODE", "4G Only"}}
                             << "Mobile Internet" << true << 0 << 2 << "lte_only";
    QTest::newRow("All") << Pairs{{"Select_Product_Code", "GW222-R58-V3"},
                                  {"GSM_GPRS_ENABLE_PHYSICAL_SIM", "1"},
                                  {"GSM_GPRS_NETWORK_MODE", "All"}}
                         << "Mobile Internet" << true << 0 << 1 << "all";
    QTest::newRow("4G only in other letter case") << Pairs{{"Select_Product_Code", "GW222-R58-V3"},
                                                           {"GSM_GPRS_ENABLE_PHYSICAL_SIM", "1"},
                                                           {"GSM_GPRS_NETWORK_MODE", "4g only"}}
                                                  << "Mobile Internet" << true << 0 << 1 << "all";
    // Without dashes the code enables no SIM option, so the combination stays a single Ethernet
    // interface despite the enabled SIM.
    QTest::newRow("SIM enabled but no dash in the code")
        << Pairs{{"Select_Product_Code", "GW222R58"}, {"GSM_GPRS_ENABLE_PHYSICAL_SIM", "1"}}
        << "Single Ethernet interface" << false << 0 << 0 << "";
    // With only the eSIM on, both entries are still listed and active_sim is 1.
    QTest::newRow("BACnet IP code keeps its cellular interface")
        << Pairs{{"Select_Product_Code", "GW009-IP-R58-E-V3"}, {"GSM_GPRS_ENABLE_E_SIM", "1"}}
        << "Mobile Internet" << true << 1 << 2 << "all";
    // Any value other than exactly "1" leaves the physical SIM off.
    QTest::newRow("SIM flag must be exactly 1")
        << Pairs{{"Select_Product_Code", "GW222-R58-V3"}, {"GSM_GPRS_ENABLE_PHYSICAL_SIM", "Y"}}
        << "Mobile Internet" << false << 0 << 0 << "";
}

void TestNetworkJson::cellular()
{
    QFETCH(Pairs, pairs);
    QFETCH(QString, name);
    QFETCH(bool, usb0);
    QFETCH(int, activeSim);
    QFETCH(int, sims);
    QFETCH(QString, mode);
    CompileFixture f(222);
    const QJsonObject combination = compile(f, pairs).value("interface_combination").toObject();
    QCOMPARE(combination.value("name").toString(), name);
    const QJsonObject interfaces = combination.value("interfaces").toObject();
    QCOMPARE(interfaces.contains("usb0"), usb0);
    if (!usb0)
        return;
    const QJsonObject cellular = interfaces.value("usb0").toObject().value("cellular").toObject();
    // The default of -1 keeps a missing active_sim from passing as 0.
    QCOMPARE(cellular.value("active_sim").toInt(-1), activeSim);
    QCOMPARE(cellular.value("sim").toArray().size(), sims);
    QCOMPARE(cellular.value("network_mode").toString(), mode);
    // In every row that has usb0, the first sim entry must be of type "card".
    QCOMPARE(cellular.value("sim").toArray().at(0).toObject().value("type").toString(),
             QStringLiteral("card"));
}

// Malformed XML in ParGen.xml stops the compile. No file is written, exactly one error message
// naming ParGen.xml is shown, and the session is marked failed.
void TestNetworkJson::malformedParGenStopsTheCompile()
{
    CompileFixture f(222);
    f.write("ParGen.xml", "<Par_Gen><NTP_Server_URL>x</Par_Gen>");
    CompileSession session(f.input());
    QVERIFY(!Save_Network_JSON(session));
    QVERIFY(!f.exists("network.json"));
    QCOMPARE(f.messages.shown.size(), 1);
    QCOMPARE(f.messages.shown.first().icon, MessageSink::Icon::Error);
    QVERIFY2(f.messages.last().contains("ParGen.xml"), qPrintable(f.messages.last()));
    QVERIFY(session.failed());
}

QTEST_GUILESS_MAIN(TestNetworkJson)
#include "test_network_json.moc"
