// The value rules of the GSDML reader: integers, booleans, reals, data item
// lengths, value lists and the constant bytes of a parameter record.
#include "gsdml_document.h"
#include "gsdml_values.h"

#include <QLocale>
#include <QtTest>

class TestGsdmlValues : public QObject
{
    Q_OBJECT
private slots:
    void integers_data();
    void integers();
    void booleans_data();
    void booleans();
    void realsIgnoreTheUserLocale();
    void dataItemLengths_data();
    void dataItemLengths();
    void lengthAttributeWins();
    void valueLists_data();
    void valueLists();
    void constData_data();
    void constData();
};

// The rows pin down these rules: blanks may lead but not trail, and one sign is allowed. The
// prefixes 0x, 0X, x, X and $ mark hexadecimal. The whole text must be the number, so a range, a
// bare prefix or a hex digit without a prefix is rejected.
void TestGsdmlValues::integers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("readable");
    QTest::addColumn<qint64>("value");
    QTest::newRow("decimal") << "42" << true << qint64(42);
    QTest::newRow("leading blanks") << "   7" << true << qint64(7);
    QTest::newRow("plus") << "+5" << true << qint64(5);
    QTest::newRow("minus") << "-12" << true << qint64(-12);
    // 0x0101 is 1 * 256 + 1 = 257.
    QTest::newRow("0x") << "0x0101" << true << qint64(257);
    QTest::newRow("0X upper digits") << "0XFEED" << true << qint64(0xFEED);
    QTest::newRow("x") << "x1f" << true << qint64(31);
    QTest::newRow("X") << "X10" << true << qint64(16);
    QTest::newRow("dollar") << "$FF" << true << qint64(255);
    QTest::newRow("negative hex") << "-0x10" << true << qint64(-16);
    QTest::newRow("trailing blank") << "12 " << false << qint64(0);
    QTest::newRow("trailing text") << "12abc" << false << qint64(0);
    QTest::newRow("empty") << "" << false << qint64(0);
    QTest::newRow("only prefix") << "0x" << false << qint64(0);
    QTest::newRow("only sign") << "-" << false << qint64(0);
    QTest::newRow("range") << "1..4" << false << qint64(0);
    QTest::newRow("hex digit in decimal") << "1A" << false << qint64(0);
    // Sixteen F digits fill all 64 bits and read back as -1 in a signed 64-bit value. One more
    // digit, or a decimal beyond that width, is rejected instead of wrapping.
    QTest::newRow("max u64") << "0xFFFFFFFFFFFFFFFF" << true << qint64(-1);
    QTest::newRow("past 64 bits") << "0x10000000000000000" << false << qint64(0);
    QTest::newRow("huge decimal") << "99999999999999999999999" << false << qint64(0);
}

// Each row checks both readers. parseInteger reports success and fills the value only when the
// text is readable. integerOr returns the fallback, 99 here, for every row that parseInteger
// rejects.
void TestGsdmlValues::integers()
{
    QFETCH(QString, text);
    QFETCH(bool, readable);
    QFETCH(qint64, value);
    qint64 got = 0;
    QCOMPARE(GsdmlValues::parseInteger(text, &got), readable);
    if (readable)
        QCOMPARE(got, value);
    QCOMPARE(GsdmlValues::integerOr(text, 99), readable ? value : qint64(99));
}

// Blanks around the text are ignored and case does not matter. Only true and 1 count as true;
// anything else is false, including yes, 2, empty text and true followed by more letters.
void TestGsdmlValues::booleans_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("value");
    QTest::newRow("true") << "true" << true;
    QTest::newRow("blanks around") << " true " << true;
    QTest::newRow("upper") << "TRUE" << true;
    QTest::newRow("mixed") << "True" << true;
    // xsd:boolean: real files write "1".
    QTest::newRow("one") << "1" << true;
    QTest::newRow("one with blanks") << " 1 " << true;
    QTest::newRow("false") << "false" << false;
    QTest::newRow("zero") << "0" << false;
    QTest::newRow("yes") << "yes" << false;
    QTest::newRow("two") << "2" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("truely") << "truely" << false;
}

void TestGsdmlValues::booleans()
{
    QFETCH(QString, text);
    QFETCH(bool, value);
    QCOMPARE(GsdmlValues::parseBool(text), value);
}

