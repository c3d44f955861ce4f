/*
 * Checks the BACnet slave tables as the compiler reads them and returns the first failure as a
 * message, or empty text when all pass. Controllo_dati runs checkTable on the read table and, only
 * if that passed, on the write table, each with its own messages, length rules and array size. It
 * then holds the object count of both tables to the limit. number() is the strict integer parser
 * all the checks use.
 */
#include "bacnet_slave_checks.h"

#include "language_table.h"

#include <limits>

namespace BacnetSlaveChecks {

namespace {

// Length rule of one Data Type: from low to high bytes.
struct LengthRule {
    // type is matched exactly, case included; entry is the message for a Length outside low to
    // high.
    const char *type;
    int low, high;
    int entry;
};

// Entries of one table: the messages and the length rules by type.
struct TableRules {
    int engUnit, position, bit, lastByte;
    QStringList binaryTypes;
    QList<LengthRule> lengths;
    // Array size in bytes; Position must lie in 0 to arrayBytes - 1.
    int arrayBytes;
    const char *tag; // for the message of a Length that is no number
};

const TableRules &readRules()
{
    static const TableRules rules{2633,
                                  2634,
                                  2645,
                                  2646,
                                  {QStringLiteral("Binary Input"), QStringLiteral("Binary Value")},
                                  {{"Analog Input", 1, 4, 2635},
                                   {"Positive Integer Value", 1, 4, 2636},
                                   {"Large Analog Value", 1, 8, 2637},
                                   {"Analog Value", 1, 4, 2638},
                                   {"Multi State Input", 1, 4, 2639},
                                   {"Multi State Value", 1, 4, 2640},
                                   {"Life Safety Point", 1, 2, 2641},
                                   {"Life Safety Zone", 1, 2, 2642},
                                   {"Access Door", 1, 1, 2643},
                                   {"Accumulator", 1, 4, 2644}},
                                  BacnetSlave::NByte_IN,
                                  "[BACnet in Read]"};
    return rules;
}

const TableRules &writeRules()
{
    static const TableRules rules{2647,
                                  2648,
                                  2657,
                                  2658,
                                  {QStringLiteral("Binary Out"), QStringLiteral("Binary Value")},
                                  {{"Analog Out", 1, 4, 2649},
                                   {"Analog Value", 1, 4, 2650},
                                   {"Positive Integer Value", 1, 4, 2651},
                                   {"Large Analog Value", 1, 8, 2652},
                                   {"Integer Value", 1, 4, 2653},
                                   {"Multi State Output", 1, 4, 2654},
                                   {"Multi State Value", 1, 4, 2655},
                                   {"Access Door", 1, 1, 2656}},
                                  BacnetSlave::NByte_OUT,
                                  "[BACnet in Write]"};
    return rules;
}

qint64 numberOr(const QString &text, qint64 fallback)
{
    return number(text).value_or(fallback);
}

// Checks one table; counts its objects into *objects.
QString checkTable(const QVector<TBACnetRow> &rows, const TableRules &rules, const LanguageTable &t,
                   int *objects)
{
    for (int i = 0; i < rows.size(); ++i) {
        const TBACnetRow &row = rows[i];
        // A row without a type holds no object; the rows below it still do.
        if (row.isBlank())
            continue;
        ++*objects;
        // Every message starts with entry 2632 and the row number counted from 1, blank rows
        // included: the fifth row gives entry 2632 then "5".
        const QString error = t.at(2632) + QString::number(i + 1);
        const qint64 unit = numberOr(row.Eng_Unit, -1);
        // A missing or non-numeric unit becomes -1 and fails here.
        if (unit < 0 || unit > 65535)
            return error + t.at(rules.engUnit);
        const qint64 position = numberOr(row.Position, -1);
        // With 1500 bytes, Position 1499 passes and 1500 fails, and the message ends with 1499.
        if (position < 0 || position > rules.arrayBytes - 1)
            return error + t.at(rules.position) + QString::number(rules.arrayBytes - 1);

        qint64 lastByte = position;
        // Binary types occupy one byte, so lastByte stays at Position.
        if (rules.binaryTypes.contains(row.Data_Type)) {
            // The list offers 0 to 7; a hand-edited file must not place the
            // bit outside its byte.
            const qint64 bit = numberOr(row.Bit, -1);
            if (row.Bit.trimmed().isEmpty() || bit < 0 || bit > 7)
                return error + t.at(rules.bit);
        } else {
            const qint64 length = numberOr(row.Length, 0);
            for (const LengthRule &rule : rules.lengths) {
                if (row.Data_Type != QLatin1String(rule.type))
                    continue;
                if (length < rule.low || length > rule.high)
                    return error + t.at(rule.entry);
                break;
            }
            // Example: Position 1496 with Length 4 ends at byte 1499, the last of 1500; Length 8
            // there would end at 1503 and fail below. A type with no length rule is checked only
            // by that end test.
            lastByte = position + length - 1;
        }
        // The compiler stops at a Length it cannot read, whatever the type
        // (an empty one it stores as 0); the length rules above already
        // refuse it for the types they cover.
        if (!row.Length.trimmed().isEmpty() && !number(row.Length))
            return error
                   + QStringLiteral("!! %1 Length must be a number").arg(QLatin1String(rules.tag));
        if (lastByte >= rules.arrayBytes)
            return error + t.at(rules.lastByte);
    }
    return QString();
}

} // namespace

std::optional<qint64> number(const QString &text)
{
    // After trimming, only an optional sign followed by decimal digits is accepted: "", "+", "12a"
    // and "1.5" give no value.
    const QString s = text.trimmed();
    int i = 0;
    if (i < s.size() && (s.at(i) == QLatin1Char('+') || s.at(i) == QLatin1Char('-')))
        ++i;
    if (i == s.size())
        return std::nullopt;
    for (int k = i; k < s.size(); ++k)
        if (s.at(k) < QLatin1Char('0') || s.at(k) > QLatin1Char('9'))
            return std::nullopt;
    bool ok = false;
    const qint64 value = s.toLongLong(&ok, 10);
    // Values outside 32 bits are refused, so "2147483648" gives no value even though the result
    // type is 64-bit.
    if (!ok || value < std::numeric_limits<qint32>::min()
        || value > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return value;
}

QString Controllo_dati(const BacnetSlaveConfig &config, bool descLimit, const LanguageTable &t)
{
    int objects = 0;
    // Objects are counted only up to a failing row, so the limit is checked only when both tables
    // pass.
    QString failure = checkTable(config.read, readRules(), t, &objects);
    if (failure.isEmpty())
        failure = checkTable(config.write, writeRules(), t, &objects);
    if (!failure.isEmpty())
        return failure;
    const int limit = BacnetSlave::objectLimit(descLimit);
    // With the 32-character option the limit is 1000: 1000 objects pass, and 1001 fail with the
    // limit appended to the message.
    if (objects > limit)
        return t.at(2659) + QString::number(limit);
    return QString();
}

QString checkBacnetSlaveFile(const QString &bacnetPath, const QString &parGenPath,
                             const LanguageTable &language)
{
    const BacnetSlaveLoad file = Load_BACnet_Slave(bacnetPath);
    // An unreadable file is reported before any row is checked; a missing file has no error, and
    // its empty lists pass.
    if (!file.error.isEmpty())
        return file.error;
    return Controllo_dati(file.config, BacnetSlave::descCharsLimit(parGenPath), language);
}

} // namespace BacnetSlaveChecks
