/*
 * Turns GSDML attribute text into integers, booleans and reals for the GsdmlReader attribute
 * steps. parseInteger does the work and integerOr wraps it with a fallback. parseBool and
 * parseReal never fail and fall back to false and 0.0.
 */
#include "gsdml_values.h"

#include <QLocale>

namespace GsdmlValues {

bool parseInteger(const QString &text, qint64 *value)
{
    const int n = text.size();
    int i = 0;
    // Only spaces are skipped; a tab or any trailing blank makes the text unreadable.
    while (i < n && text.at(i) == QLatin1Char(' '))
        ++i;
    bool negative = false;
    if (i < n && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+'))) {
        negative = text.at(i) == QLatin1Char('-');
        ++i;
    }
    int base = 10;
    if (i < n && text.at(i) == QLatin1Char('$')) {
        base = 16;
        ++i;
    } else if (i + 1 < n && text.at(i) == QLatin1Char('0')
               && (text.at(i + 1) == QLatin1Char('x') || text.at(i + 1) == QLatin1Char('X'))) {
        base = 16;
        i += 2;
    } else if (i < n && (text.at(i) == QLatin1Char('x') || text.at(i) == QLatin1Char('X'))) {
        base = 16;
        ++i;
    }
    // A sign or prefix with no digits, e.g. "-" or "0x", is refused.
    if (i >= n)
        return false;
    quint64 acc = 0;
    for (; i < n; ++i) {
        const char16_t c = text.at(i).unicode();
        int digit;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (base == 16 && c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else if (base == 16 && c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        else
            return false;
        // Refuse values that do not fit 64 bits instead of wrapping them
        // into something plausible.
        if (acc > (~quint64(0) - quint64(digit)) / quint64(base))
            return false;
        acc = acc * quint64(base) + quint64(digit);
    }
    // Negation is two's complement on 64 bits: "-$1F" gives 31, then -31, and
    // "18446744073709551615" passes and becomes -1.
    if (value)
        *value = qint64(negative ? (~acc + 1) : acc);
    return true;
}

qint64 integerOr(const QString &text, qint64 fallback)
{
    qint64 v = 0;
    return parseInteger(text, &v) ? v : fallback;
}

bool parseBool(const QString &text)
{
    const QString t = text.trimmed();
    // Only "true" in any case or "1" give true: " TRUE " is true, "yes" is false.
    return t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || t == QLatin1String("1");
}

double parseReal(const QString &text)
{
    bool ok = false;
    const double v = QLocale::c().toDouble(text.trimmed(), &ok);
    return ok ? v : 0.0;
}

} // namespace GsdmlValues
