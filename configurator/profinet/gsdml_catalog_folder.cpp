/*
 * Decides which folder entries are catalogue files and decodes them into a fresh GsdmlCatalog. A
 * Problem is collected for each matching entry that is skipped, fails to decode or is refused by
 * the catalogue.
 */
#include "gsdml_catalog_folder.h"

#include <QDir>
#include <QFileInfo>

#include <atomic>

namespace GsdmlCatalogFolder {

bool isCatalogFileName(const QString &fileName)
{
    // Prefix and suffix match regardless of case, so "gsdml-x.XML" is accepted; the shortest
    // accepted name is "GSDML.xml", nine characters.
    return fileName.startsWith(QLatin1String("GSDML"), Qt::CaseInsensitive)
           && fileName.endsWith(QLatin1String(".xml"), Qt::CaseInsensitive) && fileName.size() >= 9;
}

Listing list(const QString &folder)
{
    Listing result;
    const QDir dir(folder);
    // Hidden and system entries are included so that a matching one is listed or reported rather
    // than passed over; the sort ignores case.
    const QFileInfoList entries =
        dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                          QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &entry : entries) {
        const QString name = entry.fileName();
        if (!isCatalogFileName(name))
            continue;
        // Links are tested first because QFileInfo's isDir and isFile follow links.
        if (entry.isSymLink())
            result.skipped.append({name, QStringLiteral("a link, not a file")});
        else if (entry.isDir())
            result.skipped.append({name, QStringLiteral("a folder")});
        else if (!entry.isFile())
            result.skipped.append({name, QStringLiteral("not a regular file")});
        else
            result.files.append(name);
    }
    return result;
}

Load load(const QString &folder, const std::atomic<bool> *cancelled)
{
    Load result;
    result.folderExists = QFileInfo(folder).isDir();
    if (!result.folderExists)
        return result;
    const Listing listing = list(folder);
    result.problems = listing.skipped;
    const QString path = QDir(folder).absolutePath() + QLatin1Char('/');
    for (const QString &name : listing.files) {
        // Polled before each file; the files decoded so far stay in the result.
        if (cancelled && cancelled->load())
            break;
        auto gsdml = std::make_unique<TGSDML>();
        if (!gsdml->Decode_GSDML(path, name)) {
            result.problems.append({name, gsdml->DecodeError()});
            continue;
        }
        // On refusal the document stays in gsdml and is destroyed at the end of this pass.
        if (!result.catalog.Add_GSDML(gsdml))
            result.problems.append({name, QStringLiteral("already in the catalog")});
    }
    return result;
}

} // namespace GsdmlCatalogFolder
