/*
 * Checks parameter values family by family and reports only the first rule broken, as a Result
 * holding the language entry, its message, the key at fault and that key's control name. A Checker
 * carries the values, the language table and the failure. Each family function chains its tests
 * with && and ||, so a failed test stops the rest. Controllo_Dati chains the families the same way
 * and runs only those that apply to the product type. The Ethernet check runs first and records
 * the interface addresses that later families compare against.
 */
#include "par_gen_validation.h"

#include "language_table.h"
#include "par_gen.h"
#include "par_gen_keys.h"

#include <QVariant>
#include <array>

namespace ParGenValidation {

namespace {

using Address = std::array<int, 4>;

QString key(const char *k)
{
    return QLatin1String(k);
}

// Runs the tests of one family after the other; the first failure is kept
// and every later test is skipped.
class Checker
{
public:
    // Holds references only, so the values and the language table must outlive the Checker.
    Checker(const ParGenValues &v, const LanguageTable &language)
        : m_v(v)
        , m_language(language)
    {
    }

    const Result &result() const { return m_result; }

    // Returns false so that it can end a chain written as test || fail(...). The control name is
    // empty when the key has no field table entry.
    bool fail(int entry, const QString &k, const QList<QVariant> &args = {})
    {
        m_result.ok = false;
        m_result.entry = entry;
        m_result.message = args.isEmpty() ? m_language.at(entry) : m_language.format(entry, args);
        m_result.key = k;
        const ParField *f = ParGenFields::find(k);
        m_result.control = f ? f->control : QString();
        return false;
    }

    int number(const QString &k) const { return m_v.number(k); }
    bool flag(const char *k) const { return m_v.flag(key(k)); }

    // The bounds are inclusive: a port of 65536 against 0..65535 fails with the given entry.
    bool range(const char *k, int low, int high, int entry, const QList<QVariant> &args = {})
    {
        const int n = number(key(k));
        return (n >= low && n <= high) || fail(entry, key(k), args);
    }

    // Octet rule: parts first to fourth, each in 0..255 with its own entry.
    bool octets(const char *prefix, int firstEntry, Address *out = nullptr)
    {
        // groupKeys() must yield at least four keys. If the third part is 300, the failure is
        // firstEntry + 2 at keys[2], and out holds only the parts read before it.
        const QStringList keys = ParGenFields::groupKeys(key(prefix));
        for (int i = 0; i < 4; ++i) {
            const int n = number(keys[i]);
            if (n < 0 || n > 255)
                return fail(firstEntry + i, keys[i]);
            if (out)
                (*out)[i] = n;
        }
        return true;
    }

    // Reads the parts without range checks; subnet() calls it only after octets() has passed.
    Address addressOf(const char *prefix) const
    {
        const QStringList keys = ParGenFields::groupKeys(key(prefix));
        Address a{};
        for (int i = 0; i < 4; ++i)
            a[i] = number(keys[i]);
        return a;
    }

    // Address and gateway must lie in the same subnet, part by part.
    bool subnet(const char *ip, const char *mask, const char *gateway, int entry)
    {
        const Address a = addressOf(ip), m = addressOf(mask), g = addressOf(gateway);
        for (int i = 0; i < 4; ++i)
            if ((a[i] & m[i]) != (g[i] & m[i]))
                return fail(entry, ParGenFields::groupKeys(key(gateway)).at(i));
        return true;
    }

    bool notBlank(const char *k, int entry)
    {
        // The text is trimmed, so a value of only spaces counts as blank.
        return !m_v.value(key(k)).trimmed().isEmpty() || fail(entry, key(k));
    }

    bool differs(const Address &a, const char *prefix, int entry)
    {
        // Compares against both recorded interface addresses. The failure names the group's first
        // key, formed as the prefix followed by '1'.
        return (a != m_eth0 && a != m_eth1) || fail(entry, key(prefix) + QLatin1Char('1'));
    }

