/*
 * Exercises the Modbus TCP master access configuration with no display. Save_ModbusTCPM_SetAccess
 * and Load_ModbusTCPM_SetAccess write and read the XML file, Controllo_dati and
 * checkModbusTcpMasterFile check its rows, and ModbusAccessTable binds the read or write table to
 * a vector of TModbusRequest records. The config holds fixed-size read and write tables plus the
 * read rows that do not fit in them. Only the first bad row is reported, with the read table ahead
 * of the write table, as entry 2338, the 1-based row number, the failing entry's text and an
 * optional bound. The helpers build requests that pass every check, so each data row changes a
 * single field.
 */
#include "language_table.h"
#include "message_sink.h"
#include "modbus_tcp_master.h"
#include "modbus_tcp_master_checks.h"
#include "modbus_tcp_master_tables.h"
#include "row_clipboard.h"
#include "row_operations.h"
#include "test_support.h"

#include <QAbstractItemModelTester>
#include <QTemporaryDir>
#include <QtTest>

// The Modbus TCP master access table without a display: the file, the
// checks and the two record-backed tables.
class TestModbusTcpMaster : public QObject
{
    Q_OBJECT
private slots:
    void savesTheHandWrittenFile();
    void roundTrip();
    void missingOrPartialFiles_data();
    void missingOrPartialFiles();
    void enableReadsAsTheCompilerDoes_data();
    void enableReadsAsTheCompilerDoes();
    void rowsBeyondTheTablesAreKept();
    void readChecks_data();
    void readChecks();
    void writeChecks_data();
    void writeChecks();
    void lastByte_data();
    void lastByte();
    void blankRowsDoNotEndTheCheck();
    void tablesAndTheirTexts();
    void rowOperationsMoveEveryField();
};

namespace {
// Builds a request that passes every read check: 10 holding registers at buffer position 0 on
// slave 1, port 502, polled every 1000.
TModbusRequest readRequest(const QString &type = QStringLiteral("Holding Register"))
{
    TModbusRequest r;
    r.fIpAddress = QStringLiteral("127.0.0.2");
    r.fPort = QStringLiteral("502");
    r.fSlaveId = QStringLiteral("1");
    r.fType = type;
    r.fAddress = QStringLiteral("0");
    r.fNPoint = QStringLiteral("10");
    r.fPollTime = QStringLiteral("1000");
    r.fMaxError = QStringLiteral("0");
    r.fPosition = QStringLiteral("0");
    r.fBit = QStringLiteral("0");
    return r;
}

// The same request with poll time 0, which the write checks accept and the read checks refuse with
// entry 2399.
TModbusRequest writeRequest(const QString &type = QStringLiteral("Holding Register"))
{
    TModbusRequest r = readRequest(type);
    r.fPollTime = QStringLiteral("0");
    return r;
}

// Sets one field of a request by its attribute name.
void setField(TModbusRequest &r, const QString &field, const QString &value)
{
    // Keys are the short names used by the check data rows, each mapped to the member it sets.
    const QHash<QString, QString TModbusRequest::*> fields{{"Enable", &TModbusRequest::fEnable},
                                                           {"IP", &TModbusRequest::fIpAddress},
                                                           {"Port", &TModbusRequest::fPort},
                                                           {"SlaveID", &TModbusRequest::fSlaveId},
                                                           {"Type", &TModbusRequest::fType},
                                                           {"Address", &TModbusRequest::fAddress},
                                                           {"NPoint", &TModbusRequest::fNPoint},
                                                           {"PollTime", &TModbusRequest::fPollTime},
                                                           {"MaxError", &TModbusRequest::fMaxError},
                                                           {"Position", &TModbusRequest::fPosition},
                                                           {"Bit", &TModbusRequest::fBit}};
    QVERIFY2(fields.contains(field), qPrintable(field));
    r.*fields.value(field) = value;
}

// Builds the expected check message. For example, row 7 with entry 2340 gives the literal text
// compared in blankRowsDoNotEndTheCheck.
QString rowError(int row, int entry, const QString &bound = QString())
{
    LanguageTable t;
    return t.at(2338) + QString::number(row) + t.at(entry) + bound;
}
} // namespace

