#pragma once

// A table editor's records as a CSV file: one column per field the file
// keeps, named by the file's own attribute name, one line per record the
// file keeps (blank rows left out, rows past the table included).
//
// Importing reads such a file back into a copy of the editor's data, runs
// the editor's own OK validation on the copy and only then, when asked,
// puts the copy in place: a refused file changes nothing. Replace makes the
// file's rows the table's rows; Append puts them after the rows the table
// keeps.
//
//     RecordCsv<HttpRestServerRules, TServerRule> csv;
//     csv.name = "rest-server-rules";
//     csv.columns = {csvText<TServerRule>("Endpoint", &TServerRule::fEndpoint), ...};
//     csv.rows = [](const HttpRestServerRules &c) { return savedRecords(c.table, ...); };
//     csv.place = [](HttpRestServerRules &c, const QVector<TServerRule> &rows) { ... };
//     csv.check = [&](const HttpRestServerRules &c) { return Controllo_dati(c, language); };
//     CsvTableOps<HttpRestServerRules> ops = csv.ops();

#include "csv_text.h"
#include "message_text.h"

#include <QVector>

#include <functional>

enum class CsvImportMode { Replace, Append };

// What an import does or why it is refused.
struct CsvImportOutcome {
    QString error;     // empty when the file is accepted
    int fileRows = 0;  // data rows of the file
    int tableRows = 0; // rows the table keeps before the import
    CsvImportMode mode = CsvImportMode::Replace;
    bool ok() const { return error.isEmpty(); }
    // "The 8 row(s) of <table> replaced by the 12 row(s) of the file." and
    // the like: what an import would do, or did.
    QString preview(const QString &tableTitle) const;
};

// A refusal while the rows are placed: the row (0-based in the list given
// to place) and the column key it concerns.
struct CsvRowRefusal {
    int index = -1;
    QString key;
    QString reason;
    bool refused() const { return !reason.isEmpty(); }
};

// One table of an editor, whatever its record type.
template <class Config> struct CsvTableOps {
    QString name;  // as the command line names it
    QString title; // as a menu names it
    std::function<QByteArray(const Config &)> exportCsv;
    // Validates the file against a copy of `config`; with `apply` the copy
    // replaces `config` once it is accepted.
    std::function<CsvImportOutcome(Config &, const CsvText::Table &, CsvImportMode, bool apply)>
        importCsv;
};

namespace RecordCsvSupport {
// "TRUE"/"FALSE", "Y"/"N", "1"/"0", without regard to case; -1 otherwise.
int boolValue(const QString &text);
// Where a refusal points: the file line of a row, and its column.
QString at(int line, const QString &key);
} // namespace RecordCsvSupport

template <class Record> struct CsvColumn {
    QString key;
    std::function<QString(const Record &)> get;
    std::function<void(Record &, const QString &)> set;
    // When not empty, the only texts accepted (compared without regard to
    // case, stored as the list spells them).
    QStringList allowed;
};

// A QString field as it stands.
template <class Record>
CsvColumn<Record> csvText(const char *key, QString Record::*field, QStringList allowed = {})
{
    return {QLatin1String(key), [field](const Record &r) { return r.*field; },
            [field](Record &r, const QString &t) { r.*field = t; }, std::move(allowed)};
}
// A bool field, written as the file writes it.
template <class Record>
CsvColumn<Record> csvBool(const char *key, bool Record::*field, const char *trueText,
                          const char *falseText)
{
    const QString yes = QLatin1String(trueText), no = QLatin1String(falseText);
    QStringList accepted{yes,
                         no,
                         QStringLiteral("Y"),
                         QStringLiteral("N"),
                         QStringLiteral("TRUE"),
                         QStringLiteral("FALSE"),
                         QStringLiteral("1"),
                         QStringLiteral("0")};
    accepted.removeDuplicates();
    return {QLatin1String(key), [=](const Record &r) { return r.*field ? yes : no; },
            [=](Record &r, const QString &t) { r.*field = RecordCsvSupport::boolValue(t) == 1; },
            accepted};
}

