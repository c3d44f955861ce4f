/*
 * Checks how ModbusRequestTable turns the Modbus_Read and Modbus_Write rows of a
 * ModbusTCPM_SetAccess.xml file into 32-byte request records, and how Build_Parameter_Banks
 * carries them into the bank images of product type 103. Each test starts from a valid read or
 * write row and overrides one attribute with `with`. fileXml wraps the rows in a file, compile
 * writes that file to a temporary directory and loads it, and record slices one request out of the
 * stored bank. Enabled read rows fill records first and write rows follow them, while disabled
 * rows take no record. The stored bank is always 32768 bytes, 1024 records of 32.
 */
#include "bank2_modbus.h"
#include "parameter_banks.h"
#include "table_rows.h"
#include "test_bank_expect.h"
#include "workspace.h"

#include <QTemporaryDir>
#include <QtTest>

using TableRows::rowsXml;
using TableRows::with;

// Bank 2 of product type 103: the Modbus read and write requests.
class TestBank2Modbus : public QObject
{
    Q_OBJECT

private:
    // A read row that compiles cleanly. Tests change one attribute at a time from here, so each
    // case starts from a row that is otherwise valid. Index_Topic appears only here: write rows
    // ignore it, as the values cases show.
    static Attributes readRow()
    {
        return {{"Enable", "Y"},
                {"IP_Address", "192.168.1.125"},
                {"Port", "502"},
                {"Slave_ID", "1"},
                {"Type", "Holding Register"},
                {"Address", "0"},
                {"NPoint", "2"},
                {"PollTime", "1000"},
                {"MaxError", "0"},
                {"Position", "0"},
                {"Bit", "0"},
                {"Swap", "N"},
                {"SwapWord", "N"},
                {"Index_Topic", "-1"},
                {"Mnemonic", ""}};
    }

    // A write row that compiles cleanly. It differs from the read row in PollTime 0 and in the
    // OnChange and OnCMD flags, which only write rows turn into bits of byte 31.
    static Attributes writeRow()
    {
        return {{"Enable", "Y"},
                {"IP_Address", "192.168.1.125"},
                {"Port", "502"},
                {"Slave_ID", "1"},
                {"Type", "Holding Register"},
                {"Address", "0"},
                {"NPoint", "2"},
                {"PollTime", "0"},
                {"OnChange", "N"},
                {"OnCMD", "N"},
                {"MaxError", "0"},
                {"Position", "0"},
                {"Bit", "0"},
                {"Swap", "N"},
                {"SwapWord", "N"},
                {"Mnemonic", ""}};
    }

    // Builds the whole file, with the read list first and the write list second. The comment after
    // the root element shows that trailing XML comments do not stop the load.
    static QByteArray fileXml(const QList<Attributes> &reads, const QList<Attributes> &writes)
    {
        return "<PROFINET_Master_to_Modbus_TCP_Master><Modbus_Read>" + rowsXml(reads)
               + "</Modbus_Read><Modbus_Write>" + rowsXml(writes)
               + "</Modbus_Write></PROFINET_Master_to_Modbus_TCP_Master>"
                 "<!--SW_VERSION = 1.000-->";
    }

    // Compiles a file with these contents; the table and the error are left
    // for the test to look at.
    static bool compile(const QByteArray &xml, ModbusRequestTable *table, QString *error)
    {
        // The directory and the file in it are removed when dir goes out of scope, which happens
        // only after Load_Modbus_Requests has read the file.
        QTemporaryDir dir;
        // The file name is fixed because the error messages the tests compare name it.
        const QString path = dir.path() + "/ModbusTCPM_SetAccess.xml";
        // If the file cannot be written, compile returns false and leaves error untouched, so
        // QVERIFY2 then fails with an empty message.
        if (!TestSupport::writeAll(path, xml))
            return false;
        return table->Load_Modbus_Requests(path, error);
    }

