/*
 * Tests the reading, writing and checking of the MQTT publish and subscribe rules file, and the
 * rules model, without any widget. Rules are built in memory with the pub and sub helpers, which
 * fill each shown column with values that Controllo_dati accepts, so each case changes one cell
 * and reads the single message that comes back. File cases write raw XML into a QTemporaryDir
 * under the fixed name MQTT_Set_Topic.xml, load it with Load_MQTT_Set_Topic_Configuration and
 * compare the rules, the error text or the bytes that MQTT_Set_Topic_XML and
 * Save_MQTT_Set_Topic_Configuration produce.
 */
#include "language_table.h"
#include "mqtt_set_topic.h"
#include "mqtt_set_topic_checks.h"
#include "mqtt_set_topic_tables.h"
#include "row_operations.h"
#include "test_support.h"

#include <QAbstractItemModelTester>
#include <QTemporaryDir>
#include <QtTest>

// The rules file, the OK check and the rule tables, without a display.
class TestMqttSetTopic : public QObject
{
    Q_OBJECT
private slots:
    void roundTripIsByteIdentical();
    void productAttributes_data();
    void productAttributes();
    void missingAttributes();
    void brokenFilesKeepWhatWasRead_data();
    void brokenFilesKeepWhatWasRead();
    void allowCrLf_data();
    void allowCrLf();
    void blankRowsAreSkipped();
    void rowsPastTheTableAreKept();
    void checks_data();
    void checks();
    void typedTopicStartsARule();
    void rowOperationsMoveHiddenColumns();

private:
    // Language table handed to every Controllo_dati and checkMqttSetTopicFile call; the expected
    // messages in these tests are the texts produced with this default-built table.
    LanguageTable m_language;
};

namespace {
// Builds a publish rule that passes the checks: data type Int, dimension 4, position 0, QoS 0,
// template $VALUE$ and every listed Y/N flag set to N. Cells it does not set, such as IPAddress,
// Time, Channel and Mnemonic, keep whatever TMqttRule starts with.
TMqttRule pub(const QString &topic, const QString &type = QStringLiteral("Int"),
              const QString &dimension = QStringLiteral("4"),
              const QString &position = QStringLiteral("0"))
{
    TMqttRule r(MqttPage::Publish);
    r.cells[PubTopic] = topic;
    r.cells[PubRetained] = "N";
    r.cells[PubQoS] = "0";
    r.cells[PubDataType] = type;
    r.cells[PubDimension] = dimension;
    r.cells[PubPosition] = position;
    r.cells[PubTemplate] = "$VALUE$";
    for (int c : {PubHex, PubOnChange, PubOnCMD, PubOnTimer, PubSwap, PubSwapWord})
        r.cells[c] = "N";
    return r;
}

// Same as pub for the subscribe page, where only Hex, Swap and Swap_Word are flags.
TMqttRule sub(const QString &topic, const QString &type = QStringLiteral("Int"),
              const QString &dimension = QStringLiteral("4"),
              const QString &position = QStringLiteral("0"))
{
    TMqttRule r(MqttPage::Subscribe);
    r.cells[SubTopic] = topic;
    r.cells[SubRetained] = "N";
    r.cells[SubQoS] = "0";
    r.cells[SubDataType] = type;
    r.cells[SubDimension] = dimension;
    r.cells[SubPosition] = position;
    r.cells[SubTemplate] = "$VALUE$";
    for (int c : {SubHex, SubSwap, SubSwapWord})
        r.cells[c] = "N";
    return r;
}

// Uses the same fixed file name that checkMqttSetTopicFile is later pointed at, so load and check
// read one file.
QString writeFile(const QTemporaryDir &dir, const QByteArray &bytes)
{
    const QString path = dir.filePath(QStringLiteral("MQTT_Set_Topic.xml"));
    TestSupport::writeAll(path, bytes);
    return path;
}
} // namespace

