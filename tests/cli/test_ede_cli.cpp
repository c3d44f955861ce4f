/*
 * Tests the command-line ede command against the banks that compile writes for the same project.
 * For a BACnet/IP and an MS/TP product, the first test builds a project with 40 read and 25 write
 * BACnet rows, compiles it, then exports the EDE file. It checks that the file names the same
 * type/instance objects and the same device instance as the binary banks. A second table-driven
 * test feeds bad command lines or a damaged project and checks the exit code, an error fragment
 * and that no output file is left. Helpers build rows, decode little-endian integers from bank
 * bytes and parse EDE object lines.
 */
#include "bacnet_ede_export.h"
#include "bacnet_slave.h"
#include "bank2_bacnet.h"
#include "cli_run.h"
#include "test_support.h"

#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// Eng_Unit and Bit are fixed, so rows differ only in type, position, length and mnemonic.
TBACnetRow row(const QString &type, const QString &position, const QString &length,
               const QString &mnemonic)
{
    TBACnetRow r;
    r.Data_Type = type;
    r.Eng_Unit = QStringLiteral("95");
    r.Position = position;
    r.Bit = QStringLiteral("0");
    r.Length = length;
    r.Mnemonic = mnemonic;
    return r;
}

quint32 u32(const QByteArray &b, int at)
{
    // Little-endian: the bytes 01 02 00 00 at `at` give 0x0201 = 513.
    return quint32(quint8(b[at])) | quint32(quint8(b[at + 1])) << 8
           | quint32(quint8(b[at + 2])) << 16 | quint32(quint8(b[at + 3])) << 24;
}

quint16 u16(const QByteArray &b, int at)
{
    return quint16(quint8(b[at]) | quint8(b[at + 1]) << 8);
}

// "type/instance" of every object line of an EDE file.
QStringList edeObjects(const QByteArray &bytes, QString *device)
{
    QStringList objects;
    const QList<QByteArray> lines = bytes.split('\n');
    // The first seven lines are header and are skipped. Lines with fewer than 7 fields are also
    // skipped, such as the empty piece after the final '\n'. Each object line overwrites *device,
    // so the last one wins and device must not be null.
    for (int i = 7; i < lines.size(); ++i) {
        const QList<QByteArray> f = lines.at(i).split(';');
        if (f.size() < 7)
            continue;
        *device = QString::fromLatin1(f.at(1));
        objects << QString::fromLatin1(f.at(3) + "/" + f.at(4));
    }
    return objects;
}
} // namespace

// configurator-cli ede, and the agreement of the EDE file with the banks the
// compile writes for the same project.
class TestEdeCli : public QObject
{
    Q_OBJECT
private slots:
    void edeNamesWhatTheBanksHold_data();
    void edeNamesWhatTheBanksHold();
    void badArguments_data();
    void badArguments();
};

void TestEdeCli::edeNamesWhatTheBanksHold_data()
{
    QTest::addColumn<QString>("productCode");
    QTest::addColumn<int>("deviceOffset"); // in bank 1
    // The two products keep the device instance at different bank 1 offsets.
    QTest::newRow("BACnet/IP") << "GW009-IP-BACnet" << 0x134;
    QTest::newRow("MS/TP") << "GW009-MSTP-BACnet" << 0x12C;
}

