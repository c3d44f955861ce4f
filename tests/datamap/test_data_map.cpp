/*
 * Tests the data map built from rows of all three protocols, with no window. mapOf turns one-line
 * row texts into the three project tables through DataMapRows and hands all three to dataMapOf.
 * The cases then read the resulting spans (first bit and bit count within a 1500-byte array, 12000
 * bits), the conflicts turned by conflictKeys into short strings, the free byte runs, and the
 * texts built by describeBits and conflictsInvolving.
 */
#include "data_map.h"
#include "data_map_rows.h"
#include "data_map_sources.h"
#include "project_data_map.h"

#include <QtTest>

// The data map without a display: where each kind of row lies in the arrays,
// which rows conflict and which bytes stay free.
class TestDataMap : public QObject
{
    Q_OBJECT
private slots:
    void spanOfEachRowType_data();
    void spanOfEachRowType();
    void conflicts_data();
    void conflicts();
    void freeRuns_data();
    void freeRuns();
    void rowNumbersAsTheEditorsShowThem();
    void describesBits_data();
    void describesBits();
    void manyOverlapsAreCountedNotAllListed();
    void conflictsInvolvingATable();
};

namespace {
// All three tables are switched on, so each row counts. The rows of each table fill it from row 1
// in the order given.
DataMap mapOf(const QStringList &rows)
{
    DataMapRows r;
    r.add(rows);
    DataMapTables all;
    all.modbus = all.bacnet = all.mqtt = true;
    return dataMapOf(all, &r.modbus, &r.bacnet, &r.mqtt);
}

// "overlap modbus-read 1 modbus-read 2 144+16", "outside bacnet-read 1 11976+8"
QStringList conflictKeys(const DataMap &map)
{
    QStringList keys;
    for (const DataConflict &c : map.conflicts) {
        QString k = c.kind == DataConflict::Kind::Overlap ? QStringLiteral("overlap")
                                                          : QStringLiteral("outside");
        // An outside-array conflict has only one row; its second index is negative and skipped,
        // which gives keys like "outside bacnet-read 1 ...".
        for (int index : {c.first, c.second})
            if (index >= 0)
                k += QStringLiteral(" %1 %2")
                         .arg(DataTables::key(map.spans[index].table))
                         .arg(map.spans[index].row);
        // The bits are written as first bit + count, e.g. "144+16" for bits 144 to 159.
        keys.append(k + QStringLiteral(" %1+%2").arg(c.firstBit).arg(c.bitCount));
    }
    return keys;
}
} // namespace

