/*
 * Builds mqttBroker.json from three project sources: the users and rules of MQTTBroker.xml, the
 * bridges of MQTT_Bridges.xml and the broker parameters of ParGen.xml. Save_MQTT_Broker_JSON reads
 * all three first and only then streams the document through MQTT_Broker_JSON. That function
 * writes one listener object, then one object per bridge, using the helpers below. Number fields
 * are checked only while writing, so a read error and a bad number are caught in separate try
 * blocks and reported with different messages.
 */
#include "mqtt_broker_json.h"

#include "compile_session.h"
#include "par_gen_lookup.h"

namespace {
// Writes an ACL as an object holding a single "topic_list" array, so the caller must already have
// written the key. The anonymous user and every listed user share this shape; a user with no rules
// gives {"topic_list":[]}.
void topicList(JsonStream &json, const TMQTT_Broker_User &user)
{
    json.beginObject().key(QLatin1String("topic_list")).beginArray();
    for (const TMQTT_Broker_Topic &t : user.Topic_List) {
        json.beginObject();
        json.key(QLatin1String("permission")).string(t.Permission);
        json.key(QLatin1String("topic")).string(t.Topic);
        json.endObject();
    }
    json.endArray().endObject();
}

// For example, "MQTT_Broker_Port" gives: ParGen.xml, parameter "MQTT_Broker_Port".
QString parGenPlace(const char *key)
{
    return QStringLiteral("ParGen.xml, parameter \"%1\"").arg(QLatin1String(key));
}

// Writes the single listener object; the certificate members of TMQTT_ParGen hold certificate
// texts, not file names.
void listener(JsonStream &json, const TMQTT_ParGen &g, const TMQTT_Broker &broker)
{
    json.beginObject();
    json.key(QLatin1String("port")).number(CompileRead::numberText(g.Port, [] {
        return parGenPlace("MQTT_Broker_Port");
    }));
    json.key(QLatin1String("bind_interface"));
    // An empty interface is written as JSON null rather than "", so the device is not bound to a
    // named interface.
    if (g.BindInterface.isEmpty())
        json.null();
    else
        json.string(g.BindInterface);
    json.key(QLatin1String("cert_file")).string(g.CertFile);
    json.key(QLatin1String("key_file")).string(g.KeyFile);
    json.key(QLatin1String("client_ca_file")).string(g.CAFile);
    json.key(QLatin1String("anonymous_user_acl"));
    topicList(json, broker.AnonymousUser);
    json.key(QLatin1String("user_list")).beginArray();
    for (const TMQTT_Broker_User &u : broker.User_List) {
        json.beginObject();
        json.key(QLatin1String("username")).string(u.Username);
        json.key(QLatin1String("password")).string(u.Password);
        json.key(QLatin1String("acl"));
        topicList(json, u);
        json.endObject();
    }
    json.endArray();
    json.endObject();
}

void bridge(JsonStream &json, const TMQTT_Bridges_Bridge &b)
{
    const int row = b.Row;
    // at(field) returns a lambda that builds the place text for an error, naming the XML attribute
    // rather than the JSON key. For bridge 3, at("KeepAlive") gives: MQTT_Bridges.xml, bridge 3,
    // field "KeepAlive".
    auto at = [row](const char *field) {
        return [row, field] {
            return QStringLiteral("MQTT_Bridges.xml, bridge %1, field \"%2\"")
                .arg(row)
                .arg(QLatin1String(field));
        };
    };
    json.beginObject();
    json.key(QLatin1String("address")).string(b.Address);
    json.key(QLatin1String("port")).number(CompileRead::numberText(b.Port, at("Port")));
    json.key(QLatin1String("bridge_protocol_version")).string(b.Version);
    json.key(QLatin1String("cleansession")).boolean(b.CleanSession);
    json.key(QLatin1String("keepalive_interval"))
        .number(CompileRead::numberText(b.KeepAliveInterval, at("KeepAlive")));
    json.key(QLatin1String("remote_clientid")).string(b.RemoteIDClient);
    json.key(QLatin1String("remote_username")).string(b.Username);
    json.key(QLatin1String("remote_password")).string(b.Password);
    json.key(QLatin1String("bridge_outgoing_retain")).boolean(b.Retain);
    json.key(QLatin1String("bridge_insecure")).boolean(b.Unsecure);
    // Without TLS, all three TLS members are written as empty strings, even though the reader has
    // loaded the certificate texts.
    json.key(QLatin1String("bridge_cafile")).string(b.EnableTLS ? b.CAFile : QString());
    json.key(QLatin1String("bridge_certfile")).string(b.EnableTLS ? b.CertFile : QString());
    json.key(QLatin1String("bridge_keyfile")).string(b.EnableTLS ? b.KeyFile : QString());
    json.key(QLatin1String("topic_list")).beginArray();
    for (const TMQTT_Bridges_Topic &t : b.Topic_List) {
        json.beginObject();
        json.key(QLatin1String("description")).string(t.Description);
        // This member is always written empty; the topics themselves go out as local_prefix and
        // remote_prefix.
        json.key(QLatin1String("topic")).string(QStringView());
        json.key(QLatin1String("direction")).string(t.Direction);
        // Written as a JSON string; the reader has already reduced it to "0", "1" or "2".
        json.key(QLatin1String("qos")).string(t.QoS);
        json.key(QLatin1String("local_prefix")).string(t.LocalTopic);
        json.key(QLatin1String("remote_prefix")).string(t.RemoteTopic);
        json.endObject();
    }
    json.endArray();
    json.endObject();
}
} // namespace

