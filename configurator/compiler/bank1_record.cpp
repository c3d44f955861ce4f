/*
 * Builds the 2048-byte bank-1 parameter record. The constructor resets it, and
 * Load_Bank_Parameters writes the version text and the Ethernet connection fields, then runs the
 * one loader chosen by the product's field side. ParGen wraps the lookup with number parsing and
 * fallbacks for those loaders. Seal_Bank1 stores the checksum over the preceding bytes, so it
 * belongs after every other write to the record.
 */
#include "bank1_record.h"

#include "bank_row_reader.h"
#include "product_catalogue.h"
#include "project_xml.h"

#include <QFileInfo>

namespace {

using namespace Bank1Offsets;
// ORed into the Modbus slave options byte, leaving its other bits as they were.
constexpr quint8 ReadInputRegisterBit = 0x40;

// The parameters of ParGen.xml: the root's child elements by key name.
class ParGen
{
public:
    // Keeps a reference only, so the lookup must outlive this object.
    explicit ParGen(const ParGenLookup &lookup)
        : m_lookup(lookup)
    {
    }

    bool has(const QString &key) const { return m_lookup.has(key); }
    QString text(const QString &key, const QString &fallback = {}) const
    {
        return m_lookup.value(key, fallback);
    }
    // Exactly "1" counts; "true" or " 1" do not.
    bool isOne(const QString &key) const { return has(key) && text(key) == QLatin1String("1"); }
    // A missing key or a text that is not a decimal integer gives fallback.
    qint64 number(const QString &key, qint64 fallback) const
    {
        if (!has(key))
            return fallback;
        return BankNumbers::parse(text(key)).value_or(fallback);
    }

    // Four octets from key1..key4, each stored in its low 8 bits.
    void octets(ByteBuffer &r, int offset, const QString &key, const quint8 (&fallback)[4]) const
    {
        for (int i = 0; i < 4; ++i)
            r.setU8(offset + i, quint32(number(key + QString::number(i + 1), fallback[i])));
    }

