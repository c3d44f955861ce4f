/*
 * Runs the configurator-cli commands table-export and table-import against temporary project
 * folders, each seeded by makeProject from a test fixture. It then judges the result through the
 * same loaders the editors use, so sameContent compares loaded tables rather than raw XML bytes.
 * The round-trip rows export a table, apply one textual edit with replaced, import it and compare
 * against the fixture with the matching hand edit in its XML. Other slots check that refused
 * imports leave the file byte-for-byte unchanged, that imported rows reach the compiled device
 * files, how append mode places rows, what help lists and which tables each product number offers.
 */
#include "bacnet_slave.h"
#include "cli_run.h"
#include "fieldbus_editor_states.h"
#include "http_rest_client.h"
#include "http_rest_server.h"
#include "modbus_tcp_master.h"
#include "mqtt_editor_states.h"
#include "rest_editor_states.h"
#include "test_support.h"

#include <QDirIterator>
#include <QTemporaryDir>
#include <QtTest>

// configurator-cli table-export and table-import: a table exported, edited
// by a script as a spreadsheet user would, and imported gives the project
// file with just that change, which check accepts; a refused file changes
// nothing.
class TestTableCsvCli : public QObject
{
    Q_OBJECT
private slots:
    // One row per table. Each row needs a fixture file that sameContent and fixtureOf both know.
    void roundTripGivesTheEditedFile_data();
    void roundTripGivesTheEditedFile();
    // Each bad CSV is tried in dry-run, append and plain mode.
    void refusedImportChangesNothing_data();
    void refusedImportChangesNothing();
    void importedTablesCompile_data();
    void importedTablesCompile();
    void appendAddsRowsAfterTheTable();
    void helpListsTheTables();
    void tablesFollowTheProduct();
};

namespace {

// The project files the loaders read, compared as the editors see them.
bool sameContent(const QString &file, const QString &a, const QString &b)
{
    // Each branch loads both paths with the loader for that file and compares only what the editor
    // state holds. A file name with no branch returns false, so a new table file fails its round
    // trip until it gets a branch here and an entry in fixtureOf.
    if (file == "HTTP_REST_Server.xml")
        return Load_HTTP_REST_Server(a).rules == Load_HTTP_REST_Server(b).rules;
    if (file == "ModbusTCPM_SetAccess.xml")
        return Load_ModbusTCPM_SetAccess(a).config == Load_ModbusTCPM_SetAccess(b).config;
    if (file == "BACnet_Slave.xml")
        return FieldbusEditorStates::same(Load_BACnet_Slave(a).config, Load_BACnet_Slave(b).config);
    if (file == "HTTP_REST_Client.xml")
        return RestEditorStates::same(Load_HTTP_REST_Client_Configuration(a).config,
                                      Load_HTTP_REST_Client_Configuration(b).config);
    if (file == "MQTTBroker.xml")
        return MqttEditorStates::same(Load_MQTT_Broker_Configuration(a).config,
                                      Load_MQTT_Broker_Configuration(b).config);
    if (file == "MQTT_Set_Topic.xml")
        return MqttEditorStates::same(Load_MQTT_Set_Topic_Configuration(a).config,
                                      Load_MQTT_Set_Topic_Configuration(b).config);
    if (file == "MQTT_Bridges.xml")
        return MqttEditorStates::same(Load_MQTT_Bridges_Configuration(a).config,
                                      Load_MQTT_Bridges_Configuration(b).config);
    return false;
}

QString fixtureOf(const QString &file)
{
    // Keys are the names the CLI looks for in a project folder, and values are fixture paths under
    // the test data. value() gives an empty path for a name not listed.
    const QHash<QString, QString> fixtures{
        {"HTTP_REST_Server.xml", "rest/http_rest_server.xml"},
        {"ModbusTCPM_SetAccess.xml", "fieldbus/modbus_tcp_master.xml"},
        {"BACnet_Slave.xml", "fieldbus/BACnet_Slave.xml"},
        {"HTTP_REST_Client.xml", "tables/HTTP_REST_Client.xml"},
        {"MQTTBroker.xml", "mqtt/MQTTBroker.xml"},
        {"MQTT_Set_Topic.xml", "mqtt/MQTT_Set_Topic.xml"},
        {"MQTT_Bridges.xml", "mqtt/MQTT_Bridges.xml"}};
    return TestSupport::dataPath(fixtures.value(file));
}

// A project folder holding the fixture as `file`.
void makeProject(const QTemporaryDir &dir, const QString &file)
{
    // The fixture is copied under the project name, not its fixture name; for example
    // fieldbus/modbus_tcp_master.xml is copied as ModbusTCPM_SetAccess.xml.
    QVERIFY(QFile::copy(fixtureOf(file), dir.filePath(file)));
    // QFile::copy keeps the source permissions, so the owner is given write access here so that an
    // import can rewrite the file.
    QFile(dir.filePath(file)).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
}

QByteArray replaced(QByteArray text, const QByteArray &from, const QByteArray &to)
{
    // The edit must be unambiguous, so zero or several matches give a marker text starting with
    // '<' instead of an edited copy. For example, two matches of ";125;1000;" give "<;125;1000; is
    // not in the text once>", which the caller detects.
    if (text.count(from) != 1)
        return QByteArray("<" + from + " is not in the text once>");
    return text.replace(from, to);
}

} // namespace