void MQTT_Broker_JSON(JsonStream &json, const TMQTT_ParGen &g, const TMQTT_Broker &broker,
                      const TMQTT_Bridges &bridges)
{
    json.beginObject();
    // The listeners array always holds exactly one element.
    json.key(QLatin1String("listeners")).beginArray();
    listener(json, g, broker);
    json.endArray();
    json.key(QLatin1String("persistent_client_expiration_hours"))
        .number(CompileRead::numberText(
            g.PersistentClient, [] { return parGenPlace("MQTT_Broker_Client_Persistence"); }));
    json.key(QLatin1String("bridges")).beginArray();
    for (const TMQTT_Bridges_Bridge &b : bridges.Bridge_List)
        bridge(json, b);
    json.endArray();
    json.endObject();
}

bool Save_MQTT_Broker_JSON(CompileSession &session)
{
    const Workspace &ws = session.workspace();
    const QString shown = QStringLiteral("Error in MQTT Broker JSon");
    TMQTT_Broker broker;
    TMQTT_Bridges bridges;
    TMQTT_ParGen parGen;
    try {
        broker = Read_MQTT_Broker(ws.File_MQTTBroker);
        bridges = Read_MQTT_Bridges(ws, ws.File_MQTT_Bridges);
        const ParGenLookup *values = nullptr;
        QString error;
        // A ParGen failure is turned into ProjectReadError so that it is reported the same way as
        // an unreadable XML file.
        if (!session.parGen(&values, &error))
            throw ProjectReadError{error};
        parGen = Read_MQTT_ParGen(ws, *values);
    } catch (const ProjectReadError &e) {
        session.fail(shown, shown + QStringLiteral(": ") + e.message);
        return false;
    }
    // Only a number field holding no number raises ProjectReadError here. No file is written in
    // that case, and the message names the file, not the shown headline.
    try {
        QByteArray bytes;
        bytes.reserve(64 * 1024);
        JsonStream json(bytes);
        MQTT_Broker_JSON(json, parGen, broker, bridges);
        // The same CR LF ending that JsonWriter::fileBytes gives to device files.
        bytes.append("\r\n");
        return session.writeFile(QStringLiteral("mqttBroker.json"), bytes);
    } catch (const ProjectReadError &e) {
        session.fail(QStringLiteral("mqttBroker.json not written: %1.").arg(e.message));
        return false;
    }
}
