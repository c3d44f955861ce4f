/*
 * Exercises the MQTT bridges configuration without a display: loading and saving the bridges XML
 * file, the Check_Data check, the file-level check, and the two table models that edit the bridge
 * list and one bridge's topics. Helpers build a bridge with the fields the checks ask for and a
 * topic with fixed direction and QoS, so each test changes only the field it is about. Each
 * data-driven slot pairs a _data function that adds rows with a body that QFETCHes them, and
 * QtTest runs the body once per row. A load returns both the parsed config and an error text, and
 * several tests show that a failed load keeps what it read before the failure.
 */
#include "language_table.h"
#include "mqtt_bridges.h"
#include "mqtt_bridges_checks.h"
#include "mqtt_bridges_tables.h"
#include "row_operations.h"
#include "test_support.h"

#include <QAbstractItemModelTester>
#include <QTemporaryDir>
#include <QtTest>

using namespace MqttBridgesTables;

// The bridges file, the OK check and the two tables, without a display.
class TestMqttBridges : public QObject
{
    Q_OBJECT
private slots:
    void newProjectFile();
    void roundTripIsByteIdentical();
    void booleanTexts_data();
    void booleanTexts();
    void brokenFilesKeepWhatWasRead_data();
    void brokenFilesKeepWhatWasRead();
    void topicsPastTheTableAreKept();
    void checks_data();
    void checks();
    void fileCheckRefusesABridgeWithoutAddress();
    void tlsMakesCertificateCellsEditable();
    void topicTableFollowsTheBridge();

private:
    // Passed to Check_Data and checkMqttBridgesFile, which take their message texts from it; the
    // expected strings in these tests are the texts those calls return.
    LanguageTable m_language;
};

namespace {
// Fills address, port, version, keep-alive and remote client ID; the "valid" row of checks_data
// shows that this is enough to pass Check_Data. TLS, user, password and certificates stay at their
// defaults.
TBridge bridge(const QString &address = QStringLiteral("127.0.0.1"))
{
    TBridge b;
    b.fAddress = address;
    b.fPort = "1883";
    b.fVersion = "MQTTV311";
    b.fKeepAlive = "60";
    b.fRemoteIDClient = "gw";
    return b;
}

// An enabled topic is checked for local topic, remote topic, direction and QoS. Fixing direction
// IN and QoS0 here leaves only the two topic texts to vary, and enable false gives a topic the
// checks skip.
TBridgeTopic topic(const QString &local, const QString &remote = QStringLiteral("r/"),
                   bool enable = true)
{
    TBridgeTopic t;
    t.fEnable = enable;
    t.fLocalTopic = local;
    t.fRemoteTopic = remote;
    t.fDirection = "IN";
    t.fQoS = "QoS0";
    return t;
}

// Uses the file name the loader puts in its errors, so the "not well-formed" row can look for it
// in the error text.
QString writeFile(const QTemporaryDir &dir, const QByteArray &bytes)
{
    const QString path = dir.filePath(QStringLiteral("MQTT_Bridges.xml"));
    TestSupport::writeAll(path, bytes);
    return path;
}
} // namespace

// A missing file is not an error: the loader starts from one default-constructed bridge.
void TestMqttBridges::newProjectFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("MQTT_Bridges.xml"));
    const MqttBridgesLoad loaded = Load_MQTT_Bridges_Configuration(path);
    QVERIFY(loaded.error.isEmpty());
    QCOMPARE(loaded.config.Bridge_List.size(), 1);
    QCOMPARE(loaded.config.Bridge_List[0], TBridge());
    // A bridge with an empty address is not checked at all, so the default config passes with an
    // empty message.
    QCOMPARE(Check_Data(loaded.config, m_language), QString());
    QVERIFY(Save_MQTT_Bridges_Configuration(loaded.config, path));
    // The default bridge is not written as an MQTT_Bridge element, leaving an empty MQTT_Bridges
    // inside the root, followed by the version comment.
    QCOMPARE(TestSupport::readAll(path),
             QByteArray("<MQTT_Bridges_Topics><MQTT_Bridges/></MQTT_Bridges_Topics>"
                        "<!--SW_VERSION = 1.000-->"));
}