// The German locale writes 12,5 for twelve and a half, so switching the default to it shows that
// parseReal reads only the dot form, whatever the user's setting. Text it cannot read, including
// the comma form, gives 0.0.
void TestGsdmlValues::realsIgnoreTheUserLocale()
{
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QCOMPARE(GsdmlValues::parseReal(QStringLiteral("12.5")), 12.5);
    QCOMPARE(GsdmlValues::parseReal(QStringLiteral(" 0.25 ")), 0.25);
    QCOMPARE(GsdmlValues::parseReal(QStringLiteral("12,5")), 0.0);
    QCOMPARE(GsdmlValues::parseReal(QStringLiteral("abc")), 0.0);
    // The previous default is put back so later tests in the same run see the locale they started
    // with.
    QLocale::setDefault(before);
}

// Each type name in the table becomes its own row, expecting the byte length listed before it.
// Combined types add their parts: Float32+Status8 is 4 + 1 = 5 and OctetString2+Unsigned8 is 2 + 1
// = 3.
void TestGsdmlValues::dataItemLengths_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("bytes");
    // The zero group covers types whose length must come from a length attribute. It also holds
    // names that only almost match (lower-case unsigned8, Float32 with a trailing blank, and the
    // empty name), which shows that matching is exact.
    const QList<QPair<int, QStringList>> table = {
        {1, {"Integer8", "Unsigned8", "Boolean", "Unsigned8_S"}},
        {2,
         {"Integer16", "Unsigned16", "Unsigned8+Unsigned8", "Unsigned16_S", "Integer16_S", "N2",
          "V2", "L2", "R2", "T2", "D2", "E2", "X2", "Unipolar2.16"}},
        {3, {"OctetString2+Unsigned8"}},
        {4,
         {"Integer32", "Unsigned32", "Float32", "TimeOfDay without date indication",
          "TimeDifference without date indication", "F_MessageTrailer4Byte", "N4", "T4", "C4",
          "X4"}},
        {5, {"Float32+Status8", "Float32+Unsigned8", "F_MessageTrailer5Byte"}},
        {6, {"TimeOfDay with date indication", "TimeDifference with date indication"}},
        {7, {"Date"}},
        {8,
         {"Integer64", "Unsigned64", "Float64", "NetworkTime", "NetworkTimeDifference",
          "TimeStampDifferenceShort"}},
        {12, {"TimeStamp", "TimeStampDifference"}},
        {0, {"OctetString", "VisibleString", "unsigned8", "Float32 ", ""}},
    };
    for (const auto &row : table)
        for (const QString &type : row.second)
            QTest::newRow(qPrintable(type.isEmpty() ? QStringLiteral("(empty)") : type))
                << type << row.first;
}

// Only the type is set and the length attribute stays at its default, so GetLenData must take the
// size from the type name alone.
void TestGsdmlValues::dataItemLengths()
{
    QFETCH(QString, type);
    QFETCH(int, bytes);
    TDataItem item;
    item.FDataType = type;
    QCOMPARE(item.GetLenData(), bytes);
}

// A length attribute overrides the type. OctetString has no size of its own and takes 10, and even
// Unsigned8, one byte by type, takes 3.
void TestGsdmlValues::lengthAttributeWins()
{
    TDataItem item;
    item.FDataType = QStringLiteral("OctetString");
    item.FLength = 10;
    QCOMPARE(item.GetLenData(), 10);
    item.FDataType = QStringLiteral("Unsigned8");
    item.FLength = 3;
    QCOMPARE(item.GetLenData(), 3);
}

// Value lists are blank-separated integers, read with the same prefixes as single integers. A
// range gives an empty list. Tokens below zero or above the qint32 maximum are dropped, and the
// rest are kept in order.
void TestGsdmlValues::valueLists_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<qint32>>("values");
    QTest::newRow("three") << "8 16 32" << QList<qint32>{8, 16, 32};
    QTest::newRow("range") << "1..4" << QList<qint32>{};
    QTest::newRow("two blanks") << "32  64" << QList<qint32>{32, 64};
    QTest::newRow("hex") << "0x10 $20" << QList<qint32>{16, 32};
    QTest::newRow("negative skipped") << "-1 5" << QList<qint32>{5};
    QTest::newRow("beyond i32 skipped") << "4294967295 7" << QList<qint32>{7};
    QTest::newRow("empty") << "" << QList<qint32>{};
    QTest::newRow("zero kept") << "0" << QList<qint32>{0};
}

