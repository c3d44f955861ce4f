// The compiler reads numbers, flags and JSON texts with hand-written
// routines where the editors and the first compiler used Qt's general ones
// (regular expressions, toUpper(), a JSON tree). Each must answer exactly as
// the general routine does, for typed texts and for damaged ones.
#include "bank_row_reader.h"
#include "compile_session.h"
#include "decimal_number.h"
#include "json_writer.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QtTest>

namespace {

// The number forms a device file accepts, as regular expressions.
bool referenceNumber(const QString &text, QString *out)
{
    // Optional sign, then leading zeros dropped: 0* gives back its last zero because [0-9]+ needs
    // a digit. So "007" gives "7", "+0" gives "0", and "-0" keeps its sign as "-0". [0-9] matches
    // ASCII digits only.
    static const QRegularExpression integer(QStringLiteral("^([+-]?)0*([0-9]+)$"));
    // The JSON number grammar: no "+", no leading zero, and digits on both sides of a point, so
    // "1.", ".5" and "01.5" are refused. "1e999" passes because the form has no bound on size.
    // Integers are tried first, so "+7" is accepted through the integer form.
    static const QRegularExpression json(
        QStringLiteral("^-?(0|[1-9][0-9]*)(\\.[0-9]+)?([eE][+-]?[0-9]+)?$"));
    // Both forms run on the trimmed text, so " 12 " gives "12".
    const QString t = text.trimmed();
    const QRegularExpressionMatch m = integer.match(t);
    if (m.hasMatch()) {
        *out =
            (m.captured(1) == QLatin1String("-") ? QStringLiteral("-") : QString()) + m.captured(2);
        return true;
    }
    // A non-integer number is passed on as the trimmed text, unchanged.
    if (json.match(t).hasMatch()) {
        *out = t;
        return true;
    }
    // On refusal *out is left as it was; the test relies on this through its "untouched" marker.
    return false;
}

// Short texts over the characters that matter to these readers.
QStringList texts()
{
    // The fixed cases: null and empty texts, lone signs, leading zeros, point and exponent forms,
    // each end of the signed and unsigned 32- and 64-bit ranges and one past it, the flag words,
    // and non-ASCII digits, spaces and letters.
    QStringList list = {QString(),
                        QStringLiteral(""),
                        QStringLiteral(" "),
                        QStringLiteral("0"),
                        QStringLiteral("-0"),
                        QStringLiteral("+0"),
                        QStringLiteral("007"),
                        QStringLiteral(" 12 "),
                        QStringLiteral("1.5"),
                        QStringLiteral("1."),
                        QStringLiteral(".5"),
                        QStringLiteral("01.5"),
                        QStringLiteral("1e3"),
                        QStringLiteral("1E+3"),
                        QStringLiteral("1e"),
                        QStringLiteral("-"),
                        QStringLiteral("+"),
                        QStringLiteral("2147483647"),
                        QStringLiteral("-2147483648"),
                        QStringLiteral("2147483648"),
                        QStringLiteral("4294967295"),
                        QStringLiteral("4294967296"),
                        QStringLiteral("-2147483649"),
                        QStringLiteral("9223372036854775807"),
                        QStringLiteral("9223372036854775808"),
                        QStringLiteral("-9223372036854775808"),
                        QStringLiteral("-9223372036854775809"),
                        QStringLiteral("00000000000000000000000000001"),
                        QStringLiteral("1e999"),
                        QStringLiteral("y"),
                        QStringLiteral("Y"),
                        QStringLiteral("true"),
                        QStringLiteral(" TRUE\t"),
                        QStringLiteral("Analog Value"),
                        QString::fromUtf8("\xd9\xa3"),      // an Arabic-Indic digit
                        QString::fromUtf8("\xef\xbc\x91"),  // a full-width 1
                        QString::fromUtf8("1\xc2\xa0"),     // a no-break space
                        QString::fromUtf8("\xc3\xbf"),      // y with diaeresis
                        QString::fromUtf8("tru\xc3\xa9"),   // not ASCII
                        QString::fromUtf8("\xc5\xbf\x31")}; // long s
    // std::size counts the terminating null, so the draw below uses size minus one and never picks
    // it.
    static const char16_t alphabet[] = u"0123456789+-.eE yYtrueTRU\u00a0\u0661\u00e4";
    // A fixed seed makes the 3000 random texts the same on every run, so a failure can be
    // reproduced; each is 0 to 11 characters long.
    QRandomGenerator random(20);
    for (int i = 0; i < 3000; ++i) {
        QString t;
        const int length = random.bounded(12);
        for (int k = 0; k < length; ++k)
            t += QChar(alphabet[random.bounded(int(std::size(alphabet)) - 1)]);
        list.append(t);
    }
    return list;
}

} // namespace

