#pragma once

#include <QString>
#include <QStringList>

class Workspace;

// The rules behind the New and Open Configuration dialogs: a project is a
// folder under PROJECTS whose name is the project name.
namespace ProjectFolders {

// Creates the project folder named exactly as typed, with its "bin" folder,
// and makes it the active project. Returns 0 on success, else the language
// entry of the refusal: 107 empty name, 105 a name that is not one plain
// folder inside PROJECTS, 106 the folder exists already; CannotCreate when
// the folder cannot be made, with the path and the system's reason in
// *failure.
constexpr int CannotCreate = -1;
int createProject(Workspace &workspace, const QString &text, QString *failure = nullptr);

// The project folders, hidden entries left out, sorted by name without
// regard to case. An unreadable or missing folder gives an empty list.
QStringList listProjects(const QString &projectsFolder);

// Name of the active project as its folder says (empty when none).
QString activeProjectName(const Workspace &workspace);

// Line to select when the Open dialog shows: the active project (compared
// without regard to case), else the first line; with an empty list nothing
// is selected and the previous choice stands.
struct Preselection {
    int row = -1;
    QString name;
};
Preselection preselect(const QStringList &projects, const QString &activeName,
                       const QString &previous);

// Activates the chosen project. An empty name, or one whose folder no longer
// exists, leaves no project active. Returns whether a project is active.
bool openProject(Workspace &workspace, const QString &name);

} // namespace ProjectFolders