void TestTableCsvCli::roundTripGivesTheEditedFile_data()
{
    QTest::addColumn<QString>("product");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("header");  // the CSV's first line
    QTest::addColumn<QByteArray>("csvFrom"); // what the script changes in the CSV
    QTest::addColumn<QByteArray>("csvTo");
    QTest::addColumn<QByteArray>("xmlFrom"); // the same change in the project file
    QTest::addColumn<QByteArray>("xmlTo");

    // Each csvFrom keeps enough neighbouring separators or line ends to match exactly once. Here
    // ";Room 1\r\n" pins the Mnemonic cell, which is the last column of its row.
    QTest::newRow("REST server rules")
        << "103"
        << "rest-server-rules"
        << "HTTP_REST_Server.xml" << QByteArray("Enable;Endpoint;Method;Template;Mnemonic")
        << QByteArray(";Room 1\r\n") << QByteArray(";Room 2\r\n")
        << QByteArray("Mnemonic=\"Room 1\"") << QByteArray("Mnemonic=\"Room 2\"");
    // The cell before PollTime is included, so only the row with 125 followed by PollTime 1000
    // matches. The PollTime changes from 1000 to 2000.
    QTest::newRow("Modbus read")
        << "103"
        << "modbus-read"
        << "ModbusTCPM_SetAccess.xml"
        << QByteArray("Enable;IP_Address;Port;Slave_ID;Type;Address;NPoint;PollTime;MaxError;"
                      "Position;Bit;Swap;SwapWord;Mnemonic")
        << QByteArray(";125;1000;") << QByteArray(";125;2000;") << QByteArray("PollTime=\"1000\"")
        << QByteArray("PollTime=\"2000\"");
    // Two neighbouring cells change at once, Slave_ID 247 to 246 and Type Coil Status to Holding
    // Register, matching two attributes of one XML element.
    QTest::newRow("Modbus write")
        << "103"
        << "modbus-write"
        << "ModbusTCPM_SetAccess.xml"
        << QByteArray("Enable;IP_Address;Port;Slave_ID;Type;Address;NPoint;PollTime;OnChange;"
                      "OnCMD;MaxError;Position;Bit;Swap;SwapWord;Mnemonic")
        << QByteArray(";1502;247;Coil Status;") << QByteArray(";1502;246;Holding Register;")
        << QByteArray("Slave_ID=\"247\" Type=\"Coil Status\"")
        << QByteArray("Slave_ID=\"246\" Type=\"Holding Register\"");
    QTest::newRow("BACnet read")
        << "9"
        << "bacnet-read"
        << "BACnet_Slave.xml"
        << QByteArray("Data_Type;Eng_Unit;Position;Bit;Length;Swap;SwapWord;Mnemonic")
        << QByteArray(";Room_1\r\n") << QByteArray(";Room_2\r\n")
        << QByteArray("Mnemonic=\"Room_1\"") << QByteArray("Mnemonic=\"Room_2\"");
    // The same header as the read table, but this row moves Position from 0 to 8 on an Analog
    // Value row of the write table.
    QTest::newRow("BACnet write")
        << "9"
        << "bacnet-write"
        << "BACnet_Slave.xml"
        << QByteArray("Data_Type;Eng_Unit;Position;Bit;Length;Swap;SwapWord;Mnemonic")
        << QByteArray("Analog Value;98;0;") << QByteArray("Analog Value;98;8;")
        << QByteArray("Eng_Unit=\"98\" Position=\"0\"")
        << QByteArray("Eng_Unit=\"98\" Position=\"8\"");
    // Enable and Password change in one edit, so one CSV row must map back onto one element with
    // several attributes.
    QTest::newRow("MQTT broker users")
        << "9"
        << "mqtt-broker-users"
        << "MQTTBroker.xml" << QByteArray("Enable;UserName;Password;Mnemonic")
        << QByteArray("FALSE;bob;x;") << QByteArray("TRUE;bob;y;")
        << QByteArray("Enable=\"FALSE\" UserName=\"bob\" Password=\"x\"")
        << QByteArray("Enable=\"TRUE\" UserName=\"bob\" Password=\"y\"");
    // The new value has a space, which must pass through the CSV unquoted and land in the
    // attribute unchanged.
    QTest::newRow("MQTT broker topics")
        << "9"
        << "mqtt-broker-topics"
        << "MQTTBroker.xml" << QByteArray("User;Enable;Topic;AccessType;Mnemonic")
        << QByteArray(";setpoints\r\n") << QByteArray(";set points\r\n")
        << QByteArray("Mnemonic=\"setpoints\"") << QByteArray("Mnemonic=\"set points\"");
    QTest::newRow("MQTT publish")
        << "9"
        << "mqtt-publish"
        << "MQTT_Set_Topic.xml"
        << QByteArray("Topic;Retained;QoS;DataType;Dimension;Position;IPAddress;FormatHex;"
                      "InputTemplate;Template;OnChange;OnCMD;OnTimer;Time;Channel;Swap;Swap_Word;"
                      "Mnemonic")
        << QByteArray("plant/name;N;0;") << QByteArray("plant/label;N;1;")
        << QByteArray("Topic=\"plant/name\" Retained=\"N\" QoS=\"0\"")
        << QByteArray("Topic=\"plant/label\" Retained=\"N\" QoS=\"1\"");
    QTest::newRow("MQTT subscribe")
        << "9"
        << "mqtt-subscribe"
        << "MQTT_Set_Topic.xml"
        << QByteArray("Topic;Retained;QoS;DataType;Dimension;Position;IPAddress;Port;EthType;"
                      "InputTemplate;FormatHex;Template;Swap;Swap_Word;Mnemonic")
        << QByteArray(";1438;") << QByteArray(";1436;") << QByteArray("Position=\"1438\"")
        << QByteArray("Position=\"1436\"");
    QTest::newRow("MQTT bridge topics")
        << "9"
        << "mqtt-bridge-topics"
        << "MQTT_Bridges.xml"
        << QByteArray("Bridge;Enable;LocalTopic;RemoteTopic;Direction;QoS;Mnemonic")
        << QByteArray(";OUT;QoS1;up\r\n") << QByteArray(";BOTH;QoS2;upstream\r\n")
        << QByteArray("Direction=\"OUT\" QoS=\"QoS1\" Mnemonic=\"up\"")
        << QByteArray("Direction=\"BOTH\" QoS=\"QoS2\" Mnemonic=\"upstream\"");
    // Product 222 carries the REST client tables. The path change from /values to /values/all also
    // changes TimeOut from 5 to 7.
    QTest::newRow("REST client rules")
        << "222"
        << "rest-client-rules"
        << "HTTP_REST_Client.xml"
        << QByteArray("Client;Rule;Enable;Read;Method;Path;TimeOut;OnChange;OnCommand;OnTimer;"
                      "Time;Template;Mnemonic")
        << QByteArray("/values;5;") << QByteArray("/values/all;7;")
        << QByteArray("Path=\"/values\" TimeOut=\"5\"")
        << QByteArray("Path=\"/values/all\" TimeOut=\"7\"");
    // Client, Rule and List locate a header row inside nested lists. Only its Value cell changes.
    QTest::newRow("REST client headers")
        << "222"
        << "rest-client-headers"
        << "HTTP_REST_Client.xml" << QByteArray("Client;Rule;List;Enable;Key;Value;Mnemonic")
        << QByteArray("Accept;text/plain;h1") << QByteArray("Accept;application/json;h1")
        << QByteArray("Value=\"text/plain\"") << QByteArray("Value=\"application/json\"");
}

