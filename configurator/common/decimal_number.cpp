/*
 * Reads a decimal integer strictly: after trimming, an optional sign and at least one ASCII digit.
 * toLongLong catches 64-bit overflow, and the narrow reading also refuses values outside the
 * 32-bit range.
 */
#include "decimal_number.h"

#include <limits>

namespace DecimalNumber {

std::optional<qint64> parse(const QString &text, bool wide)
{
    const QString t = text.trimmed();
    int i = 0;
    if (i < t.size() && (t.at(i) == QLatin1Char('+') || t.at(i) == QLatin1Char('-')))
        ++i;
    if (i == t.size())
        return std::nullopt;
    // Only ASCII digits pass, so "1 2", "1e3", "0x10" or a lone "-" are refused before conversion.
    for (int k = i; k < t.size(); ++k) {
        const ushort c = t.at(k).unicode();
        if (c < '0' || c > '9')
            return std::nullopt;
    }
    bool ok = false;
    const qint64 value = t.toLongLong(&ok, 10);
    if (!ok)
        return std::nullopt;
    // "2147483648" passes a wide reading but fails a narrow one.
    if (!wide
        && (value < std::numeric_limits<qint32>::min()
            || value > std::numeric_limits<qint32>::max()))
        return std::nullopt;
    return value;
}

qint64 valueOr(const QString &text, qint64 fallback, bool wide)
{
    return parse(text, wide).value_or(fallback);
}

} // namespace DecimalNumber
