/*
 * Holds the fixed catalogue of product types and answers type-dependent questions from it.
 * ProductIdentity looks up its entry once, in the constructor, by linear search. A type with no
 * entry keeps a null entry, and then names, codes, titles, field page and links lose their type
 * parts while compilePath is None. Codes are a prefix plus the type in three digits, and the page
 * links end in those codes. A few rules live in code rather than in the table: the descriptions of
 * 0 and 230, the firmware images of 0 and 206, and the field side of each type.
 */
#include "product_catalogue.h"

#include <iterator>

namespace {
// Each row gives id, name, layout letter, field page, compile path and banks flag, in
// ProductEntry's order. Ids fall into three families: below 100, 100 to 199, and 200 and up,
// matching the isXxxFamily tests. Only six rows have a compile path other than None: 0, 7, 9, 23,
// 103 and 222. Of these, all but 0 also write parameter banks. Names must stay exactly as written,
// because titles and descriptions copy them.
const ProductEntry kCatalogue[] = {
    {0, "MQTT Broker", 'A', "", CompilePath::MqttBroker, false},
    {1, "Ethernet / MQTT Broker", '\0', "", CompilePath::None, false},
    {2, "M-Bus Master / MQTT Broker", '\0', "", CompilePath::None, false},
    {3, "Serial / MQTT Broker", '\0', "", CompilePath::None, false},
    {4, "Modbus Master / MQTT Broker", '\0', "", CompilePath::None, false},
    {5, "Modbus Slave + SNIFFER / MQTT Broker", '\0', "", CompilePath::None, false},
    {6, "Modbus TCP Master / MQTT Broker", '\0', "Modbus TCP Master", CompilePath::None, false},
    {7, "Modbus TCP Slave / MQTT Broker", 'A', "Modbus TCP Slave", CompilePath::MqttBroker, true},
    {8, "BACnet Master / MQTT Broker", '\0', "", CompilePath::None, false},
    {9, "BACnet Slave / MQTT Broker", 'B', "BACnet Slave", CompilePath::MqttBroker, true},
    {10, "CAN / MQTT Broker", '\0', "", CompilePath::None, false},
    {11, "CANopen / MQTT Broker", '\0', "", CompilePath::None, false},
    {12, "DALI / MQTT Broker", '\0', "", CompilePath::None, false},
    {13, "DeviceNet Master / MQTT Broker", '\0', "", CompilePath::None, false},
    {14, "DeviceNet Slave / MQTT Broker", '\0', "", CompilePath::None, false},
    {15, "DMX / MQTT Broker", '\0', "", CompilePath::None, false},
    {16, "EtherNet/IP / MQTT Broker", '\0', "", CompilePath::None, false},
    {17, "J1939 / MQTT Broker", '\0', "", CompilePath::None, false},
    {18, "KNX / MQTT Broker", '\0', "", CompilePath::None, false},
    {19, "NMEA0183 / MQTT Broker", '\0', "", CompilePath::None, false},
    {20, "NMEA2000 / MQTT Broker", '\0', "", CompilePath::None, false},
    {21, "PROFIBUS Master / MQTT Broker", '\0', "", CompilePath::None, false},
    {22, "PROFIBUS Slave / MQTT Broker", '\0', "", CompilePath::None, false},
    {23, "PROFINET / MQTT Broker", 'A', "PROFINET", CompilePath::MqttBroker, true},
    {24, "SNMP Manager / MQTT Broker", '\0', "", CompilePath::None, false},
    {25, "SNMP Agent / MQTT Broker", '\0', "", CompilePath::None, false},
    {26, "EtherNet/IP Master / MQTT Broker", '\0', "", CompilePath::None, false},
    {27, "PROFINET Master / MQTT Broker", 'C', "PROFINET Master", CompilePath::None, false},
    {100, "Serial / HTTP/REST Server", 'D', "", CompilePath::None, false},
    {101, "Modbus Master / HTTP/REST Server", 'E', "", CompilePath::None, false},
    {102, "Modbus Slave + SNIFFER / HTTP/REST Server", 'D', "", CompilePath::None, false},
    {103, "Modbus TCP Master / HTTP/REST Server", 'E', "Modbus TCP Master", CompilePath::HttpServer,
     true},
    {104, "Modbus TCP Slave / HTTP/REST Server", 'D', "Modbus TCP Slave", CompilePath::None, false},
    {105, "BACnet Master / HTTP/REST Server", 'F', "", CompilePath::None, false},
    {106, "BACnet Slave / HTTP/REST Server", 'G', "BACnet Slave", CompilePath::None, false},
    {107, "CAN / HTTP/REST Server", 'H', "", CompilePath::None, false},
    {108, "CANopen / HTTP/REST Server", 'I', "", CompilePath::None, false},
    {109, "DALI / HTTP/REST Server", 'J', "", CompilePath::None, false},
    {110, "DeviceNet Master / HTTP/REST Server", 'K', "", CompilePath::None, false},
    {111, "DeviceNet Slave / HTTP/REST Server", 'D', "", CompilePath::None, false},
    {112, "DMX / HTTP/REST Server", 'L', "", CompilePath::None, false},
    {113, "EtherNet/IP Master / HTTP/REST Server", '\0', "", CompilePath::None, false},
    {114, "EtherNet/IP Slave / HTTP/REST Server", 'D', "", CompilePath::None, false},
    {115, "J1939 / HTTP/REST Server", 'H', "", CompilePath::None, false},
    {116, "KNX / HTTP/REST Server", 'M', "", CompilePath::None, false},
    {117, "NMEA0183 / HTTP/REST Server", '\0', "", CompilePath::None, false},
    {118, "NMEA2000 / HTTP/REST Server", 'H', "", CompilePath::None, false},
    {119, "PROFIBUS Master / HTTP/REST Server", '\0', "", CompilePath::None, false},
    {120, "PROFIBUS Slave / HTTP/REST Server", 'N', "", CompilePath::None, false},
    {121, "PROFINET Master / HTTP/REST Server", '\0', "PROFINET Master", CompilePath::None, false},
    {122, "PROFINET Slave / HTTP/REST Server", 'O', "PROFINET", CompilePath::None, false},
    {123, "SNMP Manager / HTTP/REST Server", 'P', "", CompilePath::None, false},
    {124, "SNMP Agent / HTTP/REST Server", 'Q', "", CompilePath::None, false},
    {125, "OPC UA Client / HTTP/REST Server", '\0', "", CompilePath::None, false},
    {126, "OPC UA Server / HTTP/REST Server", '\0', "", CompilePath::None, false},
    {127, "Ethernet / HTTP/REST Server", 'D', "", CompilePath::None, false},
    {128, "IEC61850 Client / HTTP/REST Server", '\0', "", CompilePath::None, false},
    {129, "IEC61850 Server / HTTP/REST Server", '\0', "", CompilePath::None, false},
    {130, "MQTT  / HTTP/REST Server", '\0', "", CompilePath::None, false},
    {131, "MQTT Broker / HTTP/REST Server", '\0', "", CompilePath::None, false},
    {200, "Serial / HTTP/REST Client", '\0', "", CompilePath::None, false},
    {201, "Modbus Master / HTTP/REST Client", '\0', "", CompilePath::None, false},
    {202, "Modbus Slave + SNIFFER / HTTP/REST Client", '\0', "", CompilePath::None, false},
    {203, "Modbus TCP Master / HTTP/REST Client", '\0', "", CompilePath::None, false},
    {204, "Modbus TCP Slave / HTTP/REST Client", '\0', "", CompilePath::None, false},
    {205, "BACnet Master / HTTP/REST Client", '\0', "", CompilePath::None, false},
    {206, "BACnet Slave / HTTP/REST Client", '\0', "", CompilePath::None, false},
    {207, "CAN / HTTP/REST Client", '\0', "", CompilePath::None, false},
    {208, "CANopen / HTTP/REST Client", '\0', "", CompilePath::None, false},
    {209, "DALI / HTTP/REST Client", '\0', "", CompilePath::None, false},
    {210, "DeviceNet Master / HTTP/REST Client", '\0', "", CompilePath::None, false},
    {211, "DeviceNet Slave / HTTP/REST Client", '\0', "", CompilePath::None, false},
    {212, "DMX / HTTP/REST Client", '\0', "", CompilePath::None, false},
    {213, "EtherNet/IP Master / HTTP/REST Client", '\0', "", CompilePath::None, false},
    {214, "EtherNet/IP Slave / HTTP/REST Client", '\0', "", CompilePath::None, false},
    {215, "J1939 / HTTP/REST Client", '\0', "", CompilePath::None, false},
    {216, "KNX / HTTP/REST Client", '\0', "", CompilePath::None, false},
    {217, "NMEA0183 / HTTP/REST Client", '\0', "", CompilePath::None, false},
    {218, "NMEA2000 / HTTP/REST Client", '\0', "", CompilePath::None, false},
    {219, "PROFIBUS Master / HTTP/REST Client", '\0', "", CompilePath::None, false},
    {220, "PROFIBUS Slave / HTTP/REST Client", '\0', "", CompilePath::None, false},
    {221, "PROFINET Master / HTTP/REST Client", '\0', "", CompilePath::None, false},
    {222, "PROFINET Slave / HTTP/REST Client", 'O', "PROFINET", CompilePath::HttpClient, true},
    {223, "SNMP Manager / HTTP/REST Client", '\0', "", CompilePath::None, false},
    {224, "SNMP Agent / HTTP/REST Client", '\0', "", CompilePath::None, false},
    {225, "OPC UA Client / HTTP/REST Client", '\0', "", CompilePath::None, false},
    {226, "OPC UA Server / HTTP/REST Client", '\0', "", CompilePath::None, false},
    {227, "Ethernet / HTTP/REST Client", '\0', "", CompilePath::None, false},
    {228, "IEC61850 Client / HTTP/REST Client", '\0', "", CompilePath::None, false},
    {229, "IEC61850 Server / HTTP/REST Client", '\0', "", CompilePath::None, false},
    {230, "MQTT / HTTP/REST Client", '\0', "", CompilePath::None, false},
    {231, "MQTT Broker / HTTP/REST Client", '\0', "", CompilePath::None, false},
};
} // namespace

