/*
 * Tests ParGenLayout::build, which turns ParGenValues into two Pages, general and field. Each page
 * holds Panels of Rows of Controls, whose visibility, enablement and caption and hint entries
 * depend on the type, the product code and some values. Tests find items by control name through
 * findRow, findControl and findPanel and compare them with data tables. They also check
 * tabCaptionEntry, nextOctet, relayoutOn and shownFields against the built pages. Caption and hint
 * numbers are indices into LanguageTable, and several tests check the text stored at an index.
 */
#include "language_table.h"
#include "par_gen.h"
#include "par_gen_layout.h"

#include <QSet>
#include <QtTest>

using namespace ParGenLayout;

namespace {

// Starts from ParGenValues(type) and applies each "key=value" change. The split is at the first
// '=', so "VPN_Enable=1" gives key "VPN_Enable" and value "1", and a value may itself contain '='.
// A change with no '=' gives indexOf -1, so left(-1) and mid(0) both return the whole string as
// key and as value.
ParGenValues valuesOf(int type, const QStringList &changes)
{
    ParGenValues v(type);
    for (const QString &c : changes) {
        const int eq = c.indexOf('=');
        v.set(c.left(eq), c.mid(eq + 1));
    }
    return v;
}

// "name:number" of every panel of a page; hidden ones in brackets.
QStringList panelsOf(const Page &page)
{
    QStringList out;
    // Order follows page.panels, so the expected lists also fix the order of the panels.
    for (const Panel &p : page.panels) {
        const QString s = p.name + ':' + QString::number(p.number);
        out.append(p.visible ? s : '[' + s + ']');
    }
    return out;
}

bool rowShown(const Pages &pages, const char *control)
{
    // A control missing from the layout counts as hidden, so hidden checks also pass for absent
    // controls; tests that need the row to exist call findRow directly.
    const Row *r = findRow(pages, control);
    return r && r->visible;
}

bool enabled(const Pages &pages, const char *control)
{
    // As with rowShown, a missing control counts as disabled.
    const Control *c = findControl(pages, control);
    return c && c->enabled;
}

} // namespace

class TestParGenLayout : public QObject
{
    Q_OBJECT
private slots:
    void panels_data();
    void panels();
    void panelCaption();
    void tabCaptions_data();
    void tabCaptions();
    void ethernetInterfaces_data();
    void ethernetInterfaces();
    void secondProtocolFields();
    void mobileInternet_data();
    void mobileInternet();
    void bacnetVariant_data();
    void bacnetVariant();
    void profinetPages();
    void ethernetConnection();
    void limits_data();
    void limits();
    void texts_data();
    void texts();
    void everyKeyHasOneControl_data();
    void everyKeyHasOneControl();
    void octetChain_data();
    void octetChain();
    void relayoutKeys();
};

// Each row lists the expected general and field panels as "name:number", with hidden ones in
// brackets. Visible panels are numbered in order. Hidden panels carry 0, except CP_GSM_GPRS and
// CP_VPN, which keep 5 and 6 while hidden (see "222 plain").
void TestParGenLayout::panels_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QStringList>("general");
    QTest::addColumn<QStringList>("field");
    // The first two general panels are visible and numbered 1 and 2 in every row.
    const QString head = "CP_Select_Product_Code:1,CP_Ethernet_Interfaces:2,";
    auto list = [](const QString &s) { return s.split(','); };
    // Every field panel hidden with number 0; used for types 0 and 1.
    const QString noField = "[CP_Ethernet_Connection:0],[CP_Modbus_TCP_Master:0],"
                            "[CP_Modbus_TCP_Slave:0],[CP_BACnet_Slave:0],[CP_PROFINET:0],"
                            "[CP_PROFINET_Master:0]";
    QTest::newRow("222 plain")
        << 222 << "GW222-V3"
        << list(head
                + "[CP_MQTT_Broker:0],[CP_HTTP_REST:0],CP_HTTP_REST_Client:3,CP_NTP:4,"
                  "[CP_GSM_GPRS:5],[CP_VPN:6]")
        << list("CP_Ethernet_Connection:1,[CP_Modbus_TCP_Master:0],[CP_Modbus_TCP_Slave:0],"
                "[CP_BACnet_Slave:0],CP_PROFINET:2,[CP_PROFINET_Master:0]");
    QTest::newRow("222 all options")
        << 222 << "GW222-R58-E-VPN-V3"
        << list(head
                + "[CP_MQTT_Broker:0],[CP_HTTP_REST:0],CP_HTTP_REST_Client:3,CP_NTP:4,"
                  "CP_GSM_GPRS:5,CP_VPN:6")
        << list("CP_Ethernet_Connection:1,[CP_Modbus_TCP_Master:0],[CP_Modbus_TCP_Slave:0],"
                "[CP_BACnet_Slave:0],CP_PROFINET:2,[CP_PROFINET_Master:0]");
    QTest::newRow("9 ip cellular")
        << 9 << "GW009-IP-R58-V3"
        << list(head
                + "CP_MQTT_Broker:3,[CP_HTTP_REST:0],[CP_HTTP_REST_Client:0],CP_NTP:4,"
                  "CP_GSM_GPRS:5,[CP_VPN:6]")
        << list("CP_Ethernet_Connection:1,[CP_Modbus_TCP_Master:0],[CP_Modbus_TCP_Slave:0],"
                "CP_BACnet_Slave:2,[CP_PROFINET:0],[CP_PROFINET_Master:0]");
    QTest::newRow("0 no codes")
        << 0 << ""
        << list(head
                + "CP_MQTT_Broker:3,[CP_HTTP_REST:0],[CP_HTTP_REST_Client:0],CP_NTP:4,"
                  "[CP_GSM_GPRS:5],[CP_VPN:6]")
        << list(noField);
    QTest::newRow("103 vpn")
        << 103 << "GW103-R58-VPN-V3"
        << list(head
                + "[CP_MQTT_Broker:0],CP_HTTP_REST:3,[CP_HTTP_REST_Client:0],CP_NTP:4,"
                  "CP_GSM_GPRS:5,CP_VPN:6")
        << list("CP_Ethernet_Connection:1,CP_Modbus_TCP_Master:2,[CP_Modbus_TCP_Slave:0],"
                "[CP_BACnet_Slave:0],[CP_PROFINET:0],[CP_PROFINET_Master:0]");
    QTest::newRow("7")
        << 7 << "GW007-V3"
        << list(head
                + "CP_MQTT_Broker:3,[CP_HTTP_REST:0],[CP_HTTP_REST_Client:0],CP_NTP:4,"
                  "[CP_GSM_GPRS:5],[CP_VPN:6]")
        << list("CP_Ethernet_Connection:1,[CP_Modbus_TCP_Master:0],CP_Modbus_TCP_Slave:2,"
                "[CP_BACnet_Slave:0],[CP_PROFINET:0],[CP_PROFINET_Master:0]");
    QTest::newRow("23")
        << 23 << ""
        << list(head
                + "CP_MQTT_Broker:3,[CP_HTTP_REST:0],[CP_HTTP_REST_Client:0],CP_NTP:4,"
                  "[CP_GSM_GPRS:5],[CP_VPN:6]")
        << list("CP_Ethernet_Connection:1,[CP_Modbus_TCP_Master:0],[CP_Modbus_TCP_Slave:0],"
                "[CP_BACnet_Slave:0],CP_PROFINET:2,[CP_PROFINET_Master:0]");
    QTest::newRow("27")
        << 27 << ""
        << list(head
                + "CP_MQTT_Broker:3,[CP_HTTP_REST:0],[CP_HTTP_REST_Client:0],CP_NTP:4,"
                  "[CP_GSM_GPRS:5],[CP_VPN:6]")
        << list("CP_Ethernet_Connection:1,[CP_Modbus_TCP_Master:0],[CP_Modbus_TCP_Slave:0],"
                "[CP_BACnet_Slave:0],[CP_PROFINET:0],CP_PROFINET_Master:2");
    QTest::newRow("1 no field page")
        << 1 << ""
        << list(head
                + "CP_MQTT_Broker:3,[CP_HTTP_REST:0],[CP_HTTP_REST_Client:0],CP_NTP:4,"
                  "[CP_GSM_GPRS:5],[CP_VPN:6]")
        << list(noField);
}