    // Requests sit back to back, 32 bytes each, so request n starts at n*32. Because the store is
    // always 32768 bytes, any index below 1024 gives a full record, and unused slots are all zero.
    static QByteArray record(const ModbusRequestTable &table, int index)
    {
        return table.Store_Modbus_Requests().mid(index * 32, 32);
    }

private slots:
    // Each case gives the expected function code at byte 9 and the data length in bytes at byte
    // 30. Coils and input status count bits, so the length is the point count divided by 8 and
    // rounded up: 20 coils give 3 bytes and 2000 give 250. Registers take 2 bytes per point: 10
    // holding registers give 20 and 125 give 250.
    void functionCodeAndLength_data()
    {
        QTest::addColumn<bool>("write");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("nPoint");
        QTest::addColumn<int>("function");
        QTest::addColumn<int>("length");
        // A single coil write uses function 5 and several use 15. Likewise, a single holding
        // register write uses 6 and several use 16.
        QTest::newRow("write coil 1") << true << "COIL STATUS"
                                      << "1" << 5 << 1;
        QTest::newRow("write coil 20") << true << "COIL STATUS"
                                       << "20" << 15 << 3;
        QTest::newRow("write holding 1") << true << "Holding Register"
                                         << "1" << 6 << 2;
        QTest::newRow("write holding 10") << true << "Holding Register"
                                          << "10" << 16 << 20;
        // Input registers cannot be written, so a write row of that type gets function 0, yet its
        // length is still counted as 2 bytes per register.
        QTest::newRow("write input register") << true << "Input Register"
                                              << "2" << 0 << 4;
        // Type names match whatever their letter case: "HOLDING REGISTER", "Coil Status" and
        // "input register" all map to their read functions 3, 1 and 4.
        QTest::newRow("read holding 125") << false << "HOLDING REGISTER"
                                          << "125" << 3 << 250;
        QTest::newRow("read coil 2000") << false << "Coil Status"
                                        << "2000" << 1 << 250;
        QTest::newRow("read input status 9") << false << "Input Status"
                                             << "9" << 2 << 2;
        QTest::newRow("read input register") << false << "input register"
                                             << "3" << 4 << 6;
        // A leading blank is not trimmed, so the type matches nothing. It then gets function 0 and
        // is sized like a register: 8 points give 16 bytes, not 1.
        QTest::newRow("type not trimmed") << false << " Coil Status"
                                          << "8" << 0 << 16;
        // An unknown type is not an error. It compiles with function 0 and 2 bytes per point.
        QTest::newRow("unknown type") << false << "Analog"
                                      << "1" << 0 << 2;
    }

    void functionCodeAndLength()
    {
        QFETCH(bool, write);
        QFETCH(QString, type);
        QFETCH(QString, nPoint);
        QFETCH(int, function);
        QFETCH(int, length);
        // Only Type and NPoint change from the base row, so the function and length are driven by
        // these two values alone.
        Attributes row = with(with(write ? writeRow() : readRow(), "Type", type), "NPoint", nPoint);
        ModbusRequestTable table;
        QString error;
        // The row goes into the list that matches write, with the other list left empty, so it is
        // always request 0.
        QVERIFY2(compile(write ? fileXml({}, {row}) : fileXml({row}, {}), &table, &error),
                 qPrintable(error));
        const QByteArray r = record(table, 0);
        // The bytes are cast to quint8 first, so values such as 250 compare as unsigned rather
        // than as a negative char.
        QCOMPARE(int(quint8(r[9])), function);
        QCOMPARE(int(quint8(r[30])), length);
    }

    // Read rows 1 and 3 enabled, row 2 disabled: row 3 takes record 1.
    void disabledRowTakesNoRecord()
    {
        ModbusRequestTable table;
        QString error;
        const QList<Attributes> reads = {with(readRow(), "Slave_ID", "11"),
                                         with(with(readRow(), "Enable", "N"), "Slave_ID", "12"),
                                         with(readRow(), "Slave_ID", "13")};
        // Byte 8 holds the slave ID, which here tells the requests apart. The disabled row 12 is
        // skipped, so 13 moves up to record 1.
        QVERIFY(compile(fileXml(reads, {}), &table, &error));
        QCOMPARE(table.count(), 2);
        QCOMPARE(quint8(record(table, 0)[8]), quint8(11));
        QCOMPARE(quint8(record(table, 1)[8]), quint8(13));
        // Once the enabled rows are used up, the next slot stays all zero.
        QCOMPARE(record(table, 2), QByteArray(32, '\0'));
    }

