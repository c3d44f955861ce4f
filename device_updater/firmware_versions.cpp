#include "firmware_versions.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QStringConverter>
#include <QStringDecoder>

namespace {

// Decimal number of a trimmed part, -1 when it is not one.
qint64 partValue(const QString &part)
{
    bool ok = false;
    const int value = part.trimmed().toInt(&ok, 10);
    return ok ? value : -1;
}

// major << 32 | minor << 16 | patch, or -1 when the text is malformed.
qint64 versionKey(const QString &text)
{
    const int firstDot = text.indexOf(QLatin1Char('.'));
    if (firstDot < 0)
        return -1;
    const int secondDot = text.indexOf(QLatin1Char('.'), firstDot + 1);
    if (secondDot < 0)
        return -1;
    QString patch = text.mid(secondDot + 1);
    const int dash = patch.indexOf(QLatin1Char('-'));
    if (dash >= 0)
        patch.truncate(dash);
    const qint64 major = partValue(text.left(firstDot));
    const qint64 minor = partValue(text.mid(firstDot + 1, secondDot - firstDot - 1));
    const qint64 micro = partValue(patch);
    if (major < 0 || minor < 0 || micro < 0)
        return -1;
    return (major << 32) + (minor << 16) + micro;
}

} // namespace

namespace FirmwareVersions {

bool isNewer(const QString &a, const QString &b)
{
    const qint64 keyA = versionKey(a);
    const qint64 keyB = versionKey(b);
    if (keyA < 0 || keyB < 0)
        return false;
    return keyA > keyB;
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
        TFirmSitaraVersion candidate{entry.value(QStringLiteral("file_name")).toString(),
                                     entry.value(QStringLiteral("version")).toString()};
        if (newest.file_name.isEmpty() || isNewer(candidate.version, newest.version))
            newest = candidate;
    }
    return newest;
}

} // namespace FirmwareVersions
