/*
 * Expands GSDML range lists into slot or subslot numbers. numbers() splits the list at blanks and
 * reads each token as one number or as an "a..b" range. It appends every value in the range and
 * keeps duplicates without sorting. first() takes the head of that expansion.
 */
#include "profinet_range_list.h"

#include "gsdml_values.h"

#include <QStringList>

namespace ProfinetRangeList {

namespace {
// Unreadable text becomes -1, which numbers() rejects as a negative bound.
qint64 readNumber(const QString &text)
{
    return GsdmlValues::integerOr(text.trimmed(), -1);
}
} // namespace

QVector<int> numbers(const QString &list)
{
    QVector<int> out;
    const QStringList tokens = list.trimmed().split(QLatin1Char(' '));
    for (const QString &raw : tokens) {
        const QString token = raw.trimmed();
        if (token.isEmpty())
            continue;
        qint64 a = 0;
        qint64 b = 0;
        const int dots = token.indexOf(QLatin1String(".."));
        if (dots >= 0) {
            a = readNumber(token.left(dots));
            b = readNumber(token.mid(dots + 2));
        } else {
            a = b = readNumber(token);
        }
        // For example, "5..3" is skipped because it is reversed, and "70000" because it exceeds
        // MaxNumber.
        if (a < 0 || b < 0 || b < a || b > MaxNumber)
            continue;
        // MaxCount caps the total over all tokens, not per token.
        for (qint64 n = a; n <= b && out.size() < MaxCount; ++n)
            out.append(int(n));
    }
    return out;
}

int first(const QString &list, int fallback)
{
    const QVector<int> all = numbers(list);
    return all.isEmpty() ? fallback : all.first();
}

} // namespace ProfinetRangeList
