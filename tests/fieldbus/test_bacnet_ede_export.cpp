/*
 * Tests BacnetEde::Export, which reads ParGen.xml and BACnet_Slave.xml from a fresh temporary
 * folder and writes an EDE file of semicolon-separated lines. Each test first writes the inputs,
 * either through Save_BACnet_Slave or as raw XML, then exports with the fixed time kWhen and
 * checks the bytes. The output is always seven CRLF-terminated header lines followed by one line
 * per object. An object line holds a key, the device instance, the name, a type code, the object
 * instance, the description and the unit code. A refused export must leave any earlier output file
 * as it was.
 */
#include "bacnet_ede_export.h"
#include "test_support.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {
// Builds a row whose Position, Length and Bit are always "0", "4" and "0", so only the type, unit
// and mnemonic vary between tests.
TBACnetRow row(const QString &type, const QString &unit, const QString &mnemonic)
{
    TBACnetRow r;
    r.Data_Type = type;
    r.Eng_Unit = unit;
    r.Position = QStringLiteral("0");
    r.Length = QStringLiteral("4");
    r.Bit = QStringLiteral("0");
    r.Mnemonic = mnemonic;
    return r;
}

// A fixed moment, so the time stamp written into the header is the same on every run and the
// golden file can be compared byte for byte.
const QDateTime kWhen(QDate(2026, 3, 4), QTime(7, 5, 9));

// Splits on LF and drops the one empty piece after the final newline. Each line keeps its trailing
// '\r', so "a\r\nb\r\n" gives {"a\r", "b\r"}, and that is why the expected lines end in "\r".
QList<QByteArray> lines(const QByteArray &bytes)
{
    QList<QByteArray> l = bytes.split('\n');
    if (!l.isEmpty() && l.last().isEmpty())
        l.removeLast();
    return l;
}
} // namespace

// The EDE file written from the project's files.
class TestBacnetEdeExport : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls init before each test function and cleanup after it, so every test starts with
    // an empty folder.
    void init();
    void cleanup();
    void goldenFile();
    void instancesAreTheBankPositions();
    void namesAreCut_data();
    void namesAreCut();
    void deviceInstance_data();
    void deviceInstance();
    void fieldsCannotShiftColumns();
    void headerOnlyWithoutObjects();
    void refusedFilesWriteNothing_data();
    void refusedFilesWriteNothing();
    void timeStamp();

private:
    QString path(const QString &name) const { return m_dir->filePath(name); }
    // The fourth value is fixed. The header lines the tests expect show it joined with the project
    // name, for example "...-Plant".
    BacnetEde::Source source(const QString &project = QStringLiteral("Plant")) const
    {
        return {path("ParGen.xml"), path("BACnet_Slave.xml"), project, QStringLiteral("GW009")};
    }
    QByteArray exportBytes();
    QTemporaryDir *m_dir = nullptr;
};

void TestBacnetEdeExport::init()
{
    m_dir = new QTemporaryDir;
    QVERIFY(m_dir->isValid());
}

void TestBacnetEdeExport::cleanup()
{
    delete m_dir;
    m_dir = nullptr;
}

// On failure this logs the error and returns an empty array, so the caller fails on the content
// check rather than here.
QByteArray TestBacnetEdeExport::exportBytes()
{
    QString error;
    if (!BacnetEde::Export(source(), path("out.csv"), kWhen, &error)) {
        qWarning("%s", qPrintable(error));
        return QByteArray();
    }
    return TestSupport::readAll(path("out.csv"));
}

// Covers an order code containing "-IP-" (device 1001), a semicolon inside a name, non-ASCII text
// in a name and in the project name, and a write row with an empty mnemonic. Any change to the
// output format needs the stored reference file changed with it.
void TestBacnetEdeExport::goldenFile()
{
    QVERIFY(TestSupport::writeAll(path("ParGen.xml"),
                                  "<Par_Gen><Select_Product_Code>GW009-IP-A</Select_Product_Code>"
                                  "<BACnet_DEV_IDE>1001</BACnet_DEV_IDE>"
                                  "<BACnet_Ser_DEV_IDE>77</BACnet_Ser_DEV_IDE></Par_Gen>"));
    BacnetSlaveConfig config;
    config.read << row("Analog Input", "62", "Room_1")
                << row("Binary Value", "95", "Pump running; ok")
                << row("Analog Value", "98", QStringLiteral("Temperatur K\u00fchlwasser Vorlauf"));
    config.write << row("Analog Value", "62", "Setpoint") << row("Binary Out", "95", "");
    QVERIFY(Save_BACnet_Slave(config, path("BACnet_Slave.xml")));
    QString error;
    QVERIFY2(
        BacnetEde::Export(source(QStringLiteral("Plant \u00fc")), path("out.csv"), kWhen, &error),
        qPrintable(error));
    QCOMPARE(TestSupport::readAll(path("out.csv")),
             TestSupport::readAll(TestSupport::dataPath("fieldbus/ede_plant.csv")));
}

