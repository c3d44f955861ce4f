#include "bank_row_reader.h"

#include "decimal_number.h"

namespace BankNumbers {

// The editors' checks read the same way, so what they accept compiles.
std::optional<qint64> parse(const QString &text, bool wide)
{
    return DecimalNumber::parse(text, wide);
}

} // namespace BankNumbers

BankRowReader::BankRowReader(const XmlElement &row, const QString &fileName,
                             const QString &listName, int rowNumber)
    : m_row(row.attributes)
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
    for (int i = 0; i < attributes.count(); ++i) {
        const QDomAttr a = attributes.item(i).toAttr();
        m_row.append(a.name(), a.value());
    }
}

bool BankRowReader::has(const char *name) const
{
    return m_row.hasAttribute(QLatin1String(name));
}

QString BankRowReader::text(const char *name) const
{
    return m_row.value(QLatin1String(name)).toString();
}

QString BankRowReader::where() const
{
    return QStringLiteral("%1, %2 row %3").arg(m_fileName, m_listName).arg(m_rowNumber);
}

bool BankRowReader::fail(const QString &reason)
{
    m_error = QStringLiteral("Error in %1: %2").arg(where(), reason);
    return false;
}

bool BankRowReader::required(const char *name, qint64 *value, bool wide)
{
    if (!has(name))
        return fail(QStringLiteral("\"%1\" is missing").arg(QLatin1String(name)));
    const std::optional<qint64> v = BankNumbers::parse(text(name), wide);
    if (!v)
        return fail(
            QStringLiteral("\"%1\" is not a number (\"%2\")").arg(QLatin1String(name), text(name)));
    *value = *v;
    return true;
}

qint64 BankRowReader::optional(const char *name, qint64 fallback, bool wide) const
{
    if (!has(name))
        return fallback;
    return BankNumbers::parse(text(name), wide).value_or(fallback);
}

bool BankRowReader::requiredText(const char *name, QString *value)
{
    if (!has(name))
        return fail(QStringLiteral("\"%1\" is missing").arg(QLatin1String(name)));
    *value = text(name);
    return true;
}