void TestParGenLayout::panels()
{
    QFETCH(int, type);
    QFETCH(QString, code);
    // Setting the code and reading it back shows the layout sees exactly this code, including the
    // empty code of the rows for types 0, 1, 23 and 27.
    const ParGenValues v = valuesOf(type, {"Select_Product_Code=" + code});
    QCOMPARE(v.productCode(), code);
    const Pages pages = build(v);
    // The general page is always tab 0 and the field page tab 1.
    QCOMPARE(pages.general.tab, 0);
    QCOMPARE(pages.field.tab, 1);
    QTEST(panelsOf(pages.general), "general");
    QTEST(panelsOf(pages.field), "field");
}

void TestParGenLayout::panelCaption()
{
    // Captions read "<panel number>. <text>". For type 222, CP_HTTP_REST_Client is panel 3 in
    // panels_data, so its caption is "3. HTTP/REST Client".
    const LanguageTable language;
    const Pages pages = build(ParGenValues(222));
    QCOMPARE(findPanel(pages, "CP_HTTP_REST_Client")->caption(language),
             QString("3. HTTP/REST Client"));
    QCOMPARE(findPanel(pages, "CP_NTP")->caption(language),
             QString("4. NTP (Network Time Protocol)"));
    QCOMPARE(findPanel(pages, "CP_PROFINET")->caption(language), QString("2. PROFINET"));
    QCOMPARE(findPanel(pages, "CP_Ethernet_Connection")->caption(language),
             QString("1. Ethernet Connection"));
}

// The general and field columns are the caption entries of the two pages. A field entry of 0 (type
// 0) means no field caption, and the text check is skipped. In these rows the general entry is 623
// for types below 100, 769 for 100 to 131, and 867 for 201, 222 and 229.
void TestParGenLayout::tabCaptions_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("general");
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("fieldText");
    QTest::newRow("222") << 222 << 867 << 646 << "PROFINET";
    QTest::newRow("9") << 9 << 623 << 632 << "BACnet Slave";
    QTest::newRow("0") << 0 << 623 << 0 << "";
    QTest::newRow("103") << 103 << 769 << 629 << "Modbus TCP Master";
    QTest::newRow("7") << 7 << 623 << 630 << "Modbus TCP Slave";
    QTest::newRow("23") << 23 << 623 << 646 << "PROFINET";
    QTest::newRow("27") << 27 << 623 << 650 << "PROFINET Master";
    QTest::newRow("1") << 1 << 623 << 624 << "Ethernet";
    QTest::newRow("100") << 100 << 769 << 626 << "Serial";
    QTest::newRow("102") << 102 << 769 << 770 << "Modbus Slave + SNIFFER";
    QTest::newRow("112") << 112 << 769 << 638 << "DMX";
    QTest::newRow("113") << 113 << 769 << 649 << "EtherNet/IP Master";
    QTest::newRow("114") << 114 << 769 << 639 << "EtherNet/IP";
    QTest::newRow("120") << 120 << 769 << 645 << "PROFIBUS Slave";
    QTest::newRow("121") << 121 << 769 << 650 << "PROFINET Master";
    QTest::newRow("124") << 124 << 769 << 648 << "SNMP Agent";
    QTest::newRow("125") << 125 << 769 << 771 << "OPC UA Client";
    QTest::newRow("127") << 127 << 769 << 624 << "Ethernet";
    QTest::newRow("130") << 130 << 769 << 775 << "MQTT";
    QTest::newRow("131") << 131 << 769 << 623 << "MQTT Broker";
    QTest::newRow("201") << 201 << 867 << 627 << "Modbus Master";
    QTest::newRow("229") << 229 << 867 << 774 << "IEC61850 Server";
}

