/*
 * Checks the JSON serialiser and the text-to-number parser with data-driven Qt tests. The escaping
 * rows pair a QString with the exact bytes expected. The object tests build JsonValue trees with
 * add and append, then compare the compact output of serialise, which has no blanks. fileBytes is
 * expected to add one CRLF and to emit only ASCII bytes. numbersFromText checks that
 * JsonNumber::fromText writes its output only when it succeeds.
 */
#include "json_writer.h"

#include <QtTest>

class TestJsonWriter : public QObject
{
    Q_OBJECT
private slots:
    void escaping_data();
    void escaping();
    void keysAreEscapedToo();
    void compactInAddingOrder();
    void duplicateKeysStay();
    void emptyContainersAndLiterals();
    void fileEndsWithCrLf();
    void numbersFromText_data();
    void numbersFromText();
};

void TestJsonWriter::escaping_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("json");
    QTest::newRow("plain") << QStringLiteral("abc 123") << QByteArray("\"abc 123\"");
    QTest::newRow("empty") << QString() << QByteArray("\"\"");
    // The forward slash is escaped as \/, which JSON permits but does not demand, so a change here
    // alters every path-like string in the generated files.
    QTest::newRow("solidus") << QStringLiteral("api/data") << QByteArray("\"api\\/data\"");
    QTest::newRow("quote") << QStringLiteral("a\"b") << QByteArray("\"a\\\"b\"");
    QTest::newRow("backslash") << QStringLiteral("a\\b") << QByteArray("\"a\\\\b\"");
    QTest::newRow("short escapes")
        << QStringLiteral("\b\t\n\f\r") << QByteArray("\"\\b\\t\\n\\f\\r\"");
    QTest::newRow("other controls") << QString(QChar(0)) + QChar(1) + QChar(11) + QChar(31)
                                    << QByteArray("\"\\u0000\\u0001\\u000B\\u001F\"");
    QTest::newRow("127 stays") << QString(QChar(127)) << QByteArray("\"\x7f\"");
    QTest::newRow("umlaut") << QStringLiteral("M\u00fcller") << QByteArray("\"M\\u00FCller\"");
    // 128 is the first code unit that gets escaped, while 127 in the row above stays a raw byte.
    QTest::newRow("128") << QString(QChar(128)) << QByteArray("\"\\u0080\"");
    QTest::newRow("euro") << QStringLiteral("\u20ac") << QByteArray("\"\\u20AC\"");
    // The four UTF-8 bytes decode to one code point above U+FFFF, which QString stores as two
    // UTF-16 code units. Each unit is escaped on its own, so the output is a surrogate pair.
    QTest::newRow("surrogates") << QString::fromUtf8("\xF0\x9F\x98\x80")
                                << QByteArray("\"\\uD83D\\uDE00\"");
    // $VALUE$ survives unchanged and only the quotes are escaped, so a template string keeps its
    // placeholder.
    QTest::newRow("template") << QStringLiteral("{\"v\":$VALUE$}")
                              << QByteArray("\"{\\\"v\\\":$VALUE$}\"");
}

void TestJsonWriter::escaping()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, json);
    // serialise gives the bare value with no line end, unlike fileBytes.
    QCOMPARE(JsonWriter::serialise(JsonValue::string(text)), json);
}

void TestJsonWriter::keysAreEscapedToo()
{
    JsonValue o = JsonValue::object();
    // Keys go through the same escaping as string values, both for the slash and for non-ASCII
    // characters.
    o.add(QStringLiteral("a/\u00e4"), JsonValue::null());
    QCOMPARE(JsonWriter::serialise(o), QByteArray("{\"a\\/\\u00E4\":null}"));
}

// Members come out in the order they were added, not sorted. numberText keeps its text exactly, so
// 1.5e3 is not rewritten as 1500.
void TestJsonWriter::compactInAddingOrder()
{
    JsonValue o = JsonValue::object();
    o.add(QStringLiteral("z"), JsonValue::number(1));
    o.add(QStringLiteral("a"), JsonValue::boolean(true));
    // add returns a reference to the stored member, so the array is filled in place after it has
    // been added to o.
    JsonValue &inner = o.add(QStringLiteral("m"), JsonValue::array());
    inner.append(JsonValue::numberText(QStringLiteral("1.5e3")));
    inner.append(JsonValue::string(QStringLiteral("x")));
    inner.append(JsonValue::boolean(false));
    o.add(QStringLiteral("b"), JsonValue::number(-7));
    QCOMPARE(JsonWriter::serialise(o),
             QByteArray("{\"z\":1,\"a\":true,\"m\":[1.5e3,\"x\",false],\"b\":-7}"));
}

