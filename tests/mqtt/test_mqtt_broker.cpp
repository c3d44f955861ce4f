/*
 * Tests the MQTT broker users configuration without a display. It covers the XML loader and
 * writer, adding, modifying and deleting users, the check on the data in memory and the check on
 * the saved file, the publish and subscribe topic lists, saving after a failed load through
 * EditorSave, and the users and topics table models. User 0 is the anonymous user: a fresh config
 * already holds it, and the loader ignores its attributes. As with the bridges file, a failed load
 * returns what was read before the error together with an error text. The exists flag tells a
 * missing file from a broken one.
 */
#include "editor_save.h"
#include "language_table.h"
#include "message_sink.h"
#include "mqtt_broker.h"
#include "mqtt_broker_editor.h"
#include "mqtt_broker_tables.h"
#include "row_operations.h"
#include "test_support.h"

#include <QAbstractItemModelTester>
#include <QTemporaryDir>
#include <QtTest>

// The broker file, the user operations and the OK check, without a display.
class TestMqttBroker : public QObject
{
    Q_OBJECT
private slots:
    void newProjectFile();
    void roundTripIsByteIdentical();
    void enableTexts_data();
    void enableTexts();
    void brokenFilesKeepWhatWasRead_data();
    void brokenFilesKeepWhatWasRead();
    void rulesPastTheTableAreKept();
    void blankRowsAreSkipped();
    void userOperations_data();
    void userOperations();
    void checks_data();
    void checks();
    void topicLists();
    void failedSaveKeepsTheFile();
    void replaceAfterFailedLoad_data();
    void replaceAfterFailedLoad();
    void usersTableShowsAnonymousRow();
    void topicsTableEditsTheShownUser();

private:
    LanguageTable m_language;
};

namespace {
// Access defaults to Read. Passing enable false gives a rule that the checks and the topic lists
// skip.
TTopic topic(const QString &text, const QString &access = QStringLiteral("Read"),
             bool enable = true)
{
    TTopic t;
    t.fEnable = enable;
    t.fTopic = text;
    t.fAccessType = access;
    return t;
}

// The password is fixed to pw, so a user built here has the password that add and modify ask for.
TUser user(const QString &name, const QVector<TTopic> &topics = {}, bool enable = true)
{
    TUser u;
    u.fEnable = enable;
    u.fUserName = name;
    u.fPassword = QStringLiteral("pw");
    u.TopicList = topics;
    return u;
}

// Uses the file name the loader puts in its errors, so the "not well-formed" row can look for it.
QString writeFile(const QTemporaryDir &dir, const QByteArray &bytes)
{
    const QString path = dir.filePath(QStringLiteral("MQTTBroker.xml"));
    TestSupport::writeAll(path, bytes);
    return path;
}
} // namespace

// A missing file gives exists false, no error and just the anonymous user. The anonymous user is
// written out with Enable TRUE, an empty name and password, and no topics.
void TestMqttBroker::newProjectFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("MQTTBroker.xml"));
    const MqttBrokerLoad loaded = Load_MQTT_Broker_Configuration(path);
    QVERIFY(!loaded.exists);
    QVERIFY(loaded.error.isEmpty());
    QCOMPARE(loaded.config.UserList.size(), 1);
    QVERIFY(Save_MQTT_Broker_Configuration(loaded.config, path));
    QCOMPARE(TestSupport::readAll(path),
             QByteArray("<MQTT_Users_Topics><MQTT_Users><MQTT_User Enable=\"TRUE\" UserName=\"\" "
                        "Password=\"\" Mnemonic=\"\"><MQTT_Topics/></MQTT_User></MQTT_Users>"
                        "</MQTT_Users_Topics><!--SW_VERSION = 1.000-->"));
}

