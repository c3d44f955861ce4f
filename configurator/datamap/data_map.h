#pragma once

#include <QString>
#include <QVector>

// How the rows of a project's protocol tables share the gateway's two
// internal data arrays, down to the bit: which row occupies which bits, the
// bits no row touches, and the conflicts that would corrupt data on the
// device.
//
// Every table either fills an array (Modbus read requests into the input
// array; BACnet write objects and MQTT subscribe rules into the output
// array) or takes data from one (Modbus write requests from the output
// array; BACnet read objects and MQTT publish rules from the input array).
// Two rows that fill the same bit overwrite each other's data; rows that
// only take data may share bits freely, and so may rows that fill different
// bits of one byte (a coil next to another coil).

enum class DataArray { Input, Output };

enum class DataTable {
    ModbusRead,
    ModbusWrite,
    BacnetRead,
    BacnetWrite,
    MqttPublish,
    MqttSubscribe
};
constexpr int DataTableCount = 6;

namespace DataTables {
// "Modbus Read", "BACnet in Write", "MQTT Publish", ...
QString name(DataTable table);
// Stable name for scripts: "modbus-read", "bacnet-write", "mqtt-publish", ...
QString key(DataTable table);
DataArray array(DataTable table);
// The table fills its array (rather than taking data from it).
bool fills(DataTable table);
QString arrayName(DataArray array); // "input", "output"
} // namespace DataTables

// One row of a table and the bits it occupies.
struct DataSpan {
    DataTable table = DataTable::ModbusRead;
    int row = 0; // table row number as the editor shows it (from 1)
    QString mnemonic;
    QString kind; // what decides its length: "Holding Register", "Analog Input", "Int", ...
    // First bit (byte x 8 + bit) and number of bits. Zero bits: the row
    // occupies nothing (a Length of 0).
    qint64 firstBit = 0;
    qint64 bitCount = 0;
    // False when the row cannot be placed (its position or length is not a
    // number); `problem` says why and the bits above mean nothing.
    bool placed = true;
    QString problem;

    DataArray array() const { return DataTables::array(table); }
    bool fills() const { return DataTables::fills(table); }
    qint64 endBit() const { return firstBit + bitCount; }
    // "Modbus Read row 3 (Temperature)"
    QString label() const;
};

struct DataConflict {
    enum class Kind {
        Overlap,      // two rows fill the same bits
        OutsideArray, // a row reaches before byte 0 or past the array's last byte
    };
    Kind kind = Kind::Overlap;
    DataArray array = DataArray::Input;
    int first = -1;  // index into DataMap::spans
    int second = -1; // the other row of an overlap, -1 otherwise
    // The bits in conflict: the shared bits, or the part outside the array.
    qint64 firstBit = 0;
    qint64 bitCount = 0;
};

// A run of whole bytes that no row occupies.
struct FreeRun {
    int firstByte = 0;
    int byteCount = 0;
};

struct DataMap {
    // Bytes of each array (NByte_IN and NByte_OUT of the gateway).
    static constexpr int ArrayBytes = 1500;
    static constexpr qint64 ArrayBits = qint64(ArrayBytes) * 8;
    // Beyond this many, overlaps are counted but not listed: a damaged file
    // with a thousand rows at one position would otherwise list half a
    // million pairs.
    static constexpr int MaxListedConflicts = 5000;

    QVector<DataSpan> spans;
    QVector<DataConflict> conflicts;
    int unlistedConflicts = 0;

    int conflictCount() const { return conflicts.size() + unlistedConflicts; }
    bool hasConflicts() const { return conflictCount() > 0; }
    // Conflicts that name span `index`.
    QVector<int> conflictsOf(int index) const;
    QVector<FreeRun> freeRuns(DataArray array) const;
    // Bytes of the array that at least one row occupies (fully or in part).
    int usedBytes(DataArray array) const;
};

// The map of the given rows: their conflicts, in order of array and bit.
DataMap buildDataMap(QVector<DataSpan> spans);

// "Modbus Read row 3 (Temperature) and MQTT Subscribe row 1 (Set point) both
// fill input byte 10" and the like.
QString describeConflict(const DataMap &map, const DataConflict &conflict);
// "byte 10", "bytes 10 to 13", "byte 10 bit 3", "byte 10 bit 2 to byte 11 bit 1"
QString describeBits(qint64 firstBit, qint64 bitCount);
