/*
 * Tests ParGenValues, the per-type set of general parameters, and ParGenFile, which reads and
 * writes them as a Par_Gen XML file. The type decides which keys exist. set and setFlag store text
 * according to each key's encoding and return the keys that changed. address reads a group of keys
 * sharing a prefix, such as the ..._IP1 to ..._IP4 octets, in dotted form. Loading gives the
 * newProject defaults when the file is missing or unreadable, and the keyMissing defaults for keys
 * a readable file leaves out. The file's values are then applied in file order, and saving writes
 * only the type's own keys.
 */
#include "par_gen.h"
#include "par_gen_keys.h"
#include "test_support.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

QByteArray parGen(const QByteArray &children)
{
    // Wraps the children in the Par_Gen root and adds the version comment that toXml also writes
    // after the root.
    return "<Par_Gen>" + children + "</Par_Gen><!--SW_VERSION = 1.000-->";
}

} // namespace

class TestParGen : public QObject
{
    Q_OBJECT
private slots:
    void defaults_data();
    void defaults();
    void familiesOfType_data();
    void familiesOfType();
    void simTie();
    void wifiDhcpAlwaysClear();
    void encodingsOnSet_data();
    void encodingsOnSet();
    void missingFileGivesNewProject();
    void emptyFileGivesKeyMissing();
    void readsStoredValues();
    void bothSimsStoredEsimWins();
    void malformedFile_data();
    void malformedFile();
    void roundTrip();
    void blanksAndMarkupSurvive();
    void controlCharactersKeepFileReadable();
    void otherFamiliesNotWritten();
    void saveFailsOnMissingFolder();
};