void TestEdeCli::edeNamesWhatTheBanksHold()
{
    QFETCH(QString, productCode);
    QFETCH(int, deviceOffset);
    QTemporaryDir dir;
    const QString project = dir.filePath(QStringLiteral("Hall 3"));
    QVERIFY(QDir().mkpath(project));
    // The two device identifiers differ, so the check against the bank shows which one the product
    // uses.
    QVERIFY(TestSupport::writeAll(project + "/ParGen.xml",
                                  "<Par_Gen><Select_Product_Code>" + productCode.toUtf8()
                                      + "</Select_Product_Code><BACnet_DEV_IDE>1001"
                                        "</BACnet_DEV_IDE><BACnet_Ser_DEV_IDE>4321"
                                        "</BACnet_Ser_DEV_IDE><BACnet_Desc_Chars_Limit>1"
                                        "</BACnet_Desc_Chars_Limit></Par_Gen>"));
    BacnetSlaveConfig config;
    const QStringList readTypes = BacnetSlave::readDataTypes();
    const QStringList writeTypes = BacnetSlave::writeDataTypes();
    // 40 read rows plus 25 write rows give the 65 objects counted later. Types cycle by i % size,
    // "Large" types get length 8, and positions step by 8, so row 3 sits at 24.
    for (int i = 0; i < 40; ++i) {
        const QString type = readTypes.at(i % readTypes.size());
        config.read << row(type, QString::number(i * 8), type.startsWith("Large") ? "8" : "1",
                           QStringLiteral("in %1").arg(i));
    }
    for (int i = 0; i < 25; ++i) {
        const QString type = writeTypes.at(i % writeTypes.size());
        config.write << row(type, QString::number(i * 8), type.startsWith("Large") ? "8" : "1",
                            QStringLiteral("out %1").arg(i));
    }
    QVERIFY(Save_BACnet_Slave(config, project + "/BACnet_Slave.xml"));

    // The bank files read below come from this compile, so it must succeed first.
    const CliRun compile = runCli({"compile", "--product", "9", project});
    QVERIFY2(compile.exitCode == 0, qPrintable(compile.err));
    const QString out = dir.filePath("hall.csv");
    const CliRun ede = runCli({"ede", "--product", "9", project, out});
    QVERIFY2(ede.exitCode == 0, qPrintable(ede.err));
    // ede prints the absolute path of the file it wrote.
    QCOMPARE(ede.out.trimmed(), QFileInfo(out).absoluteFilePath());
    const QByteArray csv = TestSupport::readAll(out);
    // The project folder name, space included, ends the PROJECT_NAME line, which ends in CRLF.
    QVERIFY(csv.startsWith("PROJECT_NAME; Velmor-GW009-Hall 3;;;;;;\r\n"));

    const QByteArray bank1 = TestSupport::readAll(project + "/bin/bank1.bin");
    const QByteArray bank2 = TestSupport::readAll(project + "/bin/bank2.bin");
    QCOMPARE(bank1.size(), 2048);
    QCOMPARE(bank2.size(), BacnetObjectTable::BankSize);
    // Bank 2 lists the objects grouped by type in its own order.
    QStringList bankObjects;
    int record = 0;
    // Bank 1 holds a record count per type, and bank 2 holds the records back to back, RecordSize
    // apart, with a 16-bit instance at byte 12. If type 0 has 3 records, they are records 0 to 2
    // and type 1 starts at record 3.
    for (int t = 0; t < BacnetObjectTable::TypeCount; ++t) {
        const int type = BacnetEde::objectType(QLatin1String(BacnetObjectTable::typeName(t)));
        QVERIFY(type >= 0);
        const quint32 count = u32(bank1, BacnetObjectTable::countOffset(t));
        for (quint32 k = 0; k < count; ++k, ++record)
            bankObjects << QStringLiteral("%1/%2").arg(type).arg(
                u16(bank2, record * BacnetObjectTable::RecordSize + 12));
    }
    QCOMPARE(record, 65);
    QString device;
    const QStringList edeLines = edeObjects(csv, &device);
    QCOMPARE(edeLines.size(), 65);
    // Compared as sets because bank 2 orders objects by type while the EDE file need not.
    QCOMPARE(QSet<QString>(edeLines.begin(), edeLines.end()),
             QSet<QString>(bankObjects.begin(), bankObjects.end()));
    QCOMPARE(device, QString::number(u32(bank1, deviceOffset)));
    QVERIFY(device == "1001" || device == "4321");
}

void TestEdeCli::badArguments_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("errorPart");
    // Exit code 2 marks a bad command line and 1 a failure on a valid one. An empty errorPart
    // matches any error text.
    QTest::newRow("no product") << QStringList{"ede", "PROJECT", "out.csv"} << 2 << "--product";
    QTest::newRow("unknown product")
        << QStringList{"ede", "--product", "999", "PROJECT", "out.csv"} << 2 << "999";
    QTest::newRow("one positional") << QStringList{"ede", "--product", "9", "PROJECT"} << 2 << "";
    QTest::newRow("product without BACnet objects")
        << QStringList{"ede", "--product", "222", "PROJECT", "out.csv"} << 1 << "222";
    QTest::newRow("missing project") << QStringList{"ede", "--product", "9", "NOPE", "out.csv"} << 1
                                     << "project folder not found";
    QTest::newRow("damaged file") << QStringList{"ede", "--product", "106", "PROJECT", "out.csv"}
                                  << 1 << "BACnet_Slave.xml";
}

void TestEdeCli::badArguments()
{
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, errorPart);
    QTemporaryDir dir;
    const QString project = dir.filePath("proj");
    QVERIFY(QDir().mkpath(project));
    // A truncated BACnet_Slave.xml, which the "damaged file" row expects to be named in the error.
    QVERIFY(TestSupport::writeAll(project + "/BACnet_Slave.xml", "<BACnet_to_Modbus><row"));
    // Placeholders become paths inside the temporary folder, so out.csv can be checked for below.
    for (QString &a : args) {
        if (a == QLatin1String("PROJECT"))
            a = project;
        else if (a == QLatin1String("NOPE"))
            a = dir.filePath("nope");
        else if (a == QLatin1String("out.csv"))
            a = dir.filePath("out.csv");
    }
    const CliRun r = runCli(args);
    QCOMPARE(r.exitCode, exitCode);
    QVERIFY2(r.err.contains(errorPart), qPrintable(r.err));
    // No failing case may leave an output file behind.
    QVERIFY(!QFileInfo::exists(dir.filePath("out.csv")));
}

QTEST_GUILESS_MAIN(TestEdeCli)
#include "test_ede_cli.moc"
