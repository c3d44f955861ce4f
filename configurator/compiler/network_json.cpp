/*
 * Turns the network parameters of ParGen.xml into network.json, or fixed defaults when there is no
 * ParGen.xml. Network_Order_Options reads the SIM options from the product order code.
 * Network_From_ParGen fills TNetwork with two Ethernet ports, the NTP server and, only when the
 * code has a SIM, the SIM settings. Network_JSON maps that to a JsonValue tree whose interfaces
 * depend on Interface_Conf and on whether any SIM is enabled. Unlike the MQTT files, the whole
 * tree is built and then given to CompileSession::writeJson.
 */
#include "network_json.h"

#include "compile_session.h"
#include "par_gen_lookup.h"

#include <QStringList>

namespace {
// Drops everything up to and including the first "-" (nothing when there is
// none) and trims the rest.
QString afterDash(const QString &text)
{
    // For example, "IP-R58-E1" gives "R58-E1". A text with no dash comes back unchanged and
    // untrimmed.
    const int dash = text.indexOf(QLatin1Char('-'));
    return dash < 0 ? text : text.mid(dash + 1).trimmed();
}

bool startsWithSegment(const QString &text, const QString &segment)
{
    // "IP" matches "IP" and "IP-R58", but not "IPX-R58".
    return text == segment || text.startsWith(segment + QLatin1Char('-'));
}

// Reads four parameters, prefix followed by 1 to 4, each with its own fallback, so fallback must
// hold four entries. With only "…_IP3" set to "5" and last octet "10", the result is 192.168.5.10.
QString address(const ParGenLookup &p, const QString &prefix, const QStringList &fallback)
{
    QStringList parts;
    for (int i = 0; i < 4; ++i)
        parts << p.value(prefix + QString::number(i + 1), fallback.at(i));
    return parts.join(QLatin1Char('.'));
}

TEthernet port(const ParGenLookup &p, const QString &name, const QString &lastOctet)
{
    // For Eth0 the keys become "Ethernet_Interfaces_Eth0_En_DHCP", "…_Eth0_IP1" and so on.
    const QString k = QStringLiteral("Ethernet_Interfaces_") + name;
    TEthernet e;
    e.EnDHCP = p.flag(k + QStringLiteral("_En_DHCP"));
    e.IP = address(p, k + QStringLiteral("_IP"), {"192", "168", "0", lastOctet});
    e.SM = address(p, k + QStringLiteral("_SM"), {"255", "255", "255", "0"});
    e.EnGAT = p.flag(k + QStringLiteral("_En_GAT"));
    // The gateway and DNS addresses are read only when their flag is set; otherwise they stay as
    // TEthernet leaves them, and the writer sends empty text for them.
    if (e.EnGAT)
        e.GAT = address(p, k + QStringLiteral("_GAT"), {"192", "168", "0", "1"});
    e.EnDNS = p.flag(k + QStringLiteral("_En_DNS"));
    if (e.EnDNS)
        e.DNS = address(p, k + QStringLiteral("_DNS"), {"8", "8", "8", "8"});
    // Without the parameter, the host name is "Host_Eth0" or "Host_Eth1".
    e.HostName = p.value(k + QStringLiteral("_HostName"), QStringLiteral("Host_") + name);
    return e;
}

TSimStruct sim(const ParGenLookup &p, const QString &prefix)
{
    TSimStruct s;
    // An empty prefix means the physical SIM, with keys such as GSM_GPRS_PIN. "E_SIM_" gives
    // GSM_GPRS_E_SIM_PIN, and the enable flag is named separately.
    s.EnabledSim =
        p.flag(QStringLiteral("GSM_GPRS_ENABLE_")
               + (prefix.isEmpty() ? QStringLiteral("PHYSICAL_SIM") : QStringLiteral("E_SIM")));
    s.Pin = p.value(QStringLiteral("GSM_GPRS_") + prefix + QStringLiteral("PIN"), QString());
    s.APN = p.value(QStringLiteral("GSM_GPRS_") + prefix + QStringLiteral("APN"), QString());
    s.User = p.value(QStringLiteral("GSM_GPRS_") + prefix + QStringLiteral("USERNAME"), QString());
    s.Password =
        p.value(QStringLiteral("GSM_GPRS_") + prefix + QStringLiteral("PASSWORD"), QString());
    // Only the exact text "4G Only" gives lte_only; any other value, another letter case or an
    // absent parameter gives "all".
    s.NetMode = p.value(QStringLiteral("GSM_GPRS_") + prefix + QStringLiteral("NETWORK_MODE"))
                        == QStringLiteral("4G Only")
                    ? QStringLiteral("lte_only")
                    : QStringLiteral("all");
    return s;
}
} // namespace