void TestParGen::defaults_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("newProject");
    QTest::addColumn<QString>("keyMissing");
    // Address groups are given by prefix and compared in dotted form.
    QTest::newRow("222 code") << 222 << "Select_Product_Code"
                              << "GW222-V3"
                              << "GW222-V3";
    // A new project starts with one interface, while a file that lacks the key is read as separate
    // interfaces.
    QTest::newRow("222 conf") << 222 << "Ethernet_Interfaces_Configuration"
                              << "Single Ethernet Interface"
                              << "Separate Ethernet Interfaces";
    QTest::newRow("222 internet") << 222 << "Ethernet_Interfaces_Internet"
                                  << "Ethernet 0"
                                  << "Ethernet 0";
    QTest::newRow("222 eth0 ip") << 222 << "Ethernet_Interfaces_Eth0_IP"
                                 << "192.168.2.206"
                                 << "192.168.0.10";
    QTest::newRow("222 eth0 sm") << 222 << "Ethernet_Interfaces_Eth0_SM"
                                 << "255.255.255.0"
                                 << "255.255.255.0";
    QTest::newRow("222 eth0 gat") << 222 << "Ethernet_Interfaces_Eth0_GAT"
                                  << "192.168.2.1"
                                  << "192.168.0.1";
    QTest::newRow("222 eth0 gat box") << 222 << "Ethernet_Interfaces_Eth0_En_GAT"
                                      << "0"
                                      << "0";
    QTest::newRow("222 eth0 dns") << 222 << "Ethernet_Interfaces_Eth0_DNS"
                                  << "8.8.8.8"
                                  << "8.8.8.8";
    QTest::newRow("222 eth1 ip") << 222 << "Ethernet_Interfaces_Eth1_IP"
                                 << "192.168.2.207"
                                 << "192.168.0.11";
    QTest::newRow("222 eth1 gat") << 222 << "Ethernet_Interfaces_Eth1_GAT"
                                  << "192.168.2.1"
                                  << "192.168.0.1";
    QTest::newRow("222 eth1 host") << 222 << "Ethernet_Interfaces_Eth1_HostName"
                                   << "Host_Eth1"
                                   << "Host_Eth1";
    QTest::newRow("222 ntp") << 222 << "NTP_Server_URL"
                             << "pool.ntp.org"
                             << "pool.ntp.org";
    QTest::newRow("222 pri dns") << 222 << "Eth_Conn_Primary_DNS"
                                 << "8.8.8.8"
                                 << "8.8.8.8";
    QTest::newRow("222 sec dns") << 222 << "Eth_Conn_Secondary_DNS"
                                 << "8.8.4.4"
                                 << "8.8.8.8";
    QTest::newRow("222 net mode esim") << 222 << "GSM_GPRS_E_SIM_NETWORK_MODE"
                                       << "All"
                                       << "All";
    QTest::newRow("222 vpn if") << 222 << "VPN_Associated_Interface"
                                << "Ethernet 0"
                                << "Ethernet 0";
    QTest::newRow("222 pn ip") << 222 << "PROFINET_IP"
                               << "192.168.0.5"
                               << "192.168.0.5";
    QTest::newRow("222 pn port") << 222 << "PROFINET_PORT"
                                 << "2000"
                                 << "2000";
    QTest::newRow("222 pn in") << 222 << "PROFINET_NB_IN"
                               << "1438"
                               << "1438";
    QTest::newRow("222 pn out") << 222 << "PROFINET_NB_OUT"
                                << "1438"
                                << "1438";
    QTest::newRow("222 pn diag") << 222 << "PROFINET_DIAGNOSTIC_ADDRESS"
                                 << "0"
                                 << "0";
    // A key that exists with an empty default reads as empty in both sets.
    QTest::newRow("222 client diag") << 222 << "HTTP_REST_Client_Diagnostic"
                                     << ""
                                     << "";
    // Type 0 has no product codes, so its code is empty in both sets.
    QTest::newRow("0 code") << 0 << "Select_Product_Code"
                            << ""
                            << "";
    QTest::newRow("0 port") << 0 << "MQTT_Broker_Port"
                            << "1883"
                            << "1883";
    QTest::newRow("0 interface") << 0 << "MQTT_Broker_Associated_Interface"
                                 << "All"
                                 << "All";
    QTest::newRow("0 persistence") << 0 << "MQTT_Broker_Client_Persistence"
                                   << "10000"
                                   << "10000";
    QTest::newRow("0 ca") << 0 << "MQTT_Broker_CA_Certificate"
                          << ""
                          << "";
    QTest::newRow("9 code") << 9 << "Select_Product_Code"
                            << "GW009-IP-V3"
                            << "GW009-IP-V3";
    QTest::newRow("9 baud") << 9 << "BACnet_Ser_Baudrate"
                            << "3"
                            << "3";
    QTest::newRow("9 parity") << 9 << "BACnet_Ser_Parity"
                              << "0"
                              << "0";
    QTest::newRow("9 port") << 9 << "BACnet_PORT"
                            << "47808"
                            << "47808";
    QTest::newRow("9 mac") << 9 << "BACnet_Ser_ID"
                           << "0"
                           << "0";
    QTest::newRow("9 network") << 9 << "BACnet_Ser_Network"
                               << "1"
                               << "1";
    QTest::newRow("103 protocol") << 103 << "HTTP_REST_Protocol"
                                  << "HTTPS"
                                  << "HTTPS";
    QTest::newRow("103 timeout") << 103 << "Modbus_TCP_Master_TimeOut"
                                 << "1000"
                                 << "1000";
    QTest::newRow("103 cyclic") << 103 << "Modbus_TCP_Master_Cyclic"
                                << "100"
                                << "100";
    QTest::newRow("103 ip") << 103 << "Modbus_TCP_Master_IP"
                            << "192.168.0.5"
                            << "192.168.0.5";
    QTest::newRow("7 port") << 7 << "Modbus_TCP_Slave_Port"
                            << "502"
                            << "502";
    QTest::newRow("7 gat") << 7 << "Modbus_TCP_Slave_GAT"
                           << "192.168.0.1"
                           << "192.168.0.1";
    QTest::newRow("27 ip") << 27 << "PROFINET_Master_IP"
                           << "192.168.0.10"
                           << "192.168.0.10";
    QTest::newRow("27 name") << 27 << "PROFINET_Master_NAME_STA"
                             << "devicename1"
                             << "devicename1";
}

void TestParGen::defaults()
{
    QFETCH(int, type);
    QFETCH(QString, key);
    // Keys the values hold are read directly, and any other key is read as an address group.
    auto read = [&](const ParGenValues &v) { return v.has(key) ? v.value(key) : v.address(key); };
    // newProject is the set used when there is no file, keyMissing fills keys absent from an
    // existing file, and the plain constructor must match newProject.
    QTEST(read(ParGenValues::newProject(type)), "newProject");
    QTEST(read(ParGenValues::keyMissing(type)), "keyMissing");
    QTEST(read(ParGenValues(type)), "newProject");
}

