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

} // namespace

namespace FirmwareVersions {

bool isNewer(const QString &a, const QString &b)
{
    const auto partsA = versionParts(a);
    const auto partsB = versionParts(b);
    return partsA && partsB && *partsA > *partsB;
}

bool isVersionList(const QByteArray &json)
{
    bool ok = false;
    const QJsonObject root = parseObject(json, &ok);
    return ok && root.value(QStringLiteral("versions")).isArray();
}

QString decodeText(const QByteArray &bytes)
{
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
    const QJsonDocument doc = QJsonDocument::fromJson(decodeText(bytes).toUtf8(), &error);
    const bool isObject = error.error == QJsonParseError::NoError && doc.isObject();
    if (ok)
        *ok = isObject;
    return isObject ? doc.object() : QJsonObject();
}

TFirmSitaraVersion selectNewest(const QByteArray &json)
{
    TFirmSitaraVersion newest;
    bool ok = false;
    const QJsonObject root = parseObject(json, &ok);
    if (!ok)
        return newest;
    const QJsonArray versions = root.value(QStringLiteral("versions")).toArray();
    for (const QJsonValue &value : versions) {
        const QJsonObject entry = value.toObject();
        TFirmSitaraVersion candidate;
        candidate.file_name = entry.value(QStringLiteral("file_name")).toString();
        candidate.version = entry.value(QStringLiteral("version")).toString();
        const QJsonValue size = entry.value(QStringLiteral("size"));
        if (size.isDouble() && size.toDouble() >= 0 && size.toDouble() < 9.0e15)
            candidate.size = qint64(size.toDouble());
        candidate.sha256 =
            entry.value(QStringLiteral("sha256")).toString().trimmed().toLower().toLatin1();
        if (newest.file_name.isEmpty() || isNewer(candidate.version, newest.version))
            newest = candidate;
    }
    return newest;
}

} // namespace FirmwareVersions
