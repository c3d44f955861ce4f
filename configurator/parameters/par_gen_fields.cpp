/*
 * Builds the table of every communication parameter any product can have, once, and answers
 * lookups in it. buildTable() fills one list through TableBuilder, family by family; the order of
 * the calls is the file order of the keys, and each descriptor takes the family set most recently.
 * forType() filters the table by familyApplies() for one product type, and find() and
 * findByControl() index it by key and by control name. Every pointer handed out points into the
 * function-static table, which is never modified after it is built, so the pointers stay valid for
 * the rest of the program.
 */
#include "par_gen_fields.h"

#include "product_catalogue.h"

#include <QHash>

namespace {

// Appends the descriptors of one family in file order; address groups are
// given once in dotted form and expanded into their four octets.
class TableBuilder
{
public:
    // Appends into the caller's list, which must outlive the builder.
    explicit TableBuilder(QList<ParField> &out)
        : m_out(out)
    {
    }

    // The family carries forward: every descriptor appended after this call takes it until the
    // next call. Before any call it is ProductCode.
    void family(ParFamily f) { m_family = f; }

    // Text keys store their optional input limits on the descriptor: a maximum length (0 when the
    // call gives none), digits only and lower case. The two default texts fill the new-project and
    // key-missing columns.
    void text(const char *key, const char *control, const char *newProject, const char *keyMissing,
              int maxLength = 0, bool digitsOnly = false, bool lowerCase = false)
    {
        ParField f = make(key, control, ParEncoding::Text, newProject, keyMissing);
        f.maxLength = maxLength;
        f.digitsOnly = digitsOnly;
        f.lowerCase = lowerCase;
        m_out.append(f);
    }

    // A flag starts as "0" in both columns, so a new project and a missing key both read as
    // unchecked.
    void flag(const char *key, const char *control)
    {
        m_out.append(make(key, control, ParEncoding::Flag, "0", "0"));
    }

    void list(const char *key, const char *control, const QStringList &items,
              const char *newProject, const char *keyMissing)
    {
        ParField f = make(key, control, ParEncoding::ItemText, newProject, keyMissing);
        f.items = items;
        m_out.append(f);
    }

    // The default of an item-index key is a list position given as text and is the same in both
    // columns.
    void index(const char *key, const char *control, const QStringList &items,
               const char *defaultIndex)
    {
        ParField f = make(key, control, ParEncoding::ItemIndex, defaultIndex, defaultIndex);
        f.items = items;
        m_out.append(f);
    }

    void address(const char *keyPrefix, const char *controlPrefix, const char *newProject,
                 const char *keyMissing)
    {
        const QStringList np = QString::fromLatin1(newProject).split(QLatin1Char('.'));
        const QStringList km = QString::fromLatin1(keyMissing).split(QLatin1Char('.'));
        for (int i = 0; i < 4; ++i) {
            const QString n = QString::number(i + 1);
            ParField f;
            f.key = QLatin1String(keyPrefix) + n;
            f.control = QLatin1String(controlPrefix) + n;
            f.family = m_family;
            f.encoding = ParEncoding::Octet;
            f.newProject = np.value(i);
            f.keyMissing = km.value(i);
            f.groupPrefix = QLatin1String(keyPrefix);
            f.octet = i + 1;
            m_out.append(f);
        }
    }

private:
    // Fills the fields shared by every encoding, converting the Latin-1 literals to QString.
    ParField make(const char *key, const char *control, ParEncoding encoding,
                  const char *newProject, const char *keyMissing) const
    {
        ParField f;
        f.key = QLatin1String(key);
        f.control = QLatin1String(control);
        f.family = m_family;
        f.encoding = encoding;
        f.newProject = QString::fromLatin1(newProject);
        f.keyMissing = QString::fromLatin1(keyMissing);
        return f;
    }