    struct Port {
        const char *dhcp, *ip, *sm, *gat, *enGat, *dns, *enDns, *host;
        int ipEntry, smEntry, gatEntry, subnetEntry, dnsEntry, hostEntry;
    };

    // IP and mask are always checked. Gateway and DNS are checked only with DHCP off and their
    // enable flags set, and the host name is required only with DHCP on. hostFirst decides whether
    // the host name is tested before the gateway and DNS or after them, which changes which entry
    // is reported when both are wrong.
    bool ethernet(const Port &p, bool hostFirst, Address &remember)
    {
        const bool dhcp = flag(p.dhcp);
        if (!octets(p.ip, p.ipEntry, &remember) || !octets(p.sm, p.smEntry))
            return false;
        if (hostFirst && dhcp && !notBlank(p.host, p.hostEntry))
            return false;
        if (!dhcp && flag(p.enGat)
            && (!octets(p.gat, p.gatEntry) || !subnet(p.ip, p.sm, p.gat, p.subnetEntry)))
            return false;
        if (!dhcp && flag(p.enDns) && !octets(p.dns, p.dnsEntry))
            return false;
        return hostFirst || !dhcp || notBlank(p.host, p.hostEntry);
    }

    bool ethernetInterfaces()
    {
        using namespace ParGenKey;
        // The integers are the language entries reported for each rule of this interface.
        const Port eth0{Eth0_En_DHCP, Eth0_IP,     Eth0_SM,       Eth0_GAT, Eth0_En_GAT,
                        Eth0_DNS,     Eth0_En_DNS, Eth0_HostName, 489,      493,
                        497,          766,         501,           505};
        const Port eth1{Eth1_En_DHCP, Eth1_IP,     Eth1_SM,       Eth1_GAT, Eth1_En_GAT,
                        Eth1_DNS,     Eth1_En_DNS, Eth1_HostName, 506,      510,
                        514,          767,         518,           522};
        // Preset so that with a single interface only Eth0's address is a real value for differs()
        // to compare against.
        m_eth1 = {255, 255, 255, 255};
        if (!ethernet(eth0, false, m_eth0))
            return false;
        // When the interfaces are not separate, only Eth0 is checked.
        return !m_v.separateInterfaces() || ethernet(eth1, true, m_eth1);
    }