    // Enable is trimmed and read case-insensitively. A missing attribute counts as enabled, but an
    // empty value, "N" or any other word such as "YES" disables the row.
    void enableAttribute_data()
    {
        QTest::addColumn<QString>("enable");
        QTest::addColumn<bool>("compiled");
        QTest::newRow("Y") << "Y" << true;
        QTest::newRow("y with blanks") << " y " << true;
        QTest::newRow("missing") << QString() << true;
        QTest::newRow("N") << "N" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("yes") << "YES" << false;
    }

    void enableAttribute()
    {
        QFETCH(QString, enable);
        QFETCH(bool, compiled);
        ModbusRequestTable table;
        QString error;
        // A disabled row is not an error: the compile still succeeds and only the count changes.
        QVERIFY(compile(fileXml({}, {with(writeRow(), "Enable", enable)}), &table, &error));
        QCOMPARE(table.count(), compiled ? 1 : 0);
    }

    // Byte order: the slave address with its first octet most significant;
    // in bank 1 the field-side address keeps the first octet first.
    void addressByteOrder()
    {
        ModbusRequestTable table;
        QString error;
        QVERIFY(compile(fileXml({readRow()}, {}), &table, &error));
        QCOMPARE(record(table, 0).mid(16, 4), QByteArray::fromHex("7D01A8C0"));
        ParameterBankImages images;
        Workspace ws;
        ws.Path_Project = BankExpect::dataFile("modbus_master");
        ws.Set_Files();
        // The fixture project is built for product type 103, so both banks come from the same
        // compile and can be compared in one test.
        QVERIFY(Build_Parameter_Banks(103, ws, &images, &error));
        // In bank 1 at 0x028 the same octets appear in reading order, 192 first, so the two banks
        // differ only in byte order.
        QCOMPARE(images.bank1.mid(0x028, 4), QByteArray::fromHex("C0A8017D"));
        QCOMPARE(images.bank2.mid(16, 4), QByteArray::fromHex("7D01A8C0"));
    }