    // Address, mask and gateway of the field-side interface; the gateway is
    // all 255 unless its enable flag is "1".
    void fieldInterface(ByteBuffer &r, const QString &prefix) const
    {
        // The gateway is read here, then overwritten below when its enable flag is not "1".
        octets(r, FieldAddress, prefix + QLatin1String("IP"), {192, 168, 0, 5});
        octets(r, FieldMask, prefix + QLatin1String("SM"), {255, 255, 255, 0});
        octets(r, FieldGateway, prefix + QLatin1String("GAT"), {192, 168, 0, 1});
        if (!isOne(prefix + QLatin1String("EN_GAT")))
            r.setBytes(FieldGateway, {255, 255, 255, 255});
    }

private:
    const ParGenLookup &m_lookup;
};

// MS/TP baud rate from its list position; any other number gives 9600.
quint32 baudRate(qint64 position)
{
    static const quint32 rates[] = {9600, 19200, 38400, 57600, 76800, 115200};
    return position >= 0 && position < 6 ? rates[position] : 9600;
}

void loadEthernetConnection(const ParGen &p, ByteBuffer &r)
{
    r.setText(HostName, LongNameFieldSize, p.text(QStringLiteral("Eth_Conn_Device_Name")));
    // Bit 0 is DHCP on the cable, bit 1 on WiFi; both set gives 3.
    quint32 dhcp = 0;
    if (p.isOne(QStringLiteral("Eth_Conn_DHCP_Cable")))
        dhcp |= 0x1;
    if (p.isOne(QStringLiteral("Eth_Conn_DHCP_WiFi")))
        dhcp |= 0x2;
    r.setU16(DhcpBits, dhcp);
    // With DNS off, both DNS fields keep whatever the record held before.
    if (p.isOne(QStringLiteral("Eth_Conn_Enable_DNS"))) {
        p.octets(r, PrimaryDns, QStringLiteral("Eth_Conn_Primary_DNS"), {8, 8, 8, 8});
        p.octets(r, SecondaryDns, QStringLiteral("Eth_Conn_Secondary_DNS"), {8, 8, 4, 4});
    }
}

void loadModbusMaster(const ParGen &p, ByteBuffer &r)
{
    r.setU32(ModbusMasterTimeout,
             quint32(p.number(QStringLiteral("Modbus_TCP_Master_TimeOut"), 1000)));
    r.setU32(ModbusMasterCyclic,
             quint32(p.number(QStringLiteral("Modbus_TCP_Master_Cyclic"), 100)));
    p.fieldInterface(r, QStringLiteral("Modbus_TCP_Master_"));
}

void loadModbusSlave(const ParGen &p, ByteBuffer &r)
{
    p.fieldInterface(r, QStringLiteral("Modbus_TCP_Slave_"));
    // The port goes to two offsets. Its default 502 replaces the reset value 10001 whenever a
    // Modbus slave is loaded.
    const quint32 port = quint32(p.number(QStringLiteral("Modbus_TCP_Slave_Port"), 502));
    r.setU16(ModbusSlavePort, port);
    r.setU16(ModbusSlavePortCopy, port);
    if (p.isOne(QStringLiteral("Modbus_TCP_Slave_Read_Input_Register")))
        r.setU8(ModbusSlaveOptions, r.u8(ModbusSlaveOptions) | ReadInputRegisterBit);
}

void loadBacnetIp(const ParGen &p, ByteBuffer &r)
{
    p.fieldInterface(r, QStringLiteral("BACnet_"));
    r.setU16(BacnetIpPort, quint32(p.number(QStringLiteral("BACnet_PORT"), 47808)));
    r.setText(BacnetDeviceName, NameFieldSize,
              p.text(QStringLiteral("BACnet_NAME_STA"), QStringLiteral("devicename1")));
    r.setU32(BacnetIpDeviceId, quint32(p.number(QStringLiteral("BACnet_DEV_IDE"), 1)));
}

void loadBacnetMstp(const ParGen &p, ByteBuffer &r)
{
    const quint32 baud = baudRate(p.number(QStringLiteral("BACnet_Ser_Baudrate"), 3));
    r.setU32(MstpBaudRate, baud);
    r.setU32(MstpBaudRateCopy, baud);
    qint64 parity = p.number(QStringLiteral("BACnet_Ser_Parity"), 0);
    if (parity == 1) // the microcontroller codes odd parity like even
        parity = 2;
    r.setU8(MstpParity, quint32(parity));
    r.setU8(MstpParityCopy, quint32(parity));
    // Only the low 8 bits of the MAC address are stored.
    r.setU8(MstpMacAddress, quint32(p.number(QStringLiteral("BACnet_Ser_ID"), 0)));
    r.setText(BacnetDeviceName, NameFieldSize,
              p.text(QStringLiteral("BACnet_Ser_NAME_STA"), QStringLiteral("devicename1")));
    r.setU8(MstpMaxMaster, quint32(p.number(QStringLiteral("BACnet_Ser_Max_Master"), 1)));
    r.setU8(MstpMaxInfoFrames, quint32(p.number(QStringLiteral("BACnet_Ser_Max_Info_Frames"), 1)));
    r.setU32(MstpDeviceInstance, quint32(p.number(QStringLiteral("BACnet_Ser_DEV_IDE"), 0)));
    r.setU16(MstpNetwork, quint32(p.number(QStringLiteral("BACnet_Ser_Network"), 1)));
}

void loadProfinet(const ParGen &p, ByteBuffer &r)
{
    p.fieldInterface(r, QStringLiteral("PROFINET_"));
    r.setText(ProfinetStationName, LongNameFieldSize,
              p.text(QStringLiteral("PROFINET_NAME_STA"), QStringLiteral("devicename1")));
    r.setU32(ProfinetInputLength, quint32(p.number(QStringLiteral("PROFINET_NB_IN"), 1438)));
    r.setU32(ProfinetOutputLength, quint32(p.number(QStringLiteral("PROFINET_NB_OUT"), 1438)));
}

} // namespace

