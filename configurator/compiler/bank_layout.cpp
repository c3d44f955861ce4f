/*
 * Builds the field lists that the decoder reads. Each list is a function-local static, built on
 * its first call and shared after that. width gives the byte span of a field: it is fixed by kind
 * for numbers and addresses, and taken from the field's size for Text and Bytes.
 */
#include "bank_layout.h"

#include "bank2_bacnet.h"

namespace BankLayout {

namespace {
// size defaults to 0 here and matters only for Text and Bytes; width ignores it for the other
// kinds.
BankField field(const char *name, int offset, BankFieldKind kind, int size = 0)
{
    BankField f;
    f.name = QLatin1String(name);
    f.offset = offset;
    f.kind = kind;
    f.size = size;
    return f;
}
} // namespace

int width(const BankField &f)
{
    switch (f.kind) {
    case BankFieldKind::U8: return 1;
    case BankFieldKind::U16: return 2;
    case BankFieldKind::U32:
    case BankFieldKind::Octets:
    case BankFieldKind::Ipv4Msb:
    case BankFieldKind::Hex32: return 4;
    case BankFieldKind::Text:
    case BankFieldKind::Bytes: return f.size;
    }
    // Reached only for a value outside the listed enumerators.
    return f.size;
}

const QVector<BankField> &parameterRecord()
{
    using namespace Bank1Offsets;
    using K = BankFieldKind;
    // The lambda runs once, on the first call, and C++ makes that static initialisation
    // thread-safe.
    static const QVector<BankField> fields = [] {
        QVector<BankField> f{
            field("Reset value 1", ResetWord0, K::U32),
            field("Reset value 2", ResetWord1, K::U32),
            field("Reset value 3", ResetWord2, K::U32),
            field("Modbus master response timeout (ms)", ModbusMasterTimeout, K::U32),
            field("Modbus master polling delay (ms)", ModbusMasterCyclic, K::U32),
            field("Field-side IP address", FieldAddress, K::Octets),
            field("Field-side subnet mask", FieldMask, K::Octets),
            field("Field-side gateway", FieldGateway, K::Octets),
            field("Reset value 4", ResetHalfWord, K::U16),
            field("Modbus slave port", ModbusSlavePort, K::U16),
            field("Modbus slave port (copy)", ModbusSlavePortCopy, K::U16),
            field("BACnet/IP port", BacnetIpPort, K::U16),
            field("Modbus request count", ModbusRequestCount, K::U32),
            field("BACnet device name", BacnetDeviceName, K::Text, NameFieldSize),
            field("Modbus slave options", ModbusSlaveOptions, K::U8),
            field("PROFINET input length", ProfinetInputLength, K::U32),
            field("PROFINET output length", ProfinetOutputLength, K::U32),
            field("Modbus bank 2 address", ModbusBank2Address, K::Hex32),
            field("BACnet bank 2 address", BacnetBank2Address, K::Hex32),
            field("MS/TP MAC address", MstpMacAddress, K::U8),
            field("MS/TP max master", MstpMaxMaster, K::U8),
            field("MS/TP max info frames", MstpMaxInfoFrames, K::U8),
            field("MS/TP network", MstpNetwork, K::U16),
            field("MS/TP device instance", MstpDeviceInstance, K::U32),
            field("BACnet/IP device identifier", BacnetIpDeviceId, K::U32),
            field("MS/TP baud rate (copy)", MstpBaudRateCopy, K::U32),
            field("MS/TP baud rate", MstpBaudRate, K::U32),
            field("MS/TP parity (copy)", MstpParityCopy, K::U8),
            field("MS/TP parity", MstpParity, K::U8),
            field("Reset bytes", ResetBytes, K::Bytes, ResetBytesSize),
            field("PROFINET name of station", ProfinetStationName, K::Text, LongNameFieldSize),
            field("DHCP bits", DhcpBits, K::U16),
            field("Host name", HostName, K::Text, LongNameFieldSize),
            field("Secondary DNS", SecondaryDns, K::Octets),
            field("Primary DNS", PrimaryDns, K::Octets),
            field("Version", Version, K::Text, VersionFieldSize),
            field("Checksum", Checksum, K::Hex32),
        };
        // The object counts lie where the BACnet table stores them.
        for (int i = 0; i < BacnetObjectTable::TypeCount; ++i) {
            // Each count is named after its type name in lower case and placed at the offset where
            // the BACnet table writes that count.
            BankField count;
            count.name = QStringLiteral("BACnet %1 count")
                             .arg(QString::fromLatin1(BacnetObjectTable::typeName(i)).toLower());
            count.offset = BacnetObjectTable::countOffset(i);
            count.kind = K::U32;
            count.size = 4;
            f.append(count);
        }
        // The counts are appended after the fixed list, so sorting restores the offset order that
        // the decoder's walk needs. std::sort is not stable, so fields sharing an offset may come
        // out in any order.
        std::sort(f.begin(), f.end(),
                  [](const BankField &a, const BankField &b) { return a.offset < b.offset; });
        return f;
    }();
    return fields;
}

const QVector<BankField> &modbusRequest()
{
    using namespace ModbusRecordOffsets;
    using K = BankFieldKind;
    // Already in ascending offset order, the order the decoder lists a record's fields in.
    static const QVector<BankField> fields{
        field("Position", Position, K::U16),
        field("StartBit", StartBit, K::U16),
        field("PollTime", PollTime, K::U32),
        field("SlaveId", SlaveId, K::U8),
        field("Function", Function, K::U8),
        field("Address", Address, K::U16),
        field("NPoint", NPoint, K::U16),
        field("Port", Port, K::U16),
        field("IpAddress", IpAddress, K::Ipv4Msb),
        field("IndexTopic", IndexTopic, K::U16),
        field("MaxError", MaxError, K::U32),
        field("DataLength", DataLength, K::U8),
        field("Flags", Flags, K::U8),
    };
    return fields;
}

const QVector<BankField> &bacnetObject()
{
    using namespace BacnetRecordOffsets;
    using K = BankFieldKind;
    // Also in ascending offset order, from 0 to 14 of the 16-byte record.
    static const QVector<BankField> fields{
        field("Position", Position, K::U32),
        field("EngUnit", EngUnit, K::U16),
        field("Length", Length, K::U8),
        field("Flags", Flags, K::U8),
        field("DescriptionAddress", DescriptionAddress, K::Hex32),
        field("Instance", Instance, K::U16),
        field("StartBit", StartBit, K::U8),
    };
    return fields;
}

} // namespace BankLayout