    // Each case sets one attribute and compares the bytes at offset in request 0. Together they
    // show the record layout: Position at 0, Bit at 2, PollTime at 4, Port at 14, IP at 16,
    // Index_Topic at 20, MaxError at 24, and the flag bits in byte 31. Multi-byte fields are
    // little-endian.
    void values_data()
    {
        QTest::addColumn<bool>("write");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("offset");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("IP parts trimmed")
            << false << "IP_Address"
            << " 10 . 1 .2. 3" << 16 << QByteArray::fromHex("0302010A");
        // Only the low 8 bits of each octet are kept: 256 becomes 0x00 and 300 becomes 0x2C, so
        // the stored bytes are 2C 01 01 00.
        QTest::newRow("IP octet low bits")
            << false << "IP_Address"
            << "256.1.1.300" << 16 << QByteArray::fromHex("2C010100");
        // A missing or non-numeric Port falls back to 502, stored as F6 01.
        QTest::newRow("port missing")
            << false << "Port" << QString() << 14 << QByteArray::fromHex("F601");
        QTest::newRow("port not a number") << true << "Port"
                                           << "http" << 14 << QByteArray::fromHex("F601");
        // -1 is stored as FFFF. A missing Index_Topic gives 0, and a write row stores 0 whatever
        // it holds.
        QTest::newRow("Index_Topic -1") << false << "Index_Topic"
                                        << "-1" << 20 << QByteArray::fromHex("FFFF");
        QTest::newRow("Index_Topic missing")
            << false << "Index_Topic" << QString() << 20 << QByteArray::fromHex("0000");
        QTest::newRow("write ignores Index_Topic") << true << "Index_Topic"
                                                   << "4" << 20 << QByteArray::fromHex("0000");
        // Bit, Position, write PollTime and write MaxError are optional: a missing, empty or
        // non-numeric value gives zero instead of an error.
        QTest::newRow("write Bit empty") << true << "Bit"
                                         << "" << 2 << QByteArray::fromHex("0000");
        QTest::newRow("Position missing")
            << false << "Position" << QString() << 0 << QByteArray::fromHex("0000");
        QTest::newRow("write PollTime missing")
            << true << "PollTime" << QString() << 4 << QByteArray::fromHex("00000000");
        QTest::newRow("write MaxError not a number")
            << true << "MaxError"
            << "many" << 24 << QByteArray::fromHex("00000000");
        // 4294967297 is 2^32+1. Only the low 32 bits, 1, are kept, so a value too large for the
        // field wraps instead of being refused.
        QTest::newRow("read PollTime 64-bit")
            << false << "PollTime"
            << "4294967297" << 4 << QByteArray::fromHex("01000000");
        // Swap sets bit 0x04 and SwapWord sets 0x08. A read row accepts only an exact "Y" for
        // Swap, while SwapWord and the write-row flags also accept a lowercase "y".
        QTest::newRow("read Swap exact Y") << false << "Swap"
                                           << "Y" << 31 << QByteArray::fromHex("04");
        QTest::newRow("read Swap y") << false << "Swap"
                                     << "y" << 31 << QByteArray::fromHex("00");
        QTest::newRow("write Swap y") << true << "Swap"
                                      << "y" << 31 << QByteArray::fromHex("04");
        QTest::newRow("read SwapWord y") << false << "SwapWord"
                                         << "y" << 31 << QByteArray::fromHex("08");
        // OnChange (0x01) and OnCMD (0x10) count only on write rows. A read row ignores them even
        // when they are "Y".
        QTest::newRow("read ignores OnChange") << false << "OnChange"
                                               << "Y" << 31 << QByteArray::fromHex("00");
        QTest::newRow("write OnChange") << true << "OnChange"
                                        << "y" << 31 << QByteArray::fromHex("01");
        QTest::newRow("write OnCMD") << true << "OnCMD"
                                     << "Y" << 31 << QByteArray::fromHex("10");
    }

    void values()
    {
        QFETCH(bool, write);
        QFETCH(QString, name);
        QFETCH(QString, value);
        QFETCH(int, offset);
        QFETCH(QByteArray, bytes);
        // Setting an attribute to a null QString drops it from the row, which is how the "missing"
        // cases differ from the empty ones.
        const Attributes row = with(write ? writeRow() : readRow(), name, value);
        ModbusRequestTable table;
        QString error;
        QVERIFY2(compile(write ? fileXml({}, {row}) : fileXml({row}, {}), &table, &error),
                 qPrintable(error));
        QCOMPARE(record(table, 0).mid(offset, bytes.size()), bytes);
    }

    // A required value that is missing or not a number refuses the compile
    // with a message naming the file, the list, the row and the attribute.
    void requiredValues_data()
    {
        QTest::addColumn<bool>("write");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("message");
        // The bad row is always second in its list, after a good one, so every message says row 2.
        // Rows are counted from 1 within each list.
        const QString read = "Error in ModbusTCPM_SetAccess.xml, Modbus_Read row 2: ";
        const QString write = "Error in ModbusTCPM_SetAccess.xml, Modbus_Write row 2: ";
        QTest::newRow("IP missing")
            << false << "IP_Address" << QString() << read + "\"IP_Address\" is missing";
        QTest::newRow("IP two dots")
            << false << "IP_Address"
            << "192.168.1" << read + "\"IP_Address\" is not an IPv4 address (\"192.168.1\")";
        QTest::newRow("IP not numbers")
            << true << "IP_Address"
            << "192.168.x.1" << write + "\"IP_Address\" is not an IPv4 address (\"192.168.x.1\")";
        QTest::newRow("IP empty") << true << "IP_Address"
                                  << "" << write + "\"IP_Address\" is not an IPv4 address (\"\")";
        QTest::newRow("Slave_ID") << false << "Slave_ID"
                                  << "abc" << read + "\"Slave_ID\" is not a number (\"abc\")";
        QTest::newRow("NPoint missing")
            << true << "NPoint" << QString() << write + "\"NPoint\" is missing";
        QTest::newRow("Type missing")
            << false << "Type" << QString() << read + "\"Type\" is missing";
        QTest::newRow("Address empty") << true << "Address"
                                       << "" << write + "\"Address\" is not a number (\"\")";
        QTest::newRow("read PollTime missing")
            << false << "PollTime" << QString() << read + "\"PollTime\" is missing";
        QTest::newRow("read MaxError 1.5")
            << false << "MaxError"
            << "1.5" << read + "\"MaxError\" is not a number (\"1.5\")";
        // 4294967296 is 2^32. Unlike PollTime, Slave_ID refuses a value beyond 32 bits instead of
        // wrapping it.
        QTest::newRow("Slave_ID beyond 32 bits")
            << false << "Slave_ID"
            << "4294967296" << read + "\"Slave_ID\" is not a number (\"4294967296\")";
    }

