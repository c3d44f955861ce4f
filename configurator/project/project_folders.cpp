#include "project_folders.h"

#include "safe_file.h"
#include "workspace.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace ProjectFolders {

int createProject(Workspace &workspace, const QString &text, QString *failure)
{
    if (text.isEmpty())
        return 107;
    // A name with a separator or ".." would create the project outside
    // PROJECTS (or nowhere the Open dialog can list it).
    if (!Workspace::isSafeProjectName(text))
        return 105;
    const QString folder = workspace.projectFolder(text);
    if (QFileInfo::exists(folder))
        return 106;
    // A valid name whose folder cannot be made (a read-only PROJECTS folder,
    // a full disk) is not the user's fault: say where and why.
    QString reason;
    if (!SafeFile::makeFolder(folder, &reason)) {
        if (failure)
            *failure = QStringLiteral("Cannot create the folder %1: %2")
                           .arg(QDir::toNativeSeparators(folder), reason);
        return CannotCreate;
    }
    // A project without "bin" still works: the compiler creates it again.
    SafeFile::makeFolder(folder + QStringLiteral("/bin"));
    workspace.activateProject(text);
    return 0;
}

QStringList listProjects(const QString &projectsFolder)
{
    QStringList names =
        QDir(projectsFolder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::NoSort);
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        const int c = QString::compare(a, b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    return names;
}

QString activeProjectName(const Workspace &workspace)
{
    const QString prefix = workspace.Path_Projects + QLatin1Char('/');
    if (workspace.Path_Project.isEmpty() || !workspace.Path_Project.startsWith(prefix))
        return QString();
    return workspace.Path_Project.mid(prefix.size());
}

Preselection preselect(const QStringList &projects, const QString &activeName,
                       const QString &previous)
{
    for (int i = 0; i < projects.size(); ++i)
        if (QString::compare(projects.at(i), activeName, Qt::CaseInsensitive) == 0
            && !activeName.isEmpty())
            return {i, projects.at(i)};
    if (!projects.isEmpty())
        return {0, projects.first()};
    return {-1, previous};
}

bool openProject(Workspace &workspace, const QString &name)
{
    if (name.isEmpty() || !QFileInfo(workspace.projectFolder(name)).isDir()) {
        workspace.activateProject(QString());
        return false;
    }
    workspace.activateProject(name);
    return workspace.hasProject();
}

} // namespace ProjectFolders