void TestParGen::familiesOfType_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("absent");
    // These keys are expected for types 0, 103 and 222 alike.
    const QStringList everyType{"NTP_Server_URL", "GSM_GPRS_PIN", "VPN_Enable",
                                "Eth_Conn_DHCP_WiFi", "Ethernet_Interfaces_Eth1_HostName"};
    QTest::newRow("0") << 0 << everyType + QStringList{"MQTT_Broker_Port"}
                       << QStringList{"Modbus_TCP_Master_IP1",
                                      "Modbus_TCP_Slave_Port",
                                      "BACnet_PORT",
                                      "PROFINET_IP1",
                                      "PROFINET_Master_IP1",
                                      "HTTP_REST_Protocol",
                                      "HTTP_REST_Client_Diagnostic"};
    QTest::newRow("103") << 103
                         << everyType + QStringList{"HTTP_REST_TLS_Key", "Modbus_TCP_Master_Cyclic"}
                         << QStringList{"MQTT_Broker_Port", "HTTP_REST_Client_En_Diagnostic",
                                        "Modbus_TCP_Slave_Port"};
    QTest::newRow("222") << 222
                         << everyType + QStringList{"HTTP_REST_Client_Diagnostic", "PROFINET_PORT"}
                         << QStringList{"MQTT_Broker_Port", "HTTP_REST_Protocol", "BACnet_IP1"};
    QTest::newRow("121") << 121 << QStringList{"PROFINET_Master_NAME_STA", "HTTP_REST_Username"}
                         << QStringList{"PROFINET_NB_IN"};
    // Type 106 has a BACnet key but no MQTT broker key.
    QTest::newRow("106") << 106 << QStringList{"BACnet_Desc_Chars_Limit"}
                         << QStringList{"MQTT_Broker_Port"};
}

void TestParGen::familiesOfType()
{
    QFETCH(int, type);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);
    ParGenValues v(type);
    for (const QString &k : present)
        QVERIFY2(v.has(k), qPrintable(k));
    for (const QString &k : absent) {
        QVERIFY2(!v.has(k), qPrintable(k));
        // Setting a key the type lacks changes nothing: set returns no changed keys and the value
        // stays empty.
        QVERIFY(v.set(k, "1").isEmpty());
        QCOMPARE(v.value(k), QString());
    }
}

void TestParGen::simTie()
{
    ParGenValues v(222);
    const QString phys = ParGenKey::GSM_GPRS_ENABLE_PHYSICAL_SIM;
    const QString esim = ParGenKey::GSM_GPRS_ENABLE_E_SIM;
    // setFlag returns the changed keys: the one set first, then any key it drags along.
    QCOMPARE(v.setFlag(phys, true), QStringList{phys});
    // Setting the eSIM flag while the physical SIM flag is on clears the physical one, so both
    // keys are reported.
    QCOMPARE(v.setFlag(esim, true), (QStringList{esim, phys}));
    QVERIFY(v.flag(esim));
    QVERIFY(!v.flag(phys));
    QCOMPARE(v.setFlag(phys, true), (QStringList{phys, esim}));
    // Setting the physical SIM again clears eSIM the same way.
    QVERIFY(v.flag(phys) && !v.flag(esim));
    // Both may be clear.
    QCOMPARE(v.setFlag(phys, false), QStringList{phys});
    QVERIFY(!v.flag(phys) && !v.flag(esim));
    // Setting an unchanged value reports nothing.
    QVERIFY(v.setFlag(esim, false).isEmpty());
}

void TestParGen::wifiDhcpAlwaysClear()
{
    ParGenValues v(222);
    // The WiFi DHCP flag refuses 1 through set, when reading a file and when writing one, so it
    // stays 0.
    QVERIFY(v.set(ParGenKey::Eth_Conn_DHCP_WiFi, "1").isEmpty());
    QCOMPARE(v.value(ParGenKey::Eth_Conn_DHCP_WiFi), QString("0"));
    const ParGenLoadResult r =
        ParGenFile::fromXml(parGen("<Eth_Conn_DHCP_WiFi>1</Eth_Conn_DHCP_WiFi>"), 222);
    QVERIFY(r.ok());
    QCOMPARE(r.values.value(ParGenKey::Eth_Conn_DHCP_WiFi), QString("0"));
    QVERIFY(ParGenFile::toXml(r.values).contains("<Eth_Conn_DHCP_WiFi>0</Eth_Conn_DHCP_WiFi>"));
}