void TestParGenLayout::tabCaptions()
{
    QFETCH(int, type);
    QFETCH(int, field);
    QFETCH(QString, fieldText);
    const Pages pages = build(ParGenValues(type));
    QTEST(pages.general.captionEntry, "general");
    QCOMPARE(pages.field.captionEntry, field);
    // tabCaptionEntry must agree with the built page, so a caller can get the field tab caption
    // without calling build.
    QCOMPARE(tabCaptionEntry(1, type), field);
    if (field != 0)
        QCOMPARE(LanguageTable().at(field), fieldText);
}

// All eight combinations of interface mode and DHCP on each Ethernet port.
void TestParGenLayout::ethernetInterfaces_data()
{
    QTest::addColumn<bool>("separate");
    QTest::addColumn<bool>("dhcp0");
    QTest::addColumn<bool>("dhcp1");
    for (bool separate : {false, true})
        for (bool dhcp0 : {false, true})
            for (bool dhcp1 : {false, true})
                QTest::addRow("%s eth0 %s eth1 %s", separate ? "separate" : "single",
                              dhcp0 ? "dhcp" : "static", dhcp1 ? "dhcp" : "static")
                    << separate << dhcp0 << dhcp1;
}

void TestParGenLayout::ethernetInterfaces()
{
    QFETCH(bool, separate);
    QFETCH(bool, dhcp0);
    QFETCH(bool, dhcp1);
    // The same expectations hold for three types with different panel sets.
    for (int type : {0, 103, 222}) {
        const ParGenValues v = valuesOf(
            type, {QString("Ethernet_Interfaces_Configuration=")
                       + (separate ? "Separate Ethernet Interfaces" : "Single Ethernet Interface"),
                   QString("Ethernet_Interfaces_Eth0_En_DHCP=") + (dhcp0 ? "1" : "0"),
                   QString("Ethernet_Interfaces_Eth1_En_DHCP=") + (dhcp1 ? "1" : "0")});
        const Pages pages = build(v);
        const Panel *p = findPanel(pages, "CP_Ethernet_Interfaces");
        // Fixed row indexes (0, 2 and 9) pin the row order of CP_Ethernet_Interfaces; adding a row
        // before them shifts every index checked here.
        QCOMPARE(p->rows.first().captionEntry, 407);
        QCOMPARE(rowShown(pages, "CB_Ethernet_Internet_Interface"), separate);
        QCOMPARE(p->rows.at(2).kind, RowKind::Heading);
        QCOMPARE(p->rows.at(2).captionEntry, separate ? 411 : 412);
        // DHCP does not hide the address and mask rows; it switches their caption entry, for
        // example 415 to 416 for the Eth0 IP row, while the gateway and DNS check boxes are hidden
        // and the host name row is shown.
        QCOMPARE(findRow(pages, "E_Ethernet_Eth0_IP1")->captionEntry, dhcp0 ? 416 : 415);
        QCOMPARE(findRow(pages, "E_Ethernet_Eth0_SM1")->captionEntry, dhcp0 ? 422 : 421);
        QCOMPARE(rowShown(pages, "CB_Ethernet_Eth0_En_GAT"), !dhcp0);
        QCOMPARE(rowShown(pages, "CB_Ethernet_Eth0_En_DNS"), !dhcp0);
        QCOMPARE(rowShown(pages, "E_Ethernet_Eth0_HostName"), dhcp0);
        QVERIFY(rowShown(pages, "E_Ethernet_Eth0_IP1"));
        QVERIFY(rowShown(pages, "CB_Ethernet_Eth0_Enable_DHCP"));
        // Ethernet 1 only with separate interfaces.
        QCOMPARE(p->rows.at(9).label, QString("L_Ethernet_Eth1"));
        QCOMPARE(p->rows.at(9).visible, separate);
        QCOMPARE(rowShown(pages, "CB_Ethernet_Eth1_Enable_DHCP"), separate);
        QCOMPARE(rowShown(pages, "E_Ethernet_Eth1_IP1"), separate);
        // Eth1 captions follow dhcp1 even when the Eth1 rows are hidden because of the single
        // interface.
        QCOMPARE(findRow(pages, "E_Ethernet_Eth1_IP1")->captionEntry, dhcp1 ? 445 : 444);
        QCOMPARE(findRow(pages, "E_Ethernet_Eth1_SM1")->captionEntry, dhcp1 ? 451 : 450);
        QCOMPARE(rowShown(pages, "CB_Ethernet_Eth1_En_GAT"), separate && !dhcp1);
        QCOMPARE(rowShown(pages, "CB_Ethernet_Eth1_En_DNS"), separate && !dhcp1);
        QCOMPARE(rowShown(pages, "E_Ethernet_Eth1_HostName"), separate && dhcp1);
        // Among these types only type 0 is below 100, and in panels_data its MQTT broker panel is
        // the visible one.
        if (type < 100)
            QCOMPARE(rowShown(pages, "CB_MQTT_Broker_Interface"), separate);
        // Hidden values stay as they were.
        QCOMPARE(v.address("Ethernet_Interfaces_Eth1_GAT"), QString("192.168.2.1"));
    }
}