// Sizes the record to Size bytes before resetting it.
BankParameters::BankParameters()
    : m_record(Size)
{
    Reset_Bank_Parameters();
}

// Zeroing first and restoring both flags lets a reused object start over between loads.
void BankParameters::Reset_Bank_Parameters()
{
    ByteBuffer &r = m_record;
    r.zero();
    r.setU32(ResetWord0, 250000);
    r.setU32(ResetWord1, 250000);
    r.setU32(ResetWord2, 9600);
    r.setBytes(FieldMask, {255, 255, 255, 0});
    r.setBytes(FieldGateway, {255, 255, 255, 255});
    r.setU16(ResetHalfWord, 10000);
    r.setU16(ModbusSlavePort, 10001);
    r.setU16(ModbusSlavePortCopy, 10001);
    r.setBytes(ResetBytes, {8, 8, 8, 8, 8, 8, 8, 8});
    m_descriptionLimit = false;
    m_bacnetIp = true;
}

// Clearing first leaves the field empty, rather than holding a previous text, for types without a
// version.
void BankParameters::Set_Bank_Version(int productType)
{
    m_record.setText(Version, VersionFieldSize, QString());
    if (ProductIdentity(productType).bankHasVersion())
        m_record.setText(Version, VersionFieldSize, QStringLiteral("1.000"));
}

// The result of load is not checked here; the other overload reports through exists() and texts().
bool BankParameters::Load_Bank_Parameters(const QString &parGenPath, int productType,
                                          QString *error)
{
    ParGenLookup lookup;
    lookup.load(parGenPath, nullptr);
    return Load_Bank_Parameters(lookup, productType, error);
}

bool BankParameters::Load_Bank_Parameters(const ParGenLookup &parGen, int productType,
                                          QString *error)
{
    // A missing file returns true without touching the record, not even the version field.
    if (!parGen.exists())
        return true;
    if (!parGen.texts().ok()) {
        if (error)
            *error = QStringLiteral("Error in ParGen.xml: %1").arg(parGen.texts().error);
        return false;
    }
    const ParGen p(parGen);
    ByteBuffer &r = m_record;

    Set_Bank_Version(productType);
    loadEthernetConnection(p, r);
    switch (ProductIdentity::fieldSide(productType)) {
    case FieldSide::ModbusTcpMaster: loadModbusMaster(p, r); break;
    case FieldSide::ModbusTcpSlave: loadModbusSlave(p, r); break;
    // BACnet/IP unless a product code is present that lacks "-IP-"; traced, "X-IP-1" gives IP and
    // "X-MSTP" gives MS/TP.
    case FieldSide::BacnetSlave: {
        m_descriptionLimit = p.isOne(QStringLiteral("BACnet_Desc_Chars_Limit"));
        const QString code = QStringLiteral("Select_Product_Code");
        m_bacnetIp = !p.has(code) || p.text(code).contains(QLatin1String("-IP-"));
        if (m_bacnetIp)
            loadBacnetIp(p, r);
        else
            loadBacnetMstp(p, r);
        break;
    }
    case FieldSide::ProfinetDevice: loadProfinet(p, r); break;
    // Other field sides receive only the version and the Ethernet connection fields.
    default: break;
    }
    return true;
}

// Sums only the bytes before the checksum field, so the stored checksum never feeds into itself.
quint32 BankParameters::checksum() const
{
    quint32 sum = 0;
    for (int i = 0; i < Bank1Offsets::Checksum; ++i)
        sum += m_record.u8(i);
    return sum;
}

// Returns the full record with the checksum just written into it.
QByteArray BankParameters::Seal_Bank1()
{
    m_record.setU32(Bank1Offsets::Checksum, checksum());
    return m_record.bytes();
}
