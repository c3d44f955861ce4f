/*
 * Checks configurator-cli check on the three MQTT files, MQTTBroker.xml, MQTT_Set_Topic.xml and
 * MQTT_Bridges.xml, and that what check accepts also compiles. The fixed tests copy sample files,
 * damage some, and run the command line. The property test builds 150 projects from seeds 1 to
 * 150. Pick feeds the random builders from a seeded QRandomGenerator, so each seed always gives
 * the same project and a failure can be replayed. Each project is written with the library's
 * savers and checked in process with the checking functions; every accepted one must pass
 * Compile_Device_Files.
 */
#include "app_context.h"
#include "cli_run.h"
#include "device_compiler.h"
#include "language_table.h"
#include "mqtt_bridges.h"
#include "mqtt_bridges_checks.h"
#include "mqtt_broker.h"
#include "mqtt_broker_editor.h"
#include "mqtt_set_topic.h"
#include "mqtt_set_topic_checks.h"
#include "test_support.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

// configurator-cli check over the three MQTT files, and the promise behind
// it: a project whose files pass the editors' checks compiles.
class TestCheckMqtt : public QObject
{
    Q_OBJECT
private slots:
    void checkReportsTheMqttFiles();
    void productsWithoutMqttEditorsSkipThem();
    void checkedFilesCompile();
    void whatCheckAcceptsCompiles();
};

namespace {
// Copies the three MQTT sample files from the test data into folder under their own names.
void copyMqttFiles(const QString &folder)
{
    for (const char *name : {"MQTTBroker.xml", "MQTT_Set_Topic.xml", "MQTT_Bridges.xml"})
        QVERIFY(TestSupport::writeAll(
            folder + "/" + name,
            TestSupport::readAll(TestSupport::dataPath(QStringLiteral("mqtt/") + name))));
}

// Picks one entry of a pool of edge values.
class Pick
{
public:
    explicit Pick(quint32 seed)
        : m_random(seed)
    {
    }
    // Returns an entry of the pool chosen uniformly: bounded(n) gives an index from 0 to n-1.
    QString from(const QStringList &pool) { return pool.at(int(m_random.bounded(pool.size()))); }
    // Mostly the first entry (a valid value), now and then any of the pool.
    QString mostly(const QStringList &pool) { return chance(85) ? pool.first() : from(pool); }
    // bounded(100) gives 0 to 99, so chance(80) is true for 80 of the 100 values.
    bool chance(int percent) { return int(m_random.bounded(100)) < percent; }
    int below(int n) { return int(m_random.bounded(n)); }

private:
    QRandomGenerator m_random;
};

// Edge values: empty, padded, leading zeros, fractions, text, negatives, very large values, and
// pairs on both sides of limits the checks use, such as 1439 and 1440 for a position.
const QStringList Numbers{"0",          "1",     "2",     "4",          "8",
                          "16",         "1439",  "1440",  "-1",         "",
                          " 7 ",        "007",   "1.5",   "abc",        "4294967295",
                          "4294967296", "65535", "65536", "1000000000", "999999999"};
// Values that sane rows draw for dimension and position.
const QStringList Small{"0", "1", "2", "4", "8", "16"};

// Builds 0 to 2 users, each with 0 to 3 topics. About one topic in twelve gets an access type
// outside the four known names.
MqttBrokerConfig randomBroker(Pick &p)
{
    MqttBrokerConfig c;
    const int users = p.below(3);
    for (int u = 0; u < users; ++u) {
        TUser user;
        user.fEnable = p.chance(80);
        user.fUserName = QStringLiteral("user%1").arg(u);
        user.fPassword = p.from({"pw", "", "a b"});
        c.UserList.append(user);
    }
    for (TUser &user : c.UserList)
        for (int i = p.below(4); i > 0; --i) {
            TTopic t;
            t.fEnable = p.chance(85);
            t.fTopic = p.mostly({"plant/$VALUE$", "plant/a", "", "$x", " "});
            t.fAccessType = p.chance(92) ? p.from({"Read", "Write", "ReadWrite", "Deny"})
                                         : p.from({"", " ", "Odd"});
            user.TopicList.append(t);
        }
    return c;
}

// Columns 1 to 3 are set by number, the rest through the page's own column names, because publish
// and subscribe rows put them in different places. One rule in five is not sane and draws its
// numbers and types from the edge pools. Publish rows also get the trigger and time cells.
TMqttRule randomRule(Pick &p, MqttPage page)
{
    TMqttRule r(page);
    const bool pub = page == MqttPage::Publish;
    const bool sane = p.chance(80);
    r.setCell(1, p.from({"plant/x", "plant/y", "", " "}));
    r.setCell(2, p.from({"Y", "N", ""}));
    r.setCell(3, sane ? p.from({"0", "1", "2"}) : p.from({"", "3", " 1", "x", "-0"}));
    r.setCell(pub ? int(PubDataType) : int(SubDataType),
              sane ? p.from({"SInt", "String", "Base64", " int "})
                   : p.from({"Int", "Float", "", "Other"}));
    r.setCell(pub ? int(PubDimension) : int(SubDimension), sane ? p.from(Small) : p.from(Numbers));
    r.setCell(pub ? int(PubPosition) : int(SubPosition), sane ? p.from(Small) : p.from(Numbers));
    r.setCell(pub ? int(PubTemplate) : int(SubTemplate),
              p.mostly({"$VALUE$", "", "$VALUE", "{$VALUE$}"}));
    if (pub) {
        r.setCell(PubOnChange, p.from({"Y", "N"}));
        r.setCell(PubOnTimer, p.from({"Y", "N", "y", ""}));
        r.setCell(PubTime, sane ? p.from({"100", "1"}) : p.from(Numbers));
    }
    return r;
}

// Zero to three rows on each page, so a page may be empty.
MqttSetTopicConfig randomRules(Pick &p)
{
    MqttSetTopicConfig c;
    for (int i = p.below(4); i > 0; --i)
        c.publish.rows.append(randomRule(p, MqttPage::Publish));
    for (int i = p.below(4); i > 0; --i)
        c.subscribe.rows.append(randomRule(p, MqttPage::Subscribe));
    return c;
}

// The list is cleared first so it holds only the one or two bridges built here. A private key is
// always given when a client certificate is, and with no user the password is mostly empty.
MqttBridgesConfig randomBridges(Pick &p)
{
    MqttBridgesConfig c;
    c.Bridge_List.clear();
    for (int i = 1 + p.below(2); i > 0; --i) {
        const bool sane = p.chance(80);
        TBridge b;
        b.fAddress = p.mostly({"127.0.0.1", "", " "});
        b.fPort = sane ? p.from({"1883", "8883", "0"}) : p.from(Numbers);
        b.fVersion = p.mostly({"MQTTV311", "MQTTV31", "MQTTV50", ""});
        b.fKeepAlive = sane ? p.from({"60", "0"}) : p.from(Numbers);
        b.fRemoteIDClient = p.mostly({"gw", ""});
        b.fUser = p.from({"", "u"});
        b.fPassword = b.fUser.isEmpty() ? p.mostly({"", "p"}) : p.from({"", "p"});
        b.fEnTLS = p.chance(50);
        b.fCACert = p.mostly({"ca.pem", "", "../ca.pem"});
        b.fClientCert = p.mostly({"", "client.pem"});
        b.fPrivateKey = b.fClientCert.isEmpty() ? p.mostly({"", "key.pem"}) : "key.pem";
        for (int t = p.below(3); t > 0; --t) {
            TBridgeTopic topic;
            topic.fEnable = p.chance(80);
            topic.fLocalTopic = p.mostly({"l/", "", " "});
            topic.fRemoteTopic = p.mostly({"r/", ""});
            topic.fDirection = p.mostly({"OUT", "IN", "BOTH", ""});
            topic.fQoS = p.mostly({"QoS1", "QoS0", "", "2"});
            b.Topics_List.append(topic);
        }
        c.Bridge_List.append(b);
    }
    return c;
}
} // namespace