// Reads the shared sample file and checks a few parsed fields. Generating XML from it, then
// saving, reloading and saving again, must each reproduce the sample byte for byte.
void TestMqttBridges::roundTripIsByteIdentical()
{
    const QString source = TestSupport::dataPath(QStringLiteral("mqtt/MQTT_Bridges.xml"));
    const MqttBridgesLoad loaded = Load_MQTT_Bridges_Configuration(source);
    QVERIFY2(loaded.error.isEmpty(), qPrintable(loaded.error));
    const QVector<TBridge> &list = loaded.config.Bridge_List;
    QCOMPARE(list.size(), 2);
    QVERIFY(list[0].fEnTLS && list[0].fCleanSession && !list[0].fRetain);
    // The password holds an ampersand, so the byte comparisons below only pass if the writer
    // escapes it the way the sample does.
    QCOMPARE(list[0].fPassword, QStringLiteral("p&w"));
    QCOMPARE(list[0].topics().size(), 2);
    QVERIFY(!list[0].topics()[1].fEnable);
    QVERIFY(list[1].fUnsecure && list[1].fRetain && !list[1].fEnTLS);
    // A disabled topic without a remote topic and TLS off with any
    // certificate names pass.
    QCOMPARE(Check_Data(loaded.config, m_language), QString());
    // Compared before any save, so the writer's attribute order and escaping must match the sample
    // exactly.
    QCOMPARE(MQTT_Bridges_XML(loaded.config), TestSupport::readAll(source));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("MQTT_Bridges.xml"));
    QVERIFY(Save_MQTT_Bridges_Configuration(loaded.config, path));
    const MqttBridgesLoad again = Load_MQTT_Bridges_Configuration(path);
    // Reloading the saved file gives a bridge list equal to the first load, so the save loses no
    // field that TBridge equality compares.
    QCOMPARE(again.config.Bridge_List, list);
    QVERIFY(Save_MQTT_Bridges_Configuration(again.config, path));
    QCOMPARE(TestSupport::readAll(path), TestSupport::readAll(source));
}

// TRUE and "true " both read as true, so letter case and the trailing blank are ignored. FALSE and
// Y, like any other text shown, read as false.
void TestMqttBridges::booleanTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("on");
    QTest::newRow("TRUE") << "TRUE" << true;
    QTest::newRow("true with blank") << "true " << true;
    QTest::newRow("FALSE") << "FALSE" << false;
    QTest::newRow("Y") << "Y" << false;
}

void TestMqttBridges::booleanTexts()
{
    QFETCH(QString, text);
    QFETCH(bool, on);
    QTemporaryDir dir;
    // The one text fills every boolean attribute of the bridge and of its topic, so a single row
    // tests all five readings at once.
    const QString xml =
        QStringLiteral(
            "<MQTT_Bridges_Topics><MQTT_Bridges><MQTT_Bridge Address=\"a\" Port=\"1\" "
            "Version=\"v\" CleanSession=\"%1\" KeepAlive=\"1\" Retain=\"%1\" Unsecure=\"%1\" "
            "RemoteIDClient=\"c\" User=\"\" Password=\"\" EnTLS=\"%1\" CACert=\"\" "
            "ClientCert=\"\" PrivateKey=\"\" Mnemonic=\"\"><MQTT_Topics><MQTT_Topic "
            "Enable=\"%1\" LocalTopic=\"l\" RemoteTopic=\"r\" Direction=\"IN\" QoS=\"QoS0\" "
            "Mnemonic=\"\"/></MQTT_Topics></MQTT_Bridge></MQTT_Bridges></MQTT_Bridges_Topics>")
            .arg(text);
    // Indexes element 0 directly because this XML is complete and loads its one bridge.
    const TBridge b =
        Load_MQTT_Bridges_Configuration(writeFile(dir, xml.toUtf8())).config.Bridge_List[0];
    QCOMPARE(b.fEnTLS, on);
    QCOMPARE(b.fCleanSession, on);
    QCOMPARE(b.fRetain, on);
    QCOMPARE(b.fUnsecure, on);
    QCOMPARE(b.Topics_List[0].fEnable, on);
}