// Needs the sample file to come back byte for byte, both from MQTT_Set_Topic_XML directly and
// after a save, load and second save; the empty second argument turns off both product attributes,
// channel and swap.
void TestMqttSetTopic::roundTripIsByteIdentical()
{
    const QString source = TestSupport::dataPath(QStringLiteral("mqtt/MQTT_Set_Topic.xml"));
    const MqttSetTopicLoad loaded = Load_MQTT_Set_Topic_Configuration(source);
    QVERIFY2(loaded.error.isEmpty(), qPrintable(loaded.error));
    QCOMPARE(loaded.config.publish.rules().size(), 2);
    QCOMPARE(loaded.config.subscribe.rules().size(), 1);
    QVERIFY(loaded.config.allowCrLf);
    // The template holds quotes and the mnemonic an ampersand, so escaping on reading and on
    // writing must undo each other exactly for the byte comparisons further down to hold.
    QCOMPARE(loaded.config.publish.rows[0].cell(PubTemplate), QStringLiteral("{\"t\":$VALUE$}"));
    QCOMPARE(loaded.config.publish.rows[0].cell(PubMnemonic), QStringLiteral("temperature & more"));
    QCOMPARE(MQTT_Set_Topic_XML(loaded.config, {}), TestSupport::readAll(source));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("MQTT_Set_Topic.xml"));
    QVERIFY(Save_MQTT_Set_Topic_Configuration(loaded.config, {}, path));
    const MqttSetTopicLoad again = Load_MQTT_Set_Topic_Configuration(path);
    QCOMPARE(again.config.publish.rules(), loaded.config.publish.rules());
    QVERIFY(Save_MQTT_Set_Topic_Configuration(again.config, {}, path));
    QCOMPARE(TestSupport::readAll(path), TestSupport::readAll(source));
    QCOMPARE(Controllo_dati(loaded.config, m_language), QString());
}

// Each row gives the two product flags and the expected end of the last publish and subscribe row:
// channel adds a Channel attribute after Time on publish only, swap adds Swap and Swap_Word on
// both pages.
void TestMqttSetTopic::productAttributes_data()
{
    QTest::addColumn<bool>("channel");
    QTest::addColumn<bool>("swap");
    QTest::addColumn<QByteArray>("pubTail");
    QTest::addColumn<QByteArray>("subTail");
    QTest::newRow("none") << false << false << QByteArray("Time=\"\" Mnemonic=\"m\"/>")
                          << QByteArray("Template=\"$VALUE$\" Mnemonic=\"\"/>");
    QTest::newRow("channel") << true << false
                             << QByteArray("Time=\"\" Channel=\"\" Mnemonic=\"m\"/>")
                             << QByteArray("Template=\"$VALUE$\" Mnemonic=\"\"/>");
    QTest::newRow("swap") << false << true
                          << QByteArray("Time=\"\" Swap=\"N\" Swap_Word=\"N\" Mnemonic=\"m\"/>")
                          << QByteArray("Template=\"$VALUE$\" Swap=\"N\" Swap_Word=\"N\" "
                                        "Mnemonic=\"\"/>");
}

void TestMqttSetTopic::productAttributes()
{
    QFETCH(bool, channel);
    QFETCH(bool, swap);
    QFETCH(QByteArray, pubTail);
    QFETCH(QByteArray, subTail);
    MqttSetTopicConfig c;
    c.publish.rows = {pub("p")};
    c.publish.rows[0].cells[PubMnemonic] = "m";
    c.publish.rows[0].cells[PubChannel] = "7"; // reset on loading, written as held
    c.subscribe.rows = {sub("s")};
    // The braced pair is {channel, swap}, in that order, as the rows of productAttributes_data
    // define them.
    const QByteArray xml = MQTT_Set_Topic_XML(c, {channel, swap});
    const QByteArray channelText = channel ? "Channel=\"7\"" : "";
    QByteArray expectedPub = pubTail;
    // Only the channel row holds the Channel="" placeholder, so there it becomes Channel="7",
    // showing that the held cell is written even though loading resets it.
    expectedPub.replace("Channel=\"\"", channelText);
    QVERIFY2(xml.contains(expectedPub + "</MQTT_Publish>"), xml.constData());
    QVERIFY2(xml.contains(subTail + "</MQTT_Subscribe>"), xml.constData());
    // Fixes the publish attribute order, with the hidden IPAddress and InputTemplate written empty
    // rather than left out.
    QVERIFY(xml.startsWith("<MQTT_Set_Topic><MQTT_Publish><row Topic=\"p\" Retained=\"N\" "
                           "QoS=\"0\" DataType=\"Int\" Dimension=\"4\" Position=\"0\" "
                           "IPAddress=\"\" FormatHex=\"N\" InputTemplate=\"\" "
                           "Template=\"$VALUE$\" OnChange=\"N\" OnCMD=\"N\" OnTimer=\"N\" "));
    QVERIFY(xml.contains("<MQTT_Subscribe><row Topic=\"s\" Retained=\"N\" QoS=\"0\" "
                         "DataType=\"Int\" Dimension=\"4\" Position=\"0\" IPAddress=\"\" "
                         "Port=\"\" EthType=\"\" InputTemplate=\"\" FormatHex=\"N\" "));
    // With allowCrLf off the options block is still written, holding N, and a version comment
    // follows the root element.
    QVERIFY(xml.endsWith("<MQTT_Options><Option_Allow_CR_LF>N</Option_Allow_CR_LF>"
                         "</MQTT_Options></MQTT_Set_Topic><!--SW_VERSION = 1.000-->"));
}