void TestParGen::encodingsOnSet_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("stored");
    // Each row sets text on one key and expects the stored form. Unmatched list text, an unknown
    // product code and a bad index each store the value that keyMissing gives that key in
    // defaults_data.
    QTest::newRow("list lower case") << 222 << "Ethernet_Interfaces_Configuration"
                                     << "single ethernet interface"
                                     << "Single Ethernet Interface";
    QTest::newRow("list unmatched") << 222 << "Ethernet_Interfaces_Configuration"
                                    << "Bridge"
                                    << "Separate Ethernet Interfaces";
    // Empty text counts as unmatched.
    QTest::newRow("list empty") << 0 << "MQTT_Broker_Associated_Interface"
                                << ""
                                << "All";
    QTest::newRow("list 4g") << 0 << "GSM_GPRS_NETWORK_MODE"
                             << "4g only"
                             << "4G Only";
    QTest::newRow("code lower") << 222 << "Select_Product_Code"
                                << "gw222-r58-v3"
                                << "GW222-R58-V3";
    QTest::newRow("code unknown") << 222 << "Select_Product_Code"
                                  << "GW999-V3"
                                  << "GW222-V3";
    // Type 0 has no codes, so any code is refused and the empty default stays.
    QTest::newRow("code none") << 0 << "Select_Product_Code"
                               << "GW000-V3"
                               << "";
    // A flag is on only for the exact text 1; "yes" and a blank before the 1 both store 0.
    QTest::newRow("flag yes") << 222 << "VPN_Enable"
                              << "yes"
                              << "0";
    QTest::newRow("flag blank 1") << 222 << "VPN_Enable"
                                  << " 1"
                                  << "0";
    QTest::newRow("flag 1") << 222 << "VPN_Enable"
                            << "1"
                            << "1";
    QTest::newRow("index") << 9 << "BACnet_Ser_Baudrate"
                           << "5"
                           << "5";
    // Index text is trimmed before reading, unlike flag text. 5 is the highest index accepted for
    // the baud rate, since 6 falls back to 3.
    QTest::newRow("index blanks") << 9 << "BACnet_Ser_Baudrate"
                                  << " 1 "
                                  << "1";
    QTest::newRow("index text") << 9 << "BACnet_Ser_Baudrate"
                                << "fast"
                                << "3";
    QTest::newRow("index beyond") << 9 << "BACnet_Ser_Baudrate"
                                  << "6"
                                  << "3";
    QTest::newRow("index negative") << 9 << "BACnet_Ser_Parity"
                                    << "-1"
                                    << "0";
    QTest::newRow("parity") << 9 << "BACnet_Ser_Parity"
                            << "2"
                            << "2";
    // Text and octet keys are stored as given, blanks and non-digits included.
    QTest::newRow("text kept") << 222 << "NTP_Server_URL"
                               << " a b "
                               << " a b ";
    QTest::newRow("octet kept") << 222 << "PROFINET_IP1"
                                << "x1"
                                << "x1";
}

void TestParGen::encodingsOnSet()
{
    QFETCH(int, type);
    QFETCH(QString, key);
    QFETCH(QString, text);
    ParGenValues v(type);
    // set's return value is ignored here, because only the stored form matters.
    v.set(key, text);
    QTEST(v.value(key), "stored");
    // Reading the same text from a file gives the same value.
    const QByteArray xml =
        parGen("<" + key.toUtf8() + ">" + text.toUtf8() + "</" + key.toUtf8() + ">");
    QTEST(ParGenFile::fromXml(xml, type).values.value(key), "stored");
}

void TestParGen::missingFileGivesNewProject()
{
    QTemporaryDir dir;
    const ParGenLoadResult r = ParGenFile::load(dir.filePath("ParGen.xml"), 222);
    QVERIFY(r.ok());
    // A missing file is no error: fileExists is false and the values are the new-project defaults.
    QVERIFY(!r.fileExists);
    QCOMPARE(r.values, ParGenValues::newProject(222));
}

