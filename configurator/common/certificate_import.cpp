#include "certificate_import.h"

#include "language_table.h"
#include "message_sink.h"
#include "safe_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace CertificateImport {

namespace {
// The project a Certificates folder belongs to: its parent.
QString projectOf(const QString &certificatesFolder)
{
    return QFileInfo(QDir::cleanPath(certificatesFolder)).absolutePath();
}
} // namespace

QString prepareFolder(const QString &certificatesFolder)
{
    if (certificatesFolder.isEmpty())
        return QString();
    // Nothing is made through a link out of the project; import() says so.
    SafeFile::makeFolder(certificatesFolder, nullptr, projectOf(certificatesFolder));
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
    // The folder is the project's: written through the one writer, which
    // refuses a Certificates folder or a file of that name leading out of
    // the project and replaces the old file only once the copy is whole.
    const QString project = projectOf(certificatesFolder);
    QString reason;
    QByteArray bytes;
    if (!SafeFile::makeFolder(certificatesFolder, &reason, project)
        || !SafeFile::read(chosen.absoluteFilePath(), &bytes, &reason)
        || !SafeFile::write(target, bytes, &reason, project)) {
        messages.error(QStringLiteral("Cannot copy %1 into %2: %3")
                           .arg(chosen.absoluteFilePath(), certificatesFolder, reason));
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