void TestTableCsvCli::roundTripGivesTheEditedFile()
{
    QFETCH(QString, product);
    QFETCH(QString, table);
    QFETCH(QString, file);
    QFETCH(QByteArray, header);
    QFETCH(QByteArray, csvFrom);
    QFETCH(QByteArray, csvTo);
    QFETCH(QByteArray, xmlFrom);
    QFETCH(QByteArray, xmlTo);
    QTemporaryDir dir;
    makeProject(dir, file);
    const QString csv = dir.filePath("table.csv");

    // The CSV is written into the project folder itself, which the importer must not mistake for a
    // project file.
    CliRun r = runCli({"table-export", "--product", product, dir.path(), table, csv});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    const QByteArray exported = TestSupport::readAll(csv);
    // An export starts with the three fixed prefix bytes, the semicolon-separated header and a
    // CRLF line end.
    QVERIFY2(exported.startsWith("\xEF\xBB\xBF" + header + "\r\n"), exported.constData());

    // The script: one change, as a spreadsheet would save it.
    const QByteArray edited = replaced(exported, csvFrom, csvTo);
    // The export starts with the prefix bytes, never '<', so a leading '<' can only be the marker
    // from replaced.
    QVERIFY2(!edited.startsWith('<'), exported.constData());
    QVERIFY(TestSupport::writeAll(csv, edited));
    // Plain import, without --append, so the table is replaced by the CSV rows.
    r = runCli({"table-import", "--product", product, dir.path(), table, csv});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));

    // The expected project file: the fixture with the same change, by hand.
    const QByteArray expected = replaced(TestSupport::readAll(fixtureOf(file)), xmlFrom, xmlTo);
    // XML text normally starts with '<' on its own, so the marker is recognised by '<' followed by
    // xmlFrom.
    QVERIFY2(!expected.startsWith("<" + xmlFrom), "the fixture does not hold the change once");
    QVERIFY(TestSupport::writeAll(dir.filePath("expected.xml"), expected));
    // The hand edit must be visible to the loader, otherwise the next comparison would pass
    // without any import taking effect.
    QVERIFY(!sameContent(file, fixtureOf(file), dir.filePath("expected.xml")));
    // On failure, the first 3000 bytes of the imported file are shown.
    QVERIFY2(sameContent(file, dir.filePath(file), dir.filePath("expected.xml")),
             TestSupport::readAll(dir.filePath(file)).left(3000).constData());

    // Exported again, the table is the edited CSV.
    r = runCli({"table-export", "--product", product, dir.path(), table, csv});
    QCOMPARE(r.exitCode, 0);
    // A byte-for-byte match shows that export is stable and that the import kept every cell the
    // script did not touch.
    QCOMPARE(TestSupport::readAll(csv), edited);
    // What the editor accepts, check accepts.
    r = runCli({"check", "--product", product, dir.path()});
    QVERIFY2(r.exitCode == 0, qPrintable(r.out + r.err));
    // Three spaces separate OK from the file name in check's report.
    QVERIFY2(r.out.contains("OK   " + file), qPrintable(r.out));
}

