#pragma once

#include "gsdml_catalog.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>

// Reading the catalogue folder: which entries are catalogue files, and the
// catalogue they make.
namespace GsdmlCatalogFolder {

// The names the loader lists: "GSDML*.xml", case ignored.
bool isCatalogFileName(const QString &fileName);

struct Problem {
    QString fileName;
    QString reason;
};

struct Listing {
    QStringList files;      // to decode, ascending by name
    QList<Problem> skipped; // entries matching the pattern that are not read
};
// A folder's catalogue files. Directories, links and other special entries
// are skipped; a read-only file is an ordinary file and is listed.
Listing list(const QString &folder);

struct Load {
    GsdmlCatalog catalog;
    QList<Problem> problems; // skipped entries and files that did not decode
    bool folderExists = false;
};
// Decodes every listed file and adds it to a new catalogue. `cancelled`,
// when given, is polled between files and ends the load early.
Load load(const QString &folder, const std::atomic<bool> *cancelled = nullptr);

} // namespace GsdmlCatalogFolder
