/*
 * Reads MQTTBroker.xml, MQTT_Bridges.xml and the broker parameters of ParGen.xml into the
 * structures that mqtt_broker_json writes. Each XML reader returns empty defaults when its file is
 * absent and checks the root element name. It then walks the children by position, building a
 * place text such as "MQTTBroker.xml, user 2, rule 3" for errors about missing attributes. A
 * disabled row is skipped before its other attributes are read, so its missing attributes raise
 * nothing. Users and bridges left without any enabled rule are dropped, and certificate names are
 * replaced by their texts through Load_Certificate_Text.
 */
#include "certificate_text.h"
#include "compile_session.h"
#include "mqtt_broker_json.h"
#include "par_gen_lookup.h"

#include <QFileInfo>

using CompileRead::attribute;
using CompileRead::attributeAt;
using CompileRead::attributeViewAt;
using CompileRead::upperEquals;

namespace {
// Compares the trimmed, upper-cased text with TRUE, so " true " counts while "1" or "yes" do not.
bool isTrue(QStringView text)
{
    // toUpper().trimmed(): upper-casing neither makes nor removes blanks.
    return upperEquals(text.trimmed(), QLatin1String("TRUE"));
}

// The enabled rules of one user; a disabled rule is not read any further.
QList<TMQTT_Broker_Topic> userTopics(const XmlElement &user, const QString &where)
{
    QList<TMQTT_Broker_Topic> topics;
    const XmlElement &list = CompileRead::child(user, QStringLiteral("MQTT_Topics"), where);
    // Rules are counted from 1, including disabled ones, so an error names the rule's real
    // position in the file.
    int row = 0;
    for (const XmlElement &t : list.children) {
        ++row;
        const auto at = [&where, row] { return QStringLiteral("%1, rule %2").arg(where).arg(row); };
        if (!upperEquals(attributeViewAt(t, QStringLiteral("Enable"), at), QLatin1String("TRUE")))
            continue;
        TMQTT_Broker_Topic topic;
        topic.Topic = attributeAt(t, QStringLiteral("Topic"), at);
        // AccessType is lower-cased, so "Read" is written as the permission "read".
        topic.Permission = attributeAt(t, QStringLiteral("AccessType"), at).toLower();
        topics.append(topic);
    }
    return topics;
}
} // namespace

TMQTT_Broker Read_MQTT_Broker(const QString &path)
{
    TMQTT_Broker broker;
    // A missing file gives an anonymous user with no rules and an empty user list.
    if (!QFileInfo::exists(path))
        return broker;
    const QString file = QStringLiteral("MQTTBroker.xml");
    const XmlElement root = XmlTree::parseFile(path, file);
    if (root.name != QLatin1String("MQTT_Users_Topics"))
        throw ProjectReadError{file + QStringLiteral(": element \"MQTT_Users_Topics\" is missing")};
    const XmlElement &users = CompileRead::child(root, QStringLiteral("MQTT_Users"), file);
    int position = 0;
    for (const XmlElement &u : users.children) {
        const QString where = QStringLiteral("%1, user %2").arg(file).arg(position + 1);
        // The post-increment makes only the first child, named "user 1" in messages, the anonymous
        // user.
        if (position++ == 0) {
            // The anonymous user: only its rules count, whatever its "Enable".
            broker.AnonymousUser.Topic_List = userTopics(u, where);
            continue;
        }
        // Other users need Enable equal to TRUE in any letter case; unlike isTrue, surrounding
        // blanks are not trimmed here.
        if (!upperEquals(attributeViewAt(u, QStringLiteral("Enable"), [&where] { return where; }),
                         QLatin1String("TRUE")))
            continue;
        TMQTT_Broker_User user;
        user.Username = attribute(u, QStringLiteral("UserName"), where);
        user.Password = attribute(u, QStringLiteral("Password"), where);
        user.Topic_List = userTopics(u, where);
        // An enabled user with no enabled rule is left out of the file.
        if (!user.Topic_List.isEmpty())
            broker.User_List.append(user);
    }
    return broker;
}

// Upper-cases before comparing, so "qos2" gives "2", while "QoS3", "1" or an empty text give "0".
QString MQTT_Bridge_QoS(const QString &attribute)
{
    const QString q = attribute.toUpper();
    if (q == QLatin1String("QOS1"))
        return QStringLiteral("1");
    if (q == QLatin1String("QOS2"))
        return QStringLiteral("2");
    return QStringLiteral("0");
}

