/*
 * Writes BACnet slave object lists into a temporary folder with Save_BACnet_Slave, runs
 * configurator-cli check on the folder, and compares the per-file line and the exit code. The rows
 * vary the product type, the number of read rows, the data type of the last row and whether a
 * ParGen.xml turns on the description limit option. A second test covers a damaged file, a product
 * without the BACnet editor, a missing folder and a file not yet saved.
 */
#include "bacnet_slave.h"
#include "cli_run.h"
#include "test_support.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {
// Engineering unit and position are fixed, so only the data type and length decide the result.
TBACnetRow row(const QString &type, const QString &length)
{
    TBACnetRow r;
    r.Data_Type = type;
    r.Eng_Unit = QStringLiteral("62");
    r.Position = QStringLiteral("0");
    r.Length = length;
    return r;
}
} // namespace

// configurator-cli check on the BACnet object lists: the editor's OK
// validation, with the object limit of the project's description option.
class TestCheckBacnet : public QObject
{
    Q_OBJECT
private slots:
    void checksTheSavedLists_data();
    void checksTheSavedLists();
    void onlyForBacnetSlaves();
};

void TestCheckBacnet::checksTheSavedLists_data()
{
    QTest::addColumn<int>("product");
    QTest::addColumn<bool>("descLimit");
    QTest::addColumn<int>("readRows");
    QTest::addColumn<QString>("lastType");
    QTest::addColumn<QString>("line");
    QTest::newRow("9 passes") << 9 << false << 3 << "Analog Input"
                              << "OK   BACnet_Slave.xml";
    QTest::newRow("106 bad length")
        << 106 << false << 3 << "Large Analog Value"
        << "FAIL BACnet_Slave.xml: Error row 3!! [BACnet in Read] Length with variable "
           "\"Large Analog Value\" must be between 1 and 8";
    // 1001 read rows are one over the 1000 allowed with the option; the next row shows the same
    // rows pass without it.
    QTest::newRow("limit of the option")
        << 9 << true << 1001 << "Analog Input"
        << "FAIL BACnet_Slave.xml: Error!! Too many Requests. Max requests 1000";
    QTest::newRow("same rows without the option") << 9 << false << 1001 << "Analog Input"
                                                  << "OK   BACnet_Slave.xml";
}

void TestCheckBacnet::checksTheSavedLists()
{
    QFETCH(int, product);
    QFETCH(bool, descLimit);
    QFETCH(int, readRows);
    QFETCH(QString, lastType);
    QFETCH(QString, line);
    QTemporaryDir dir;
    if (descLimit)
        QVERIFY(TestSupport::writeAll(dir.filePath("ParGen.xml"),
                                      "<Par_Gen><BACnet_Desc_Chars_Limit>1"
                                      "</BACnet_Desc_Chars_Limit></Par_Gen>"));
    BacnetSlaveConfig config;
    // All rows but the last are Analog Input with length 4, so only the last row can fail. The
    // "Error row 3" of the 106 row is therefore row readRows.
    for (int i = 0; i < readRows - 1; ++i)
        config.read << row("Analog Input", "4");
    config.read << row(lastType, "9");
    // Analog Input gets length 4, which passes. Any other type keeps "9", which is outside the 1
    // to 8 that Large Analog Value allows.
    config.read.last().Length = lastType == QLatin1String("Analog Input") ? "4" : "9";
    QVERIFY(Save_BACnet_Slave(config, dir.filePath("BACnet_Slave.xml")));
    const CliRun r = runCli({"check", "--product", QString::number(product), dir.path()});
    QVERIFY2(r.out.contains(line), qPrintable(r.out + r.err));
    // The exit code is 0 exactly when the expected line is an OK line.
    QCOMPARE(r.exitCode, line.startsWith("OK") ? 0 : 1);
}

void TestCheckBacnet::onlyForBacnetSlaves()
{
    QTemporaryDir dir;
    // A file cut off inside its first row: the failure line carries the file's full path.
    QVERIFY(TestSupport::writeAll(dir.filePath("BACnet_Slave.xml"), "<BACnet_to_Modbus><row"));
    CliRun r = runCli({"check", "--product", "9", dir.path()});
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.out.contains("FAIL BACnet_Slave.xml: " + dir.filePath("BACnet_Slave.xml")),
             qPrintable(r.out));
    // A type without the BACnet editor does not look at the file.
    r = runCli({"check", "--product", "222", dir.path()});
    QVERIFY(!r.out.contains("BACnet_Slave.xml"));
    // A folder that does not exist makes check exit 1.
    r = runCli({"check", "--product", "106", dir.filePath("none")});
    QCOMPARE(r.exitCode, 1);
    // Not saved yet: reported, not failed.
    QVERIFY(QFile::remove(dir.filePath("BACnet_Slave.xml")));
    r = runCli({"check", "--product", "106", dir.path()});
    QCOMPARE(r.exitCode, 0);
    QVERIFY2(r.out.contains("BACnet_Slave.xml (not saved)"), qPrintable(r.out));
}

QTEST_GUILESS_MAIN(TestCheckBacnet)
#include "test_check_bacnet.moc"