void TestParGen::emptyFileGivesKeyMissing()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("ParGen.xml");
    QVERIFY(TestSupport::writeAll(path, parGen("")));
    const ParGenLoadResult r = ParGenFile::load(path, 222);
    QVERIFY(r.ok());
    QVERIFY(r.fileExists);
    QCOMPARE(r.values, ParGenValues::keyMissing(222));
    QCOMPARE(r.values.address(ParGenKey::Eth0_IP), QString("192.168.0.10"));
    QCOMPARE(r.values.address(ParGenKey::Eth1_IP), QString("192.168.0.11"));
    QVERIFY(r.values.separateInterfaces());
    QCOMPARE(r.values.address("Eth_Conn_Secondary_DNS"), QString("8.8.8.8"));
}

void TestParGen::readsStoredValues()
{
    const ParGenLoadResult r = ParGenFile::fromXml(
        parGen("<Select_Product_Code>GW222-R58-E-V3</Select_Product_Code>"
               "<Ethernet_Interfaces_Eth0_IP4>77</Ethernet_Interfaces_Eth0_IP4>"
               "<Unknown_Key>x</Unknown_Key>"
               "<NTP_Server_URL>first</NTP_Server_URL><NTP_Server_URL>second</NTP_Server_URL>"
               "<HTTP_REST_Client_En_Diagnostic>1</HTTP_REST_Client_En_Diagnostic>"),
        222);
    QVERIFY(r.ok());
    QCOMPARE(r.values.productCode(), QString("GW222-R58-E-V3"));
    // The E part of the stored code turns on the eSim option.
    QVERIFY(r.values.options().eSim);
    // Only the fourth octet comes from the file, and the other three are keyMissing defaults,
    // giving 192.168.0.77.
    QCOMPARE(r.values.address(ParGenKey::Eth0_IP), QString("192.168.0.77"));
    // Of two entries for one key the first wins, and unknown keys are dropped.
    QCOMPARE(r.values.value("NTP_Server_URL"), QString("first"));
    QVERIFY(r.values.flag("HTTP_REST_Client_En_Diagnostic"));
    QVERIFY(!r.values.has("Unknown_Key"));
}

void TestParGen::bothSimsStoredEsimWins()
{
    // Applied in file order, the eSIM box (later in the file) clears the
    // physical SIM as a click would.
    const ParGenLoadResult r =
        ParGenFile::fromXml(parGen("<GSM_GPRS_ENABLE_PHYSICAL_SIM>1</GSM_GPRS_ENABLE_PHYSICAL_SIM>"
                                   "<GSM_GPRS_ENABLE_E_SIM>1</GSM_GPRS_ENABLE_E_SIM>"),
                            222);
    QVERIFY(!r.values.flag(ParGenKey::GSM_GPRS_ENABLE_PHYSICAL_SIM));
    QVERIFY(r.values.flag(ParGenKey::GSM_GPRS_ENABLE_E_SIM));
}

void TestParGen::malformedFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("unclosed") << QByteArray("<Par_Gen><NTP_Server_URL>x</Par_Gen>");
    // Thirty bytes cut the document inside the closing NTP tag.
    QTest::newRow("truncated") << parGen("<NTP_Server_URL>x</NTP_Server_URL>").left(30);
    QTest::newRow("empty file") << QByteArray();
    QTest::newRow("not xml") << QByteArray("Select_Product_Code=GW222-V3\n");
    QTest::newRow("two roots") << QByteArray("<Par_Gen/><Par_Gen/>");
}

void TestParGen::malformedFile()
{
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    const QString path = dir.filePath("ParGen.xml");
    QVERIFY(TestSupport::writeAll(path, bytes));
    const ParGenLoadResult r = ParGenFile::load(path, 222);
    // A file that exists but does not parse fails with an error naming the path, and the values
    // fall back to the new-project defaults, not keyMissing.
    QVERIFY(!r.ok());
    QVERIFY(r.fileExists);
    QVERIFY(r.error.contains(path));
    QCOMPARE(r.values, ParGenValues::newProject(222));
}

