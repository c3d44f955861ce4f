#pragma once

// A table of an editor as its Export CSV / Import CSV actions and the
// command line see it, bound to the data it works on. Built from the typed
// descriptions of record_csv.h.

#include "record_csv.h"

#include <QVector>

#include <functional>

struct CsvTableHandle {
    QString name;  // command-line name ("rest-server-rules")
    QString title; // menu text ("REST server rules")
    // The CSV file, or an error (a project file that could not be read).
    std::function<QByteArray(QString *error)> exportCsv;
    // Validates the file; with `apply` the table takes it (and a project
    // file is written) once it is accepted.
    std::function<CsvImportOutcome(const CsvText::Table &, CsvImportMode, bool apply)> importCsv;
};

// The tables of an editor over its open data.
template <class Config>
QVector<CsvTableHandle> bindCsvTables(Config *config, const QVector<CsvTableOps<Config>> &tables)
{
    QVector<CsvTableHandle> handles;
    for (const CsvTableOps<Config> &t : tables)
        handles.append({t.name, t.title, [config, t](QString *) { return t.exportCsv(*config); },
                        [config, t](const CsvText::Table &file, CsvImportMode mode, bool apply) {
                            return t.importCsv(*config, file, mode, apply);
                        }});
    return handles;
}

// The tables of a saved project file: every call reads the file; an
// accepted import writes it whole and atomically through the editor's own
// saver. A file that could not be read whole is never imported into, since
// writing it would drop what was not read.
template <class Config>
QVector<CsvTableHandle>
bindCsvFileTables(const QString &path, const QVector<CsvTableOps<Config>> &tables,
                  std::function<QString(const QString &, Config *)> load,
                  std::function<bool(const Config &, const QString &, QString *)> save)
{
    QVector<CsvTableHandle> handles;
    for (const CsvTableOps<Config> &t : tables) {
        CsvTableHandle h;
        h.name = t.name;
        h.title = t.title;
        h.exportCsv = [=](QString *error) {
            Config config;
            const QString failure = load(path, &config);
            if (!failure.isEmpty()) {
                if (error)
                    *error = failure;
                return QByteArray();
            }
            return t.exportCsv(config);
        };
        h.importCsv = [=](const CsvText::Table &file, CsvImportMode mode, bool apply) {
            Config config;
            CsvImportOutcome out;
            out.mode = mode;
            out.error = load(path, &config);
            if (!out.ok())
                return out;
            out = t.importCsv(config, file, mode, apply);
            QString reason;
            if (out.ok() && apply && !save(config, path, &reason))
                out.error =
                    reason.isEmpty() ? QStringLiteral("%1 could not be written").arg(path) : reason;
            return out;
        };
        handles.append(h);
    }
    return handles;
}
