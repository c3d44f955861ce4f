/*
 * Adds one chosen file to the catalogue folder and the tree. addFile checks the name, then reads
 * and decodes the bytes once. It writes those same bytes into the folder unless the chosen file
 * already is the folder's own, then decodes the folder's file into the tree through
 * GsdmlCatalog::replaceFile. A bad name, and a read, decode or write failure of the chosen file,
 * are reported through the MessageSink before the matching Outcome returns.
 */
#include "gsdml_catalog_add.h"

#include "gsdml_catalog.h"
#include "gsdml_catalog_folder.h"
#include "message_sink.h"
#include "safe_file.h"

#include <QDir>
#include <QFileInfo>

namespace GsdmlCatalogAdd {

namespace {

// Reads the file we just wrote and puts it in the tree in place of every
// entry of that name.
bool replaceInTree(GsdmlCatalog &catalog, const QString &folder, const QString &name)
{
    // Decodes the file on disk rather than the bytes already checked, so the tree holds what the
    // folder holds. After a failed decode the tree is left unchanged.
    auto gsdml = std::make_unique<TGSDML>();
    if (!gsdml->Decode_GSDML(folder, name))
        return false;
    catalog.replaceFile(gsdml);
    return true;
}

} // namespace

QString notDecodedMessage(const QString &path, const QString &reason)
{
    return QStringLiteral("%1 cannot be added to the catalog, it is not a GSDML file that can be "
                          "read:\n%2")
        .arg(QDir::toNativeSeparators(path), reason);
}

QString overwriteQuestion()
{
    return QStringLiteral("File already present in Catalog. Do you wanto to overwrite?");
}

Outcome addFile(GsdmlCatalog &catalog, const QString &catalogFolder, const QString &chosenPath,
                MessageSink &messages)
{
    const QFileInfo chosen(chosenPath);
    const QString name = chosen.fileName();
    if (!GsdmlCatalogFolder::isCatalogFileName(name)) {
        messages.error(QStringLiteral("The catalog only keeps files named \"GSDML*.xml\"; "
                                      "rename the file before adding it: %1")
                           .arg(name));
        return Outcome::Refused;
    }

    QByteArray bytes;
    QString reason;
    TGSDML probe;
    // One read: what is decoded is what is copied.
    if (!SafeFile::read(chosen.absoluteFilePath(), &bytes, &reason)
        || !probe.decodeBytes(bytes, name)) {
        messages.error(notDecodedMessage(chosen.absoluteFilePath(),
                                         reason.isEmpty() ? probe.DecodeError() : reason));
        return Outcome::NotDecoded;
    }

    // The trailing slash is needed because Decode_GSDML joins path and name without a separator.
    const QString folder = QDir(catalogFolder).absolutePath() + QLatin1Char('/');
    const QFileInfo target(folder + name);
    // canonicalFilePath resolves links and is empty for a missing file, hence the exists test
    // first.
    if (target.exists() && target.canonicalFilePath() == chosen.canonicalFilePath()) {
        // Copying a file onto itself would destroy it; it is already there.
        replaceInTree(catalog, folder, name);
        return Outcome::Added;
    }
    // Any answer other than Yes declines and leaves the catalogue file as it was.
    if (target.exists()
        && messages.show(MessageSink::Icon::Error, MessageSink::Buttons::YesNo, overwriteQuestion())
               != MessageSink::Answer::Yes)
        return Outcome::Declined;

    // Creates the catalogue folder if it does not exist yet; if that fails, it shows up as the
    // write failure below.
    QDir().mkpath(folder);
    if (!SafeFile::write(target.absoluteFilePath(), bytes, &reason)) {
        messages.error(QStringLiteral("The file could not be copied into the catalog (%1): %2")
                           .arg(target.absoluteFilePath(), reason));
        return Outcome::Failed;
    }
    if (!replaceInTree(catalog, folder, name))
        return Outcome::NotDecoded;
    return Outcome::Added;
}

} // namespace GsdmlCatalogAdd
