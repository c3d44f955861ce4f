/*
 * Reads and writes spreadsheet CSV text. decode turns bytes into text, and parse splits that text
 * into a header and data rows, each with its starting line; field and write do the reverse.
 * readFile adds a size cap and puts the path in front of any error.
 */
#include "csv_text.h"

#include "safe_file.h"
#include "windows1252.h"

#include <QStringDecoder>

namespace CsvText {

QString decode(const QByteArray &bytes)
{
    QByteArray body = bytes;
    if (body.startsWith("\xEF\xBB\xBF"))
        body.remove(0, 3);
    // Stateless decoding makes hasError cover only this buffer, so one invalid byte anywhere sends
    // the whole file to Windows-1252.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(body);
    if (!utf8.hasError())
        return text;
    return Windows1252::decode(bytes);
}

// Only the first record is scanned, and each quote toggles the quoted state, so separators and
// line breaks inside quotes are ignored. For example, a;b,"c,d",e gives 1 semicolon and 2 commas,
// so the result is ','.
QChar sniffSeparator(const QString &text)
{
    int semicolons = 0, commas = 0;
    bool quoted = false;
    for (const QChar c : text) {
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        else if (!quoted && (c == QLatin1Char('\n') || c == QLatin1Char('\r')))
            break;
        else if (!quoted && c == QLatin1Char(';'))
            ++semicolons;
        else if (!quoted && c == QLatin1Char(','))
            ++commas;
    }
    // A tie, including a line with no separator at all, gives ';'.
    return commas > semicolons ? QLatin1Char(',') : QLatin1Char(';');
}

ReadResult parse(const QString &text)
{
    ReadResult result;
    const QChar sep = sniffSeparator(text);
    QStringList record;
    QString field;
    bool quoted = false;    // inside a quoted field
    // fieldStarted marks any text or an opening quote in the current field; wasQuoted marks that a
    // quoted field has closed, after which only a separator or a line break may follow.
    bool wasQuoted = false; // the current field was quoted (and closed)
    bool fieldStarted = false;
    int line = 1, recordLine = 1;
    bool headerDone = false;

    const auto endField = [&] {
        record.append(field);
        field.clear();
        wasQuoted = false;
        fieldStarted = false;
    };
    const auto endRecord = [&] {
        endField();
        // A record with a single empty field is a blank line. The first record always becomes the
        // header, even when it is blank; later blank records are dropped.
        const bool empty = record.size() == 1 && record.first().isEmpty();
        if (!headerDone) {
            result.table.header = record;
            headerDone = true;
        } else if (!empty) {
            result.table.rows.append(record);
            // recordLine is the line where the record began. A quoted field holding two line
            // breaks makes the next record start two lines further on.
            result.table.lines.append(recordLine);
        }
        record.clear();
    };

    const int n = text.size();
    for (int i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == QLatin1Char('"')) {
                // Inside quotes, a doubled quote is one literal quote, and a single quote closes
                // the field.
                if (i + 1 < n && text.at(i + 1) == QLatin1Char('"')) {
                    field.append(c);
                    ++i;
                } else {
                    quoted = false;
                    wasQuoted = true;
                }
            } else {
                // Only LF advances the line count inside quotes; a lone CR is kept as text.
                if (c == QLatin1Char('\n'))
                    ++line;
                field.append(c);
            }
            continue;
        }
        if (c == sep) {
            endField();
        } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            // CRLF counts as one break, and a lone CR or LF also ends the record.
            if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            endRecord();
            ++line;
            recordLine = line;
        } else if (c == QLatin1Char('"')) {
            // A quote may only open a field, so a"b is an error; a quote right after a closed
            // quoted field is also an error.
            if (fieldStarted || wasQuoted) {
                result.error = QStringLiteral("line %1: a quote inside a field that is not "
                                              "quoted")
                                   .arg(line);
                return result;
            }
            quoted = true;
            fieldStarted = true;
        } else {
            // Anything after a closing quote, including a blank as in "a" ;, is an error.
            if (wasQuoted) {
                result.error =
                    QStringLiteral("line %1: text after the closing quote of a field").arg(line);
                return result;
            }
            field.append(c);
            fieldStarted = true;
        }
    }
    if (quoted) {
        result.error = QStringLiteral("line %1: a quoted field is not closed").arg(recordLine);
        return result;
    }
    // This ends a last record that has no trailing line break; text that ends in a break leaves
    // nothing pending, so no extra row is added.
    if (fieldStarted || wasQuoted || !record.isEmpty())
        endRecord();
    if (!headerDone)
        result.error = QStringLiteral("the file is empty: a header line is expected");
    return result;
}

ReadResult parse(const QByteArray &bytes)
{
    return parse(decode(bytes));
}

QString field(const QString &text, QChar separator)
{
    // A field is quoted when it holds a quote, the separator or a line break, or has blanks at
    // either end. Inner quotes are doubled, so a"b becomes "a""b".
    const bool quote = text.contains(separator) || text.contains(QLatin1Char('"'))
                       || text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'))
                       || (!text.isEmpty() && (text.front().isSpace() || text.back().isSpace()));
    if (!quote)
        return text;
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QByteArray write(const QStringList &header, const QVector<QStringList> &rows, QChar separator)
{
    QString text;
    const auto line = [&](const QStringList &cells) {
        for (int i = 0; i < cells.size(); ++i) {
            if (i > 0)
                text.append(separator);
            text.append(field(cells[i], separator));
        }
        text.append(QLatin1String("\r\n"));
    };
    line(header);
    for (const QStringList &row : rows)
        line(row);
    // Each line ends in CRLF, and a UTF-8 byte-order mark is put in front of the text.
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

ReadResult readFile(const QString &path)
{
    QByteArray bytes;
    QString reason;
    // Files above MaxFileBytes are refused here, before any decoding.
    if (!SafeFile::read(path, &bytes, &reason, MaxFileBytes))
        return {Table(), QStringLiteral("%1: %2").arg(path, reason)};
    ReadResult result = parse(bytes);
    if (!result.error.isEmpty())
        result.error = QStringLiteral("%1: %2").arg(path, result.error);
    return result;
}

} // namespace CsvText
