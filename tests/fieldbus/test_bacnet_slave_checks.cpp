/*
 * Tests the validation that runs when the BACnet access editor is confirmed. Controllo_dati takes
 * a BacnetSlaveConfig, the ParGen character-limit option and a LanguageTable, and returns the
 * first error message, or empty text when every row passes. oneRow checks the rules for a single
 * row's unit, position, bit and length, tagged with the list the row belongs to.
 * rowNumbersAndOrder checks the 1-based row number, that the read list is checked before the write
 * list, and that the row prefix comes from the language table. objectLimit checks the cap on
 * non-blank rows across both lists, and savedFileCheck runs checkBacnetSlaveFile on files on disk.
 */
#include "bacnet_slave_checks.h"
#include "language_table.h"
#include "test_support.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {
// Row builder without a mnemonic, since none of the checks here reads it.
TBACnetRow row(const QString &type, const QString &unit, const QString &position,
               const QString &bit, const QString &length)
{
    TBACnetRow r;
    r.Data_Type = type;
    r.Eng_Unit = unit;
    r.Position = position;
    r.Bit = bit;
    r.Length = length;
    return r;
}

// Expected failure text: "Error row " and the 1-based row number, then the rule text with no
// separator. For example, fail(3, "!! x") gives "Error row 3!! x".
QString fail(int row, const QString &text)
{
    return QStringLiteral("Error row %1").arg(row) + text;
}
} // namespace

// The OK validation of the BACnet access editor.
class TestBacnetSlaveChecks : public QObject
{
    Q_OBJECT
private slots:
    void oneRow_data();
    void oneRow();
    void rowNumbersAndOrder();
    void objectLimit_data();
    void objectLimit();
    void savedFileCheck();
};

