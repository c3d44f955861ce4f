#pragma once

#include <QString>
#include <QVector>

// Where every field of the microcontroller's banks lies. The bank writers
// store through these offsets and BankDecoder reads the same fields back by
// name, so the layout is written down once.

// The parameter record of bank 1 (2048 bytes).
namespace Bank1Offsets {
constexpr int ResetWord0 = 0x000;
constexpr int ResetWord1 = 0x004;
constexpr int ResetWord2 = 0x00C;
constexpr int ModbusMasterTimeout = 0x020;
constexpr int ModbusMasterCyclic = 0x024;
constexpr int FieldAddress = 0x028;
constexpr int FieldMask = 0x02C;
constexpr int FieldGateway = 0x030;
constexpr int ResetHalfWord = 0x034;
constexpr int ModbusSlavePort = 0x036;
constexpr int ModbusSlavePortCopy = 0x038;
constexpr int BacnetIpPort = 0x03A;
constexpr int ModbusRequestCount = 0x048;
constexpr int BacnetDeviceName = 0x050;
constexpr int ModbusSlaveOptions = 0x061;
constexpr int ProfinetInputLength = 0x074;
constexpr int ProfinetOutputLength = 0x078;
constexpr int ModbusBank2Address = 0x0C4;
constexpr int BacnetBank2Address = 0x0F8;
constexpr int MstpMacAddress = 0x100;
constexpr int MstpMaxMaster = 0x101;
constexpr int MstpMaxInfoFrames = 0x102;
constexpr int MstpNetwork = 0x10E;
constexpr int MstpDeviceInstance = 0x12C;
constexpr int BacnetIpDeviceId = 0x134;
constexpr int MstpBaudRateCopy = 0x190;
constexpr int MstpBaudRate = 0x19C;
constexpr int MstpParityCopy = 0x1A8;
constexpr int MstpParity = 0x1AB;
constexpr int ResetBytes = 0x1B4; // 8 bytes
constexpr int ProfinetStationName = 0x3F4;
constexpr int DhcpBits = 0x4E8;
constexpr int HostName = 0x514;
constexpr int SecondaryDns = 0x53C;
constexpr int PrimaryDns = 0x58C;
constexpr int Version = 0x66C;
constexpr int Checksum = 0x7FC;

constexpr int NameFieldSize = 16;
constexpr int LongNameFieldSize = 32;
constexpr int VersionFieldSize = 8;
constexpr int ResetBytesSize = 8;
} // namespace Bank1Offsets

// One Modbus request record of bank 2 (32 bytes).
namespace ModbusRecordOffsets {
constexpr int Position = 0;
constexpr int StartBit = 2;
constexpr int PollTime = 4;
constexpr int SlaveId = 8;
constexpr int Function = 9;
constexpr int Address = 10;
constexpr int NPoint = 12;
constexpr int Port = 14;
constexpr int IpAddress = 16; // first octet in the most significant byte
constexpr int IndexTopic = 20;
constexpr int MaxError = 24;
constexpr int DataLength = 30;
constexpr int Flags = 31;
} // namespace ModbusRecordOffsets

// One BACnet object record of bank 2 (16 bytes).
namespace BacnetRecordOffsets {
constexpr int Position = 0;
constexpr int EngUnit = 4;
constexpr int Length = 6;
constexpr int Flags = 7;
constexpr int DescriptionAddress = 8;
constexpr int Instance = 12;
constexpr int StartBit = 14;
} // namespace BacnetRecordOffsets

enum class BankFieldKind {
    U8,
    U16,
    U32,
    Octets,  // four bytes, first octet at the lowest offset
    Ipv4Msb, // 32-bit, first octet in the most significant byte
    Text,    // zero-filled text of `size` bytes
    Bytes,   // raw bytes, shown as decimal numbers
    Hex32,   // 32-bit shown in hexadecimal (addresses, checksums)
};

struct BankField {
    QString name;
    int offset = 0;
    BankFieldKind kind = BankFieldKind::U32;
    int size = 4;
};

namespace BankLayout {
// Every field of the bank-1 record that has a meaning, by offset.
const QVector<BankField> &parameterRecord();
const QVector<BankField> &modbusRequest();
const QVector<BankField> &bacnetObject();
// Bytes a field of this kind and size occupies.
int width(const BankField &field);
} // namespace BankLayout