// Each row is a faulty file, the bridge count and first address expected after the load, and a
// fragment the error must contain. The "not well-formed" and "wrong root" rows keep the single
// default bridge with its empty address. The other rows keep the complete first bridge.
void TestMqttBridges::brokenFilesKeepWhatWasRead_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<int>("bridges");
    QTest::addColumn<QString>("firstAddress");
    QTest::addColumn<QString>("errorPart");
    // Carries every attribute the reader asks for, plus an empty MQTT_Topics element, so it loads
    // whole.
    const QByteArray good =
        "<MQTT_Bridge Address=\"first\" Port=\"1\" Version=\"v\" CleanSession=\"\" "
        "KeepAlive=\"1\" Retain=\"\" Unsecure=\"\" RemoteIDClient=\"c\" User=\"\" Password=\"\" "
        "EnTLS=\"\" CACert=\"\" ClientCert=\"\" PrivateKey=\"\" Mnemonic=\"\"><MQTT_Topics/>"
        "</MQTT_Bridge>";
    QTest::newRow("not well-formed") << QByteArray("<MQTT_Bridges_Topics><MQTT_Bridges>") << 1 << ""
                                     << "MQTT_Bridges.xml";
    QTest::newRow("wrong root") << QByteArray("<X/>") << 1 << ""
                                << "MQTT_Bridges_Topics";
    // The second bridge has only an Address. The error names Port, and that bridge is dropped
    // while the first stays loaded.
    QTest::newRow("second bridge without port")
        << "<MQTT_Bridges_Topics><MQTT_Bridges>" + good
               + "<MQTT_Bridge Address=\"second\"/></MQTT_Bridges></MQTT_Bridges_Topics>"
        << 1 << "first"
        << "Port";
    // With MQTT_Topics removed from the only bridge, the bridge is still loaded and the error
    // names MQTT_Topics.
    QTest::newRow("bridge without topics element")
        << "<MQTT_Bridges_Topics><MQTT_Bridges>" + QByteArray(good).replace("<MQTT_Topics/>", "")
               + "</MQTT_Bridges></MQTT_Bridges_Topics>"
        << 1 << "first"
        << "MQTT_Topics";
}

void TestMqttBridges::brokenFilesKeepWhatWasRead()
{
    QFETCH(QByteArray, xml);
    QFETCH(int, bridges);
    QFETCH(QString, firstAddress);
    QFETCH(QString, errorPart);
    QTemporaryDir dir;
    const QString path = writeFile(dir, xml);
    const MqttBridgesLoad loaded = Load_MQTT_Bridges_Configuration(path);
    QVERIFY2(loaded.error.contains(errorPart), qPrintable(loaded.error));
    QCOMPARE(loaded.config.Bridge_List.size(), bridges);
    QCOMPARE(loaded.config.Bridge_List[0].fAddress, firstAddress);
    // For each of these files the file-level check returns exactly the load error.
    QCOMPARE(checkMqttBridgesFile(path, m_language), loaded.error);
}

// Saves 520 topics on one bridge. On load the first 512 go to Topics_List and the remaining 8 go
// to TopicsPastTable. The second bridge shows that the first bridge's overflow does not spill into
// it. The regenerated XML equals the saved file, so the split is undone on writing.
void TestMqttBridges::topicsPastTheTableAreKept()
{
    MqttBridgesConfig c;
    c.Bridge_List[0] = bridge();
    for (int i = 0; i < 520; ++i)
        c.Bridge_List[0].Topics_List.append(topic(QStringLiteral("t/%1").arg(i)));
    TBridge second = bridge("127.0.0.3");
    second.Topics_List = {topic("own")};
    c.Bridge_List.append(second);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("MQTT_Bridges.xml"));
    QVERIFY(Save_MQTT_Bridges_Configuration(c, path));
    const MqttBridgesLoad loaded = Load_MQTT_Bridges_Configuration(path);
    QCOMPARE(loaded.config.Bridge_List[0].Topics_List.size(), 512);
    QCOMPARE(loaded.config.Bridge_List[0].TopicsPastTable.size(), 8);
    QCOMPARE(loaded.config.Bridge_List[1].topics(), (QVector<TBridgeTopic>{topic("own")}));
    QCOMPARE(MQTT_Bridges_XML(loaded.config), TestSupport::readAll(path));
}

