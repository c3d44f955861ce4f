#pragma once

#include "bank_layout.h"

#include "byte_buffer.h"

#include <QByteArray>
#include <QList>
#include <QString>

// One BACnet object of bank 2 (16 bytes in the bank).
struct TBACnet_Object {
    quint32 Position = 0;
    quint16 EngUnit = 0;
    quint8 Length = 0;
    quint8 Flags = 0;
    quint32 DescriptionAddress = 0;
    quint16 Instance = 0;
    quint8 StartBit = 0;
};

// Bank 2 of product type 9: the objects of "BACnet_Slave.xml" grouped by
// object type, their description texts and the per-type counts that go into
// the bank-1 record.
class BacnetObjectTable
{
public:
    static constexpr int TypeCount = 19;
    static constexpr int RecordSize = 16;
    static constexpr int DescriptionAreaSize = 0x8800;
    static constexpr int BankSize = 67584;

    enum Flag : quint8 { WriteTable = 0x01, Swap = 0x02, SwapWord = 0x04 };

    // Object type names in bank order, and the record offset of each count.
    static const char *typeName(int listPosition);
    static int countOffset(int listPosition);

    // Records that reach the bank, and description length, by the option.
    static int recordLimit(bool descriptionLimit) { return descriptionLimit ? 1023 : 2047; }
    static int descriptionLength(bool descriptionLimit) { return descriptionLimit ? 32 : 16; }

    BacnetObjectTable();

    void Clear_BACnet_Objects();
    void Clear_BACnet_Counters();

    // Compiles the file (a missing file gives no objects). Refused with a
    // message naming the file, the list, the row and the attribute when a
    // required value of a matching row is missing or not a number, and when
    // the file holds more objects than the bank has records; nothing is kept
    // then. An empty Length (the editor leaves it empty for binary objects)
    // is stored as 0.
    bool Load_BACnet_Objects(const QString &path, bool descriptionLimit, quint32 bank2Address,
                             QString *error);

    // Copies the 19 counts into the bank-1 record.
    void Store_BACnet_Counters(ByteBuffer &record) const;

    // The 67584 bytes of bank 2: the records that fit the limit, the
    // description area, then zeros.
    QByteArray Store_BACnet_Objects() const;

    const QList<TBACnet_Object> &objects() const { return m_objects; }
    quint32 typeCount(int listPosition) const { return m_counts[listPosition]; }

private:
    QList<TBACnet_Object> m_objects;
    ByteBuffer m_descriptions;
    quint32 m_counts[TypeCount] = {};
    bool m_descriptionLimit = false;
};