// Object instances are 1-based positions over the read rows followed by the write rows of the
// saved file. Here a..f get 1..6 and g, h get 7 and 8. "Not a type" gets no line but still uses
// instance 6. No ParGen.xml is written, so the device is 0.
void TestBacnetEdeExport::instancesAreTheBankPositions()
{
    BacnetSlaveConfig config;
    config.read << row("Analog Value", "1", "a") << row("Analog Input", "1", "b")
                << row("", "", "blank") << row("Analog Value", "1", "c")
                << row("Multi State Value", "1", "d") << row("Octet String", "1", "e")
                << row("Not a type", "1", "f");
    config.write << row("Analog Value", "1", "g") << row("Multi State Value", "1", "h");
    QVERIFY(Save_BACnet_Slave(config, path("BACnet_Slave.xml")));
    // The saved file drops the blank row: positions are those of the file.
    const QList<QByteArray> l = lines(exportBytes());
    // Seven header lines plus seven objects. The blank row is gone and the unknown type is
    // skipped. The type codes seen are Analog Value 2, Analog Input 0, Multi State Value 19 and
    // Octet String 47.
    QCOMPARE(l.size(), 7 + 7);
    const QList<QByteArray> expected = {"0_a_1;0;a;2;1;a;1;\r",  "0_b_2;0;b;0;2;b;1;\r",
                                        "0_c_3;0;c;2;3;c;1;\r",  "0_d_4;0;d;19;4;d;1;\r",
                                        "0_e_5;0;e;47;5;e;1;\r", "0_g_7;0;g;2;7;g;1;\r",
                                        "0_h_8;0;h;19;8;h;1;\r"};
    QCOMPARE(l.mid(7), expected);
}

// A missing option or 0 keeps 16 characters of the name; 1 keeps 32.
void TestBacnetEdeExport::namesAreCut_data()
{
    QTest::addColumn<QByteArray>("limitElement");
    QTest::addColumn<int>("kept");
    QTest::newRow("no option") << QByteArray() << 16;
    QTest::newRow("option 0") << QByteArray("<BACnet_Desc_Chars_Limit>0</BACnet_Desc_Chars_Limit>")
                              << 16;
    QTest::newRow("option 1") << QByteArray("<BACnet_Desc_Chars_Limit>1</BACnet_Desc_Chars_Limit>")
                              << 32;
}

// The 40-character mnemonic stays whole in the key (field 0) but is cut in the name (field 2) and
// the description (field 5). With option 1 the first 32 characters are kept.
void TestBacnetEdeExport::namesAreCut()
{
    QFETCH(QByteArray, limitElement);
    QFETCH(int, kept);
    QVERIFY(TestSupport::writeAll(path("ParGen.xml"), "<Par_Gen><BACnet_DEV_IDE>5</BACnet_DEV_IDE>"
                                                          + limitElement + "</Par_Gen>"));
    const QString forty = QStringLiteral("0123456789abcdefghijklmnopqrstuvwxyzABCD");
    BacnetSlaveConfig config;
    config.read << row("Binary Input", "95", forty);
    QVERIFY(Save_BACnet_Slave(config, path("BACnet_Slave.xml")));
    const QList<QByteArray> l = lines(exportBytes());
    QCOMPARE(l.size(), 8);
    const QList<QByteArray> fields = l.at(7).split(';');
    QCOMPARE(fields.at(0), "5_" + forty.toLatin1() + "_1");
    QCOMPARE(fields.at(2), forty.left(kept).toLatin1());
    QCOMPARE(fields.at(5), forty.left(kept).toLatin1());
}