// For type 103 the HTTP REST user and password rows follow HTTP_REST_En_User_Pass and the
// certificate rows follow HTTP_REST_Use_Custom_Cert, each independent of the other. Both flags are
// off in ParGenValues(103), and the protocol and user/password check boxes are shown either way.
void TestParGenLayout::secondProtocolFields()
{
    Pages p = build(ParGenValues(103));
    QVERIFY(rowShown(p, "CB_HTTPREST_Enable_User_Pass"));
    QVERIFY(!rowShown(p, "E_HTTPREST_User"));
    QVERIFY(!rowShown(p, "E_HTTPREST_Pass"));
    QVERIFY(rowShown(p, "CB_HTTPREST_Prot"));
    QVERIFY(!rowShown(p, "RE_HTTPREST_TLS_Cert"));
    QVERIFY(!rowShown(p, "RE_HTTPREST_TLS_Key"));
    p = build(valuesOf(103, {"HTTP_REST_En_User_Pass=1"}));
    QVERIFY(rowShown(p, "E_HTTPREST_User") && rowShown(p, "E_HTTPREST_Pass"));
    QVERIFY(!rowShown(p, "RE_HTTPREST_TLS_Cert"));
    p = build(valuesOf(103, {"HTTP_REST_Use_Custom_Cert=1"}));
    QVERIFY(rowShown(p, "RE_HTTPREST_TLS_Cert") && rowShown(p, "RE_HTTPREST_TLS_Key"));
    // Certificate rows carry a browse button whose name is the control name with its prefix
    // replaced by "Btn_", here RE_HTTPREST_TLS_Cert to Btn_HTTPREST_TLS_Cert.
    QCOMPARE(findRow(p, "RE_HTTPREST_TLS_Cert")->button, QString("Btn_HTTPREST_TLS_Cert"));
    QCOMPARE(findRow(p, "RE_HTTPREST_TLS_Key")->button, QString("Btn_HTTPREST_TLS_Key"));
    QVERIFY(!rowShown(p, "E_HTTPREST_User"));

    // On type 0 every MQTT broker row is shown, and the certificate rows are of kind Certificate
    // with buttons named the same way.
    p = build(ParGenValues(0));
    for (const char *c :
         {"E_MQTT_Broker_Port", "E_MQTT_Broker_Client_Cert", "E_MQTT_Broker_Client_Cert_Key",
          "E_MQTT_Broker_CA_Cert", "E_MQTT_Broker_Client_Persistence"})
        QVERIFY2(rowShown(p, c), c);
    QCOMPARE(findRow(p, "E_MQTT_Broker_CA_Cert")->kind, RowKind::Certificate);
    QCOMPARE(findRow(p, "E_MQTT_Broker_CA_Cert")->button, QString("Btn_MQTT_Broker_CA_Cert"));
    QCOMPARE(findRow(p, "E_MQTT_Broker_Client_Cert_Key")->button,
             QString("Btn_MQTT_Broker_Client_Cert_Key"));

    p = build(ParGenValues(222));
    QVERIFY(rowShown(p, "CB_HTTP_REST_Client_Diagnostic"));
    QVERIFY(rowShown(p, "E_HTTP_REST_Client_Diagnostic"));

    // A product code containing VPN shows the VPN enable box, but the associated interface row
    // appears only once VPN_Enable is 1.
    const ParGenValues vpn = valuesOf(222, {"Select_Product_Code=GW222-R58-VPN-V3"});
    p = build(vpn);
    QVERIFY(rowShown(p, "CB_VPN_Enable"));
    QVERIFY(!rowShown(p, "CB_VPN_Associate_Interface"));
    p = build(valuesOf(222, {"Select_Product_Code=GW222-R58-VPN-V3", "VPN_Enable=1"}));
    QVERIFY(rowShown(p, "CB_VPN_Associate_Interface"));
}

// In these rows "R58" in the code shows the GSM/GPRS panel, and "-E" adds the eSIM rows.
void TestParGenLayout::mobileInternet_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("panel");
    QTest::addColumn<bool>("eSim");
    QTest::newRow("plain") << "GW222-V3" << false << false;
    QTest::newRow("cellular") << "GW222-R58-V3" << true << false;
    QTest::newRow("esim") << "GW222-R58-E-V3" << true << true;
    QTest::newRow("esim vpn") << "GW222-R58-E-VPN-V3" << true << true;
}

void TestParGenLayout::mobileInternet()
{
    QFETCH(QString, code);
    QFETCH(bool, panel);
    QFETCH(bool, eSim);
    // The eSIM values are set to non-default values so the test can show that hiding their rows
    // leaves them unchanged.
    const ParGenValues v = valuesOf(222, {"GSM_GPRS_E_SIM_APN=apn.e", "GSM_GPRS_ENABLE_E_SIM=1",
                                          "Select_Product_Code=" + code});
    const Pages pages = build(v);
    QCOMPARE(findPanel(pages, "CP_GSM_GPRS")->visible, panel);
    // These rows are shown in every case, even for "plain" where the panel is hidden, so row
    // visibility is tracked apart from panel visibility.
    for (const char *c : {"E_GSM_GPRS_PIN", "E_GSM_GPRS_APN", "CB_GSM_GPRS_NetWork_Mode",
                          "E_GSM_GPRS_UserName", "E_GSM_GPRS_Password"})
        QVERIFY2(rowShown(pages, c), c);
    for (const char *c :
         {"CB_GSM_GPRS_En_Physical_SIM", "CB_GSM_GPRS_En_E_SIM", "E_GSM_GPRS_PIN_eSIM",
          "E_GSM_GPRS_APN_eSIM", "E_GSM_GPRS_UserName_eSIM", "E_GSM_GPRS_Password_eSIM"})
        QVERIFY2(rowShown(pages, c) == eSim, c);
    // The eSIM network mode row stays hidden even with an eSIM code, although it exists and has
    // caption 689 in texts_data.
    QVERIFY(!rowShown(pages, "CB_GSM_GPRS_NetWork_Mode_eSIM"));
    // Hiding keeps the values.
    QCOMPARE(v.value("GSM_GPRS_E_SIM_APN"), QString("apn.e"));
    QVERIFY(v.flag("GSM_GPRS_ENABLE_E_SIM"));
}

// "IP" or "MSTP" in the code selects which of the two BACnet row sets is shown.
void TestParGenLayout::bacnetVariant_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("ip");
    QTest::newRow("ip") << "GW009-IP-V3" << true;
    QTest::newRow("ip all") << "GW009-IP-R58-E-VPN-V3" << true;
    QTest::newRow("mstp") << "GW009-MSTP-V3" << false;
    QTest::newRow("mstp cellular") << "GW009-MSTP-R58-V3" << false;
}