void TestDataMap::spanOfEachRowType_data()
{
    QTest::addColumn<QString>("row");
    QTest::addColumn<bool>("placed");
    QTest::addColumn<qint64>("firstBit");
    QTest::addColumn<qint64>("bits");
    QTest::addColumn<bool>("outside"); // reaches past the array

    // Registers: two bytes a point, the Start Bit does not apply.
    QTest::newRow("holding registers up to the last byte")
        << "mr|Holding Register|1250|3|125" << true << 10000LL << 2000LL << false;
    // 1251 * 8 = 10008, and 10008 + 2000 = 12008 passes 12000: the row is still placed, but
    // reported outside.
    QTest::newRow("one register more is past the array")
        << "mr|Holding Register|1251|0|125" << true << 10008LL << 2000LL << true;
    QTest::newRow("input registers") << "mr|Input Register|7|0|1" << true << 56LL << 16LL << false;
    QTest::newRow("write holding register")
        << "mw|Holding Register|0|0|4" << true << 0LL << 64LL << false;
    // Coils and inputs: a bit a point from the Start Bit.
    QTest::newRow("2000 coils from bit 0 end at the last byte")
        << "mr|Coil Status|1250|0|2000" << true << 10000LL << 2000LL << false;
    // The Start Bit moves the run to 10001, so its end passes 12000 by one bit.
    QTest::newRow("2000 coils from bit 1 do not fit")
        << "mr|Coil Status|1250|1|2000" << true << 10001LL << 2000LL << true;
    // 10 * 8 + 5 = 85, three bits.
    QTest::newRow("inputs from bit 5") << "mr|Input Status|10|5|3" << true << 85LL << 3LL << false;
    // The type is matched without regard to case.
    QTest::newRow("type as a file may spell it")
        << "mr|COIL STATUS|10|5|3" << true << 85LL << 3LL << false;
    QTest::newRow("write coils") << "mw|Coil Status|2|7|2" << true << 23LL << 2LL << false;
    // An unreadable position still places the row, at byte 0; an unreadable count, as in the next
    // row, does not.
    QTest::newRow("position not a number is byte 0, as compiled")
        << "mr|Holding Register|x|0|1" << true << 0LL << 16LL << false;
    QTest::newRow("NPoint not a number cannot be placed")
        << "mr|Holding Register|0|0|many" << false << 0LL << 0LL << false;
    // BACnet: binary objects one bit, the others Length bytes.
    QTest::newRow("analog input to the last byte")
        << "br|Analog Input|1496||4" << true << 11968LL << 32LL << false;
    QTest::newRow("analog input one byte further")
        << "br|Analog Input|1497||4" << true << 11976LL << 32LL << true;
    // Bit 3 of byte 5: 43. Length 4 is ignored for a binary object.
    QTest::newRow("binary value is one bit")
        << "br|Binary Value|5|3|4" << true << 43LL << 1LL << false;
    QTest::newRow("binary out is one bit") << "bw|Binary Out|5|7|" << true << 47LL << 1LL << false;
    QTest::newRow("large analog value")
        << "bw|Large Analog Value|100||8" << true << 800LL << 64LL << false;
    // 20 * 8 = 160, with no bits; such a row is placed but takes no room.
    QTest::newRow("integer value of length 0 occupies nothing")
        << "br|Integer Value|20||0" << true << 160LL << 0LL << false;
    // Unlike "four" below, an empty Length counts as 0 and the row is placed.
    QTest::newRow("empty length compiles as 0")
        << "br|Analog Value|20||" << true << 160LL << 0LL << false;
    QTest::newRow("length not a number")
        << "br|Analog Value|20||four" << false << 0LL << 0LL << false;
    QTest::newRow("position not a number") << "bw|Analog Out|?||4" << false << 0LL << 0LL << false;
    // MQTT: Dimension bytes whatever the type.
    QTest::newRow("publish int") << "mp|Int|100||4" << true << 800LL << 32LL << false;
    QTest::newRow("subscribe float") << "ms|Float|8||8" << true << 64LL << 64LL << false;
    // 1439 * 8 = 11512, and 100 bytes = 800 bits end at 12312.
    QTest::newRow("string from the last publish position runs past the array")
        << "mp|String|1439||100" << true << 11512LL << 800LL << true;
    QTest::newRow("dimension not a number") << "ms|Int|0||-" << false << 0LL << 0LL << false;
    QTest::newRow("negative dimension") << "ms|Int|0||-4" << false << 0LL << 0LL << false;
}

// Each row must give exactly one span, placed exactly when it carries no problem text. It is
// reported outside exactly when the map holds one OutsideArray conflict; otherwise the map holds
// no conflict at all.
void TestDataMap::spanOfEachRowType()
{
    QFETCH(QString, row);
    QFETCH(bool, placed);
    QFETCH(qint64, firstBit);
    QFETCH(qint64, bits);
    QFETCH(bool, outside);

    const DataMap map = mapOf({row});
    QCOMPARE(map.spans.size(), 1);
    const DataSpan &s = map.spans.first();
    QCOMPARE(s.placed, placed);
    QCOMPARE(s.problem.isEmpty(), placed);
    if (placed) {
        QCOMPARE(s.firstBit, firstBit);
        QCOMPARE(s.bitCount, bits);
    }
    const bool reported =
        map.conflictCount() == 1 && map.conflicts.first().kind == DataConflict::Kind::OutsideArray;
    QCOMPARE(reported, outside);
    if (!outside)
        QCOMPARE(map.conflictCount(), 0);
}

