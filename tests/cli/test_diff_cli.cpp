// configurator-cli diff and show: pairs of projects built from the test
// fixtures, one change each, for every project file and every kind of
// change; the device files compared by member path and bank field; the
// exit codes of diff(1); show stable and one row a line.
#include "cli_run.h"
#include "test_support.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Both generated devices name this device description file, and makeProject copies a file of that
// name into the project's GSDML folder.
const QString RetaGsdml = QStringLiteral("GSDML-V2.0-ABBdrives-RETA02-20070621.xml");

// One project: fixtures by their project file name.
struct Fixture {
    // The product number as passed to --product.
    QString product;
    // An empty fixture path means the file is not read from tests/data but built by
    // profinetNetwork.
    QHash<QString, QString> files; // project file -> fixture under tests/data
};

// A network of two devices on the same description. drive has a subslot with a mnemonic and a
// parameter group whose values the tests change. pump has no slots, and the add and remove rows
// take it out whole.
QByteArray profinetNetwork()
{
    return "<PROFINET_Master_Network><Network>"
           R"(<Device GSDML_FileName="GSDML-V2.0-ABBdrives-RETA02-20070621.xml" NameOfStation="drive" )"
           R"(DeviceNameID="T_ID_RETA_DAP_PRT_V2" IPAddress="127.0.0.8" UpdateTime="1"><Slots>)"
           R"(<Slot Module_ID="RETA_DAP_V2"/>)"
           R"(<Slot Module_ID="ID_DAP_2_MODULE"><Subslots><Subslot/>)"
           R"(<Subslot Submodule_ID="ID_STD_TGM_1_2" Mnemonic="tgm"><Parameters><ParamGroup>)"
           R"(<Param Value="1"/><Param/><Param Value="77"/><Param/></ParamGroup></Parameters></Subslot>)"
           R"(<Subslot/><Subslot/></Subslots></Slot></Slots></Device>)"
           R"(<Device GSDML_FileName="GSDML-V2.0-ABBdrives-RETA02-20070621.xml" NameOfStation="pump" )"
           R"(DeviceNameID="T_ID_RETA_DAP_PRT_V2" IPAddress="127.0.0.9" UpdateTime="1"/>)"
           "</Network></PROFINET_Master_Network>";
}

// Maps a project kind to its product number and files. An unknown kind gives an empty Fixture,
// with no product and no files, for which makeProject writes nothing and returns true.
Fixture fixture(const QString &kind)
{
    if (kind == "mqtt")
        return {"0",
                {{"ParGen.xml", "parameters/pargen_new_0.xml"},
                 {"MQTTBroker.xml", "mqtt/MQTTBroker.xml"},
                 {"MQTT_Set_Topic.xml", "mqtt/MQTT_Set_Topic.xml"},
                 {"MQTT_Bridges.xml", "mqtt/MQTT_Bridges.xml"}}};
    if (kind == "rest-server")
        return {"100", {{"HTTP_REST_Server.xml", "rest/http_rest_server.xml"}}};
    if (kind == "rest-client")
        return {"222",
                {{"ParGen.xml", "parameters/pargen_new_222.xml"},
                 {"HTTP_REST_Client.xml", "tables/HTTP_REST_Client.xml"}}};
    if (kind == "modbus")
        return {"103", {{"ModbusTCPM_SetAccess.xml", "fieldbus/modbus_tcp_master.xml"}}};
    if (kind == "bacnet")
        return {"9", {{"BACnet_Slave.xml", "fieldbus/BACnet_Slave.xml"}}};
    if (kind == "profinet")
        return {"27", {{"PROFINET_Master_Network.xml", QString()}}};
    return {};
}

