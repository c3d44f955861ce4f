#include "mqtt_client_json.h"

#include "compile_session.h"

#include <QFileInfo>

using CompileRead::attribute;
using CompileRead::attributeOr;

namespace {
const QString kFile = QStringLiteral("MQTT_Set_Topic.xml");

bool isY(QStringView text)
{
    return CompileRead::upperEquals(text, QLatin1String("Y"));
}

// `where` words the row's place, only when an attribute is missing.
template <typename Rule, typename Where>
void readCommon(const XmlElement &e, const Where &where, Rule &r)
{
    r.Topic = CompileRead::attributeAt(e, QStringLiteral("Topic"), where);
    r.QoS = CompileRead::attributeAt(e, QStringLiteral("QoS"), where);
    const QStringView dataType = e.attributeView(QStringLiteral("DataType"));
    if (!dataType.isNull())
        r.DataType = MQTT_Data_Type_Number(dataType);
    r.Size = attributeOr(e, QStringLiteral("Dimension"), r.Size);
    r.Position = attributeOr(e, QStringLiteral("Position"), r.Position);
    r.Template = attributeOr(e, QStringLiteral("Template"), r.Template);
}

QString where(const char *table, int row, const char *field = nullptr)
{
    QString w = QStringLiteral("%1, %2 row %3").arg(kFile, QLatin1String(table)).arg(row);
    if (field)
        w += QStringLiteral(", field \"%1\"").arg(QLatin1String(field));
    return w;
}

template <typename Rule> void addCommon(JsonValue &o, const Rule &r, const char *table, int row)
{
    auto at = [table, row](const char *field) {
        return [table, row, field] { return where(table, row, field); };
    };
    o.add(QStringLiteral("qos"), CompileRead::number(r.QoS, at("QoS")));
    o.add(QStringLiteral("data_type"), JsonValue::numberText(r.DataType));
    o.add(QStringLiteral("size"), CompileRead::number(r.Size, at("Dimension")));
    o.add(QStringLiteral("position"), CompileRead::number(r.Position, at("Position")));
}

JsonValue clientSettings()
{
    auto empty = [] { return JsonValue::string(QString()); };
    JsonValue will = JsonValue::object();
    will.add(QStringLiteral("topic_name"), JsonValue::string(QStringLiteral("test")));
    will.add(QStringLiteral("payload"), JsonValue::string(QStringLiteral("test payload")));
    will.add(QStringLiteral("retained"), JsonValue::boolean(false));
    will.add(QStringLiteral("qos"), JsonValue::number(0));
    JsonValue tls = JsonValue::object();
    tls.add(QStringLiteral("server_certificate"), empty());
    tls.add(QStringLiteral("client_certificate"), empty());
    tls.add(QStringLiteral("client_key"), empty());
    tls.add(QStringLiteral("client_key_password"), empty());
    JsonValue s = JsonValue::object();
    s.add(QStringLiteral("broker_address"), empty());
    s.add(QStringLiteral("client_id"), empty());
    s.add(QStringLiteral("username"), empty());
    s.add(QStringLiteral("password"), empty());
    s.add(QStringLiteral("keepalive_seconds"), JsonValue::number(30));
    s.add(QStringLiteral("clean_session"), JsonValue::boolean(false));
    s.add(QStringLiteral("will"), std::move(will));
    s.add(QStringLiteral("tls"), std::move(tls));
    return s;
}
} // namespace

QString MQTT_Data_Type_Number(const QString &attribute)
{
    return MQTT_Data_Type_Number(QStringView(attribute));
}

QString MQTT_Data_Type_Number(QStringView attribute)
{
    static const char *const names[] = {"SINT", "FLOAT", "STRING", "BINARY", "HEX", "BASE64"};
    for (int i = 0; i < 6; ++i)
        if (CompileRead::upperEquals(attribute, QLatin1String(names[i])))
            return QString::number(i + 1);
    return QStringLiteral("0");
}

