/*
 * Tests Save_MQTT_Client_JSON, which turns MQTT_Set_Topic.xml into mqttClientConverter.json. The
 * setTopic helper builds the input document, and publishRule compiles one publish row and cuts its
 * JSON out of the output. Golden runs compare the whole file. The publish rows check field mapping
 * and defaults, and the failure tests check that no file is left and that exactly one message is
 * shown. MQTT_Data_Type_Number is tested directly.
 */
#include "compile_fixture.h"
#include "mqtt_client_json.h"

#include <QtTest>

class TestMqttClientJson : public QObject
{
    Q_OBJECT
private slots:
    void golden_data();
    void golden();
    void dataTypes_data();
    void dataTypes();
    void publishRow_data();
    void publishRow();
    void unreadableFile_data();
    void unreadableFile();
    void numberFields_data();
    void numberFields();
};

namespace {
// Builds a complete document from the given publish and subscribe rows plus a fixed options block.
// The subscribe list defaults to empty.
QByteArray setTopic(const QByteArray &publish, const QByteArray &subscribe = QByteArray())
{
    return "<MQTT_Set_Topic><MQTT_Publish>" + publish + "</MQTT_Publish><MQTT_Subscribe>"
           + subscribe
           + "</MQTT_Subscribe><MQTT_Options><Option_Allow_CR_LF>N</Option_Allow_CR_LF>"
             "</MQTT_Options></MQTT_Set_Topic><!--SW_VERSION = 1.000-->";
}

// The compact JSON of the single publish rule.
QByteArray publishRule(CompileFixture &f, const QByteArray &row)
{
    // On success, returns the text between "publish_rules":[ and ],"subscribe_rules", which is the
    // rule objects without their brackets. The offset 17 is the length of "publish_rules":[
    // including its quotes. On failure, returns session.failure(), so rows can also match error
    // messages.
    f.write("MQTT_Set_Topic.xml", setTopic(row));
    CompileSession session(f.input());
    if (!Save_MQTT_Client_JSON(session))
        return session.failure().toUtf8();
    const QByteArray out = f.output("mqttClientConverter.json");
    const int from = out.indexOf("\"publish_rules\":[") + 17;
    return out.mid(from, out.indexOf("],\"subscribe_rules\"") - from);
}
} // namespace

void TestMqttClientJson::golden_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::newRow("publish and subscribe rules") << "mqtt";
    QTest::newRow("no MQTT_Set_Topic.xml") << "mqtt_new";
}

void TestMqttClientJson::golden()
{
    QFETCH(QString, fixture);
    // As in the broker tests, only "mqtt" names a prepared project. The other row reads nothing
    // but its expected output from the mqtt_new folder.
    CompileFixture f(0, fixture == "mqtt" ? fixture : QString());
    CompileSession session(f.input());
    QVERIFY(Save_MQTT_Client_JSON(session));
    QCOMPARE(f.output("mqttClientConverter.json"),
             CompileFixture::golden(fixture + "/expected/mqttClientConverter.json"));
}

void TestMqttClientJson::dataTypes_data()
{
    QTest::addColumn<QString>("attribute");
    QTest::addColumn<QString>("number");
    // Type names are matched in any letter case (BINARY, hex) and map to the digits 0 to 6 as
    // strings. A leading blank or empty text falls back to "0".
    QTest::newRow("Int") << "Int"
                         << "0";
    QTest::newRow("SInt") << "SInt"
                          << "1";
    QTest::newRow("Float") << "Float"
                           << "2";
    QTest::newRow("String") << "String"
                            << "3";
    QTest::newRow("Binary") << "BINARY"
                            << "4";
    QTest::newRow("Hex") << "hex"
                         << "5";
    QTest::newRow("Base64") << "Base64"
                            << "6";
    QTest::newRow("blank around") << " Float"
                                  << "0";
    QTest::newRow("empty") << ""
                           << "0";
}

void TestMqttClientJson::dataTypes()
{
    QFETCH(QString, attribute);
    QFETCH(QString, number);
    QCOMPARE(MQTT_Data_Type_Number(attribute), number);
}