// m_entry points into the static table, so it stays valid for the whole process and is never
// freed.
ProductIdentity::ProductIdentity(int productType)
    : m_type(productType)
    , m_entry(find(productType))
{
}

// Together with catalogueEnd this gives the whole table in row order, for callers that list every
// product.
const ProductEntry *ProductIdentity::catalogueBegin()
{
    return std::begin(kCatalogue);
}
const ProductEntry *ProductIdentity::catalogueEnd()
{
    return std::end(kCatalogue);
}

// The search is linear over about a hundred rows. It returns the first row with that id, or null
// for ids outside the table.
const ProductEntry *ProductIdentity::find(int id)
{
    for (const ProductEntry &e : kCatalogue)
        if (e.id == id)
            return &e;
    return nullptr;
}

QString ProductIdentity::productName() const
{
    // Names are plain char strings, read as Latin-1.
    return m_entry ? QString::fromLatin1(m_entry->name) : QString();
}

QString ProductIdentity::codeWith(const char *prefix) const
{
    if (!m_entry)
        return QString();
    // The type is padded with zeros to three digits. For example, type 7 with "QX" gives "QX007",
    // and 222 gives "QX222". A missing entry gives an empty code rather than a prefix alone.
    return QString::fromLatin1(prefix) + QStringLiteral("%1").arg(m_type, 3, 10, QLatin1Char('0'));
}

