#include "bank_row_reader.h"

#include <limits>

namespace BankNumbers {

std::optional<qint64> parse(const QString &text, bool wide)
{
    const QString t = text.trimmed();
    int i = 0;
    if (i < t.size() && (t.at(i) == QLatin1Char('+') || t.at(i) == QLatin1Char('-')))
        ++i;
    if (i == t.size())
        return std::nullopt;
    for (int k = i; k < t.size(); ++k) {
        const ushort c = t.at(k).unicode();
        if (c < '0' || c > '9')
            return std::nullopt;
    }
    bool ok = false;
    const qint64 value = t.toLongLong(&ok, 10);
    if (!ok)
        return std::nullopt;
    if (!wide
        && (value < std::numeric_limits<qint32>::min()
            || value > std::numeric_limits<qint32>::max()))
        return std::nullopt;
    return value;
}

} // namespace BankNumbers

BankRowReader::BankRowReader(const QDomElement &row, const QString &fileName,
                             const QString &listName, int rowNumber)
    : m_row(row)
    , m_fileName(fileName)
    , m_listName(listName)
    , m_rowNumber(rowNumber)
{
}

bool BankRowReader::has(const char *name) const
{
    return m_row.hasAttribute(QLatin1String(name));
}

QString BankRowReader::text(const char *name) const
{
    return m_row.attribute(QLatin1String(name));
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
