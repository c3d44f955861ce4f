/*
 * Turns an import outcome into a sentence with its row counts, worded by Append or Replace, and
 * supplies the boolean parsing and the "Line N, column" prefix that every row refusal starts with.
 */
#include "record_csv.h"

QString CsvImportOutcome::preview(const QString &tableTitle) const
{
    if (mode == CsvImportMode::Append)
        return QStringLiteral("%1 row(s) of the file appended after the %2 row(s) of %3.")
            .arg(fileRows)
            .arg(tableRows)
            .arg(tableTitle);
    return QStringLiteral("The %1 row(s) of %2 replaced by the %3 row(s) of the file.")
        .arg(tableRows)
        .arg(tableTitle)
        .arg(fileRows);
}

namespace RecordCsvSupport {

// Surrounding blanks are ignored, so " y " reads as 1.
int boolValue(const QString &text)
{
    const QString t = text.trimmed().toUpper();
    if (t == QLatin1String("TRUE") || t == QLatin1String("Y") || t == QLatin1String("1"))
        return 1;
    if (t == QLatin1String("FALSE") || t == QLatin1String("N") || t == QLatin1String("0"))
        return 0;
    return -1;
}

QString at(int line, const QString &key)
{
    if (key.isEmpty())
        return QStringLiteral("Line %1: ").arg(line);
    return QStringLiteral("Line %1, column \"%2\": ").arg(line).arg(key);
}

} // namespace RecordCsvSupport
