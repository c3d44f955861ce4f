/*
 * Tests the BACnet object table of product type 9. BacnetObjectTable loads the read and write row
 * lists of BACnet_Slave.xml. Store_BACnet_Objects writes bank 2, and Store_BACnet_Counters writes
 * the per-type object counts into a bank-1 record. Bank 2 is 67584 bytes: 16-byte object records
 * from the start, then an area of zero-terminated descriptions. In each record the tests read the
 * position at 0, unit at 4, length at 6, a flag byte at 7, description address at 8, instance at
 * 12 and bit at 14, all little-endian. Some slots go through Build_Parameter_Banks; the rest load
 * directly through compile.
 */
#include "bank1_record.h"
#include "bank2_bacnet.h"
#include "parameter_banks.h"
#include "table_rows.h"
#include "test_bank_expect.h"
#include "workspace.h"

#include <QTemporaryDir>
#include <QtTest>

using TableRows::rowsXml;
using TableRows::with;

// Bank 2 of product type 9: BACnet objects, counts and descriptions.
class TestBank2Bacnet : public QObject
{
    Q_OBJECT

private:
    // A complete row with every attribute the loader needs. The Mnemonic becomes the object's
    // description text.
    static Attributes row(const QString &type, const QString &mnemonic = QString())
    {
        return {{"Data_Type", type}, {"Eng_Unit", "95"}, {"Position", "0"}, {"Bit", "0"},
                {"Length", "4"},     {"Swap", "N"},      {"SwapWord", "N"}, {"Mnemonic", mnemonic}};
    }

    static QByteArray fileXml(const QList<Attributes> &reads, const QList<Attributes> &writes)
    {
        // Read rows go in BACnet_in_Read and write rows in BACnet_in_Write. Rows of both lists
        // share one instance numbering, reads first.
        return "<BACnet_to_Modbus><BACnet_in_Read>" + rowsXml(reads)
               + "</BACnet_in_Read><BACnet_in_Write>" + rowsXml(writes)
               + "</BACnet_in_Write></BACnet_to_Modbus><!--SW_VERSION = 1.000-->";
    }

    static bool compile(const QByteArray &xml, bool limit, BacnetObjectTable *table, QString *error)
    {
        QTemporaryDir dir;
        const QString path = dir.path() + "/BACnet_Slave.xml";
        if (!TestSupport::writeAll(path, xml))
            return false;
        // 0x80000 is passed as the bank-2 base address. Description addresses in the records are
        // this base plus an offset within the bank.
        return table->Load_BACnet_Objects(path, limit, 0x80000, error);
    }

    // Reads four bytes little-endian. The loop starts at the highest byte and shifts each lower
    // one in, so 01 00 00 00 gives 1.
    static quint32 u32(const QByteArray &b, int at)
    {
        quint32 v = 0;
        for (int i = 3; i >= 0; --i)
            v = (v << 8) | quint8(b[at + i]);
        return v;
    }

    // Two bytes little-endian, low byte first.
    static quint16 u16(const QByteArray &b, int at)
    {
        return quint16(quint8(b[at]) | (quint8(b[at + 1]) << 8));
    }

private slots:
    // Read table ("Analog Value", "Analog Input", "Analog Value"), write
    // table ("Analog Value"): first the Analog Input with instance 2, then
    // the three Analog Values with instances 1, 3 and 4.
    void groupsByTypeWithInstances()
    {
        QTemporaryDir dir;
        QVERIFY(TestSupport::writeAll(
            dir.path() + "/BACnet_Slave.xml",
            fileXml({row("Analog Value"), row("Analog Input"), row("Analog Value")},
                    {row("Analog Value")})));
        Workspace ws;
        ws.Path_Project = dir.path();
        ws.Set_Files();
        ParameterBankImages images;
        QString error;
        QVERIFY2(Build_Parameter_Banks(9, ws, &images, &error), qPrintable(error));
        const QByteArray &bank = images.bank2;
        QCOMPARE(bank.size(), 67584);
        // Instances are 1-based row numbers over the read list and then the write list, so the
        // Analog Input, as row 2, gets 2. Flag 1 marks the object from the write list.
        const quint16 instances[] = {2, 1, 3, 4};
        const quint8 flags[] = {0, 0, 0, 1};
        for (int j = 0; j < 4; ++j) {
            QCOMPARE(u16(bank, j * 16 + 12), instances[j]);
            QCOMPARE(quint8(bank[j * 16 + 7]), flags[j]);
        }
        // No fifth record is written, so the unused part of the table stays zero.
        QCOMPARE(bank.mid(4 * 16, 16), QByteArray(16, '\0'));
        // Counts go to bank 1: 0x138 holds one Analog Input and 0x140 three Analog Values. Every
        // other count offset from 0x13C to 0x17C stays zero.
        QCOMPARE(u32(images.bank1, 0x138), quint32(1));
        QCOMPARE(u32(images.bank1, 0x140), quint32(3));
        for (int offset = 0x13C; offset <= 0x17C; offset += 4)
            if (offset != 0x140)
                QCOMPARE(u32(images.bank1, offset), quint32(0));
    }

