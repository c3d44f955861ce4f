/*
 * Builds small projects from XML text written at run time and runs the data-map command on them.
 * It checks the exit code for each case and the content of the text and JSON maps. The helper
 * functions produce the BACnet slave, MQTT topic and Modbus master files, and only the positions,
 * lengths and flags the cases vary are parameters. writeConflictingProject builds the single
 * project that both report tests read. Offsets in the expectations are byte numbers of the output
 * array, and a JSON bit number is the byte times 8 plus the bit.
 */
#include "cli_run.h"
#include "test_support.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

// configurator-cli data-map: the project's tables read from their files, the
// map as text or JSON, and the exit code a CI gate reads (0 clean, 1
// conflicts, 2 trouble).
class TestDataMapCli : public QObject
{
    Q_OBJECT
private slots:
    void exitCodes_data();
    void exitCodes();
    void textNamesBothRowsOfAConflict();
    void jsonCarriesSpansFreeRunsAndConflicts();
};

namespace {
const char *const BacnetFile = "BACnet_Slave.xml";
const char *const MqttFile = "MQTT_Set_Topic.xml";
const char *const ModbusFile = "ModbusTCPM_SetAccess.xml";

// Every file holds one fixed read row, an analog input at position 0 with length 4. The write rows
// passed in are the only thing that shapes the output array.
QByteArray bacnet(const QByteArray &writeRows)
{
    return "<BACnet_to_Modbus><!--SW_VERSION = 1.000--><BACnet_in_Read>"
           "<row Data_Type=\"Analog Input\" Eng_Unit=\"95\" Position=\"0\" Bit=\"0\" "
           "Length=\"4\" Swap=\"N\" SwapWord=\"N\" Mnemonic=\"Flow\"/></BACnet_in_Read>"
           "<BACnet_in_Write>"
           + writeRows + "</BACnet_in_Write></BACnet_to_Modbus>";
}

// The fields are filled through QLatin1String arguments and converted to UTF-8. Length is a
// string, so a binary out can pass an empty one.
QByteArray bacnetWrite(const char *type, const char *position, const char *bit, const char *length,
                       const char *mnemonic)
{
    return QStringLiteral("<row Data_Type=\"%1\" Eng_Unit=\"95\" Position=\"%2\" Bit=\"%3\" "
                          "Length=\"%4\" Swap=\"N\" SwapWord=\"N\" Mnemonic=\"%5\"/>")
        .arg(QLatin1String(type), QLatin1String(position), QLatin1String(bit),
             QLatin1String(length), QLatin1String(mnemonic))
        .toUtf8();
}

// The single subscribe rule fills the output array from position for the given dimension. Every
// other field is fixed.
QByteArray mqttSubscribe(const char *position, const char *dimension)
{
    return QStringLiteral(
               "<MQTT_Set_Topic><!--SW_VERSION = 1.000--><MQTT_Publish/><MQTT_Subscribe>"
               "<row Topic=\"plant/setpoint\" Retained=\"N\" QoS=\"0\" DataType=\"Int\" "
               "Dimension=\"%2\" Position=\"%1\" IPAddress=\"\" Port=\"\" EthType=\"\" "
               "InputTemplate=\"\" FormatHex=\"N\" Template=\"$VALUE$\" Mnemonic=\"Set point\"/>"
               "</MQTT_Subscribe><MQTT_Options><Option_Allow_CR_LF>N</Option_Allow_CR_LF>"
               "</MQTT_Options></MQTT_Set_Topic>")
        .arg(QLatin1String(position), QLatin1String(dimension))
        .toUtf8();
}

// The first read row is fixed at position 0 with 10 points. enable and position set only the
// second row, which is the row the overlap cases move.
QByteArray modbusRead(const char *enable, const char *position)
{
    return QStringLiteral(
               "<PROFINET_Master_to_Modbus_TCP_Master><!--SW_VERSION = 1.000--><Modbus_Read>"
               "<row Enable=\"Y\" IP_Address=\"127.0.0.2\" Port=\"502\" Slave_ID=\"1\" "
               "Type=\"Holding Register\" Address=\"0\" NPoint=\"10\" PollTime=\"100\" "
               "MaxError=\"0\" Position=\"0\" Bit=\"0\" Swap=\"N\" SwapWord=\"N\" "
               "Index_Topic=\"-1\" Mnemonic=\"Temperatures\"/>"
               "<row Enable=\"%1\" IP_Address=\"127.0.0.3\" Port=\"502\" Slave_ID=\"1\" "
               "Type=\"Holding Register\" Address=\"0\" NPoint=\"2\" PollTime=\"100\" "
               "MaxError=\"0\" Position=\"%2\" Bit=\"0\" Swap=\"N\" SwapWord=\"N\" "
               "Index_Topic=\"-1\" Mnemonic=\"Pressure\"/></Modbus_Read><Modbus_Write/>"
               "</PROFINET_Master_to_Modbus_TCP_Master>")
        .arg(QLatin1String(enable), QLatin1String(position))
        .toUtf8();
}

// A BACnet slave / MQTT project whose analog output and subscribe rule share
// bytes 12 and 13 of the output array.
void writeConflictingProject(const QString &dir)
{
    // The analog out at 10 and the subscribe rule at 12 overlap, while the binary out sits alone
    // at byte 20 bit 3.
    TestSupport::writeAll(dir + "/" + BacnetFile,
                          bacnet(bacnetWrite("Analog Out", "10", "0", "4", "Valve")
                                 + bacnetWrite("Binary Out", "20", "3", "", "Pump")));
    TestSupport::writeAll(dir + "/" + MqttFile, mqttSubscribe("12", "4"));
}
} // namespace

