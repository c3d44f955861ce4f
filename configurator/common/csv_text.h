#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringList>
#include <QVector>

// Comma- or semicolon-separated text as spreadsheets write it: fields in
// double quotes may hold the separator, line breaks and doubled quotes;
// records end with CRLF or LF. The separator of a file is the one of ";" and
// "," that occurs more often outside quotes in its first line (";" on a tie,
// as spreadsheets set to a decimal comma write it).
//
// Reading takes UTF-8 with or without a byte-order mark; bytes that are not
// valid UTF-8 are read as Windows-1252, the code page older spreadsheets
// save in. Writing gives UTF-8 with a byte-order mark, ";" and CRLF, which
// spreadsheets open without an import dialog.
namespace CsvText {

// Files larger than this are refused when read: a table of ours holds a few
// thousand rows of short texts.
constexpr qint64 MaxFileBytes = qint64(16) * 1024 * 1024;

struct Table {
    QStringList header;
    QVector<QStringList> rows; // data rows, each as long as it was written
    QVector<int> lines;        // line of the file where each row starts (from 1)
};

struct ReadResult {
    Table table;
    QString error; // empty when the whole text was read
};

// The text of the bytes: UTF-8 (a leading byte-order mark dropped), else
// Windows-1252.
QString decode(const QByteArray &bytes);
QChar sniffSeparator(const QString &text);
// Parses the text; an unterminated quote or a quote inside an unquoted field
// is an error naming its line. Rows that are wholly empty are skipped.
ReadResult parse(const QString &text);
ReadResult parse(const QByteArray &bytes);
// The file at path read under MaxFileBytes and parsed; an error names the
// file.
ReadResult readFile(const QString &path);

// One field, quoted when it holds the separator, a quote, a line break or
// blanks at its ends.
QString field(const QString &text, QChar separator = QLatin1Char(';'));
QByteArray write(const QStringList &header, const QVector<QStringList> &rows,
                 QChar separator = QLatin1Char(';'));

} // namespace CsvText
