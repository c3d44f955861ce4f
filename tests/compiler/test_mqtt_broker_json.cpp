/*
 * Tests Save_MQTT_Broker_JSON, which reads MQTTBroker.xml, MQTT_Bridges.xml and ParGen.xml from a
 * CompileFixture project and writes mqttBroker.json. Most tests set up a fixture and may overwrite
 * one input with XML built from the helpers below. They then run a CompileSession and check the
 * return value, the output file, the shown messages and session.failure(). The golden runs compare
 * whole files, while the other tests search the compact JSON for fragments. MQTT_Bridge_QoS is
 * also tested directly.
 */
#include "compile_fixture.h"
#include "mqtt_broker_json.h"

#include <QtTest>

class TestMqttBrokerJson : public QObject
{
    Q_OBJECT
private slots:
    void golden_data();
    void golden();
    void bindInterface_data();
    void bindInterface();
    void bridgeQoS_data();
    void bridgeQoS();
    void unreadableFiles_data();
    void unreadableFiles();
    void partsNotReadAreNotRequired();
    void numberFields_data();
    void numberFields();
};

namespace {
// The head opens the users document with one enabled user whose name and password are empty and
// whose topic list is empty. Users appended after it are therefore counted from 2, as the "user 2"
// details show.
const QByteArray kUsersHead =
    "<MQTT_Users_Topics><MQTT_Users>"
    "<MQTT_User Enable=\"TRUE\" UserName=\"\" Password=\"\" Mnemonic=\"\">"
    "<MQTT_Topics/></MQTT_User>";
const QByteArray kUsersTail = "</MQTT_Users></MQTT_Users_Topics>";

// Wraps one bridge, with the given attribute text and topic elements, in the complete bridges
// document.
QByteArray bridgeXml(const QByteArray &attributes, const QByteArray &topics)
{
    return "<MQTT_Bridges_Topics><MQTT_Bridges><MQTT_Bridge " + attributes + "><MQTT_Topics>"
           + topics + "</MQTT_Topics></MQTT_Bridge></MQTT_Bridges></MQTT_Bridges_Topics>";
}

// A complete set of bridge attributes. Tests remove or change one attribute with replace() on a
// copy, and they include the blank after it so the XML stays well-formed.
const QByteArray kBridgeAttributes =
    "Address=\"a\" Port=\"1883\" Version=\"MQTTV311\" CleanSession=\"FALSE\" KeepAlive=\"60\" "
    "Retain=\"FALSE\" Unsecure=\"FALSE\" RemoteIDClient=\"r\" User=\"\" Password=\"\" "
    "EnTLS=\"FALSE\" CACert=\"\" ClientCert=\"\" PrivateKey=\"\" Mnemonic=\"\"";
// One enabled topic with direction IN and QoS1, used wherever a test needs a bridge that is not
// dropped.
const QByteArray kBridgeTopic = "<MQTT_Topic Enable=\"TRUE\" LocalTopic=\"l\" RemoteTopic=\"r\" "
                                "Direction=\"IN\" QoS=\"QoS1\" Mnemonic=\"\"/>";
} // namespace

void TestMqttBrokerJson::golden_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::newRow("users, bridges, certificates") << "mqtt";
    QTest::newRow("new project") << "mqtt_new";
}

void TestMqttBrokerJson::golden()
{
    QFETCH(QString, fixture);
    // Only "mqtt" names a prepared project. The "mqtt_new" row passes an empty name and uses its
    // folder only for the expected output.
    CompileFixture f(0, fixture == "mqtt" ? fixture : QString());
    CompileSession session(f.input());
    QVERIFY(Save_MQTT_Broker_JSON(session));
    QCOMPARE(f.output("mqttBroker.json"),
             CompileFixture::golden(fixture + "/expected/mqttBroker.json"));
    // A successful compile must show no message at all.
    QVERIFY(f.messages.shown.isEmpty());
}

void TestMqttBrokerJson::bindInterface_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("json");
    // The value is matched without regard to letter case in both the "Ethernet N" and the "ethN"
    // forms. A leading blank is not trimmed, and any value that does not match gives null.
    QTest::newRow("Ethernet 1") << "Ethernet 1" << QByteArray("\"eth1\"");
    QTest::newRow("ethernet 0") << "ethernet 0" << QByteArray("\"eth0\"");
    QTest::newRow("ETH1") << "ETH1" << QByteArray("\"eth1\"");
    QTest::newRow("All") << "All" << QByteArray("null");
    QTest::newRow("empty") << "" << QByteArray("null");
    QTest::newRow("with blanks") << " Ethernet 0" << QByteArray("null");
}