// The sample holds a password with & and < and a mnemonic with quotes, so byte-identical output
// shows that the writer escapes them as the sample does.
void TestMqttBroker::roundTripIsByteIdentical()
{
    const QString source = TestSupport::dataPath(QStringLiteral("mqtt/MQTTBroker.xml"));
    const MqttBrokerLoad loaded = Load_MQTT_Broker_Configuration(source);
    QVERIFY2(loaded.error.isEmpty(), qPrintable(loaded.error));
    const MqttBrokerConfig &c = loaded.config;
    QCOMPARE(c.UserList.size(), 3);
    QCOMPARE(c.UserList[0].rules().size(), 2);
    QCOMPARE(c.UserList[1].fPassword, QStringLiteral("s3cret & <x>"));
    QCOMPARE(c.UserList[1].fMnemonic, QStringLiteral("operator \"A\""));
    QVERIFY(!c.UserList[2].fEnable);
    QCOMPARE(MQTT_Broker_XML(c), TestSupport::readAll(source));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("MQTTBroker.xml"));
    QVERIFY(Save_MQTT_Broker_Configuration(c, path));
    const MqttBrokerLoad again = Load_MQTT_Broker_Configuration(path);
    QCOMPARE(again.config.UserList, c.UserList);
    QVERIFY(Save_MQTT_Broker_Configuration(again.config, path));
    QCOMPARE(TestSupport::readAll(path), TestSupport::readAll(source));
}

// TRUE in any letter case is on. FALSE, yes and empty are off.
void TestMqttBroker::enableTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("TRUE") << "TRUE" << true;
    QTest::newRow("true") << "true" << true;
    QTest::newRow("True") << "True" << true;
    QTest::newRow("FALSE") << "FALSE" << false;
    QTest::newRow("yes") << "yes" << false;
    QTest::newRow("empty") << "" << false;
}

void TestMqttBroker::enableTexts()
{
    QFETCH(QString, text);
    QFETCH(bool, enabled);
    QTemporaryDir dir;
    // The anonymous user's own attributes are ignored: it stays enabled and
    // nameless whatever the file says.
    const QString xml =
        QStringLiteral(
            "<MQTT_Users_Topics><MQTT_Users>"
            "<MQTT_User Enable=\"FALSE\" UserName=\"ghost\" Password=\"p\" Mnemonic=\"m\">"
            "<MQTT_Topics><MQTT_Topic Enable=\"%1\" Topic=\"a\" AccessType=\"Read\" Mnemonic=\"\"/>"
            "</MQTT_Topics></MQTT_User>"
            "<MQTT_User Enable=\"%1\" UserName=\"u\" Password=\"p\" Mnemonic=\"\"><MQTT_Topics/>"
            "</MQTT_User></MQTT_Users></MQTT_Users_Topics>")
            .arg(text);
    // Only the anonymous user's own attributes are replaced. Its topics are read normally, so
    // their Enable follows the text.
    const MqttBrokerLoad loaded = Load_MQTT_Broker_Configuration(writeFile(dir, xml.toUtf8()));
    QVERIFY(loaded.error.isEmpty());
    const TUser &anonymous = loaded.config.UserList[0];
    QVERIFY(anonymous.fEnable);
    QVERIFY(anonymous.fUserName.isEmpty() && anonymous.fPassword.isEmpty());
    QCOMPARE(anonymous.TopicList[0].fEnable, enabled);
    QCOMPARE(loaded.config.UserList[1].fEnable, enabled);
}

// users and lastUserRules count what survives the load: the anonymous user, plus each later user
// read before the failing element. The head's anonymous user has no attributes at all and still
// loads, since those attributes are ignored. A user missing MQTT_Topics is kept with no rules. A
// user missing Password is dropped. A second rule missing AccessType is dropped, while the user
// and its first rule stay.
void TestMqttBroker::brokenFilesKeepWhatWasRead_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<int>("users");
    QTest::addColumn<int>("lastUserRules");
    QTest::addColumn<QString>("errorPart");
    const QByteArray head = "<MQTT_Users_Topics><MQTT_Users><MQTT_User><MQTT_Topics>"
                            "<MQTT_Topic Enable=\"TRUE\" Topic=\"a\" AccessType=\"Read\" "
                            "Mnemonic=\"\"/></MQTT_Topics></MQTT_User>";
    QTest::newRow("not well-formed")
        << QByteArray("<MQTT_Users_Topics><MQTT_Users>") << 1 << 0 << "MQTTBroker.xml";
    QTest::newRow("wrong root") << QByteArray("<Other/>") << 1 << 0 << "MQTT_Users_Topics";
    QTest::newRow("no users element")
        << QByteArray("<MQTT_Users_Topics/>") << 1 << 0 << "MQTT_Users";
    QTest::newRow("user without topics")
        << head
               + "<MQTT_User Enable=\"TRUE\" UserName=\"u\" Password=\"p\" Mnemonic=\"\"/>"
                 "</MQTT_Users></MQTT_Users_Topics>"
        << 2 << 0 << "MQTT_Topics";
    QTest::newRow("user without password")
        << head
               + "<MQTT_User Enable=\"TRUE\" UserName=\"u\" Mnemonic=\"\"><MQTT_Topics/>"
                 "</MQTT_User></MQTT_Users></MQTT_Users_Topics>"
        << 1 << 1 << "Password";
    QTest::newRow("second rule without access type")
        << head
               + "<MQTT_User Enable=\"TRUE\" UserName=\"u\" Password=\"p\" Mnemonic=\"\">"
                 "<MQTT_Topics><MQTT_Topic Enable=\"TRUE\" Topic=\"x\" AccessType=\"Write\" "
                 "Mnemonic=\"\"/><MQTT_Topic Enable=\"TRUE\" Topic=\"y\" Mnemonic=\"\"/>"
                 "</MQTT_Topics></MQTT_User></MQTT_Users></MQTT_Users_Topics>"
        << 2 << 1 << "AccessType";
}