void TestDataMapCli::exitCodes_data()
{
    QTest::addColumn<QString>("product");
    // The list alternates name and content. exitCodes writes each pair and ignores a trailing odd
    // entry.
    QTest::addColumn<QByteArrayList>("files"); // name, bytes, name, bytes...
    QTest::addColumn<bool>("folderExists");
    QTest::addColumn<int>("exitCode");

    // Length 2 at position 10 ends before the subscribe rule at 12, so this project has no
    // conflict.
    const QByteArray clean = bacnet(bacnetWrite("Analog Out", "10", "0", "2", "Valve"));
    QTest::newRow("clean BACnet and MQTT project")
        << "9" << QByteArrayList{BacnetFile, clean, MqttFile, mqttSubscribe("12", "4")} << true
        << 0;
    // Bits 3 and 4 of byte 20 share a byte but no bit, and that is not a conflict.
    QTest::newRow("binary outs sharing a byte through their bits")
        << "9"
        << QByteArrayList{BacnetFile, bacnet(bacnetWrite("Binary Out", "20", "3", "", "A")
                                             + bacnetWrite("Binary Out", "20", "4", "", "B"))}
        << true << 0;
    // Position 11 with dimension 1 touches a byte that the analog out at 10 also fills.
    QTest::newRow("BACnet write over a subscribe rule")
        << "9" << QByteArrayList{BacnetFile, clean, MqttFile, mqttSubscribe("11", "1")} << true
        << 1;
    QTest::newRow("a subscribe rule past the array")
        << "0" << QByteArrayList{MqttFile, mqttSubscribe("1439", "100")} << true << 1;
    QTest::newRow("overlapping Modbus reads")
        << "103" << QByteArrayList{ModbusFile, modbusRead("Y", "18")} << true << 1;
    // A disabled row takes no space, so the same row at 18 is clean once its Enable is N.
    QTest::newRow("the second read disabled")
        << "103" << QByteArrayList{ModbusFile, modbusRead("N", "18")} << true << 0;
    // Product 103 has no MQTT table, so the out-of-range subscribe file is never read. Position 20
    // lies clear of the first read.
    QTest::newRow("a table the product has not is not read")
        << "103"
        << QByteArrayList{ModbusFile, modbusRead("Y", "20"), MqttFile, mqttSubscribe("1439", "100")}
        << true << 0;
    QTest::newRow("empty project") << "106" << QByteArrayList{} << true << 0;
    QTest::newRow("damaged file is trouble")
        << "9" << QByteArrayList{BacnetFile, "<BACnet_to_Modbus><BACnet_in_Read><row"} << true << 2;
    // Exit code 2 covers a missing folder, a damaged file, a product with none of the mapped
    // tables, and a number that is no product. An empty project of a product that has tables is
    // clean.
    QTest::newRow("missing folder") << "9" << QByteArrayList{} << false << 2;
    QTest::newRow("product without such tables") << "222" << QByteArrayList{} << true << 2;
    QTest::newRow("not a product") << "99" << QByteArrayList{} << true << 2;
}