TMQTT_Client Read_MQTT_Client(const QString &path)
{
    TMQTT_Client client;
    if (!QFileInfo::exists(path))
        return client;
    const XmlElement root = XmlTree::parseFile(path, kFile);
    const XmlElement &pub = CompileRead::child(root, QStringLiteral("MQTT_Publish"), kFile);
    int row = 0;
    for (const XmlElement &e : pub.children) {
        ++row;
        const auto at = [row] { return where("publish", row); };
        TMQTT_Publish p;
        readCommon(e, at, p);
        p.Retained = isY(CompileRead::attributeViewAt(e, QStringLiteral("Retained"), at));
        p.OnChange = isY(e.attributeView(QStringLiteral("OnChange")));
        p.OnCommand = isY(e.attributeView(QStringLiteral("OnCMD")));
        if (isY(e.attributeView(QStringLiteral("OnTimer"))))
            p.OnTimer = attributeOr(e, QStringLiteral("Time"), QStringLiteral("0"));
        client.Publish_List.append(std::move(p));
    }
    const XmlElement &sub = CompileRead::child(root, QStringLiteral("MQTT_Subscribe"), kFile);
    row = 0;
    for (const XmlElement &e : sub.children) {
        TMQTT_Subscribe s;
        ++row;
        readCommon(
            e, [row] { return where("subscribe", row); }, s);
        client.Subscribe_List.append(std::move(s));
    }
    return client;
}

JsonValue MQTT_Client_JSON(const TMQTT_Client &client)
{
    JsonValue publish = JsonValue::array();
    int row = 0;
    for (const TMQTT_Publish &p : client.Publish_List) {
        ++row;
        JsonValue o = JsonValue::object();
        o.add(QStringLiteral("topic"), JsonValue::string(p.Topic));
        o.add(QStringLiteral("retained"), JsonValue::boolean(p.Retained));
        addCommon(o, p, "publish", row);
        o.add(QStringLiteral("template_string"), JsonValue::string(p.Template));
        o.add(QStringLiteral("send_on_change"), JsonValue::boolean(p.OnChange));
        o.add(QStringLiteral("send_on_command"), JsonValue::boolean(p.OnCommand));
        o.add(QStringLiteral("send_on_timer"),
              CompileRead::number(p.OnTimer, [row] { return where("publish", row, "Time"); }));
        publish.append(std::move(o));
    }
    JsonValue subscribe = JsonValue::array();
    row = 0;
    for (const TMQTT_Subscribe &s : client.Subscribe_List) {
        JsonValue o = JsonValue::object();
        o.add(QStringLiteral("topic"), JsonValue::string(s.Topic));
        addCommon(o, s, "subscribe", ++row);
        o.add(QStringLiteral("template_string"), JsonValue::string(s.Template));
        subscribe.append(std::move(o));
    }
    JsonValue one = JsonValue::object();
    one.add(QStringLiteral("client_settings"), clientSettings());
    one.add(QStringLiteral("publish_rules"), std::move(publish));
    one.add(QStringLiteral("subscribe_rules"), std::move(subscribe));
    JsonValue clients = JsonValue::array();
    clients.append(std::move(one));
    JsonValue root = JsonValue::object();
    root.add(QStringLiteral("clients"), std::move(clients));
    return root;
}

bool Save_MQTT_Client_JSON(CompileSession &session)
{
    const QString shown = QStringLiteral("Error in MQTT Client JSon");
    TMQTT_Client client;
    try {
        client = Read_MQTT_Client(session.workspace().File_MQTT_Set_Topic);
    } catch (const ProjectReadError &e) {
        session.fail(shown, shown + QStringLiteral(": ") + e.message);
        return false;
    }
    try {
        return session.writeJson(QStringLiteral("mqttClientConverter.json"),
                                 MQTT_Client_JSON(client));
    } catch (const ProjectReadError &e) {
        session.fail(QStringLiteral("mqttClientConverter.json not written: %1.").arg(e.message));
        return false;
    }
}
