/*
 * Writes JSON text in two ways that give the same bytes. One is a JsonValue tree, built with the
 * factory functions and add or append, then written recursively by JsonWriter. The other is
 * JsonStream, which appends each token straight to a byte array and tracks only where commas are
 * due. Both write compact text, pass every string through one escaping routine and copy a number's
 * text as it stands. JsonNumber turns user-typed text into a valid number text or refuses it.
 */
#include "json_writer.h"

JsonValue JsonValue::boolean(bool value)
{
    JsonValue v;
    v.m_kind = Kind::Bool;
    v.m_bool = value;
    return v;
}

JsonValue JsonValue::string(const QString &text)
{
    JsonValue v;
    v.m_kind = Kind::String;
    v.m_text = text;
    return v;
}

// Stored and later written unchanged, with no check; fromText gives texts that are valid JSON
// numbers.
JsonValue JsonValue::numberText(const QString &text)
{
    JsonValue v;
    v.m_kind = Kind::Number;
    v.m_text = text;
    return v;
}

JsonValue JsonValue::number(qint64 value)
{
    return numberText(QString::number(value));
}

JsonValue JsonValue::array()
{
    JsonValue v;
    v.m_kind = Kind::Array;
    return v;
}

JsonValue JsonValue::object()
{
    JsonValue v;
    v.m_kind = Kind::Object;
    return v;
}

// Members keep insertion order, and a repeated key is not merged but written twice; the returned
// reference lets a caller fill a nested value in place.
JsonValue &JsonValue::add(const QString &key, JsonValue value)
{
    Q_ASSERT(m_kind == Kind::Object);
    m_members.push_back(Member{key, std::move(value)});
    return m_members.back().value;
}

JsonValue &JsonValue::append(JsonValue value)
{
    Q_ASSERT(m_kind == Kind::Array);
    m_elements.push_back(std::move(value));
    return m_elements.back();
}

// Scalars have no children: reserve does nothing and size gives 0.
void JsonValue::reserve(int count)
{
    if (m_kind == Kind::Object)
        m_members.reserve(size_t(count));
    else if (m_kind == Kind::Array)
        m_elements.reserve(size_t(count));
}

int JsonValue::size() const
{
    if (m_kind == Kind::Object)
        return int(m_members.size());
    if (m_kind == Kind::Array)
        return int(m_elements.size());
    return 0;
}

namespace JsonWriter {

namespace {
template <typename Char> void appendEscaped(QByteArray &out, const Char *text, qsizetype size)
{
    static const char hex[] = "0123456789ABCDEF";
    // Room for the worst case (every code unit as \uXXXX), written in place:
    // the device files run to megabytes, so no per-character append.
    const qsizetype start = out.size();
    // A 3-unit text thus grows the array by 20 bytes; the final resize cuts it back to what was
    // written.
    out.resize(start + 2 + 6 * size);
    char *p = out.data() + start;
    *p++ = '"';
    for (qsizetype i = 0; i < size; ++i) {
        // Latin-1 text arrives as uchar, so bytes from 128 keep their value rather than turning
        // negative.
        const char16_t c = char16_t(text[i]);
        char escape = 0;
        switch (c) {
        case u'"': escape = '"'; break;
        case u'\\': escape = '\\'; break;
        // The slash is escaped as well: "a/b" is written as "a\/b".
        case u'/': escape = '/'; break;
        case 8: escape = 'b'; break;
        case 9: escape = 't'; break;
        case 10: escape = 'n'; break;
        case 12: escape = 'f'; break;
        case 13: escape = 'r'; break;
        default: break;
        }
        if (escape) {
            *p++ = '\\';
            *p++ = escape;
        } else if (c < 32 || c >= 128) {
            *p++ = '\\';
            *p++ = 'u';
            *p++ = hex[(c >> 12) & 0xF];
            *p++ = hex[(c >> 8) & 0xF];
            *p++ = hex[(c >> 4) & 0xF];
            *p++ = hex[c & 0xF];
        } else {
            *p++ = char(c);
        }
    }
    *p++ = '"';
    out.resize(p - out.constData());
}
} // namespace

void appendString(QByteArray &out, QStringView text)
{
    appendEscaped(out, text.utf16(), text.size());
}

void appendString(QByteArray &out, const QString &text)
{
    appendString(out, QStringView(text));
}

void appendString(QByteArray &out, QLatin1String text)
{
    appendEscaped(out, reinterpret_cast<const uchar *>(text.data()), text.size());
}

namespace {
void write(QByteArray &out, const JsonValue &v)
{
    // Compact, with no whitespace; a Number writes its text in Latin-1, the bytes
    // JsonStream::number also gives.
    switch (v.kind()) {
    case JsonValue::Kind::Null: out.append("null"); break;
    case JsonValue::Kind::Bool: out.append(v.isTrue() ? "true" : "false"); break;
    case JsonValue::Kind::Number: out.append(v.text().toLatin1()); break;
    case JsonValue::Kind::String: appendString(out, v.text()); break;
    case JsonValue::Kind::Array: {
        out.append('[');
        bool first = true;
        for (const JsonValue &e : v.elements()) {
            if (!first)
                out.append(',');
            first = false;
            write(out, e);
        }
        out.append(']');
        break;
    }
    case JsonValue::Kind::Object: {
        out.append('{');
        bool first = true;
        for (const JsonValue::Member &m : v.members()) {
            if (!first)
                out.append(',');
            first = false;
            appendString(out, m.key);
            out.append(':');
            write(out, m.value);
        }
        out.append('}');
        break;
    }
    }
}
} // namespace

QByteArray serialise(const JsonValue &value)
{
    QByteArray out;
    write(out, value);
    return out;
}

void append(QByteArray &out, const JsonValue &value)
{
    write(out, value);
}

QByteArray fileBytes(const JsonValue &value)
{
    QByteArray out = serialise(value);
    out.append("\r\n");
    return out;
}

} // namespace JsonWriter