void TestTableCsvCli::refusedImportChangesNothing_data()
{
    QTest::addColumn<QString>("product");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<QString>("reason");

    // The reason is matched with contains, so it can be a prefix of the message; here the list of
    // allowed methods goes on after POST.
    QTest::newRow("a method not in the list")
        << "103"
        << "rest-server-rules"
        << "HTTP_REST_Server.xml"
        << QByteArray("Enable;Endpoint;Method;Template;Mnemonic\nY;a;GET;x;\nY;b;PUT;y;\n")
        << "Line 3, column \"Method\": \"PUT\" is not one of GET, POST, ";
    // Commas and CRLF are accepted as a CSV format. The backslash in the endpoint is refused by
    // the editor's validation, which reports by data row number, not file line.
    QTest::newRow("the editor's own check")
        << "103"
        << "rest-server-rules"
        << "HTTP_REST_Server.xml"
        << QByteArray("Enable,Endpoint,Method,Template,Mnemonic\r\nY,a,GET,x,\r\nY,\\b,POST,y,\r\n")
        << "Error row 2";
    QTest::newRow("a column the file does not have")
        << "103"
        << "modbus-read"
        << "ModbusTCPM_SetAccess.xml" << QByteArray("Enable;IP;Port\n")
        << "Line 1: \"IP\" is not a column of Modbus read table";
    QTest::newRow("a user that does not exist")
        << "9"
        << "mqtt-broker-topics"
        << "MQTTBroker.xml"
        << QByteArray("User;Enable;Topic;AccessType;Mnemonic\n;TRUE;a;Read;\nAlice;TRUE;b;Read;\n")
        << "Line 3, column \"User\": there is no user \"Alice\"";
    // a/$VALUE holds a single $, and the message from this check names the user and a row number.
    QTest::newRow("an odd number of $")
        << "9"
        << "mqtt-broker-topics"
        << "MQTTBroker.xml"
        << QByteArray("User;Enable;Topic;AccessType;Mnemonic\nBob;TRUE;a/$VALUE;Read;\n")
        << "User : Bob - Row Number : ";
    // Duplicate user names are refused by the users table's own rule, even though each row is
    // valid alone.
    QTest::newRow("two users of one name")
        << "9"
        << "mqtt-broker-users"
        << "MQTTBroker.xml"
        << QByteArray("Enable;UserName;Password;Mnemonic\nTRUE;Bob;a;\nTRUE;Bob;b;\n")
        << "column \"UserName\": Error!! User Name already present";
    // The project has clients 1 and 2, so a rule for client 3 has no parent.
    QTest::newRow("a rule of a client that does not exist")
        << "222"
        << "rest-client-rules"
        << "HTTP_REST_Client.xml"
        << QByteArray("Client;Rule;Enable;Read;Method;Path;TimeOut;OnChange;OnCommand;OnTimer;"
                      "Time;Template;Mnemonic\n3;;Y;Read;GET;/a;5;N;N;N;;$VALUE$;\n")
        << "Line 2, column \"Client\": \"3\" is not the number of a client (1 to 2)";
    QTest::newRow("a broken quote")
        << "9"
        << "bacnet-read"
        << "BACnet_Slave.xml" << QByteArray("Data_Type;Eng_Unit\n\"Analog Input;62\n")
        << "a quoted field is not closed";
    // Analog Input is a type for the read table, not for this write table.
    QTest::newRow("a BACnet type of the other table")
        << "9"
        << "bacnet-write"
        << "BACnet_Slave.xml"
        << QByteArray("Data_Type;Eng_Unit;Position;Bit;Length;Swap;SwapWord;Mnemonic\n"
                      "Analog Input;62;0;;4;N;N;x\n")
        << "Line 2, column \"Data_Type\": \"Analog Input\" is not one of";
}