void TestMqttBroker::brokenFilesKeepWhatWasRead()
{
    QFETCH(QByteArray, xml);
    QFETCH(int, users);
    QFETCH(int, lastUserRules);
    QFETCH(QString, errorPart);
    QTemporaryDir dir;
    const MqttBrokerLoad loaded = Load_MQTT_Broker_Configuration(writeFile(dir, xml));
    // exists is true for any file that is present, however broken.
    QVERIFY(loaded.exists);
    QVERIFY2(loaded.error.contains(errorPart), qPrintable(loaded.error));
    QCOMPARE(loaded.config.UserList.size(), users);
    QCOMPARE(loaded.config.UserList.last().rules().size(), lastUserRules);
}

// Saves 600 rules. On load, 512 go to TopicList and 88 go to TopicsPastTable, starting at t/512.
// Clearing the first shown rule's topic makes it a blank row, which is not written. The reload
// therefore has 599 rules, t/1 to t/599, with the kept rules still after the shown ones.
void TestMqttBroker::rulesPastTheTableAreKept()
{
    MqttBrokerConfig c;
    TUser u = user(QStringLiteral("many"));
    for (int i = 0; i < 600; ++i)
        u.TopicList.append(topic(QStringLiteral("t/%1").arg(i)));
    c.UserList.append(u);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("MQTTBroker.xml"));
    QVERIFY(Save_MQTT_Broker_Configuration(c, path));
    MqttBrokerLoad loaded = Load_MQTT_Broker_Configuration(path);
    TUser &back = loaded.config.UserList[1];
    QCOMPARE(back.TopicList.size(), 512);
    QCOMPARE(back.TopicsPastTable.size(), 88);
    QCOMPARE(back.TopicsPastTable.first().fTopic, QStringLiteral("t/512"));
    // Editing the shown rows leaves the kept ones in place after them.
    back.TopicList[0].fTopic.clear();
    QVERIFY(Save_MQTT_Broker_Configuration(loaded.config, path));
    const QVector<TTopic> rules = Load_MQTT_Broker_Configuration(path).config.UserList[1].rules();
    QCOMPARE(rules.size(), 599);
    QCOMPARE(rules.first().fTopic, QStringLiteral("t/1"));
    QCOMPARE(rules.last().fTopic, QStringLiteral("t/599"));
}

// Default TTopic rows are left out by the writer, and the other rules keep their order.
void TestMqttBroker::blankRowsAreSkipped()
{
    MqttBrokerConfig c;
    c.UserList[0].TopicList = {topic("a"), TTopic(), TTopic(), topic("d"), TTopic()};
    const QByteArray xml = MQTT_Broker_XML(c);
    QCOMPARE(xml.count("<MQTT_Topic "), 2);
    QVERIFY(xml.indexOf("Topic=\"a\"") < xml.indexOf("Topic=\"d\""));
}