TMQTT_Bridges Read_MQTT_Bridges(const Workspace &ws, const QString &path)
{
    TMQTT_Bridges bridges;
    if (!QFileInfo::exists(path))
        return bridges;
    const QString file = QStringLiteral("MQTT_Bridges.xml");
    const XmlElement root = XmlTree::parseFile(path, file);
    if (root.name != QLatin1String("MQTT_Bridges_Topics"))
        throw ProjectReadError{file
                               + QStringLiteral(": element \"MQTT_Bridges_Topics\" is missing")};
    const XmlElement &list = CompileRead::child(root, QStringLiteral("MQTT_Bridges"), file);
    int row = 0;
    for (const XmlElement &e : list.children) {
        // The row counts every bridge, dropped ones included, so Row keeps the position in the
        // file that bridge() uses in its messages.
        const QString where = QStringLiteral("%1, bridge %2").arg(file).arg(++row);
        // Every bridge attribute read through this lambda is required; a missing one raises an
        // error naming the bridge.
        auto text = [&](const char *name) { return attribute(e, QLatin1String(name), where); };
        TMQTT_Bridges_Bridge b;
        b.Row = row;
        b.Address = text("Address");
        b.Port = text("Port");
        b.Version = text("Version").toLower();
        b.KeepAliveInterval = text("KeepAlive");
        b.RemoteIDClient = text("RemoteIDClient");
        b.Username = text("User");
        b.Password = text("Password");
        b.CleanSession = isTrue(text("CleanSession"));
        b.Retain = isTrue(text("Retain"));
        b.Unsecure = isTrue(text("Unsecure"));
        b.EnableTLS = isTrue(text("EnTLS"));
        // The certificate texts are loaded for every bridge, whatever EnTLS says; the writer
        // blanks them when TLS is off.
        b.CAFile = Load_Certificate_Text(ws, text("CACert"));
        b.CertFile = Load_Certificate_Text(ws, text("ClientCert"));
        b.KeyFile = Load_Certificate_Text(ws, text("PrivateKey"));
        const XmlElement &topics = CompileRead::child(e, QStringLiteral("MQTT_Topics"), where);
        int topicRow = 0;
        for (const XmlElement &t : topics.children) {
            ++topicRow;
            const auto at = [&where, topicRow] {
                return QStringLiteral("%1, topic %2").arg(where).arg(topicRow);
            };
            // Bridge topics go through isTrue, so " TRUE " enables a topic here, though not a
            // broker user rule.
            if (!isTrue(attributeViewAt(t, QStringLiteral("Enable"), at)))
                continue;
            TMQTT_Bridges_Topic topic;
            topic.LocalTopic = attributeAt(t, QStringLiteral("LocalTopic"), at);
            topic.RemoteTopic = attributeAt(t, QStringLiteral("RemoteTopic"), at);
            topic.Direction = attributeAt(t, QStringLiteral("Direction"), at).toLower();
            // QoS is optional; a missing attribute reads as empty text and becomes "0".
            topic.QoS = MQTT_Bridge_QoS(CompileRead::attributeOr(t, QStringLiteral("QoS"), {}));
            topic.Description = attributeAt(t, QStringLiteral("Mnemonic"), at);
            b.Topic_List.append(topic);
        }
        // A bridge with no enabled topic is not written.
        if (!b.Topic_List.isEmpty())
            bridges.Bridge_List.append(b);
    }
    return bridges;
}

TMQTT_ParGen Read_MQTT_ParGen(const Workspace &ws, const ParGenLookup &p)
{
    TMQTT_ParGen g;
    // Without the parameter, the default port 1883 from TMQTT_ParGen stays.
    g.Port = p.value(QStringLiteral("MQTT_Broker_Port"), g.Port);
    const QString bind = p.value(QStringLiteral("MQTT_Broker_Associated_Interface"), QString());
    // "Ethernet 0" or "eth0" in any letter case map to eth0, and likewise for eth1. Any other
    // value, absent included, leaves BindInterface empty, which the writer emits as null.
    if (bind.compare(QLatin1String("Ethernet 0"), Qt::CaseInsensitive) == 0
        || bind.compare(QLatin1String("eth0"), Qt::CaseInsensitive) == 0)
        g.BindInterface = QStringLiteral("eth0");
    else if (bind.compare(QLatin1String("Ethernet 1"), Qt::CaseInsensitive) == 0
             || bind.compare(QLatin1String("eth1"), Qt::CaseInsensitive) == 0)
        g.BindInterface = QStringLiteral("eth1");
    // An absent parameter gives an empty text without calling Load_Certificate_Text.
    auto cert = [&](const char *key) {
        const auto v = p.value(QLatin1String(key));
        return v ? Load_Certificate_Text(ws, *v) : QString();
    };
    g.CertFile = cert("MQTT_Broker_Client_Certificate");
    g.KeyFile = cert("MQTT_Broker_Client_Key");
    g.CAFile = cert("MQTT_Broker_CA_Certificate");
    // The default of 10000 stays when the parameter is absent.
    g.PersistentClient =
        p.value(QStringLiteral("MQTT_Broker_Client_Persistence"), g.PersistentClient);
    return g;
}