QString ProductIdentity::Software_Code() const
{
    return codeWith("QX");
}
QString ProductIdentity::hardwareCode() const
{
    return codeWith("GW");
}
QString ProductIdentity::documentCode() const
{
    return codeWith("DM");
}

QString ProductIdentity::Window_Title() const
{
    if (!m_entry)
        return QString();
    // The title is a fixed prefix, the software code, " - ", the product name and a trailing
    // blank. For type 23 this ends in "QX023 - PROFINET / MQTT Broker ".
    return QStringLiteral("Velmor - Configurator ") + Software_Code() + QStringLiteral(" - ")
           + productName() + QLatin1Char(' ');
}

QString ProductIdentity::Software_Description() const
{
    if (!m_entry)
        return QString();
    // Type 0 gets its bare name, without the " - Converter" suffix that every other type has.
    if (m_type == 0)
        return QStringLiteral("MQTT Broker");
    // The description line of 230 keeps the double blank its title lacks.
    if (m_type == 230)
        return QStringLiteral("MQTT  / HTTP/REST Client - Converter");
    return productName() + QStringLiteral(" - Converter");
}

FieldSide ProductIdentity::fieldSide(int type)
{
    // The side depends only on the number, not on the table, so it also answers for ids without an
    // entry. The same protocol shares a side across families: 23, 122 and 222 are all
    // ProfinetDevice.
    switch (type) {
    case 6:
    case 103: return FieldSide::ModbusTcpMaster;
    case 7:
    case 104: return FieldSide::ModbusTcpSlave;
    case 9:
    case 106: return FieldSide::BacnetSlave;
    case 23:
    case 122:
    case 222: return FieldSide::ProfinetDevice;
    case 27:
    case 121: return FieldSide::ProfinetMaster;
    default: return FieldSide::Other;
    }
}

bool ProductIdentity::hasSecondBank() const
{
    const FieldSide side = fieldSide();
    // Both the banks flag and the side must hold. For example, 9 (banks, BacnetSlave) and 103
    // (banks, ModbusTcpMaster) give true. Type 7 (ModbusTcpSlave) and 106 (BacnetSlave, no banks)
    // give false.
    return hasParameterBanks()
           && (side == FieldSide::ModbusTcpMaster || side == FieldSide::BacnetSlave);
}

int ProductIdentity::firmwareImageType() const
{
    // Type 0 uses image 1 and 206 uses 105. Every other type, including one without an entry, uses
    // its own number.
    if (m_type == 0)
        return 1;
    if (m_type == 206)
        return 105;
    return m_type;
}

QString ProductIdentity::fieldPage() const
{
    // An entry's "" field page and a missing entry both give an empty text.
    return m_entry ? QString::fromLatin1(m_entry->fieldPage) : QString();
}

QString ProductIdentity::productPageUrl(const QString &webHost) const
{
    // The link ends in Software_Code, so for a type without an entry it stops right after the
    // "frompg=" query.
    return QStringLiteral("http://") + webHost + QStringLiteral("/HOME/default.asp?frompg=")
           + Software_Code();
}

QString ProductIdentity::downloadPageUrl(const QString &webHost) const
{
    // The hardware code is the anchor after '#', and it is empty for a type without an entry.
    return QStringLiteral("http://") + webHost + QStringLiteral("/Home/download/download.asp#")
           + hardwareCode();
}