// Saves rows from scattered slots, compares the bytes with the reference file, then loads it back.
// Saved rows come back packed from slot 0, so read slot 2 returns as slot 1 and write slot 4
// returns as slot 0.
void TestModbusTcpMaster::savesTheHandWrittenFile()
{
    ModbusTcpMasterConfig config;
    TModbusRequest tank = readRequest();
    tank.fNPoint = "125";
    tank.fPosition = "1250";
    tank.fBit = "";
    tank.fSwap = "N";
    tank.fSwapWord = "Y";
    tank.fMnemonic = "Tank & pump";
    // This disabled row has a blank-padded IP and a port out of range, yet it is saved and loads
    // without error and with its blanks kept, because loading runs no checks.
    TModbusRequest off;
    off.fEnable = "N";
    off.fIpAddress = " 127.0.0.3 ";
    off.fPort = "70000";
    // Rows 1 and 3 of the read table; the empty row 2 is not saved.
    config.read[0] = tank;
    config.read[1].fMnemonic = "no address, not saved";
    config.read[2] = off;
    TModbusRequest valves = writeRequest("Coil Status");
    valves.fIpAddress = "127.0.0.4";
    valves.fPort = "1502";
    valves.fSlaveId = "247";
    valves.fAddress = "65535";
    valves.fNPoint = "20";
    valves.fOnChange = "Y";
    valves.fOnCMD = "N";
    valves.fMaxError = "3";
    valves.fBit = "7";
    // The quotes here and the ampersand above must be escaped in the XML and come back unchanged.
    valves.fMnemonic = "\"Valves\"";
    config.write[4] = valves;

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ModbusTCPM_SetAccess.xml"));
    QVERIFY(Save_ModbusTCPM_SetAccess(config, path));
    QCOMPARE(TestSupport::readAll(path),
             TestSupport::readAll(TestSupport::dataPath("fieldbus/modbus_tcp_master.xml")));

    const ModbusTcpMasterLoad load = Load_ModbusTCPM_SetAccess(path);
    QVERIFY2(load.error.isEmpty(), qPrintable(load.error));
    QCOMPARE(load.config.read[0], tank);
    QCOMPARE(load.config.read[1], off);
    QCOMPARE(load.config.write[0], valves);
    // The slots after the saved rows load blank.
    QVERIFY(load.config.read[2].isBlank() && load.config.write[1].isBlank());
}