void TestTableCsvCli::refusedImportChangesNothing()
{
    QFETCH(QString, product);
    QFETCH(QString, table);
    QFETCH(QString, file);
    QFETCH(QByteArray, csv);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    makeProject(dir, file);
    // A byte snapshot, so any rewrite counts as a change, even one the loader would see as equal.
    const QByteArray before = TestSupport::readAll(dir.filePath(file));
    QVERIFY(TestSupport::writeAll(dir.filePath("in.csv"), csv));
    // An empty mode means a plain import. Each mode runs on the same untouched file, because every
    // pass must leave it unchanged.
    for (const QString &mode : {QString("--dry-run"), QString("--append"), QString()}) {
        QStringList args{"table-import", "--product", product,
                         dir.path(),     table,       dir.filePath("in.csv")};
        if (!mode.isEmpty())
            args << mode;
        const CliRun r = runCli(args);
        if (mode == "--append" && reason.startsWith("Error row"))
            continue; // appended, the bad row has another number
        // Exit code 1 is what the CLI returns for a refused import.
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains("refused, nothing changed") || r.err.contains(reason),
                 qPrintable(r.err));
        QVERIFY2(r.err.contains(reason), qPrintable(r.err));
        // The project file must be byte-identical after every mode, including the dry run.
        QCOMPARE(TestSupport::readAll(dir.filePath(file)), before);
    }
}