// The samples pass as product 0. Product 23 must then report one file OK, two FAIL lines and a
// count of 2 on standard error.
void TestCheckMqtt::checkReportsTheMqttFiles()
{
    QTemporaryDir dir;
    copyMqttFiles(dir.path());
    CliRun r = runCli({"check", "--product", "0", dir.path()});
    QVERIFY2(r.exitCode == 0, qPrintable(r.out + r.err));
    for (const char *name : {"MQTTBroker.xml", "MQTT_Set_Topic.xml", "MQTT_Bridges.xml"})
        QVERIFY2(r.out.contains(QStringLiteral("OK   ") + name), qPrintable(r.out));

    // A rule the rules editor would refuse: its own message, exit 1.
    const QString rulesFile = dir.filePath("MQTT_Set_Topic.xml");
    MqttSetTopicConfig rules = Load_MQTT_Set_Topic_Configuration(rulesFile).config;
    // Subscribe row index 0 is reported as "row 1", and 1440 is just above the position limit of
    // 1439.
    rules.subscribe.rows[0].cells[SubPosition] = "1440";
    QVERIFY(Save_MQTT_Set_Topic_Configuration(rules, {}, rulesFile));
    // And a damaged bridges file: the reader's reason.
    QVERIFY(TestSupport::writeAll(dir.filePath("MQTT_Bridges.xml"), "<MQTT_Bridges_Topics>"));
    r = runCli({"check", "--product", "23", dir.path()});
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.out.contains("OK   MQTTBroker.xml"), qPrintable(r.out));
    QVERIFY2(r.out.contains("FAIL MQTT_Set_Topic.xml: Error row 1!! [MQTT Subscribe] Position "
                            "must be beetween 0 and 1439"),
             qPrintable(r.out));
    QVERIFY2(r.out.contains("FAIL MQTT_Bridges.xml: "), qPrintable(r.out));
    QVERIFY2(r.err.contains("2 file(s)"), qPrintable(r.err));
}