    // One object of every type, listed in the file in reverse bank order:
    // the bank follows the type list and each count has its own offset.
    void everyTypeInBankOrder()
    {
        const char *names[] = {"ANALOG INPUT",
                               "ANALOG OUT",
                               "BINARY INPUT",
                               "BINARY OUT",
                               "LARGE ANALOG VALUE",
                               "DATETIME VALUE",
                               "POSITIVE INTEGER VALUE",
                               "CHARACTERSTRING VALUE",
                               "INTEGER VALUE",
                               "MULTI STATE INPUT",
                               "MULTI STATE OUTPUT",
                               "MULTI STATE VALUE",
                               "ANALOG VALUE",
                               "BINARY VALUE",
                               "LIFE SAFETY POINT",
                               "LIFE SAFETY ZONE",
                               "ACCESS DOOR",
                               "ACCUMULATOR",
                               "OCTET STRING"};
        // Offsets of each type's count in the bank-1 record, in the same order as names. The last
        // type's count lies apart, at 0x700.
        const int counts[] = {0x138, 0x13C, 0x144, 0x148, 0x150, 0x154, 0x158, 0x15C, 0x160, 0x164,
                              0x168, 0x16C, 0x140, 0x14C, 0x170, 0x174, 0x178, 0x17C, 0x700};
        QList<Attributes> reads;
        // Rows are added in reverse and in lower case. Type matching must therefore ignore letter
        // case, and the bank order must come from the type list, not from the file.
        for (int i = 18; i >= 0; --i)
            reads.append(row(QString::fromLatin1(names[i]).toLower()));
        BacnetObjectTable table;
        QString error;
        QVERIFY2(compile(fileXml(reads, {}), false, &table, &error), qPrintable(error));
        const QByteArray bank = table.Store_BACnet_Objects();
        BankParameters record;
        table.Store_BACnet_Counters(record.record());
        for (int j = 0; j < 19; ++j) {
            // Type j is file row 19 - j.
            QCOMPARE(u16(bank, j * 16 + 12), quint16(19 - j));
            QCOMPARE(record.record().u32(counts[j]), quint32(1));
        }
    }

    void typeMatching_data()
    {
        // Only exact list names match, in any letter case. A leading blank or an extra letter
        // makes the row an unknown type.
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("object");
        QTest::newRow("list text") << "Binary Input" << true;
        QTest::newRow("lower case") << "binary input" << true;
        QTest::newRow("leading blank") << " Binary Input" << false;
        QTest::newRow("unknown") << "Binary Inputs" << false;
        QTest::newRow("empty") << "" << false;
    }

    // A row of an unknown type is no object and is not read at all, but it
    // keeps its place in the instance numbering.
    void typeMatching()
    {
        QFETCH(QString, type);
        QFETCH(bool, object);
        // The odd row gets a non-numeric Eng_Unit and no Mnemonic. If its type is recognised the
        // load fails on it; if not, it is skipped without these checks.
        const Attributes odd = with(with(row(type), "Eng_Unit", "x"), "Mnemonic", QString());
        BacnetObjectTable table;
        QString error;
        const bool ok = compile(fileXml({odd, row("Analog Input")}, {}), false, &table, &error);
        if (object) {
            QVERIFY(!ok);
            return;
        }
        QVERIFY2(ok, qPrintable(error));
        QCOMPARE(table.objects().size(), 1);
        // The Analog Input is file row 2, so its instance is 2 even though it is the only object.
        QCOMPARE(table.objects()[0].Instance, quint16(2));
    }

