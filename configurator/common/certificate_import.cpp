#include "certificate_import.h"

#include "language_table.h"
#include "message_sink.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace CertificateImport {

QString prepareFolder(const QString &certificatesFolder)
{
    if (certificatesFolder.isEmpty())
        return QString();
    QDir().mkpath(certificatesFolder);
    return certificatesFolder;
}

namespace {

// Whether the chosen file already is the folder's file of that name. The
// file system decides (links and letter case included), not the spelling.
bool isFolderFile(const QFileInfo &chosen, const QString &target)
{
    const QFileInfo t(target);
    if (!t.exists())
        return false;
    return chosen.canonicalFilePath() == t.canonicalFilePath();
}

} // namespace

Result import(const QString &chosenPath, const QString &certificatesFolder, MessageSink &messages,
              const QString &overwriteQuestion)
{
    Result r;
    const QFileInfo chosen(chosenPath);
    if (chosenPath.isEmpty() || !chosen.isFile())
        return r;
    const QString name = chosen.fileName();
    const QString target = QDir(certificatesFolder).filePath(name);
    if (isFolderFile(chosen, target)) {
        r.outcome = Outcome::AlreadyInFolder;
        r.fileName = name;
        return r;
    }
    if (QFileInfo::exists(target)) {
        if (messages.askYesNoCancel(overwriteQuestion) != MessageSink::Answer::Yes) {
            r.outcome = Outcome::Declined;
            return r;
        }
    }
    QDir().mkpath(certificatesFolder);
    // Copy beside the target first so that a failed copy leaves the old
    // file of that name intact.
    const QString temporary = target + QStringLiteral(".part");
    QFile::remove(temporary);
    QFile source(chosen.absoluteFilePath());
    bool copied = source.copy(temporary);
    if (copied) {
        QFile::remove(target);
        copied = QFile::rename(temporary, target);
    }
    if (!copied) {
        QFile::remove(temporary);
        messages.error(
            QStringLiteral("Cannot copy %1 into %2: %3")
                .arg(chosen.absoluteFilePath(), certificatesFolder, source.errorString()));
        r.outcome = Outcome::CopyFailed;
        return r;
    }
    r.outcome = Outcome::Copied;
    r.fileName = name;
    return r;
}

Result import(const QString &chosenPath, const QString &certificatesFolder, MessageSink &messages,
              const LanguageTable &language)
{
    if (certificatesFolder.isEmpty())
        return Result{};
    return import(chosenPath, certificatesFolder, messages, language.at(OverwriteQuestionEntry));
}

} // namespace CertificateImport
