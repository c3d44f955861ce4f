/*
 * Builds the project's Workspace from the folder path, taking the project name from its last
 * component; Set_Files fills in the file paths.
 */
#include "compile_input.h"

#include <QFileInfo>

Workspace CompileInput::projectFiles() const
{
    Workspace files;
    files.Path_Project = projectFolder;
    files.Name_Project = QFileInfo(projectFolder).fileName();
    files.Set_Files();
    return files;
}
