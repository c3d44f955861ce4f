#include "path_refusal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <sys/stat.h>
#include <unistd.h>

namespace SafeFile {

namespace {

// The system gives up after as many links in one path (ELOOP).
constexpr int MaxLinks = 40;

QString absoluteClean(const QString &path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

QString joined(const QString &folder, const QString &name)
{
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

bool isLink(const QString &path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISLNK(st.st_mode);
}

bool exists(const QString &path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

// The link's own text, made absolute against the link's folder.
QString linkTarget(const QString &link)
{
    QByteArray buffer(4096, '\0');
    const ssize_t n =
        ::readlink(QFile::encodeName(link).constData(), buffer.data(), size_t(buffer.size()));
    if (n <= 0 || n >= buffer.size())
        return QString();
    const QString target = QFile::decodeName(buffer.left(int(n)));
    if (target.startsWith(QLatin1Char('/')))
        return QDir::cleanPath(target);
    return QDir::cleanPath(joined(QFileInfo(link).absolutePath(), target));
}

// Where the absolute, clean `path` really is, every link resolved: also a
// link whose end does not exist yet, since a write would create that end.
// Empty for a loop of links.
QString resolved(const QString &path, int *links)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (!canonical.isEmpty())
        return canonical;
    const QFileInfo info(path);
    const QString parent = info.absolutePath();
    if (parent == path || info.fileName().isEmpty())
        return path;
    const QString folder = resolved(parent, links);
    if (folder.isEmpty())
        return QString();
    const QString here = joined(folder, info.fileName());
    if (!isLink(here))
        return here;
    if (++*links > MaxLinks)
        return QString();
    const QString target = linkTarget(here);
    return target.isEmpty() ? QString() : resolved(target, links);
}

QString resolved(const QString &path)
{
    int links = 0;
    return resolved(path, &links);
}

bool isUnder(const QString &path, const QString &root)
{
    if (path.isEmpty() || root.isEmpty())
        return false;
    if (path == root || root == QLatin1String("/"))
        return true;
    return path.startsWith(root + QLatin1Char('/'));
}

// The first entry on the way down from `root` to `path` (absolute, clean,
// `path` under `root`, the last entry included) that is a link leading
// outside `root`; empty when none does. Entries past a missing one do not
// exist and cannot lead anywhere.
QString firstEscape(const QString &root, const QString &path)
{
    const QString realRoot = resolved(root);
    const QStringList steps = path.mid(root.size()).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString here = root;
    for (const QString &step : steps) {
        here = joined(here, step);
        if (!exists(here))
            return QString();
        if (isLink(here) && !isUnder(resolved(here), realRoot))
            return here;
    }
    return QString();
}

QString outsideProject(const QString &escape, const QString &asked)
{
    if (escape == asked)
        return QStringLiteral("it leads outside the project");
    return QStringLiteral("the folder %1 leads outside the project")
        .arg(QDir::toNativeSeparators(escape));
}

// Why an existing entry of this type cannot be replaced by a file.
QString typeRefusal(mode_t mode)
{
    if (S_ISREG(mode))
        return QString();
    if (S_ISDIR(mode))
        return QStringLiteral("it is a folder");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("it is a device");
    if (S_ISFIFO(mode))
        return QStringLiteral("it is a FIFO");
    if (S_ISSOCK(mode))
        return QStringLiteral("it is a socket");
    return QStringLiteral("it is not a regular file");
}

} // namespace

QString refusalToWriteIn(const QString &folder, const QString &within)
{
    const QString dir = absoluteClean(folder);
    const QString root = absoluteClean(within);
    if (!isUnder(dir, root))
        return QStringLiteral("it lies outside the project");
    const QString escape = firstEscape(root, dir);
    return escape.isEmpty() ? QString() : outsideProject(escape, dir);
}

QString refusalToWrite(const QString &path, const QString &within)
{
    const QString file = absoluteClean(path);
    const QString folder = QFileInfo(file).absolutePath();
    if (!within.isEmpty()) {
        const QString root = absoluteClean(within);
        if (!isUnder(folder, root))
            return QStringLiteral("it lies outside the project");
        const QString escape = firstEscape(root, folder);
        if (!escape.isEmpty())
            return outsideProject(escape, file);
    }
    // A link at the file's name is written through: its end must stay in
    // the folder, even when that end does not exist yet.
    if (isLink(file)) {
        const QString end = resolved(file);
        if (end.isEmpty() || !isUnder(end, resolved(folder)))
            return QStringLiteral("it is a link to a file outside its folder");
    }
    struct stat st;
    if (::stat(QFile::encodeName(file).constData(), &st) != 0)
        return QString();
    return typeRefusal(st.st_mode);
}

QString refusalToRead(const QString &path, const QString &projectFolder)
{
    const QString file = absoluteClean(path);
    const QString root =
        projectFolder.isEmpty() ? QFileInfo(file).absolutePath() : absoluteClean(projectFolder);
    if (!isUnder(file, root))
        return QStringLiteral("it lies outside the project");
    const QString escape = firstEscape(root, file);
    if (escape.isEmpty())
        return QString();
    if (escape != file)
        return outsideProject(escape, file);
    return QFileInfo(file).isDir() ? QStringLiteral("it is a link to a folder outside the project")
                                   : QStringLiteral("it is a link to a file outside the project");
}

} // namespace SafeFile
