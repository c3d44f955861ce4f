#pragma once

#include <QString>

// The project's "GSDML" folder, which holds a copy of every GSDML file the
// PROFINET network uses. The network file names a copy by bare file name;
// anything else (a path, "..") is never looked up, so a project made
// elsewhere cannot make us read outside its folder.
namespace ProfinetGsdmlFolder {

constexpr qint64 MaxGsdmlBytes = qint64(32) * 1024 * 1024;

// projectFolder + "/GSDML".
QString folder(const QString &projectFolder);

// True for a file name without "/", "\" or "..", not empty.
bool isBareFileName(const QString &name);

// The name of the copy in `gsdmlFolder`: `name` itself when such an entry
// (not a folder) exists, else the one entry whose name matches without
// regard to case (projects made on Windows); empty when there is none or
// when the name is not bare. Whether the entry may be read (a link out of
// the project, a FIFO) is the reader's to decide, so it can say why not.
QString findCopy(const QString &gsdmlFolder, const QString &name);

// Copies `sourcePath` into the project's GSDML folder under its own name
// (creating the folder, replacing a copy of that name). The copy is written
// to a temporary file and renamed, so a failure leaves no half file. False
// with the reason in *error.
bool copyIntoProject(const QString &projectFolder, const QString &sourcePath, QString *copiedName,
                     QString *error);

} // namespace ProfinetGsdmlFolder