void TestBacnetSlaveChecks::oneRow_data()
{
    QTest::addColumn<bool>("writeTable");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("position");
    QTest::addColumn<QString>("bit");
    QTest::addColumn<QString>("length");
    QTest::addColumn<QString>("message"); // empty: passes

    // Prefixes naming the list that holds the failing row.
    const QString rd = QStringLiteral("!! [BACnet in Read] ");
    const QString wr = QStringLiteral("!! [BACnet in Write] ");
    // Builds the length message; for example, lengthText(rd, "Access Door", "must be equal to 1")
    // gives "!! [BACnet in Read] Length with variable "Access Door" must be equal to 1".
    auto lengthText = [](const QString &table, const char *type, const char *rule) {
        return table + QStringLiteral("Length with variable \"%1\" ").arg(QLatin1String(type))
               + QLatin1String(rule);
    };
    const QString tooMany = QStringLiteral("Too many bytes to save starting from the Position "
                                           "indicate");
    // Last byte: Position + Length - 1 must stay inside the 1500-byte array.
    QTest::newRow("AI ends at 1499") << false << "Analog Input"
                                     << "0"
                                     << "1496"
                                     << ""
                                     << "4"
                                     << "";
    // Position 1497 with Length 4 puts the last byte at 1497 + 4 - 1 = 1500, one past the array.
    QTest::newRow("AI ends at 1500") << false << "Analog Input"
                                     << "0"
                                     << "1497"
                                     << ""
                                     << "4" << fail(1, rd + tooMany);
    // An 8-byte value at 1492 ends at 1499 and passes; at 1493, here on the write list, it ends at
    // 1500 and fails.
    QTest::newRow("LAV 8 at 1492") << false << "Large Analog Value"
                                   << "0"
                                   << "1492"
                                   << ""
                                   << "8"
                                   << "";
    QTest::newRow("write LAV 8 at 1493") << true << "Large Analog Value"
                                         << "0"
                                         << "1493"
                                         << ""
                                         << "8" << fail(1, wr + tooMany);
    // Types without a length rule: any length, last byte still counted.
    QTest::newRow("read Integer Value 77") << false << "Integer Value"
                                           << "0"
                                           << "10"
                                           << ""
                                           << "77"
                                           << "";
    // Length 0 at position 0 passes for this type.
    QTest::newRow("read Integer Value 0 at 0") << false << "Integer Value"
                                               << "5"
                                               << "0"
                                               << ""
                                               << "0"
                                               << "";
    // 1000 + 501 - 1 = 1500 is past the end, even though Integer Value has no length rule on the
    // read list.
    QTest::newRow("read Integer Value too far") << false << "Integer Value"
                                                << "5"
                                                << "1000"
                                                << ""
                                                << "501" << fail(1, rd + tooMany);
    // Binary objects: a bit inside the byte; the length is not looked at.
    QTest::newRow("BV without bit") << false << "Binary Value"
                                    << "0"
                                    << "3"
                                    << ""
                                    << "99" << fail(1, rd + "Bit must be between 0 and 7");
    // Position 1499 with Length 99 passes, so for binary objects the last-byte check ignores the
    // length.
    QTest::newRow("BV bit 7 at 1499") << false << "Binary Value"
                                      << "0"
                                      << "1499"
                                      << "7"
                                      << "99"
                                      << "";
    QTest::newRow("BV bit 8") << false << "Binary Value"
                              << "0"
                              << "0"
                              << "8"
                              << "" << fail(1, rd + "Bit must be between 0 and 7");
    // A bit cell holding a single space counts as missing.
    QTest::newRow("BO without bit") << true << "Binary Out"
                                    << "0"
                                    << "0"
                                    << " "
                                    << "1" << fail(1, wr + "Bit must be between 0 and 7");
    // On the read list Binary Out is not handled as a binary object, so a missing bit and an empty
    // length both pass.
    QTest::newRow("read Binary Out is no binary type there") << false << "Binary Out"
                                                             << "0"
                                                             << "0"
                                                             << ""
                                                             << ""
                                                             << "";
    // Length rules per type.
    QTest::newRow("AI 5") << false << "Analog Input"
                          << "0"
                          << "0"
                          << ""
                          << "5"
                          << fail(1, lengthText(rd, "Analog Input", "must be between 1 and 4"));
    // An empty length fails the same range rule as an out-of-range number.
    QTest::newRow("AI empty length")
        << false << "Analog Input"
        << "0"
        << "0"
        << ""
        << "" << fail(1, lengthText(rd, "Analog Input", "must be between 1 and 4"));
    // For a type with a length rule, letters get that rule's message rather than "Length must be a
    // number".
    QTest::newRow("AI letters") << false << "Analog Input"
                                << "0"
                                << "0"
                                << ""
                                << "four"
                                << fail(1,
                                        lengthText(rd, "Analog Input", "must be between 1 and 4"));
    QTest::newRow("LSP 3") << false << "Life Safety Point"
                           << "0"
                           << "0"
                           << ""
                           << "3" << fail(1, lengthText(rd, "Life Safety Point", "must be 1 or 2"));
    // Life Safety types accept 1 or 2, so 2 passes and 3 fails.
    QTest::newRow("LSZ 2") << false << "Life Safety Zone"
                           << "0"
                           << "0"
                           << ""
                           << "2"
                           << "";
    QTest::newRow("read Access Door 2")
        << false << "Access Door"
        << "0"
        << "0"
        << ""
        << "2" << fail(1, lengthText(rd, "Access Door", "must be equal to 1"));
    // Access Door must have length 1 on both lists.
    QTest::newRow("write Access Door 2")
        << true << "Access Door"
        << "0"
        << "0"
        << ""
        << "2" << fail(1, lengthText(wr, "Access Door", "must be equal to 1"));
    QTest::newRow("Accumulator 0")
        << false << "Accumulator"
        << "0"
        << "0"
        << ""
        << "0" << fail(1, lengthText(rd, "Accumulator", "must be between 1 and 4"));
    // Integer Value has a 1 to 4 rule on the write list, while on the read list 77 passed.
    QTest::newRow("write Integer Value 5")
        << true << "Integer Value"
        << "0"
        << "0"
        << ""
        << "5" << fail(1, lengthText(wr, "Integer Value", "must be between 1 and 4"));
    QTest::newRow("write MSO 4") << true << "Multi State Output"
                                 << "0"
                                 << "0"
                                 << ""
                                 << "4"
                                 << "";
    // Types are compared with exact case, so lower-case "analog input" matches no rule and Length
    // 9 passes.
    QTest::newRow("type compared exactly") << false << "analog input"
                                           << "0"
                                           << "0"
                                           << ""
                                           << "9"
                                           << "";
    // A Length the compiler cannot read is refused for every type.
    QTest::newRow("BV length letters") << false << "Binary Value"
                                       << "0"
                                       << "0"
                                       << "1"
                                       << "x" << fail(1, rd + "Length must be a number");
    // "1b" is refused, so the length must be a whole number and a leading numeric part is not
    // enough.
    QTest::newRow("write BO length letters") << true << "Binary Out"
                                             << "0"
                                             << "0"
                                             << "1"
                                             << "1b" << fail(1, wr + "Length must be a number");
    // Units and positions.
    QTest::newRow("unit 65535") << false << "Analog Input"
                                << "65535"
                                << "0"
                                << ""
                                << "4"
                                << "";
    QTest::newRow("unit 65536") << false << "Analog Input"
                                << "65536"
                                << "0"
                                << ""
                                << "4" << fail(1, rd + "Eng. Unit must be between 0 and 65535");
    QTest::newRow("unit text") << true << "Analog Out"
                               << "abc"
                               << "0"
                               << ""
                               << "4" << fail(1, wr + "Eng. Unit must be between 0 and 65535");
    QTest::newRow("unit empty") << false << "Analog Input"
                                << ""
                                << "0"
                                << ""
                                << "4" << fail(1, rd + "Eng. Unit must be between 0 and 65535");
    // Position must lie within 0..1499 on both lists.
    QTest::newRow("position -1") << false << "Analog Input"
                                 << "1"
                                 << "-1"
                                 << ""
                                 << "4" << fail(1, rd + "Position must be between 0 and 1499");
    QTest::newRow("write position 1500")
        << true << "Analog Out"
        << "1"
        << "1500"
        << ""
        << "4" << fail(1, wr + "Position must be between 0 and 1499");
    // Spaces around unit, position and length are ignored when they are read as numbers.
    QTest::newRow("blanks around numbers") << false << "Analog Input"
                                           << " 7 "
                                           << " 3 "
                                           << ""
                                           << " 4 "
                                           << "";
}