// message is the language entry the call returns when it refuses, or 0 for success. names lists
// the user names afterwards, and it equals start in every refused row.
void TestMqttBroker::userOperations_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("message");
    QTest::addColumn<QStringList>("names");
    // Starting list: anonymous, "bob", "Carl".
    const QStringList start{"", "bob", "Carl"};
    // The name is trimmed, and names differ by case, so Bob is added beside bob. A password of
    // blanks counts as missing.
    QTest::newRow("add Bob beside bob") << "add" << -1 << " Bob "
                                        << " pw " << 0 << QStringList{"", "bob", "Carl", "Bob"};
    QTest::newRow("add second bob") << "add" << -1 << "bob"
                                    << "pw" << 1442 << start;
    QTest::newRow("add without password") << "add" << -1 << "Dan"
                                          << "  " << 1443 << start;
    QTest::newRow("add without name") << "add" << -1 << ""
                                      << "pw" << 1443 << start;
    // A user may keep its own name, but taking another user's name is refused. Index 0, the
    // anonymous user, and index -1 give the same refusal.
    QTest::newRow("modify keeps own name") << "modify" << 1 << "bob"
                                           << "new" << 0 << start;
    QTest::newRow("modify to other's name") << "modify" << 1 << "Carl"
                                            << "pw" << 1444 << start;
    QTest::newRow("modify anonymous") << "modify" << 0 << "x"
                                      << "pw" << 1446 << start;
    QTest::newRow("modify nothing selected") << "modify" << -1 << "x"
                                             << "pw" << 1446 << start;
    QTest::newRow("modify empty") << "modify" << 2 << "x"
                                  << "" << 1445 << start;
    QTest::newRow("modify renames") << "modify" << 2 << "Dora"
                                    << "pw" << 0 << QStringList{"", "bob", "Dora"};
    // Deleting the anonymous user and deleting with no valid index give different entries; index 3
    // is one past the end.
    QTest::newRow("delete anonymous") << "delete" << 0 << ""
                                      << "" << 1447 << start;
    QTest::newRow("delete nothing selected") << "delete" << -1 << ""
                                             << "" << 1448 << start;
    QTest::newRow("delete past the list") << "delete" << 3 << ""
                                          << "" << 1448 << start;
    QTest::newRow("delete bob") << "delete" << 1 << ""
                                << "" << 0 << QStringList{"", "Carl"};
}

void TestMqttBroker::userOperations()
{
    QFETCH(QString, operation);
    QFETCH(int, index);
    QFETCH(QString, name);
    QFETCH(QString, password);
    QFETCH(int, message);
    QFETCH(QStringList, names);
    MqttBrokerConfig c;
    c.UserList.append(user("bob", {topic("kept")}));
    c.UserList.append(user("Carl"));
    QString failure;
    if (operation == "add")
        failure = MqttBrokerUsers::AddUser(c, name, password, m_language);
    else if (operation == "modify")
        failure = MqttBrokerUsers::ModifyUser(c, index, name, password, m_language);
    else
        failure = MqttBrokerUsers::DeleteUser(c, index, m_language);
    QCOMPARE(failure, message ? m_language.at(message) : QString());
    QStringList got;
    for (const TUser &u : c.UserList)
        got << u.fUserName;
    QCOMPARE(got, names);
    // After a successful modify, the password is stored trimmed and bob's rules stay in place,
    // even when it was another user who was renamed.
    if (operation == "modify" && message == 0) {
        QCOMPARE(c.UserList[index].fPassword, password.trimmed());
        QCOMPARE(c.UserList[1].rules().size(), 1); // the rules stay
    }
}

// expected is what Check_data returns for the config in memory. fromFile is what
// checkMqttBrokerFile returns after that config is saved.
void TestMqttBroker::checks_data()
{
    QTest::addColumn<MqttBrokerConfig>("config");
    QTest::addColumn<QString>("expected");
    // The saved file has no blank rows, so its row numbers close up.
    QTest::addColumn<QString>("fromFile");
    MqttBrokerConfig ok;
    // $VALUE$ has an even number of dollars and passes. A disabled user and disabled rules are not
    // checked, so their bad topics and blank access type do not matter.
    ok.UserList[0].TopicList = {topic("plant/$VALUE$/x")};
    ok.UserList.append(user("off", {topic("$bad")}, false));
    ok.UserList.append(user("on", {topic("$bad", "Read", false), topic("x", " ", false)}));
    QTest::newRow("valid, disabled entries not checked") << ok << QString() << QString();

    MqttBrokerConfig oneDollar;
    // A single dollar is an error. The anonymous user appears with an empty name in the message.
    oneDollar.UserList[0].TopicList = {topic("a"), topic("b/$VALUE")};
    QTest::newRow("anonymous odd dollars")
        << oneDollar << "User :  - Row Number : 2 - Error in Topic"
        << "User :  - Row Number : 2 - Error in Topic";

    MqttBrokerConfig three;
    // Three dollars also fail. In memory the two blank rows count, making it row 4; in the saved
    // file they are gone, making it row 2.
    three.UserList.append(user("Bob", {topic("a"), TTopic(), TTopic(), topic("$a$b$")}));
    QTest::newRow("three dollars after blank rows")
        << three << "User : Bob - Row Number : 4 - Error in Topic"
        << "User : Bob - Row Number : 2 - Error in Topic";

    MqttBrokerConfig access;
    // An access type of blanks counts as empty.
    access.UserList.append(user("Bob", {topic("a", "  ")}));
    QTest::newRow("empty access type")
        << access << "User : Bob - Row Number : 1 - Select an Access Type"
        << "User : Bob - Row Number : 1 - Select an Access Type";

    // 512 default rows fill the table, so the second kept rule is row 514 in memory. The blank
    // shown rows are not saved, which makes it row 2 in the file.
    MqttBrokerConfig past;
    TUser many = user("Ann");
    many.TopicList = QVector<TTopic>(512);
    many.TopicsPastTable = {topic("ok"), topic("x", "")};
    past.UserList.append(many);
    QTest::newRow("rule past the table")
        << past << "User : Ann - Row Number : 514 - Select an Access Type"
        << "User : Ann - Row Number : 2 - Select an Access Type";
}

