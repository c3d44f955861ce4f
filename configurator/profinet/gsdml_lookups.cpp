// Look-ups over a decoded GSDML file: lengths of cyclic data, constant
// record bytes, and elements by identifier or name.
#include "gsdml_document.h"
#include "gsdml_values.h"

#include <QHash>

// Maps a data type name to its byte length through a fixed table, giving 0 for any name not in it.
// For example "Float32+Status8" gives 5, "TimeStamp" gives 12 and an unlisted name gives 0.
int TDataItem::lengthOfDataType(const QString &dataType)
{
    // The table is a function-local static, so it is built once, on the first call, and reused by
    // every later call.
    static const QHash<QString, int> lengths = [] {
        QHash<QString, int> h;
        // Inserts each name with the same byte count. Because QHash::insert replaces an existing
        // entry, a name listed twice would keep the count of its last add call.
        auto add = [&h](int bytes, std::initializer_list<const char *> names) {
            for (const char *n : names)
                h.insert(QString::fromLatin1(n), bytes);
        };
        add(1, {"Integer8", "Unsigned8", "Boolean", "Unsigned8_S"});
        add(2, {"Integer16", "Unsigned16", "Unsigned8+Unsigned8", "Unsigned16_S", "Integer16_S",
                "N2", "V2", "L2", "R2", "T2", "D2", "E2", "X2", "Unipolar2.16"});
        add(3, {"OctetString2+Unsigned8"});
        add(4, {"Integer32", "Unsigned32", "Float32", "TimeOfDay without date indication",
                "TimeDifference without date indication", "F_MessageTrailer4Byte", "N4", "T4", "C4",
                "X4"});
        add(5, {"Float32+Status8", "Float32+Unsigned8", "F_MessageTrailer5Byte"});
        add(6, {"TimeOfDay with date indication", "TimeDifference with date indication"});
        add(7, {"Date"});
        add(8, {"Integer64", "Unsigned64", "Float64", "NetworkTime", "NetworkTimeDifference",
                "TimeStampDifferenceShort"});
        add(12, {"TimeStamp", "TimeStampDifference"});
        return h;
    }();
    // The default 0 makes callers that sum lengths count an unknown type as zero bytes instead of
    // failing.
    return lengths.value(dataType, 0);
}

int TDataItem::GetLenData() const
{
    // An explicit nonzero FLength wins over the type's length. For example FLength 0 with
    // "Unsigned16" gives 2, while FLength 10 with "Unsigned8" gives 10.
    return FLength != 0 ? int(FLength) : lengthOfDataType(FDataType);
}

int TInputOutput::totalLength() const
{
    int total = 0;
    // Sums the length of each data item. An empty list gives 0, and "Unsigned8" followed by
    // "Float32" gives 1 + 4 = 5.
    for (const auto &item : DataItemList)
        total += item->GetLenData();
    return total;
}

int TIOData::Get_Input() const
{
    // A missing Input section counts as 0 bytes, so the result is defined even without the child.
    return Input ? Input->totalLength() : 0;
}

int TIOData::Get_Output() const
{
    return Output ? Output->totalLength() : 0;
}

QString TParameterRecordDataItem::GetConstData() const
{
    // A zero length, or one above MaxConstLength, gives an empty string rather than a buffer.
    if (FLen == 0 || FLen > MaxConstLength)
        return QString();
    const qint64 length = qint64(FLen);
    // The buffer starts zero-filled, so bytes not covered by any constant print as 0x00. Constants
    // are applied in list order, so a later one overwrites an earlier one where they overlap.
    QByteArray bytes(int(length), '\0');
    for (const auto &c : RecordDataConstList) {
        const qint64 start = c->FByteOffset;
        qint64 stored = 0;
        const QStringList tokens = c->FData.split(QLatin1Char(','));
        for (const QString &token : tokens) {
            // Tokens that fail to parse take the -1 fallback and are skipped, as are values
            // outside 0..255. A skipped token does not advance `stored`, so the next accepted byte
            // takes its place.
            const qint64 value = GsdmlValues::integerOr(token.trimmed(), -1);
            if (value < 0 || value > 255)
                continue;
            // For example, with FLen 4 and a constant at offset 1 whose tokens parse to 1 and 2,
            // the bytes land at positions 1 and 2, giving "0x00,0x01,0x02,0x00".
            const qint64 position = start + stored;
            // Only inside the record: a negative or far offset from the file
            // must not write outside the buffer.
            if (position < 0 || position >= length)
                continue;
            bytes[int(position)] = char(value);
            ++stored;
        }
    }
    static const char hex[] = "0123456789ABCDEF";
    QString text;
    // Each byte needs at most five characters: a comma, "0x" and two hex digits.
    text.reserve(int(length) * 5);
    for (int i = 0; i < bytes.size(); ++i) {
        const quint8 b = quint8(bytes.at(i));
        if (i > 0)
            text += QLatin1Char(',');
        text += QLatin1String("0x");
        // The high nibble is printed first, using uppercase digits.
        text += QLatin1Char(hex[b >> 4]);
        text += QLatin1Char(hex[b & 15]);
    }
    return text;
}