    const ParGenValues &m_v;
    const LanguageTable &m_language;
    Result m_result;
    Address m_eth0{};
    Address m_eth1{};
};

bool mqttBroker(Checker &c, const ParGenValues &v)
{
    using namespace ParGenKey;
    if (!c.range(MQTT_Broker_Port, 0, 65535, 523))
        return false;
    const bool cert = !v.value(key(MQTT_Broker_Client_Certificate)).trimmed().isEmpty();
    const bool tlsKey = !v.value(key(MQTT_Broker_Client_Key)).trimmed().isEmpty();
    const bool ca = !v.value(key(MQTT_Broker_CA_Certificate)).trimmed().isEmpty();
    // Either both client certificate and key are given, or none of the three is. A CA certificate
    // alone fails, and so does a certificate without its key.
    const bool allowed = (cert && tlsKey) || (!cert && !tlsKey && !ca);
    if (!allowed) {
        // Points at the certificate when it is missing, otherwise at the key.
        const char *at = !cert ? MQTT_Broker_Client_Certificate : MQTT_Broker_Client_Key;
        return c.fail(765, key(at));
    }
    return c.range(MQTT_Broker_Client_Persistence, 0, 2000000000, 524);
}

bool restServer(Checker &c)
{
    using namespace ParGenKey;
    if (c.flag(HTTP_REST_En_User_Pass)
        && (!c.notBlank(HTTP_REST_Username, 842) || !c.notBlank(HTTP_REST_Password, 843)))
        return false;
    if (c.flag(HTTP_REST_Use_Custom_Cert)
        && (!c.notBlank(HTTP_REST_TLS_Certificate, 844) || !c.notBlank(HTTP_REST_TLS_Key, 845)))
        return false;
    return true;
}

bool restClient(Checker &c)
{
    using namespace ParGenKey;
    // Passes only when diagnostics are off or the address lies in 0..1438; 1438 is also a format
    // argument of the message.
    return !c.flag(HTTP_REST_Client_En_Diagnostic)
           || c.range(HTTP_REST_Client_Diagnostic, 0, 1438, 873, {1438});
}

bool modbusMaster(Checker &c)
{
    using namespace ParGenKey;
    // Only the gateway's octets are checked when it is enabled; there is no subnet test here.
    return c.octets(Modbus_TCP_Master_IP, 811) && c.octets(Modbus_TCP_Master_SM, 815)
           && (!c.flag(Modbus_TCP_Master_EN_GAT) || c.octets(Modbus_TCP_Master_GAT, 819))
           && c.range(Modbus_TCP_Master_TimeOut, 0, 100000, 823)
           && c.range(Modbus_TCP_Master_Cyclic, 0, 10000, 824);
}

bool modbusSlave(Checker &c)
{
    using namespace ParGenKey;
    Address ip{};
    if (!c.octets(Modbus_TCP_Slave_IP, 546, &ip) || !c.differs(ip, Modbus_TCP_Slave_IP, 768)
        || !c.octets(Modbus_TCP_Slave_SM, 550)
        || (c.flag(Modbus_TCP_Slave_EN_GAT) && !c.octets(Modbus_TCP_Slave_GAT, 554)))
        return false;
    const int port = c.number(key(Modbus_TCP_Slave_Port));
    // Port 10000 is refused even though it lies within the range.
    return (port >= 0 && port <= 65535 && port != 10000) || c.fail(558, key(Modbus_TCP_Slave_Port));
}

bool bacnetName(Checker &c, const char *k, int entry, const ParGenValues &v)
{
    return isValidBacnetName(v.value(key(k))) || c.fail(entry, key(k));
}

bool bacnetSlave(Checker &c, const ParGenValues &v)
{
    using namespace ParGenKey;
    // When OrderCode::isBacnetIp is false for the product code, only the serial settings are
    // checked; otherwise only the IP ones are.
    if (!OrderCode::isBacnetIp(v.productCode())) {
        return bacnetName(c, BACnet_Ser_NAME_STA, 861, v) && c.range(BACnet_Ser_ID, 0, 127, 862)
               && c.range(BACnet_Ser_Max_Master, 1, 127, 863)
               && c.range(BACnet_Ser_Max_Info_Frames, 1, 100, 864)
               && c.range(BACnet_Ser_DEV_IDE, 0, 4194303, 865)
               && c.range(BACnet_Ser_Network, 1, 65534, 866);
    }
    if (!c.octets(BACnet_IP, 846) || !c.octets(BACnet_SM, 850)
        || (c.flag(BACnet_EN_GAT) && !c.octets(BACnet_GAT, 854)))
        return false;
    const int port = c.number(key(BACnet_PORT));
    // Ports 10000 and 10001 are refused along with anything outside 0..65535.
    if (port < 0 || port > 65535 || port == 10000 || port == 10001)
        return c.fail(858, key(BACnet_PORT));
    return bacnetName(c, BACnet_NAME_STA, 859, v) && c.range(BACnet_DEV_IDE, 0, 4194303, 860);
}

bool profinetDevice(Checker &c, const ShownFields &shown)
{
    using namespace ParGenKey;
    Address ip{};
    if (!c.octets(PROFINET_IP, 749, &ip) || !c.differs(ip, PROFINET_IP, 868)
        || !c.octets(PROFINET_SM, 753) || (c.flag(PROFINET_EN_GAT) && !c.octets(PROFINET_GAT, 757)))
        return false;
    // The tunnel port is checked only when the layout shows it. Its range starts at 1 and excludes
    // the listed ports.
    if (shown.profinetTunnelPort) {
        const int port = c.number(key(PROFINET_PORT));
        const bool reserved = port == 5000 || port == 10000 || port == 10001 || port == 34962
                              || port == 34963 || port == 34964;
        if (port < 1 || port > 65535 || reserved)
            return c.fail(761, key(PROFINET_PORT));
    }
    if (!c.range(PROFINET_NB_IN, 0, 1438, 762, {1438})
        || !c.range(PROFINET_NB_OUT, 0, 1438, 763, {1438}))
        return false;
    if (shown.profinetDiagnostic && c.flag(PROFINET_ENABLE_DIAGNOSTIC)) {
        // NB_OUT has already passed 0..1438 at this point. With NB_OUT 100 the diagnostic address
        // must lie in 0..92, and below 8 the last allowed value is negative, so every address
        // fails.
        const int last = c.number(key(PROFINET_NB_OUT)) - 8;
        return c.range(PROFINET_DIAGNOSTIC_ADDRESS, 0, last, 764, {last});
    }
    return true;
}

bool profinetMaster(Checker &c, const ParGenValues &v)
{
    using namespace ParGenKey;
    if (!c.octets(PROFINET_Master_IP, 776) || !c.octets(PROFINET_Master_SM, 780)
        || (c.flag(PROFINET_Master_EN_GAT) && !c.octets(PROFINET_Master_GAT, 784)))
        return false;
    const QString name = v.value(key(PROFINET_Master_NAME_STA));
    // An empty name needs its own entry, because isValidStationName() accepts an empty string.
    if (name.isEmpty())
        return c.fail(788, key(PROFINET_Master_NAME_STA));
    return isValidStationName(name) || c.fail(789, key(PROFINET_Master_NAME_STA));
}

bool applies(ParFamily family, const ParGenValues &v)
{
    return ParGenFields::familyApplies(family, v.productType());
}

} // namespace

Result Controllo_Dati(const ParGenValues &v, const LanguageTable &language,
                      const ShownFields &shown)
{
    // The chain's bool is discarded because the Checker's result already records any failure.
    Checker c(v, language);
    (void)(c.ethernetInterfaces() && (!applies(ParFamily::MqttBroker, v) || mqttBroker(c, v))
           && (!applies(ParFamily::RestServer, v) || restServer(c))
           && (!applies(ParFamily::RestClient, v) || restClient(c))
           && (!applies(ParFamily::ModbusTcpMaster, v) || modbusMaster(c))
           && (!applies(ParFamily::ModbusTcpSlave, v) || modbusSlave(c))
           && (!applies(ParFamily::BacnetSlave, v) || bacnetSlave(c, v))
           && (!applies(ParFamily::ProfinetDevice, v) || profinetDevice(c, shown))
           && (!applies(ParFamily::ProfinetMaster, v) || profinetMaster(c, v)));
    return c.result();
}

int readNumber(const QString &text)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok, 10);
    // " 42 " gives 42, while "4a" and empty text give -1; -1 lies outside every range and octet
    // limit in this file.
    return ok ? n : -1;
}

bool isValidBacnetName(const QString &name)
{
    for (const QChar ch : name) {
        const ushort u = ch.unicode();
        // Only ASCII digits and letters pass, and an empty name passes.
        const bool ok = (u >= '0' && u <= '9') || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z');
        if (!ok)
            return false;
    }
    return true;
}

bool isValidStationName(const QString &name)
{
    for (const QChar ch : name) {
        const ushort u = ch.unicode();
        // Only lowercase ASCII letters, digits, '-' and '.' pass, so an uppercase letter fails.
        const bool ok = (u >= '0' && u <= '9') || (u >= 'a' && u <= 'z') || u == '-' || u == '.';
        if (!ok)
            return false;
    }
    return true;
}

} // namespace ParGenValidation
