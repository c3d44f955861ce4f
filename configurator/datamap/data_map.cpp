/*
 * Builds the bit-level map of table rows over the input and output arrays and puts it into words.
 * buildDataMap takes the rows, records each placed row that reaches outside its array, then sweeps
 * each array for pairs of filling rows that share bits, and finally orders all conflicts by array
 * and first bit. usage() marks the bytes that placed rows touch, and both freeRuns and usedBytes
 * count from it. describeBits and describeConflict turn bit positions into the byte-and-bit texts
 * the dialog lists.
 */
#include "data_map.h"

#include <algorithm>
#include <array>

namespace DataTables {

QString name(DataTable table)
{
    switch (table) {
    case DataTable::ModbusRead: return QStringLiteral("Modbus Read");
    case DataTable::ModbusWrite: return QStringLiteral("Modbus Write");
    case DataTable::BacnetRead: return QStringLiteral("BACnet in Read");
    case DataTable::BacnetWrite: return QStringLiteral("BACnet in Write");
    case DataTable::MqttPublish: return QStringLiteral("MQTT Publish");
    case DataTable::MqttSubscribe: return QStringLiteral("MQTT Subscribe");
    }
    return QString();
}

QString key(DataTable table)
{
    switch (table) {
    case DataTable::ModbusRead: return QStringLiteral("modbus-read");
    case DataTable::ModbusWrite: return QStringLiteral("modbus-write");
    case DataTable::BacnetRead: return QStringLiteral("bacnet-read");
    case DataTable::BacnetWrite: return QStringLiteral("bacnet-write");
    case DataTable::MqttPublish: return QStringLiteral("mqtt-publish");
    case DataTable::MqttSubscribe: return QStringLiteral("mqtt-subscribe");
    }
    return QString();
}

// ModbusRead, BacnetRead and MqttPublish use the input array; the default sends every other value
// to output.
DataArray array(DataTable table)
{
    switch (table) {
    case DataTable::ModbusRead:
    case DataTable::BacnetRead:
    case DataTable::MqttPublish: return DataArray::Input;
    default: return DataArray::Output;
    }
}

// Only these three tables fill their array, so only their rows are swept for overlaps; rows of the
// other tables may share bits freely.
bool fills(DataTable table)
{
    return table == DataTable::ModbusRead || table == DataTable::BacnetWrite
           || table == DataTable::MqttSubscribe;
}

QString arrayName(DataArray array)
{
    return array == DataArray::Input ? QStringLiteral("input") : QStringLiteral("output");
}

} // namespace DataTables

QString DataSpan::label() const
{
    QString text = DataTables::name(table) + QStringLiteral(" row ") + QString::number(row);
    // A blank or whitespace-only mnemonic gives just "Modbus Read row 3", with no parentheses.
    if (!mnemonic.trimmed().isEmpty())
        text += QStringLiteral(" (") + mnemonic.trimmed() + QLatin1Char(')');
    return text;
}

// Returns indexes into conflicts, not into spans; a span matches whether it is the first or the
// second row of a conflict.
QVector<int> DataMap::conflictsOf(int index) const
{
    QVector<int> found;
    for (int i = 0; i < conflicts.size(); ++i)
        if (conflicts[i].first == index || conflicts[i].second == index)
            found.append(i);
    return found;
}