// A row with only some attributes still loads without an error. The expected cell lists show
// absent text as empty and absent flags as N, Channel 5 loading as empty and the Y swap flags
// loading as N.
void TestMqttSetTopic::missingAttributes()
{
    QTemporaryDir dir;
    const QByteArray xml =
        "<MQTT_Set_Topic><MQTT_Publish><row Topic=\"t\" Retained=\"Y\" QoS=\"1\" Mnemonic=\"m\" "
        "Channel=\"5\" Swap=\"Y\" Swap_Word=\"Y\"/></MQTT_Publish><MQTT_Subscribe><row "
        "Topic=\"s\" Retained=\"N\" QoS=\"0\" Mnemonic=\"\"/></MQTT_Subscribe></MQTT_Set_Topic>";
    const MqttSetTopicLoad loaded = Load_MQTT_Set_Topic_Configuration(writeFile(dir, xml));
    QVERIFY(loaded.error.isEmpty());
    const TMqttRule &p = loaded.config.publish.rows[0];
    // mid(1) drops cell 0, which these comparisons never cover; the rest follow the attribute
    // order written by MQTT_Set_Topic_XML.
    QCOMPARE(p.cells.mid(1), (QStringList{"t", "Y", "1", "", "", "", "", "N", "", "", "N", "N", "N",
                                          "", "", "N", "N", "m"}));
    const TMqttRule &s = loaded.config.subscribe.rows[0];
    QCOMPARE(s.cells.mid(1),
             (QStringList{"s", "N", "0", "", "", "", "", "", "", "", "N", "", "N", "N", ""}));
    // No MQTT_Options element means CR/LF is not allowed.
    QVERIFY(!loaded.config.allowCrLf);
}

// Each case gives a broken file, the number of publish rules that must still be loaded and a part
// of the error text. A truncated file keeps nothing and names the file. A missing subscribe
// element, or a second row without QoS, keeps the one complete publish row read before the fault.
void TestMqttSetTopic::brokenFilesKeepWhatWasRead_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<int>("publish");
    QTest::addColumn<QString>("errorPart");
    QTest::newRow("not well-formed")
        << QByteArray("<MQTT_Set_Topic><MQTT_Publish>") << 0 << "MQTT_Set_Topic.xml";
    QTest::newRow("no subscribe element")
        << QByteArray("<MQTT_Set_Topic><MQTT_Publish><row Topic=\"a\" Retained=\"N\" QoS=\"0\" "
                      "Mnemonic=\"\"/></MQTT_Publish></MQTT_Set_Topic>")
        << 1 << "MQTT_Subscribe";
    QTest::newRow("second row without QoS")
        << QByteArray("<MQTT_Set_Topic><MQTT_Publish><row Topic=\"a\" Retained=\"N\" QoS=\"0\" "
                      "Mnemonic=\"\"/><row Topic=\"b\" Retained=\"N\" Mnemonic=\"\"/>"
                      "</MQTT_Publish><MQTT_Subscribe/></MQTT_Set_Topic>")
        << 1 << "QoS";
}