// ArrValueList starts with 99, so each row proves the list is replaced rather than appended to.
// The call returns true for every row here, including the empty text and the range.
void TestGsdmlValues::valueLists()
{
    QFETCH(QString, text);
    QFETCH(QList<qint32>, values);
    TGSDML g;
    g.ArrValueList = {99};
    QVERIFY(g.GetValuesFromValueList(text));
    QCOMPARE(g.ArrValueList, values);
}

// Each const is written as offset|data. The expected text has FLen bytes in upper-case hex joined
// by commas, with zero wherever no const writes. In the first row, 300 does not fit a byte and is
// skipped without taking a position, so offsets 1 to 3 get 1, 2 and 3. The 4 would land at index
// 4, which is past the end.
void TestGsdmlValues::constData_data()
{
    QTest::addColumn<quint32>("length");
    QTest::addColumn<QStringList>("consts"); // "offset|data" each
    QTest::addColumn<QString>("expected");
    QTest::newRow("drops 300 and past the end")
        << 4u << QStringList{"1|0x01,300,0x02,0x03,0x04"} << "0x00,0x01,0x02,0x03";
    // Consts apply in list order, so the second one overwrites the 2 at offset 1 with 0xAA.
    QTest::newRow("two consts in order")
        << 3u << QStringList{"0|1,2,3", "1|0xAA"} << "0x01,0xAA,0x03";
    QTest::newRow("upper-case hex out") << 2u << QStringList{"0|255, 0x1a"} << "0xFF,0x1A";
    QTest::newRow("length 0") << 0u << QStringList{"0|1,2"} << "";
    QTest::newRow("no consts") << 2u << QStringList{} << "0x00,0x00";
    // An unreadable token is skipped like the 300 above, so 7 lands at offset 0.
    QTest::newRow("unreadable token") << 2u << QStringList{"0|x,7"} << "0x07,0x00";
    // Hostile positions from a vendor file.
    QTest::newRow("negative offset") << 2u << QStringList{"-5|1,2,3"} << "0x00,0x00";
    QTest::newRow("negative offset reaching in") << 2u << QStringList{"-1|1,2,3"} << "0x00,0x00";
    // An offset equal to the length writes nothing, and an offset near the int maximum does not
    // wrap round into the record.
    QTest::newRow("offset at the end") << 2u << QStringList{"2|9"} << "0x00,0x00";
    QTest::newRow("offset near i32 max") << 2u << QStringList{"2147483647|9,9"} << "0x00,0x00";
    // The expected text is not used for this row; constData checks its 327674 characters by shape
    // instead.
    QTest::newRow("bound kept") << 65535u << QStringList{"65533|1,2"} << QString();
    // Any length past 65535 gives empty text, including 4294967295, the unsigned form of -1.
    QTest::newRow("huge length gives nothing") << 2147483647u << QStringList{"0|1"} << "";
    QTest::newRow("negative length as unsigned") << 4294967295u << QStringList{"0|1"} << "";
    QTest::newRow("just past the bound") << 65536u << QStringList{"0|1"} << "";
}

void TestGsdmlValues::constData()
{
    QFETCH(quint32, length);
    QFETCH(QStringList, consts);
    QFETCH(QString, expected);
    TParameterRecordDataItem rec;
    rec.FLen = length;
    for (const QString &c : consts) {
        auto item = std::make_unique<TRecordDataConst>();
        // The offset is the part before the first bar and the data is everything after it. toInt
        // gives 0 for an offset it cannot read.
        item->FByteOffset = c.section(QLatin1Char('|'), 0, 0).toInt();
        item->FData = c.section(QLatin1Char('|'), 1);
        rec.RecordDataConstList.push_back(std::move(item));
    }
    const QString got = rec.GetConstData();
    // The full text is 65535 * 5 - 1 = 327674 characters. Offset 65533 puts 1 and 2 into the last
    // two bytes, at indexes 65533 and 65534.
    if (length == 65535u) {
        // The largest record still gets all its bytes, the last two set.
        QCOMPARE(got.size(), 65535 * 5 - 1);
        QVERIFY(got.endsWith(QLatin1String(",0x01,0x02")));
        QVERIFY(got.startsWith(QLatin1String("0x00,0x00,")));
        return;
    }
    QCOMPARE(got, expected);
}

QTEST_GUILESS_MAIN(TestGsdmlValues)
#include "test_gsdml_values.moc"