void TestMqttBrokerJson::bindInterface()
{
    QFETCH(QString, value);
    QFETCH(QByteArray, json);
    CompileFixture f(0);
    f.write("ParGen.xml", parGenXml({{"MQTT_Broker_Associated_Interface", value}}));
    CompileSession session(f.input());
    QVERIFY(Save_MQTT_Broker_JSON(session));
    // The fragment also fixes the key order: bind_interface must be followed directly by
    // cert_file. On failure the whole output is printed.
    QVERIFY2(f.output("mqttBroker.json").contains("\"bind_interface\":" + json + ",\"cert_file\""),
             f.output("mqttBroker.json").constData());
}

void TestMqttBrokerJson::bridgeQoS_data()
{
    QTest::addColumn<QString>("attribute");
    QTest::addColumn<QString>("qos");
    // The "QoS" prefix is matched in any letter case and the digit after it is returned as a
    // string. A bare digit or empty text gives "0".
    QTest::newRow("QoS0") << "QoS0"
                          << "0";
    QTest::newRow("QoS1") << "QoS1"
                          << "1";
    QTest::newRow("QOS2") << "QOS2"
                          << "2";
    QTest::newRow("qos2") << "qos2"
                          << "2";
    QTest::newRow("bare 2") << "2"
                            << "0";
    QTest::newRow("empty") << ""
                           << "0";
}

void TestMqttBrokerJson::bridgeQoS()
{
    QFETCH(QString, attribute);
    QFETCH(QString, qos);
    QCOMPARE(MQTT_Bridge_QoS(attribute), qos);
}

// Each row replaces one input file of the full "mqtt" project. The detail is a fragment expected
// in the failure text: the file name for malformed XML, or the missing element or attribute
// together with its 1-based user, rule, bridge or topic position.
void TestMqttBrokerJson::unreadableFiles_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("detail");
    QTest::newRow("broker not well-formed")
        << "MQTTBroker.xml" << QByteArray("<MQTT_Users_Topics>") << "MQTTBroker.xml";
    QTest::newRow("broker other root")
        << "MQTTBroker.xml" << QByteArray("<Users><MQTT_Users/></Users>") << "MQTT_Users_Topics";
    QTest::newRow("no MQTT_Users")
        << "MQTTBroker.xml" << QByteArray("<MQTT_Users_Topics/>") << "MQTT_Users";
    // A user with no Enable attribute is still read, so its MQTT_Topics element is required.
    QTest::newRow("anonymous without MQTT_Topics")
        << "MQTTBroker.xml"
        << QByteArray(
               "<MQTT_Users_Topics><MQTT_Users><MQTT_User/></MQTT_Users></MQTT_Users_Topics>")
        << "user 1: element \"MQTT_Topics\"";
    QTest::newRow("enabled user without password")
        << "MQTTBroker.xml"
        << kUsersHead + "<MQTT_User Enable=\"TRUE\" UserName=\"u\"><MQTT_Topics/></MQTT_User>"
               + kUsersTail
        << "user 2: attribute \"Password\"";
    // Inside an enabled user, an enabled rule must carry AccessType, and the rule is counted from
    // 1 within its user.
    QTest::newRow("enabled rule without access type")
        << "MQTTBroker.xml"
        << kUsersHead
               + "<MQTT_User Enable=\"TRUE\" UserName=\"u\" Password=\"p\"><MQTT_Topics>"
                 "<MQTT_Topic Enable=\"TRUE\" Topic=\"t\"/></MQTT_Topics></MQTT_User>"
               + kUsersTail
        << "user 2, rule 1: attribute \"AccessType\"";
    // A rule without Enable fails even though its user has no Enable attribute, because each rule
    // is read far enough to decide whether it is on.
    QTest::newRow("rule without Enable")
        << "MQTTBroker.xml"
        << QByteArray("<MQTT_Users_Topics><MQTT_Users><MQTT_User><MQTT_Topics><MQTT_Topic "
                      "Topic=\"t\" AccessType=\"Read\"/></MQTT_Topics></MQTT_User></MQTT_Users>"
                      "</MQTT_Users_Topics>")
        << "attribute \"Enable\"";
    QTest::newRow("bridges not well-formed")
        << "MQTT_Bridges.xml" << QByteArray("<MQTT_Bridges_Topics><") << "MQTT_Bridges.xml";
    QTest::newRow("no MQTT_Bridges")
        << "MQTT_Bridges.xml" << QByteArray("<MQTT_Bridges_Topics/>") << "MQTT_Bridges";
    QTest::newRow("bridge without port")
        << "MQTT_Bridges.xml"
        << bridgeXml(QByteArray(kBridgeAttributes).replace("Port=\"1883\" ", ""), kBridgeTopic)
        << "bridge 1: attribute \"Port\"";
    // Certificate attributes must be present even when EnTLS is FALSE. An empty value is enough,
    // as the full attribute set shows.
    QTest::newRow("bridge without certificate attribute")
        << "MQTT_Bridges.xml"
        << bridgeXml(QByteArray(kBridgeAttributes).replace("CACert=\"\" ", ""), kBridgeTopic)
        << "attribute \"CACert\"";
    QTest::newRow("bridge without MQTT_Topics")
        << "MQTT_Bridges.xml"
        << QByteArray("<MQTT_Bridges_Topics><MQTT_Bridges><MQTT_Bridge " + kBridgeAttributes
                      + "/></MQTT_Bridges></MQTT_Bridges_Topics>")
        << "element \"MQTT_Topics\"";
    QTest::newRow("enabled bridge topic without mnemonic")
        << "MQTT_Bridges.xml"
        << bridgeXml(kBridgeAttributes, QByteArray(kBridgeTopic).replace(" Mnemonic=\"\"", ""))
        << "bridge 1, topic 1: attribute \"Mnemonic\"";
    // A malformed ParGen.xml also fails this compile, although this file only reads a few of its
    // parameters.
    QTest::newRow("ParGen.xml not well-formed")
        << "ParGen.xml" << QByteArray("<Par_Gen><MQTT_Broker_Port>1</Par_Gen>") << "ParGen.xml";
}

