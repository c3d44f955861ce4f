#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

// The JSON documents the gateway loads. Qt's own JSON classes sort object
// members and escape differently, so the device files are built with this
// small tree instead: members stay in the order they are added (a key may
// even occur twice), numbers keep the text they were given, and the output is
// compact, escaped to pure ASCII.
class JsonValue
{
public:
    enum class Kind { Null, Bool, Number, String, Array, Object };
    struct Member;

    JsonValue() = default; // null

    static JsonValue null() { return JsonValue(); }
    static JsonValue boolean(bool value);
    static JsonValue string(const QString &text);
    // A number written exactly as given; the caller guarantees valid JSON
    // number syntax (see JsonNumber::fromText for texts typed by the user).
    static JsonValue numberText(const QString &text);
    static JsonValue number(qint64 value);
    static JsonValue array();
    static JsonValue object();

    Kind kind() const { return m_kind; }

    // Object: appends a member (order kept, duplicates allowed).
    JsonValue &add(const QString &key, JsonValue value);
    // Array: appends an element.
    JsonValue &append(JsonValue value);
    // Object or array: room for `count` members or elements, so a large
    // document is built without moving what it already holds.
    void reserve(int count);

    int size() const;
    const std::vector<Member> &members() const { return m_members; }
    const std::vector<JsonValue> &elements() const { return m_elements; }
    const QString &text() const { return m_text; }
    bool isTrue() const { return m_bool; }

private:
    Kind m_kind = Kind::Null;
    bool m_bool = false;
    QString m_text; // string value or number text
    std::vector<Member> m_members;
    std::vector<JsonValue> m_elements;
};

struct JsonValue::Member {
    QString key;
    JsonValue value;
};

// Writes a JSON document straight into bytes, for the tables of a thousand
// rows: the text is the one JsonWriter::serialise gives for the tree built
// in the same order, without building the tree.
class JsonStream
{
public:
    explicit JsonStream(QByteArray &out)
        : m_out(out)
    {
    }

    JsonStream &beginObject() { return open('{'); }
    JsonStream &endObject() { return close('}'); }
    JsonStream &beginArray() { return open('['); }
    JsonStream &endArray() { return close(']'); }
    // The key of the next member (a name of the file format).
    JsonStream &key(QLatin1String name);
    JsonStream &string(QStringView text);
    // A number written exactly as given (see JsonValue::numberText).
    JsonStream &number(QStringView text);
    JsonStream &number(qint64 value);
    JsonStream &boolean(bool value);
    JsonStream &null();
    // A whole tree as the next value.
    JsonStream &value(const JsonValue &value);

private:
    JsonStream &open(char bracket);
    JsonStream &close(char bracket);
    void separate();

    QByteArray &m_out;
    std::vector<bool> m_first; // per open object or array: nothing written in it yet
    bool m_afterKey = false;
};

namespace JsonWriter {
// Compact serialisation, no line end.
QByteArray serialise(const JsonValue &value);
// The same appended to `out`.
void append(QByteArray &out, const JsonValue &value);
// What a device file holds: the compact text followed by CR LF.
QByteArray fileBytes(const JsonValue &value);
// A quoted, escaped JSON string: '"', '\' and '/' get a backslash; 8, 9, 10,
// 12 and 13 their short escapes; every other code unit below 32 or from 128
// up becomes \u with four upper-case hex digits.
void appendString(QByteArray &out, const QString &text);
void appendString(QByteArray &out, QStringView text);
void appendString(QByteArray &out, QLatin1String text);
} // namespace JsonWriter

namespace JsonNumber {
// A number typed as text (a port, a QoS, a size) in the form the file
// carries: a JSON number is kept as it is; surrounding blanks, a leading "+"
// and leading zeros of an integer are dropped, since the value is the same.
// False (out untouched) for an empty text or one that is no number.
bool fromText(const QString &text, QString *out);
bool fromText(QStringView text, QString *out);
} // namespace JsonNumber
