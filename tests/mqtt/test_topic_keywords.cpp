/*
 * Checks the keyword list templateKeywords builds for a device type and a template context, and
 * where each keyword's description comes from. Each row gives the type, the topic-template flag,
 * the working mode and the publish/subscribe side, and lists the expected keywords in order. An
 * input template (topicTemplate 0) gets a short list or none.
 */
#include "language_table.h"
#include "topic_keywords.h"

#include <QtTest>

class TestTopicKeywords : public QObject
{
    Q_OBJECT
private slots:
    void lists_data();
    void lists();
    void descriptionsComeFromTheTable();
};

void TestTopicKeywords::lists_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("topicTemplate");
    QTest::addColumn<int>("workingMode");
    QTest::addColumn<int>("pubSub");
    QTest::addColumn<QString>("keywords");

    // Type 222 offers $VALUE$ only for a message template, and its input template has no keywords.
    QTest::newRow("222 REST client template") << 222 << 1 << 0 << 0 << "$VALUE$";
    QTest::newRow("222 input template") << 222 << 0 << 0 << 0 << "";
    QTest::newRow("0 publish") << 0 << 1 << 1 << 0 << "$TIME$ $DESC$";
    QTest::newRow("9 nothing") << 9 << 1 << 1 << 0 << "";
    QTest::newRow("23 nothing") << 23 << 1 << 1 << 0 << "";
    QTest::newRow("4 mode 1 publish") << 4 << 1 << 1 << 0 << "$VALUE$ $DESC$ $TIME$";
    QTest::newRow("4 mode 1 subscribe") << 4 << 1 << 1 << 1 << "$VALUE$";
    QTest::newRow("4 mode 2 message")
        << 4 << 1 << 2 << 0
        << "$SOURCE$ $FC$ $ADDRESS$ $NPOINT$ $TYPE$ $CRC$ $VALUE$ $DATA$ $DESC$ $TIME$";
    QTest::newRow("3 mode 2 message")
        << 3 << 1 << 2 << 0 << "$SOURCE$ $FC$ $CRC$ $VALUE$ $DATA$ $DESC$ $TIME$";
    // On the subscribe side, mode 2 of type 3 has no keywords, while mode 1 of types 4 and 6
    // offers $VALUE$.
    QTest::newRow("3 mode 2 subscribe") << 3 << 1 << 2 << 1 << "";
    QTest::newRow("27 mode 2 input") << 27 << 0 << 2 << 0 << "$SOURCE$ $FC$";
    // Type 4 lists $SOURCE$ alone for an input template, while types 5 and 27 add $FC$.
    QTest::newRow("4 mode 2 input") << 4 << 0 << 2 << 0 << "$SOURCE$";
    QTest::newRow("6 mode 2 message")
        << 6 << 1 << 2 << 0 << "$SOURCE$ $TRAN_ID$ $FC$ $VALUE$ $DATA$ $DESC$ $TIME$";
    QTest::newRow("5 mode 2 input") << 5 << 0 << 2 << 0 << "$SOURCE$ $FC$";
    QTest::newRow("6 mode 1 subscribe") << 6 << 1 << 1 << 1 << "$VALUE$";
    QTest::newRow("1 mode 1") << 1 << 1 << 1 << 1 << "$VALUE$";
    QTest::newRow("1 mode 2 message")
        << 1 << 1 << 2 << 1
        << "$PRIMARY$ $SECONDARY$ $VALUE$ $UNIT_NUMBER1$ $UNIT1$ $UNIT_NUMBER2$ $UNIT2$ "
           "$NODE_STATE$ $ACCESS_NUMBER$ $RSSI$ $VIF$ $VIFE$ $DIF$ $DIFE$ $DATA$ $TIME$ "
           "$POSITION$";
    QTest::newRow("1 mode 2 input") << 1 << 0 << 2 << 0 << "$PRIMARY$ $SECONDARY$";
    QTest::newRow("15") << 15 << 1 << 1 << 0 << "$TIME$ $VALUE$ $DESC$";
    QTest::newRow("11")
        << 11 << 1 << 1 << 0
        << "$CHANNEL$ $STATUS$ $ADV$ $ANSWER$ $TYPE$ $VERSION$ $MIN$ $MAX$ $GRP1$ $GRP2$ "
           "$DESC$ $TIME$ $INSTANCE$ $VALUE$ $SENSOR$";
    QTest::newRow("24 input") << 24 << 0 << 1 << 0 << "";
    QTest::newRow("103") << 103 << 1 << 1 << 0 << "";
}

void TestTopicKeywords::lists()
{
    QFETCH(int, type);
    QFETCH(int, topicTemplate);
    QFETCH(int, workingMode);
    QFETCH(int, pubSub);
    LanguageTable language;
    QStringList words;
    // TemplateContext takes the three flags in the order topic template, working mode,
    // publish/subscribe. Only the keyword names are joined for the comparison.
    for (const TopicKeyword &k :
         templateKeywords(type, TemplateContext{topicTemplate, workingMode, pubSub}, language))
        words << k.keyword;
    QTEST(words.join(QLatin1Char(' ')), "keywords");
}

void TestTopicKeywords::descriptionsComeFromTheTable()
{
    LanguageTable language;
    // Text set under entry 1767 of the table shows up as the third KNX description below. The
    // other checked descriptions come back as English text with no entry set.
    language.set(1767, QStringLiteral("KNX-Beschreibung"));
    const auto knx = templateKeywords(17, TemplateContext{1, 1, 0}, language);
    QCOMPARE(knx.size(), 3);
    QCOMPARE(knx[0].description, QStringLiteral("Date and Time of the KNX Request"));
    QCOMPARE(knx[2].description, QStringLiteral("KNX-Beschreibung"));
    const auto snmp = templateKeywords(24, TemplateContext{1, 1, 0}, language);
    QCOMPARE(snmp[1].description, QStringLiteral("SNMP Values"));
    const auto profinet = templateKeywords(230, TemplateContext{1, 0, 0}, language);
    QCOMPARE(profinet[0].description, QStringLiteral("PROFINET Value"));
    // Context {1, 2, 0} picks the mode 2 message list of type 4, whose third keyword is $ADDRESS$.
    const auto modbus = templateKeywords(4, TemplateContext{1, 2, 0}, language);
    QCOMPARE(modbus[2].description, QStringLiteral("Modbus Status/Registers Address"));
}

QTEST_GUILESS_MAIN(TestTopicKeywords)
#include "test_topic_keywords.moc"
