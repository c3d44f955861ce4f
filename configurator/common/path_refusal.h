#pragma once

#include <QString>

// Where the programs may write and what they may read from a project. Every
// writer and every reader of a project file asks here, so that a project
// copied from elsewhere (an archive, a share, a version-control checkout)
// cannot make the program overwrite a device, block on a FIFO, or read or
// write a file elsewhere on this computer through a symbolic link.
//
// A refusal is the words that follow "Cannot write <path>: " or
// "Cannot read <path>: " ("it is a FIFO"); empty means allowed.
namespace SafeFile {

// A file may be written at `path` when it is a regular file or absent, a
// link at that name resolves inside the file's own folder, and no folder
// between `within` and the file leads outside `within` through a link.
// `within` is the project (or another folder the file belongs to); empty
// means the file's own folder. Nothing is created or changed.
QString refusalToWrite(const QString &path, const QString &within = QString());

// Files may be created in `folder` (existing or still to be made) when no
// folder between `within` and it leads outside `within` through a link.
QString refusalToWriteIn(const QString &folder, const QString &within);

// A project file or folder may be read when it resolves inside
// `projectFolder` (empty: the file's own folder): a link to a file or a
// folder outside the project is refused, and so is a folder on the way that
// leads outside. A missing file is not refused here (its reader says it is
// missing). Files the user picked or named are read where they are and do
// not come here.
QString refusalToRead(const QString &path, const QString &projectFolder = QString());

} // namespace SafeFile