void TestParGenLayout::bacnetVariant()
{
    QFETCH(QString, code);
    QFETCH(bool, ip);
    const Pages pages = build(valuesOf(9, {"Select_Product_Code=" + code}));
    for (const char *c : {"E_BACnet_IP_Slave_IP1", "E_BACnet_IP_Slave_SM1",
                          "CB_BACnet_IP_Slave_GAT", "E_BACnet_IP_Slave_Port",
                          "E_BACnet_IP_Slave_Device_Name", "E_BACnet_IP_Slave_Device_Identifier"})
        QVERIFY2(rowShown(pages, c) == ip, c);
    for (const char *c : {"CB_BACnet_MSTP_Slave_Baudrate", "CB_BACnet_MSTP_Slave_Parity",
                          "E_BACnet_MSTP_Slave_Device_Name", "E_BACnet_MSTP_Slave_MAC_Address",
                          "E_BACnet_MSTP_Slave_Max_Master", "E_BACnet_MSTP_Slave_Max_Info_Frame",
                          "E_BACnet_MSTP_Slave_Device_Instance", "E_BACnet_MSTP_Slave_Network"})
        QVERIFY2(rowShown(pages, c) == !ip, c);
    // The description check box is shown for both variants.
    QVERIFY(rowShown(pages, "CB_BACnet_Slave_Desc_32_Chars"));
    QCOMPARE(findRow(pages, "CB_BACnet_MSTP_Slave_Baudrate")->kind, RowKind::Combo);
}

// For both PROFINET types the tunnel port and diagnostic rows stay hidden. Eth_Conn_DHCP_Cable=1
// disables the address octets without hiding them, while the gateway box and station name stay
// enabled. shownFields must report the hidden rows as not shown.
void TestParGenLayout::profinetPages()
{
    for (int type : {23, 222}) {
        for (bool dhcp : {false, true}) {
            const Pages pages =
                build(valuesOf(type, {QString("Eth_Conn_DHCP_Cable=") + (dhcp ? "1" : "0")}));
            QVERIFY(!rowShown(pages, "E_PROFINET_TunnelPort"));
            QVERIFY(!rowShown(pages, "CB_PROFINET_Diagnostic"));
            QVERIFY(!rowShown(pages, "E_PROFINET_Diagnostic"));
            for (const char *c : {"E_PROFINET_NameStation", "E_PROFINET_NByte_In",
                                  "E_PROFINET_NByte_Out", "E_PROFINET_IP1"})
                QVERIFY2(rowShown(pages, c), c);
            for (const char *c : {"E_PROFINET_IP1", "E_PROFINET_IP4", "E_PROFINET_SM2",
                                  "E_PROFINET_GAT1", "E_PROFINET_GAT4"})
                QVERIFY2(enabled(pages, c) == !dhcp, c);
            QVERIFY(enabled(pages, "CB_PROFINET_GAT"));
            QVERIFY(enabled(pages, "E_PROFINET_NameStation"));
            const ParGenValidation::ShownFields shown = shownFields(pages);
            QVERIFY(!shown.profinetTunnelPort);
            QVERIFY(!shown.profinetDiagnostic);
        }
    }
    const Pages master = build(valuesOf(27, {"Eth_Conn_DHCP_Cable=1"}));
    for (const char *c : {"E_PROFINET_Master_IP1", "E_PROFINET_Master_SM4",
                          "E_PROFINET_Master_GAT3", "CB_PROFINET_Master_GAT"})
        QVERIFY2(!enabled(master, c), c);
    QVERIFY(enabled(master, "E_PROFINET_Master_NameStation"));
    QVERIFY(enabled(build(ParGenValues(27)), "CB_PROFINET_Master_GAT"));
}

void TestParGenLayout::ethernetConnection()
{
    // For each of these types the Wi-Fi DHCP box is shown but disabled, while the cable box stays
    // enabled.
    for (int type : {7, 9, 23, 27, 103, 222}) {
        const Pages pages = build(ParGenValues(type));
        QVERIFY(rowShown(pages, "CB_EthConn_En_DHCP_WiFi"));
        QVERIFY(!enabled(pages, "CB_EthConn_En_DHCP_WiFi"));
        QVERIFY(enabled(pages, "CB_EthConn_En_DHCP_Cable"));
        QVERIFY(rowShown(pages, "E_EthConn_Sec_DNS_IP1"));
    }
}

// In these rows a maxLength of 0 appears only for the APN, the octet fields and the port.
// digitsOnly is set only for the two PINs, and lowerCase for the BACnet and station names.
void TestParGenLayout::limits_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("maxLength");
    QTest::addColumn<bool>("digitsOnly");
    QTest::addColumn<bool>("lowerCase");
    QTest::addColumn<bool>("octet");
    QTest::newRow("pin") << 222 << "E_GSM_GPRS_PIN"
                         << "GSM_GPRS_PIN" << 8 << true << false << false;
    QTest::newRow("pin esim") << 0 << "E_GSM_GPRS_PIN_eSIM"
                              << "GSM_GPRS_E_SIM_PIN" << 8 << true << false << false;
    QTest::newRow("apn user") << 0 << "E_GSM_GPRS_UserName"
                              << "GSM_GPRS_USERNAME" << 32 << false << false << false;
    QTest::newRow("apn password esim")
        << 0 << "E_GSM_GPRS_Password_eSIM"
        << "GSM_GPRS_E_SIM_PASSWORD" << 32 << false << false << false;
    QTest::newRow("apn") << 0 << "E_GSM_GPRS_APN"
                         << "GSM_GPRS_APN" << 0 << false << false << false;
    QTest::newRow("device name") << 7 << "E_EthConn_Device_Name"
                                 << "Eth_Conn_Device_Name" << 31 << false << false << false;
    QTest::newRow("rest user") << 103 << "E_HTTPREST_User"
                               << "HTTP_REST_Username" << 100 << false << false << false;
    QTest::newRow("rest password") << 103 << "E_HTTPREST_Pass"
                                   << "HTTP_REST_Password" << 100 << false << false << false;
    QTest::newRow("client diagnostic")
        << 222 << "E_HTTP_REST_Client_Diagnostic"
        << "HTTP_REST_Client_Diagnostic" << 100 << false << false << false;
    QTest::newRow("bacnet name") << 9 << "E_BACnet_IP_Slave_Device_Name"
                                 << "BACnet_NAME_STA" << 15 << false << true << false;
    QTest::newRow("mstp name") << 9 << "E_BACnet_MSTP_Slave_Device_Name"
                               << "BACnet_Ser_NAME_STA" << 15 << false << true << false;
    QTest::newRow("mstp max master") << 9 << "E_BACnet_MSTP_Slave_Max_Master"
                                     << "BACnet_Ser_Max_Master" << 15 << false << true << false;
    QTest::newRow("mstp instance") << 9 << "E_BACnet_MSTP_Slave_Device_Instance"
                                   << "BACnet_Ser_DEV_IDE" << 15 << false << true << false;
    QTest::newRow("station") << 23 << "E_PROFINET_NameStation"
                             << "PROFINET_NAME_STA" << 15 << false << true << false;
    QTest::newRow("master station") << 27 << "E_PROFINET_Master_NameStation"
                                    << "PROFINET_Master_NAME_STA" << 31 << false << true << false;
    // The default type 222 values use a single interface, so this Eth1 control sits in a hidden
    // row; findControl still finds it with its limits.
    QTest::newRow("octet") << 222 << "E_Ethernet_Eth1_DNS3"
                           << "Ethernet_Interfaces_Eth1_DNS3" << 0 << false << false << true;
    QTest::newRow("conn dns octet") << 7 << "E_EthConn_Pri_DNS_IP2"
                                    << "Eth_Conn_Primary_DNS2" << 0 << false << false << true;
    QTest::newRow("port") << 7 << "E_ModbusTCPSlave_Port"
                          << "Modbus_TCP_Slave_Port" << 0 << false << false << false;
}