    QList<ParField> &m_out;
    ParFamily m_family = ParFamily::ProductCode;
};

// Builds one port's names from a key stem and a control stem. For port 0, key("_En_DHCP") gives
// "Ethernet_Interfaces_Eth0_En_DHCP" and ctl("CB_", "_Enable_DHCP") gives
// "CB_Ethernet_Eth0_Enable_DHCP". The QByteArray temporaries behind each constData() live until
// the end of their statement, and the builder copies the text into QStrings before it returns. The
// family is not set here, so these entries keep the caller's (Ethernet).
void addEthernet(TableBuilder &t, int port, const char *ipNew, const char *ipMissing,
                 const char *gatNew, const char *gatMissing)
{
    const QByteArray k = "Ethernet_Interfaces_Eth" + QByteArray::number(port);
    const QByteArray c = "Ethernet_Eth" + QByteArray::number(port);
    auto key = [&](const char *s) { return QByteArray(k + s); };
    auto ctl = [&](const char *kind, const char *s) { return QByteArray(kind + c + s); };
    t.flag(key("_En_DHCP").constData(), ctl("CB_", "_Enable_DHCP").constData());
    t.address(key("_IP").constData(), ctl("E_", "_IP").constData(), ipNew, ipMissing);
    t.address(key("_SM").constData(), ctl("E_", "_SM").constData(), "255.255.255.0",
              "255.255.255.0");
    t.address(key("_GAT").constData(), ctl("E_", "_GAT").constData(), gatNew, gatMissing);
    t.flag(key("_En_GAT").constData(), ctl("CB_", "_En_GAT").constData());
    t.address(key("_DNS").constData(), ctl("E_", "_DNS").constData(), "8.8.8.8", "8.8.8.8");
    t.flag(key("_En_DNS").constData(), ctl("CB_", "_En_DNS").constData());
    const QByteArray host = "Host_Eth" + QByteArray::number(port);
    // The default host name follows the port number, for example "Host_Eth1".
    t.text(key("_HostName").constData(), ctl("E_", "_HostName").constData(), host.constData(),
           host.constData());
}

// Appends the Services keys: NTP, the physical and eSIM mobile settings, VPN and the Ethernet
// connection block. Both PINs are limited to 8 digits and the user names and passwords to 32
// characters.
void addServices(TableBuilder &t)
{
    const QStringList netModes{QStringLiteral("All"), QStringLiteral("4G Only")};
    const QStringList ports{QStringLiteral("Ethernet 0"), QStringLiteral("Ethernet 1")};
    t.family(ParFamily::Services);
    t.text("NTP_Server_URL", "E_NTP_Server_URL", "pool.ntp.org", "pool.ntp.org");
    t.flag("GSM_GPRS_ENABLE_PHYSICAL_SIM", "CB_GSM_GPRS_En_Physical_SIM");
    t.text("GSM_GPRS_PIN", "E_GSM_GPRS_PIN", "", "", 8, true);
    t.text("GSM_GPRS_APN", "E_GSM_GPRS_APN", "", "");
    t.text("GSM_GPRS_USERNAME", "E_GSM_GPRS_UserName", "", "", 32);
    t.text("GSM_GPRS_PASSWORD", "E_GSM_GPRS_Password", "", "", 32);
    t.list("GSM_GPRS_NETWORK_MODE", "CB_GSM_GPRS_NetWork_Mode", netModes, "All", "All");
    t.flag("GSM_GPRS_ENABLE_E_SIM", "CB_GSM_GPRS_En_E_SIM");
    t.text("GSM_GPRS_E_SIM_PIN", "E_GSM_GPRS_PIN_eSIM", "", "", 8, true);
    t.text("GSM_GPRS_E_SIM_APN", "E_GSM_GPRS_APN_eSIM", "", "");
    t.text("GSM_GPRS_E_SIM_USERNAME", "E_GSM_GPRS_UserName_eSIM", "", "", 32);
    t.text("GSM_GPRS_E_SIM_PASSWORD", "E_GSM_GPRS_Password_eSIM", "", "", 32);
    t.list("GSM_GPRS_E_SIM_NETWORK_MODE", "CB_GSM_GPRS_NetWork_Mode_eSIM", netModes, "All", "All");
    t.flag("VPN_Enable", "CB_VPN_Enable");
    t.list("VPN_Associated_Interface", "CB_VPN_Associate_Interface", ports, "Ethernet 0",
           "Ethernet 0");
    t.text("Eth_Conn_Device_Name", "E_EthConn_Device_Name", "", "", 31);
    t.flag("Eth_Conn_DHCP_Cable", "CB_EthConn_En_DHCP_Cable");
    t.flag("Eth_Conn_DHCP_WiFi", "CB_EthConn_En_DHCP_WiFi");
    t.flag("Eth_Conn_Enable_DNS", "CB_EthConn_Enable_DNS");
    t.address("Eth_Conn_Primary_DNS", "E_EthConn_Pri_DNS_IP", "8.8.8.8", "8.8.8.8");
    t.address("Eth_Conn_Secondary_DNS", "E_EthConn_Sec_DNS_IP", "8.8.4.4", "8.8.8.8");
}

// The field protocols on Ethernet share the shape address, mask, gateway and
// gateway box; their defaults differ only for the PROFINET master.
void addFieldAddress(TableBuilder &t, const char *key, const char *control, const char *ip,
                     const char *gatBox, const char *gatControl)
{
    // The prefixes take "IP", "SM" and "GAT" and then the octet number, for example
    // "Modbus_TCP_Master_IP1" and "E_ModbusTCPMaster_IP1". The gateway box is passed whole because
    // its key and control names do not follow the prefix.
    const QByteArray k(key);
    const QByteArray c(control);
    t.address((k + "IP").constData(), (c + "IP").constData(), ip, ip);
    t.address((k + "SM").constData(), (c + "SM").constData(), "255.255.255.0", "255.255.255.0");
    t.address((k + "GAT").constData(), (c + "GAT").constData(), "192.168.0.1", "192.168.0.1");
    t.flag(gatBox, gatControl);
}

// Each protocol's block starts by setting its family. familyApplies() compares fieldSide() with a
// different value for each of these five families, so at most one of the blocks applies to a given
// product type.
void addFieldProtocols(TableBuilder &t)
{
    t.family(ParFamily::ModbusTcpMaster);
    addFieldAddress(t, "Modbus_TCP_Master_", "E_ModbusTCPMaster_", "192.168.0.5",
                    "Modbus_TCP_Master_EN_GAT", "CB_ModbusTCPMaster_En_GAT");
    t.text("Modbus_TCP_Master_TimeOut", "E_ModbusTCPMaster_TimeOut", "1000", "1000");
    t.text("Modbus_TCP_Master_Cyclic", "E_ModbusTCPMaster_CyclicDelay", "100", "100");

    t.family(ParFamily::ModbusTcpSlave);
    addFieldAddress(t, "Modbus_TCP_Slave_", "E_ModbusTCPSlave_", "192.168.0.5",
                    "Modbus_TCP_Slave_EN_GAT", "CB_ModbusTCPSlave_En_GAT");
    t.text("Modbus_TCP_Slave_Port", "E_ModbusTCPSlave_Port", "502", "502");
    t.flag("Modbus_TCP_Slave_Read_Input_Register", "CB_ModbusTCPSlave_ReadInput");

    t.family(ParFamily::BacnetSlave);
    addFieldAddress(t, "BACnet_", "E_BACnet_IP_Slave_", "192.168.0.5", "BACnet_EN_GAT",
                    "CB_BACnet_IP_Slave_GAT");
    t.text("BACnet_PORT", "E_BACnet_IP_Slave_Port", "47808", "47808");
    // BACnet station names are limited to 15 characters and marked for lower case; the same limits
    // are given to the MS/TP Max Master and Device Instance texts.
    t.text("BACnet_NAME_STA", "E_BACnet_IP_Slave_Device_Name", "devicename1", "devicename1", 15,
           false, true);
    t.text("BACnet_DEV_IDE", "E_BACnet_IP_Slave_Device_Identifier", "1", "1");
    t.index("BACnet_Ser_Baudrate", "CB_BACnet_MSTP_Slave_Baudrate",
            {QStringLiteral("9600"), QStringLiteral("19200"), QStringLiteral("38400"),
             QStringLiteral("57600"), QStringLiteral("76800"), QStringLiteral("115200")},
            "3");
    t.index("BACnet_Ser_Parity", "CB_BACnet_MSTP_Slave_Parity",
            {QStringLiteral("NONE"), QStringLiteral("ODD"), QStringLiteral("EVEN")}, "0");
    t.text("BACnet_Ser_ID", "E_BACnet_MSTP_Slave_MAC_Address", "0", "0");
    t.text("BACnet_Ser_NAME_STA", "E_BACnet_MSTP_Slave_Device_Name", "devicename1", "devicename1",
           15, false, true);
    t.text("BACnet_Ser_Max_Master", "E_BACnet_MSTP_Slave_Max_Master", "1", "1", 15, false, true);
    t.text("BACnet_Ser_Max_Info_Frames", "E_BACnet_MSTP_Slave_Max_Info_Frame", "1", "1");
    t.text("BACnet_Ser_DEV_IDE", "E_BACnet_MSTP_Slave_Device_Instance", "1", "1", 15, false, true);
    t.text("BACnet_Ser_Network", "E_BACnet_MSTP_Slave_Network", "1", "1");
    t.flag("BACnet_Desc_Chars_Limit", "CB_BACnet_Slave_Desc_32_Chars");

    t.family(ParFamily::ProfinetDevice);
    addFieldAddress(t, "PROFINET_", "E_PROFINET_", "192.168.0.5", "PROFINET_EN_GAT",
                    "CB_PROFINET_GAT");
    t.text("PROFINET_PORT", "E_PROFINET_TunnelPort", "2000", "2000");
    t.text("PROFINET_NAME_STA", "E_PROFINET_NameStation", "devicename1", "devicename1", 15, false,
           true);
    t.text("PROFINET_NB_IN", "E_PROFINET_NByte_In", "1438", "1438");
    t.text("PROFINET_NB_OUT", "E_PROFINET_NByte_Out", "1438", "1438");
    t.flag("PROFINET_ENABLE_DIAGNOSTIC", "CB_PROFINET_Diagnostic");
    t.text("PROFINET_DIAGNOSTIC_ADDRESS", "E_PROFINET_Diagnostic", "0", "0");

    t.family(ParFamily::ProfinetMaster);
    // The PROFINET master is the only field protocol with its own default address. Its station
    // name also allows 31 characters instead of 15.
    addFieldAddress(t, "PROFINET_Master_", "E_PROFINET_Master_", "192.168.0.10",
                    "PROFINET_Master_EN_GAT", "CB_PROFINET_Master_GAT");
    t.text("PROFINET_Master_NAME_STA", "E_PROFINET_Master_NameStation", "devicename1",
           "devicename1", 31, false, true);
}

// The order of the calls below is the order of the keys in the written file.
QList<ParField> buildTable()
{
    QList<ParField> out;
    TableBuilder t(out);
    const QStringList ports{QStringLiteral("Ethernet 0"), QStringLiteral("Ethernet 1")};

    // The product code list comes from the order codes of the type; both
    // columns mean "first item of the list".
    t.family(ParFamily::ProductCode);
    t.list("Select_Product_Code", "CB_ProductCode", {}, "", "");

    t.family(ParFamily::Ethernet);
    // The two columns differ here: a new project starts with a single interface, while a file
    // lacking the key reads as separate interfaces.
    t.list("Ethernet_Interfaces_Configuration", "CB_Ethernet_Interfaces_Conf",
           {QStringLiteral("Separate Ethernet Interfaces"),
            QStringLiteral("Single Ethernet Interface")},
           "Single Ethernet Interface", "Separate Ethernet Interfaces");
    t.list("Ethernet_Interfaces_Internet", "CB_Ethernet_Internet_Interface", ports, "Ethernet 0",
           "Ethernet 0");
    // Port 1 defaults to the address after port 0 in both columns, and the two ports share their
    // gateway defaults.
    addEthernet(t, 0, "192.168.2.206", "192.168.0.10", "192.168.2.1", "192.168.0.1");
    addEthernet(t, 1, "192.168.2.207", "192.168.0.11", "192.168.2.1", "192.168.0.1");

    t.family(ParFamily::MqttBroker);
    t.text("MQTT_Broker_Port", "E_MQTT_Broker_Port", "1883", "1883");
    t.list("MQTT_Broker_Associated_Interface", "CB_MQTT_Broker_Interface",
           {QStringLiteral("All"), QStringLiteral("Ethernet 0"), QStringLiteral("Ethernet 1")},
           "All", "All");
    t.text("MQTT_Broker_Client_Certificate", "E_MQTT_Broker_Client_Cert", "", "");
    t.text("MQTT_Broker_Client_Key", "E_MQTT_Broker_Client_Cert_Key", "", "");
    t.text("MQTT_Broker_CA_Certificate", "E_MQTT_Broker_CA_Cert", "", "");
    t.text("MQTT_Broker_Client_Persistence", "E_MQTT_Broker_Client_Persistence", "10000", "10000");

    t.family(ParFamily::RestServer);
    t.flag("HTTP_REST_En_User_Pass", "CB_HTTPREST_Enable_User_Pass");
    t.text("HTTP_REST_Username", "E_HTTPREST_User", "", "", 100);
    t.text("HTTP_REST_Password", "E_HTTPREST_Pass", "", "", 100);
    t.list("HTTP_REST_Protocol", "CB_HTTPREST_Prot",
           {QStringLiteral("HTTPS"), QStringLiteral("HTTP + HTTPS")}, "HTTPS", "HTTPS");
    t.flag("HTTP_REST_Use_Custom_Cert", "CB_HTTPREST_En_Custom_TLS");
    // These two keys, like the MQTT certificate keys above, are the ones
    // ParGenEditor::certificateKey() maps the "..." buttons to.
    t.text("HTTP_REST_TLS_Certificate", "RE_HTTPREST_TLS_Cert", "", "");
    t.text("HTTP_REST_TLS_Key", "RE_HTTPREST_TLS_Key", "", "");

    t.family(ParFamily::RestClient);
    t.flag("HTTP_REST_Client_En_Diagnostic", "CB_HTTP_REST_Client_Diagnostic");
    t.text("HTTP_REST_Client_Diagnostic", "E_HTTP_REST_Client_Diagnostic", "", "", 100);

    addServices(t);
    addFieldProtocols(t);
    return out;
}

} // namespace