// A repeated key is not merged: both members count in size() and both are written in order.
void TestJsonWriter::duplicateKeysStay()
{
    JsonValue o = JsonValue::object();
    o.add(QStringLiteral("Accept"), JsonValue::string(QStringLiteral("a")));
    o.add(QStringLiteral("Accept"), JsonValue::string(QStringLiteral("b")));
    QCOMPARE(o.size(), 2);
    QCOMPARE(JsonWriter::serialise(o), QByteArray("{\"Accept\":\"a\",\"Accept\":\"b\"}"));
}

// Empty containers render as {} and [], and the null literal renders bare.
void TestJsonWriter::emptyContainersAndLiterals()
{
    JsonValue o = JsonValue::object();
    o.add(QStringLiteral("o"), JsonValue::object());
    o.add(QStringLiteral("a"), JsonValue::array());
    o.add(QStringLiteral("n"), JsonValue::null());
    QCOMPARE(JsonWriter::serialise(o), QByteArray("{\"o\":{},\"a\":[],\"n\":null}"));
    QCOMPARE(JsonWriter::serialise(JsonValue::object()), QByteArray("{}"));
}

// The only newline in the output is the final one of the CRLF, because the newline inside the
// string is escaped. The loop checks that no byte is 128 or above.
void TestJsonWriter::fileEndsWithCrLf()
{
    JsonValue o = JsonValue::object();
    o.add(QStringLiteral("t"), JsonValue::string(QStringLiteral("line1\nline2\u00e9")));
    const QByteArray bytes = JsonWriter::fileBytes(o);
    QCOMPARE(bytes, QByteArray("{\"t\":\"line1\\nline2\\u00E9\"}\r\n"));
    QCOMPARE(bytes.count('\n'), 1);
    for (const char c : bytes)
        QVERIFY(uchar(c) < 128);
}

// fromText trims surrounding blanks and drops a leading plus sign and leading zeros. It keeps
// decimals and exponents as typed. It rejects empty, blank or non-numeric text, inner blanks, a
// trailing dot and NaN. The json column is unused in the failing rows.
void TestJsonWriter::numbersFromText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("json");
    QTest::newRow("port") << "1883" << true << "1883";
    QTest::newRow("zero") << "0" << true << "0";
    QTest::newRow("negative") << "-12" << true << "-12";
    QTest::newRow("blanks") << " 500 " << true << "500";
    QTest::newRow("plus") << "+5" << true << "5";
    QTest::newRow("leading zeros") << "0500" << true << "500";
    // A run of zeros collapses to a single 0 rather than to empty text.
    QTest::newRow("all zeros") << "000" << true << "0";
    QTest::newRow("decimal") << "1.25" << true << "1.25";
    // The exponent keeps its capital E and its sign exactly as written.
    QTest::newRow("exponent") << "2E-3" << true << "2E-3";
    QTest::newRow("empty") << "" << false << "";
    QTest::newRow("blank") << "  " << false << "";
    QTest::newRow("word") << "abc" << false << "";
    QTest::newRow("digits then word") << "12a" << false << "";
    QTest::newRow("hex") << "$1F" << false << "";
    QTest::newRow("inner blank") << "1 2" << false << "";
    QTest::newRow("trailing dot") << "1." << false << "";
    QTest::newRow("nan") << "NaN" << false << "";
}

void TestJsonWriter::numbersFromText()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(QString, json);
    // The sentinel shows whether fromText wrote to out, because a failed parse must leave it as
    // "untouched".
    QString out = QStringLiteral("untouched");
    QCOMPARE(JsonNumber::fromText(text, &out), ok);
    QCOMPARE(out, ok ? json : QStringLiteral("untouched"));
}

QTEST_GUILESS_MAIN(TestJsonWriter)
#include "test_json_writer.moc"