// An order code containing "MSTP" picks BACnet_Ser_DEV_IDE; any other code, or no code, picks
// BACnet_DEV_IDE. A missing or non-numeric value falls back to 1 for IP and 0 for MS/TP. Blanks
// around the number are trimmed.
void TestBacnetEdeExport::deviceInstance_data()
{
    QTest::addColumn<QByteArray>("parGen"); // empty: no file
    QTest::addColumn<QByteArray>("device");
    const QByteArray ids = "<BACnet_DEV_IDE>1001</BACnet_DEV_IDE>"
                           "<BACnet_Ser_DEV_IDE>2002</BACnet_Ser_DEV_IDE>";
    QTest::newRow("IP order code")
        << "<Par_Gen><Select_Product_Code>X-IP-Y</Select_Product_Code>" + ids + "</Par_Gen>"
        << QByteArray("1001");
    // BACnet_Type is never written by the parameter editor: it decides nothing.
    QTest::newRow("MS/TP order code")
        << "<Par_Gen><BACnet_Type>0</BACnet_Type><Select_Product_Code>X-MSTP-Y"
           "</Select_Product_Code>"
               + ids + "</Par_Gen>"
        << QByteArray("2002");
    QTest::newRow("no order code: IP")
        << "<Par_Gen><BACnet_Type>1</BACnet_Type>" + ids + "</Par_Gen>" << QByteArray("1001");
    QTest::newRow("IP without identifier: bank default")
        << QByteArray("<Par_Gen/>") << QByteArray("1");
    QTest::newRow("MS/TP without identifier: bank default")
        << QByteArray("<Par_Gen><Select_Product_Code>X-MSTP</Select_Product_Code></Par_Gen>")
        << QByteArray("0");
    QTest::newRow("not a number: bank default")
        << QByteArray("<Par_Gen><BACnet_DEV_IDE>12a</BACnet_DEV_IDE></Par_Gen>") << QByteArray("1");
    QTest::newRow("blanks around") << QByteArray("<Par_Gen><BACnet_DEV_IDE> 42 </BACnet_DEV_IDE>"
                                                 "</Par_Gen>")
                                   << QByteArray("42");
    // With no ParGen.xml at all the device is 0. That is also the device in every test here that
    // writes no ParGen.xml.
    QTest::newRow("no ParGen.xml: reset record") << QByteArray() << QByteArray("0");
}

// A single write row of type Binary Value: type code 5, instance 1, unit 95.
void TestBacnetEdeExport::deviceInstance()
{
    QFETCH(QByteArray, parGen);
    QFETCH(QByteArray, device);
    if (!parGen.isEmpty())
        QVERIFY(TestSupport::writeAll(path("ParGen.xml"), parGen));
    BacnetSlaveConfig config;
    config.write << row("Binary Value", "95", "Room_1");
    QVERIFY(Save_BACnet_Slave(config, path("BACnet_Slave.xml")));
    const QList<QByteArray> l = lines(exportBytes());
    QCOMPARE(l.size(), 8);
    QCOMPARE(l.at(7), device + "_Room_1_1;" + device + ";Room_1;5;1;Room_1;95;\r");
}

// Characters that would break the line format are replaced only in the output. ';' becomes ',' and
// CR, LF and tab each become one space, so "a;b\r\nc\td" turns into "a,b  c d" and the project
// "Hall;\n3" turns into "Hall, 3".
void TestBacnetEdeExport::fieldsCannotShiftColumns()
{
    BacnetSlaveConfig config;
    config.read << row("Analog Input", "62", "a;b\r\nc\td");
    QVERIFY(Save_BACnet_Slave(config, path("BACnet_Slave.xml")));
    QString error;
    QVERIFY(BacnetEde::Export(source(QStringLiteral("Hall;\n3")), path("out.csv"), kWhen, &error));
    const QList<QByteArray> l = lines(TestSupport::readAll(path("out.csv")));
    QCOMPARE(l.size(), 8);
    QCOMPARE(l.at(0), QByteArray("PROJECT_NAME; Velmor-GW009-Hall, 3;;;;;;\r"));
    QCOMPARE(l.at(7), QByteArray("0_a,b  c d_1;0;a,b  c d;0;1;a,b  c d;62;\r"));
    // The project file itself is untouched.
    QCOMPARE(Load_BACnet_Slave(path("BACnet_Slave.xml")).config.read.first().Mnemonic,
             QStringLiteral("a;b\r\nc\td"));
}

