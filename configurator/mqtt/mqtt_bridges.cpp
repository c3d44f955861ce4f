/*
 * Reads and writes the bridges file. Load_MQTT_Bridges_Configuration parses the root
 * "MQTT_Bridges_Topics" and its "MQTT_Bridges" list into an MqttBridgesConfig, one readBridge call
 * per "MQTT_Bridge". MQTT_Bridges_XML writes the same attributes back, and
 * Save_MQTT_Bridges_Configuration hands that text to MqttXml::write. Every read shares one error
 * string, and loading stops at the first bridge that leaves it set, keeping what was read before.
 * Each bridge keeps its topics in two vectors, the table rows and those beyond TopicRows; reading
 * fills both in file order, and writing walks topics().
 */
#include "mqtt_bridges.h"

#include "mqtt_text_checks.h"
#include "mqtt_xml.h"
#include "project_xml.h"
#include "saved_records.h"

using MqttText::isTrueText;
using MqttText::trueFalse;

QVector<TBridgeTopic> TBridge::topics(QVector<int> *rowNumbers) const
{
    return savedRecords(Topics_List, TopicsPastTable, TopicRows, rowNumbers);
}

bool TBridge::operator==(const TBridge &o) const
{
    // Topics are compared through topics(), not by comparing Topics_List and TopicsPastTable
    // directly.
    return fAddress == o.fAddress && fPort == o.fPort && fVersion == o.fVersion
           && fCleanSession == o.fCleanSession && fKeepAlive == o.fKeepAlive && fRetain == o.fRetain
           && fUnsecure == o.fUnsecure && fRemoteIDClient == o.fRemoteIDClient && fUser == o.fUser
           && fPassword == o.fPassword && fEnTLS == o.fEnTLS && fCACert == o.fCACert
           && fClientCert == o.fClientCert && fPrivateKey == o.fPrivateKey
           && fMnemonic == o.fMnemonic && topics() == o.topics();
}

QStringList MqttBridgesConfig::Versioni_SL()
{
    return {QStringLiteral("MQTTV31"), QStringLiteral("MQTTV311"), QStringLiteral("MQTTV50")};
}

namespace {
// One "MQTT_Bridge" into `b`; false when an attribute is missing (the
// topics read before the error stay).
bool readBridge(const QDomElement &e, TBridge &b, QString *error, const QString &where)
{
    // Every attribute is read before error is looked at, so a bridge with a missing attribute
    // still has its other fields filled, though the caller then drops it.
    const MqttXml::Attributes a(e, error, where);
    b.fAddress = a.text("Address");
    b.fPort = a.text("Port");
    b.fVersion = a.text("Version");
    b.fCleanSession = isTrueText(a.text("CleanSession"));
    b.fKeepAlive = a.text("KeepAlive");
    b.fRetain = isTrueText(a.text("Retain"));
    b.fUnsecure = isTrueText(a.text("Unsecure"));
    b.fRemoteIDClient = a.text("RemoteIDClient");
    b.fUser = a.text("User");
    b.fPassword = a.text("Password");
    b.fEnTLS = isTrueText(a.text("EnTLS"));
    b.fCACert = a.text("CACert");
    b.fClientCert = a.text("ClientCert");
    b.fPrivateKey = a.text("PrivateKey");
    b.fMnemonic = a.text("Mnemonic");
    // Returning false here tells Load_MQTT_Bridges_Configuration not to keep this bridge.
    if (!error->isEmpty())
        return false;
    const QDomElement topics = MqttXml::requiredChild(e, "MQTT_Topics", error, where);
    int row = 0;
    for (const QDomElement &t : MqttXml::childElements(topics)) {
        // Topics are numbered from 1 in the location text, counting every child element, e.g.
        // "MQTT_Bridges.xml, bridge 2, topic 3".
        const MqttXml::Attributes ta(t, error,
                                     QStringLiteral("%1, topic %2").arg(where).arg(++row));
        // The first TopicRows (512) topics fill the table and the rest go to TopicsPastTable, e.g.
        // 600 topics give 512 table rows and 88 past it.
        TBridgeTopic topic;
        topic.fEnable = isTrueText(ta.text("Enable"));
        topic.fLocalTopic = ta.text("LocalTopic");
        topic.fRemoteTopic = ta.text("RemoteTopic");
        topic.fDirection = ta.text("Direction");
        topic.fQoS = ta.text("QoS");
        topic.fMnemonic = ta.text("Mnemonic");
        // A topic with a missing attribute is not added, but true is returned so the bridge and
        // its earlier topics are kept; the caller then stops on the set error.
        if (!error->isEmpty())
            return true;
        (b.Topics_List.size() < TBridge::TopicRows ? b.Topics_List : b.TopicsPastTable)
            .append(topic);
    }
    return true;
}
} // namespace