void TestMqttBrokerJson::unreadableFiles()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, xml);
    QFETCH(QString, detail);
    CompileFixture f(0, "mqtt");
    f.write(file, xml);
    CompileSession session(f.input());
    // On failure no output is written, a single error message with a fixed title is shown, and the
    // details go only into session.failure() after that title and a colon.
    QVERIFY(!Save_MQTT_Broker_JSON(session));
    QVERIFY(!f.exists("mqttBroker.json"));
    QCOMPARE(f.messages.texts(), QStringList{"Error in MQTT Broker JSon"});
    QCOMPARE(f.messages.shown.first().icon, MessageSink::Icon::Error);
    QVERIFY2(session.failure().startsWith("Error in MQTT Broker JSon: "),
             qPrintable(session.failure()));
    QVERIFY2(session.failure().contains(detail), qPrintable(session.failure()));
}

void TestMqttBrokerJson::partsNotReadAreNotRequired()
{
    CompileFixture f(0);
    // A disabled user needs nothing below it, a disabled rule needs no topic,
    // a missing bridge QoS reads as 0 and empty attributes are values.
    f.write("MQTTBroker.xml",
            kUsersHead
                + "<MQTT_User Enable=\"no\"/>"
                  "<MQTT_User Enable=\"TRUE\" UserName=\"\" Password=\"\"><MQTT_Topics>"
                  "<MQTT_Topic Enable=\"FALSE\"/>"
                  "<MQTT_Topic Enable=\"TRUE\" Topic=\"\" AccessType=\"\"/></MQTT_Topics>"
                  "</MQTT_User>"
                + kUsersTail);
    // The second topic has Enable "true " in lower case with a trailing blank and is still
    // emitted, so Enable is compared ignoring case and surrounding blanks. It has no QoS, which
    // becomes "0". The first, disabled topic has no other attributes at all.
    f.write("MQTT_Bridges.xml",
            bridgeXml(kBridgeAttributes,
                      "<MQTT_Topic Enable=\"FALSE\"/><MQTT_Topic Enable=\"true \" LocalTopic=\"l\" "
                      "RemoteTopic=\"r\" Direction=\"OUT\" Mnemonic=\"\"/>"));
    CompileSession session(f.input());
    // If the compile fails, the failure text is printed as the diagnostic.
    QVERIFY2(Save_MQTT_Broker_JSON(session), qPrintable(session.failure()));
    const QByteArray out = f.output("mqttBroker.json");
    // user_list holds exactly one entry. The disabled user is dropped, and the first user from
    // kUsersHead does not appear in it either. The enabled rule with empty Topic and AccessType
    // gives empty strings.
    QVERIFY(
        out.contains("\"user_list\":[{\"username\":\"\",\"password\":\"\",\"acl\":{\"topic_list\":"
                     "[{\"permission\":\"\",\"topic\":\"\"}]}}]"));
    // Only the enabled topic is listed. Its Mnemonic becomes the description, Direction becomes
    // lower case, and the prefixes come from LocalTopic and RemoteTopic.
    QVERIFY(
        out.contains("\"topic_list\":[{\"description\":\"\",\"topic\":\"\",\"direction\":\"out\","
                     "\"qos\":\"0\",\"local_prefix\":\"l\",\"remote_prefix\":\"r\"}]"));
}