void TestMqttSetTopic::brokenFilesKeepWhatWasRead()
{
    QFETCH(QByteArray, xml);
    QFETCH(int, publish);
    QFETCH(QString, errorPart);
    QTemporaryDir dir;
    const MqttSetTopicLoad loaded = Load_MQTT_Set_Topic_Configuration(writeFile(dir, xml));
    QVERIFY2(loaded.error.contains(errorPart), qPrintable(loaded.error));
    QCOMPARE(loaded.config.publish.rules().size(), publish);
    // Checking the file on disk must report exactly the same text as the load error.
    QCOMPARE(checkMqttSetTopicFile(dir.filePath("MQTT_Set_Topic.xml"), m_language), loaded.error);
}

// Only an uppercase Y turns the option on; lowercase y, an empty options element and no options
// element all leave it off.
void TestMqttSetTopic::allowCrLf_data()
{
    QTest::addColumn<QByteArray>("options");
    QTest::addColumn<bool>("allowed");
    QTest::newRow("Y") << QByteArray("<MQTT_Options><Option_Allow_CR_LF>Y</Option_Allow_CR_LF>"
                                     "</MQTT_Options>")
                       << true;
    QTest::newRow("y") << QByteArray("<MQTT_Options><Option_Allow_CR_LF>y</Option_Allow_CR_LF>"
                                     "</MQTT_Options>")
                       << false;
    QTest::newRow("no element") << QByteArray("<MQTT_Options/>") << false;
    QTest::newRow("no options") << QByteArray() << false;
}

void TestMqttSetTopic::allowCrLf()
{
    QFETCH(QByteArray, options);
    QFETCH(bool, allowed);
    QTemporaryDir dir;
    const QByteArray xml =
        "<MQTT_Set_Topic><MQTT_Publish/><MQTT_Subscribe/>" + options + "</MQTT_Set_Topic>";
    QCOMPARE(Load_MQTT_Set_Topic_Configuration(writeFile(dir, xml)).config.allowCrLf, allowed);
}

void TestMqttSetTopic::blankRowsAreSkipped()
{
    MqttSetTopicConfig c;
    // The third topic holds only spaces, so that rule counts as blank, and the fifth rule is the
    // only invalid one, with Int dimension 3.
    c.publish.rows = {pub("a"), pub("b"), pub("  "), pub("d"), pub("e", "Int", "3")};
    const QByteArray xml = MQTT_Set_Topic_XML(c, {});
    // Five rules minus the blank one give four written row elements.
    QCOMPARE(xml.count("<row "), 4);
    // Rows 4 and 5 are checked with their own numbers.
    QCOMPARE(Controllo_dati(c, m_language),
             QStringLiteral("Error row 5!! [MQTT Publish] Dimension must be equal to 1 or 2 or 4 "
                            "or 8"));
}

// 1100 subscribe rules are saved. On loading, the first 1024 fill the table and the other 76 go to
// pastTable (1024 + 76 = 1100).
void TestMqttSetTopic::rowsPastTheTableAreKept()
{
    MqttSetTopicConfig c;
    for (int i = 0; i < 1100; ++i)
        c.subscribe.rows.append(sub(QStringLiteral("s/%1").arg(i)));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("MQTT_Set_Topic.xml"));
    QVERIFY(Save_MQTT_Set_Topic_Configuration(c, {}, path));
    MqttSetTopicLoad loaded = Load_MQTT_Set_Topic_Configuration(path);
    QCOMPARE(loaded.config.subscribe.rows.size(), 1024);
    QCOMPARE(loaded.config.subscribe.pastTable.size(), 76);
    // pastTable[75] is the 1100th rule, and the message names row 1100, so rules past the table
    // are checked and numbered after the 1024 table rows.
    loaded.config.subscribe.pastTable[75].cells[SubPosition] = "1440";
    QCOMPARE(Controllo_dati(loaded.config, m_language),
             QStringLiteral("Error row 1100!! [MQTT Subscribe] Position must be beetween 0 and "
                            "1439"));
    // Clearing the first topic makes that rule blank, so it is not saved: 1099 rules come back,
    // the first is s/1 and the last keeps the edited position 7.
    loaded.config.subscribe.rows[0].cells[SubTopic].clear();
    loaded.config.subscribe.pastTable[75].cells[SubPosition] = "7";
    QVERIFY(Save_MQTT_Set_Topic_Configuration(loaded.config, {}, path));
    const QVector<TMqttRule> back =
        Load_MQTT_Set_Topic_Configuration(path).config.subscribe.rules();
    QCOMPARE(back.size(), 1099);
    QCOMPARE(back.first().cell(SubTopic), QStringLiteral("s/1"));
    QCOMPARE(back.last().cell(SubPosition), QStringLiteral("7"));
}