void TestMqttBroker::checks()
{
    QFETCH(MqttBrokerConfig, config);
    QFETCH(QString, expected);
    QFETCH(QString, fromFile);
    QCOMPARE(Check_data(config, m_language), expected);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("MQTTBroker.xml"));
    QVERIFY(Save_MQTT_Broker_Configuration(config, path));
    QCOMPARE(checkMqttBrokerFile(path, m_language), fromFile);
}

// Only enabled rules of enabled users count, and duplicates are kept. Traced: A ReadWrite goes to
// both lists, B Deny to neither, C read to publish, disabled D and user off's E are skipped, A
// WRITE goes to subscribe, and F Read goes to publish. Access texts are therefore matched without
// regard to case.
void TestMqttBroker::topicLists()
{
    MqttBrokerConfig c;
    c.UserList[0].TopicList = {topic("A", "ReadWrite"), topic("B", "Deny"), topic("C", "read"),
                               topic("D", "Write", false)};
    c.UserList.append(user("off", {topic("E", "Read")}, false));
    c.UserList.append(user("on", {topic("A", "WRITE"), topic("F", "Read")}));
    const BrokerTopicLists lists = brokerTopicLists(c);
    QCOMPARE(lists.publish, (QStringList{"A", "C", "F"}));
    QCOMPARE(lists.subscribe, (QStringList{"A", "A"}));
}

// Saving into a folder that does not exist fails, and the error text names the path.
void TestMqttBroker::failedSaveKeepsTheFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("missing/MQTTBroker.xml"));
    QString error;
    QVERIFY(!Save_MQTT_Broker_Configuration(MqttBrokerConfig(), path, &error));
    QVERIFY(error.contains(path));
}

// loadFailed is the flag passed to EditorSave::save. When it is false the save runs without a
// question. When it is true, the replace question is asked once and the answer decides.
void TestMqttBroker::replaceAfterFailedLoad_data()
{
    QTest::addColumn<bool>("loadFailed");
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<int>("questions");
    QTest::newRow("read whole: no question")
        << false << int(MessageSink::Answer::No) << int(EditorSave::Outcome::Saved) << 0;
    QTest::newRow("failed load, No keeps the file")
        << true << int(MessageSink::Answer::No) << int(EditorSave::Outcome::Kept) << 1;
    QTest::newRow("failed load, Yes replaces")
        << true << int(MessageSink::Answer::Yes) << int(EditorSave::Outcome::Saved) << 1;
}

void TestMqttBroker::replaceAfterFailedLoad()
{
    QFETCH(bool, loadFailed);
    QFETCH(int, answer);
    QFETCH(int, outcome);
    QFETCH(int, questions);
    QTemporaryDir dir;
    const QByteArray broken = "<MQTT_Users_Topics><MQTT_Users><MQTT_User/>";
    const QString path = writeFile(dir, broken);
    RecordingMessages messages;
    messages.answers = {MessageSink::Answer(answer)};
    bool flag = loadFailed;
    // The flag is taken by reference. The last comparison shows it is cleared only when the file
    // was replaced.
    const auto result = EditorSave::save(flag, messages, m_language, [&](QString *error) {
        return Save_MQTT_Broker_Configuration(MqttBrokerConfig(), path, error);
    });
    QCOMPARE(int(result), outcome);
    QCOMPARE(messages.shown.size(), questions);
    if (questions)
        QCOMPARE(messages.last(), m_language.at(EditorSave::ReplaceQuestionEntry));
    const bool replaced = result == EditorSave::Outcome::Saved;
    // The broken file stays byte for byte unless the save ran.
    QCOMPARE(TestSupport::readAll(path) == broken, !replaced);
    QCOMPARE(flag, loadFailed && !replaced);
}