NetworkOrderOptions Network_Order_Options(const QString &orderCode)
{
    NetworkOrderOptions o;
    // Trace: "abc-ip-r58-e1" becomes "ABC-IP-R58-E1", then "IP-R58-E1"; the IP variant is skipped
    // to "R58-E1", which sets SimPresent, and the remaining "E1" sets eSimPresent. A code without
    // a dash gives neither.
    QString rest = orderCode.toUpper().trimmed();
    if (!rest.contains(QLatin1Char('-')))
        return o;
    rest = afterDash(rest);
    // The interface variant of the BACnet and serial types stands before the
    // option set; reading past it keeps their cellular option.
    for (const char *variant : {"IP", "MSTP", "2", "5"})
        if (startsWithSegment(rest, QLatin1String(variant))) {
            rest = afterDash(rest);
            break;
        }
    // A prefix test, so "R580" also counts. For "ABC-R58" the last afterDash finds no dash and
    // keeps "R58", so eSimPresent stays false.
    if (rest.startsWith(QLatin1String("R58"))) {
        o.SimPresent = true;
        rest = afterDash(rest);
        o.eSimPresent = rest.startsWith(QLatin1Char('E'));
    }
    return o;
}

TNetwork Network_Defaults()
{
    TNetwork n;
    // 1 selects the single, bridged interface; Eth1 starts as a copy of Eth0 with only its IP
    // changed.
    n.Interface_Conf = 1;
    n.Eth0.IP = QStringLiteral("192.168.2.206");
    n.Eth0.SM = QStringLiteral("255.255.255.0");
    n.Eth0.DNS = QStringLiteral("8.8.8.8");
    n.Eth0.GAT = QStringLiteral("192.168.2.1");
    n.Eth1 = n.Eth0;
    n.Eth1.IP = QStringLiteral("192.168.2.207");
    n.Ntp_Server = QStringLiteral("pool.ntp.org");
    return n;
}

TNetwork Network_From_ParGen(const ParGenLookup &p)
{
    TNetwork n;
    // Without an order code, SimPresent and eSimPresent keep their TNetwork defaults.
    if (const auto code = p.value(QStringLiteral("Select_Product_Code"))) {
        const NetworkOrderOptions o = Network_Order_Options(*code);
        n.SimPresent = o.SimPresent;
        n.eSimPresent = o.eSimPresent;
    }
    n.Ntp_Server = p.value(QStringLiteral("NTP_Server_URL"), QStringLiteral("pool.ntp.org"));
    const QString conf = p.value(QStringLiteral("Ethernet_Interfaces_Configuration"),
                                 QStringLiteral("Single Ethernet Interface"));
    // Only "Separate Ethernet Interfaces", in any letter case and trimmed, gives 0; anything else,
    // the default text included, gives 1.
    n.Interface_Conf =
        conf.toUpper().trimmed() == QLatin1String("SEPARATE ETHERNET INTERFACES") ? 0 : 1;
    n.Eth0 = port(p, QStringLiteral("Eth0"), QStringLiteral("10"));
    n.Eth1 = port(p, QStringLiteral("Eth1"), QStringLiteral("11"));
    // The eSIM settings are read only when both a SIM and an eSIM are present.
    if (n.SimPresent) {
        n.Sim = sim(p, QString());
        if (n.eSimPresent)
            n.eSim = sim(p, QStringLiteral("E_SIM_"));
    }
    return n;
}

