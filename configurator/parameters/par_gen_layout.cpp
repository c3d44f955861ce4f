/*
 * Turns the current parameter values into the Pages model for the editor. build() takes the static
 * panel lists from generalPanels() and fieldPanels(), then the layOut helpers set row and panel
 * visibility, control enabling, caption entries and panel numbers from the product type, order
 * code options and flags. Because visibility comes from the values, the pages must be built again
 * after any key for which relayoutOn() returns true. The remaining functions read the built pages:
 * octet focus chains, lookups by objectName, and the ShownFields handed to validation.
 */
#include "par_gen_layout.h"

#include "language_table.h"
#include "par_gen.h"
#include "par_gen_keys.h"
#include "par_gen_panels.h"

namespace ParGenLayout {

namespace {

QString key(const char *k)
{
    return QLatin1String(k);
}

// Returns the first row holding a control with this objectName, or nullptr. showRow and enableRow
// therefore do nothing for a name that is not found.
Row *rowOf(Panel &p, const QString &controlName)
{
    for (Row &r : p.rows)
        for (const Control &c : r.controls)
            if (c.name == controlName)
                return &r;
    return nullptr;
}

// Matches by the caption label's objectName. layOutEthernet dereferences the result directly, so
// the panel must contain the L_Ethernet_Eth0 heading.
Row *headingOf(Panel &p, const QString &label)
{
    for (Row &r : p.rows)
        if (r.kind == RowKind::Heading && r.label == label)
            return &r;
    return nullptr;
}

void showRow(Panel &p, const char *controlName, bool visible)
{
    if (Row *r = rowOf(p, QLatin1String(controlName)))
        r->visible = visible;
}

// Enables or disables every control of a row (an address group, say).
void enableRow(Panel &p, const char *controlName, bool enabled)
{
    if (Row *r = rowOf(p, QLatin1String(controlName)))
        for (Control &c : r->controls)
            c.enabled = enabled;
}

// Enables the octets of a checked address group but not its check box.
void enableOctets(Panel &p, const char *controlName, bool enabled)
{
    if (Row *r = rowOf(p, QLatin1String(controlName)))
        for (Control &c : r->controls)
            if (c.octet)
                c.enabled = enabled;
}

// DHCP turns the address into the fallback address, hides gateway and DNS
// and shows the host name; the address captions have their alternative right
// after the static ones.
void layOutPort(Panel &p, const ParGenValues &v, int port, bool shown)
{
    // n is the substring that picks out the rows of one port. For port 1 it is "Ethernet_Eth1",
    // which matches E_Ethernet_Eth1_IP1 and also the heading whose label is L_Ethernet_Eth1.
    const QString n = QStringLiteral("Ethernet_Eth%1").arg(port);
    const bool dhcp = v.flag(QStringLiteral("Ethernet_Interfaces_Eth%1_En_DHCP").arg(port));
    auto row = [&](const QString &control) { return rowOf(p, control); };
    Row *ip = row(QStringLiteral("E_%1_IP1").arg(n));
    Row *sm = row(QStringLiteral("E_%1_SM1").arg(n));
    // With DHCP the caption is the entry right after the static one. Port 0 uses 416 for IP and
    // 422 for SM; port 1 uses 445 and 451. The ip and sm rows must exist, since they are
    // dereferenced.
    const int ipCaption = port == 0 ? 415 : 444;
    const int smCaption = port == 0 ? 421 : 450;
    ip->captionEntry = dhcp ? ipCaption + 1 : ipCaption;
    sm->captionEntry = dhcp ? smCaption + 1 : smCaption;
    // A row is matched by its first control's name, or by its label when it has no controls, so
    // headings are shown and hidden with their port.
    for (Row &r : p.rows) {
        const QString first = r.controls.isEmpty() ? r.label : r.controls.first().name;
        if (!first.contains(n))
            continue;
        r.visible = shown;
    }
    if (!shown)
        return;
    // These rows are reached only for a shown port; a hidden port keeps all of its rows hidden.
    row(QStringLiteral("CB_%1_En_GAT").arg(n))->visible = !dhcp;
    row(QStringLiteral("CB_%1_En_DNS").arg(n))->visible = !dhcp;
    row(QStringLiteral("E_%1_HostName").arg(n))->visible = dhcp;
}

void layOutEthernet(Panel &p, const ParGenValues &v)
{
    // The heading caption is 411 with separate interfaces and 412 otherwise. Eth0 is always shown,
    // and Eth1 only with separate interfaces.
    const bool separate = v.separateInterfaces();
    showRow(p, "CB_Ethernet_Internet_Interface", separate);
    headingOf(p, QStringLiteral("L_Ethernet_Eth0"))->captionEntry = separate ? 411 : 412;
    layOutPort(p, v, 0, true);
    layOutPort(p, v, 1, separate);
}

void layOutMobile(Panel &p, bool eSim)
{
    for (const char *c :
         {"CB_GSM_GPRS_En_Physical_SIM", "CB_GSM_GPRS_En_E_SIM", "E_GSM_GPRS_PIN_eSIM",
          "E_GSM_GPRS_APN_eSIM", "E_GSM_GPRS_UserName_eSIM", "E_GSM_GPRS_Password_eSIM"})
        showRow(p, c, eSim);
    // The eSIM network mode row stays hidden whatever the options are.
    showRow(p, "CB_GSM_GPRS_NetWork_Mode_eSIM", false);
}

void layOutGeneral(Page &page, const ParGenValues &v)
{
    const int type = v.productType();
    const OrderCode::Options options = v.options();
    // Panels are numbered in list order. A protocol panel that does not apply gets 0 and does not
    // advance the count, so the next panel takes its number.
    int number = 0;
    for (Panel &p : page.panels) {
        bool numbered = true;
        if (p.name == QLatin1String("CP_Ethernet_Interfaces")) {
            layOutEthernet(p, v);
        } else if (p.name == QLatin1String("CP_MQTT_Broker")) {
            // The chained assignment hides the panel and drops its number together.
            numbered = p.visible = ParGenFields::familyApplies(ParFamily::MqttBroker, type);
            showRow(p, "CB_MQTT_Broker_Interface", v.separateInterfaces());
        } else if (p.name == QLatin1String("CP_HTTP_REST")) {
            numbered = p.visible = ParGenFields::familyApplies(ParFamily::RestServer, type);
            const bool protect = v.flag(key(ParGenKey::HTTP_REST_En_User_Pass));
            const bool custom = v.flag(key(ParGenKey::HTTP_REST_Use_Custom_Cert));
            showRow(p, "E_HTTPREST_User", protect);
            showRow(p, "E_HTTPREST_Pass", protect);
            showRow(p, "RE_HTTPREST_TLS_Cert", custom);
            showRow(p, "RE_HTTPREST_TLS_Key", custom);
        } else if (p.name == QLatin1String("CP_HTTP_REST_Client")) {
            numbered = p.visible = ParGenFields::familyApplies(ParFamily::RestClient, type);
        } else if (p.name == QLatin1String("CP_GSM_GPRS")) {
            // Numbered even when hidden, so the numbers of a type never move.
            p.visible = options.cellular;
            layOutMobile(p, options.eSim);
        } else if (p.name == QLatin1String("CP_VPN")) {
            p.visible = options.vpn;
            showRow(p, "CB_VPN_Associate_Interface", v.flag(key(ParGenKey::VPN_Enable)));
        }
        // Panels with no branch above, such as the Ethernet panel, are always numbered.
        p.number = numbered ? ++number : 0;
    }
}

// The protocol panel of tab 1 of a product type, empty when it has none.
QString fieldPanelOf(int type)
{
    using F = ParFamily;
    // The first family that applies wins, so this order decides the panel when a type matches more
    // than one family.
    const std::pair<F, const char *> panels[] = {
        {F::ModbusTcpMaster, "CP_Modbus_TCP_Master"}, {F::ModbusTcpSlave, "CP_Modbus_TCP_Slave"},
        {F::BacnetSlave, "CP_BACnet_Slave"},          {F::ProfinetDevice, "CP_PROFINET"},
        {F::ProfinetMaster, "CP_PROFINET_Master"},
    };
    for (const auto &entry : panels)
        if (ParGenFields::familyApplies(entry.first, type))
            return QLatin1String(entry.second);
    return QString();
}

// The IP rows and the MS/TP rows are mutually exclusive.
void layOutBacnet(Panel &p, bool ip)
{
    for (const char *c : {"E_BACnet_IP_Slave_IP1", "E_BACnet_IP_Slave_SM1",
                          "CB_BACnet_IP_Slave_GAT", "E_BACnet_IP_Slave_Port",
                          "E_BACnet_IP_Slave_Device_Name", "E_BACnet_IP_Slave_Device_Identifier"})
        showRow(p, c, ip);
    for (const char *c : {"CB_BACnet_MSTP_Slave_Baudrate", "CB_BACnet_MSTP_Slave_Parity",
                          "E_BACnet_MSTP_Slave_Device_Name", "E_BACnet_MSTP_Slave_MAC_Address",
                          "E_BACnet_MSTP_Slave_Max_Master", "E_BACnet_MSTP_Slave_Max_Info_Frame",
                          "E_BACnet_MSTP_Slave_Device_Instance", "E_BACnet_MSTP_Slave_Network"})
        showRow(p, c, !ip);
}

// Tab 1 shows at most two panels: the Ethernet connection panel as number 1, and the type's
// protocol panel as number 2. Every other panel is hidden with number 0.
void layOutField(Page &page, const ParGenValues &v)
{
    const QString own = fieldPanelOf(v.productType());
    const bool cableDhcp = v.flag(key(ParGenKey::Eth_Conn_DHCP_Cable));
    for (Panel &p : page.panels) {
        if (p.name == QLatin1String("CP_Ethernet_Connection")) {
            p.visible = !own.isEmpty();
            p.number = p.visible ? 1 : 0;
            // The WiFi DHCP check box is disabled for every type.
            enableRow(p, "CB_EthConn_En_DHCP_WiFi", false);
            continue;
        }
        p.visible = p.name == own;
        p.number = p.visible ? 2 : 0;
        if (p.name == QLatin1String("CP_BACnet_Slave")) {
            layOutBacnet(p, OrderCode::isBacnetIp(v.productCode()));
        } else if (p.name == QLatin1String("CP_PROFINET")) {
            // The tunnel port and diagnostic rows are always hidden here; shownFields() reports
            // this so validation skips those fields.
            showRow(p, "E_PROFINET_TunnelPort", false);
            showRow(p, "CB_PROFINET_Diagnostic", false);
            showRow(p, "E_PROFINET_Diagnostic", false);
            enableRow(p, "E_PROFINET_IP1", !cableDhcp);
            enableRow(p, "E_PROFINET_SM1", !cableDhcp);
            // With cable DHCP, only the gateway octets of the device are disabled and its check
            // box stays usable. The master's gateway row is disabled whole.
            enableOctets(p, "E_PROFINET_GAT1", !cableDhcp);
        } else if (p.name == QLatin1String("CP_PROFINET_Master")) {
            enableRow(p, "E_PROFINET_Master_IP1", !cableDhcp);
            enableRow(p, "E_PROFINET_Master_SM1", !cableDhcp);
            enableRow(p, "E_PROFINET_Master_GAT1", !cableDhcp);
        }
    }
}

} // namespace

QString Panel::caption(const LanguageTable &language) const
{
    // For example, number 3 with an entry text "VPN" gives "3. VPN". Hidden panels carry number 0.
    return QString::number(number) + QStringLiteral(". ") + language.at(captionEntry);
}

Pages build(const ParGenValues &values)
{
    Pages pages;
    pages.general.tab = 0;
    // The panel lists must be assigned before layOutGeneral and layOutField run, because those
    // functions only edit the existing rows.
    pages.general.captionEntry = tabCaptionEntry(0, values.productType());
    pages.general.panels = generalPanels();
    layOutGeneral(pages.general, values);
    pages.field.tab = 1;
    pages.field.captionEntry = tabCaptionEntry(1, values.productType());
    pages.field.panels = fieldPanels();
    layOutField(pages.field, values);
    return pages;
}

int tabCaptionEntry(int tab, int type)
{
    // Tab 0 has three captions: types below 100 (including negative ones) use 623, 100 to 199 use
    // 769, and 200 and above use 867.
    if (tab == 0) {
        if (type < 100)
            return 623;
        return type < 200 ? 769 : 867;
    }
    // Broker types map directly; type 6 gives 629.
    if (type >= 1 && type <= 27)
        return 623 + type;
    const bool server = type >= 100 && type <= 131;
    const bool client = type >= 200 && type <= 231;
    // Any type outside 1..27, 100..131 and 200..231 returns 0, so the tab keeps its design
    // caption.
    if (!server && !client)
        return 0;
    // By the last two digits: the protocol names follow the order of the
    // broker types with a few later additions in between.
    const int n = type % 100;
    // Table entries are checked before the range formulas. Type 127 gives n = 27, which maps to
    // 624.
    static const int special[][2] = {{0, 626},  {1, 627},  {2, 770},  {13, 649},
                                     {21, 650}, {25, 771}, {26, 772}, {27, 624},
                                     {28, 773}, {29, 774}, {30, 775}, {31, 623}};
    for (const auto &s : special)
        if (s[0] == n)
            return s[1];
    // n from 3 to 12 lines up with broker types 6 to 15. Type 103 gives 626 + 3 = 629, the same
    // caption as type 6.
    if (n <= 12)
        return 626 + n;
    // n from 14 to 20 gives 639 to 645, the captions of broker types 16 to 22.
    if (n <= 20)
        return 625 + n;
    return 624 + n; // 22..24
}

bool relayoutOn(const QString &k)
{
    using namespace ParGenKey;
    // Each key is compared by exact text with this fixed list.
    for (const char *trigger :
         {Select_Product_Code, Ethernet_Interfaces_Configuration, Eth0_En_DHCP, Eth1_En_DHCP,
          VPN_Enable, HTTP_REST_En_User_Pass, HTTP_REST_Use_Custom_Cert})
        if (k == QLatin1String(trigger))
            return true;
    return false;
}

QList<QStringList> octetChains(const Page &page)
{
    // Builds one chain per panel, in row order. Rows that are hidden are skipped, but disabled
    // controls stay in the chain, so nextOctet has to check enabled itself.
    QList<QStringList> chains;
    for (const Panel &p : page.panels) {
        QStringList chain;
        for (const Row &r : p.rows) {
            if (!r.visible)
                continue;
            for (const Control &c : r.controls)
                if (c.octet)
                    chain.append(c.name);
        }
        if (!chain.isEmpty())
            chains.append(chain);
    }
    return chains;
}

QString nextOctet(const Pages &pages, const QString &control)
{
    // The general page is searched before the field page. The first chain that holds the control
    // decides the result.
    for (const Page *page : {&pages.general, &pages.field}) {
        for (const QStringList &chain : octetChains(*page)) {
            const int i = chain.indexOf(control);
            if (i < 0)
                continue;
            // The last octet of a panel returns empty, so focus never jumps to another panel.
            if (i + 1 >= chain.size())
                return QString();
            // The control is looked up again to read its own visible and enabled flags. For
            // example, with cable DHCP the PROFINET octets are disabled, so their successor comes
            // back empty.
            const Control *next = findControl(pages, chain.at(i + 1));
            return next && next->visible && next->enabled ? next->name : QString();
        }
    }
    return QString();
}

const Control *findControl(const Pages &pages, const QString &name)
{
    // Finds the row first, then the control within it. Both lookups return the first match, with
    // the general page ahead of the field page.
    const Row *r = findRow(pages, name);
    if (!r)
        return nullptr;
    for (const Control &c : r->controls)
        if (c.name == name)
            return &c;
    return nullptr;
}

const Row *findRow(const Pages &pages, const QString &controlName)
{
    // Returns the first match. If an objectName appears twice, the later occurrence is never
    // reached.
    for (const Page *page : {&pages.general, &pages.field})
        for (const Panel &p : page->panels)
            for (const Row &r : p.rows)
                for (const Control &c : r.controls)
                    if (c.name == controlName)
                        return &r;
    return nullptr;
}

const Panel *findPanel(const Pages &pages, const QString &panelName)
{
    for (const Page *page : {&pages.general, &pages.field})
        for (const Panel &p : page->panels)
            if (p.name == panelName)
                return &p;
    return nullptr;
}

} // namespace ParGenLayout

namespace ParGenLayout {

ParGenValidation::ShownFields shownFields(const Pages &pages)
{
    ParGenValidation::ShownFields shown;
    // With no PROFINET panel, or with that panel hidden, the ShownFields is returned as
    // constructed.
    const Panel *profinet = findPanel(pages, QStringLiteral("CP_PROFINET"));
    if (!profinet || !profinet->visible)
        return shown;
    const Row *port = findRow(pages, QStringLiteral("E_PROFINET_TunnelPort"));
    const Row *diagnostic = findRow(pages, QStringLiteral("CB_PROFINET_Diagnostic"));
    // With the current layout both rows are always hidden, so both flags end false.
    shown.profinetTunnelPort = port && port->visible;
    shown.profinetDiagnostic = diagnostic && diagnostic->visible;
    return shown;
}

} // namespace ParGenLayout