void TestTableCsvCli::importedTablesCompile_data()
{
    QTest::addColumn<QString>("product");
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<QString>("device");   // a device file of the compile
    QTest::addColumn<QByteArray>("holds"); // what it must hold from the CSV
    // The Template cell is a quoted CSV field with doubled quotes, so it is read as
    // {"level":$VALUE$}. The device JSON escapes each slash, hence api\/csv\/level in holds.
    QTest::newRow("REST server rules")
        << "103"
        << "http_server"
        << "rest-server-rules"
        << QByteArray("Enable;Endpoint;Method;Template;Mnemonic\n"
                      "Y;api/csv/level;GET;\"{\"\"level\"\":$VALUE$}\";Tank\n")
        << "httpServerConverter.json" << QByteArray("api\\/csv\\/level");
    // The first rule of client 1 gets a path that only this CSV supplies, so finding it in the
    // compiled converter proves the import reached the compiler.
    QTest::newRow("REST client rules")
        << "222"
        << "http_client"
        << "rest-client-rules"
        << QByteArray("Client;Rule;Enable;Read;Method;Path;TimeOut;OnChange;OnCommand;OnTimer;"
                      "Time;Template;Mnemonic\n"
                      "1;;Y;Read;GET;/csv/values;5;N;N;Y;1000;$VALUE$;\n")
        << "httpClientConverter.json" << QByteArray("\\/csv\\/values");
}

void TestTableCsvCli::importedTablesCompile()
{
    QFETCH(QString, product);
    QFETCH(QString, fixture);
    QFETCH(QString, table);
    QFETCH(QByteArray, csv);
    QFETCH(QString, device);
    QFETCH(QByteArray, holds);
    QTemporaryDir dir;
    const QString project = dir.filePath("project");
    // A full project, not just one file, because compile needs the whole folder.
    const QString from = TestSupport::dataPath("compiler/" + fixture + "/project");
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        // The subpath is kept: from ".../project" and file ".../project/bin/a.json" give project +
        // "/bin/a.json".
        const QString to = project + file.mid(from.size());
        // QFile::copy does not create folders, so each target folder is made first.
        QDir().mkpath(QFileInfo(to).absolutePath());
        QVERIFY(QFile::copy(file, to));
        QFile(to).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }
    QVERIFY(TestSupport::writeAll(dir.filePath("in.csv"), csv));
    CliRun r =
        runCli({"table-import", "--product", product, project, table, dir.filePath("in.csv")});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    r = runCli({"compile", "--product", product, project});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    // Compile writes its device files under bin in the project.
    QVERIFY(TestSupport::readAll(project + "/bin/" + device).contains(holds));
}

