#include "mqtt_broker_json.h"

#include "compile_session.h"
#include "par_gen_lookup.h"

namespace {
JsonValue str(const QString &text)
{
    return JsonValue::string(text);
}

JsonValue topicList(const TMQTT_Broker_User &user)
{
    JsonValue list = JsonValue::array();
    for (const TMQTT_Broker_Topic &t : user.Topic_List) {
        JsonValue o = JsonValue::object();
        o.add(QStringLiteral("permission"), str(t.Permission));
        o.add(QStringLiteral("topic"), str(t.Topic));
        list.append(std::move(o));
    }
    JsonValue acl = JsonValue::object();
    acl.add(QStringLiteral("topic_list"), std::move(list));
    return acl;
}

JsonValue listener(const TMQTT_ParGen &g, const TMQTT_Broker &broker)
{
    const QString parGen = QStringLiteral("ParGen.xml, parameter \"%1\"");
    JsonValue o = JsonValue::object();
    o.add(QStringLiteral("port"),
          CompileRead::number(g.Port, parGen.arg(QLatin1String("MQTT_Broker_Port"))));
    o.add(QStringLiteral("bind_interface"),
          g.BindInterface.isEmpty() ? JsonValue::null() : str(g.BindInterface));
    o.add(QStringLiteral("cert_file"), str(g.CertFile));
    o.add(QStringLiteral("key_file"), str(g.KeyFile));
    o.add(QStringLiteral("client_ca_file"), str(g.CAFile));
    o.add(QStringLiteral("anonymous_user_acl"), topicList(broker.AnonymousUser));
    JsonValue users = JsonValue::array();
    for (const TMQTT_Broker_User &u : broker.User_List) {
        JsonValue user = JsonValue::object();
        user.add(QStringLiteral("username"), str(u.Username));
        user.add(QStringLiteral("password"), str(u.Password));
        user.add(QStringLiteral("acl"), topicList(u));
        users.append(std::move(user));
    }
    o.add(QStringLiteral("user_list"), std::move(users));
    return o;
}

JsonValue bridge(const TMQTT_Bridges_Bridge &b)
{
    const int row = b.Row;
    const QString where = QStringLiteral("MQTT_Bridges.xml, bridge %1, field \"%2\"");
    JsonValue o = JsonValue::object();
    o.add(QStringLiteral("address"), str(b.Address));
    o.add(QStringLiteral("port"),
          CompileRead::number(b.Port, where.arg(row).arg(QLatin1String("Port"))));
    o.add(QStringLiteral("bridge_protocol_version"), str(b.Version));
    o.add(QStringLiteral("cleansession"), JsonValue::boolean(b.CleanSession));
    o.add(QStringLiteral("keepalive_interval"),
          CompileRead::number(b.KeepAliveInterval, where.arg(row).arg(QLatin1String("KeepAlive"))));
    o.add(QStringLiteral("remote_clientid"), str(b.RemoteIDClient));
    o.add(QStringLiteral("remote_username"), str(b.Username));
    o.add(QStringLiteral("remote_password"), str(b.Password));
    o.add(QStringLiteral("bridge_outgoing_retain"), JsonValue::boolean(b.Retain));
    o.add(QStringLiteral("bridge_insecure"), JsonValue::boolean(b.Unsecure));
    o.add(QStringLiteral("bridge_cafile"), str(b.EnableTLS ? b.CAFile : QString()));
    o.add(QStringLiteral("bridge_certfile"), str(b.EnableTLS ? b.CertFile : QString()));
    o.add(QStringLiteral("bridge_keyfile"), str(b.EnableTLS ? b.KeyFile : QString()));
    JsonValue topics = JsonValue::array();
    for (const TMQTT_Bridges_Topic &t : b.Topic_List) {
        JsonValue topic = JsonValue::object();
        topic.add(QStringLiteral("description"), str(t.Description));
        topic.add(QStringLiteral("topic"), str(QString()));
        topic.add(QStringLiteral("direction"), str(t.Direction));
        topic.add(QStringLiteral("qos"), str(t.QoS));
        topic.add(QStringLiteral("local_prefix"), str(t.LocalTopic));
        topic.add(QStringLiteral("remote_prefix"), str(t.RemoteTopic));
        topics.append(std::move(topic));
    }
    o.add(QStringLiteral("topic_list"), std::move(topics));
    return o;
}
} // namespace

JsonValue MQTT_Broker_JSON(const TMQTT_ParGen &g, const TMQTT_Broker &broker,
                           const TMQTT_Bridges &bridges)
{
    JsonValue root = JsonValue::object();
    JsonValue listeners = JsonValue::array();
    listeners.append(listener(g, broker));
    root.add(QStringLiteral("listeners"), std::move(listeners));
    root.add(QStringLiteral("persistent_client_expiration_hours"),
             CompileRead::number(g.PersistentClient,
                                 QStringLiteral("ParGen.xml, parameter \"%1\"")
                                     .arg(QLatin1String("MQTT_Broker_Client_Persistence"))));
    JsonValue list = JsonValue::array();
    for (const TMQTT_Bridges_Bridge &b : bridges.Bridge_List)
        list.append(bridge(b));
    root.add(QStringLiteral("bridges"), std::move(list));
    return root;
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
        if (!session.parGen(&values, &error))
            throw ProjectReadError{error};
        parGen = Read_MQTT_ParGen(ws, *values);
    } catch (const ProjectReadError &e) {
        session.fail(shown, shown + QStringLiteral(": ") + e.message);
        return false;
    }
    try {
        return session.writeJson(QStringLiteral("mqttBroker.json"),
                                 MQTT_Broker_JSON(parGen, broker, bridges));
    } catch (const ProjectReadError &e) {
        session.fail(QStringLiteral("mqttBroker.json not written: %1.").arg(e.message));
        return false;
    }
}
