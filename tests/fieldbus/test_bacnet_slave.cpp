/*
 * Exercises reading and writing of the BACnet object lists file, which holds a read list and a
 * write list of TBACnetRow entries. Save_BACnet_Slave writes a BacnetSlaveConfig to disk, and
 * BACnetSlaveFileBytes yields the same content in memory. Load_BACnet_Slave returns a
 * BacnetSlaveLoad carrying the config, whether the file exists and an error text. Each test gets a
 * fresh temporary folder from init() and loses it in cleanup(), so no file from one test reaches
 * another. The remaining tests cover the ParGen option that halves the table size, the length
 * proposed for write-list types and a save that cannot be written.
 */
#include "bacnet_slave.h"
#include "test_support.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {
// Builds a row from the given cells; Swap and SwapWord keep their default, so each test sets them
// only where it checks them.
TBACnetRow row(const QString &type, const QString &unit, const QString &position,
               const QString &bit, const QString &length, const QString &mnemonic)
{
    TBACnetRow r;
    r.Data_Type = type;
    r.Eng_Unit = unit;
    r.Position = position;
    r.Bit = bit;
    r.Length = length;
    r.Mnemonic = mnemonic;
    return r;
}
} // namespace

// The BACnet object lists file: its bytes, the round trip and damaged files.
class TestBacnetSlave : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void fileBytesFollowTheRules();
    void roundTripKeepsEveryRowBelowABlankOne();
    void load_data();
    void load();
    void descCharsLimit_data();
    void descCharsLimit();
    void defaultWriteLength_data();
    void defaultWriteLength();
    void failedSaveIsReported();

private:
    QString path(const QString &name) const { return m_dir->filePath(name); }
    // Created anew in init() and deleted in cleanup(), so path() is usable only while a test slot
    // runs.
    QTemporaryDir *m_dir = nullptr;
};

void TestBacnetSlave::init()
{
    m_dir = new QTemporaryDir;
    QVERIFY(m_dir->isValid());
}

void TestBacnetSlave::cleanup()
{
    delete m_dir;
    m_dir = nullptr;
}

void TestBacnetSlave::fileBytesFollowTheRules()
{
    BacnetSlaveConfig config;
    TBACnetRow first = row("Analog Input", "62", "0", "", "4", "Room_1");
    first.Swap = "Y";
    first.SwapWord = "N";
    config.read << first << TBACnetRow() // a blank row is not written
                << row("Binary Value", "95", "4", "3", "", "Pump \"A\" <on> & ok");
    TBACnetRow w = row("Analog Value", "98", "0", "", "4", "Setpoint");
    w.Swap = "N";
    w.SwapWord = "Y";
    // A type made only of spaces is part of the fixture, so the reference file fixes how such a
    // row is stored.
    config.write << w << row("   ", "1", "2", "3", "4", "blank type");
    // Compares byte for byte with a stored reference file, so any change in attribute order,
    // escaping or layout shows up here.
    QCOMPARE(BACnetSlaveFileBytes(config),
             TestSupport::readAll(TestSupport::dataPath("fieldbus/BACnet_Slave.xml")));
}

void TestBacnetSlave::roundTripKeepsEveryRowBelowABlankOne()
{
    BacnetSlaveConfig config;
    // 1500 rows with units cycling through 0..236 and positions through 0..1496; for example i =
    // 1400 gives unit 215 and position 1400. Each mnemonic carries a non-ASCII letter, a tab, a
    // semicolon, a newline and XML special characters that must survive the round trip.
    for (int i = 0; i < 1500; ++i)
        config.read << row("Analog Value", QString::number(i % 237), QString::number(i % 1497), "",
                           "4", QStringLiteral("R%1 \u00fc\t;\n<&>").arg(i));
    config.read[700] = TBACnetRow(); // blank in the middle: the rows below stay
    for (int i = 0; i < 300; ++i) {
        TBACnetRow r = row("Binary Out", "95", QString::number(i), QString::number(i % 8), "1",
                           QStringLiteral("W%1").arg(i));
        r.Swap = i % 2 ? "Y" : "N";
        r.SwapWord = i % 3 ? "Y" : "N";
        config.write << r;
    }
    QString error;
    QVERIFY2(Save_BACnet_Slave(config, path("BACnet_Slave.xml"), &error), qPrintable(error));
    const QByteArray first = TestSupport::readAll(path("BACnet_Slave.xml"));
    const BacnetSlaveLoad loaded = Load_BACnet_Slave(path("BACnet_Slave.xml"));
    QVERIFY2(loaded.error.isEmpty(), qPrintable(loaded.error));
    QVERIFY(loaded.exists);
    BacnetSlaveConfig expected = config;
    // The loaded list lacks the blank row, so the expectation drops index 700 and the 799 rows
    // below move up one place, leaving 1499.
    expected.read.removeAt(700);
    QCOMPARE(loaded.config.read.size(), 1499);
    QVERIFY(loaded.config.read == expected.read);
    QVERIFY(loaded.config.write == expected.write);
    // The last mnemonic, built from i = 1499, comes back whole, with its special characters
    // restored.
    QCOMPARE(loaded.config.read.last().Mnemonic, QStringLiteral("R1499 \u00fc\t;\n<&>"));

    // Saving the loaded config again must give the first file's exact bytes, so load followed by
    // save changes nothing.
    QVERIFY(Save_BACnet_Slave(loaded.config, path("BACnet_Slave.xml"), &error));
    QCOMPARE(TestSupport::readAll(path("BACnet_Slave.xml")), first);
}