void TestBacnetSlaveChecks::oneRow()
{
    QFETCH(bool, writeTable);
    QFETCH(QString, type);
    QFETCH(QString, unit);
    QFETCH(QString, position);
    QFETCH(QString, bit);
    QFETCH(QString, length);
    BacnetSlaveConfig config;
    (writeTable ? config.write : config.read) << row(type, unit, position, bit, length);
    // A table with no entries set gives the texts that the expected messages spell out.
    LanguageTable t;
    // The option is off here, so the 2000-row limit cannot be reached with one row.
    QTEST(BacnetSlaveChecks::Controllo_dati(config, false, t), "message");
}

void TestBacnetSlaveChecks::rowNumbersAndOrder()
{
    LanguageTable t;
    const TBACnetRow good = row("Analog Value", "1", "0", "", "4");
    const TBACnetRow bad = row("Analog Value", "1", "0", "", "9");
    BacnetSlaveConfig config;
    // A blank row no longer ends the table: the row below it is checked.
    config.read << good << row("  ", "x", "x", "", "x") << bad;
    config.write << bad;
    const QString readError = BacnetSlaveChecks::Controllo_dati(config, false, t);
    // The first failure wins. The blank second row is skipped, and the third row's length 9 is
    // reported with its own number 3 before the write list's bad row is looked at.
    QCOMPARE(readError, fail(3, QStringLiteral("!! [BACnet in Read] Length with variable "
                                               "\"Analog Value\" must be between 1 and 4")));
    // With the read list fixed, the write list's bad row is reported with its number within that
    // list, 1.
    config.read[2] = good;
    QCOMPARE(BacnetSlaveChecks::Controllo_dati(config, false, t),
             fail(1, QStringLiteral("!! [BACnet in Write] Length with variable "
                                    "\"Analog Value\" must be between 1 and 4")));
    // The texts come from the language table.
    t.set(2632, QStringLiteral("Fehler Zeile "));
    // Only the row prefix changes; the row number and the rule text follow unchanged.
    QVERIFY(BacnetSlaveChecks::Controllo_dati(config, false, t).startsWith("Fehler Zeile 1!!"));
}