// Each row puts the bridge under test second, behind a valid one, so every expected message names
// Bridge 2; this shows the bridge number counts from 1.
void TestMqttBridges::checks_data()
{
    QTest::addColumn<TBridge>("second");
    QTest::addColumn<QString>("expected");
    QTest::newRow("valid") << bridge() << QString();
    // Two blanks give the empty-address error, so the address is trimmed before that test. A
    // default TBridge, whose address is truly empty, is skipped entirely.
    TBridge b = bridge("  ");
    QTest::newRow("blank address") << b << "Error Bridge 2!! Address cannot be Empty";
    QTest::newRow("no address: not checked") << TBridge() << QString();
    b = bridge();
    // An out-of-range number and non-numeric text give the same port message.
    b.fPort = "70000";
    const QString port = "Error Bridge 2!! Port must be between 0 and 65535, default port are "
                         "1883 and 8883 (TLS)";
    QTest::newRow("port 70000") << b << port;
    b.fPort = "abc";
    QTest::newRow("port abc") << b << port;
    b = bridge();
    b.fVersion = " ";
    QTest::newRow("no version") << b << "Error Bridge 2!! Version cannot be Empty";
    b = bridge();
    // A keep-alive of 0 is accepted, and one more than 1000000000 is refused.
    b.fKeepAlive = "0";
    QTest::newRow("keep-alive 0") << b << QString();
    b.fKeepAlive = "1000000001";
    QTest::newRow("keep-alive too long")
        << b
        << "Error Bridge 2!! KeepAlive must be between 0 and 1000000000 Seconds, default port "
           "are 1883 and 8883 (TLS)";
    b = bridge();
    b.fRemoteIDClient = "";
    QTest::newRow("no client id") << b << "Error Bridge 2!! Remote ID Client cannot be Empty";
    b = bridge();
    // A user without a password is valid, but a password without a user is refused.
    b.fUser = "u";
    QTest::newRow("user without password") << b << QString();
    b = bridge();
    b.fPassword = "p";
    QTest::newRow("password without user")
        << b << "Error Bridge 2!! Password cannot be set if User is Empty";
    const QString certs = "Error Bridge 2!! Error in CA Certificate, Client Certificate and "
                          "Private Key. The allowed combinations are, either all, or none, or "
                          "only CA certificate present";
    // With TLS on, the accepted certificate sets are none, CA only, or all three. CA plus client,
    // or the key alone, give the combination error.
    b = bridge();
    b.fEnTLS = true;
    b.fCACert = "ca.pem";
    QTest::newRow("TLS, only CA") << b << QString();
    b.fClientCert = "client.pem";
    QTest::newRow("TLS, CA and client") << b << certs;
    b.fPrivateKey = "key.pem";
    QTest::newRow("TLS, all three") << b << QString();
    b.fCACert.clear();
    b.fClientCert.clear();
    QTest::newRow("TLS, only key") << b << certs;
    // With TLS off the combination is not checked, but every name must still be a plain file name:
    // a parent reference or a sub-folder path gives the folder error.
    b.fEnTLS = false;
    QTest::newRow("no TLS, only key") << b << QString();
    const QString folder = "Error Bridge 2!! CA Certificate, Client Certificate and Private Key "
                           "must be file names in the Certificates folder";
    b.fPrivateKey = "../key.pem";
    QTest::newRow("key outside the folder") << b << folder;
    b.fPrivateKey = "sub/key.pem";
    QTest::newRow("key in a sub-folder") << b << folder;
    b = bridge();
    // The default-constructed middle topic raises no error, yet the numbering still counts it, so
    // the blank local topic is reported as Topic 3.
    b.Topics_List = {topic("a"), TBridgeTopic(), topic(" ", "x")};
    QTest::newRow("blank local topic, row kept")
        << b << "Error Bridge 2, Topic 3!! Local Topic cannot be Empty";
    b.Topics_List = {topic("a"), topic("b", "")};
    QTest::newRow("no remote topic")
        << b << "Error Bridge 2, Topic 2!! Remote Topic cannot be Empty";
    b.Topics_List = {topic("b", "", false)};
    QTest::newRow("disabled topic not checked") << b << QString();
    TBridgeTopic t = topic("a");
    t.fDirection.clear();
    b.Topics_List = {t};
    QTest::newRow("no direction") << b << "Error Bridge 2, Topic 1!! Direction cannot be Empty";
    t = topic("a");
    t.fQoS = " ";
    b.Topics_List = {t};
    QTest::newRow("no QoS") << b << "Error Bridge 2, Topic 1!! QoS cannot be Empty";
}

// Check_Data returns an empty string on success and a message otherwise; each row breaks one
// thing, so one message applies.
void TestMqttBridges::checks()
{
    QFETCH(TBridge, second);
    QFETCH(QString, expected);
    MqttBridgesConfig c;
    c.Bridge_List = {bridge(), second};
    QCOMPARE(Check_Data(c, m_language), expected);
}

