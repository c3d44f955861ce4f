/*
 * Tests Compile_Device_Files, which turns a project for a product type into device files in its
 * bin folder and returns a CompileResult holding ok, a message and the paths written.
 * CompileFixture(type, fixture) sets up a temporary project, copying a fixture's project folder
 * when one is named, supplies the compiler input through input(), and records in f.messages what
 * is shown to the user. The cases check the file set and order for each type, JSON output against
 * golden files, refusal of types without a compile path, that a failure at any stage writes none
 * of the files, and missing or blocked project and bin folders.
 */
#include "compile_fixture.h"
#include "device_compiler.h"
#include "par_gen.h"

#include <QtTest>

class TestDeviceCompiler : public QObject
{
    Q_OBJECT
private slots:
    void dispatch_data();
    void dispatch();
    void typesWithoutCompilePath_data();
    void typesWithoutCompilePath();
    void brokerFailureStopsBeforeClientAndBanks_data();
    void brokerFailureStopsBeforeClientAndBanks();
    void clientFailureWritesNothing();
    void numberFieldRefusesTheCompile();
    void refusedParametersStopTheCompile_data();
    void refusedParametersStopTheCompile();
    void missingBinFolderIsCreated();
    void binFolderThatCannotBeCreated();
    void bankFailureFailsTheCompile();
    void noProjectOrMissingFolder();
    void otherFilesAreLeftAlone();
};

// The files column gives the exact order result.written must report. MQTT types 0, 7, 9 and 23
// write the three MQTT files and then their banks; 103 writes the REST server set and two banks;
// 222 writes the REST client set and one bank. The "new project" rows use fixtures that have no
// project folder.
void TestDeviceCompiler::dispatch_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QStringList>("files");
    const QStringList mqtt{"network.json", "mqttBroker.json", "mqttClientConverter.json"};
    QTest::newRow("0 MQTT broker") << 0 << "mqtt" << mqtt;
    QTest::newRow("0 new project") << 0 << "mqtt_new" << mqtt;
    QTest::newRow("7 Modbus TCP slave") << 7 << "mqtt" << mqtt + QStringList{"bank1.bin"};
    QTest::newRow("9 BACnet slave") << 9 << "mqtt" << mqtt + QStringList{"bank1.bin", "bank2.bin"};
    QTest::newRow("23 PROFINET / MQTT") << 23 << "mqtt" << mqtt + QStringList{"bank1.bin"};
    QTest::newRow("103 Modbus master / REST server")
        << 103 << "http_server"
        << QStringList{"network.json", "httpServerConverter.json", "webserver.json", "bank1.bin",
                       "bank2.bin"};
    QTest::newRow("103 new project") << 103 << "http_server_new"
                                     << QStringList{"network.json", "httpServerConverter.json",
                                                    "webserver.json", "bank1.bin", "bank2.bin"};
    QTest::newRow("222 PROFINET / REST client")
        << 222 << "http_client"
        << QStringList{"network.json", "httpClientConverter.json", "bank1.bin"};
    QTest::newRow("222 new project")
        << 222 << "http_client_new"
        << QStringList{"network.json", "httpClientConverter.json", "bank1.bin"};
}

void TestDeviceCompiler::dispatch()
{
    QFETCH(int, type);
    QFETCH(QString, fixture);
    QFETCH(QStringList, files);
    // A fixture without a project folder is passed as an empty name, so no project is copied,
    // while its goldens still come from fixture/expected.
    const bool hasProject = QFileInfo::exists(CompileFixture::source(fixture + "/project"));
    CompileFixture f(type, hasProject ? fixture : QString());
    const CompileResult result = Compile_Device_Files(f.input());
    QVERIFY2(result.ok, qPrintable(result.message));
    QVERIFY(result.message.isEmpty());
    QVERIFY(f.messages.shown.isEmpty());
    QStringList expected;
    for (const QString &name : files)
        expected << f.bin(name);
    // Full paths, in order, must match exactly.
    QCOMPARE(result.written, expected);
    for (const QString &name : files) {
        QVERIFY2(f.exists(name), qPrintable(name));
        // Only JSON files are compared with goldens; bank files are checked by size below.
        if (name.endsWith(".json"))
            QCOMPARE(f.output(name), CompileFixture::golden(fixture + "/expected/" + name));
    }
    // The count of files in bin equals the expected list, so nothing else was written.
    QCOMPARE(QDir(f.ctx.workspace.binFolder()).entryList(QDir::Files).size(), files.size());
    if (files.contains("bank1.bin"))
        QCOMPARE(f.output("bank1.bin").size(), 2048);
}

void TestDeviceCompiler::typesWithoutCompilePath_data()
{
    QTest::addColumn<int>("type");
    for (int type : {1, 6, 8, 22, 27, 100, 104, 106, 200, 221, 231, 999})
        QTest::newRow(qPrintable(QString::number(type))) << type;
}