void TestParGenLayout::limits()
{
    QFETCH(int, type);
    QFETCH(QString, control);
    const Pages pages = build(ParGenValues(type));
    const Control *c = findControl(pages, control);
    // QVERIFY returns from the test on a null control, so the dereferences below never see null.
    QVERIFY(c);
    QTEST(c->key, "key");
    QTEST(c->maxLength, "maxLength");
    QTEST(c->digitsOnly, "digitsOnly");
    QTEST(c->lowerCase, "lowerCase");
    QTEST(c->octet, "octet");
}

// A caption of 0 marks rows without a caption text: the product code combo and the two diagnostic
// entry fields. Octet groups share the row caption but each control has its own hint: Eth0 IP1 and
// IP4 both use caption 415, with hints 417 and 420.
void TestParGenLayout::texts_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("caption");
    QTest::addColumn<int>("hint");
    QTest::addColumn<QString>("captionText");
    QTest::newRow("product code") << 222 << "CB_ProductCode" << 0 << 701 << "";
    QTest::newRow("conf") << 222 << "CB_Ethernet_Interfaces_Conf" << 407 << 408
                          << "Interfaces Configuration";
    QTest::newRow("internet") << 222 << "CB_Ethernet_Internet_Interface" << 409 << 410
                              << "Internet Interfaces";
    QTest::newRow("eth0 dhcp") << 222 << "CB_Ethernet_Eth0_Enable_DHCP" << 413 << 414
                               << "Enable DHCP";
    QTest::newRow("eth0 ip1") << 222 << "E_Ethernet_Eth0_IP1" << 415 << 417 << "IP Address";
    QTest::newRow("eth0 ip4") << 222 << "E_Ethernet_Eth0_IP4" << 415 << 420 << "IP Address";
    QTest::newRow("eth0 sm3") << 222 << "E_Ethernet_Eth0_SM3" << 421 << 425 << "SubNet Mask";
    QTest::newRow("eth0 gat box") << 222 << "CB_Ethernet_Eth0_En_GAT" << 427 << 428 << "Gateway";
    QTest::newRow("eth0 gat2") << 222 << "E_Ethernet_Eth0_GAT2" << 427 << 430 << "Gateway";
    QTest::newRow("eth0 dns4") << 222 << "E_Ethernet_Eth0_DNS4" << 433 << 438 << "DNS";
    QTest::newRow("eth0 host") << 222 << "E_Ethernet_Eth0_HostName" << 439 << 440 << "Host Name";
    QTest::newRow("eth1 dhcp") << 222 << "CB_Ethernet_Eth1_Enable_DHCP" << 442 << 443
                               << "Enable DHCP";
    QTest::newRow("eth1 ip1") << 222 << "E_Ethernet_Eth1_IP1" << 444 << 446 << "IP Address";
    QTest::newRow("eth1 sm4") << 222 << "E_Ethernet_Eth1_SM4" << 450 << 455 << "SubNet Mask";
    QTest::newRow("eth1 gat box") << 222 << "CB_Ethernet_Eth1_En_GAT" << 456 << 457 << "Gateway";
    QTest::newRow("eth1 dns box") << 222 << "CB_Ethernet_Eth1_En_DNS" << 462 << 463 << "DNS";
    QTest::newRow("eth1 dns4") << 222 << "E_Ethernet_Eth1_DNS4" << 462 << 467 << "DNS";
    QTest::newRow("eth1 host") << 222 << "E_Ethernet_Eth1_HostName" << 468 << 469 << "Host Name";
    QTest::newRow("ntp") << 222 << "E_NTP_Server_URL" << 471 << 472 << "Server URL";
    QTest::newRow("mqtt port") << 0 << "E_MQTT_Broker_Port" << 474 << 475 << "Port";
    QTest::newRow("mqtt ca") << 0 << "E_MQTT_Broker_CA_Cert" << 484 << 485
                             << "Client Authentication CA Cert.";
    QTest::newRow("mqtt persistence")
        << 0 << "E_MQTT_Broker_Client_Persistence" << 487 << 488 << "Client Persistence [Hours]";
    QTest::newRow("slave gat") << 7 << "E_ModbusTCPSlave_GAT1" << 536 << 538 << "Gateway";
    QTest::newRow("slave read input") << 7 << "CB_ModbusTCPSlave_ReadInput" << 544 << 545
                                      << "Read with Input Register / Status Function";
    QTest::newRow("bacnet ip") << 9 << "E_BACnet_IP_Slave_IP2" << 562 << 564 << "IP Address";
    QTest::newRow("bacnet network")
        << 9 << "E_BACnet_MSTP_Slave_Network" << 598 << 599 << "NetWork";
    QTest::newRow("bacnet desc") << 9 << "CB_BACnet_Slave_Desc_32_Chars" << 600 << 601
                                 << "BACnet description up to 32 chars";
    QTest::newRow("conn name") << 7 << "E_EthConn_Device_Name" << 652 << 653
                               << "Device Name (Hostname)";
    QTest::newRow("conn wifi") << 7 << "CB_EthConn_En_DHCP_WiFi" << 656 << 657
                               << "Obtain an IP Address Automatically (DHCP for Wi-Fi Connection)";
    QTest::newRow("conn sec dns") << 7 << "E_EthConn_Sec_DNS_IP4" << 665 << 669 << "Secondary DNS";
    // The trailing space is part of the expected table text.
    QTest::newRow("sim") << 222 << "CB_GSM_GPRS_En_Physical_SIM" << 671 << 672
                         << "Enable Physical SIM ";
    QTest::newRow("esim net mode")
        << 222 << "CB_GSM_GPRS_NetWork_Mode_eSIM" << 689 << 690 << "Network Mode eSIM";
    QTest::newRow("esim password")
        << 222 << "E_GSM_GPRS_Password_eSIM" << 693 << 694 << "Password eSIM";
    QTest::newRow("vpn if") << 222 << "CB_VPN_Associate_Interface" << 698 << 699
                            << "Associated Interface";
    // For the PROFINET master rows the hint entry is lower than the caption entry (707 and 703),
    // so entries are not assigned in caption-then-hint order.
    QTest::newRow("master ip") << 27 << "E_PROFINET_Master_IP1" << 707 << 703 << "IP Address";
    QTest::newRow("master sm4") << 27 << "E_PROFINET_Master_SM4" << 712 << 711 << "SubNet Mask";
    QTest::newRow("master gat box") << 27 << "CB_PROFINET_Master_GAT" << 713 << 714 << "Gateway";
    QTest::newRow("master station")
        << 27 << "E_PROFINET_Master_NameStation" << 719 << 720 << "Name of Station";
    QTest::newRow("pn port") << 222 << "E_PROFINET_TunnelPort" << 738 << 739 << "Tunneling Port";
    QTest::newRow("pn diag box") << 222 << "CB_PROFINET_Diagnostic" << 746 << 747 << "Diagnostic";
    QTest::newRow("pn diag") << 222 << "E_PROFINET_Diagnostic" << 0 << 748 << "";
    QTest::newRow("mm cyclic") << 103 << "E_ModbusTCPMaster_CyclicDelay" << 809 << 810
                               << "Cyclic Delay (ms)";
    QTest::newRow("rest protocol")
        << 103 << "CB_HTTPREST_Prot" << 832 << 833 << "Enabled Protocols";
    QTest::newRow("rest key") << 103 << "RE_HTTPREST_TLS_Key" << 839 << 840 << "TLS Key";
    QTest::newRow("client box") << 222 << "CB_HTTP_REST_Client_Diagnostic" << 870 << 871
                                << "Diagnostic";
    QTest::newRow("client position") << 222 << "E_HTTP_REST_Client_Diagnostic" << 0 << 872 << "";
}