void TestMqttClientJson::publishRow_data()
{
    QTest::addColumn<QByteArray>("row");
    QTest::addColumn<QByteArray>("json");
    // The head supplies the three attributes every publish row needs. The first row shows the
    // whole rule with its defaults and its key order.
    const QByteArray head = "<row Topic=\"t\" Retained=\"N\" QoS=\"0\" ";
    QTest::newRow("timer on")
        << head + "OnTimer=\"Y\" Time=\"500\"/>"
        << QByteArray("{\"topic\":\"t\",\"retained\":false,\"qos\":0,\"data_type\":0,\"size\":4,"
                      "\"position\":0,\"template_string\":\"$VALUE$\",\"send_on_change\":false,"
                      "\"send_on_command\":false,\"send_on_timer\":500}");
    // send_on_timer takes Time only when OnTimer is Y in either case. Otherwise it stays 0, even
    // when Time is given.
    QTest::newRow("timer off keeps 0")
        << head + "OnTimer=\"N\" Time=\"500\"/>" << QByteArray("\"send_on_timer\":0}");
    // OnTimer on without a Time attribute gives 0 rather than an error.
    QTest::newRow("timer on without time")
        << head + "OnTimer=\"y\"/>" << QByteArray("\"send_on_timer\":0}");
    // An explicit empty Template stays empty; only a missing Template gets $VALUE$.
    QTest::newRow("empty template stays empty")
        << head + "Template=\"\"/>" << QByteArray("\"template_string\":\"\"");
    QTest::newRow("retained lower case")
        << QByteArray("<row Topic=\"t\" Retained=\"y\" QoS=\"2\"/>")
        << QByteArray("\"retained\":true,\"qos\":2");
    QTest::newRow("triggers") << head + "OnChange=\"y\" OnCMD=\"Y\"/>"
                              << QByteArray("\"send_on_change\":true,\"send_on_command\":true");
    // A missing Dimension takes the default, but a present empty one is a number error.
    // publishRule then returns the failure text, and this fragment is matched in it.
    QTest::newRow("empty dimension is not the default")
        << head + "Dimension=\"\"/>"
        << QByteArray("MQTT_Set_Topic.xml, publish row 1, field \"Dimension\" must be a number but "
                      "is empty");
}

void TestMqttClientJson::publishRow()
{
    QFETCH(QByteArray, row);
    QFETCH(QByteArray, json);
    CompileFixture f(0);
    const QByteArray rule = publishRule(f, row);
    QVERIFY2(rule.contains(json), rule.constData());
}

void TestMqttClientJson::unreadableFile_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("detail");
    // Each detail is a fragment of session.failure(). Rows are counted from 1 in each list on its
    // own.
    QTest::newRow("not well-formed")
        << QByteArray("<MQTT_Set_Topic><MQTT_Publish>") << "MQTT_Set_Topic.xml";
    QTest::newRow("no MQTT_Publish")
        << QByteArray("<MQTT_Set_Topic><MQTT_Subscribe/></MQTT_Set_Topic>") << "\"MQTT_Publish\"";
    QTest::newRow("no MQTT_Subscribe")
        << QByteArray("<MQTT_Set_Topic><MQTT_Publish/></MQTT_Set_Topic>") << "\"MQTT_Subscribe\"";
    QTest::newRow("publish without Retained")
        << setTopic("<row Topic=\"a\" Retained=\"N\" QoS=\"0\"/><row Topic=\"b\" QoS=\"0\"/>")
        << "publish row 2: attribute \"Retained\"";
    QTest::newRow("publish without QoS")
        << setTopic("<row Topic=\"a\" Retained=\"N\"/>") << "publish row 1: attribute \"QoS\"";
    QTest::newRow("subscribe without Topic")
        << setTopic(QByteArray(), "<row QoS=\"0\"/>") << "subscribe row 1: attribute \"Topic\"";
}