void TestTableCsvCli::appendAddsRowsAfterTheTable()
{
    QTemporaryDir dir;
    makeProject(dir, "HTTP_REST_Server.xml");
    // Windows-1252 text with a comma separator, as an older spreadsheet saves.
    QVERIFY(TestSupport::writeAll(dir.filePath("in.csv"),
                                  "Mnemonic,Endpoint,Method,Template,Enable\r\n"
                                  "Temp\xE9rature,api/t2,POST,$VALUE$,N\r\n"));
    // --append and --dry-run together only report what would happen.
    CliRun r = runCli({"table-import", "--product", "103", dir.path(), "rest-server-rules",
                       dir.filePath("in.csv"), "--append", "--dry-run"});
    QCOMPARE(r.exitCode, 0);
    // The fixture has 3 rules, so the single CSV row would become the 4th.
    QCOMPARE(r.out, QStringLiteral("1 row(s) of the file appended after the 3 row(s) of "
                                   "REST server rules.\n"));
    // A dry run leaves the rules as loaded from the fixture.
    QCOMPARE(Load_HTTP_REST_Server(dir.filePath("HTTP_REST_Server.xml")).rules,
             Load_HTTP_REST_Server(fixtureOf("HTTP_REST_Server.xml")).rules);
    r = runCli({"table-import", "--product", "103", dir.path(), "rest-server-rules",
                dir.filePath("in.csv"), "--append"});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    const HttpRestServerRules rules =
        Load_HTTP_REST_Server(dir.filePath("HTTP_REST_Server.xml")).rules;
    // Existing rows keep their places: index 2 is still the fixture's last rule.
    QCOMPARE(rules.table[2].fEndpoint, QStringLiteral("api/set"));
    QCOMPARE(rules.table[3].fEndpoint, QStringLiteral("api/t2"));
    // Columns are matched by header name, not position; Enable is the last CSV column yet lands in
    // fEnable.
    QCOMPARE(rules.table[3].fEnable, QStringLiteral("N"));
    // The single 0xE9 byte, which is not valid UTF-8, is read as the character this literal holds.
    QCOMPARE(rules.table[3].fMnemonic, QStringLiteral("Temp\u00e9rature"));
    // The row after the appended one is blank, so the loaded table has room past its filled rows.
    QVERIFY(rules.table[4].isBlank());
}

void TestTableCsvCli::helpListsTheTables()
{
    // Help exits 0 and writes to stdout.
    const CliRun r = runCli({"table-import", "--help"});
    QCOMPARE(r.exitCode, 0);
    // Each of the 12 table names must appear somewhere in the help text.
    for (const char *name :
         {"mqtt-broker-users", "mqtt-broker-topics", "mqtt-publish", "mqtt-subscribe",
          "mqtt-bridge-topics", "rest-server-rules", "rest-client-rules", "rest-client-headers",
          "modbus-read", "modbus-write", "bacnet-read", "bacnet-write"})
        QVERIFY2(r.out.contains(QLatin1String(name)), name);
    QVERIFY(r.out.contains("--append"));
}

void TestTableCsvCli::tablesFollowTheProduct()
{
    QTemporaryDir dir;
    // The reference build has a REST client, no MQTT editors.
    CliRun r = runCli(
        {"table-export", "--product", "222", dir.path(), "mqtt-publish", dir.filePath("x.csv")});
    // Exit 1 means the table name is known but the product does not have that table.
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains("product type 222 has no table mqtt-publish"), qPrintable(r.err));
    r = runCli(
        {"table-export", "--product", "222", dir.path(), "no-such-table", dir.filePath("x.csv")});
    // An unknown table name is a command-line error, exit 2.
    QCOMPARE(r.exitCode, 2);
    // A table of a file not saved yet exports as a header only.
    r = runCli({"table-export", "--product", "222", dir.path(), "rest-client-rules",
                dir.filePath("x.csv")});
    QCOMPARE(r.exitCode, 0);
    // With no project file, the export is the prefix bytes and the header line only.
    QCOMPARE(TestSupport::readAll(dir.filePath("x.csv")),
             QByteArray("\xEF\xBB\xBF"
                        "Client;Rule;Enable;Read;Method;Path;TimeOut;OnChange;OnCommand;OnTimer;"
                        "Time;Template;Mnemonic\r\n"));
    // Exporting does not create the project file.
    QVERIFY(!QFile::exists(dir.filePath("HTTP_REST_Client.xml")));
}

// QTEST_GUILESS_MAIN builds a main with a QCoreApplication, so no window system is needed.
QTEST_GUILESS_MAIN(TestTableCsvCli)
#include "test_table_csv_cli.moc"