void TestModbusTcpMaster::roundTrip()
{
    ModbusTcpMasterConfig config;
    for (int i = 0; i < ModbusTcpMasterConfig::TableRows; ++i) {
        TModbusRequest r = readRequest(i % 2 ? "Coil Status" : "Input Register");
        r.fIpAddress = QStringLiteral("127.0.%1.%2").arg(i / 256).arg(i % 256);
        r.fEnable = i % 3 ? "Y" : "N";
        r.fMnemonic = QStringLiteral(" <%1> \"x\" ").arg(i);
        config.read[i] = r;
        TModbusRequest w = writeRequest();
        w.fIpAddress = r.fIpAddress;
        w.fOnChange = i % 2 ? "Y" : "";
        w.fOnCMD = i % 5 ? "N" : "Y";
        w.fSwap = "Y";
        config.write[i] = w;
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ModbusTCPM_SetAccess.xml"));
    QVERIFY(Save_ModbusTCPM_SetAccess(config, path));
    const QByteArray first = TestSupport::readAll(path);
    const ModbusTcpMasterLoad load = Load_ModbusTCPM_SetAccess(path);
    QVERIFY2(load.error.isEmpty(), qPrintable(load.error));
    // Loading returns exactly what was saved, and saving that again gives the same bytes, so the
    // format is stable.
    QVERIFY(load.config == config);
    QVERIFY(Save_ModbusTCPM_SetAccess(load.config, path));
    QCOMPARE(TestSupport::readAll(path), first);
}

void TestModbusTcpMaster::missingOrPartialFiles_data()
{
    QTest::addColumn<QByteArray>("content"); // empty: no file
    QTest::addColumn<QString>("errorPart");  // empty: no error
    QTest::addColumn<int>("readRows");
    QTest::addColumn<int>("writeRows");
    // No file loads as empty tables without an error, and a missing write list is accepted too.
    QTest::newRow("no file") << QByteArray() << "" << 0 << 0;
    QTest::newRow("no write list")
        << QByteArray("<PROFINET_Master_to_Modbus_TCP_Master><Modbus_Read><row "
                      "Enable=\"N\" IP_Address=\"127.0.0.1\"/></Modbus_Read>"
                      "</PROFINET_Master_to_Modbus_TCP_Master>")
        << "" << 1 << 0;
    // A different root element is an error that names that root.
    QTest::newRow("another root") << QByteArray(
        "<HTTP_REST_Server><Modbus_Read><row IP_Address=\"127.0.0.1\"/>"
        "</Modbus_Read></HTTP_REST_Server>")
                                  << "HTTP_REST_Server" << 0 << 0;
    QTest::newRow("cut short") << QByteArray(
        "<PROFINET_Master_to_Modbus_TCP_Master><Modbus_Read><row")
                               << "" << 0 << 0;
}

void TestModbusTcpMaster::missingOrPartialFiles()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, errorPart);
    QFETCH(int, readRows);
    QFETCH(int, writeRows);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ModbusTCPM_SetAccess.xml"));
    if (!content.isEmpty())
        QVERIFY(TestSupport::writeAll(path, content));
    const ModbusTcpMasterLoad load = Load_ModbusTCPM_SetAccess(path);
    // The truncated file must fail although its errorPart is empty, so it is picked out by its
    // data tag.
    const bool broken = QByteArray(QTest::currentDataTag()) == "cut short";
    QCOMPARE(load.error.isEmpty(), errorPart.isEmpty() && !broken);
    // Every string contains the empty string, so rows without a part pass here.
    QVERIFY2(load.error.contains(errorPart), qPrintable(load.error));
    const auto count = [](const QVector<TModbusRequest> &rows) {
        return int(std::count_if(rows.begin(), rows.end(),
                                 [](const TModbusRequest &r) { return !r.isBlank(); }));
    };
    QCOMPARE(count(load.config.read), readRows);
    QCOMPARE(count(load.config.write), writeRows);
    // The read table keeps its full TableRows size whatever the file holds.
    QCOMPARE(load.config.read.size(), ModbusTcpMasterConfig::TableRows);
    LanguageTable language;
    // For each of these files, the file check fails exactly when loading does.
    QCOMPARE(checkModbusTcpMasterFile(path, language).isEmpty(), load.error.isEmpty());
}

void TestModbusTcpMaster::enableReadsAsTheCompilerDoes_data()
{
    QTest::addColumn<QString>("attribute"); // "-": no Enable attribute
    QTest::addColumn<bool>("enabled");
    // An absent Enable counts as enabled. A given value is trimmed and compared without case, and
    // only Y enables, so "yes" and the empty string disable.
    QTest::newRow("missing") << "-" << true;
    QTest::newRow("Y") << "Y" << true;
    QTest::newRow("lower case") << "y" << true;
    QTest::newRow("blanks around") << " y " << true;
    QTest::newRow("N") << "N" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("yes") << "yes" << false;
}

void TestModbusTcpMaster::enableReadsAsTheCompilerDoes()
{
    QFETCH(QString, attribute);
    QFETCH(bool, enabled);
    const QString enable =
        attribute == "-" ? QString() : QStringLiteral("Enable=\"%1\" ").arg(attribute);
    // A row with a port out of range: refused only when enabled.
    const QByteArray content =
        QStringLiteral("<PROFINET_Master_to_Modbus_TCP_Master><Modbus_Read/><Modbus_Write><row "
                       "%1IP_Address=\"127.0.0.1\" Port=\"65536\"/></Modbus_Write>"
                       "</PROFINET_Master_to_Modbus_TCP_Master>")
            .arg(enable)
            .toUtf8();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ModbusTCPM_SetAccess.xml"));
    QVERIFY(TestSupport::writeAll(path, content));
    const ModbusTcpMasterLoad load = Load_ModbusTCPM_SetAccess(path);
    // Loading accepts the out-of-range port either way; only the file check rejects it.
    QVERIFY(load.error.isEmpty());
    QCOMPARE(load.config.write[0].isEnabled(), enabled);
    // Passing true builds the write table, whose columns are the W_ ones.
    ModbusAccessTable table(true);
    // showRecords takes a mutable vector pointer, hence the cast on the loaded config.
    table.showRecords(const_cast<QVector<TModbusRequest> *>(&load.config.write));
    QCOMPARE(table.isChecked(1, ModbusAccessTable::W_Enable), enabled);
    LanguageTable language;
    // Entry 2351 is the write table's port error, reported as row 1 of that table.
    QCOMPARE(checkModbusTcpMasterFile(path, language), enabled ? rowError(1, 2351) : QString());
}