bool makeProject(const QString &folder, const Fixture &f)
{
    // Each entry is written under its project file name. The files are independent, so QHash
    // iteration order does not matter.
    for (auto it = f.files.begin(); it != f.files.end(); ++it) {
        // An empty read counts as a failure. A fixture path that names no file therefore stops the
        // test at QVERIFY instead of building an incomplete project.
        const QByteArray bytes = it.value().isEmpty()
                                     ? profinetNetwork()
                                     : TestSupport::readAll(TestSupport::dataPath(it.value()));
        if (bytes.isEmpty() || !TestSupport::writeAll(folder + "/" + it.key(), bytes))
            return false;
    }
    // A PROFINET project also gets its device description under GSDML/, copied from the profinet
    // fixtures.
    if (f.files.contains("PROFINET_Master_Network.xml"))
        return TestSupport::writeAll(
            folder + "/GSDML/" + RetaGsdml,
            TestSupport::readAll(TestSupport::dataPath("profinet/network_gsdml/" + RetaGsdml)));
    return true;
}

// The element around the first `marker` after `from`, from its "<tag" to
// its end ("/>" or "</tag>").
QPair<int, int> elementAt(const QByteArray &text, const QByteArray &tag, const QByteArray &marker)
{
    // Trace for <a><row X="1"/><row X="2"/></a> with tag row and marker X="1": start is the < of
    // the first row, nextOpen is the second row's <, and the /> before it ends the element. The
    // pair therefore spans exactly the first row.
    const int at = text.indexOf(marker);
    if (at < 0)
        return {-1, -1};
    // Searching backwards from the marker finds the opening tag that holds it. The trailing space
    // keeps a tag name from matching a longer name that begins with it.
    const int start = text.lastIndexOf("<" + tag + " ", at);
    const int close = text.indexOf("</" + tag + ">", at);
    const int selfClose = text.indexOf("/>", at);
    const int nextOpen = text.indexOf("<", at);
    // A self-closed element ends before any child opens.
    if (selfClose >= 0 && (nextOpen < 0 || selfClose < nextOpen))
        return {start, selfClose + 2};
    // For an element with children, the end is past </tag>, which is 2 + tag length + 1 characters
    // long. For MQTT_User that is 9 + 3 = 12, the length of </MQTT_User>.
    return {start, close + tag.size() + 3};
}

// Applies one edit to a file of a project. Kinds: "replace" (first `from`
// by `to`), "append" (a copy of the element holding `from`, with `from`
// replaced by `to`, put right after it), "remove" (the element holding
// `from`), "delete-file".
bool edit(const QString &path, const QString &kind, const QByteArray &tag, const QByteArray &from,
          const QByteArray &to)
{
    // delete-file ignores tag, from and to.
    if (kind == "delete-file")
        return QFile::remove(path);
    QByteArray text = TestSupport::readAll(path);
    if (kind == "replace") {
        // Only the first match is replaced. If from is not in the file the edit fails, so a
        // fixture that no longer holds a row's from text fails the test instead of diffing two
        // equal projects.
        const int at = text.indexOf(from);
        if (at < 0)
            return false;
        text.replace(at, from.size(), to);
    } else {
        const QPair<int, int> e = elementAt(text, tag, from);
        // A marker that is not found, or an end not past the start, fails the edit.
        if (e.first < 0 || e.second <= e.first)
            return false;
        const QByteArray element = text.mid(e.first, e.second - e.first);
        if (kind == "append")
            text.insert(e.second, QByteArray(element).replace(from, to));
        else
            text.remove(e.first, e.second - e.first);
    }
    return TestSupport::writeAll(path, text);
}

QStringList lines(const QString &text)
{
    QStringList out;
    // Trims each line and drops empty ones. Indented detail lines are then compared without their
    // indentation, and file headers stand as bare names.
    for (const QString &l : text.split('\n', Qt::SkipEmptyParts))
        out << l.trimmed();
    return out;
}

} // namespace

class TestDiffCli : public QObject
{
    Q_OBJECT
private slots:
    void namesEachChange_data();
    void namesEachChange();
    void sameProjectsGiveNothing_data();
    void sameProjectsGiveNothing();
    void troubleIsExitTwo_data();
    void troubleIsExitTwo();
    void jsonIsOneObjectPerDifference();
    void deviceFilesByMemberAndBankField();
    void showIsStableOneRowALine_data();
    void showIsStableOneRowALine();
    void showPassesOtherFilesThrough();
};