// No input file is written at all, yet the export succeeds with only the seven header lines. A
// missing BACnet_Slave.xml therefore means no objects.
void TestBacnetEdeExport::headerOnlyWithoutObjects()
{
    const QByteArray bytes = exportBytes();
    QCOMPARE(bytes.count("\r\n"), 7);
    QVERIFY(bytes.endsWith("object-instance;description;unit-code;\r\n"));
    // Equal LF and CRLF counts prove that every LF is preceded by CR.
    QCOMPARE(bytes.count('\n'), 7); // no bare LF anywhere
    QVERIFY(bytes.startsWith("PROJECT_NAME; Velmor-GW009-Plant;;;;;;\r\n"));
}

// Each row breaks one input and names a part the error message must contain. The object limit is
// 1023 with option 1 and 2047 without it, so 1024 and 2048 objects are each one too many.
void TestBacnetEdeExport::refusedFilesWriteNothing_data()
{
    QTest::addColumn<QByteArray>("bacnet");
    QTest::addColumn<QByteArray>("parGen");
    QTest::addColumn<QString>("errorPart");
    const QByteArray goodBacnet = "<BACnet_to_Modbus/>";
    QTest::newRow("damaged object file") << QByteArray("<BACnet_to_Modbus><BACnet_in_Read>")
                                         << QByteArray("<Par_Gen/>") << "BACnet_Slave.xml";
    // Rows are counted from 1 in the message.
    QTest::newRow("row without Mnemonic")
        << QByteArray("<BACnet_to_Modbus><BACnet_in_Read><row Data_Type=\"Analog Input\" "
                      "Eng_Unit=\"1\" Position=\"0\" Bit=\"\" Length=\"4\"/></BACnet_in_Read>"
                      "</BACnet_to_Modbus>")
        << QByteArray("<Par_Gen/>") << "\"Mnemonic\" is missing in BACnet_in_Read row 1";
    QTest::newRow("damaged ParGen.xml") << goodBacnet << QByteArray("<Par_Gen>") << "ParGen.xml";
    // The rows carry an empty Mnemonic attribute, so only the object count can refuse them, not a
    // missing attribute.
    auto binaryInputs = [](int count) {
        QByteArray file = "<BACnet_to_Modbus><BACnet_in_Read>";
        for (int i = 0; i < count; ++i)
            file += "<row Data_Type=\"Binary Input\" Eng_Unit=\"95\" Position=\"0\" "
                    "Bit=\"0\" Length=\"\" Mnemonic=\"\"/>";
        return file + "</BACnet_in_Read></BACnet_to_Modbus>";
    };
    QTest::newRow("more objects than the device holds")
        << binaryInputs(1024)
        << QByteArray("<Par_Gen><BACnet_Desc_Chars_Limit>1</BACnet_Desc_Chars_Limit></Par_Gen>")
        << "1024 objects are defined, the device holds at most 1023";
    QTest::newRow("2048 objects without the option")
        << binaryInputs(2048) << QByteArray("<Par_Gen/>")
        << "2048 objects are defined, the device holds at most 2047";
}

// out.csv is filled first, so any partial or truncated write would show up as changed content.
void TestBacnetEdeExport::refusedFilesWriteNothing()
{
    QFETCH(QByteArray, bacnet);
    QFETCH(QByteArray, parGen);
    QFETCH(QString, errorPart);
    QVERIFY(TestSupport::writeAll(path("out.csv"), "earlier export"));
    QVERIFY(TestSupport::writeAll(path("BACnet_Slave.xml"), bacnet));
    QVERIFY(TestSupport::writeAll(path("ParGen.xml"), parGen));
    QString error;
    QVERIFY(!BacnetEde::Export(source(), path("out.csv"), kWhen, &error));
    QVERIFY2(error.contains(errorPart), qPrintable(error));
    QCOMPARE(TestSupport::readAll(path("out.csv")), QByteArray("earlier export"));
}

void TestBacnetEdeExport::timeStamp()
{
    // The format is hh:mm:ss dd/MM/yyyy, with the day before the month and zero-padded fields.
    QCOMPARE(BacnetEde::timeStamp(kWhen), QStringLiteral("07:05:09 04/03/2026"));
    QCOMPARE(BacnetEde::timeStamp(QDateTime(QDate(1999, 12, 31), QTime(23, 59, 58))),
             QStringLiteral("23:59:58 31/12/1999"));
}

// No widgets are involved, so no GUI application is created.
QTEST_GUILESS_MAIN(TestBacnetEdeExport)
#include "test_bacnet_ede_export.moc"