void TestBacnetSlave::load_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("errorPart"); // empty: no error
    QTest::addColumn<int>("readRows");
    QTest::addColumn<int>("writeRows");
    QTest::addColumn<QString>("firstReadType");

    // Smallest complete file: one read row with every attribute and an empty write list.
    const QByteArray good =
        "<BACnet_to_Modbus><BACnet_in_Read>"
        "<row Data_Type=\"Analog Input\" Eng_Unit=\"1\" Position=\"0\" Bit=\"\" "
        "Length=\"4\" Swap=\"N\" SwapWord=\"N\" Mnemonic=\"a\"/>"
        "</BACnet_in_Read><BACnet_in_Write/></BACnet_to_Modbus>";
    QTest::newRow("good") << good << "" << 1 << 0 << "Analog Input";
    // Leaving out Swap and SwapWord is not an error; the row still loads.
    QTest::newRow("no swap attributes: not set")
        << QByteArray("<BACnet_to_Modbus><BACnet_in_Read><row Data_Type=\"Binary Input\" "
                      "Eng_Unit=\"1\" Position=\"0\" Bit=\"1\" Length=\"\" Mnemonic=\"\"/>"
                      "</BACnet_in_Read></BACnet_to_Modbus>")
        << "" << 1 << 0 << "Binary Input";
    QTest::newRow("missing lists hold no rows")
        << QByteArray("<BACnet_to_Modbus/>") << "" << 0 << 0 << "";
    // A read row with only Data_Type is still loaded, and the error names the missing Eng_Unit
    // attribute together with the list and the 1-based row number. The complete write row adds
    // nothing to the error.
    QTest::newRow("missing Length reported, row kept")
        << QByteArray("<BACnet_to_Modbus><BACnet_in_Read><row Data_Type=\"Analog Input\"/>"
                      "</BACnet_in_Read><BACnet_in_Write><row Data_Type=\"Analog Out\" "
                      "Eng_Unit=\"1\" Position=\"0\" Bit=\"\" Mnemonic=\"\" Length=\"4\"/>"
                      "</BACnet_in_Write></BACnet_to_Modbus>")
        << "\"Eng_Unit\" is missing in BACnet_in_Read row 1" << 1 << 1 << "Analog Input";
    // Rows whose attributes are all empty keep their place on loading, so the first row has an
    // empty type and there are two rows.
    QTest::newRow("blank rows keep their place")
        << QByteArray("<BACnet_to_Modbus><BACnet_in_Read>"
                      "<row Data_Type=\"\" Eng_Unit=\"\" Position=\"\" Bit=\"\" Length=\"\" "
                      "Mnemonic=\"\"/><row Data_Type=\"Analog Value\" Eng_Unit=\"\" "
                      "Position=\"\" Bit=\"\" Length=\"\" Mnemonic=\"\"/>"
                      "</BACnet_in_Read></BACnet_to_Modbus>")
        << "" << 2 << 0 << "";
    // Unclosed elements make parsing fail; the error mentions a line, and no rows come back.
    QTest::newRow("not XML") << QByteArray("<BACnet_to_Modbus><BACnet_in_Read>") << "line" << 0 << 0
                             << "";
    // A well-formed file with a different root element is refused with a message naming the
    // expected root.
    QTest::newRow("another file") << QByteArray("<Par_Gen/>") << "not \"BACnet_to_Modbus\"" << 0
                                  << 0 << "";
    // 200 nested elements, deep enough for the loader to refuse the file with an error about
    // nesting.
    QByteArray deep;
    for (int i = 0; i < 200; ++i)
        deep += "<a>";
    QTest::newRow("nested too deep") << deep << "nested" << 0 << 0 << "";
}