void TestMqttClientJson::unreadableFile()
{
    QFETCH(QByteArray, xml);
    QFETCH(QString, detail);
    CompileFixture f(0);
    f.write("MQTT_Set_Topic.xml", xml);
    CompileSession session(f.input());
    QVERIFY(!Save_MQTT_Client_JSON(session));
    QVERIFY(!f.exists("mqttClientConverter.json"));
    QCOMPARE(f.messages.texts(), QStringList{"Error in MQTT Client JSon"});
    QCOMPARE(f.messages.shown.first().icon, MessageSink::Icon::Error);
    QVERIFY2(session.failure().contains(detail), qPrintable(session.failure()));
}

void TestMqttClientJson::numberFields_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("message");
    // Each message must match the shown text exactly. Empty values read "is empty", non-numbers
    // are quoted after "holds", and out-of-range values name the range the device accepts.
    QTest::newRow("publish QoS empty")
        << setTopic("<row Topic=\"a\" Retained=\"N\" QoS=\"\"/>")
        << "mqttClientConverter.json not written: MQTT_Set_Topic.xml, publish row 1, field \"QoS\" "
           "must be a number but is empty.";
    QTest::newRow("publish time not a number")
        << setTopic("<row Topic=\"a\" Retained=\"N\" QoS=\"1\"/>"
                    "<row Topic=\"b\" Retained=\"N\" QoS=\"1\" OnTimer=\"Y\" Time=\"1s\"/>")
        << "mqttClientConverter.json not written: MQTT_Set_Topic.xml, publish row 2, field "
           "\"Time\" must be a number but holds \"1s\".";
    QTest::newRow("subscribe position")
        << setTopic(QByteArray(), "<row Topic=\"a\" QoS=\"1\" Position=\"x\"/>")
        << "mqttClientConverter.json not written: MQTT_Set_Topic.xml, subscribe row 1, field "
           "\"Position\" must be a number but holds \"x\".";
    // Numbers the device's 32-bit fields cannot hold; the value is quoted cut.
    const QByteArray huge(5000, '7');
    // The message quotes only the leading digits, followed by "..." and the full length, so a huge
    // value does not flood the message.
    QTest::newRow("5000 digits")
        << setTopic(QByteArray(), "<row Topic=\"a\" QoS=\"1\" Position=\"" + huge + "\"/>")
        << "mqttClientConverter.json not written: MQTT_Set_Topic.xml, subscribe row 1, field "
           "\"Position\" holds \"77777777777777777777777777777777777777777777777777777777777777"
           "777777777777777777... (5000 "
           "characters)\", a number the device cannot hold (from -2147483648 to 4294967295).";
    // 1e999 is well-formed number text but lies far beyond the range, so it gets the range message
    // rather than the not-a-number one.
    QTest::newRow("infinite")
        << setTopic(QByteArray(), "<row Topic=\"a\" QoS=\"1e999\" Position=\"0\"/>")
        << "mqttClientConverter.json not written: MQTT_Set_Topic.xml, subscribe row 1, field "
           "\"QoS\" holds \"1e999\", a number the device cannot hold (from -2147483648 to "
           "4294967295).";
    // 4294967296 is 2^32. The accepted range runs from -2^31 to 2^32 - 1, which holds both signed
    // and unsigned 32-bit values.
    QTest::newRow("one past the unsigned range")
        << setTopic(QByteArray(), "<row Topic=\"a\" QoS=\"1\" Position=\"4294967296\"/>")
        << "mqttClientConverter.json not written: MQTT_Set_Topic.xml, subscribe row 1, field "
           "\"Position\" holds \"4294967296\", a number the device cannot hold (from "
           "-2147483648 to 4294967295).";
}

void TestMqttClientJson::numberFields()
{
    QFETCH(QByteArray, xml);
    QFETCH(QString, message);
    CompileFixture f(0);
    f.write("MQTT_Set_Topic.xml", xml);
    CompileSession session(f.input());
    // A number error fails the compile, leaves no output file and shows exactly one message.
    QVERIFY(!Save_MQTT_Client_JSON(session));
    QVERIFY(!f.exists("mqttClientConverter.json"));
    QCOMPARE(f.messages.texts(), QStringList{message});
}

QTEST_GUILESS_MAIN(TestMqttClientJson)
#include "test_mqtt_client_json.moc"