void TestModbusTcpMaster::rowsBeyondTheTablesAreKept()
{
    QByteArray content("<PROFINET_Master_to_Modbus_TCP_Master><Modbus_Read>");
    // Writes TableRows + 2 read rows, each with IP 127.0.0.(i mod 250) and Index_Topic i.
    for (int i = 1; i <= ModbusTcpMasterConfig::TableRows + 2; ++i)
        content += QStringLiteral("<row IP_Address=\"127.0.0.%1\" Index_Topic=\"%2\"/>")
                       .arg(i % 250)
                       .arg(i)
                       .toUtf8();
    content += "</Modbus_Read><Modbus_Write/></PROFINET_Master_to_Modbus_TCP_Master>";
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ModbusTCPM_SetAccess.xml"));
    QVERIFY(TestSupport::writeAll(path, content));
    const ModbusTcpMasterLoad load = Load_ModbusTCPM_SetAccess(path);
    QVERIFY(load.error.isEmpty());
    QCOMPARE(load.config.readBeyond.size(), 2);
    // Table rows lose a topic index the (empty) topic list does not hold;
    // the rows beyond are written back as they were.
    QCOMPARE(load.config.read[0].fIndexTopic, QStringLiteral("-1"));
    // A missing Enable attribute reads as Y.
    QCOMPARE(load.config.read[0].fEnable, QStringLiteral("Y"));
    QCOMPARE(load.config.readBeyond[1].fIndexTopic, QStringLiteral("514"));
    QCOMPARE(load.config.readBeyond[1].fEnable, QStringLiteral("Y"));
    QVERIFY(Save_ModbusTCPM_SetAccess(load.config, path));
    const QByteArray saved = TestSupport::readAll(path);
    // Saving writes every attribute in a fixed order, empty ones included.
    QVERIFY(saved.contains("<row Enable=\"Y\" IP_Address=\"127.0.0.14\" Port=\"\" Slave_ID=\"\" "
                           "Type=\"\" Address=\"\" NPoint=\"\" PollTime=\"\" MaxError=\"\" "
                           "Position=\"\" Bit=\"\" Swap=\"\" SwapWord=\"\" Index_Topic=\"514\" "
                           "Mnemonic=\"\"/></Modbus_Read>"));
    // Loading the resaved file gives back the same config, extra rows and all.
    QCOMPARE(Load_ModbusTCPM_SetAccess(path).config, load.config);
}

