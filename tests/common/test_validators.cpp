/*
 * Table-driven Qt tests for the string checks in Validators. Each *_data slot lists input texts
 * with their expected results, and the matching slot fetches one row at a time, calls the check
 * and compares. The dotted-address case checks the whole parse result (the ok flag, the four part
 * texts and their numbers), so it also pins down partial output when parsing fails. The other
 * cases compare a single boolean. The slots share no state.
 */
#include "validators.h"

#include <QtTest>

class TestValidators : public QObject
{
    Q_OBJECT
private slots:
    void dottedAddress_data();
    void dottedAddress();
    void deviceName_data();
    void deviceName();
    void booleanText_data();
    void booleanText();
    void url_data();
    void url();
};

// Each row gives the expected ok flag, the four trimmed part texts and their numbers. A value of
// 1000 appears wherever a part is empty or does not read as a decimal integer. Out-of-range
// numbers such as 256 or -1 are kept as read, and only the flag shows the failure.
void TestValidators::dottedAddress_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QStringList>("parts");
    QTest::addColumn<QList<int>>("values");

    QTest::newRow("blanks around parts")
        << QStringLiteral("  192 . 168 .0. 1 ") << true << QStringList{"192", "168", "0", "1"}
        << QList<int>{192, 168, 0, 1};
    QTest::newRow("plain") << QStringLiteral("10.0.0.1") << true << QStringList{"10", "0", "0", "1"}
                           << QList<int>{10, 0, 0, 1};
    QTest::newRow("bounds") << QStringLiteral("0.0.255.255") << true
                            << QStringList{"0", "0", "255", "255"} << QList<int>{0, 0, 255, 255};
    QTest::newRow("leading zeros read as decimal")
        << QStringLiteral("010.001.1.09") << true << QStringList{"010", "001", "1", "09"}
        << QList<int>{10, 1, 1, 9};
    // Only parts followed by a dot are kept, except the fourth, which takes the rest of the text.
    // Here "0" has no dot after it, so parts three and four stay empty.
    QTest::newRow("three parts") << QStringLiteral("192.168.0") << false
                                 << QStringList{"192", "168", "", ""}
                                 << QList<int>{192, 168, 1000, 1000};
    QTest::newRow("256 fails, parts returned")
        << QStringLiteral("192.168.0.256") << false << QStringList{"192", "168", "0", "256"}
        << QList<int>{192, 168, 0, 256};
    // The fourth part is everything after the third dot, so "4.5" does not read as a number.
    QTest::newRow("five groups: fourth is 4.5")
        << QStringLiteral("1.2.3.4.5") << false << QStringList{"1", "2", "3", "4.5"}
        << QList<int>{1, 2, 3, 1000};
    QTest::newRow("empty") << QString() << false << QStringList{"", "", "", ""}
                           << QList<int>{1000, 1000, 1000, 1000};
    // With no dot at all, no part is recorded.
    QTest::newRow("no dot") << QStringLiteral("1234") << false << QStringList{"", "", "", ""}
                            << QList<int>{1000, 1000, 1000, 1000};
    QTest::newRow("letters") << QStringLiteral("a.1.2.3") << false
                             << QStringList{"a", "1", "2", "3"} << QList<int>{1000, 1, 2, 3};
    QTest::newRow("hex is not decimal")
        << QStringLiteral("0x1.1.1.1") << false << QStringList{"0x1", "1", "1", "1"}
        << QList<int>{1000, 1, 1, 1};
    QTest::newRow("negative") << QStringLiteral("-1.2.3.4") << false
                              << QStringList{"-1", "2", "3", "4"} << QList<int>{-1, 2, 3, 4};
    QTest::newRow("empty part") << QStringLiteral("1..2.3") << false
                                << QStringList{"1", "", "2", "3"} << QList<int>{1, 1000, 2, 3};
    QTest::newRow("trailing dot") << QStringLiteral("1.2.3.") << false
                                  << QStringList{"1", "2", "3", ""} << QList<int>{1, 2, 3, 1000};
    // 99999999999 does not fit an int, so it is expected as 1000, like text that is not a number.
    QTest::newRow("huge number") << QStringLiteral("1.2.3.99999999999") << false
                                 << QStringList{"1", "2", "3", "99999999999"}
                                 << QList<int>{1, 2, 3, 1000};
}