void TestBacnetSlaveChecks::objectLimit_data()
{
    QTest::addColumn<bool>("descLimit");
    QTest::addColumn<int>("readRows");
    QTest::addColumn<int>("writeRows");
    QTest::addColumn<QString>("message");
    // This message carries no row number, and its limit follows descLimit: 1000 with the option,
    // 2000 without.
    const QString tooMany = QStringLiteral("Error!! Too many Requests. Max requests ");
    // 700 + 400 = 1100 non-blank rows exceed 1000 with the option. 700 + 300 = 1000 is exactly the
    // limit and passes. Without the option 1100 rows fit within 2000, while 1500 + 501 = 2001 do
    // not.
    QTest::newRow("700 + 400 with the 32-character option")
        << true << 700 << 400 << tooMany + "1000";
    QTest::newRow("700 + 300 with the option") << true << 700 << 300 << "";
    QTest::newRow("700 + 400 without") << false << 700 << 400 << "";
    QTest::newRow("1500 + 501 without") << false << 1500 << 501 << tooMany + "2000";
    // More rows than the table holds (the option switched on after a save).
    QTest::newRow("1500 read rows with the option") << true << 1500 << 0 << tooMany + "1000";
}

void TestBacnetSlaveChecks::objectLimit()
{
    QFETCH(bool, descLimit);
    QFETCH(int, readRows);
    QFETCH(int, writeRows);
    BacnetSlaveConfig config;
    for (int i = 0; i < readRows; ++i)
        config.read << row("Binary Input", "95", QString::number(i % 1500), "0", "");
    for (int i = 0; i < writeRows; ++i)
        config.write << row("Binary Out", "95", QString::number(i % 1500), "0", "1");
    // Blank rows do not count.
    config.read.insert(0, 50, TBACnetRow());
    LanguageTable t;
    QTEST(BacnetSlaveChecks::Controllo_dati(config, descLimit, t), "message");
}

void TestBacnetSlaveChecks::savedFileCheck()
{
    QTemporaryDir dir;
    const QString bacnet = dir.filePath("BACnet_Slave.xml");
    const QString parGen = dir.filePath("ParGen.xml");
    LanguageTable t;
    // With neither file present there is nothing to report.
    QCOMPARE(BacnetSlaveChecks::checkBacnetSlaveFile(bacnet, parGen, t), QString());

    BacnetSlaveConfig config;
    for (int i = 0; i < 1001; ++i)
        config.read << row("Analog Input", "62", "0", "", "2");
    QVERIFY(Save_BACnet_Slave(config, bacnet));
    // Without ParGen.xml the 2000 limit applies, so 1001 rows pass. Writing the option then lowers
    // the limit to 1000, and the same file fails.
    QCOMPARE(BacnetSlaveChecks::checkBacnetSlaveFile(bacnet, parGen, t), QString());
    QVERIFY(TestSupport::writeAll(
        parGen, "<Par_Gen><BACnet_Desc_Chars_Limit>1</BACnet_Desc_Chars_Limit></Par_Gen>"));
    QCOMPARE(BacnetSlaveChecks::checkBacnetSlaveFile(bacnet, parGen, t),
             QStringLiteral("Error!! Too many Requests. Max requests 1000"));

    // A row lacking attributes makes the load error the returned message.
    QVERIFY(TestSupport::writeAll(bacnet, "<BACnet_to_Modbus><BACnet_in_Read><row "
                                          "Data_Type=\"Analog Input\"/></BACnet_in_Read>"
                                          "</BACnet_to_Modbus>"));
    QVERIFY(BacnetSlaveChecks::checkBacnetSlaveFile(bacnet, parGen, t).contains("is missing"));
}

QTEST_GUILESS_MAIN(TestBacnetSlaveChecks)
#include "test_bacnet_slave_checks.moc"