void TestModbusTcpMaster::readChecks_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("entry"); // 0: passes
    QTest::addColumn<QString>("bound");
    const QString hr = QStringLiteral("Holding Register");
    const QString cs = QStringLiteral("Coil Status");
    // Each row starts from a valid request of the given type and sets one field. entry is the
    // expected language entry, and bound is the text appended after it.
    QTest::newRow("good") << hr << "Port"
                          << "502" << 0 << "";
    // The IP needs four dot-separated parts, each 0 to 255. Blanks around a part are allowed; host
    // names are not.
    QTest::newRow("ip blanks around") << hr << "IP"
                                      << " 127 . 0 .0. 1 " << 0 << "";
    QTest::newRow("ip three parts") << hr << "IP"
                                    << "127.0.0" << 2339 << "";
    QTest::newRow("ip five parts") << hr << "IP"
                                   << "127.0.0.1.5" << 2339 << "";
    QTest::newRow("ip 256") << hr << "IP"
                            << "127.0.0.256" << 2339 << "";
    QTest::newRow("ip letters") << hr << "IP"
                                << "plc.local" << 2339 << "";
    // Port takes decimal 0 to 65535, and a sign or surrounding blanks are allowed. Hex, a decimal
    // point or an empty value fail.
    QTest::newRow("port 0") << hr << "Port"
                            << "0" << 0 << "";
    QTest::newRow("port 65535") << hr << "Port"
                                << "65535" << 0 << "";
    QTest::newRow("port 65536") << hr << "Port"
                                << "65536" << 2340 << "";
    QTest::newRow("port empty") << hr << "Port"
                                << "" << 2340 << "";
    QTest::newRow("port hex") << hr << "Port"
                              << "0x10" << 2340 << "";
    QTest::newRow("port with sign") << hr << "Port"
                                    << "+502" << 0 << "";
    QTest::newRow("port blanks around") << hr << "Port"
                                        << " 502 " << 0 << "";
    QTest::newRow("port decimal point") << hr << "Port"
                                        << "502.0" << 2340 << "";
    // Slave ID runs from 1 to 247.
    QTest::newRow("slave 0") << hr << "SlaveID"
                             << "0" << 2341 << "";
    QTest::newRow("slave 247") << hr << "SlaveID"
                               << "247" << 0 << "";
    QTest::newRow("slave 248") << hr << "SlaveID"
                               << "248" << 2341 << "";
    QTest::newRow("type empty") << hr << "Type"
                                << "" << 2342 << "";
    // Type is matched without case but is not trimmed.
    QTest::newRow("type upper case") << hr << "Type"
                                     << "COIL STATUS" << 0 << "";
    QTest::newRow("type unknown") << hr << "Type"
                                  << "Analog" << 2342 << "";
    QTest::newRow("type blanks around") << hr << "Type"
                                        << " Coil Status" << 2342 << "";
    QTest::newRow("address -1") << hr << "Address"
                                << "-1" << 2343 << "";
    QTest::newRow("address 65536") << hr << "Address"
                                   << "65536" << 2343 << "";
    // The point count bound depends on type: 125 for registers and 2000 for coil or input status.
    // A count of 0 fails with the same bound.
    QTest::newRow("npoint 0") << hr << "NPoint"
                              << "0" << 2344 << "125";
    QTest::newRow("registers 125") << hr << "NPoint"
                                   << "125" << 0 << "";
    QTest::newRow("registers 126") << hr << "NPoint"
                                   << "126" << 2344 << "125";
    QTest::newRow("input registers 126") << "Input Register"
                                         << "NPoint"
                                         << "126" << 2344 << "125";
    QTest::newRow("coils 2000") << cs << "NPoint"
                                << "2000" << 0 << "";
    QTest::newRow("inputs 2001") << "Input Status"
                                 << "NPoint"
                                 << "2001" << 2344 << "2000";
    // Read poll time 0 and 100000001 are refused. 4294967297 is 2^32 + 1 and would pass as 1 if
    // cut to 32 bits, so refusing it shows the full value is compared.
    QTest::newRow("poll 0") << hr << "PollTime"
                            << "0" << 2399 << "";
    QTest::newRow("poll 1") << hr << "PollTime"
                            << "1" << 0 << "";
    QTest::newRow("poll 100000001") << hr << "PollTime"
                                    << "100000001" << 2399 << "";
    QTest::newRow("poll beyond 32 bits") << hr << "PollTime"
                                         << "4294967297" << 2399 << "";
    // Max error accepts 100000000 and refuses negatives.
    QTest::newRow("max error 100000000") << hr << "MaxError"
                                         << "100000000" << 0 << "";
    QTest::newRow("max error -1") << hr << "MaxError"
                                  << "-1" << 2346 << "";
    // Position must lie in 0 to 1499, and an empty position fails too.
    QTest::newRow("position 1500") << hr << "Position"
                                   << "1500" << 2347 << "1499";
    QTest::newRow("position empty") << hr << "Position"
                                    << "" << 2347 << "1499";
    // A coil row must give a bit from 0 to 7, while a register row may leave it empty.
    QTest::newRow("coil bit empty") << cs << "Bit"
                                    << "" << 2348 << "";
    QTest::newRow("coil bit 8") << cs << "Bit"
                                << "8" << 2348 << "";
    QTest::newRow("coil bit 7") << cs << "Bit"
                                << "7" << 0 << "";
    QTest::newRow("register bit empty") << hr << "Bit"
                                        << "" << 0 << "";
}

void TestModbusTcpMaster::readChecks()
{
    QFETCH(QString, type);
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(int, entry);
    QFETCH(QString, bound);
    ModbusTcpMasterConfig config;
    // Slot 0 holds a valid row and slots 1 to 5 stay blank, so the check must skip blanks to reach
    // slot 6, which is reported as row 7.
    config.read[0] = readRequest();
    config.read[6] = readRequest(type);
    setField(config.read[6], field, value);
    LanguageTable language;
    QCOMPARE(Controllo_dati(config, language), entry ? rowError(7, entry, bound) : QString());
}

