/*
 * Reads the publish and subscribe rules of MQTT_Set_Topic.xml and writes them to
 * mqttClientConverter.json. Read_MQTT_Client fills TMQTT_Client row by row, with readCommon
 * handling the fields both rule kinds share. MQTT_Client_JSON then streams a single client: a
 * fixed settings tree from clientSettings, followed by the two rule arrays. Save_MQTT_Client_JSON
 * keeps reading and writing in separate try blocks. A file that cannot be read gets the "Error in
 * MQTT Client JSon" headline; a non-number met while writing is reported with its table, row and
 * field.
 */
#include "mqtt_client_json.h"

#include "compile_session.h"

#include <QFileInfo>

using CompileRead::attribute;
using CompileRead::attributeOr;

namespace {
const QString kFile = QStringLiteral("MQTT_Set_Topic.xml");

// Only "y" or "Y" is true; "N", "yes" or an absent attribute are false.
bool isY(QStringView text)
{
    return CompileRead::upperEquals(text, QLatin1String("Y"));
}

// `where` words the row's place, only when an attribute is missing.
template <typename Rule, typename Where>
void readCommon(const XmlElement &e, const Where &where, Rule &r)
{
    // Topic and QoS are required, and the where lambda words the error for a missing one. QoS
    // stays text and is checked as a number only when written.
    r.Topic = CompileRead::attributeAt(e, QStringLiteral("Topic"), where);
    r.QoS = CompileRead::attributeAt(e, QStringLiteral("QoS"), where);
    // An absent DataType keeps the default "0"; a present but unknown name also becomes "0".
    const QStringView dataType = e.attributeView(QStringLiteral("DataType"));
    if (!dataType.isNull())
        r.DataType = MQTT_Data_Type_Number(dataType);
    // Dimension, Position and Template are optional and otherwise keep the struct defaults "4",
    // "0" and "$VALUE$".
    r.Size = attributeOr(e, QStringLiteral("Dimension"), r.Size);
    r.Position = attributeOr(e, QStringLiteral("Position"), r.Position);
    r.Template = attributeOr(e, QStringLiteral("Template"), r.Template);
}

// For example, where("publish", 2, "QoS") gives: MQTT_Set_Topic.xml, publish row 2, field "QoS".
QString where(const char *table, int row, const char *field = nullptr)
{
    QString w = QStringLiteral("%1, %2 row %3").arg(kFile, QLatin1String(table)).arg(row);
    if (field)
        w += QStringLiteral(", field \"%1\"").arg(QLatin1String(field));
    return w;
}

// Writes qos, data_type, size and position in that order for both rule kinds. The error places
// name the XML attributes, such as "Dimension" for size.
template <typename Rule> void addCommon(JsonStream &json, const Rule &r, const char *table, int row)
{
    auto at = [table, row](const char *field) {
        return [table, row, field] { return where(table, row, field); };
    };
    json.key(QLatin1String("qos")).number(CompileRead::numberText(r.QoS, at("QoS")));
    // DataType always holds digits from MQTT_Data_Type_Number or the default "0", so it is written
    // unchecked.
    json.key(QLatin1String("data_type")).number(r.DataType);
    json.key(QLatin1String("size")).number(CompileRead::numberText(r.Size, at("Dimension")));
    json.key(QLatin1String("position")).number(CompileRead::numberText(r.Position, at("Position")));
}

// A fixed settings tree, not read from any project file: empty broker address and credentials,
// keepalive 30, no clean session, a test will message and empty TLS texts. It is built once per
// document and handed to JsonStream::value.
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
    // The six names are matched by position, so a match at index i gives i + 1; "float", for
    // example, gives "2".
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
    // Unlike the broker readers, the root name is not checked. Both the MQTT_Publish and
    // MQTT_Subscribe children must be present.
    const XmlElement root = XmlTree::parseFile(path, kFile);
    const XmlElement &pub = CompileRead::child(root, QStringLiteral("MQTT_Publish"), kFile);
    int row = 0;
    for (const XmlElement &e : pub.children) {
        ++row;
        const auto at = [row] { return where("publish", row); };
        TMQTT_Publish p;
        readCommon(e, at, p);
        // Retained is required; OnChange, OnCMD and OnTimer are optional and count as off when
        // absent.
        p.Retained = isY(CompileRead::attributeViewAt(e, QStringLiteral("Retained"), at));
        p.OnChange = isY(e.attributeView(QStringLiteral("OnChange")));
        p.OnCommand = isY(e.attributeView(QStringLiteral("OnCMD")));
        // OnTimer "Y" without Time gives "0", which is the same as off; when OnTimer is not "Y",
        // the default "0" stays.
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

void MQTT_Client_JSON(JsonStream &json, const TMQTT_Client &client)
{
    // The shape is {"clients":[{"client_settings":…,"publish_rules":[…],"subscribe_rules":[…]}]},
    // which the closing call at the end unwinds level by level.
    json.beginObject().key(QLatin1String("clients")).beginArray().beginObject();
    json.key(QLatin1String("client_settings")).value(clientSettings());
    json.key(QLatin1String("publish_rules")).beginArray();
    int row = 0;
    for (const TMQTT_Publish &p : client.Publish_List) {
        ++row;
        json.beginObject();
        json.key(QLatin1String("topic")).string(p.Topic);
        json.key(QLatin1String("retained")).boolean(p.Retained);
        addCommon(json, p, "publish", row);
        json.key(QLatin1String("template_string")).string(p.Template);
        json.key(QLatin1String("send_on_change")).boolean(p.OnChange);
        json.key(QLatin1String("send_on_command")).boolean(p.OnCommand);
        // The timer period is checked here, so a non-number in Time raises an error naming the
        // publish row and field "Time".
        json.key(QLatin1String("send_on_timer")).number(CompileRead::numberText(p.OnTimer, [row] {
            return where("publish", row, "Time");
        }));
        json.endObject();
    }
    json.endArray();
    json.key(QLatin1String("subscribe_rules")).beginArray();
    row = 0;
    for (const TMQTT_Subscribe &s : client.Subscribe_List) {
        json.beginObject();
        json.key(QLatin1String("topic")).string(s.Topic);
        // The pre-increment numbers the first subscribe rule 1, matching the reader.
        addCommon(json, s, "subscribe", ++row);
        json.key(QLatin1String("template_string")).string(s.Template);
        json.endObject();
    }
    json.endArray();
    json.endObject().endArray().endObject();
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
        // About 200 bytes a rule.
        QByteArray bytes;
        // For example, 10 publish and 5 subscribe rules reserve 1024 + 200 × 15 = 4024 bytes.
        bytes.reserve(1024 + 200 * (client.Publish_List.size() + client.Subscribe_List.size()));
        JsonStream json(bytes);
        MQTT_Client_JSON(json, client);
        bytes.append("\r\n");
        return session.writeFile(QStringLiteral("mqttClientConverter.json"), bytes);
    } catch (const ProjectReadError &e) {
        session.fail(QStringLiteral("mqttClientConverter.json not written: %1.").arg(e.message));
        return false;
    }
}