    void requiredValues()
    {
        QFETCH(bool, write);
        QFETCH(QString, name);
        QFETCH(QString, value);
        QFETCH(QString, message);
        // The other list always holds one valid row. That shows the refusal comes from the bad row
        // alone and that the message names the right list.
        const Attributes bad = with(write ? writeRow() : readRow(), name, value);
        const Attributes good = write ? writeRow() : readRow();
        ModbusRequestTable table;
        QString error;
        const QByteArray xml =
            write ? fileXml({readRow()}, {good, bad}) : fileXml({good, bad}, {writeRow()});
        QVERIFY(!compile(xml, &table, &error));
        QCOMPARE(error, message);
        // A refused compile leaves no requests behind, including the good row that came before the
        // bad one.
        QCOMPARE(table.count(), 0);
        // The same row disabled is not compiled and not refused.
        const Attributes off = with(bad, "Enable", "N");
        const QByteArray skipped =
            write ? fileXml({readRow()}, {good, off}) : fileXml({good, off}, {writeRow()});
        // The same table is loaded again after a failed load. Its count of 2 (the good row plus
        // the row in the other list) shows the new load starts from a clean table.
        QVERIFY2(compile(skipped, &table, &error), qPrintable(error));
        QCOMPARE(table.count(), 2);
    }

    // The bank holds 1024 requests; a hand-edited file with more enabled
    // rows is refused, never written past the table.
    void tableCapacity_data()
    {
        // The limit applies to enabled requests across both lists together. The 600 + 425 case has
        // 1025 rows, but one is disabled, so 1024 are enabled and the file is accepted.
        QTest::addColumn<int>("reads");
        QTest::addColumn<int>("writes");
        QTest::addColumn<int>("disabled");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("512 + 512") << 512 << 512 << 0 << true;
        QTest::newRow("513 + 512") << 513 << 512 << 0 << false;
        QTest::newRow("600 + 425, one disabled") << 600 << 425 << 1 << true;
        QTest::newRow("1025 reads") << 1025 << 0 << 0 << false;
    }

    void tableCapacity()
    {
        QFETCH(int, reads);
        QFETCH(int, writes);
        QFETCH(int, disabled);
        QFETCH(bool, accepted);
        QList<Attributes> r, w;
        for (int i = 0; i < reads; ++i)
            r.append(with(readRow(), "Address", QString::number(i)));
        for (int i = 0; i < writes; ++i)
            w.append(with(writeRow(), "Address", QString::number(reads + i)));
        for (int i = 0; i < disabled; ++i)
            r[i] = with(r[i], "Enable", "N");
        ModbusRequestTable table;
        QString error;
        QCOMPARE(compile(fileXml(r, w), &table, &error), accepted);
        const QByteArray bank = table.Store_Modbus_Requests();
        // The stored bank keeps its full 32768 bytes whether the compile succeeded or not.
        QCOMPARE(bank.size(), 32768);
        if (!accepted) {
            QCOMPARE(error, QStringLiteral("Error in ModbusTCPM_SetAccess.xml: %1 requests are "
                                           "enabled, the device holds at most 1024")
                                .arg(reads + writes - disabled));
            // After a refusal, nothing from the accepted part of the file is stored. The bank is
            // all zeros.
            QCOMPARE(bank, QByteArray(32768, '\0'));
            return;
        }
        const int count = reads + writes - disabled;
        QCOMPARE(table.count(), count);
        // The last request's address (the row order), as a 16-bit number.
        const int last = reads + writes - 1;
        // With 600 + 425 and one row disabled, count is 1024 and last is 1024. Record 1023 then
        // holds 00 04 at bytes 10 and 11.
        QCOMPARE(bank.mid((count - 1) * 32 + 10, 2),
                 QByteArray(1, char(last & 0xFF)) + QByteArray(1, char(last >> 8)));
    }