void TestModbusTcpMaster::writeChecks_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("entry");
    QTest::addColumn<QString>("bound");
    const QString hr = QStringLiteral("Holding Register");
    const QString cs = QStringLiteral("Coil Status");
    QTest::newRow("good") << hr << "Port"
                          << "502" << 0 << "";
    QTest::newRow("ip") << hr << "IP"
                        << "127.0.0" << 2350 << "";
    QTest::newRow("port") << hr << "Port"
                          << "-1" << 2351 << "";
    QTest::newRow("slave") << hr << "SlaveID"
                           << "x" << 2352 << "";
    // Input Status is a read type but not a write type.
    QTest::newRow("input status is no write type") << hr << "Type"
                                                   << "Input Status" << 2353 << "";
    QTest::newRow("address") << hr << "Address"
                             << "70000" << 2354 << "";
    // Write checks use their own entries from 2350 upward, with tighter point counts: 123
    // registers or 1968 coils.
    QTest::newRow("registers 123") << hr << "NPoint"
                                   << "123" << 0 << "";
    QTest::newRow("registers 124") << hr << "NPoint"
                                   << "124" << 2355 << "123";
    QTest::newRow("coils 1968") << cs << "NPoint"
                                << "1968" << 0 << "";
    QTest::newRow("coils 1969") << cs << "NPoint"
                                << "1969" << 2355 << "1968";
    // A write row may have poll time 0.
    QTest::newRow("poll 0 passes") << hr << "PollTime"
                                   << "0" << 0 << "";
    QTest::newRow("poll -1") << hr << "PollTime"
                             << "-1" << 2356 << "";
    QTest::newRow("max error") << hr << "MaxError"
                               << "" << 2357 << "";
    QTest::newRow("position") << hr << "Position"
                              << "-1" << 2358 << "1499";
    QTest::newRow("coil bit") << cs << "Bit"
                              << " " << 2359 << "";
    // Ten registers take 20 bytes, so starting at 1491 they end at byte 1510, past the last byte
    // 1499.
    QTest::newRow("register last byte") << hr << "Position"
                                        << "1491" << 2360 << "";
}

void TestModbusTcpMaster::writeChecks()
{
    QFETCH(QString, type);
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(int, entry);
    QFETCH(QString, bound);
    ModbusTcpMasterConfig config;
    config.read[0] = readRequest();
    // The write row sits in slot 1, which is reported as row 2.
    config.write[1] = writeRequest(type);
    setField(config.write[1], field, value);
    LanguageTable language;
    QCOMPARE(Controllo_dati(config, language), entry ? rowError(2, entry, bound) : QString());
    // The read table is checked first.
    config.read[0].fPort = "x";
    // A bad read row is reported in place of anything wrong with the write row.
    QCOMPARE(Controllo_dati(config, language), rowError(1, 2340));
}

void TestModbusTcpMaster::lastByte_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("nPoint");
    QTest::addColumn<QString>("position");
    QTest::addColumn<QString>("bit");
    QTest::addColumn<bool>("passes");
    // Each register takes two bytes, and coils or inputs take one bit each from the given bit. So
    // 125 registers at 1250 fill bytes 1250 to 1499 exactly, and one byte later they overrun.
    QTest::newRow("125 registers at 1250") << "Holding Register"
                                           << "125"
                                           << "1250"
                                           << "" << true;
    QTest::newRow("125 registers at 1251") << "Holding Register"
                                           << "125"
                                           << "1251"
                                           << "" << false;
    // 2000 coils are 250 bytes; starting at bit 1, the last bit spills into byte 1500.
    QTest::newRow("2000 coils at 1250 bit 0") << "Coil Status"
                                              << "2000"
                                              << "1250"
                                              << "0" << true;
    QTest::newRow("2000 coils at 1250 bit 1") << "Coil Status"
                                              << "2000"
                                              << "1250"
                                              << "1" << false;
    // A single input at bit 7 of byte 1499 is the last bit that fits, and the type is matched
    // without case here too. A second input, or a two-byte register, at that place does not fit.
    QTest::newRow("1 input at 1499 bit 7") << "INPUT STATUS"
                                           << "1"
                                           << "1499"
                                           << "7" << true;
    QTest::newRow("2 inputs at 1499 bit 7") << "Input Status"
                                            << "2"
                                            << "1499"
                                            << "7" << false;
    QTest::newRow("1 register at 1499") << "Input Register"
                                        << "1"
                                        << "1499"
                                        << "" << false;
}