void TestDataMapCli::exitCodes()
{
    QFETCH(QString, product);
    QFETCH(QByteArrayList, files);
    QFETCH(bool, folderExists);
    QFETCH(int, exitCode);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    for (int i = 0; i + 1 < files.size(); i += 2)
        QVERIFY(TestSupport::writeAll(dir.filePath(QString::fromLatin1(files[i])), files[i + 1]));
    const QString folder = folderExists ? dir.path() : dir.filePath("absent");
    const CliRun run = runCli({"data-map", "--product", product, folder});
    QCOMPARE(run.exitCode, exitCode);
    // Trouble is reported on standard error with an error: prefix. The clean and conflict cases
    // write nothing there, because conflicts go to standard output.
    if (exitCode == 2)
        QVERIFY2(run.err.startsWith("error: "), qPrintable(run.err));
    else
        QVERIFY2(run.err.isEmpty(), qPrintable(run.err));
}

void TestDataMapCli::textNamesBothRowsOfAConflict()
{
    QTemporaryDir dir;
    writeConflictingProject(dir.path());
    const CliRun run = runCli({"data-map", "--product", "9", dir.path()});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(
        run.out.contains("Conflicts: 1\n  BACnet in Write row 1 (Valve) and MQTT Subscribe row "
                         "1 (Set point) both fill bytes 12 to 13 of the output array\n"),
        qPrintable(run.out));
    // The regular expressions allow any run of spaces between a span and its description, so the
    // column content is checked but not its width.
    QVERIFY(run.out.contains(QRegularExpression("byte 20 bit 3 +filled by BACnet in Write row 2 "
                                                "\\(Pump\\), Binary Out\n")));
    QVERIFY(run.out.contains(QRegularExpression("bytes 0 to 3 +read by BACnet in Read row 1")));
    // The free run after byte 20 lasts to the last byte of the output array, 1499.
    QVERIFY(run.out.contains(QRegularExpression("bytes 21 to 1499 +free\n")));
}

void TestDataMapCli::jsonCarriesSpansFreeRunsAndConflicts()
{
    QTemporaryDir dir;
    writeConflictingProject(dir.path());
    const CliRun run = runCli({"data-map", "--product", "9", dir.path(), "--json"});
    QCOMPARE(run.exitCode, 1);
    // The JSON output is one document on a single line.
    QCOMPARE(run.out.count('\n'), 1);
    QJsonParseError error;
    const QJsonObject o = QJsonDocument::fromJson(run.out.toUtf8(), &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError);
    QCOMPARE(o.value("product").toInt(), 9);
    const QJsonArray arrays = o.value("arrays").toArray();
    QCOMPARE(arrays.size(), 2);
    const QJsonObject output = arrays.at(1).toObject();
    QCOMPARE(output.value("array").toString(), QStringLiteral("output"));
    // Bytes 10 to 15 hold the two overlapping rows and byte 20 holds the binary out, so 6 + 1 = 7
    // bytes are used.
    QCOMPARE(output.value("used_bytes").toInt(), 7); // bytes 10..15 and 20
    const QJsonArray spans = output.value("spans").toArray();
    QCOMPARE(spans.size(), 3);
    // Byte 20 bit 3 gives a first bit of 20 * 8 + 3 = 163, and the span is one bit long.
    QCOMPARE(spans.at(2).toObject().value("first_bit").toInt(), 163);
    QCOMPARE(spans.at(2).toObject().value("bits").toInt(), 1);
    // The free runs are bytes 0 to 9, 16 to 19 and 21 to 1499.
    QCOMPARE(output.value("free").toArray().size(), 3);
    const QJsonArray conflicts = o.value("conflicts").toArray();
    QCOMPARE(conflicts.size(), 1);
    const QJsonObject c = conflicts.at(0).toObject();
    QCOMPARE(c.value("kind").toString(), QStringLiteral("overlap"));
    // The overlap on bytes 12 and 13 starts at bit 12 * 8 = 96 and is 2 * 8 = 16 bits long.
    QCOMPARE(c.value("first_bit").toInt(), 96);
    QCOMPARE(c.value("bits").toInt(), 16);
    const QJsonArray rows = c.value("rows").toArray();
    // A conflict lists its rows with the BACnet write first and the MQTT subscribe second, and
    // gives each row its one-based number within its table.
    QCOMPARE(rows.at(0).toObject().value("table").toString(), QStringLiteral("bacnet-write"));
    QCOMPARE(rows.at(1).toObject().value("table").toString(), QStringLiteral("mqtt-subscribe"));
    QCOMPARE(rows.at(1).toObject().value("row").toInt(), 1);
}

QTEST_MAIN(TestDataMapCli)
#include "test_data_map_cli.moc"