void TestDeviceCompiler::typesWithoutCompilePath()
{
    QFETCH(int, type);
    // Even with a complete MQTT fixture these types are refused: no files, a non-empty message,
    // and nothing shown to the user.
    CompileFixture f(type, "mqtt");
    const CompileResult result = Compile_Device_Files(f.input());
    QVERIFY(!result.ok);
    QVERIFY(result.written.isEmpty());
    QVERIFY(!result.message.isEmpty());
    QVERIFY(f.messages.shown.isEmpty());
    QVERIFY(QDir(f.ctx.workspace.binFolder()).entryList(QDir::Files).isEmpty());
    // Not even a missing project folder is reported for such a type.
    f.ctx.workspace.Path_Project = f.dir.path() + "/gone";
    f.ctx.workspace.Set_Files();
    QVERIFY(!Compile_Device_Files(f.input()).ok);
    QVERIFY(f.messages.shown.isEmpty());
}

void TestDeviceCompiler::brokerFailureStopsBeforeClientAndBanks_data()
{
    QTest::addColumn<int>("type");
    QTest::newRow("0") << 0;
    QTest::newRow("7") << 7;
    QTest::newRow("9") << 9;
    QTest::newRow("23") << 23;
}

void TestDeviceCompiler::brokerFailureStopsBeforeClientAndBanks()
{
    QFETCH(int, type);
    CompileFixture f(type, "mqtt");
    // An MQTT_Bridges_Topics root with no content is expected to fail the broker stage.
    f.write("MQTT_Bridges.xml", "<MQTT_Bridges_Topics/>");
    const CompileResult result = Compile_Device_Files(f.input());
    QVERIFY(!result.ok);
    QCOMPARE(f.messages.texts(), QStringList{"Error in MQTT Broker JSon"});
    // A failed compile writes none of its files (bin keeps the earlier set).
    QCOMPARE(result.written, QStringList());
    // The shown message is the short stage name; the returned message adds the file that failed.
    QVERIFY(result.message.startsWith("Error in MQTT Broker JSon: MQTT_Bridges.xml"));
    // network.json, which comes before the broker file in the order, is absent as well.
    for (const char *name :
         {"network.json", "mqttBroker.json", "mqttClientConverter.json", "bank1.bin", "bank2.bin"})
        QVERIFY2(!f.exists(QLatin1String(name)), name);
}

void TestDeviceCompiler::clientFailureWritesNothing()
{
    CompileFixture f(7, "mqtt");
    // An empty MQTT_Publish with no MQTT_Subscribe fails the client stage; the network and broker
    // files, which come earlier, are not written either.
    f.write("MQTT_Set_Topic.xml", "<MQTT_Set_Topic><MQTT_Publish/></MQTT_Set_Topic>");
    const CompileResult result = Compile_Device_Files(f.input());
    QVERIFY(!result.ok);
    QCOMPARE(f.messages.texts(), QStringList{"Error in MQTT Client JSon"});
    QCOMPARE(result.written, QStringList());
    QVERIFY(!f.exists("network.json"));
    QVERIFY(!f.exists("mqttBroker.json"));
    QVERIFY(!f.exists("mqttClientConverter.json"));
    QVERIFY(!f.exists("bank1.bin"));
}

void TestDeviceCompiler::numberFieldRefusesTheCompile()
{
    CompileFixture f(0, "mqtt");
    // Dimension holds "four"; the same full text is returned and shown.
    f.write("MQTT_Set_Topic.xml",
            "<MQTT_Set_Topic><MQTT_Publish><row Topic=\"a\" Retained=\"N\" QoS=\"1\" "
            "Dimension=\"four\"/></MQTT_Publish><MQTT_Subscribe/></MQTT_Set_Topic>");
    const CompileResult result = Compile_Device_Files(f.input());
    QVERIFY(!result.ok);
    const QString message = "mqttClientConverter.json not written: MQTT_Set_Topic.xml, publish "
                            "row 1, field \"Dimension\" must be a number but holds \"four\".";
    QCOMPARE(result.message, message);
    QCOMPARE(f.messages.texts(), QStringList{message});
    QVERIFY(!f.exists("mqttClientConverter.json"));
}

void TestDeviceCompiler::refusedParametersStopTheCompile_data()
{
    QTest::addColumn<int>("type");
    for (int type : {0, 7, 9, 23, 103, 222})
        QTest::addRow("%d", type) << type;
}