void TestValidators::dottedAddress()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(QStringList, parts);
    QFETCH(QList<int>, values);
    // The returned struct is compared field by field, so a failing row shows which of ok, parts or
    // values differs.
    const Validators::DottedAddress a = Validators::parseDottedAddress(text);
    QCOMPARE(a.ok, ok);
    QCOMPARE(a.parts, parts);
    QCOMPARE(a.values, values);
}

void TestValidators::deviceName_data()
{
    // hasNonAlphanumeric is expected true for anything outside ASCII letters and digits, including
    // a hyphen, a blank, an underscore and a non-ASCII letter, and false for an empty text.
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("refused");
    QTest::newRow("Dev01") << QStringLiteral("Dev01") << false;
    QTest::newRow("dev-01") << QStringLiteral("dev-01") << true;
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("blank inside") << QStringLiteral("Dev 01") << true;
    QTest::newRow("underscore") << QStringLiteral("a_b") << true;
    QTest::newRow("non-ASCII letter") << QString::fromUtf8("Gerät") << true;
    QTest::newRow("digits only") << QStringLiteral("0123456789") << false;
    QTest::newRow("every letter") << QStringLiteral("AZaz09") << false;
}

void TestValidators::deviceName()
{
    QFETCH(QString, text);
    QFETCH(bool, refused);
    QCOMPARE(Validators::hasNonAlphanumeric(text), refused);
}

void TestValidators::booleanText_data()
{
    // isTrueText accepts only the word true, in any letter case, after trimming blanks. Other
    // spellings such as Y, 1 or TRUEX give false.
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("result");
    QTest::newRow("TRUE") << QStringLiteral("TRUE") << true;
    QTest::newRow("true") << QStringLiteral("true") << true;
    QTest::newRow("True with blanks") << QStringLiteral("  True ") << true;
    QTest::newRow("FALSE") << QStringLiteral("FALSE") << false;
    QTest::newRow("Y") << QStringLiteral("Y") << false;
    QTest::newRow("1") << QStringLiteral("1") << false;
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("TRUEX") << QStringLiteral("TRUEX") << false;
}

void TestValidators::booleanText()
{
    QFETCH(QString, text);
    QFETCH(bool, result);
    QCOMPARE(Validators::isTrueText(text), result);
}

void TestValidators::url_data()
{
    // Rows accept an optional http, https or ftp scheme in any case with two slashes. Four groups
    // of up to three digits pass without a range check, and names need a dot. Refused are three
    // digit groups, a four-digit group, a six-digit port, a one-letter top label, blanks anywhere,
    // other schemes and non-ASCII letters.
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::newRow("upper-case scheme, port, path")
        << QStringLiteral("HTTPS://api.example:8443/v1/data?x=1") << true;
    QTest::newRow("bare four digit groups") << QStringLiteral("127.0.0.1") << true;
    QTest::newRow("digit groups with scheme and port")
        << QStringLiteral("http://127.0.0.1:8080/") << true;
    QTest::newRow("ftp") << QStringLiteral("ftp://files.example.org") << true;
    QTest::newRow("no scheme") << QStringLiteral("www.example.com/a/b") << true;
    QTest::newRow("upper-case host") << QStringLiteral("WWW.EXAMPLE.COM") << true;
    QTest::newRow("dash and underscore in labels")
        << QStringLiteral("my-host.ex_ample.net") << true;
    QTest::newRow("groups are not range-checked") << QStringLiteral("999.999.999.999") << true;
    QTest::newRow("host without a dot") << QStringLiteral("localhost") << false;
    QTest::newRow("scheme and host without a dot") << QStringLiteral("http://gateway") << false;
    QTest::newRow("blank in path") << QStringLiteral("http://example.com/a b") << false;
    QTest::newRow("one-letter top label") << QStringLiteral("example.c") << false;
    QTest::newRow("three digit groups") << QStringLiteral("10.0.1") << false;
    QTest::newRow("four-digit group") << QStringLiteral("1000.1.1.1") << false;
    QTest::newRow("six-digit port") << QStringLiteral("example.com:123456") << false;
    QTest::newRow("other scheme") << QStringLiteral("mqtt://example.com") << false;
    QTest::newRow("one slash") << QStringLiteral("http:/example.com") << false;
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("leading blank") << QStringLiteral(" example.com") << false;
    QTest::newRow("non-ASCII letter in host") << QString::fromUtf8("http://bücher.de") << false;
}

void TestValidators::url()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QCOMPARE(Validators::isValidUrl(text), valid);
}

// QTEST_APPLESS_MAIN creates no application object; the checks are plain functions that need none.
QTEST_APPLESS_MAIN(TestValidators)
#include "test_validators.moc"