void TestModbusTcpMaster::lastByte()
{
    QFETCH(QString, type);
    QFETCH(QString, nPoint);
    QFETCH(QString, position);
    QFETCH(QString, bit);
    QFETCH(bool, passes);
    ModbusTcpMasterConfig config;
    config.read[0] = readRequest(type);
    config.read[0].fNPoint = nPoint;
    config.read[0].fPosition = position;
    config.read[0].fBit = bit;
    LanguageTable language;
    // Entry 2349 is the read table's overrun error.
    QCOMPARE(Controllo_dati(config, language), passes ? QString() : rowError(1, 2349));
}

void TestModbusTcpMaster::blankRowsDoNotEndTheCheck()
{
    ModbusTcpMasterConfig config;
    config.read[0] = readRequest();
    // The row is therefore empty, its bad port is ignored, and checking goes on to row 7.
    config.read[1].fIpAddress = "   "; // blanks: an empty row
    config.read[1].fPort = "bad";
    config.read[6] = readRequest();
    config.read[6].fPort = "65536";
    LanguageTable language;
    const QString message = Controllo_dati(config, language);
    QCOMPARE(message, rowError(7, 2340));
    // The parts join without a separator.
    QCOMPARE(message,
             QStringLiteral("Error row 7!! [Modbus Read] Port must be between 0 and 65535"));
    // A disabled row is not checked; nor are the rows beyond the table.
    config.read[6].fEnable = "N";
    config.readBeyond.append(config.read[6]);
    config.readBeyond.last().fEnable = "Y";
    QCOMPARE(Controllo_dati(config, language), QString());
    // Slot 511, the last write row, is still checked: a coil with no bit fails as row 512.
    config.write[511] = writeRequest("Coil Status");
    config.write[511].fBit.clear();
    QCOMPARE(Controllo_dati(config, language), rowError(512, 2359));
}