void TestParGen::roundTrip()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("ParGen.xml");
    for (int type : {0, 7, 9, 23, 27, 103, 222}) {
        // Each type starts from keyMissing, then sets its last allowed product code before the
        // fields are walked.
        ParGenValues v = ParGenValues::keyMissing(type);
        // items lists the codes this type allows.
        const QStringList codes = v.items(ParGenKey::Select_Product_Code);
        // Type 0 and any other type without codes keeps its empty code.
        if (!codes.isEmpty())
            v.set(ParGenKey::Select_Product_Code, codes.last());
        int n = 0;
        for (const ParField *f : v.fields()) {
            ++n;
            // n counts every field. Text and octet fields get a numbered string, odd-numbered
            // flags are set to 1, and list or index fields get their last item or last index.
            if (f->encoding == ParEncoding::Text || f->encoding == ParEncoding::Octet)
                v.set(f->key, QStringLiteral("v%1").arg(n));
            else if (f->encoding == ParEncoding::Flag && n % 2)
                v.set(f->key, "1");
            else if (f->encoding != ParEncoding::Flag && !f->items.isEmpty())
                v.set(f->key, f->encoding == ParEncoding::ItemIndex
                                  ? QString::number(f->items.size() - 1)
                                  : f->items.last());
        }
        QString error;
        QVERIFY2(ParGenFile::save(v, path, &error), qPrintable(error));
        const ParGenLoadResult r = ParGenFile::load(path, type);
        QVERIFY(r.ok());
        // The expected values are v after its own set calls. Keys that refuse a value, such as the
        // WiFi DHCP flag, and SIM flags that clear each other must therefore come back the same
        // through save and load.
        QCOMPARE(r.values, v);
    }
}

void TestParGen::blanksAndMarkupSurvive()
{
    ParGenValues v(0);
    // Blank-only text, markup characters and quotes must survive escaping, and an empty value
    // reads back empty.
    v.set("GSM_GPRS_PASSWORD", "   ");
    v.set("GSM_GPRS_APN", " <a&b> \"q\" ");
    v.set("Ethernet_Interfaces_Eth0_HostName", "");
    const ParGenLoadResult r = ParGenFile::fromXml(ParGenFile::toXml(v), 0);
    QCOMPARE(r.values.value("GSM_GPRS_PASSWORD"), QString("   "));
    QCOMPARE(r.values.value("GSM_GPRS_APN"), QString(" <a&b> \"q\" "));
    QCOMPARE(r.values.value("Ethernet_Interfaces_Eth0_HostName"), QString());
}

void TestParGen::controlCharactersKeepFileReadable()
{
    ParGenValues v(0);
    // U+0001 is not allowed in XML 1.0 text, so it is dropped and the file still parses, reading
    // back as apn.
    v.set("GSM_GPRS_APN", QString("ap") + QChar(0x01) + "n");
    const ParGenLoadResult r = ParGenFile::fromXml(ParGenFile::toXml(v), 0);
    QVERIFY2(r.ok(), qPrintable(r.error));
    QCOMPARE(r.values.value("GSM_GPRS_APN"), QString("apn"));
}

void TestParGen::otherFamiliesNotWritten()
{
    const ParGenLoadResult r = ParGenFile::fromXml(
        parGen("<PROFINET_IP1>10</PROFINET_IP1><MQTT_Broker_Port>1884</MQTT_Broker_Port>"), 0);
    const QByteArray xml = ParGenFile::toXml(r.values);
    QVERIFY(!xml.contains("PROFINET"));
    QVERIFY(xml.contains("<MQTT_Broker_Port>1884</MQTT_Broker_Port>"));
    // The output starts directly with the root and the product code, has no XML declaration, and
    // ends with the version comment.
    QVERIFY(xml.startsWith("<Par_Gen><Select_Product_Code"));
    QVERIFY(xml.contains("</Par_Gen><!--SW_VERSION = 1.000-->"));
    QVERIFY(!xml.contains("<?xml"));
}

void TestParGen::saveFailsOnMissingFolder()
{
    QTemporaryDir dir;
    QString error;
    // save does not create missing folders; it fails and sets the error.
    QVERIFY(!ParGenFile::save(ParGenValues(222), dir.filePath("no/such/ParGen.xml"), &error));
    QVERIFY(!error.isEmpty());
}

QTEST_APPLESS_MAIN(TestParGen)
#include "test_par_gen.moc"
