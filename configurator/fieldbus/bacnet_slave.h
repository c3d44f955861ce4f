#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

// The BACnet slave's object lists ("BACnet_Slave.xml"): the objects whose
// values the gateway takes from its input array ("BACnet in Read") and those
// written from the BACnet side into its output array ("BACnet in Write").
// Every field is the cell text as typed; the compiler and the EDE export
// read numbers from it.

// One object row of either table.
struct TBACnetRow {
    QString Data_Type;
    QString Eng_Unit;
    QString Position;
    QString Bit; // Start Bit
    QString Length;
    QString Swap;     // "Y" / "N", empty when never set
    QString SwapWord; // likewise
    QString Mnemonic;

    // A row without a Data Type holds no object; it is neither checked nor
    // saved.
    bool isBlank() const { return Data_Type.trimmed().isEmpty(); }
    bool operator==(const TBACnetRow &o) const
    {
        return Data_Type == o.Data_Type && Eng_Unit == o.Eng_Unit && Position == o.Position
               && Bit == o.Bit && Length == o.Length && Swap == o.Swap && SwapWord == o.SwapWord
               && Mnemonic == o.Mnemonic;
    }
    bool operator!=(const TBACnetRow &o) const { return !(*this == o); }
};

struct BacnetSlaveConfig {
    QVector<TBACnetRow> read;  // "BACnet_in_Read"
    QVector<TBACnetRow> write; // "BACnet_in_Write"
};

namespace BacnetSlave {

// Bytes of the gateway's input and output arrays (NByte_IN, NByte_OUT).
constexpr int NByte_IN = 1500;
constexpr int NByte_OUT = 1500;

// Rows per table and objects in both tables together: 1000 with the
// 32-character description option, else 2000.
inline int tableRows(bool descLimit)
{
    return descLimit ? 1000 : 2000;
}
inline int objectLimit(bool descLimit)
{
    return descLimit ? 1000 : 2000;
}

// Data Type lists of the two tables, in list order.
QStringList readDataTypes();
QStringList writeDataTypes();

// Length the write table proposes when a Data Type is chosen; empty when
// the type leaves the Length as it is.
QString defaultWriteLength(const QString &dataType);

// The 32-character description option of ParGen.xml: its
// "BACnet_Desc_Chars_Limit" is "1". A missing file or element gives false.
bool descCharsLimit(const QString &parGenPath);

} // namespace BacnetSlave

struct BacnetSlaveLoad {
    BacnetSlaveConfig config; // what was read, also after an error
    QString error;            // empty when the file was read whole
    bool exists = false;
};

// Reads the file. A missing file gives empty lists without error. Rows are
// kept in file order, blank ones included, so each row stays at the
// position the compiler numbers it by. A row lacking one of "Data_Type",
// "Eng_Unit", "Position", "Bit", "Length" or "Mnemonic" is kept (the
// missing cell empty) and reported; "Swap" and "SwapWord" may be missing
// (not set). A missing list holds no rows.
BacnetSlaveLoad Load_BACnet_Slave(const QString &path);

// The file's bytes: every non-blank row of each list, in order, with its
// eight attributes.
QByteArray BACnetSlaveFileBytes(const BacnetSlaveConfig &config);
// Writes the file whole and atomically; false with the reason otherwise.
bool Save_BACnet_Slave(const BacnetSlaveConfig &config, const QString &path,
                       QString *error = nullptr);