namespace {
JsonValue pair(const QString &ip, const QString &sm)
{
    JsonValue o = JsonValue::object();
    o.add(QStringLiteral("ip"), JsonValue::string(ip));
    o.add(QStringLiteral("sm"), JsonValue::string(sm));
    return o;
}

// With DHCP, the single entry holds empty ip and sm; with a static address, it holds the
// configured pair.
JsonValue ipAddresses(const TEthernet &e)
{
    JsonValue a = JsonValue::array();
    a.append(e.EnDHCP ? pair(QString(), QString()) : pair(e.IP, e.SM));
    return a;
}

// The opposite of ipAddresses: under DHCP the configured address is the one used when no lease is
// obtained, and with a static address both are empty.
JsonValue ipIfNoLease(const TEthernet &e)
{
    return e.EnDHCP ? pair(e.IP, e.SM) : pair(QString(), QString());
}

// A disabled DNS, gateway or, without DHCP, host name is written as an empty string, never as
// null.
QString dns(const TEthernet &e)
{
    return e.EnDNS ? e.DNS : QString();
}

QString gateway(const TEthernet &e)
{
    return e.EnGAT ? e.GAT : QString();
}

QString hostname(const TEthernet &e)
{
    return e.EnDHCP ? e.HostName : QString();
}

JsonValue separatePort(const TEthernet &e, int index)
{
    JsonValue o = JsonValue::object();
    // address_methods is always an empty array.
    o.add(QStringLiteral("address_methods"), JsonValue::array());
    // The device reads eth1's "cellular" as the text "null", eth0's as null.
    o.add(QStringLiteral("cellular"),
          index == 0 ? JsonValue::null() : JsonValue::string(QStringLiteral("null")));
    o.add(QStringLiteral("dhcp"), JsonValue::boolean(e.EnDHCP));
    o.add(QStringLiteral("dns"), JsonValue::string(dns(e)));
    o.add(QStringLiteral("gateway"), JsonValue::string(gateway(e)));
    o.add(QStringLiteral("gateway_metric"), JsonValue::number(5));
    o.add(QStringLiteral("hostname"), JsonValue::string(hostname(e)));
    // index 0 gives if_name "eth0" and name "Ethernet 0".
    o.add(QStringLiteral("if_name"), JsonValue::string(QStringLiteral("eth%1").arg(index)));
    o.add(QStringLiteral("ip_addresses"), ipAddresses(e));
    o.add(QStringLiteral("ip_if_no_lease"), ipIfNoLease(e));
    o.add(QStringLiteral("name"), JsonValue::string(QStringLiteral("Ethernet %1").arg(index)));
    o.add(QStringLiteral("type"), JsonValue::string(QStringLiteral("ethernet")));
    return o;
}

// The bridged interface br0 uses only Eth0's settings, so Eth1's values are ignored in this mode.
JsonValue bridgedPort(const TEthernet &e)
{
    JsonValue o = JsonValue::object();
    o.add(QStringLiteral("dhcp"), JsonValue::boolean(e.EnDHCP));
    o.add(QStringLiteral("gateway_metric"), JsonValue::number(5));
    o.add(QStringLiteral("hostname"), JsonValue::string(hostname(e)));
    o.add(QStringLiteral("if_name"), JsonValue::string(QStringLiteral("br0")));
    o.add(QStringLiteral("dns"), JsonValue::string(dns(e)));
    o.add(QStringLiteral("gateway"), JsonValue::string(gateway(e)));
    o.add(QStringLiteral("ip_addresses"), ipAddresses(e));
    o.add(QStringLiteral("ip_if_no_lease"), ipIfNoLease(e));
    o.add(QStringLiteral("name"), JsonValue::string(QStringLiteral("Ethernet")));
    o.add(QStringLiteral("type"), JsonValue::string(QStringLiteral("ethernet")));
    return o;
}

JsonValue simEntry(const char *type, const TSimStruct &s)
{
    JsonValue o = JsonValue::object();
    o.add(QStringLiteral("type"), JsonValue::string(QLatin1String(type)));
    o.add(QStringLiteral("apn"), JsonValue::string(s.APN));
    o.add(QStringLiteral("pin"), JsonValue::string(s.Pin));
    o.add(QStringLiteral("username"), JsonValue::string(s.User));
    o.add(QStringLiteral("password"), JsonValue::string(s.Password));
    return o;
}

JsonValue cellularPort(const TNetwork &n)
{
    JsonValue cellular = JsonValue::object();
    // active_sim is 1 only when an eSIM is present and enabled, otherwise 0.
    cellular.add(QStringLiteral("active_sim"),
                 JsonValue::number(n.eSimPresent && n.eSim.EnabledSim ? 1 : 0));
    JsonValue sims = JsonValue::array();
    // The physical card entry is always listed, and the eSIM entry follows only when the order
    // code has one.
    sims.append(simEntry("card", n.Sim));
    if (n.eSimPresent)
        sims.append(simEntry("esim", n.eSim));
    cellular.add(QStringLiteral("sim"), std::move(sims));
    // network_mode is taken from the physical SIM alone.
    cellular.add(QStringLiteral("network_mode"), JsonValue::string(n.Sim.NetMode));

    JsonValue o = JsonValue::object();
    o.add(QStringLiteral("name"), JsonValue::string(QStringLiteral("Cellular")));
    o.add(QStringLiteral("type"), JsonValue::string(QStringLiteral("cellular")));
    o.add(QStringLiteral("if_name"), JsonValue::string(QStringLiteral("usb0")));
    o.add(QStringLiteral("ip_addresses"), JsonValue::array());
    o.add(QStringLiteral("dhcp"), JsonValue::boolean(true));
    o.add(QStringLiteral("cellular"), std::move(cellular));
    o.add(QStringLiteral("gateway_metric"), JsonValue::number(5));
    return o;
}
} // namespace