// Each case builds the second rule with the given data type, then writes value into one column of
// it, and expects the whole check result, naming row 2. Spaces around a QoS or a data type are
// accepted, and so is " int " in lower case with dimension 8. 4294967296 is 2^32 and is refused
// like 0 or "4x". Position must be a whole number from 0 to 1439. A template with a single dollar
// sign is refused, and hidden columns such as SubPort and PubInputTemplate are not checked.
void TestMqttSetTopic::checks_data()
{
    QTest::addColumn<MqttPage>("page");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("dataType");
    QTest::addColumn<QString>("expected");
    const QString pubRow = QStringLiteral("Error row 2!! [MQTT Publish] ");
    const QString subRow = QStringLiteral("Error row 2!! [MQTT Subscribe] ");
    const auto P = MqttPage::Publish;
    const auto S = MqttPage::Subscribe;
    QTest::newRow("valid") << P << int(PubMnemonic) << "x"
                           << "Int"
                           << "";
    QTest::newRow("QoS empty") << P << int(PubQoS) << ""
                               << "Int" << pubRow + "QoS must be 0, 1 or 2";
    QTest::newRow("QoS 3") << S << int(SubQoS) << "3"
                           << "Int" << subRow + "QoS must be 0, 1 or 2";
    QTest::newRow("QoS ' 2'") << S << int(SubQoS) << " 2"
                              << "Int"
                              << "";
    QTest::newRow("no data type") << P << int(PubDataType) << " "
                                  << "" << pubRow + "Data Type must be selected";
    QTest::newRow("sub no data type") << S << int(SubDataType) << ""
                                      << "" << subRow + "Data Type must be selected";
    QTest::newRow("Int 3") << P << int(PubDimension) << "3"
                           << "Int" << pubRow + "Dimension must be equal to 1 or 2 or 4 or 8";
    QTest::newRow("int 8 lower case") << P << int(PubDimension) << "8"
                                      << " int "
                                      << "";
    QTest::newRow("Float 2") << P << int(PubDimension) << "2"
                             << "Float" << pubRow + "Dimension must be equal to 4 or 8";
    QTest::newRow("String 0") << P << int(PubDimension) << "0"
                              << "String" << pubRow + "Dimension must be major of 0";
    QTest::newRow("SInt 3") << P << int(PubDimension) << "3"
                            << "SInt"
                            << "";
    QTest::newRow("String past 32 bits") << P << int(PubDimension) << "4294967296"
                                         << "String" << pubRow + "Dimension must be major of 0";
    QTest::newRow("sub Float 3") << S << int(SubDimension) << "3"
                                 << "Float" << subRow + "Dimension must be equal to 4 or 8";
    QTest::newRow("dimension 4x") << S << int(SubDimension) << "4x"
                                  << "Base64" << subRow + "Dimension must be major of 0";
    QTest::newRow("position 1439") << P << int(PubPosition) << "1439"
                                   << "Int"
                                   << "";
    QTest::newRow("position 1440") << P << int(PubPosition) << "1440"
                                   << "Int" << pubRow + "Position must be beetween 0 and 1439";
    QTest::newRow("position empty") << S << int(SubPosition) << ""
                                    << "Int" << subRow + "Position must be beetween 0 and 1439";
    QTest::newRow("position 1.5") << S << int(SubPosition) << "1.5"
                                  << "Int" << subRow + "Position must be beetween 0 and 1439";
    QTest::newRow("template one dollar")
        << P << int(PubTemplate) << "$VALUE"
        << "Int" << pubRow + "Template not Correct, Check the Keywords";
    QTest::newRow("sub template one dollar")
        << S << int(SubTemplate) << "a$"
        << "Int" << subRow + "Template not Correct, Check the Keywords";
    QTest::newRow("hidden columns are not checked") << S << int(SubPort) << "99999"
                                                    << "Int"
                                                    << "";
    QTest::newRow("hidden input template") << P << int(PubInputTemplate) << "$"
                                           << "Int"
                                           << "";
}