// Row 1 is the anonymous user. Its enable and mnemonic cells are read-only, and the mnemonic cell
// shows a fixed label instead of the stored "ignored". Other users' names are read-only in the
// table, and their passwords show as stored.
void TestMqttBroker::usersTableShowsAnonymousRow()
{
    MqttBrokerConfig c;
    c.UserList[0].fMnemonic = QStringLiteral("ignored");
    c.UserList.append(user("Bob"));
    MqttBrokerTables::UsersModel model;
    QAbstractItemModelTester tester(&model);
    model.showUsers(&c.UserList);
    QCOMPARE(model.rows(), 3);
    QCOMPARE(model.rowCells(1), (QStringList{"Y", "", "", "Anonymous Access"}));
    QVERIFY(model.isReadOnly(1, MqttBrokerTables::UserEnable));
    QVERIFY(model.isReadOnly(1, MqttBrokerTables::UserMnemonic));
    QVERIFY(!model.isReadOnly(2, MqttBrokerTables::UserEnable));
    QVERIFY(model.isReadOnly(2, MqttBrokerTables::UserName));
    QCOMPARE(model.rowCells(2), (QStringList{"Y", "Bob", "pw", ""}));
    QVERIFY(model.setData(model.indexOf(2, MqttBrokerTables::UserMnemonic), "boss"));
    // setChecked writes straight into the user in the shown list.
    model.setChecked(2, MqttBrokerTables::UserEnable, false);
    QCOMPARE(c.UserList[1].fMnemonic, QStringLiteral("boss"));
    QVERIFY(!c.UserList[1].fEnable);
    // Growing the list and showing it again shows every user.
    c.UserList.append(user("Carl"));
    // Showing the grown list again gives 4 rows, and showing adds no users of its own.
    model.showUsers(&c.UserList);
    QCOMPARE(model.rows(), 4);
    QCOMPARE(c.UserList.size(), 3);
}

// Edits made while a user is shown go into that user. Switching users swaps the shown rows, and
// inserting at row 1 pushes b1 and b2 down. showTopics(nullptr) leaves an empty view without
// touching the users. An inserted rule given a topic is enabled.
void TestMqttBroker::topicsTableEditsTheShownUser()
{
    MqttBrokerConfig c;
    c.UserList.append(user("A", {topic("a1")}));
    c.UserList.append(user("B", {topic("b1"), topic("b2")}));
    MqttBrokerTables::TopicsModel model;
    QAbstractItemModelTester tester(&model);
    model.showTopics(&c.UserList[1]);
    // Row 2 of user A is a new row; setting its topic and access makes it a second rule, a2 with
    // Write.
    QVERIFY(model.setData(model.indexOf(2, MqttBrokerTables::TopicText), "a2"));
    QVERIFY(model.setData(model.indexOf(2, MqttBrokerTables::TopicAccess), "Write"));
    model.showTopics(&c.UserList[2]);
    QCOMPARE(model.cell(2, MqttBrokerTables::TopicText), QStringLiteral("b2"));
    RowOperations::insertRow(model, 1, true);
    QVERIFY(model.setData(model.indexOf(1, MqttBrokerTables::TopicText), "b0"));
    model.showTopics(nullptr);
    QCOMPARE(model.rowCells(1), (QStringList{"Y", "", "", ""}));
    QCOMPARE(c.UserList[1].rules().size(), 2);
    QCOMPARE(c.UserList[1].rules()[1], topic("a2", "Write"));
    QCOMPARE(c.UserList[2].rules().size(), 3);
    QCOMPARE(c.UserList[2].rules()[0].fTopic, QStringLiteral("b0"));
    QVERIFY(c.UserList[2].rules()[0].fEnable);
}

QTEST_GUILESS_MAIN(TestMqttBroker)
#include "test_mqtt_broker.moc"
