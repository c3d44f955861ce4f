/*
 * Validates the bridges editor's data and a saved bridges file, returning the first failure as a
 * language-table message, or an empty string when nothing fails. checkBridge runs the checks of
 * one bridge in a fixed order, its own fields first and then each enabled topic, and the first
 * failing check decides the message.
 */
#include "mqtt_bridges_checks.h"

#include "language_table.h"
#include "mqtt_text_checks.h"

namespace {
bool inRange(const QString &text, qint64 low, qint64 high)
{
    // With low at 0, a result of -1 never passes.
    const qint64 v = MqttText::decimalOrMinusOne(text);
    return v >= low && v <= high;
}

bool present(const QString &text)
{
    // Spaces alone count as missing.
    return !text.trimmed().isEmpty();
}

QString checkBridge(const TBridge &b, int number, const LanguageTable &t)
{
    if (!present(b.fAddress))
        return t.format(1859, {number});
    if (!inRange(b.fPort, 0, 65535))
        return t.format(1860, {number});
    if (!present(b.fVersion))
        return t.format(1861, {number});
    if (!inRange(b.fKeepAlive, 0, 1000000000))
        return t.format(1862, {number});
    if (!present(b.fRemoteIDClient))
        return t.format(1863, {number});
    if (present(b.fPassword) && !present(b.fUser))
        return t.format(1864, {number});
    // With TLS on, three certificate sets pass: all three files, none, or only the CA; e.g. a CA
    // and client certificate without a key gives message 1865.
    if (b.fEnTLS) {
        const bool ca = present(b.fCACert);
        const bool cert = present(b.fClientCert);
        const bool key = present(b.fPrivateKey);
        const bool all = ca && cert && key;
        const bool none = !ca && !cert && !key;
        const bool onlyCa = ca && !cert && !key;
        if (!all && !none && !onlyCa)
            return t.format(1865, {number});
    }
    // Typed names must stay inside the project's Certificates folder.
    for (const QString *name : {&b.fCACert, &b.fClientCert, &b.fPrivateKey})
        if (!name->isEmpty() && !isCertificateFileName(*name))
            return t.format(1874, {number});
    // rows holds each topic's table row, so a message names the row the user sees, not the
    // position in topics.
    QVector<int> rows;
    const QVector<TBridgeTopic> topics = b.topics(&rows);
    for (int i = 0; i < topics.size(); ++i) {
        const TBridgeTopic &topic = topics[i];
        if (!topic.fEnable)
            continue;
        if (!present(topic.fLocalTopic))
            return t.format(1868, {number, rows[i]});
        if (!present(topic.fRemoteTopic))
            return t.format(1869, {number, rows[i]});
        if (!present(topic.fDirection))
            return t.format(1870, {number, rows[i]});
        if (!present(topic.fQoS))
            return t.format(1871, {number, rows[i]});
    }
    return QString();
}
} // namespace

bool isCertificateFileName(const QString &name)
{
    // Any "..", not only a parent folder, is refused, so a name like "a..pem" fails too.
    return !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
           && !name.contains(QLatin1String(".."));
}

QString Check_Data(const MqttBridgesConfig &config, const LanguageTable &language)
{
    for (int i = 0; i < config.Bridge_List.size(); ++i) {
        const TBridge &b = config.Bridge_List[i];
        // Only an empty address skips; an address of spaces reaches checkBridge and fails with
        // 1859. Numbers stay list positions, skipped bridges included.
        if (b.fAddress.isEmpty())
            continue;
        const QString failure = checkBridge(b, i + 1, language);
        if (!failure.isEmpty())
            return failure;
    }
    return QString();
}

QString checkMqttBridgesFile(const QString &path, const LanguageTable &language)
{
    const MqttBridgesLoad loaded = Load_MQTT_Bridges_Configuration(path);
    if (!loaded.error.isEmpty())
        return loaded.error;
    const QVector<TBridge> &bridges = loaded.config.Bridge_List;
    for (int i = 0; i < bridges.size(); ++i) {
        if (!bridges[i].fAddress.isEmpty())
            continue;
        for (const TBridgeTopic &t : bridges[i].topics())
            if (t.fEnable)
                return language.format(1859, {i + 1});
    }
    return Check_Data(loaded.config, language);
}