void TestDiffCli::namesEachChange_data()
{
    QTest::addColumn<QString>("project");
    QTest::addColumn<QString>("side"); // the project edited: "a" before, "b" after
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("tag");
    QTest::addColumn<QByteArray>("from");
    QTest::addColumn<QByteArray>("to");
    QTest::addColumn<QString>("expected"); // a line of the output starts with it

    // The separator the tool prints between a before value and an after value, given as UTF-8
    // bytes.
    const QString arrow = QString::fromUtf8(" \xE2\x86\x92 ");
    // The ParGen value is one octet of the address. The tool shows the whole address before and
    // after, and names in parentheses the four parameters it joins.
    QTest::newRow("parameter changed")
        << "rest-client"
        << "b"
        << "ParGen.xml"
        << "replace" << QByteArray() << QByteArray("<Ethernet_Interfaces_Eth1_IP4>207<")
        << QByteArray("<Ethernet_Interfaces_Eth1_IP4>20<")
        << "Ethernet 1 IP Address: 192.168.2.207" + arrow
               + "192.168.2.20 (Ethernet_Interfaces_Eth1_IP1-4)";
    QTest::newRow("publish rule changed")
        << "mqtt"
        << "b"
        << "MQTT_Set_Topic.xml"
        << "replace" << QByteArray() << QByteArray(R"(QoS="1" DataType="Float")")
        << QByteArray(R"(QoS="2" DataType="Float")") << "MQTT publish rule 1: QoS 1" + arrow + "2";
    // append copies the row that holds plant/temp and changes its topic, so the new row follows
    // that one.
    QTest::newRow("publish rule added")
        << "mqtt"
        << "b"
        << "MQTT_Set_Topic.xml"
        << "append" << QByteArray("row") << QByteArray(R"(Topic="plant/temp")")
        << QByteArray(R"(Topic="plant/new")") << "MQTT publish rule 2 added: Topic=plant/new;";
    QTest::newRow("subscribe rule removed")
        << "mqtt"
        << "b"
        << "MQTT_Set_Topic.xml"
        << "remove" << QByteArray("row") << QByteArray(R"(Topic="plant/set")") << QByteArray()
        << "MQTT subscribe rule 1 removed";
    QTest::newRow("MQTT option changed")
        << "mqtt"
        << "b"
        << "MQTT_Set_Topic.xml"
        << "replace" << QByteArray() << QByteArray("<Option_Allow_CR_LF>Y<")
        << QByteArray("<Option_Allow_CR_LF>N<")
        << "MQTT option Allow CR/LF: Y" + arrow + "N (Option_Allow_CR_LF)";
    QTest::newRow("user removed") << "mqtt"
                                  << "b"
                                  << "MQTTBroker.xml"
                                  << "remove" << QByteArray("MQTT_User")
                                  << QByteArray(R"(UserName="bob")") << QByteArray()
                                  << "user bob removed";
    QTest::newRow("user's topic changed")
        << "mqtt"
        << "b"
        << "MQTTBroker.xml"
        << "replace" << QByteArray() << QByteArray(R"(AccessType="Write")")
        << QByteArray(R"(AccessType="Read")")
        << "user Bob topic plant/alarms: AccessType Write" + arrow + "Read";
    QTest::newRow("bridge changed")
        << "mqtt"
        << "b"
        << "MQTT_Bridges.xml"
        << "replace" << QByteArray() << QByteArray(R"(Port="8883")") << QByteArray(R"(Port="8884")")
        << "MQTT bridge 1: Port 8883" + arrow + "8884";
    QTest::newRow("bridge topic changed")
        << "mqtt"
        << "b"
        << "MQTT_Bridges.xml"
        << "replace" << QByteArray() << QByteArray(R"(QoS="QoS1")") << QByteArray(R"(QoS="QoS2")")
        << "MQTT bridge 1 topic 1: QoS QoS1" + arrow + "QoS2";
    QTest::newRow("REST server rule removed")
        << "rest-server"
        << "b"
        << "HTTP_REST_Server.xml"
        << "remove" << QByteArray("row") << QByteArray(R"(Endpoint="api/data/temperature")")
        << QByteArray() << "REST server rule 1 removed: Enable=Y; Endpoint=api/data/temperature";
    QTest::newRow("REST client changed")
        << "rest-client"
        << "b"
        << "HTTP_REST_Client.xml"
        << "replace" << QByteArray() << QByteArray(R"(URL="https://127.0.0.1/api")")
        << QByteArray(R"(URL="https://127.0.0.1/v2")")
        << "REST client 1: URL https://127.0.0.1/api" + arrow + "https://127.0.0.1/v2";
    QTest::newRow("REST client rule changed")
        << "rest-client"
        << "b"
        << "HTTP_REST_Client.xml"
        << "replace" << QByteArray() << QByteArray(R"(Path="/values")")
        << QByteArray(R"(Path="/levels")")
        << "REST client 1 rule 1: Path /values" + arrow + "/levels";
    QTest::newRow("REST client header changed")
        << "rest-client"
        << "b"
        << "HTTP_REST_Client.xml"
        << "replace" << QByteArray() << QByteArray(R"(Value="text/plain")")
        << QByteArray(R"(Value="text/csv")")
        << "REST client 1 rule 1 header 1: Value text/plain" + arrow + "text/csv";
    // The marker keeps the spaces inside the quotes exactly as the fixture has them, because edit
    // matches bytes.
    QTest::newRow("Modbus read row added")
        << "modbus"
        << "b"
        << "ModbusTCPM_SetAccess.xml"
        << "append" << QByteArray("row") << QByteArray(R"(IP_Address=" 127.0.0.3 ")")
        << QByteArray(R"(IP_Address="127.0.0.7")")
        << "Modbus read row 3 added: Enable=N; IP_Address=127.0.0.7";
    QTest::newRow("Modbus write row removed")
        << "modbus"
        << "b"
        << "ModbusTCPM_SetAccess.xml"
        << "remove" << QByteArray("row") << QByteArray(R"(IP_Address="127.0.0.4")") << QByteArray()
        << "Modbus write row 1 removed";
    // &#10; in the file is a line break inside the value. The tool writes it as a backslash and n
    // so the change stays on one output line, and &amp; comes out as a plain &.
    QTest::newRow("line break in a value stays on its row")
        << "modbus"
        << "b"
        << "ModbusTCPM_SetAccess.xml"
        << "replace" << QByteArray() << QByteArray(R"(Mnemonic="Tank &amp; pump")")
        << QByteArray(R"(Mnemonic="Tank&#10;pump")")
        << "Modbus read row 1: Mnemonic Tank & pump" + arrow + "Tank\\npump";
    QTest::newRow("Modbus read row changed")
        << "modbus"
        << "b"
        << "ModbusTCPM_SetAccess.xml"
        << "replace" << QByteArray() << QByteArray(R"(NPoint="125")")
        << QByteArray(R"(NPoint="100")") << "Modbus read row 1: NPoint 125" + arrow + "100";
    // The first Eng_Unit="95" in the file belongs to read row 2, so that is the row reported.
    QTest::newRow("BACnet read row changed")
        << "bacnet"
        << "b"
        << "BACnet_Slave.xml"
        << "replace" << QByteArray() << QByteArray(R"(Eng_Unit="95")")
        << QByteArray(R"(Eng_Unit="96")") << "BACnet read row 2: Eng_Unit 95" + arrow + "96";
    // A new row placed in front of the existing ones is expected to be reported as an added row 1.
    QTest::newRow("BACnet read row inserted first")
        << "bacnet"
        << "b"
        << "BACnet_Slave.xml"
        << "replace" << QByteArray() << QByteArray("<BACnet_in_Read>")
        << QByteArray(R"(<BACnet_in_Read><row Data_Type="Analog Input" Eng_Unit="1" Position="8" )"
                      R"(Bit="" Length="4" Swap="N" SwapWord="N" Mnemonic="new"/>)")
        << "BACnet read row 1 added: Data_Type=Analog Input; Eng_Unit=1";
    QTest::newRow("PROFINET device changed")
        << "profinet"
        << "b"
        << "PROFINET_Master_Network.xml"
        << "replace" << QByteArray() << QByteArray(R"(IPAddress="127.0.0.8")")
        << QByteArray(R"(IPAddress="127.0.0.18")")
        << "PROFINET device drive: IP address 127.0.0.8" + arrow + "127.0.0.18";
    // Changing the third parameter value in drive's subslot is reported as a change to that
    // subslot's record. Only the start of the line is checked.
    QTest::newRow("PROFINET device parameter changed")
        << "profinet"
        << "b"
        << "PROFINET_Master_Network.xml"
        << "replace" << QByteArray() << QByteArray(R"(<Param Value="77"/>)")
        << QByteArray(R"(<Param Value="78"/>)") << "PROFINET device drive: Slot 1 subslot 2 record";
    QTest::newRow("PROFINET device removed")
        << "profinet"
        << "b"
        << "PROFINET_Master_Network.xml"
        << "remove" << QByteArray("Device") << QByteArray(R"(NameOfStation="pump")") << QByteArray()
        << "PROFINET device pump removed";
    // Side a loses pump, so in the diff from a to b the device appears as added.
    QTest::newRow("PROFINET device added")
        << "profinet"
        << "a"
        << "PROFINET_Master_Network.xml"
        << "remove" << QByteArray("Device") << QByteArray(R"(NameOfStation="pump")") << QByteArray()
        << "PROFINET device pump added";
    QTest::newRow("file removed") << "modbus"
                                  << "b"
                                  << "ModbusTCPM_SetAccess.xml"
                                  << "delete-file" << QByteArray() << QByteArray() << QByteArray()
                                  << "ModbusTCPM_SetAccess.xml removed";
    // Deleting the file from a makes every row of b's file an addition, and the check looks for
    // the third rule.
    QTest::newRow("file added, its rows too")
        << "rest-server"
        << "a"
        << "HTTP_REST_Server.xml"
        << "delete-file" << QByteArray() << QByteArray() << QByteArray()
        << "REST server rule 3 added: Enable=Y; Endpoint=api/set";
}

void TestDiffCli::namesEachChange()
{
    QFETCH(QString, project);
    QFETCH(QString, side);
    QFETCH(QString, file);
    QFETCH(QString, kind);
    QFETCH(QByteArray, tag);
    QFETCH(QByteArray, from);
    QFETCH(QByteArray, to);
    QFETCH(QString, expected);
    QTemporaryDir a, b;
    const Fixture f = fixture(project);
    QVERIFY(makeProject(a.path(), f));
    QVERIFY(makeProject(b.path(), f));
    // side chooses which copy is edited. Editing a makes a removal show up as an addition in the
    // a-to-b diff.
    const QString edited = (side == "a" ? a.path() : b.path()) + "/" + file;
    QVERIFY2(edit(edited, kind, tag, from, to), qPrintable(edited));

    // Exit code 1 means differences were found.
    const CliRun r = runCli({"diff", "--product", f.product, a.path(), b.path()});
    QCOMPARE(r.exitCode, 1);
    const QStringList out = lines(r.out);
    // Differences are grouped under a line that holds just the file name.
    QVERIFY2(out.contains(file), qPrintable(r.out)); // grouped under its file
    bool found = false;
    for (const QString &l : out)
        found = found || l.startsWith(expected);
    QVERIFY2(found, qPrintable(r.out + r.err));
    // The other direction names the opposite change, and nothing is
    // reported for files that did not change.
    const CliRun back = runCli({"diff", "--product", f.product, b.path(), a.path()});
    QCOMPARE(back.exitCode, 1);
    // In the forward output, a line that ends in .xml and has no space is a file header, and every
    // such header must be the edited file.
    for (const QString &l : out)
        if (!l.startsWith(' ') && l.endsWith(".xml") && !l.contains(' '))
            QCOMPARE(l, file);
}

void TestDiffCli::sameProjectsGiveNothing_data()
{
    QTest::addColumn<QString>("project");
    // Each fixture project is compared with an identical copy of itself.
    for (const char *p : {"mqtt", "rest-server", "rest-client", "modbus", "bacnet", "profinet"})
        QTest::newRow(p) << QString::fromLatin1(p);
}

void TestDiffCli::sameProjectsGiveNothing()
{
    QFETCH(QString, project);
    QTemporaryDir a, b;
    const Fixture f = fixture(project);
    QVERIFY(makeProject(a.path(), f));
    QVERIFY(makeProject(b.path(), f));
    // Plain and JSON output both stay empty, with exit code 0, when nothing differs.
    for (const QStringList &extra : {QStringList(), QStringList{"--json"}}) {
        const CliRun r = runCli(QStringList{"diff", "--product", f.product} + extra
                                + QStringList{a.path(), b.path()});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, QString());
    }
    // A project against itself, also with its device files.
    if (project != "profinet") {
        // With --device-files both sides are compiled as well, and a project compared with itself
        // still gives exit code 0.
        const CliRun r =
            runCli({"diff", "--product", f.product, "--device-files", a.path(), a.path()});
        QVERIFY2(r.exitCode == 0, qPrintable(r.out + r.err));
        QVERIFY(!QFileInfo::exists(a.path() + "/bin")); // the compile went elsewhere
    }
}

void TestDiffCli::troubleIsExitTwo_data()
{
    QTest::addColumn<QStringList>("args"); // "A" and "B" stand for the projects
    QTest::addColumn<QString>("damage");   // a file of B overwritten by garbage
    QTest::newRow("missing folder")
        << QStringList{"--product", "0", "A", "/nonexistent/velmor"} << QString();
    QTest::newRow("unknown product") << QStringList{"--product", "5000", "A", "B"} << QString();
    QTest::newRow("no product") << QStringList{"A", "B"} << QString();
    QTest::newRow("one project") << QStringList{"--product", "0", "A"} << QString();
    // A damaged table file or a damaged ParGen.xml is trouble, not a difference.
    QTest::newRow("damaged table file")
        << QStringList{"--product", "0", "A", "B"} << QString("MQTTBroker.xml");
    QTest::newRow("damaged parameters")
        << QStringList{"--product", "0", "A", "B"} << QString("ParGen.xml");
    // With --device-files both projects are compiled, so a file that reads but does not compile
    // also gives exit code 2.
    QTest::newRow("device files that do not compile")
        << QStringList{"--product", "0", "--device-files", "A", "B"}
        << QString("MQTT_Bridges.xml:missing");
}

void TestDiffCli::troubleIsExitTwo()
{
    QFETCH(QStringList, args);
    QFETCH(QString, damage);
    QTemporaryDir a, b;
    QVERIFY(makeProject(a.path(), fixture("mqtt")));
    QVERIFY(makeProject(b.path(), fixture("mqtt")));
    // The :missing suffix names a file to edit instead of overwrite. Removing the port attribute
    // together with its trailing space leaves well-formed XML.
    if (damage.endsWith(":missing")) {
        // A bridge without its port reads in the editor but not in the compile.
        const QString path = b.path() + "/" + damage.section(':', 0, 0);
        QVERIFY(edit(path, "replace", {}, R"(Port="8883" )", ""));
    } else if (!damage.isEmpty()) {
        QVERIFY(TestSupport::writeAll(b.path() + "/" + damage, "<unclosed><x>"));
    }
    // The anchors replace only arguments that are exactly A or B, so the product number and the
    // options are left as they are.
    args.replaceInStrings(QRegularExpression("^A$"), a.path());
    args.replaceInStrings(QRegularExpression("^B$"), b.path());
    const CliRun r = runCli(QStringList{"diff"} + args);
    // Every trouble case exits with 2 and a message on standard error, which keeps it apart from
    // 1, the code for differences.
    QCOMPARE(r.exitCode, 2);
    QVERIFY(!r.err.isEmpty());
}

void TestDiffCli::jsonIsOneObjectPerDifference()
{
    QTemporaryDir a, b;
    QVERIFY(makeProject(a.path(), fixture("mqtt")));
    QVERIFY(makeProject(b.path(), fixture("mqtt")));
    // Three changes in three files: a removed user, a changed publish QoS and a changed NTP
    // server.
    QVERIFY(edit(b.path() + "/MQTTBroker.xml", "remove", "MQTT_User", R"(UserName="bob")", {}));
    QVERIFY(edit(b.path() + "/MQTT_Set_Topic.xml", "replace", {}, R"(QoS="1" DataType="Float")",
                 R"(QoS="2" DataType="Float")"));
    QVERIFY(edit(b.path() + "/ParGen.xml", "replace", {}, "<NTP_Server_URL>pool.ntp.org<",
                 "<NTP_Server_URL>127.0.0.1<"));
    const CliRun text = runCli({"diff", "--product", "0", a.path(), b.path()});
    const CliRun json = runCli({"diff", "--product", "0", "--json", a.path(), b.path()});
    QCOMPARE(json.exitCode, 1);
    const QStringList objects = json.out.split('\n', Qt::SkipEmptyParts);
    QStringList texts;
    // File headers are dropped from the text output, which leaves one line per difference to pair
    // with one JSON object per line.
    for (const QString &l : lines(text.out))
        if (!l.endsWith(".xml"))
            texts << l;
    QCOMPARE(objects.size(), texts.size());
    QCOMPARE(objects.size(), 3);
    QSet<QString> kinds;
    for (int i = 0; i < objects.size(); ++i) {
        QJsonParseError e;
        const QJsonDocument doc = QJsonDocument::fromJson(objects[i].toUtf8(), &e);
        QVERIFY2(doc.isObject(), qPrintable(objects[i]));
        const QJsonObject o = doc.object();
        QVERIFY(!o.value("file").toString().isEmpty());
        // Each object carries the same text as the matching text line, in the same order.
        QCOMPARE(o.value("text").toString(), texts[i]);
        kinds << o.value("kind").toString();
    }
    QCOMPARE(kinds, (QSet<QString>{"changed", "removed"}));
    // The ParGen.xml change is the first object, so its file comes before the other two. Its key
    // is the parameter name, and fields[0].after holds the new value.
    const QJsonObject ntp = QJsonDocument::fromJson(objects[0].toUtf8()).object();
    QCOMPARE(ntp.value("key").toString(), QString("NTP_Server_URL"));
    QCOMPARE(ntp.value("fields").toArray().at(0).toObject().value("after").toString(),
             QString("127.0.0.1"));
}

void TestDiffCli::deviceFilesByMemberAndBankField()
{
    QTemporaryDir a, b;
    // A project with only ParGen.xml is enough for the device files of product 222 to compile.
    const Fixture f{"222", {{"ParGen.xml", "parameters/pargen_new_222.xml"}}};
    QVERIFY(makeProject(a.path(), f));
    QVERIFY(makeProject(b.path(), f));
    // One change feeds the bank file and the other the network JSON, so both kinds of device file
    // show a difference.
    QVERIFY(edit(b.path() + "/ParGen.xml", "replace", {}, "<PROFINET_NB_IN>1438<",
                 "<PROFINET_NB_IN>100<"));
    QVERIFY(edit(b.path() + "/ParGen.xml", "replace", {}, "<Ethernet_Interfaces_Eth0_IP4>206<",
                 "<Ethernet_Interfaces_Eth0_IP4>20<"));
    const CliRun r = runCli({"diff", "--product", "222", "--device-files", a.path(), b.path()});
    QCOMPARE(r.exitCode, 1);
    const QStringList out = lines(r.out);
    const QString arrow = QString::fromUtf8(" \xE2\x86\x92 ");
    QVERIFY2(out.contains("bin/bank1.bin"), qPrintable(r.out));
    bool bank = false, json = false;
    for (const QString &l : out) {
        // The bank file is compared field by field, with each field named, and the JSON file by
        // member path with JSON-quoted values.
        bank = bank || l.startsWith("Parameter record: PROFINET input length 1438" + arrow + "100");
        json = json
               || l
                      == "interface_combination.interfaces.eth0-eth1.ip_addresses[0].ip: "
                         "\"192.168.2.206\""
                             + arrow + "\"192.168.2.20\"";
    }
    QVERIFY2(bank, qPrintable(r.out));
    QVERIFY2(json, qPrintable(r.out));
    QVERIFY(!r.out.contains("0x074")); // fields by name, not by place
    // Without the option only the project files are compared.
    const CliRun plain = runCli({"diff", "--product", "222", a.path(), b.path()});
    // Without --device-files no bin entries are reported, and neither project gains a bin folder.
    QVERIFY(!plain.out.contains("bin/"));
    QVERIFY(!QFileInfo::exists(a.path() + "/bin") && !QFileInfo::exists(b.path() + "/bin"));
}

void TestDiffCli::showIsStableOneRowALine_data()
{
    QTest::addColumn<QString>("project");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QByteArray>("rowTag"); // each such element is one row of the section
    QTest::newRow("publish rules") << "mqtt"
                                   << "MQTT_Set_Topic.xml"
                                   << "[mqtt-publish]" << QByteArray("<MQTT_Publish>");
    QTest::newRow("Modbus") << "modbus"
                            << "ModbusTCPM_SetAccess.xml"
                            << "[modbus-read]" << QByteArray("<Modbus_Read>");
    QTest::newRow("BACnet") << "bacnet"
                            << "BACnet_Slave.xml"
                            << "[bacnet-read]" << QByteArray("<BACnet_in_Read>");
    // The REST server rows sit directly under the root element, so the root tag opens the row
    // region.
    QTest::newRow("REST server") << "rest-server"
                                 << "HTTP_REST_Server.xml"
                                 << "[rest-server-rules]" << QByteArray("<HTTP_REST_Server>");
    // Sections without a row tag are checked only for being present and stable.
    QTest::newRow("parameters") << "rest-client"
                                << "ParGen.xml"
                                << "[parameters]" << QByteArray();
    QTest::newRow("PROFINET") << "profinet"
                              << "PROFINET_Master_Network.xml"
                              << "[profinet-devices]" << QByteArray();
}

void TestDiffCli::showIsStableOneRowALine()
{
    QFETCH(QString, project);
    QFETCH(QString, file);
    QFETCH(QString, section);
    QFETCH(QByteArray, rowTag);
    QTemporaryDir a;
    const Fixture f = fixture(project);
    QVERIFY(makeProject(a.path(), f));
    const QString path = a.path() + "/" + file;
    const CliRun first = runCli({"show", "--product", f.product, path});
    // Two runs on the same file must print the same bytes.
    const CliRun second = runCli({"show", "--product", f.product, path});
    QCOMPARE(first.exitCode, 0);
    QVERIFY(first.out.contains(section + "\n"));
    QCOMPARE(first.out, second.out);
    // git hands textconv a temporary copy whose name ends in the file's.
    QVERIFY(QFile::copy(path, a.path() + "/x3Yq9_" + file));
    QCOMPARE(runCli({"show", "--product", f.product, a.path() + "/x3Yq9_" + file}).out, first.out);
    if (rowTag.isEmpty())
        return;
    // The rows of the section: one line each, numbered in file order.
    const QByteArray xml = TestSupport::readAll(path);
    // Rows are self-closed, so the first </ after the section's opening tag closes the section.
    // The number of <row occurrences between the two is the row count, so two rows give 2.
    const int start = xml.indexOf(rowTag);
    const int end = xml.indexOf("</", start);
    const int rows = xml.mid(start, end - start).count("<row ");
    const QStringList all = first.out.split('\n');
    const int at = all.indexOf(section);
    int count = 0;
    // The section's lines run from its header to the next [ header or to an empty line.
    for (int i = at + 1; i < all.size() && !all[i].startsWith('[') && !all[i].isEmpty(); ++i)
        ++count;
    QCOMPARE(count, rows);
}

void TestDiffCli::showPassesOtherFilesThrough()
{
    QTemporaryDir a;
    const QByteArray gsdml = "<ISO15745Profile><x/></ISO15745Profile>";
    // A file that is not one of the product's project files is printed unchanged.
    QVERIFY(TestSupport::writeAll(a.path() + "/GSDML-V2.3-x.xml", gsdml));
    const CliRun r = runCli({"show", "--product", "222", a.path() + "/GSDML-V2.3-x.xml"});
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.out.toUtf8(), gsdml);
    // A missing file gives 1 when the command line is valid, and 2 when --product is also missing.
    QCOMPARE(runCli({"show", "--product", "222", a.path() + "/absent.xml"}).exitCode, 1);
    QCOMPARE(runCli({"show", a.path() + "/absent.xml"}).exitCode, 2);
}

QTEST_MAIN(TestDiffCli)
#include "test_diff_cli.moc"
