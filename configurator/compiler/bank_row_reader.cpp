/*
 * Reads decimal integers and the attributes of one table row for the bank compiler, and turns a
 * missing or malformed attribute into a refusal message naming the file, list and row. A reader
 * points at an XmlElement. For a QDomElement it first copies the attributes into its own element
 * and points at that. required and requiredText store the message through fail and return false.
 * optional never fails; it returns the fallback instead.
 */
#include "bank_row_reader.h"
#include "message_text.h"

#include <limits>

namespace BankNumbers {

// The editors' checks read the same way (DecimalNumber::parse), so what they
// accept compiles; this one reads a view, as thousands of rows are read
// without copying their texts.
std::optional<qint64> parse(QStringView text, bool wide)
{
    const QStringView t = text.trimmed();
    qsizetype i = 0;
    // The sign is taken first: for "-12", negative is true and i moves to 1.
    const bool negative = i < t.size() && t.at(i) == QLatin1Char('-');
    if (i < t.size() && (negative || t.at(i) == QLatin1Char('+')))
        ++i;
    // A blank text, or one holding only a sign, is refused here.
    if (i == t.size())
        return std::nullopt;
    // The magnitude of the most negative 64-bit number is one more than the
    // largest positive one.
    const quint64 limit = quint64(std::numeric_limits<qint64>::max()) + (negative ? 1 : 0);
    quint64 magnitude = 0;
    for (; i < t.size(); ++i) {
        const char16_t c = t.at(i).unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        // Testing before the multiply keeps magnitude * 10 from wrapping past the 64-bit unsigned
        // range.
        if (magnitude > limit / 10)
            return std::nullopt;
        magnitude = magnitude * 10 + quint64(c - u'0');
        if (magnitude > limit)
            return std::nullopt;
    }
    // For "-9223372036854775808", magnitude is 2^63; 0 - magnitude wraps to the same bits, and the
    // conversion gives the qint64 minimum.
    const qint64 value = negative ? qint64(0 - magnitude) : qint64(magnitude);
    // Without wide, "3000000000" parses but lies above the qint32 maximum, so it is refused.
    if (!wide
        && (value < std::numeric_limits<qint32>::min()
            || value > std::numeric_limits<qint32>::max()))
        return std::nullopt;
    return value;
}

} // namespace BankNumbers

BankRowReader::BankRowReader(const XmlElement &row, const QString &fileName,
                             const QString &listName, int rowNumber)
    : m_row(&row)
    , m_fileName(fileName)
    , m_listName(listName)
    , m_rowNumber(rowNumber)
{
}

BankRowReader::BankRowReader(const QDomElement &row, const QString &fileName,
                             const QString &listName, int rowNumber)
    : m_fileName(fileName)
    , m_listName(listName)
    , m_rowNumber(rowNumber)
{
    const QDomNamedNodeMap attributes = row.attributes();
    QList<std::pair<QString, QString>> copied;
    for (int i = 0; i < attributes.count(); ++i) {
        const QDomAttr a = attributes.item(i).toAttr();
        copied.append({a.name(), a.value()});
    }
    m_copied = XmlElement::fromAttributes(row.tagName(), copied);
    // m_row points into the reader's own copy, which is why the reader cannot be copied or
    // assigned.
    m_row = &*m_copied;
}

bool BankRowReader::has(const char *name) const
{
    return m_row->hasAttribute(QLatin1String(name));
}

QString BankRowReader::text(const char *name) const
{
    return m_row->attribute(QLatin1String(name));
}

QStringView BankRowReader::view(const char *name) const
{
    return m_row->attributeView(QLatin1String(name));
}

QString BankRowReader::where() const
{
    return QStringLiteral("%1, %2 row %3").arg(m_fileName, m_listName).arg(m_rowNumber);
}

bool BankRowReader::fail(const QString &reason)
{
    // A later fail replaces the earlier message; returning false lets callers write `return
    // fail(...)`.
    m_error = QStringLiteral("Error in %1: %2").arg(where(), reason);
    return false;
}

bool BankRowReader::required(const char *name, qint64 *value, bool wide)
{
    const QStringView t = view(name);
    // Only a missing attribute gives a null view. An empty attribute reaches parse, which refuses
    // it as not a number.
    if (t.isNull())
        return fail(QStringLiteral("\"%1\" is missing").arg(QLatin1String(name)));
    const std::optional<qint64> v = BankNumbers::parse(t, wide);
    if (!v)
        return fail(QStringLiteral("\"%1\" is not a number (\"%2\")")
                        .arg(QLatin1String(name), MessageText::quoted(text(name))));
    *value = *v;
    return true;
}

qint64 BankRowReader::optional(const char *name, qint64 fallback, bool wide) const
{
    const QStringView t = view(name);
    if (t.isNull())
        return fallback;
    // A malformed or out-of-range text also gives the fallback, and no message is recorded.
    return BankNumbers::parse(t, wide).value_or(fallback);
}

bool BankRowReader::requiredText(const char *name, QString *value)
{
    const QStringView t = view(name);
    if (t.isNull())
        return fail(QStringLiteral("\"%1\" is missing").arg(QLatin1String(name)));
    *value = t.toString();
    return true;
}