void TestModbusTcpMaster::tablesAndTheirTexts()
{
    LanguageTable language;
    ModbusAccessTable read(false);
    ModbusAccessTable write(true);
    QAbstractItemModelTester readTester(&read);
    QAbstractItemModelTester writeTester(&write);
    read.setTexts(language);
    write.setTexts(language);
    // The write table has one more column than the read table. The 513 rows are the header plus
    // 512 records.
    QCOMPARE(read.columns(), 16);
    QCOMPARE(write.columns(), 17);
    QCOMPARE(read.rows(), 513);
    QCOMPARE(read.cell(0, ModbusAccessTable::R_SwapWord), QStringLiteral("Swap Word"));
    QCOMPARE(read.cell(0, ModbusAccessTable::R_Topic), QStringLiteral("Topic"));
    QCOMPARE(read.cell(0, ModbusAccessTable::R_Mnemonic), QStringLiteral("Mnemonic"));
    QCOMPARE(write.cell(0, ModbusAccessTable::W_OnCMD), QStringLiteral("On CMD"));
    QCOMPARE(write.cell(0, ModbusAccessTable::W_Mnemonic), QStringLiteral("Mnemonic"));
    // The topic column is hidden while position stays visible.
    QVERIFY(read.isColumnHidden(ModbusAccessTable::R_Topic));
    QVERIFY(!read.isColumnHidden(ModbusAccessTable::R_Position));
    // Write hints: entry c - 1 of 2383-2396, 2403, 2397.
    QCOMPARE(write.headerTip(ModbusAccessTable::W_IpAddress),
             QStringLiteral("Insert the IP Address of Modbus TCP Slave"));
    QCOMPARE(write.headerTip(ModbusAccessTable::W_OnChange),
             QStringLiteral("Enable or Disable the Possibility to Send the Write Modbus Request "
                            "when Data Change"));
    QCOMPARE(write.headerTip(ModbusAccessTable::W_SwapWord), language.at(2403));
    QCOMPARE(write.headerTip(ModbusAccessTable::W_Mnemonic), language.at(2397));
    QCOMPARE(read.headerTip(ModbusAccessTable::R_SwapWord), language.at(2402));
    QCOMPARE(read.headerTip(ModbusAccessTable::R_Topic), language.at(2381));
    QCOMPARE(read.headerTip(ModbusAccessTable::R_Mnemonic), language.at(2382));
    // Read types come from readTypes, while the write list holds only the two writable types.
    QCOMPARE(read.listAt(1, ModbusAccessTable::R_Type), ModbusAccessTable::readTypes());
    QCOMPARE(write.listAt(1, ModbusAccessTable::W_Type),
             (QStringList{"Coil Status", "Holding Register"}));
    const QStringList positions = write.listAt(1, ModbusAccessTable::W_Position);
    // Position offers every byte from 0 to 1499, and bit offers 8 choices.
    QCOMPARE(positions.size(), 1500);
    QCOMPARE(positions.last(), QStringLiteral("1499"));
    QCOMPARE(read.listAt(1, ModbusAccessTable::R_Bit).size(), 8);
    for (int c :
         {ModbusAccessTable::W_Enable, ModbusAccessTable::W_OnChange, ModbusAccessTable::W_OnCMD,
          ModbusAccessTable::W_Swap, ModbusAccessTable::W_SwapWord})
        QVERIFY(write.isCheckBox(1, c));
    // Row 1 shows its number, Y for the blank record's enable, and an empty IP.
    QCOMPARE(read.rowCells(1, 0).mid(0, 3), (QStringList{"1", "Y", ""}));
    QVERIFY(!read.isChecked(1, ModbusAccessTable::R_Swap));

    // An edit lands in the request at once.
    QVERIFY(write.setData(write.indexOf(2, ModbusAccessTable::W_OnCMD), Qt::Checked,
                          Qt::CheckStateRole));
    // The checked state is stored as Y in the record behind the row.
    QCOMPARE(write.record(2).fOnCMD, QStringLiteral("Y"));
    QVERIFY(read.setData(read.indexOf(3, ModbusAccessTable::R_Position), "12"));
    // A text edit is stored as given.
    QCOMPARE(read.record(3).fPosition, QStringLiteral("12"));
}

void TestModbusTcpMaster::rowOperationsMoveEveryField()
{
    ModbusTcpMasterConfig config;
    config.read[0] = readRequest();
    config.read[0].fMnemonic = "first";
    config.read[0].fSwapWord = "Y";
    config.read[1] = readRequest("Coil Status");
    ModbusAccessTable read(false);
    ModbusAccessTable write(true);
    read.showRecords(&config.read);
    write.showRecords(&config.write);
    LanguageTable language;
    RecordingMessages messages;
    RowClipboard clipboard;

    // Inserting at row 1 shifts record 0 down with all its fields, Swap Word and mnemonic
    // included. It leaves a blank enabled record with topic -1 in its place.
    RowOperations::insertRow(read, 1, true);
    QCOMPARE(config.read[1].fMnemonic, QStringLiteral("first"));
    QCOMPARE(config.read[1].fSwapWord, QStringLiteral("Y"));
    QCOMPARE(config.read[0].fEnable, QStringLiteral("Y"));
    QVERIFY(config.read[0].isBlank());
    QCOMPARE(config.read[0].fIndexTopic, QStringLiteral("-1"));
    // Deleting row 1 pulls the records back up.
    RowOperations::deleteRow(read, 1);
    QCOMPARE(config.read[0].fMnemonic, QStringLiteral("first"));
    QCOMPARE(config.read[1].fType, QStringLiteral("Coil Status"));

    // A read row pasted into the write table has another shape.
    QVERIFY(RowOperations::copyRow(read, 1, clipboard));
    // A copied read row holds 15 cells.
    QCOMPARE(clipboard.cells.size(), 15);
    QVERIFY(!RowOperations::pasteRow(write, 1, true, clipboard, messages, language));
    // The refusal is reported through the message sink as entry 1301.
    QCOMPARE(messages.last(), language.at(1301));
    // Pasting into read row 5 fills record 4 with every field of the copied record.
    QVERIFY(RowOperations::pasteRow(read, 5, true, clipboard, messages, language));
    QCOMPARE(config.read[4], config.read[0]);
}

QTEST_MAIN(TestModbusTcpMaster)
#include "test_modbus_tcp_master.moc"