namespace {

// Bytes of the array that a placed row touches, clipped to the array.
bool bytesInArray(const DataSpan &s, int *first, int *last)
{
    // Unplaced rows and rows of zero bits touch no byte.
    if (!s.placed || s.bitCount <= 0)
        return false;
    const qint64 from = std::max<qint64>(s.firstBit, 0);
    // Clipped to the array, e.g. firstBit -4 and bitCount 20 give bits 0 to 15, so bytes 0 and 1;
    // a row lying wholly past the end gives to < from and touches nothing.
    const qint64 to = std::min<qint64>(s.endBit(), DataMap::ArrayBits) - 1;
    if (to < from)
        return false;
    *first = int(from / 8);
    *last = int(to / 8);
    return true;
}

std::array<bool, DataMap::ArrayBytes> usage(const DataMap &map, DataArray array)
{
    std::array<bool, DataMap::ArrayBytes> used{};
    for (const DataSpan &s : map.spans) {
        int first = 0, last = -1;
        if (s.array() != array || !bytesInArray(s, &first, &last))
            continue;
        // last is inclusive, hence the + 1.
        std::fill(used.begin() + first, used.begin() + last + 1, true);
    }
    return used;
}

// A row can add two conflicts, one for its part before bit 0 and one for its part past the end:
// firstBit -8 with 12016 bits gives [-8, 0) and [12000, 12008).
void addOutside(DataMap &map, int index)
{
    const DataSpan &s = map.spans[index];
    auto add = [&](qint64 from, qint64 to) {
        DataConflict c;
        c.kind = DataConflict::Kind::OutsideArray;
        c.array = s.array();
        c.first = index;
        c.firstBit = from;
        c.bitCount = to - from;
        map.conflicts.append(c);
    };
    // A zero-bit row is reported only when its position itself lies outside; firstBit equal to
    // ArrayBits still counts as inside, and the conflict it adds has no bits.
    if (s.bitCount <= 0) {
        if (s.firstBit < 0 || s.firstBit > DataMap::ArrayBits)
            add(s.firstBit, s.firstBit);
        return;
    }
    if (s.firstBit < 0)
        add(s.firstBit, std::min<qint64>(s.endBit(), 0));
    if (s.endBit() > DataMap::ArrayBits)
        add(std::max(s.firstBit, DataMap::ArrayBits), s.endBit());
}

// Every pair of rows of `array` that fill a common bit, by a sweep over the
// rows in order of their first bit.
void addOverlaps(DataMap &map, DataArray array)
{
    QVector<int> order;
    for (int i = 0; i < map.spans.size(); ++i) {
        const DataSpan &s = map.spans[i];
        if (s.placed && s.fills() && s.array() == array && s.bitCount > 0)
            order.append(i);
    }
    // The sort is stable, so rows with the same first bit keep span order and the earlier index
    // becomes `first` of their conflict.
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return map.spans[a].firstBit < map.spans[b].firstBit; });
    QVector<int> active;
    for (int index : order) {
        const DataSpan &s = map.spans[index];
        // Drops rows that end at or before this row's first bit. Later rows start no earlier, so a
        // dropped row can overlap none of them, and every row left in active overlaps this one.
        active.erase(std::remove_if(active.begin(), active.end(),
                                    [&](int a) { return map.spans[a].endBit() <= s.firstBit; }),
                     active.end());
        for (int other : active) {
            // The cap counts every listed conflict, outside ones and the other array's overlaps
            // included; pairs beyond it are only counted.
            if (map.conflicts.size() >= DataMap::MaxListedConflicts) {
                ++map.unlistedConflicts;
                continue;
            }
            DataConflict c;
            c.array = array;
            c.first = other;
            c.second = index;
            c.firstBit = s.firstBit;
            // The other row starts no later, so the shared bits begin at s.firstBit and end at the
            // earlier end: other at 80 with 32 bits and s at 96 with 32 bits give 96 with min(128,
            // 112) - 96 = 16 bits.
            c.bitCount = std::min(s.endBit(), map.spans[other].endBit()) - s.firstBit;
            map.conflicts.append(c);
        }
        active.append(index);
    }
}

} // namespace

QVector<FreeRun> DataMap::freeRuns(DataArray array) const
{
    const auto used = usage(*this, array);
    QVector<FreeRun> runs;
    // Any partly used byte counts as used, so runs hold only whole free bytes; with bytes 2 and 3
    // used, runs begin {0, 2} and {4, ...}.
    for (int b = 0; b < ArrayBytes; ++b) {
        if (used[b])
            continue;
        if (!runs.isEmpty() && runs.last().firstByte + runs.last().byteCount == b)
            ++runs.last().byteCount;
        else
            runs.append({b, 1});
    }
    return runs;
}

