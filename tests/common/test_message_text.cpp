#include "message_text.h"

#include <QtTest>

// A value from a file is quoted in a message only in part: a field of
// megabytes must not reach a message box or standard error whole.
class TestMessageText : public QObject
{
    Q_OBJECT
private slots:
    void quotedIsBounded_data();
    void quotedIsBounded();
};

void TestMessageText::quotedIsBounded_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("quoted");
    const QString eighty(80, QLatin1Char('7'));
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("short") << "1s"
                           << "1s";
    QTest::newRow("80 characters whole") << eighty << eighty;
    QTest::newRow("81 characters cut") << eighty + "8" << eighty + "... (81 characters)";
    QTest::newRow("10 MB") << QString(10'000'141, QLatin1Char('x'))
                           << QString(80, QLatin1Char('x')) + "... (10000141 characters)";
    // U+1F600 takes two UTF-16 units: a cut after the first would leave a
    // broken character.
    const QString smiley = QString::fromUtf8("\xF0\x9F\x98\x80");
    QTest::newRow("no half character") << QString(79, QLatin1Char('a')) + smiley + "b"
                                       << QString(79, QLatin1Char('a')) + "... (82 characters)";
}

void TestMessageText::quotedIsBounded()
{
    QFETCH(QString, value);
    QFETCH(QString, quoted);
    QCOMPARE(MessageText::quoted(value), quoted);
}

QTEST_GUILESS_MAIN(TestMessageText)
#include "test_message_text.moc"