class TestCompileReadEquivalence : public QObject
{
    Q_OBJECT
private slots:
    void numberTextsAsTheRegularExpressions();
    void rowNumbersAsTheEditors();
    void upperCaseComparisonAsToUpper();
    void streamWritesWhatTheTreeWrites();
};

void TestCompileReadEquivalence::numberTextsAsTheRegularExpressions()
{
    for (const QString &t : texts()) {
        QString expected = QStringLiteral("untouched");
        QString actual = expected;
        // Both readers start from the same marker, and their return values and outputs must agree,
        // refusal included.
        QCOMPARE(JsonNumber::fromText(t, &actual), referenceNumber(t, &expected));
        QCOMPARE(actual, expected);
        if (actual == QLatin1String("untouched"))
            continue;
        // The device-range check: the integers compare exactly, the others
        // through a floating-point conversion, with the same answer.
        bool ok = false;
        // The device range spans -2147483648 to 4294967295, signed and unsigned 32-bit together:
        // "4294967295" fits, and "4294967296" and "-2147483649" do not.
        const double value = actual.toDouble(&ok);
        QCOMPARE(CompileRead::fitsDeviceInteger(actual),
                 ok && std::isfinite(value) && value >= -2147483648.0 && value <= 4294967295.0);
    }
}

void TestCompileReadEquivalence::rowNumbersAsTheEditors()
{
    // Each text is read with both settings of the second argument, and the two results must
    // compare equal.
    for (const QString &t : texts())
        for (bool wide : {false, true})
            QCOMPARE(BankNumbers::parse(t, wide), DecimalNumber::parse(t, wide));
}

void TestCompileReadEquivalence::upperCaseComparisonAsToUpper()
{
    // toUpper() maps some non-ASCII letters to ASCII; the long s (U+017F) uppercases to "S", so
    // "ſ1" must equal "S1". The empty target is matched by the null and the empty text.
    for (const QString &t : texts())
        for (const char *upper : {"Y", "TRUE", "ANALOG VALUE", "S1", ""})
            QCOMPARE(CompileRead::upperEquals(t, QLatin1String(upper)),
                     t.toUpper() == QLatin1String(upper));
}

void TestCompileReadEquivalence::streamWritesWhatTheTreeWrites()
{
    // The text holds a slash, a quote, a backslash, a control character, tab, newline, CR,
    // backspace, form feed, ä and €, so every escape rule is exercised; the key "s/" checks
    // escaping in keys as well.
    const QString odd = QString::fromUtf8("a/\"b\\\x01\t\n\r\b\f\xc3\xa4\xe2\x82\xac");
    JsonValue tree = JsonValue::object();
    tree.add(QStringLiteral("s/"), JsonValue::string(odd));
    tree.add(QStringLiteral("n"), JsonValue::numberText(QStringLiteral("-12.5e3")));
    tree.add(QStringLiteral("i"), JsonValue::number(-42));
    tree.add(QStringLiteral("e"), JsonValue::object());
    JsonValue list = JsonValue::array();
    list.append(JsonValue::boolean(true));
    list.append(JsonValue::null());
    list.append(JsonValue::array());
    JsonValue inner = JsonValue::object();
    inner.add(QStringLiteral("k"), JsonValue::string(QString()));
    list.append(inner);
    tree.add(QStringLiteral("l"), list);
    // The keys are added in the same order the stream writes them; "k" also appears inside the
    // inner object.
    tree.add(QStringLiteral("k"), JsonValue::boolean(false));

    QByteArray bytes;
    // The stream appends to bytes; calls chain, and each begin needs its matching end.
    JsonStream json(bytes);
    json.beginObject();
    json.key(QLatin1String("s/")).string(odd);
    json.key(QLatin1String("n")).number(QStringLiteral("-12.5e3"));
    json.key(QLatin1String("i")).number(-42);
    json.key(QLatin1String("e")).beginObject().endObject();
    json.key(QLatin1String("l")).beginArray().boolean(true).null().beginArray().endArray();
    // value() writes a whole tree inside the stream, here as the last element of "l", before the
    // array is closed.
    json.value(inner).endArray();
    json.key(QLatin1String("k")).boolean(false);
    json.endObject();
    QCOMPARE(bytes, JsonWriter::serialise(tree));
}

QTEST_GUILESS_MAIN(TestCompileReadEquivalence)
#include "test_compile_read_equivalence.moc"
