/*
 * Turns BACnet_Slave.xml into the bank-2 object table. Rows of the read and write lists are
 * collected, with instance numbers running on from the read list into the write list. Objects are
 * then emitted grouped by type in kTypes order, read rows before write rows within a type.
 * Mnemonics are packed into the description area, each followed by a zero byte. The per-type
 * counts are written into the bank-1 record by Store_BACnet_Counters, so Load_BACnet_Objects comes
 * before both Store calls.
 */
#include "bank2_bacnet.h"

#include "bank_file_tree.h"
#include "bank_row_reader.h"
#include "compile_session.h"

#include <QFileInfo>

namespace {

const QString kFileName = QStringLiteral("BACnet_Slave.xml");

struct ObjectType {
    const char *name;
    int countOffset;
};

// Bank order of the object types (the list position) and where each count
// goes in the bank-1 record.
const ObjectType kTypes[BacnetObjectTable::TypeCount] = {
    {"ANALOG INPUT", 0x138},
    {"ANALOG OUT", 0x13C},
    {"BINARY INPUT", 0x144},
    {"BINARY OUT", 0x148},
    {"LARGE ANALOG VALUE", 0x150},
    {"DATETIME VALUE", 0x154},
    {"POSITIVE INTEGER VALUE", 0x158},
    {"CHARACTERSTRING VALUE", 0x15C},
    {"INTEGER VALUE", 0x160},
    {"MULTI STATE INPUT", 0x164},
    {"MULTI STATE OUTPUT", 0x168},
    {"MULTI STATE VALUE", 0x16C},
    {"ANALOG VALUE", 0x140},
    {"BINARY VALUE", 0x14C},
    {"LIFE SAFETY POINT", 0x170},
    {"LIFE SAFETY ZONE", 0x174},
    {"ACCESS DOOR", 0x178},
    {"ACCUMULATOR", 0x17C},
    {"OCTET STRING", 0x700},
};

struct SourceRow {
    const XmlElement *element;
    QString listName;
    int rowNumber;    // from 1 within its list
    quint16 instance; // position in both lists together, from 1
    bool write;
    int type; // list position, -1 for a type the bank does not know
};

// Matches Data_Type by upper-case comparison; an unknown type gives -1, and such rows are neither
// counted nor stored.
int typeOf(const XmlElement &row)
{
    const QStringView t = row.attributeView(QLatin1String("Data_Type"));
    for (int i = 0; i < BacnetObjectTable::TypeCount; ++i)
        if (CompileRead::upperEquals(t, QLatin1String(kTypes[i].name)))
            return i;
    return -1;
}

// A null list adds nothing. Children not named "row" are skipped without advancing n. Traced: with
// three read rows the read instances are 1 to 3 and the write rows start at 4.
void collect(const XmlElement *list, const QString &listName, bool write, int firstInstance,
             QList<SourceRow> *rows)
{
    if (!list)
        return;
    int n = 0;
    for (const XmlElement &e : list->children) {
        if (e.name != QLatin1String("row"))
            continue;
        ++n;
        rows->append({&e, listName, n, quint16(firstInstance + n), write, typeOf(e)});
    }
}

} // namespace

// An out-of-range position gives "".
const char *BacnetObjectTable::typeName(int listPosition)
{
    return listPosition >= 0 && listPosition < TypeCount ? kTypes[listPosition].name : "";
}

// An out-of-range position gives -1.
int BacnetObjectTable::countOffset(int listPosition)
{
    return listPosition >= 0 && listPosition < TypeCount ? kTypes[listPosition].countOffset : -1;
}

BacnetObjectTable::BacnetObjectTable()
    : m_descriptions(DescriptionAreaSize)
{
}

void BacnetObjectTable::Clear_BACnet_Objects()
{
    m_objects.clear();
    m_descriptions.zero();
}

void BacnetObjectTable::Clear_BACnet_Counters()
{
    for (quint32 &c : m_counts)
        c = 0;
}