// m_first keeps one flag per open container, true until it has a value; the bracket is separated
// like any value, so nested containers get their commas.
JsonStream &JsonStream::open(char bracket)
{
    separate();
    m_out.append(bracket);
    m_first.push_back(true);
    return *this;
}

JsonStream &JsonStream::close(char bracket)
{
    Q_ASSERT(!m_first.empty());
    m_first.pop_back();
    m_out.append(bracket);
    return *this;
}

void JsonStream::separate()
{
    // After a key the value follows the colon directly; at top level nothing is separated; in a
    // container each value but the first gets a comma. open('{'), key a, number 1, key b, number
    // 2, close('}') gives {"a":1,"b":2}, the comma coming from key b.
    if (m_afterKey) {
        m_afterKey = false;
        return;
    }
    if (m_first.empty())
        return;
    if (!m_first.back())
        m_out.append(',');
    m_first.back() = false;
}

JsonStream &JsonStream::key(QLatin1String name)
{
    separate();
    // The keys of the file formats need no escape: copied as they are.
    bool plain = true;
    for (const char c : name)
        plain = plain && c >= 32 && c < 127 && c != '"' && c != '\\' && c != '/';
    // Any other key goes through the escaping, so the text matches what JsonWriter writes for it.
    if (plain) {
        m_out.append('"').append(name.data(), name.size()).append('"');
    } else {
        JsonWriter::appendString(m_out, name);
    }
    m_out.append(':');
    m_afterKey = true;
    return *this;
}

JsonStream &JsonStream::string(QStringView text)
{
    separate();
    JsonWriter::appendString(m_out, text);
    return *this;
}

JsonStream &JsonStream::number(QStringView text)
{
    separate();
    // Number texts are ASCII (JsonNumber::fromText made them).
    const qsizetype start = m_out.size();
    m_out.resize(start + text.size());
    char *p = m_out.data() + start;
    for (const QChar c : text)
        *p++ = c.unicode() < 0x100 ? char(c.unicode()) : '?'; // as toLatin1()
    return *this;
}

JsonStream &JsonStream::number(qint64 value)
{
    separate();
    m_out.append(QByteArray::number(value));
    return *this;
}

JsonStream &JsonStream::boolean(bool value)
{
    separate();
    m_out.append(value ? "true" : "false");
    return *this;
}

JsonStream &JsonStream::null()
{
    separate();
    m_out.append("null");
    return *this;
}

// The whole tree is written here as one value, so it can follow a key or sit among an array's
// values.
JsonStream &JsonStream::value(const JsonValue &value)
{
    separate();
    JsonWriter::append(m_out, value);
    return *this;
}

namespace JsonNumber {

namespace {
bool isDigit(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

// Digits from `i`; the index after them.
qsizetype digitsFrom(QStringView t, qsizetype i)
{
    while (i < t.size() && isDigit(t.at(i)))
        ++i;
    return i;
}

// -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)? and nothing else.
bool isJsonNumber(QStringView t)
{
    qsizetype i = 0;
    if (i < t.size() && t.at(i) == QLatin1Char('-'))
        ++i;
    if (i == t.size() || !isDigit(t.at(i)))
        return false;
    // A leading zero stands alone: "01" stops after the 0 and fails the end check; "1." and "1e"
    // fail for want of digits, "+1" for its sign.
    i = t.at(i) == QLatin1Char('0') ? i + 1 : digitsFrom(t, i);
    if (i < t.size() && t.at(i) == QLatin1Char('.')) {
        const qsizetype fraction = ++i;
        i = digitsFrom(t, i);
        if (i == fraction)
            return false;
    }
    if (i < t.size() && (t.at(i) == QLatin1Char('e') || t.at(i) == QLatin1Char('E'))) {
        ++i;
        if (i < t.size() && (t.at(i) == QLatin1Char('+') || t.at(i) == QLatin1Char('-')))
            ++i;
        const qsizetype exponent = i;
        i = digitsFrom(t, i);
        if (i == exponent)
            return false;
    }
    return i == t.size();
}
} // namespace

bool fromText(QStringView text, QString *out)
{
    // Blanks around the text are ignored; on false *out is left untouched.
    const QStringView t = text.trimmed();
    // An integer: an optional sign, then digits without their leading zeros
    // (one zero stays).
    qsizetype i = 0;
    if (i < t.size() && (t.at(i) == QLatin1Char('+') || t.at(i) == QLatin1Char('-')))
        ++i;
    // Taken only when at least one digit follows the sign and nothing else: "+007" gives 7, "-00"
    // gives -0, while a lone "+" or an empty text falls through and fails.
    if (i < t.size() && digitsFrom(t, i) == t.size()) {
        // "+5" and "007" are the numbers 5 and 7; "-0" stays as JSON allows it.
        qsizetype first = i;
        while (first + 1 < t.size() && t.at(first) == QLatin1Char('0'))
            ++first;
        const QStringView digits = t.mid(first);
        if (t.at(0) == QLatin1Char('-'))
            *out = QLatin1Char('-') + digits.toString();
        else
            *out = digits.toString();
        return true;
    }
    // Anything else must already be a JSON number and is kept as written: " 2.50 " gives "2.50",
    // while "+1.5" and "01.5" are refused.
    if (isJsonNumber(t)) {
        *out = t.toString();
        return true;
    }
    return false;
}

bool fromText(const QString &text, QString *out)
{
    return fromText(QStringView(text), out);
}

} // namespace JsonNumber
