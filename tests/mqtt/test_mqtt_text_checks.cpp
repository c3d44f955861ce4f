/*
 * Table-driven checks of MqttText's decimal reader and its topic-template dollar check.
 * readDecimal and decimalOrMinusOne get the same rows, so they must agree: each text is either
 * read to the listed value or refused, and a refused text gives -1 from decimalOrMinusOne.
 */
#include "mqtt_text_checks.h"

#include <QtTest>

// The number and template tests the MQTT editors share.
class TestMqttTextChecks : public QObject
{
    Q_OBJECT
private slots:
    void decimals_data();
    void decimals();
    void dollars_data();
    void dollars();
};

void TestMqttTextChecks::decimals_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("value"); // -1: refused
    QTest::newRow("plain") << "1883" << qint64(1883);
    QTest::newRow("blanks around") << " 42 " << qint64(42);
    QTest::newRow("leading zeros") << "007" << qint64(7);
    QTest::newRow("plus") << "+5" << qint64(5);
    QTest::newRow("minus") << "-3" << qint64(-3);
    QTest::newRow("zero") << "0" << qint64(0);
    // The accepted range ends at 4294967295, and one more is refused.
    QTest::newRow("unsigned 32-bit top") << "4294967295" << qint64(4294967295LL);
    QTest::newRow("past 32 bits") << "4294967296" << qint64(-1);
    // Leading zeros do not count toward the size limit, so this 22-digit text still reads as 1.
    QTest::newRow("many leading zeros") << "0000000000000000000001" << qint64(1);
    QTest::newRow("huge") << "99999999999999999999999" << qint64(-1);
    QTest::newRow("empty") << "" << qint64(-1);
    QTest::newRow("sign only") << "-" << qint64(-1);
    QTest::newRow("fraction") << "1.5" << qint64(-1);
    QTest::newRow("hex") << "0x10" << qint64(-1);
    QTest::newRow("trailing letter") << "12a" << qint64(-1);
    QTest::newRow("inner blank") << "1 2" << qint64(-1);
    QTest::newRow("arabic digits") << QString::fromUtf8("\u0661\u0662") << qint64(-1);
}

void TestMqttTextChecks::decimals()
{
    QFETCH(QString, text);
    QFETCH(qint64, value);
    qint64 read = 12345;
    const bool ok = MqttText::readDecimal(text, &read);
    // A value of -1 means refused, except for the literal text "-1", which would read as -1 and
    // succeed; no row uses that text.
    QCOMPARE(ok, value != -1 || text == QLatin1String("-1"));
    if (ok)
        QCOMPARE(read, value);
    QCOMPARE(MqttText::decimalOrMinusOne(text), value);
}

void TestMqttTextChecks::dollars_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("error");
    QTest::newRow("none") << "plant/x" << false;
    QTest::newRow("keyword") << "plant/$VALUE$/x" << false;
    // The rows expect an odd count of dollar signs to be an error and an even count, none
    // included, to pass.
    QTest::newRow("one") << "$VALUE" << true;
    QTest::newRow("three") << "$a$b$" << true;
    QTest::newRow("four") << "$a$$b$" << false;
}

void TestMqttTextChecks::dollars()
{
    QFETCH(QString, text);
    QFETCH(bool, error);
    QCOMPARE(MqttText::Error_In_Topic_Template(text), error);
}

QTEST_GUILESS_MAIN(TestMqttTextChecks)
#include "test_mqtt_text_checks.moc"