bool BacnetObjectTable::Load_BACnet_Objects(const QString &path, bool descriptionLimit,
                                            quint32 bank2Address, QString *error)
{
    // Clearing first means a missing file leaves an empty table with zero counts and returns true.
    Clear_BACnet_Objects();
    Clear_BACnet_Counters();
    m_descriptionLimit = descriptionLimit;
    if (!QFileInfo::exists(path))
        return true;
    XmlElement root;
    QString loadError;
    const bool loaded = BankFileTree::load(path, &root, &loadError);
    // Every refusal clears the table again, so a failed load leaves no partial objects behind.
    auto refuse = [&](const QString &text) {
        Clear_BACnet_Objects();
        Clear_BACnet_Counters();
        if (error)
            *error = text;
        return false;
    };
    if (!loaded)
        return refuse(QStringLiteral("Error in %1: %2").arg(kFileName, loadError));

    // A list missing from a hand-edited file simply holds no objects.
    QList<SourceRow> read;
    QList<SourceRow> write;
    collect(root.child(QStringLiteral("BACnet_in_Read")), QStringLiteral("BACnet_in_Read"), false,
            0, &read);
    collect(root.child(QStringLiteral("BACnet_in_Write")), QStringLiteral("BACnet_in_Write"), true,
            int(read.size()), &write);

    // The object limit depends on the description option, and only rows of known types count
    // towards it.
    const int limit = recordLimit(descriptionLimit);
    int objects = 0;
    for (const QList<SourceRow> *rows : {&read, &write})
        for (const SourceRow &row : *rows)
            objects += row.type >= 0 ? 1 : 0;
    if (objects > limit)
        return refuse(QStringLiteral("Error in %1: %2 objects are defined, the device holds at "
                                     "most %3")
                          .arg(kFileName)
                          .arg(objects)
                          .arg(limit));

    const int maxLength = descriptionLength(descriptionLimit);
    // The description area follows the limit's worth of records in device memory. An object's text
    // sits at descriptionBase + k, and an empty mnemonic points at byte 0, which stays zero.
    const quint32 descriptionBase = bank2Address + quint32(RecordSize * limit);
    int k = 1; // byte 0 of the area stays zero for the empty descriptions

    for (int type = 0; type < TypeCount; ++type) {
        for (const QList<SourceRow> *rows : {&read, &write}) {
            for (const SourceRow &row : *rows) {
                if (row.type != type)
                    continue;
                BankRowReader r(*row.element, kFileName, row.listName, row.rowNumber);
                TBACnet_Object o;
                qint64 unit = 0, position = 0, length = 0;
                QString bit, mnemonic;
                if (!r.required("Eng_Unit", &unit) || !r.required("Position", &position, true)
                    || !r.requiredText("Bit", &bit))
                    return refuse(r.error());
                // A Length present but blank gives 0, while a missing Length fails through
                // required.
                if (r.has("Length") && r.view("Length").trimmed().isEmpty())
                    length = 0; // binary objects need no length in the editor
                else if (!r.required("Length", &length))
                    return refuse(r.error());
                if (!r.requiredText("Mnemonic", &mnemonic))
                    return refuse(r.error());

                o.EngUnit = quint16(unit);
                o.Position = quint32(position);
                // A Bit that does not parse gives start bit 0.
                o.StartBit = quint8(BankNumbers::parse(bit).value_or(0));
                o.Length = quint8(length);
                o.Instance = row.instance;
                o.Flags = row.write ? WriteTable : 0;
                if (r.view("Swap") == QLatin1String("Y"))
                    o.Flags |= Swap;
                if (r.view("SwapWord") == QLatin1String("Y"))
                    o.Flags |= SwapWord;

                // Traced: "Temp" at k = 1 fills bytes 1 to 4, leaves byte 5 zero, and the next
                // text starts at 6.
                mnemonic = mnemonic.left(maxLength);
                if (mnemonic.isEmpty()) {
                    o.DescriptionAddress = descriptionBase;
                } else {
                    o.DescriptionAddress = descriptionBase + quint32(k);
                    m_descriptions.setBytes(k, ByteBuffer::lowBytes(mnemonic));
                    k += int(mnemonic.size()) + 1;
                }
                m_objects.append(o);
                // Counts only objects actually stored, indexed by their type's list position.
                ++m_counts[type];
            }
        }
    }
    return true;
}

// Each count is written as 32 bits at its type's offset in the given record.
void BacnetObjectTable::Store_BACnet_Counters(ByteBuffer &record) const
{
    for (int i = 0; i < TypeCount; ++i)
        record.setU32(kTypes[i].countOffset, m_counts[i]);
}

// At most limit records are written and unused slots stay zero. The description area is copied
// right after the limit's worth of records, matching descriptionBase in Load_BACnet_Objects.
QByteArray BacnetObjectTable::Store_BACnet_Objects() const
{
    const int limit = recordLimit(m_descriptionLimit);
    ByteBuffer bank(BankSize);
    for (int i = 0; i < m_objects.size() && i < limit; ++i) {
        const TBACnet_Object &o = m_objects[i];
        const int at = i * RecordSize;
        using namespace BacnetRecordOffsets;
        bank.setU32(at + Position, o.Position);
        bank.setU16(at + EngUnit, o.EngUnit);
        bank.setU8(at + Length, o.Length);
        bank.setU8(at + Flags, o.Flags);
        bank.setU32(at + DescriptionAddress, o.DescriptionAddress);
        bank.setU16(at + Instance, o.Instance);
        bank.setU8(at + StartBit, o.StartBit);
    }
    bank.setBytes(limit * RecordSize, m_descriptions.bytes());
    return bank.bytes();
}