void TestDataMap::conflicts_data()
{
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QStringList>("expected");

    // Registers 0 to 9 are bits 0 to 159, and two registers from byte 18 are bits 144 to 175: bits
    // 144 to 159, 16 of them, are shared.
    QTest::newRow("two reads fill the same registers")
        << QStringList{"mr|Holding Register|0|0|10", "mr|Holding Register|18|0|2"}
        << QStringList{"overlap modbus-read 1 modbus-read 2 144+16"};
    // The second row starts at bit 160, one past the first row's last bit.
    QTest::newRow("adjacent registers do not conflict")
        << QStringList{"mr|Holding Register|0|0|10", "mr|Holding Register|20|0|2"} << QStringList{};
    // Bits 240 to 242 and bits 243 to 247: the same byte, no shared bit.
    QTest::newRow("coils sharing a byte through different bits")
        << QStringList{"mr|Coil Status|30|0|3", "mr|Input Status|30|3|5"} << QStringList{};
    // Bits 240 to 243 and 243 to 247 share bit 243.
    QTest::newRow("coils sharing one bit")
        << QStringList{"mr|Coil Status|30|0|4", "mr|Coil Status|30|3|5"}
        << QStringList{"overlap modbus-read 1 modbus-read 2 243+1"};
    // The register at byte 30 covers bits 240 to 255, and the coil at byte 31 bit 2 is bit 250.
    QTest::newRow("a coil inside a register")
        << QStringList{"mr|Holding Register|30|0|1", "mr|Coil Status|31|2|1"}
        << QStringList{"overlap modbus-read 1 modbus-read 2 250+1"};
    // The sixth field is an empty mnemonic and the seventh "N" disables the second request, so the
    // two identical ranges do not meet.
    QTest::newRow("a disabled request is not on the device")
        << QStringList{"mr|Holding Register|0|0|10", "mr|Holding Register|0|0|10||N"}
        << QStringList{};
    // Both rows fill the output array: bits 80 to 111 and bits 96 to 111.
    QTest::newRow("BACnet write and MQTT subscribe fill the output array")
        << QStringList{"bw|Analog Out|10||4", "ms|Int|12||2"}
        << QStringList{"overlap bacnet-write 1 mqtt-subscribe 1 96+16"};
    QTest::newRow("binary outs on different bits of one byte")
        << QStringList{"bw|Binary Out|10|0|", "bw|Binary Value|10|1|"} << QStringList{};
    // The subscribe rule fills bits 80 to 87, and bit 6 of byte 10 is bit 86.
    QTest::newRow("binary out on the bit a subscribe fills")
        << QStringList{"ms|Int|10||1", "bw|Binary Out|10|6|"}
        << QStringList{"overlap mqtt-subscribe 1 bacnet-write 1 86+1"};
    QTest::newRow("readers share freely")
        << QStringList{"br|Analog Input|0||4", "mp|Int|0||4", "mp|String|2||10"} << QStringList{};
    // Only the Modbus read fills bytes 0 to 3; the other two rows read them, so no pair of filling
    // rows exists.
    QTest::newRow("a reader over a filled byte is the data flow")
        << QStringList{"mr|Holding Register|0|0|2", "br|Analog Input|0||4", "mp|Int|0||4"}
        << QStringList{};
    QTest::newRow("Modbus write takes from what a subscribe fills")
        << QStringList{"ms|Int|0||4", "mw|Holding Register|0|0|2"} << QStringList{};
    // The Modbus read lies in the input array, the other two rows in the output array; only the
    // two output rows conflict, over bits 0 to 31.
    QTest::newRow("same position in different arrays")
        << QStringList{"mr|Holding Register|0|0|2", "ms|Int|0||4", "bw|Analog Out|0||4"}
        << QStringList{"overlap bacnet-write 1 mqtt-subscribe 1 0+32"};
    // Bits 0 to 63, 32 to 63 and 48 to 55: each pair is listed on its own shared range.
    QTest::newRow("three rows over one byte give three pairs")
        << QStringList{"ms|Int|0||8", "ms|Int|4||4", "bw|Analog Out|6||1"}
        << QStringList{"overlap mqtt-subscribe 1 mqtt-subscribe 2 32+32",
                       "overlap mqtt-subscribe 1 bacnet-write 1 48+8",
                       "overlap mqtt-subscribe 2 bacnet-write 1 48+8"};
    QTest::newRow("a zero-length row conflicts with nothing")
        << QStringList{"bw|Integer Value|0||0", "ms|Int|0||4"} << QStringList{};
    QTest::newRow("an unplaced row conflicts with nothing")
        << QStringList{"bw|Analog Out|x||4", "ms|Int|0||4"} << QStringList{};
    // The subscribe rule covers bits 11920 to 12079 and the write covers 11984 to 11999. The write
    // ends exactly at 12000, so only the subscribe rule is outside, and only its part past the
    // end, 12000 to 12079 (80 bits), is given.
    QTest::newRow("past the array and overlapping")
        << QStringList{"ms|String|1490||20", "bw|Analog Out|1498||2"}
        << QStringList{"overlap mqtt-subscribe 1 bacnet-write 1 11984+16",
                       "outside mqtt-subscribe 1 12000+80"};
}