// Product 222 does not read a broken broker file: it exits 0 and prints no MQTT line. Types 7, 9
// and 27 do read it and report it.
void TestCheckMqtt::productsWithoutMqttEditorsSkipThem()
{
    QTemporaryDir dir;
    copyMqttFiles(dir.path());
    QVERIFY(TestSupport::writeAll(dir.filePath("MQTTBroker.xml"), "<broken"));
    const CliRun r = runCli({"check", "--product", "222", dir.path()});
    QVERIFY2(r.exitCode == 0, qPrintable(r.out + r.err));
    QVERIFY(!r.out.contains("MQTT"));
    // Types 7, 9 and 27 have the editors too.
    for (const char *type : {"7", "9", "27"}) {
        const CliRun t = runCli({"check", "--product", type, dir.path()});
        QVERIFY2(t.out.contains("FAIL MQTTBroker.xml"), qPrintable(t.out));
    }
}

// The expected JSON comes from the sample files; slashes are escaped as "\/" in the output.
void TestCheckMqtt::checkedFilesCompile()
{
    QTemporaryDir dir;
    copyMqttFiles(dir.path());
    QCOMPARE(runCli({"check", "--product", "0", dir.path()}).exitCode, 0);
    const CliRun r = runCli({"compile", "--product", "0", dir.path()});
    QVERIFY2(r.exitCode == 0, qPrintable(r.out + r.err));
    const QByteArray broker = TestSupport::readAll(dir.filePath("bin/mqttBroker.json"));
    // The anonymous user's enabled rule, Bob's rules in lower case, the
    // bridges with their forwarded topics.
    QVERIFY2(broker.contains("\"anonymous_user_acl\":{\"topic_list\":[{\"permission\":\"read\","
                             "\"topic\":\"plant\\/status\"}]}"),
             broker.constData());
    QVERIFY(broker.contains("\"username\":\"Bob\""));
    QVERIFY(broker.contains("\"permission\":\"readwrite\""));
    QVERIFY(broker.contains("\"remote_prefix\":\"site\\/a\\/\""));
    QVERIFY(broker.contains("\"bridge_protocol_version\":\"mqttv50\""));
    const QByteArray client = TestSupport::readAll(dir.filePath("bin/mqttClientConverter.json"));
    QVERIFY2(client.contains("\"topic\":\"plant\\/temp\""), client.constData());
    QVERIFY(client.contains("\"send_on_timer\":500"));
    QVERIFY(client.contains("\"position\":1438"));
}

void TestCheckMqtt::whatCheckAcceptsCompiles()
{
    const LanguageTable language;
    int accepted = 0;
    int refused = 0;
    for (quint32 seed = 1; seed <= 150; ++seed) {
        Pick p(seed);
        QTemporaryDir dir;
        RecordingMessages messages;
        // Set_Files is called after the project path and name are set and before the File_ members
        // are used for saving.
        AppContext ctx(0, messages);
        ctx.workspace.Path_Project = dir.path();
        ctx.workspace.Name_Project = QStringLiteral("p");
        ctx.workspace.Set_Files();
        const Workspace &w = ctx.workspace;
        QVERIFY(Save_MQTT_Broker_Configuration(randomBroker(p), w.File_MQTTBroker));
        QVERIFY(Save_MQTT_Set_Topic_Configuration(randomRules(p), {}, w.File_MQTT_Set_Topic));
        QVERIFY(Save_MQTT_Bridges_Configuration(randomBridges(p), w.File_MQTT_Bridges));
        // Because && stops early, a file after the first refused one is not checked. An empty
        // result means no message.
        const bool passes = checkMqttBrokerFile(w.File_MQTTBroker, language).isEmpty()
                            && checkMqttSetTopicFile(w.File_MQTT_Set_Topic, language).isEmpty()
                            && checkMqttBridgesFile(w.File_MQTT_Bridges, language).isEmpty();
        if (!passes) {
            ++refused;
            continue;
        }
        ++accepted;
        // Compiled in process with the context's product, language and message sink; on failure
        // the seed and both rule files go into the message.
        const CompileResult compiled =
            Compile_Device_Files({ctx.product, dir.path(), ctx.language, ctx.messages});
        QVERIFY2(
            compiled.ok,
            qPrintable(QStringLiteral("seed %1: %2\n%3\n%4")
                           .arg(seed)
                           .arg(compiled.message,
                                QString::fromUtf8(TestSupport::readAll(w.File_MQTT_Set_Topic)),
                                QString::fromUtf8(TestSupport::readAll(w.File_MQTT_Bridges)))));
    }
    qInfo("%d projects accepted and compiled, %d refused", accepted, refused);
    // Both sides of the property were exercised.
    QVERIFY2(accepted >= 20 && refused >= 20,
             qPrintable(QStringLiteral("%1 accepted, %2 refused").arg(accepted).arg(refused)));
}

QTEST_GUILESS_MAIN(TestCheckMqtt)
#include "test_check_mqtt.moc"
