#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Every file the programs write or read from a project, the settings or a
// job goes through here.
//
// Writing: the file is replaced whole and atomically; every write and the
// final flush are checked before the new file takes the old one's place, so a
// full disk keeps the good file and reports "No space left on device" rather
// than leaving a short file behind. A symbolic link whose target lies outside
// the link's own folder is refused: a project copied from elsewhere must not
// make the program overwrite files outside it.
//
// Reading: only regular files under a size bound, so a device node, a FIFO or
// a huge file cannot hang or exhaust the program.
namespace SafeFile {

constexpr qint64 DefaultReadLimit = qint64(64) * 1024 * 1024;
// Deepest element nesting an XML reader of ours accepts; no file of ours
// nests more than a dozen levels.
constexpr int MaxXmlDepth = 64;

// Replaces `path` with `data`. On failure the old file is untouched and
// *reason says why ("No space left on device"); callers put it in their own
// message with the path.
bool write(const QString &path, const QByteArray &data, QString *reason = nullptr);

// Writes several files, each as write() does, but lets the system write
// them out together: every file's bytes are handed over first, then each
// file is flushed to disk and committed in list order, so the disk writes
// the files at the same time rather than one after the other. On
// failure *failed is the index of the file that failed (the files before
// it may be committed, the others are not) and *reason says why.
struct FileBytes {
    QString path;
    QByteArray data;
};
bool writeAll(const QList<FileBytes> &files, int *failed = nullptr, QString *reason = nullptr);

// Reads `path` whole. Fails (with *reason) when it is missing, not a regular
// file, larger than maxBytes or unreadable.
bool read(const QString &path, QByteArray *data, QString *reason = nullptr,
          qint64 maxBytes = DefaultReadLimit);

// Empty when `path` may be written; otherwise why not (a link out of its
// folder, a folder in its place).
QString refusalToWrite(const QString &path);

// Creates the folder and its missing parents. False with the system's
// reason ("Permission denied") when one cannot be created.
bool makeFolder(const QString &path, QString *reason = nullptr);

// True when a file can be created in the folder (tried, not guessed from the
// permission bits).
bool canCreateFilesIn(const QString &folder);

// The system's text for errno `code` ("No space left on device").
QString systemReason(int code);

} // namespace SafeFile