void TestDataMap::conflicts()
{
    QFETCH(QStringList, rows);
    QFETCH(QStringList, expected);
    const DataMap map = mapOf(rows);
    QCOMPARE(conflictKeys(map), expected);
    QCOMPARE(map.hasConflicts(), !expected.isEmpty());
}

void TestDataMap::freeRuns_data()
{
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<int>("array");
    QTest::addColumn<QString>("runs"); // first byte + count, ...

    // With no rows, the whole input array is one run of 1500 bytes.
    QTest::newRow("empty") << QStringList{} << int(DataArray::Input) << "0+1500";
    // Registers fill bytes 0 to 9, and the single coil uses bit 7 of byte 20. Byte 20 is therefore
    // not free, leaving 10 to 19 and 21 to 1499.
    QTest::newRow("a partly used byte is not free")
        << QStringList{"mr|Holding Register|0|0|5", "mr|Coil Status|20|7|1"}
        << int(DataArray::Input) << "10+10,21+1479";
    // The Modbus write only reads bytes 1490 to 1499 of the output array, yet they are not counted
    // free.
    QTest::newRow("readers occupy too")
        << QStringList{"mw|Holding Register|1490|0|5"} << int(DataArray::Output) << "0+1490";
    QTest::newRow("only the array asked for")
        << QStringList{"ms|Int|0||4"} << int(DataArray::Input) << "0+1500";
    // Bytes 1000 to 1599 are asked for; only 1000 to 1499 exist and are taken.
    QTest::newRow("the part past the array is clipped")
        << QStringList{"ms|String|1000||600"} << int(DataArray::Output) << "0+1000";
}

void TestDataMap::freeRuns()
{
    QFETCH(QStringList, rows);
    QFETCH(int, array);
    QFETCH(QString, runs);
    const DataMap map = mapOf(rows);
    QStringList got;
    for (const FreeRun &r : map.freeRuns(DataArray(array)))
        got.append(QStringLiteral("%1+%2").arg(r.firstByte).arg(r.byteCount));
    QCOMPARE(got.join(QLatin1Char(',')), runs);
    int free = 0;
    for (const FreeRun &r : map.freeRuns(DataArray(array)))
        free += r.byteCount;
    // Used and free bytes always add up to the array's size.
    QCOMPARE(map.usedBytes(DataArray(array)), DataMap::ArrayBytes - free);
}