    // Checks which file structures are loaded and how many requests each yields.
    void fileShapes_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<int>("count");
        const QByteArray row = rowsXml({readRow()});
        QTest::newRow("no write list")
            << QByteArray("<PROFINET_Master_to_Modbus_TCP_Master><Modbus_Read>" + row
                          + "</Modbus_Read></PROFINET_Master_to_Modbus_TCP_Master>")
            << true << 1;
        QTest::newRow("no lists") << QByteArray("<PROFINET_Master_to_Modbus_TCP_Master/>") << true
                                  << 0;
        // Neither the root element's name nor unknown elements inside a list are checked. Only the
        // Modbus_Read and Modbus_Write lists and their rows count.
        QTest::newRow("other elements ignored")
            << QByteArray("<R><Modbus_Read><note/>" + row + "</Modbus_Read></R>") << true << 1;
        // A file cut off mid-tag cannot be parsed. The load fails with the file-name prefix and
        // leaves no requests.
        QTest::newRow("not XML") << QByteArray("<PROFINET_Master_to_Modbus_TCP_Master><Modbus")
                                 << false << 0;
    }

    void fileShapes()
    {
        QFETCH(QByteArray, xml);
        QFETCH(bool, accepted);
        QFETCH(int, count);
        ModbusRequestTable table;
        QString error;
        QCOMPARE(compile(xml, &table, &error), accepted);
        QCOMPARE(table.count(), count);
        if (!accepted)
            QVERIFY2(error.startsWith("Error in ModbusTCPM_SetAccess.xml: "), qPrintable(error));
    }

    // A missing file is not an error. The load succeeds with no requests, and the bank is stored
    // as 32768 zero bytes.
    void missingFileGivesEmptyBank()
    {
        QTemporaryDir dir;
        ModbusRequestTable table;
        QString error;
        QVERIFY(table.Load_Modbus_Requests(dir.path() + "/ModbusTCPM_SetAccess.xml", &error));
        QCOMPARE(table.count(), 0);
        QCOMPARE(table.Store_Modbus_Requests(), QByteArray(32768, '\0'));
    }

    // The count at 0x048 of bank 1 follows the compiled requests.
    void countInBank1()
    {
        QTemporaryDir dir;
        // Two enabled reads plus one write give the count of 3 checked in bank 1.
        const QList<Attributes> reads = {readRow(), with(readRow(), "Enable", "N"), readRow()};
        QVERIFY(TestSupport::writeAll(dir.path() + "/ModbusTCPM_SetAccess.xml",
                                      fileXml(reads, {writeRow()})));
        Workspace ws;
        ws.Path_Project = dir.path();
        ws.Set_Files();
        ParameterBankImages images;
        QString error;
        QVERIFY(Build_Parameter_Banks(103, ws, &images, &error));
        // The count is stored little-endian and counts only the compiled requests, not the
        // disabled row.
        QCOMPARE(images.bank1.mid(0x048, 4), QByteArray::fromHex("03000000"));
        QCOMPARE(images.bank1.mid(0x0C4, 4), QByteArray::fromHex("00000800"));
    }
};

// The tests need no GUI, so this main runs them without a GUI application.
QTEST_GUILESS_MAIN(TestBank2Modbus)
#include "test_bank2_modbus.moc"