MqttBridgesLoad Load_MQTT_Bridges_Configuration(const QString &path)
{
    // A missing file gives exists false, no error and the default config of one empty bridge.
    MqttBridgesLoad result;
    const ProjectXml::LoadResult file = ProjectXml::load(path);
    result.exists = file.exists;
    if (!file.exists)
        return result;
    QString *error = &result.error;
    if (!file.error.isEmpty()) {
        *error = file.error;
        return result;
    }
    const QString name = QStringLiteral("MQTT_Bridges.xml");
    // A wrong root is reported with the file name, and the default config stays in the result.
    if (file.root.tagName() != QLatin1String("MQTT_Bridges_Topics")) {
        *error = QStringLiteral("%1: element \"MQTT_Bridges_Topics\" is missing").arg(name);
        return result;
    }
    const QDomElement list = MqttXml::requiredChild(file.root, "MQTT_Bridges", error, name);
    // i counts every child element, read or not, so bridge numbers in messages follow the file's
    // order.
    int i = 0;
    for (const QDomElement &e : MqttXml::childElements(list)) {
        TBridge bridge;
        const bool read =
            readBridge(e, bridge, error, QStringLiteral("%1, bridge %2").arg(name).arg(i + 1));
        // The first bridge of the file takes the place of the default one.
        if (read) {
            // A bridge that failed its attribute read is dropped; if it was the first, the default
            // bridge stays at index 0.
            if (i == 0)
                result.config.Bridge_List[0] = bridge;
            else
                result.config.Bridge_List.append(bridge);
        }
        ++i;
        // Only the first error is kept: a bridge whose topic failed was still added above, then
        // reading stops.
        if (!error->isEmpty())
            break;
    }
    return result;
}

QByteArray MQTT_Bridges_XML(const MqttBridgesConfig &config)
{
    return MqttXml::document(QStringLiteral("MQTT_Bridges_Topics"), [&](QXmlStreamWriter &xml) {
        xml.writeStartElement(QStringLiteral("MQTT_Bridges"));
        for (const TBridge &b : config.Bridge_List) {
            // Only an empty address skips a bridge; an address of spaces is still written.
            if (b.fAddress.isEmpty())
                continue;
            xml.writeStartElement(QStringLiteral("MQTT_Bridge"));
            const auto text = [&xml](const char *name, const QString &value) {
                xml.writeAttribute(QLatin1String(name), value);
            };
            text("Address", b.fAddress);
            text("Port", b.fPort);
            text("Version", b.fVersion);
            text("CleanSession", trueFalse(b.fCleanSession));
            text("KeepAlive", b.fKeepAlive);
            text("Retain", trueFalse(b.fRetain));
            text("Unsecure", trueFalse(b.fUnsecure));
            text("RemoteIDClient", b.fRemoteIDClient);
            text("User", b.fUser);
            text("Password", b.fPassword);
            text("EnTLS", trueFalse(b.fEnTLS));
            text("CACert", b.fCACert);
            text("ClientCert", b.fClientCert);
            text("PrivateKey", b.fPrivateKey);
            text("Mnemonic", b.fMnemonic);
            xml.writeStartElement(QStringLiteral("MQTT_Topics"));
            for (const TBridgeTopic &t : b.topics()) {
                xml.writeStartElement(QStringLiteral("MQTT_Topic"));
                text("Enable", trueFalse(t.fEnable));
                text("LocalTopic", t.fLocalTopic);
                text("RemoteTopic", t.fRemoteTopic);
                text("Direction", t.fDirection);
                text("QoS", t.fQoS);
                text("Mnemonic", t.fMnemonic);
                xml.writeEndElement();
            }
            // Closes MQTT_Topics; the next line closes MQTT_Bridge.
            xml.writeEndElement();
            xml.writeEndElement();
        }
        xml.writeEndElement();
    });
}

bool Save_MQTT_Bridges_Configuration(const MqttBridgesConfig &config, const QString &path,
                                     QString *error)
{
    return MqttXml::write(path, MQTT_Bridges_XML(config), error);
}