    void values_data()
    {
        QTest::addColumn<bool>("write");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("offset");
        QTest::addColumn<QByteArray>("bytes");
        // Each row changes one attribute of a Binary Value and checks the bytes at one offset of
        // the first record.
        QTest::newRow("Eng_Unit") << false << "Eng_Unit"
                                  << "236" << 4 << QByteArray::fromHex("EC00");
        // Position is stored in four bytes. 4294967297 is 2^32 + 1, so only the low 32 bits, value
        // 1, remain.
        QTest::newRow("Position 64-bit low bits")
            << false << "Position"
            << "4294967297" << 0 << QByteArray::fromHex("01000000");
        QTest::newRow("Bit") << false << "Bit"
                             << "7" << 14 << QByteArray::fromHex("07");
        // An empty Bit stores 0, although a missing Bit is refused in requiredValues.
        QTest::newRow("Bit not a number") << false << "Bit"
                                          << "" << 14 << QByteArray::fromHex("00");
        QTest::newRow("Length") << false << "Length"
                                << "8" << 6 << QByteArray::fromHex("08");
        // An empty or blank Length stores 0, while a missing Length or a word such as four is
        // refused.
        QTest::newRow("Length empty") << false << "Length"
                                      << "" << 6 << QByteArray::fromHex("00");
        QTest::newRow("Length blank") << true << "Length"
                                      << "  " << 6 << QByteArray::fromHex("00");
        // The flag byte adds 1 for a write-list object, 2 for Swap Y and 4 for SwapWord Y. Only
        // upper-case Y sets a bit, and a missing Swap is not an error.
        QTest::newRow("Swap Y") << false << "Swap"
                                << "Y" << 7 << QByteArray::fromHex("02");
        QTest::newRow("Swap y") << false << "Swap"
                                << "y" << 7 << QByteArray::fromHex("00");
        QTest::newRow("Swap missing")
            << true << "Swap" << QString() << 7 << QByteArray::fromHex("01");
        // 05 is the write bit 1 plus the SwapWord bit 4.
        QTest::newRow("SwapWord Y, write") << true << "SwapWord"
                                           << "Y" << 7 << QByteArray::fromHex("05");
    }

    void values()
    {
        QFETCH(bool, write);
        QFETCH(QString, name);
        QFETCH(QString, value);
        QFETCH(int, offset);
        QFETCH(QByteArray, bytes);
        const Attributes r = with(row("Binary Value"), name, value);
        BacnetObjectTable table;
        QString error;
        QVERIFY2(compile(write ? fileXml({}, {r}) : fileXml({r}, {}), false, &table, &error),
                 qPrintable(error));
        QCOMPARE(table.Store_BACnet_Objects().mid(offset, bytes.size()), bytes);
    }

    void requiredValues_data()
    {
        QTest::addColumn<bool>("write");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("message");
        // Row numbers count from 1 within each list. The faulty row follows one good row, so it is
        // row 2.
        const QString read = "Error in BACnet_Slave.xml, BACnet_in_Read row 2: ";
        const QString write = "Error in BACnet_Slave.xml, BACnet_in_Write row 2: ";
        QTest::newRow("Eng_Unit missing")
            << false << "Eng_Unit" << QString() << read + "\"Eng_Unit\" is missing";
        QTest::newRow("Eng_Unit text")
            << true << "Eng_Unit"
            << "volts" << write + "\"Eng_Unit\" is not a number (\"volts\")";
        QTest::newRow("Position empty") << false << "Position"
                                        << "" << read + "\"Position\" is not a number (\"\")";
        QTest::newRow("Bit missing") << true << "Bit" << QString() << write + "\"Bit\" is missing";
        QTest::newRow("Length text") << false << "Length"
                                     << "four" << read + "\"Length\" is not a number (\"four\")";
        QTest::newRow("Length missing")
            << true << "Length" << QString() << write + "\"Length\" is missing";
        QTest::newRow("Mnemonic missing")
            << false << "Mnemonic" << QString() << read + "\"Mnemonic\" is missing";
    }

    void requiredValues()
    {
        QFETCH(bool, write);
        QFETCH(QString, name);
        QFETCH(QString, value);
        QFETCH(QString, message);
        const Attributes bad = with(row("Analog Value"), name, value);
        const QList<Attributes> good = {row("Analog Value", "first")};
        BacnetObjectTable table;
        QString error;
        // The good row also fills the other list, so the message must name the list that actually
        // holds the bad row.
        QVERIFY(!compile(write ? fileXml(good, good + QList<Attributes>{bad})
                               : fileXml(good + QList<Attributes>{bad}, good),
                         false, &table, &error));
        QCOMPARE(error, message);
        // A failed load leaves no objects, zero counts and an all-zero bank, even though a good
        // row came before the bad one.
        QVERIFY(table.objects().isEmpty());
        BankParameters record;
        table.Store_BACnet_Counters(record.record());
        QCOMPARE(record.record().u32(0x140), quint32(0));
        QCOMPARE(table.Store_BACnet_Objects(), QByteArray(67584, '\0'));
    }