int DataMap::usedBytes(DataArray array) const
{
    const auto used = usage(*this, array);
    return int(std::count(used.begin(), used.end(), true));
}

DataMap buildDataMap(QVector<DataSpan> spans)
{
    DataMap map;
    map.spans = std::move(spans);
    // Outside conflicts are appended before any overlap, so the cap in addOverlaps never keeps
    // them off the list.
    for (int i = 0; i < map.spans.size(); ++i)
        if (map.spans[i].placed)
            addOutside(map, i);
    addOverlaps(map, DataArray::Input);
    addOverlaps(map, DataArray::Output);
    // Input conflicts come before output ones, then by first bit; the stable sort keeps append
    // order for ties, so an outside conflict precedes an overlap at the same bit.
    std::stable_sort(map.conflicts.begin(), map.conflicts.end(),
                     [](const DataConflict &a, const DataConflict &b) {
                         if (a.array != b.array)
                             return a.array == DataArray::Input;
                         return a.firstBit < b.firstBit;
                     });
    return map;
}

QString describeBits(qint64 firstBit, qint64 bitCount)
{
    // Floor division: a row may start before byte 0.
    auto byteOf = [](qint64 bit) { return bit >= 0 ? bit / 8 : -((-bit + 7) / 8); };
    // Floor division keeps bitOf within 0 to 7: bit -3 gives byte -((3 + 7) / 8) = -1 and bit -3 -
    // (-8) = 5.
    auto bitOf = [&](qint64 bit) { return bit - byteOf(bit) * 8; };
    const qint64 first = byteOf(firstBit);
    if (bitCount <= 0)
        return QStringLiteral("nothing at byte %1").arg(first);
    const qint64 lastBit = firstBit + bitCount - 1;
    const qint64 last = byteOf(lastBit);
    // Whole aligned bytes: firstBit 80 with 32 bits gives "bytes 10 to 13".
    if (bitOf(firstBit) == 0 && bitCount % 8 == 0)
        return first == last ? QStringLiteral("byte %1").arg(first)
                             : QStringLiteral("bytes %1 to %2").arg(first).arg(last);
    if (bitCount == 1)
        return QStringLiteral("byte %1 bit %2").arg(first).arg(bitOf(firstBit));
    // firstBit 82 with 3 bits ends at bit 84 and gives "byte 10 bits 2 to 4".
    if (first == last)
        return QStringLiteral("byte %1 bits %2 to %3")
            .arg(first)
            .arg(bitOf(firstBit))
            .arg(bitOf(lastBit));
    // firstBit 86 with 4 bits ends at bit 89 and gives "byte 10 bit 6 to byte 11 bit 1".
    return QStringLiteral("byte %1 bit %2 to byte %3 bit %4")
        .arg(first)
        .arg(bitOf(firstBit))
        .arg(last)
        .arg(bitOf(lastBit));
}

QString describeConflict(const DataMap &map, const DataConflict &c)
{
    const QString array = DataTables::arrayName(c.array);
    // QVector::value gives a default-constructed span for an index out of range, so a bad index
    // gives a label rather than an out-of-range access.
    const QString first = map.spans.value(c.first).label();
    if (c.kind == DataConflict::Kind::Overlap)
        return QStringLiteral("%1 and %2 both fill %3 of the %4 array")
            .arg(first, map.spans.value(c.second).label(), describeBits(c.firstBit, c.bitCount),
                 array);
    // A negative first bit marks the part before the array; the part past the end always starts at
    // ArrayBits or later.
    if (c.firstBit < 0)
        return QStringLiteral("%1 starts before the %2 array (%3)")
            .arg(first, array, describeBits(c.firstBit, c.bitCount));
    // The last byte is ArrayBytes - 1, i.e. 1499.
    return QStringLiteral("%1 reaches past the %2 array, whose last byte is %3 (%4)")
        .arg(first, array)
        .arg(DataMap::ArrayBytes - 1)
        .arg(describeBits(c.firstBit, c.bitCount));
}