template <class Config, class Record> struct RecordCsv {
    QString name;
    QString title;
    QVector<CsvColumn<Record>> columns;
    // The records the file keeps, in file order.
    std::function<QVector<Record>(const Config &)> rows;
    // Makes `rows` the table's records (the first ones in the table's rows,
    // the rest past them where the file keeps such rows).
    std::function<CsvRowRefusal(Config &, const QVector<Record> &)> place;
    // The editor's OK validation: the first failing message, empty when it
    // passes.
    std::function<QString(const Config &)> check;

    QStringList keys() const
    {
        QStringList k;
        for (const CsvColumn<Record> &c : columns)
            k << c.key;
        return k;
    }

    QByteArray exportCsv(const Config &config) const
    {
        QVector<QStringList> lines;
        for (const Record &r : rows(config)) {
            QStringList cells;
            for (const CsvColumn<Record> &c : columns)
                cells << c.get(r);
            lines.append(cells);
        }
        return CsvText::write(keys(), lines);
    }

    CsvImportOutcome importCsv(Config &config, const CsvText::Table &file, CsvImportMode mode,
                               bool apply) const
    {
        using RecordCsvSupport::at;
        CsvImportOutcome out;
        out.mode = mode;
        out.fileRows = file.rows.size();
        const QVector<Record> kept = rows(config);
        out.tableRows = kept.size();

        // Which column of the file feeds which field.
        QVector<int> source(columns.size(), -1);
        for (int f = 0; f < file.header.size(); ++f) {
            const QString key = file.header[f].trimmed();
            int match = -1;
            for (int c = 0; c < columns.size(); ++c)
                if (columns[c].key.compare(key, Qt::CaseInsensitive) == 0)
                    match = c;
            if (match < 0) {
                out.error =
                    QStringLiteral("Line 1: \"%1\" is not a column of %2; its columns are "
                                   "%3")
                        .arg(MessageText::quoted(key), title, keys().join(QLatin1String(", ")));
                return out;
            }
            if (source[match] >= 0) {
                out.error = QStringLiteral("Line 1: column \"%1\" appears twice")
                                .arg(MessageText::quoted(key));
                return out;
            }
            source[match] = f;
        }
        for (int c = 0; c < columns.size(); ++c)
            if (source[c] < 0) {
                out.error = QStringLiteral("Line 1: column \"%1\" is missing").arg(columns[c].key);
                return out;
            }

        QVector<Record> imported;
        imported.reserve(file.rows.size());
        for (int r = 0; r < file.rows.size(); ++r) {
            const QStringList &cells = file.rows[r];
            const int line = r < file.lines.size() ? file.lines[r] : r + 2;
            if (cells.size() > file.header.size()) {
                out.error = QStringLiteral("Line %1: %2 fields, the header has %3")
                                .arg(line)
                                .arg(cells.size())
                                .arg(file.header.size());
                return out;
            }
            Record record;
            for (int c = 0; c < columns.size(); ++c) {
                QString text = cells.value(source[c]);
                const QStringList &allowed = columns[c].allowed;
                if (!allowed.isEmpty()) {
                    const int i = allowed.indexOf(text.trimmed(), 0);
                    int found = i;
                    for (int k = 0; found < 0 && k < allowed.size(); ++k)
                        if (allowed[k].compare(text.trimmed(), Qt::CaseInsensitive) == 0)
                            found = k;
                    if (found < 0) {
                        out.error = at(line, columns[c].key)
                                    + QStringLiteral("\"%1\" is not one of %2")
                                          .arg(MessageText::quoted(text),
                                               allowed.join(QLatin1String(", ")));
                        return out;
                    }
                    text = allowed[found];
                }
                columns[c].set(record, text);
            }
            imported.append(record);
        }

        Config candidate = config;
        const QVector<Record> all = mode == CsvImportMode::Append ? kept + imported : imported;
        const CsvRowRefusal refusal = place(candidate, all);
        if (refusal.refused()) {
            const int fileIndex =
                refusal.index - (mode == CsvImportMode::Append ? int(kept.size()) : 0);
            const int line = fileIndex >= 0 && fileIndex < file.lines.size() ? file.lines[fileIndex]
                                                                             : fileIndex + 2;
            out.error = at(line, refusal.key) + refusal.reason;
            return out;
        }
        const QString failure = check ? check(candidate) : QString();
        if (!failure.isEmpty()) {
            out.error = failure;
            return out;
        }
        if (apply)
            config = std::move(candidate);
        return out;
    }

    CsvTableOps<Config> ops() const
    {
        const RecordCsv self = *this;
        return {name, title, [self](const Config &c) { return self.exportCsv(c); },
                [self](Config &c, const CsvText::Table &t, CsvImportMode m, bool apply) {
                    return self.importCsv(c, t, m, apply);
                }};
    }
};

// Puts `rows` into a table of `tableRows` records and the rest into `past`;
// with `pad` the table is filled up with blank records to its size.
template <class Record>
void fillTable(QVector<Record> &table, QVector<Record> *past, const QVector<Record> &rows,
               int tableRows, bool pad = true)
{
    table = rows.mid(0, tableRows);
    if (pad)
        table.resize(tableRows);
    if (past)
        *past = rows.size() > tableRows ? rows.mid(tableRows) : QVector<Record>();
}