// The first rule is valid, so any message comes from the second. For data type cases the value
// written into the column replaces the type passed to the helper.
void TestMqttSetTopic::checks()
{
    QFETCH(MqttPage, page);
    QFETCH(int, column);
    QFETCH(QString, value);
    QFETCH(QString, dataType);
    QFETCH(QString, expected);
    MqttSetTopicConfig c;
    MqttRuleTable &t = c.table(page);
    t.rows = {page == MqttPage::Publish ? pub("first") : sub("first"),
              page == MqttPage::Publish ? pub("second", dataType) : sub("second", dataType)};
    t.rows[1].cells[column] = value;
    QCOMPARE(Controllo_dati(c, m_language), expected);
}

// An empty table is shown as 1025 model rows, with Channel hidden and Time shown. Typing a topic
// into view row 3 grows c.publish.rows so that rows[2] holds it. That rule starts with QoS 0 and N
// flags but no data type, which the user still has to pick.
void TestMqttSetTopic::typedTopicStartsARule()
{
    MqttSetTopicConfig c;
    MqttRulesModel model(MqttPage::Publish);
    QAbstractItemModelTester tester(&model);
    model.showTable(&c.publish);
    QCOMPARE(model.rows(), 1025);
    QVERIFY(model.isColumnHidden(PubChannel));
    QVERIFY(!model.isColumnHidden(PubTime));
    QVERIFY(model.setData(model.indexOf(3, PubTopic), "plant/x"));
    // r refers into rows, so the later checks read the live cells after each setData call.
    const TMqttRule &r = c.publish.rows[2];
    QCOMPARE(r.cell(PubQoS), QStringLiteral("0"));
    QCOMPARE(r.cell(PubOnTimer), QStringLiteral("N"));
    QCOMPARE(r.cell(PubDataType), QString());
    // A chosen QoS stays when the topic changes.
    QVERIFY(model.setData(model.indexOf(3, PubQoS), "2"));
    QVERIFY(model.setData(model.indexOf(3, PubTopic), "plant/y"));
    QCOMPARE(r.cell(PubQoS), QStringLiteral("2"));
    // OnTimer with a time of 1000000000 is refused, 999999999 passes.
    c.publish.rows[2] = pub("timer");
    c.publish.rows[2].cells[PubOnTimer] = "Y";
    c.publish.rows[2].cells[PubTime] = "1000000000";
    QCOMPARE(Controllo_dati(c, m_language),
             QStringLiteral("Error row 3!! [MQTT Publish] Time(ms) must be between 1 and "
                            "1000000000"));
    c.publish.rows[2].cells[PubTime] = "999999999";
    QCOMPARE(Controllo_dati(c, m_language), QString());
}

// Inserting at view row 1 puts a blank rule in rows[0] and moves the old rules down, together with
// the hidden SubIPAddress cell. Deleting view row 1 moves them back, and the blank rule does not
// count among the rules.
void TestMqttSetTopic::rowOperationsMoveHiddenColumns()
{
    MqttSetTopicConfig c;
    c.subscribe.rows = {sub("a"), sub("b")};
    c.subscribe.rows[1].cells[SubIPAddress] = "10.0.0.1";
    MqttRulesModel model(MqttPage::Subscribe);
    model.showTable(&c.subscribe);
    RowOperations::insertRow(model, 1, false);
    QVERIFY(c.subscribe.rows[0].isBlank());
    QCOMPARE(c.subscribe.rows[2].cell(SubIPAddress), QStringLiteral("10.0.0.1"));
    RowOperations::deleteRow(model, 1);
    QCOMPARE(c.subscribe.rows[1].cell(SubIPAddress), QStringLiteral("10.0.0.1"));
    QCOMPARE(c.subscribe.rules().size(), 2);
}

// Runs with a core application only, which is enough for the file code and for MqttRulesModel with
// its tester.
QTEST_GUILESS_MAIN(TestMqttSetTopic)
#include "test_mqtt_set_topic.moc"