void TestParGenLayout::texts()
{
    QFETCH(int, type);
    QFETCH(QString, control);
    QFETCH(int, caption);
    QFETCH(QString, captionText);
    const Pages pages = build(ParGenValues(type));
    // findRow looks up the row that holds the named control, so for an octet such as IP4 it
    // returns the whole address row.
    const Row *r = findRow(pages, control);
    QVERIFY(r);
    QCOMPARE(r->captionEntry, caption);
    QTEST(findControl(pages, control)->hintEntry, "hint");
    if (caption != 0)
        QCOMPARE(LanguageTable().at(caption), captionText);
    // Label names come from the control (check boxes carry their own text).
    if (r->kind == RowKind::Check || r->kind == RowKind::CheckedAddress || caption == 0)
        QVERIFY(r->label.isEmpty());
    else
        QVERIFY(r->label.startsWith("L_"));
}

void TestParGenLayout::everyKeyHasOneControl_data()
{
    QTest::addColumn<int>("type");
    for (int t : {0, 7, 9, 23, 27, 103, 222})
        QTest::addRow("%d", t) << t;
}

// Walks every panel, row and control of both pages, hidden or not. All labels, buttons and control
// names go into one set, and all panel captions, row captions, button hints and control hints into
// another, so any repeated name or language entry fails. Each control must map back through
// ParGenFields::findByControl to a field with its key. The sorted shown keys must equal the sorted
// keys of v.fields(), so each field has exactly one control, and a key with two controls shows up
// twice and fails.
void TestParGenLayout::everyKeyHasOneControl()
{
    QFETCH(int, type);
    const ParGenValues v(type);
    const Pages pages = build(v);
    QSet<QString> controls;
    QSet<int> entries;
    QStringList keysShown;
    for (const Page *page : {&pages.general, &pages.field}) {
        for (const Panel &p : page->panels) {
            QVERIFY(!entries.contains(p.captionEntry));
            entries.insert(p.captionEntry);
            for (const Row &r : p.rows) {
                if (!r.label.isEmpty()) {
                    QVERIFY2(!controls.contains(r.label), qPrintable(r.label));
                    controls.insert(r.label);
                }
                if (!r.button.isEmpty()) {
                    QVERIFY(!controls.contains(r.button));
                    controls.insert(r.button);
                }
                // Zero means no entry and is skipped for row captions and button hints.
                if (r.captionEntry) {
                    QVERIFY2(!entries.contains(r.captionEntry),
                             qPrintable(QString::number(r.captionEntry)));
                    entries.insert(r.captionEntry);
                }
                if (r.buttonHintEntry) {
                    QVERIFY(!entries.contains(r.buttonHintEntry));
                    entries.insert(r.buttonHintEntry);
                }
                for (const Control &c : r.controls) {
                    QVERIFY2(!controls.contains(c.name), qPrintable(c.name));
                    controls.insert(c.name);
                    const ParField *f = ParGenFields::findByControl(c.name);
                    QVERIFY2(f && f->key == c.key, qPrintable(c.name));
                    // Controls whose key v lacks are left out of the list rather than failing.
                    if (v.has(c.key))
                        keysShown.append(c.key);
                    // Every control must have a hint in 406 to 872, so a hint of 0 fails here.
                    QVERIFY2(c.hintEntry >= 406 && c.hintEntry <= 872, qPrintable(c.name));
                    QVERIFY2(!entries.contains(c.hintEntry), qPrintable(c.name));
                    entries.insert(c.hintEntry);
                }
            }
        }
    }
    QStringList keys;
    for (const ParField *f : v.fields())
        keys.append(f->key);
    keys.sort();
    keysShown.sort();
    QCOMPARE(keysShown, keys);
}