void TestDataMap::rowNumbersAsTheEditorsShowThem()
{
    DataMapRows r;
    // A blank Modbus row and a blank MQTT rule keep the rows after them at
    // their own numbers; rows past the table count on after it.
    r.add({"mr|Holding Register|0|0|1", "mr|Holding Register|2|0|1"});
    // Blanking read[0] drops Modbus row 1, while the copy of row 2 stays row 2.
    r.modbus.read[0] = TModbusRequest();
    TModbusRequest beyond = r.modbus.read[1];
    // This one entry past the table comes out as row 513, numbered on after the table's own rows.
    r.modbus.readBeyond.append(beyond);
    r.add({"ms|Int|0||1|a", "ms|Int|0||1|b"});
    // An empty topic makes subscribe rule 1 blank, so it is dropped.
    r.mqtt.subscribe.rows[0].setCell(1, QString());
    r.add({"br|Analog Input|0||1", "br|Analog Input|0||1"});
    // A Data_Type of blanks only counts as blank, so BACnet read row 1 is dropped.
    r.bacnet.read[0].Data_Type = QStringLiteral("  ");

    QStringList got;
    for (const DataSpan &s : DataMapSources::modbus(r.modbus) + DataMapSources::mqtt(r.mqtt)
                                 + DataMapSources::bacnet(r.bacnet))
        got.append(DataTables::key(s.table) + QLatin1Char(' ') + QString::number(s.row));
    QCOMPARE(got, (QStringList{"modbus-read 2", "modbus-read 513", "mqtt-subscribe 2",
                               "bacnet-read 2"}));
}

void TestDataMap::describesBits_data()
{
    QTest::addColumn<qint64>("firstBit");
    QTest::addColumn<qint64>("bits");
    QTest::addColumn<QString>("text");
    QTest::newRow("one byte") << 80LL << 8LL << "byte 10";
    QTest::newRow("bytes") << 80LL << 32LL << "bytes 10 to 13";
    QTest::newRow("one bit") << 83LL << 1LL << "byte 10 bit 3";
    QTest::newRow("bits of a byte") << 82LL << 4LL << "byte 10 bits 2 to 5";
    // Bits 82 to 89: bit 89 is byte 11 bit 1.
    QTest::newRow("bits across bytes") << 82LL << 8LL << "byte 10 bit 2 to byte 11 bit 1";
    QTest::newRow("nothing") << 80LL << 0LL << "nothing at byte 10";
    // A negative first bit is described as a negative byte, -16 / 8 = -2.
    QTest::newRow("before the array") << -16LL << 8LL << "byte -2";
}

void TestDataMap::describesBits()
{
    QFETCH(qint64, firstBit);
    QFETCH(qint64, bits);
    QFETCH(QString, text);
    QCOMPARE(describeBits(firstBit, bits), text);
}

void TestDataMap::manyOverlapsAreCountedNotAllListed()
{
    // 101 subscribe rules on one byte: 5050 pairs, more than are listed.
    QStringList rows;
    for (int i = 0; i < 101; ++i)
        rows.append(QStringLiteral("ms|Int|0||1"));
    // Every pair of the 101 rules shares byte 0, giving 101 * 100 / 2 pairs.
    const DataMap map = mapOf(rows);
    QCOMPARE(map.conflicts.size(), DataMap::MaxListedConflicts);
    QCOMPARE(map.conflictCount(), 101 * 100 / 2);
}

void TestDataMap::conflictsInvolvingATable()
{
    // Speed fills bytes 0 to 3 and Torque bytes 2 to 3 of the output array. The Modbus read is in
    // the input array and takes part in no conflict.
    const DataMap map =
        mapOf({"ms|Int|0||4|Speed", "ms|Int|2||2|Torque", "mr|Holding Register|0|0|1"});
    // Filtering on the one table with no conflict gives an empty text.
    QVERIFY(conflictsInvolving(map, {DataTable::ModbusRead}).isEmpty());
    QCOMPARE(conflictsInvolving(map, {DataTable::MqttSubscribe, DataTable::BacnetWrite}),
             QStringLiteral("MQTT Subscribe row 1 (Speed) and MQTT Subscribe row 2 (Torque) both "
                            "fill bytes 2 to 3 of the output array"));
    const DataMap many = mapOf({"ms|Int|0||1", "ms|Int|0||1", "ms|Int|0||1", "ms|Int|0||1"});
    // Four rules on one byte give 6 pairs; with 2 listed, the last line counts the other 4.
    QCOMPARE(conflictsInvolving(many, {DataTable::MqttSubscribe}, 2).split('\n').last(),
             QStringLiteral("... and 4 more"));
}

QTEST_MAIN(TestDataMap)
#include "test_data_map.moc"