// Check_Data skips a bridge without an address, but the file check reports one that has an enabled
// topic. Port "x" is also bad here, yet the address message is the one returned.
void TestMqttBridges::fileCheckRefusesABridgeWithoutAddress()
{
    QTemporaryDir dir;
    const QByteArray xml =
        "<MQTT_Bridges_Topics><MQTT_Bridges><MQTT_Bridge Address=\"\" Port=\"x\" Version=\"\" "
        "CleanSession=\"\" KeepAlive=\"\" Retain=\"\" Unsecure=\"\" RemoteIDClient=\"\" "
        "User=\"\" Password=\"\" EnTLS=\"\" CACert=\"\" ClientCert=\"\" PrivateKey=\"\" "
        "Mnemonic=\"\"><MQTT_Topics><MQTT_Topic Enable=\"TRUE\" LocalTopic=\"l\" "
        "RemoteTopic=\"r\" Direction=\"IN\" QoS=\"QoS0\" Mnemonic=\"\"/></MQTT_Topics>"
        "</MQTT_Bridge></MQTT_Bridges></MQTT_Bridges_Topics>";
    const QString path = writeFile(dir, xml);
    QCOMPARE(checkMqttBridgesFile(path, m_language),
             QStringLiteral("Error Bridge 1!! Address cannot be Empty"));
    // Without an enabled topic the compiler leaves it out: nothing to refuse.
    TestSupport::writeAll(path, QByteArray(xml).replace("Enable=\"TRUE\"", "Enable=\"FALSE\""));
    QCOMPARE(checkMqttBridgesFile(path, m_language), QString());
}

// The bridges model shows one bridge as 2 rows, with the first bridge at row 1. Certificate cells
// are read-only while TLS is off. They become editable once the TLS check state is set through
// setData, which writes straight into the bridge in c.
void TestMqttBridges::tlsMakesCertificateCellsEditable()
{
    MqttBridgesConfig c;
    c.Bridge_List[0] = bridge();
    c.Bridge_List[0].fCACert = "ca.pem";
    BridgesModel model;
    QAbstractItemModelTester tester(&model);
    model.showBridges(&c.Bridge_List);
    QCOMPARE(model.rows(), 2);
    // Unset booleans appear as N. The CA name is shown even though TLS is off.
    QCOMPARE(model.rowCells(1), (QStringList{"127.0.0.1", "1883", "MQTTV311", "N", "60", "N", "gw",
                                             "", "", "N", "N", "ca.pem", "", "", ""}));
    QVERIFY(model.isReadOnly(1, BridgeCACert));
    QVERIFY(model.setData(model.indexOf(1, BridgeTLS), int(Qt::Checked), Qt::CheckStateRole));
    QVERIFY(c.Bridge_List[0].fEnTLS);
    for (int col : {int(BridgeCACert), int(BridgeClientCert), int(BridgePrivateKey)})
        QVERIFY(!model.isReadOnly(1, col));
    QVERIFY(model.setData(model.indexOf(1, BridgeTLS), int(Qt::Unchecked), Qt::CheckStateRole));
    QVERIFY(model.isReadOnly(1, BridgePrivateKey));
    // The expected colours are the given numbers passed through rgbFromBgr. The mnemonic column is
    // compared with 0xFFFFFF directly.
    QCOMPARE(model.colorAt(1, BridgeAddress), qint64(StringTableModel::rgbFromBgr(16710368)));
    QCOMPARE(model.colorAt(1, BridgeUser), qint64(StringTableModel::rgbFromBgr(11075496)));
    QCOMPARE(model.colorAt(1, BridgePrivateKey), qint64(StringTableModel::rgbFromBgr(11075583)));
    QCOMPARE(model.colorAt(1, BridgeMnemonic), qint64(0xFFFFFF));
}

// The topics model edits whichever bridge it was last pointed at. An empty row shows Y and blanks,
// and typing a local topic fills in direction IN and QoS0. Inserting above row 1 of the second
// bridge moves "second" to row 2. After showTopics(nullptr), the inserted blank row does not
// appear in that bridge's topics().
void TestMqttBridges::topicTableFollowsTheBridge()
{
    MqttBridgesConfig c;
    c.Bridge_List = {bridge(), bridge("127.0.0.2")};
    c.Bridge_List[1].Topics_List = {topic("second")};
    BridgeTopicsModel model;
    QAbstractItemModelTester tester(&model);
    model.showTopics(&c.Bridge_List[0]);
    QCOMPARE(model.rowCells(1), (QStringList{"Y", "", "", "", "", ""}));
    QVERIFY(model.setData(model.indexOf(1, TopicLocal), "first"));
    QCOMPARE(model.rowCells(1), (QStringList{"Y", "first", "", "IN", "QoS0", ""}));
    model.showTopics(&c.Bridge_List[1]);
    RowOperations::insertRow(model, 1, true);
    QCOMPARE(model.cell(2, TopicLocal), QStringLiteral("second"));
    model.showTopics(nullptr);
    QCOMPARE(c.Bridge_List[0].topics().size(), 1);
    QCOMPARE(c.Bridge_List[1].topics(), (QVector<TBridgeTopic>{topic("second")}));
}

QTEST_GUILESS_MAIN(TestMqttBridges)
#include "test_mqtt_bridges.moc"