JsonValue Network_JSON(const TNetwork &n)
{
    JsonValue interfaces = JsonValue::object();
    if (n.Interface_Conf == 0) {
        interfaces.add(QStringLiteral("eth0"), separatePort(n.Eth0, 0));
        interfaces.add(QStringLiteral("eth1"), separatePort(n.Eth1, 1));
    } else {
        interfaces.add(QStringLiteral("eth0-eth1"), bridgedPort(n.Eth0));
    }
    // The cellular interface appears only with a SIM option and at least one enabled SIM.
    if (n.SimPresent && (n.Sim.EnabledSim || n.eSim.EnabledSim))
        interfaces.add(QStringLiteral("usb0"), cellularPort(n));

    QString name;
    // "Mobile Internet" is chosen whenever the order code has a SIM, even if no SIM is enabled and
    // usb0 is left out.
    if (n.SimPresent)
        name = QStringLiteral("Mobile Internet");
    else if (n.Interface_Conf == 0)
        name = QStringLiteral("Separate Ethernet interfaces");
    else
        name = QStringLiteral("Single Ethernet interface");

    JsonValue combination = JsonValue::object();
    combination.add(QStringLiteral("interfaces"), std::move(interfaces));
    combination.add(QStringLiteral("name"), JsonValue::string(name));
    JsonValue root = JsonValue::object();
    root.add(QStringLiteral("interface_combination"), std::move(combination));
    root.add(QStringLiteral("ntp_server"), JsonValue::string(n.Ntp_Server));
    return root;
}

bool Save_Network_JSON(CompileSession &session)
{
    const ParGenLookup *parGen = nullptr;
    QString error;
    // When ParGen.xml cannot be read, the failure is reported and no file is written.
    if (!session.parGen(&parGen, &error)) {
        session.fail(
            QStringLiteral("network.json not written: ParGen.xml cannot be read: %1").arg(error));
        return false;
    }
    // Without a ParGen.xml the fixed defaults are written, so the file exists even for a project
    // with no parameters.
    const TNetwork network = parGen->exists() ? Network_From_ParGen(*parGen) : Network_Defaults();
    return session.writeJson(QStringLiteral("network.json"), Network_JSON(network));
}
