/*
 * Reads the JSON list of main-firmware versions and picks the newest entry. The bytes are decoded
 * by their byte-order mark, or as UTF-8 when there is none, and parsed into an object.
 * versionListFault() checks the list's shape and each entry's file_name, size and sha256.
 * selectNewest() reads only a list that isVersionList() accepts and skips entries without a file
 * name. Versions compare as three decimal parts.
 */
#include "firmware_versions.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QStringConverter>
#include <QStringDecoder>

#include <array>
#include <optional>

namespace {

// Decimal number of a trimmed part, -1 when it is not one or does not fit.
int partValue(const QString &part)
{
    bool ok = false;
    // Text that is not a decimal number, a value beyond int and a negative value all give -1: " 7
    // " gives 7, while "x" and "-3" give -1.
    const int value = part.trimmed().toInt(&ok, 10);
    return ok && value >= 0 ? value : -1;
}

// (major, minor, patch), or nothing when the text is unreadable.
std::optional<std::array<int, 3>> versionParts(const QString &text)
{
    const int firstDot = text.indexOf(QLatin1Char('.'));
    if (firstDot < 0)
        return std::nullopt;
    const int secondDot = text.indexOf(QLatin1Char('.'), firstDot + 1);
    if (secondDot < 0)
        return std::nullopt;
    QString patch = text.mid(secondDot + 1);
    const int dash = patch.indexOf(QLatin1Char('-'));
    if (dash >= 0)
        patch.truncate(dash);
    const std::array<int, 3> parts{partValue(text.left(firstDot)),
                                   partValue(text.mid(firstDot + 1, secondDot - firstDot - 1)),
                                   partValue(patch)};
    for (const int part : parts)
        if (part < 0)
            return std::nullopt;
    return parts;
}

// Sizes are JSON numbers, which hold whole numbers exactly only up to 2^53.
constexpr double largestSize = 9.0e15;

bool isHexDigest(const QString &text)
{
    if (text.size() != 64)
        return false;
    for (const QChar c : text) {
        // Case is folded per character, so upper-case digests pass; exactly 64 characters are
        // required.
        const char16_t u = c.toLower().unicode();
        if (!((u >= '0' && u <= '9') || (u >= 'a' && u <= 'f')))
            return false;
    }
    return true;
}

// The cache keeps a file under the last part of its name (a folder part
// names the server's folder only): that part must name a file.
bool namesAFile(const QString &name)
{
    // Backslashes count as separators too: lin\fw.bin ends in fw.bin, while "lin/" or "a/.." names
    // no file.
    const QString last =
        QString(name).replace(QLatin1Char('\\'), QLatin1Char('/')).section(QLatin1Char('/'), -1);
    return !last.trimmed().isEmpty() && last != QLatin1String(".") && last != QLatin1String("..");
}

// Fault of one entry of the list, empty when it is readable.
QString entryFault(const QJsonValue &value)
{
    if (!value.isObject())
        return QStringLiteral("not an object");
    const QJsonObject entry = value.toObject();
    const QJsonValue name = entry.value(QStringLiteral("file_name"));
    // A missing or empty file_name is not a fault here; selectNewest() skips such entries.
    const bool named = name.isString() && !name.toString().isEmpty();
    if (named && !namesAFile(name.toString()))
        return QStringLiteral("\"file_name\" is not the name of a file");
    if (entry.contains(QStringLiteral("size"))) {
        const QJsonValue size = entry.value(QStringLiteral("size"));
        // The default of -1 makes a value that is not a number fail the range test as well. The
        // qint64 round trip rejects fractions such as 1.5.
        const double bytes = size.toDouble(-1);
        if (!size.isDouble() || bytes < 0 || bytes > largestSize || bytes != double(qint64(bytes)))
            return QStringLiteral("\"size\" is not a whole number from 0 to 9e15");
    }
    if (entry.contains(QStringLiteral("sha256"))) {
        const QJsonValue sha = entry.value(QStringLiteral("sha256"));
        // Spaces around the digest are allowed, matching the trim that selectNewest() applies.
        if (!sha.isString() || !isHexDigest(sha.toString().trimmed()))
            return QStringLiteral("\"sha256\" is not 64 hex digits");
    }
    return QString();
}

} // namespace

namespace FirmwareVersions {

bool isNewer(const QString &a, const QString &b)
{
    const auto partsA = versionParts(a);
    const auto partsB = versionParts(b);
    // The arrays compare part by part, so 1.10.0 is newer than 1.9.9. If either text is unreadable
    // the result is false.
    return partsA && partsB && *partsA > *partsB;
}

QString versionListFault(const QByteArray &json)
{
    bool ok = false;
    const QJsonObject root = parseObject(json, &ok);
    if (!ok)
        return QStringLiteral("not a JSON object");
    const QJsonValue versions = root.value(QStringLiteral("versions"));
    if (!versions.isArray())
        return QStringLiteral("no \"versions\" array");
    const QJsonArray entries = versions.toArray();
    for (int i = 0; i < entries.size(); ++i) {
        const QString fault = entryFault(entries.at(i));
        // Entries are counted from 1 in the message, and only the first fault is reported.
        if (!fault.isEmpty())
            return QStringLiteral("entry %1: %2").arg(i + 1).arg(fault);
    }
    return QString();
}

QString decodeText(const QByteArray &bytes)
{
    // encodingForData looks for a byte-order mark; without one the bytes are taken as UTF-8. A
    // leading BOM character left in the text is removed so that the parser sees the JSON first.
    const auto encoding = QStringConverter::encodingForData(bytes);
    QStringDecoder decoder(encoding.value_or(QStringConverter::Utf8));
    QString text = decoder.decode(bytes);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

QJsonObject parseObject(const QByteArray &bytes, bool *ok)
{
    QJsonParseError error;
    // The text is encoded again as UTF-8 because QJsonDocument::fromJson reads UTF-8.
    const QJsonDocument doc = QJsonDocument::fromJson(decodeText(bytes).toUtf8(), &error);
    const bool isObject = error.error == QJsonParseError::NoError && doc.isObject();
    if (ok)
        *ok = isObject;
    return isObject ? doc.object() : QJsonObject();
}

TFirmSitaraVersion selectNewest(const QByteArray &json)
{
    TFirmSitaraVersion newest;
    if (!isVersionList(json))
        return newest;
    const QJsonObject root = parseObject(json, nullptr);
    const QJsonArray versions = root.value(QStringLiteral("versions")).toArray();
    for (const QJsonValue &value : versions) {
        const QJsonObject entry = value.toObject();
        TFirmSitaraVersion candidate;
        candidate.file_name = entry.value(QStringLiteral("file_name")).toString();
        candidate.version = entry.value(QStringLiteral("version")).toString();
        if (entry.contains(QStringLiteral("size")))
            candidate.size = qint64(entry.value(QStringLiteral("size")).toDouble());
        candidate.sha256 =
            entry.value(QStringLiteral("sha256")).toString().trimmed().toLower().toLatin1();
        if (candidate.file_name.isEmpty())
            continue; // names no file: nothing to download, cache or send
        // The first named entry is taken even when its version is unreadable. A later entry
        // replaces it only when strictly newer, so of equal versions the earliest wins.
        if (newest.file_name.isEmpty() || isNewer(candidate.version, newest.version))
            newest = candidate;
    }
    return newest;
}

} // namespace FirmwareVersions