void TestMqttBrokerJson::numberFields_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("message"); // empty: the compile passes
    QTest::addColumn<QByteArray>("json");
    // An empty value is reported as "is empty", while non-numeric text is quoted after "holds".
    // The whole message names the output file that was not written.
    QTest::newRow("empty port")
        << "ParGen.xml" << parGenXml({{"MQTT_Broker_Port", ""}})
        << "mqttBroker.json not written: ParGen.xml, parameter \"MQTT_Broker_Port\" must be a "
           "number but is empty."
        << QByteArray();
    QTest::newRow("persistence not a number")
        << "ParGen.xml" << parGenXml({{"MQTT_Broker_Client_Persistence", "10 h"}})
        << "mqttBroker.json not written: ParGen.xml, parameter \"MQTT_Broker_Client_Persistence\" "
           "must be a number but holds \"10 h\"."
        << QByteArray();
    QTest::newRow("bridge keep-alive")
        << "MQTT_Bridges.xml"
        << bridgeXml(QByteArray(kBridgeAttributes).replace("KeepAlive=\"60\"", "KeepAlive=\"abc\""),
                     kBridgeTopic)
        << "mqttBroker.json not written: MQTT_Bridges.xml, bridge 1, field \"KeepAlive\" must be "
           "a number but holds \"abc\"."
        << QByteArray();
    // A bridge whose only topic is disabled is dropped from "bridges", and its empty Port is then
    // never checked as a number.
    QTest::newRow("dropped bridge is not checked")
        << "MQTT_Bridges.xml"
        << bridgeXml(QByteArray(kBridgeAttributes).replace("Port=\"1883\"", "Port=\"\""),
                     "<MQTT_Topic Enable=\"FALSE\"/>")
        << "" << QByteArray("\"bridges\":[]");
    // Surrounding blanks and leading zeros are removed in the same way as in JsonNumber::fromText,
    // so " 01883 " becomes 1883.
    QTest::newRow("blanks and leading zeros")
        << "ParGen.xml" << parGenXml({{"MQTT_Broker_Port", " 01883 "}}) << ""
        << QByteArray("\"port\":1883,");
}

void TestMqttBrokerJson::numberFields()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, xml);
    QFETCH(QString, message);
    QFETCH(QByteArray, json);
    CompileFixture f(0);
    f.write(file, xml);
    CompileSession session(f.input());
    // The compile must succeed exactly when the row expects no message.
    QCOMPARE(Save_MQTT_Broker_JSON(session), message.isEmpty());
    if (message.isEmpty()) {
        QVERIFY(f.output("mqttBroker.json").contains(json));
        return;
    }
    QVERIFY(!f.exists("mqttBroker.json"));
    // For number errors the shown message and session.failure() are the same full sentence, unlike
    // the unreadable-file errors, where the shown text is only a title.
    QCOMPARE(f.messages.texts(), QStringList{message});
    QCOMPARE(session.failure(), message);
}

QTEST_GUILESS_MAIN(TestMqttBrokerJson)
#include "test_mqtt_broker_json.moc"