namespace ParGenFields {

// The table is built on the first call, and C++ initialises a function-local static only once even
// when called from several threads.
const QList<ParField> &all()
{
    static const QList<ParField> table = buildTable();
    return table;
}

// ProductCode, Ethernet and Services apply to every type; the other families depend on
// ProductIdentity. The final false covers a family value outside the listed enumerators.
bool familyApplies(ParFamily family, int type)
{
    switch (family) {
    case ParFamily::ProductCode:
    case ParFamily::Ethernet:
    case ParFamily::Services: return true;
    case ParFamily::MqttBroker: return ProductIdentity::isMqttBrokerFamily(type);
    case ParFamily::RestServer: return ProductIdentity::isRestServerFamily(type);
    case ParFamily::RestClient: return ProductIdentity::isRestClientFamily(type);
    case ParFamily::ModbusTcpMaster:
        return ProductIdentity::fieldSide(type) == FieldSide::ModbusTcpMaster;
    case ParFamily::ModbusTcpSlave:
        return ProductIdentity::fieldSide(type) == FieldSide::ModbusTcpSlave;
    case ParFamily::BacnetSlave: return ProductIdentity::fieldSide(type) == FieldSide::BacnetSlave;
    case ParFamily::ProfinetDevice:
        return ProductIdentity::fieldSide(type) == FieldSide::ProfinetDevice;
    case ParFamily::ProfinetMaster:
        return ProductIdentity::fieldSide(type) == FieldSide::ProfinetMaster;
    }
    return false;
}

// Keeps the table order, so a product's keys come out in file order.
QList<const ParField *> forType(int productType)
{
    QList<const ParField *> out;
    for (const ParField &f : all())
        if (familyApplies(f.family, productType))
            out.append(&f);
    return out;
}

// Indexes the whole table rather than one product's keys, so a key the current type lacks is still
// found. QHash::insert replaces an existing entry, so a repeated key would map to its later
// descriptor. An unknown key gives nullptr.
const ParField *find(const QString &key)
{
    static const QHash<QString, const ParField *> byKey = [] {
        QHash<QString, const ParField *> h;
        for (const ParField &f : all())
            h.insert(f.key, &f);
        return h;
    }();
    return byKey.value(key, nullptr);
}

// Works the same way as find(), indexed by control name; the "..." button names are not in the
// table and give nullptr.
const ParField *findByControl(const QString &control)
{
    static const QHash<QString, const ParField *> byControl = [] {
        QHash<QString, const ParField *> h;
        for (const ParField &f : all())
            h.insert(f.control, &f);
        return h;
    }();
    return byControl.value(control, nullptr);
}

// Follows the same naming as TableBuilder::address(): "Modbus_TCP_Slave_IP" gives
// "Modbus_TCP_Slave_IP1" to "Modbus_TCP_Slave_IP4". The prefix is not checked against the table.
QStringList groupKeys(const QString &groupPrefix)
{
    QStringList keys;
    for (int i = 1; i <= 4; ++i)
        keys.append(groupPrefix + QString::number(i));
    return keys;
}

} // namespace ParGenFields