// nextOctet gives the control after an octet field: the next octet of its group, then the first
// octet of the next visible address group. It returns "" at the end of a chain, for a disabled
// field, or for a control that is not an octet.
void TestParGenLayout::octetChain_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QStringList>("changes");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("next");
    const QString sep = "Ethernet_Interfaces_Configuration=Separate Ethernet Interfaces";
    QTest::newRow("ip to ip") << 222 << QStringList{} << "E_Ethernet_Eth0_IP1"
                              << "E_Ethernet_Eth0_IP2";
    QTest::newRow("ip to mask") << 222 << QStringList{} << "E_Ethernet_Eth0_IP4"
                                << "E_Ethernet_Eth0_SM1";
    QTest::newRow("mask to gateway") << 222 << QStringList{} << "E_Ethernet_Eth0_SM4"
                                     << "E_Ethernet_Eth0_GAT1";
    QTest::newRow("gateway to dns") << 222 << QStringList{} << "E_Ethernet_Eth0_GAT4"
                                    << "E_Ethernet_Eth0_DNS1";
    QTest::newRow("single ends") << 222 << QStringList{} << "E_Ethernet_Eth0_DNS4"
                                 << "";
    QTest::newRow("into eth1") << 222 << QStringList{sep} << "E_Ethernet_Eth0_DNS4"
                               << "E_Ethernet_Eth1_IP1";
    // With DHCP on Eth0 the Eth0 gateway and DNS rows are hidden, so mask octet 4 jumps to Eth1
    // IP1. With a single interface the same step ends the chain (next row).
    QTest::newRow("dhcp skips gateway")
        << 222 << QStringList{sep, "Ethernet_Interfaces_Eth0_En_DHCP=1"} << "E_Ethernet_Eth0_SM4"
        << "E_Ethernet_Eth1_IP1";
    QTest::newRow("dhcp single ends")
        << 222 << QStringList{"Ethernet_Interfaces_Eth0_En_DHCP=1"} << "E_Ethernet_Eth0_SM4"
        << "";
    QTest::newRow("eth1 ends") << 222 << QStringList{sep} << "E_Ethernet_Eth1_DNS4"
                               << "";
    QTest::newRow("profinet") << 222 << QStringList{} << "E_PROFINET_IP4"
                              << "E_PROFINET_SM1";
    QTest::newRow("profinet gateway ends") << 222 << QStringList{} << "E_PROFINET_GAT4"
                                           << "";
    // Cable DHCP disables the PROFINET octets (see profinetPages), so even IP1 has no successor.
    QTest::newRow("profinet disabled")
        << 222 << QStringList{"Eth_Conn_DHCP_Cable=1"} << "E_PROFINET_IP1"
        << "";
    QTest::newRow("bacnet") << 9 << QStringList{} << "E_BACnet_IP_Slave_SM4"
                            << "E_BACnet_IP_Slave_GAT1";
    QTest::newRow("slave") << 7 << QStringList{} << "E_ModbusTCPSlave_IP2"
                           << "E_ModbusTCPSlave_IP3";
    QTest::newRow("master") << 27 << QStringList{} << "E_PROFINET_Master_SM4"
                            << "E_PROFINET_Master_GAT1";
    // Chains cross from the primary DNS group into the secondary DNS group.
    QTest::newRow("connection dns") << 103 << QStringList{} << "E_EthConn_Pri_DNS_IP4"
                                    << "E_EthConn_Sec_DNS_IP1";
    QTest::newRow("not an octet") << 222 << QStringList{} << "E_NTP_Server_URL"
                                  << "";
}

void TestParGenLayout::octetChain()
{
    QFETCH(int, type);
    QFETCH(QStringList, changes);
    QFETCH(QString, from);
    // QTEST compares the result with the "next" column of the current row.
    QTEST(nextOctet(build(valuesOf(type, changes)), from), "next");
}

// relayoutOn(key) must be true for each key in the first list; these are the keys other tests
// change to alter visibility or captions. It must be false for the keys in the second list.
void TestParGenLayout::relayoutKeys()
{
    for (const char *k : {"Select_Product_Code", "Ethernet_Interfaces_Configuration",
                          "Ethernet_Interfaces_Eth0_En_DHCP", "Ethernet_Interfaces_Eth1_En_DHCP",
                          "VPN_Enable", "HTTP_REST_En_User_Pass", "HTTP_REST_Use_Custom_Cert"})
        QVERIFY2(relayoutOn(k), k);
    // Cable DHCP takes effect at the next layout, not at the click.
    for (const char *k : {"Eth_Conn_DHCP_Cable", "GSM_GPRS_ENABLE_E_SIM",
                          "Ethernet_Interfaces_Eth0_En_GAT", "PROFINET_IP1"})
        QVERIFY2(!relayoutOn(k), k);
}

QTEST_APPLESS_MAIN(TestParGenLayout)
#include "test_par_gen_layout.moc"