// A parameter file edited outside the program with a value the editor
// refuses (an address octet of 300) never reaches the device files.
void TestDeviceCompiler::refusedParametersStopTheCompile()
{
    QFETCH(int, type);
    // No fixture is copied. The editor's defaults for the type are saved and must compile first,
    // then bin is emptied and the messages are cleared, so that the second compile is judged on
    // its own.
    CompileFixture f(type);
    QVERIFY(ParGenFile::save(ParGenValues::newProject(type), f.ctx.workspace.File_ParGen));
    QVERIFY2(Compile_Device_Files(f.input()).ok, "the editor's own defaults compile");
    QDir(f.ctx.workspace.binFolder()).removeRecursively();
    QDir().mkpath(f.ctx.workspace.binFolder());
    f.messages.clear();

    QByteArray xml = TestSupport::readAll(f.ctx.workspace.File_ParGen);
    // Everything from the opening tag up to the closing one is replaced by the tag followed by
    // 300, so the closing tag stays and the element's value becomes "300".
    const int start = xml.indexOf("<Ethernet_Interfaces_Eth0_IP4>");
    QVERIFY(start >= 0);
    const int end = xml.indexOf("</Ethernet_Interfaces_Eth0_IP4>", start);
    xml.replace(start, end - start, "<Ethernet_Interfaces_Eth0_IP4>300");
    QVERIFY(TestSupport::writeAll(f.ctx.workspace.File_ParGen, xml));

    const CompileResult result = Compile_Device_Files(f.input());
    QVERIFY(!result.ok);
    // Exactly one error is shown, the returned message contains it, and bin stays empty.
    QCOMPARE(f.messages.shown.size(), 1);
    QCOMPARE(f.messages.shown[0].icon, MessageSink::Icon::Error);
    QVERIFY2(result.message.contains(f.messages.last()), qPrintable(result.message));
    QVERIFY(QDir(f.ctx.workspace.binFolder()).isEmpty());
}

void TestDeviceCompiler::missingBinFolderIsCreated()
{
    CompileFixture f(222, "http_client");
    // With bin removed, the compile creates it and writes the same golden output.
    QVERIFY(QDir(f.ctx.workspace.binFolder()).removeRecursively());
    const CompileResult result = Compile_Device_Files(f.input());
    QVERIFY2(result.ok, qPrintable(result.message));
    QCOMPARE(f.output("httpClientConverter.json"),
             CompileFixture::golden("http_client/expected/httpClientConverter.json"));
}

void TestDeviceCompiler::binFolderThatCannotBeCreated()
{
    CompileFixture f(0);
    QVERIFY(QDir(f.ctx.workspace.binFolder()).removeRecursively());
    // No fixture is copied, and a plain file named bin blocks the folder; the one shown message is
    // also the returned message.
    QVERIFY(f.write("bin", "a file where the folder belongs"));
    const CompileResult result = Compile_Device_Files(f.input());
    QVERIFY(!result.ok);
    QVERIFY(result.written.isEmpty());
    QCOMPARE(f.messages.shown.size(), 1);
    QVERIFY2(f.messages.last().startsWith("Cannot create the folder"),
             qPrintable(f.messages.last()));
    QCOMPARE(result.message, f.messages.last());
}

void TestDeviceCompiler::bankFailureFailsTheCompile()
{
    CompileFixture f(222, "http_client");
    // A folder in the place of the bank file makes it impossible to write.
    QVERIFY(QDir().mkpath(f.bin("bank1.bin")));
    const CompileResult result = Compile_Device_Files(f.input());
    QVERIFY(!result.ok);
    QCOMPARE(result.written, QStringList());
    QVERIFY(!f.exists("network.json"));
    QCOMPARE(f.messages.shown.size(), 1);
    QVERIFY2(f.messages.last().contains("bank1.bin"), qPrintable(f.messages.last()));
    QCOMPARE(result.message, f.messages.last());
}

void TestDeviceCompiler::noProjectOrMissingFolder()
{
    CompileFixture f(222);
    // With no project the compile fails silently; with a path to a missing folder it shows one
    // message and does not create the folder.
    f.ctx.workspace.Path_Project.clear();
    f.ctx.workspace.Set_Files();
    CompileResult result = Compile_Device_Files(f.input());
    QVERIFY(!result.ok);
    QVERIFY(f.messages.shown.isEmpty());

    f.ctx.workspace.Path_Project = f.dir.path() + "/gone";
    f.ctx.workspace.Set_Files();
    result = Compile_Device_Files(f.input());
    QVERIFY(!result.ok);
    QCOMPARE(f.messages.shown.size(), 1);
    QVERIFY(!QFileInfo::exists(f.dir.path() + "/gone"));
}

void TestDeviceCompiler::otherFilesAreLeftAlone()
{
    CompileFixture f(0, "mqtt");
    // Type 0 does not produce webserver.json, so the old one stays; network.json is produced, so
    // it is replaced with the golden output.
    f.write("bin/webserver.json", "old");
    f.write("bin/network.json", "old network");
    QVERIFY(Compile_Device_Files(f.input()).ok);
    QCOMPARE(f.output("webserver.json"), QByteArray("old"));
    QCOMPARE(f.output("network.json"), CompileFixture::golden("mqtt/expected/network.json"));
}

QTEST_GUILESS_MAIN(TestDeviceCompiler)
#include "test_device_compiler.moc"