    void descriptions_data()
    {
        QTest::addColumn<bool>("limit");
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<quint32>("area");
        const QByteArray twenty("ABCDEFGHIJKLMNOPQRST");
        // Records: 2047 x 16 = 0x7FF0 bytes, or 1023 x 16 = 0x3FF0.
        QTest::newRow("limit off") << false << twenty.left(16) << quint32(0x7FF0);
        // With the limit off, descriptions are cut to 16 characters. With it on, the 20-character
        // text is kept whole.
        QTest::newRow("limit on") << true << twenty << quint32(0x3FF0);
    }

    // Empty descriptions point at byte 0 of the area; the others follow
    // one another, each ended by a zero byte.
    void descriptions()
    {
        QFETCH(bool, limit);
        QFETCH(QByteArray, stored);
        QFETCH(quint32, area);
        BacnetObjectTable table;
        QString error;
        QVERIFY(
            compile(fileXml({row("Analog Input", ""), row("Analog Input", "ABCDEFGHIJKLMNOPQRST"),
                             row("Analog Input", "Z")},
                            {}),
                    limit, &table, &error));
        const QByteArray bank = table.Store_BACnet_Objects();
        QCOMPARE(bank.size(), 67584);
        QCOMPARE(u32(bank, 8), 0x80000 + area);
        QCOMPARE(u32(bank, 16 + 8), 0x80000 + area + 1);
        // The third address is area + 1 + stored length + 1. With the limit on that is 0x80000 +
        // 0x3FF0 + 1 + 20 + 1 = 0x84006.
        QCOMPARE(u32(bank, 32 + 8), 0x80000 + area + 1 + quint32(stored.size()) + 1);
        // The area starts with the zero byte shared by empty descriptions, then each text with its
        // terminating zero.
        QCOMPARE(bank.mid(int(area), stored.size() + 4),
                 QByteArray(1, '\0') + stored + QByteArray("\0Z\0", 3));
    }

    // With the limit off the empty description points at
    // 0x80000 + 16 x 2047 = 0x87FF0 and the first text at 0x87FF1.
    void descriptionAddressesLimitOff()
    {
        BacnetObjectTable table;
        QString error;
        QVERIFY(compile(fileXml({row("Analog Input", "")}, {row("Analog Out", "t")}), false, &table,
                        &error));
        // Analog Input sorts before Analog Out in bank order, so objects()[0] is the read row with
        // the empty description.
        QCOMPARE(table.objects()[0].DescriptionAddress, quint32(0x87FF0));
        QCOMPARE(table.objects()[1].DescriptionAddress, quint32(0x87FF1));
    }

    // The bank holds 1023 objects with the limit on, 2047 with it off; more
    // (a hand-edited file) are refused, never written past the table.
    void tableCapacity_data()
    {
        QTest::addColumn<bool>("limit");
        QTest::addColumn<int>("reads");
        QTest::addColumn<int>("writes");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("on, 1023") << true << 1000 << 23 << true;
        QTest::newRow("on, 1024") << true << 1000 << 24 << false;
        QTest::newRow("off, 2047") << false << 2000 << 47 << true;
        QTest::newRow("off, 2048") << false << 2000 << 48 << false;
    }

    void tableCapacity()
    {
        QFETCH(bool, limit);
        QFETCH(int, reads);
        QFETCH(int, writes);
        QFETCH(bool, accepted);
        // Full-length descriptions: the area must still hold them all.
        const int length = limit ? 32 : 16;
        QList<Attributes> r, w;
        for (int i = 0; i < reads; ++i)
            r.append(row("Analog Input", QString(length + 3, QLatin1Char('a' + i % 26))));
        for (int i = 0; i < writes; ++i)
            w.append(row("Analog Out", QString(length, QLatin1Char('A' + i % 26))));
        // A row of an unknown type does not count.
        w.append(row("Unknown Value", "ignored"));
        BacnetObjectTable table;
        QString error;
        // With the limit on, 1000 reads and 24 writes exceed 1023 by one. The extra unknown row is
        // not counted in either case.
        QCOMPARE(compile(fileXml(r, w), limit, &table, &error), accepted);
        const QByteArray bank = table.Store_BACnet_Objects();
        QCOMPARE(bank.size(), 67584);
        const int n = limit ? 1023 : 2047;
        if (!accepted) {
            // The message names the defined count and the capacity, and the bank stays all zero.
            QCOMPARE(error, QStringLiteral("Error in BACnet_Slave.xml: %1 objects are defined, the "
                                           "device holds at most %2")
                                .arg(reads + writes)
                                .arg(n));
            QCOMPARE(bank, QByteArray(67584, '\0'));
            return;
        }
        // The last object's text ends the used area: 1 + n x (length + 1).
        const int areaStart = 16 * n;
        // With the limit on, the area starts at 16 x 1023 = 16368 and the last text at 16368 + 1 +
        // 1022 x 33 = 50095, ending at 50128. With it off, the last text is at 32752 + 1 + 2046 x
        // 17 = 67535, ending at 67552, still inside 67584.
        const int lastText = areaStart + 1 + (n - 1) * (length + 1);
        QCOMPARE(u32(bank, (n - 1) * 16 + 8), quint32(0x80000 + lastText));
        QCOMPARE(bank.mid(lastText, length + 1),
                 QByteArray(length, char('A' + (writes - 1) % 26)) + QByteArray(1, '\0'));
        // Everything from the end of the last text to the end of the bank must be zero.
        QCOMPARE(bank.mid(lastText + length + 1), QByteArray(67584 - lastText - length - 1, '\0'));
    }

