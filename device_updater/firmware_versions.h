#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

// One entry of a firmware version list ("versions.json"): the file name on
// the download server and in the cache folder, and its release version. An
// entry may also give the file's "size" (bytes) and "sha256" (hex); when it
// does, a download or a cached file must match them before it is used.
struct TFirmSitaraVersion {
    QString file_name;
    QString version;
    qint64 size = -1;  // -1: not given
    QByteArray sha256; // lower-case hex; empty: not given
    bool isEmpty() const { return file_name.isEmpty() && version.isEmpty(); }
};

namespace FirmwareVersions {

// True when version a is newer than b. Both have the form major.minor.patch,
// the patch optionally followed by "-" and any text (ignored); versions are
// compared part by part. A text without two dots, or with a part that is not
// a non-negative decimal number that fits an int, is unreadable: never newer
// and never older.
bool isNewer(const QString &a, const QString &b);

// Why the text is not a usable version list, empty when it is one: a JSON
// object whose "versions" member is an array of objects, whose "file_name",
// where given, names a file (not ".", ".." or a folder) and, where it gives them, a
// "size" that is a whole number of bytes from 0 to 9e15 and a "sha256" of 64
// hex digits. One unreadable entry refuses the whole list: a list that lies
// about one file cannot be trusted about the others.
QString versionListFault(const QByteArray &json);
inline bool isVersionList(const QByteArray &json)
{
    return versionListFault(json).isEmpty();
}

// The newest entry of a version list: entries without a file name are
// skipped; of the others, in order, the first is kept until a later one has
// a greater version; ties keep the earlier entry. A text that is not a usable list (see
// versionListFault): empty result.
TFirmSitaraVersion selectNewest(const QByteArray &json);

// Text of a downloaded list or answer: decoded by its byte-order mark
// (UTF-8, UTF-16, UTF-32), as UTF-8 when it has none.
QString decodeText(const QByteArray &bytes);

// The bytes parsed as a JSON object; ok is false when they are not one.
QJsonObject parseObject(const QByteArray &bytes, bool *ok);

} // namespace FirmwareVersions
