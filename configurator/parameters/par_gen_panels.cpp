/*
 * Builds the designed panels of both editor pages as plain data. Each panel is a name, a caption
 * entry and its rows; each row is a kind, a caption entry, an optional label name, its controls
 * and an optional button. A control takes its key, length limit, character rules and octet flag
 * from the field table entry found by its control name, and a control without an entry keeps the
 * Control defaults. The integers are language table entries for captions and hints, with 0 meaning
 * no caption. Ethernet rows come from one pattern per port and an entry base, adjusted afterwards
 * for the second port.
 */
#include "par_gen_panels.h"

#include "par_gen_fields.h"

namespace ParGenLayout {

namespace {

Control control(const QString &name, int hint)
{
    Control c;
    c.name = name;
    c.hintEntry = hint;
    // Without a field table entry the control has no key, so the page widget gives it a plain line
    // edit.
    if (const ParField *f = ParGenFields::findByControl(name)) {
        c.key = f->key;
        c.maxLength = f->maxLength;
        c.digitsOnly = f->digitsOnly;
        c.lowerCase = f->lowerCase;
        // Octet controls become OctetEdit widgets on the page.
        c.octet = f->encoding == ParEncoding::Octet;
    }
    return c;
}

// "E_Ethernet_Eth0_IP1" -> "L_Ethernet_Eth0_IP1"; prefixes "E_", "CB_", "RE_".
QString labelFor(const QString &controlName)
{
    // Without an underscore, indexOf returns -1 and mid(0) keeps the whole name, so "Name" gives
    // "L_Name".
    const int underscore = controlName.indexOf(QLatin1Char('_'));
    return QStringLiteral("L_") + controlName.mid(underscore + 1);
}

Row single(RowKind kind, int caption, const char *name, int hint)
{
    Row r;
    r.kind = kind;
    r.captionEntry = caption;
    r.controls.append(control(QLatin1String(name), hint));
    // Check rows show their caption on the box itself. A caption of 0 leaves the row unlabelled,
    // which places an edit in the field column and lets a combo box span the whole width.
    if (kind != RowKind::Check && caption != 0)
        r.label = labelFor(QLatin1String(name));
    return r;
}

Row combo(int caption, const char *name, int hint)
{
    return single(RowKind::Combo, caption, name, hint);
}
Row check(int caption, const char *name, int hint)
{
    return single(RowKind::Check, caption, name, hint);
}
Row edit(int caption, const char *name, int hint)
{
    return single(RowKind::Edit, caption, name, hint);
}

// Appends the controls prefix1 to prefix4 with hints firstHint to firstHint+3. For "E_PROFINET_IP"
// with 723 that gives E_PROFINET_IP1 to E_PROFINET_IP4 with hints 723 to 726.
void addOctets(Row &r, const char *prefix, int firstHint)
{
    for (int i = 0; i < 4; ++i)
        r.controls.append(control(QLatin1String(prefix) + QString::number(i + 1), firstHint + i));
}

Row address(int caption, const char *prefix, int firstHint)
{
    Row r;
    r.kind = RowKind::Address;
    r.captionEntry = caption;
    // The label comes from the prefix: "E_ModbusTCPSlave_IP" gives "L_ModbusTCPSlave_IP".
    r.label = labelFor(QLatin1String(prefix));
    addOctets(r, prefix, firstHint);
    return r;
}

Row checkedAddress(int caption, const char *box, int boxHint, const char *prefix, int firstHint)
{
    // Starts as a check row, so it has no label and the box is control 0; the four octets follow
    // it.
    Row r = check(caption, box, boxHint);
    r.kind = RowKind::CheckedAddress;
    addOctets(r, prefix, firstHint);
    return r;
}

Row certificate(int caption, const char *name, int hint, const char *button, int buttonHint)
{
    // Certificate rows are not Check rows, so a nonzero caption gives them a label, and the field
    // shares its line with the button.
    Row r = single(RowKind::Certificate, caption, name, hint);
    r.button = QLatin1String(button);
    r.buttonHintEntry = buttonHint;
    return r;
}

Row heading(int caption, const char *label)
{
    Row r;
    r.kind = RowKind::Heading;
    r.captionEntry = caption;
    // The label name is given directly and the row has no controls.
    r.label = QLatin1String(label);
    return r;
}

Panel panel(const char *name, int caption, const QList<Row> &rows)
{
    Panel p;
    p.name = QLatin1String(name);
    p.captionEntry = caption;
    p.rows = rows;
    return p;
}

// The rows of one Ethernet interface, entries counted from its heading as
// Ethernet 0 has them (its heading has an alternative caption right after).
QList<Row> ethernetPort(int port, int base)
{
    // For port 0, c is "Ethernet_Eth0", and n("CB_", "_Enable_DHCP") gives
    // "CB_Ethernet_Eth0_Enable_DHCP".
    const QByteArray c = "Ethernet_Eth" + QByteArray::number(port);
    auto n = [&](const char *kind, const char *s) { return QByteArray(kind + c + s); };
    // With base 411, the heading is 411 and base+1 is skipped. The DHCP check is 413 with hint
    // 414. The address caption is 415 with octet hints 417 to 420, and the next caption 421 leaves
    // room for them. The host name is 439 with hint 440.
    return {
        heading(base, n("L_", "").constData()),
        check(base + 2, n("CB_", "_Enable_DHCP").constData(), base + 3),
        address(base + 4, n("E_", "_IP").constData(), base + 6),
        address(base + 10, n("E_", "_SM").constData(), base + 12),
        checkedAddress(base + 16, n("CB_", "_En_GAT").constData(), base + 17,
                       n("E_", "_GAT").constData(), base + 18),
        checkedAddress(base + 22, n("CB_", "_En_DNS").constData(), base + 23,
                       n("E_", "_DNS").constData(), base + 24),
        edit(base + 28, n("E_", "_HostName").constData(), base + 29),
    };
}

} // namespace

QList<Panel> generalPanels()
{
    // The two interface lists come first, followed by the seven rows of each port.
    QList<Row> ethernet{combo(407, "CB_Ethernet_Interfaces_Conf", 408),
                        combo(409, "CB_Ethernet_Internet_Interface", 410)};
    ethernet += ethernetPort(0, 411);
    ethernet += ethernetPort(1, 441);
    // The heading of Ethernet 1 has no alternative caption, so its later
    // entries are one lower than those of Ethernet 0.
    for (int i = ethernet.size() - 6; i < ethernet.size(); ++i) {
        Row &r = ethernet[i];
        r.captionEntry -= 1;
        for (Control &c : r.controls)
            c.hintEntry -= 1;
    }
    return {
        panel("CP_Select_Product_Code", 700, {combo(0, "CB_ProductCode", 701)}),
        panel("CP_Ethernet_Interfaces", 406, ethernet),
        panel(
            "CP_MQTT_Broker", 473,
            {edit(474, "E_MQTT_Broker_Port", 475), combo(476, "CB_MQTT_Broker_Interface", 477),
             certificate(478, "E_MQTT_Broker_Client_Cert", 479, "Btn_MQTT_Broker_Client_Cert", 480),
             certificate(481, "E_MQTT_Broker_Client_Cert_Key", 482,
                         "Btn_MQTT_Broker_Client_Cert_Key", 483),
             certificate(484, "E_MQTT_Broker_CA_Cert", 485, "Btn_MQTT_Broker_CA_Cert", 486),
             edit(487, "E_MQTT_Broker_Client_Persistence", 488)}),
        panel("CP_HTTP_REST", 825,
              {check(826, "CB_HTTPREST_Enable_User_Pass", 827), edit(828, "E_HTTPREST_User", 829),
               edit(830, "E_HTTPREST_Pass", 831), combo(832, "CB_HTTPREST_Prot", 833),
               check(834, "CB_HTTPREST_En_Custom_TLS", 835),
               certificate(836, "RE_HTTPREST_TLS_Cert", 837, "Btn_HTTPREST_TLS_Cert", 838),
               certificate(839, "RE_HTTPREST_TLS_Key", 840, "Btn_HTTPREST_TLS_Key", 841)}),
        panel("CP_HTTP_REST_Client", 869,
              {check(870, "CB_HTTP_REST_Client_Diagnostic", 871),
               edit(0, "E_HTTP_REST_Client_Diagnostic", 872)}),
        panel("CP_NTP", 470, {edit(471, "E_NTP_Server_URL", 472)}),
        panel("CP_GSM_GPRS", 670,
              {check(671, "CB_GSM_GPRS_En_Physical_SIM", 672), edit(673, "E_GSM_GPRS_PIN", 674),
               edit(675, "E_GSM_GPRS_APN", 676), combo(677, "CB_GSM_GPRS_NetWork_Mode", 678),
               edit(679, "E_GSM_GPRS_UserName", 680), edit(681, "E_GSM_GPRS_Password", 682),
               check(683, "CB_GSM_GPRS_En_E_SIM", 684), edit(685, "E_GSM_GPRS_PIN_eSIM", 686),
               edit(687, "E_GSM_GPRS_APN_eSIM", 688),
               combo(689, "CB_GSM_GPRS_NetWork_Mode_eSIM", 690),
               edit(691, "E_GSM_GPRS_UserName_eSIM", 692),
               edit(693, "E_GSM_GPRS_Password_eSIM", 694)}),
        panel("CP_VPN", 695,
              {check(696, "CB_VPN_Enable", 697), combo(698, "CB_VPN_Associate_Interface", 699)}),
    };
}

QList<Panel> fieldPanels()
{
    // Each address row is a caption followed by four octet hints, so the next entry is five
    // higher: 660 with hints 661 to 664, then 665. A checked address uses one entry for its
    // caption and one for the box hint, so 801 and 802 are followed by octet hints 803 to 806 and
    // then 807.
    return {
        panel("CP_Ethernet_Connection", 651,
              {edit(652, "E_EthConn_Device_Name", 653), check(654, "CB_EthConn_En_DHCP_Cable", 655),
               check(656, "CB_EthConn_En_DHCP_WiFi", 657), check(658, "CB_EthConn_Enable_DNS", 659),
               address(660, "E_EthConn_Pri_DNS_IP", 661),
               address(665, "E_EthConn_Sec_DNS_IP", 666)}),
        panel("CP_Modbus_TCP_Master", 790,
              {address(791, "E_ModbusTCPMaster_IP", 792), address(796, "E_ModbusTCPMaster_SM", 797),
               checkedAddress(801, "CB_ModbusTCPMaster_En_GAT", 802, "E_ModbusTCPMaster_GAT", 803),
               edit(807, "E_ModbusTCPMaster_TimeOut", 808),
               edit(809, "E_ModbusTCPMaster_CyclicDelay", 810)}),
        panel("CP_Modbus_TCP_Slave", 525,
              {address(526, "E_ModbusTCPSlave_IP", 527), address(531, "E_ModbusTCPSlave_SM", 532),
               checkedAddress(536, "CB_ModbusTCPSlave_En_GAT", 537, "E_ModbusTCPSlave_GAT", 538),
               edit(542, "E_ModbusTCPSlave_Port", 543),
               check(544, "CB_ModbusTCPSlave_ReadInput", 545)}),
        panel("CP_BACnet_Slave", 559,
              {address(562, "E_BACnet_IP_Slave_IP", 563), address(567, "E_BACnet_IP_Slave_SM", 568),
               checkedAddress(572, "CB_BACnet_IP_Slave_GAT", 573, "E_BACnet_IP_Slave_GAT", 574),
               edit(578, "E_BACnet_IP_Slave_Port", 579),
               edit(580, "E_BACnet_IP_Slave_Device_Name", 581),
               edit(582, "E_BACnet_IP_Slave_Device_Identifier", 583),
               combo(584, "CB_BACnet_MSTP_Slave_Baudrate", 585),
               combo(586, "CB_BACnet_MSTP_Slave_Parity", 587),
               edit(588, "E_BACnet_MSTP_Slave_Device_Name", 589),
               edit(590, "E_BACnet_MSTP_Slave_MAC_Address", 591),
               edit(592, "E_BACnet_MSTP_Slave_Max_Master", 593),
               edit(594, "E_BACnet_MSTP_Slave_Max_Info_Frame", 595),
               edit(596, "E_BACnet_MSTP_Slave_Device_Instance", 597),
               edit(598, "E_BACnet_MSTP_Slave_Network", 599),
               check(600, "CB_BACnet_Slave_Desc_32_Chars", 601)}),
        panel("CP_PROFINET", 721,
              {address(722, "E_PROFINET_IP", 723), address(727, "E_PROFINET_SM", 728),
               checkedAddress(732, "CB_PROFINET_GAT", 733, "E_PROFINET_GAT", 734),
               edit(738, "E_PROFINET_TunnelPort", 739), edit(740, "E_PROFINET_NameStation", 741),
               edit(742, "E_PROFINET_NByte_In", 743), edit(744, "E_PROFINET_NByte_Out", 745),
               check(746, "CB_PROFINET_Diagnostic", 747), edit(0, "E_PROFINET_Diagnostic", 748)}),
        // The master's address hints come before their captions.
        panel("CP_PROFINET_Master", 702,
              {address(707, "E_PROFINET_Master_IP", 703), address(712, "E_PROFINET_Master_SM", 708),
               checkedAddress(713, "CB_PROFINET_Master_GAT", 714, "E_PROFINET_Master_GAT", 715),
               edit(719, "E_PROFINET_Master_NameStation", 720)}),
    };
}

} // namespace ParGenLayout
