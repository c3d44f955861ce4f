/*
 * Copies a chosen certificate or key file into the Certificates folder, creating the folder first,
 * and returns its bare file name for the parameter. Before replacing a file of the same name, it
 * asks through the message sink, and a failed copy is both stored in the pick and reported there.
 */
#include "certificate_store.h"

#include "message_sink.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

CertificatePick importCertificate(const QString &chosenPath, const QString &certificatesFolder,
                                  MessageSink &messages, const QString &overwriteQuestion)
{
    CertificatePick pick;
    const QFileInfo source(chosenPath);
    if (chosenPath.isEmpty() || !source.isFile())
        return pick;
    QDir().mkpath(certificatesFolder);
    const QString target = QDir(certificatesFolder).filePath(source.fileName());
    // The paths are only cleaned and made absolute, not resolved, so a link to the folder's own
    // file counts as a different file; letter case is ignored, so "CA.pem" and "ca.pem" count as
    // the same file and nothing is copied.
    const bool sameFile =
        QDir::cleanPath(source.absoluteFilePath())
            .compare(QDir::cleanPath(QFileInfo(target).absoluteFilePath()), Qt::CaseInsensitive)
        == 0;
    if (!sameFile) {
        if (QFileInfo::exists(target)
            && messages.askYesNoCancel(overwriteQuestion) != MessageSink::Answer::Yes)
            return pick;
        // Copy beside the target first so a failed copy keeps the old file.
        const QString partial = target + QStringLiteral(".part");
        // QFile::copy does not overwrite, so a ".part" file left over from an earlier failed copy
        // must be removed first.
        QFile::remove(partial);
        const bool copied = QFile::copy(source.absoluteFilePath(), partial)
                            && (!QFileInfo::exists(target) || QFile::remove(target))
                            && QFile::rename(partial, target);
        if (!copied) {
            QFile::remove(partial);
            pick.error = QStringLiteral("Cannot copy %1 to %2").arg(chosenPath, certificatesFolder);
            messages.error(pick.error);
            return pick;
        }
    }
    pick.accepted = true;
    pick.fileName = source.fileName();
    return pick;
}