    void fileShapes_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<int>("objects");
        // The two rows appear only in the write list, which still yields two objects.
        const QByteArray rows = rowsXml({row("Analog Input"), row("Analog Input")});
        QTest::newRow("no read list") << QByteArray("<BACnet_to_Modbus><BACnet_in_Write>" + rows
                                                    + "</BACnet_in_Write></BACnet_to_Modbus>")
                                      << true << 2;
        // A file with neither list loads successfully with no objects.
        QTest::newRow("no lists") << QByteArray("<BACnet_to_Modbus/>") << true << 0;
        // Truncated XML fails with a prefixed error and leaves no objects.
        QTest::newRow("not XML") << QByteArray("<BACnet_to_Modbus><BACnet_in_Read><row") << false
                                 << 0;
    }

    void fileShapes()
    {
        QFETCH(QByteArray, xml);
        QFETCH(bool, accepted);
        QFETCH(int, objects);
        BacnetObjectTable table;
        QString error;
        QCOMPARE(compile(xml, false, &table, &error), accepted);
        QCOMPARE(table.objects().size(), objects);
        if (!accepted)
            QVERIFY2(error.startsWith("Error in BACnet_Slave.xml: "), qPrintable(error));
    }

    // The description limit comes from ParGen.xml; without the file it is
    // off (2047 records).
    void limitFromParGen_data()
    {
        QTest::addColumn<QByteArray>("parGen");
        QTest::addColumn<quint32>("address");
        // Limit 1 gives 1023 records, so the area starts at 0x80000 + 16 x 1023 = 0x83FF0. Limit
        // 0, a missing key or no ParGen.xml keep 2047 records.
        QTest::newRow("no ParGen.xml") << QByteArray() << quint32(0x87FF0);
        QTest::newRow("limit 1") << QByteArray("<Par_Gen><BACnet_Desc_Chars_Limit>1</BACnet_Desc_"
                                               "Chars_Limit></Par_Gen>")
                                 << quint32(0x83FF0);
        QTest::newRow("limit 0") << QByteArray("<Par_Gen><BACnet_Desc_Chars_Limit>0</BACnet_Desc_"
                                               "Chars_Limit></Par_Gen>")
                                 << quint32(0x87FF0);
        QTest::newRow("limit missing") << QByteArray("<Par_Gen/>") << quint32(0x87FF0);
    }

    void limitFromParGen()
    {
        QFETCH(QByteArray, parGen);
        QFETCH(quint32, address);
        QTemporaryDir dir;
        if (!parGen.isEmpty())
            QVERIFY(TestSupport::writeAll(dir.path() + "/ParGen.xml", parGen));
        QVERIFY(TestSupport::writeAll(dir.path() + "/BACnet_Slave.xml",
                                      fileXml({row("Analog Input")}, {})));
        Workspace ws;
        ws.Path_Project = dir.path();
        ws.Set_Files();
        ParameterBankImages images;
        QString error;
        QVERIFY(Build_Parameter_Banks(9, ws, &images, &error));
        QCOMPARE(u32(images.bank2, 8), address);
        // Bank 1 holds the bank-2 base address 0x80000 at 0x0F8 in every row.
        QCOMPARE(u32(images.bank1, 0x0F8), quint32(0x80000));
    }
};

// QTEST_GUILESS_MAIN runs the slots under a core application without a GUI.
QTEST_GUILESS_MAIN(TestBank2Bacnet)
#include "test_bank2_bacnet.moc"