void TestBacnetSlave::load()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, errorPart);
    QVERIFY(TestSupport::writeAll(path("BACnet_Slave.xml"), content));
    const BacnetSlaveLoad loaded = Load_BACnet_Slave(path("BACnet_Slave.xml"));
    // exists stays true whenever the file is present, even when its content is refused.
    QVERIFY(loaded.exists);
    if (errorPart.isEmpty())
        QVERIFY2(loaded.error.isEmpty(), qPrintable(loaded.error));
    else
        QVERIFY2(loaded.error.contains(errorPart), qPrintable(loaded.error));
    QTEST(int(loaded.config.read.size()), "readRows");
    QTEST(int(loaded.config.write.size()), "writeRows");
    if (!loaded.config.read.isEmpty())
        QTEST(loaded.config.read.first().Data_Type, "firstReadType");

    // A missing file is not an error: exists is false and both lists are empty.
    const BacnetSlaveLoad missing = Load_BACnet_Slave(path("none.xml"));
    QVERIFY(!missing.exists);
    QVERIFY(missing.error.isEmpty());
    QVERIFY(missing.config.read.isEmpty() && missing.config.write.isEmpty());
}

void TestBacnetSlave::descCharsLimit_data()
{
    QTest::addColumn<QByteArray>("parGen"); // empty: no file
    QTest::addColumn<bool>("limit");
    // With no ParGen.xml, or no such element in it, the option counts as off.
    QTest::newRow("no file") << QByteArray() << false;
    QTest::newRow("no element") << QByteArray("<Par_Gen><BACnet_PORT>1</BACnet_PORT></Par_Gen>")
                                << false;
    QTest::newRow("1") << QByteArray("<Par_Gen><BACnet_Desc_Chars_Limit>1</BACnet_Desc_Chars_Limit>"
                                     "</Par_Gen>")
                       << true;
    QTest::newRow("0") << QByteArray("<Par_Gen><BACnet_Desc_Chars_Limit>0</BACnet_Desc_Chars_Limit>"
                                     "</Par_Gen>")
                       << false;
    // Only a direct child of the root element switches the option on.
    QTest::newRow("nested deeper is not the root's child")
        << QByteArray("<Par_Gen><x><BACnet_Desc_Chars_Limit>1</BACnet_Desc_Chars_Limit></x>"
                      "</Par_Gen>")
        << false;
    // Truncated XML is read as the option being off rather than reported.
    QTest::newRow("damaged") << QByteArray("<Par_Gen><BACnet_Desc_Chars_Limit>1") << false;
}

void TestBacnetSlave::descCharsLimit()
{
    QFETCH(QByteArray, parGen);
    QFETCH(bool, limit);
    if (!parGen.isEmpty())
        QVERIFY(TestSupport::writeAll(path("ParGen.xml"), parGen));
    QCOMPARE(BacnetSlave::descCharsLimit(path("ParGen.xml")), limit);
    // tableRows gives 1000 rows with the option on and 2000 without it.
    QCOMPARE(BacnetSlave::tableRows(limit), limit ? 1000 : 2000);
}

void TestBacnetSlave::defaultWriteLength_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("length");
    QTest::newRow("Analog Out") << "Analog Out"
                                << "4";
    QTest::newRow("Multi State Value") << "Multi State Value"
                                       << "4";
    QTest::newRow("Integer Value") << "Integer Value"
                                   << "4";
    QTest::newRow("Binary Out") << "Binary Out"
                                << "1";
    QTest::newRow("Access Door") << "Access Door"
                                 << "1";
    QTest::newRow("Large Analog Value") << "Large Analog Value"
                                        << "8";
    QTest::newRow("any case") << "large analog VALUE"
                              << "8";
    QTest::newRow("other text leaves it") << "Analog Input"
                                          << "";
}

void TestBacnetSlave::defaultWriteLength()
{
    QFETCH(QString, type);
    // Matching ignores letter case, so "large analog VALUE" still gives "8". A type outside the
    // write list, such as Analog Input, gives empty text.
    QTEST(BacnetSlave::defaultWriteLength(type), "length");
    // Every type of the write list proposes a length.
    for (const QString &t : BacnetSlave::writeDataTypes())
        QVERIFY2(!BacnetSlave::defaultWriteLength(t).isEmpty(), qPrintable(t));
}

void TestBacnetSlave::failedSaveIsReported()
{
    // A folder at the target path makes the save fail, and the error text must name that path.
    QVERIFY(QDir().mkpath(path("folder.xml")));
    BacnetSlaveConfig config;
    config.read << row("Analog Input", "1", "0", "", "4", "x");
    QString error;
    QVERIFY(!Save_BACnet_Slave(config, path("folder.xml"), &error));
    QVERIFY(error.contains(path("folder.xml")));
}

QTEST_GUILESS_MAIN(TestBacnetSlave)
#include "test_bacnet_slave.moc"