const GsdmlList<TParameterRecordDataItem> &TSubmoduleItemBase::parameterRecords() const
{
    // With no RecordDataList, a reference to a static empty list is returned. Callers can
    // therefore iterate without a null check, and the reference stays valid.
    static const GsdmlList<TParameterRecordDataItem> none;
    return RecordDataList ? RecordDataList->ParameterRecordDataItemList : none;
}

const TValueItem *TValueList::Get_ValueItem(const QString &id) const
{
    // A linear search that returns the first item with a matching ID, or nullptr. With duplicate
    // IDs, the earlier item in document order wins.
    for (const auto &item : ValueItemList)
        if (item->FID == id)
            return item.get();
    return nullptr;
}

const TCategoryItem *TCategoryList::Get_CategoryItem(const QString &id) const
{
    for (const auto &item : CategoryList)
        if (item->FID == id)
            return item.get();
    return nullptr;
}

const TSubmoduleListEntry *TSubmoduleList::Get_SubmoduleItem(const QString &Submodule_ID) const
{
    for (const auto &item : SubmoduleList)
        if (item->FID == Submodule_ID)
            return item.get();
    return nullptr;
}

const TModuleItem *TModuleList::Get_ModuleItem(const QString &Module_ID) const
{
    for (const auto &item : ModuleItemList)
        if (item->FID == Module_ID)
            return item.get();
    return nullptr;
}

QString TDeviceAccessPointItem::Get_SubslotName(quint16 SubSlotNum) const
{
    // Returns the text ID of the first subslot with this number, not the resolved text. The result
    // is empty when there is no SubslotList or no match.
    if (SubslotList)
        for (const auto &item : SubslotList->SubslotItemList)
            if (item->FSubslotNumber == SubSlotNum)
                return item->FTextId;
    return QString();
}

namespace {
bool categoryMatches(const TDeviceAccessPointItem &dap, const QString &DeviceCategoryRef,
                     const TGSDML &GSDML)
{
    // An empty category reference matches every access point. Otherwise the access point's
    // category reference is resolved through the external text list and compared with it.
    return DeviceCategoryRef.isEmpty()
           || GSDML.GetString_ExternalTextList(dap.ModuleInfo.FCategoryRef) == DeviceCategoryRef;
}
} // namespace

const TDeviceAccessPointItem *TDeviceAccessPointList::Get_DeviceAccessPointItem(
    const QString &Name_Device, const QString &DeviceCategoryRef, const TGSDML &GSDML) const
{
    // Compares the resolved name text of each access point with Name_Device, and returns the first
    // one that also passes the category test.
    for (const auto &dap : DevAccPointItemList)
        if (GSDML.GetString_ExternalTextList(dap->ModuleInfo.FName) == Name_Device
            && categoryMatches(*dap, DeviceCategoryRef, GSDML))
            return dap.get();
    return nullptr;
}

const TDeviceAccessPointItem *TDeviceAccessPointList::Get_DeviceAccessPointItemByID(
    const QString &Name_Device, const QString &DeviceCategoryRef, const TGSDML &GSDML) const
{
    for (const auto &dap : DevAccPointItemList)
        if (dap->ModuleInfo.FName == Name_Device && categoryMatches(*dap, DeviceCategoryRef, GSDML))
            return dap.get();
    return nullptr;
}

int TDeviceAccessPointList::Get_Index_DevAccPointItem(const QString &Name_Device) const
{
    // Despite the parameter's name, it is compared with each item's FID. The result is the index
    // of the first match, or -1.
    for (size_t i = 0; i < DevAccPointItemList.size(); ++i)
        if (DevAccPointItemList[i]->FID == Name_Device)
            return int(i);
    return -1;
}
