#pragma once

#include "path_refusal.h"

#include <QByteArray>
#include <QList>
#include <QString>

// Every file the programs write or read from a project, the settings or a
// job goes through here.
//
// Writing: the file is replaced whole and atomically; every write and the
// final flush are checked before the new file takes the old one's place, so a
// full disk keeps the good file and reports "No space left on device" rather
// than leaving a short file behind. Only a regular file (or a new one) is
// written, never a device, a FIFO or anything through a link out of its
// folder or out of the project (refusalToWrite decides); a refused target is
// not touched.
//
// Reading: only regular files under a size bound, so a device node, a FIFO or
// a huge file cannot hang or exhaust the program; a project's own files are
// read only when they resolve inside the project (refusalToRead decides).
namespace SafeFile {

constexpr qint64 DefaultReadLimit = qint64(64) * 1024 * 1024;
// Deepest element nesting an XML reader of ours accepts; no file of ours
// nests more than a dozen levels.
constexpr int MaxXmlDepth = 64;

// Replaces `path` with `data`. On failure the old file is untouched and
// *reason says why ("No space left on device", "it is a FIFO"); callers put
// it in their own message with the path. `within` is the project the file
// belongs to when it lies in one of the project's folders (see
// refusalToWrite).
bool write(const QString &path, const QByteArray &data, QString *reason = nullptr,
           const QString &within = QString());

// Writes several files, each as write() does, but lets the system write
// them out together: every file's bytes are handed over first, then each
// file is flushed to disk and committed in list order, so the disk writes
// the files at the same time rather than one after the other. On
// failure *failed is the index of the file that failed (the files before
// it may be committed, the others are not) and *reason says why.
struct FileBytes {
    QString path;
    QByteArray data;
    QString within = {}; // as write()'s
};
bool writeAll(const QList<FileBytes> &files, int *failed = nullptr, QString *reason = nullptr);

// Reads `path` whole. Fails (with *reason) when it is missing, not a regular
// file, larger than maxBytes or unreadable.
bool read(const QString &path, QByteArray *data, QString *reason = nullptr,
          qint64 maxBytes = DefaultReadLimit);

// read() for a file of a project: refused first when it resolves outside
// `projectFolder` (empty: the file's own folder), see refusalToRead.
bool readProjectFile(const QString &path, QByteArray *data, QString *reason = nullptr,
                     qint64 maxBytes = DefaultReadLimit, const QString &projectFolder = QString());

// Creates the folder and its missing parents. False with the system's
// reason ("Permission denied") when one cannot be created, or with the
// refusal when a folder on the way leads outside `within` (a project).
bool makeFolder(const QString &path, QString *reason = nullptr, const QString &within = QString());

// True when a file can be created in the folder (tried, not guessed from the
// permission bits).
bool canCreateFilesIn(const QString &folder);

// The system's text for errno `code` ("No space left on device").
QString systemReason(int code);

} // namespace SafeFile
