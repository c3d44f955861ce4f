/*
 * Finds and fills a project's GSDML subfolder. Every name is checked with isBareFileName before it
 * is joined to a folder path, so findCopy and copyIntoProject never build a path holding
 * separators or "..". Reading and writing go through SafeFile, with reads capped at MaxGsdmlBytes.
 */
#include "profinet_gsdml_folder.h"

#include "safe_file.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>

namespace ProfinetGsdmlFolder {

QString folder(const QString &projectFolder)
{
    // A "/" is always appended, e.g. "/p" gives "/p/GSDML", and "/p/" gives "/p//GSDML".
    return projectFolder + QLatin1String("/GSDML");
}

bool isBareFileName(const QString &name)
{
    // Any "..", even inside a name such as "a..b.xml", is refused. "." contains no "..", so it is
    // refused separately.
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
           && !name.contains(QLatin1String("..")) && name != QLatin1String(".");
}

namespace {
// Any entry but a folder: what a link leads to, or a device in the file's
// place, is for the reader to refuse with its reason.
bool isFileEntry(const QString &path)
{
    const QFileInfo info(path);
    // isSymLink is tested first because exists() follows the link. A dangling link still counts as
    // a file entry.
    return info.isSymLink() || (info.exists() && !info.isDir());
}
} // namespace

QString findCopy(const QString &gsdmlFolder, const QString &name)
{
    if (!isBareFileName(name))
        return QString();
    // An exact match is tried first, so it wins over a differently cased twin.
    if (isFileEntry(gsdmlFolder + QLatin1Char('/') + name))
        return name;
    const QStringList entries =
        QDir(gsdmlFolder).entryList(QDir::Files | QDir::System | QDir::Hidden);
    for (const QString &entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0
            && isFileEntry(gsdmlFolder + QLatin1Char('/') + entry))
            return entry;
    return QString();
}

bool copyIntoProject(const QString &projectFolder, const QString &sourcePath, QString *copiedName,
                     QString *error)
{
    // Only the last path component is kept. A source path ending in a separator yields an empty
    // name, which is refused below.
    const QString name = QFileInfo(sourcePath).fileName();
    const QString target = folder(projectFolder);
    QString reason;
    if (!isBareFileName(name)) {
        *error = QStringLiteral("%1: not a file name").arg(sourcePath);
        return false;
    }
    if (!SafeFile::makeFolder(target, &reason, projectFolder)) {
        *error = QStringLiteral("Cannot create %1: %2").arg(target, reason);
        return false;
    }
    QByteArray bytes;
    // The read is capped at MaxGsdmlBytes (32 MiB).
    if (!SafeFile::read(sourcePath, &bytes, &reason, MaxGsdmlBytes)) {
        *error = QStringLiteral("Cannot read %1: %2").arg(sourcePath, reason);
        return false;
    }
    const QString path = target + QLatin1Char('/') + name;
    // SafeFile writes a temporary file and renames it over the old copy.
    if (!SafeFile::write(path, bytes, &reason, projectFolder)) {
        *error = QStringLiteral("Cannot write %1: %2").arg(path, reason);
        return false;
    }
    *copiedName = name;
    return true;
}

} // namespace ProfinetGsdmlFolder
