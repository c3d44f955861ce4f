#include "http_client_json.h"

#include "compile_session.h"
#include "par_gen_lookup.h"

namespace {
JsonValue pairsObject(const QList<THTTP_Client_Header_Param> &list)
{
    JsonValue o = JsonValue::object();
    o.reserve(int(list.size()));
    for (const THTTP_Client_Header_Param &p : list)
        o.add(p.Key, JsonValue::string(p.Value));
    return o;
}

JsonValue ruleObject(const THTTP_CLient_Rule &r)
{
    JsonValue o = JsonValue::object();
    o.reserve(10);
    o.add(QStringLiteral("read"), JsonValue::boolean(r.Read));
    o.add(QStringLiteral("method"), JsonValue::string(r.Method));
    o.add(QStringLiteral("path"), JsonValue::string(r.Path));
    o.add(QStringLiteral("headers"), pairsObject(r.Headers_List));
    o.add(QStringLiteral("parameters"), pairsObject(r.Parameters_List));
    o.add(QStringLiteral("timeout"), JsonValue::number(r.TimeOut));
    o.add(QStringLiteral("send_on_change"), JsonValue::boolean(r.OnChange));
    o.add(QStringLiteral("send_on_command"), JsonValue::boolean(r.OnCommand));
    o.add(QStringLiteral("send_on_timer"), JsonValue::number(r.OnTimer ? r.Time : 0));
    o.add(QStringLiteral("template_string"), JsonValue::string(r.Template));
    return o;
}

JsonValue clientObject(const THTTP_Client_Client &c)
{
    JsonValue o = JsonValue::object();
    o.add(QStringLiteral("url"), JsonValue::string(c.URL));
    if (c.EnableTLS) {
        JsonValue tls = JsonValue::object();
        tls.add(QStringLiteral("server_certificate"), JsonValue::string(c.Server_Cert));
        if (!c.Client_Cert.isEmpty())
            tls.add(QStringLiteral("client_certificate"), JsonValue::string(c.Client_Cert));
        if (!c.Client_Key.isEmpty())
            tls.add(QStringLiteral("client_key"), JsonValue::string(c.Client_Key));
        if (!c.Client_Key_Password.isEmpty())
            tls.add(QStringLiteral("client_key_password"),
                    JsonValue::string(c.Client_Key_Password));
        o.add(QStringLiteral("tls"), std::move(tls));
    }
    JsonValue rules = JsonValue::array();
    rules.reserve(int(c.Rules_List.size()));
    for (const THTTP_CLient_Rule &r : c.Rules_List)
        rules.append(ruleObject(r));
    o.add(QStringLiteral("rules"), std::move(rules));
    return o;
}
} // namespace

JsonValue HTTP_Client_Converter_JSON(const THTTP_Client_Diagnostic &diagnostic,
                                     const THTTP_Client &client)
{
    JsonValue root = JsonValue::object();
    if (diagnostic.Enabled)
        root.add(QStringLiteral("diagnostic_position"), JsonValue::number(diagnostic.Position));
    if (client.FilePresent) {
        JsonValue clients = JsonValue::array();
        clients.reserve(int(client.Clients_List.size()));
        for (const THTTP_Client_Client &c : client.Clients_List)
            clients.append(clientObject(c));
        root.add(QStringLiteral("clients"), std::move(clients));
    }
    return root;
}

bool Save_HTTP_Client_Converter_JSON(CompileSession &session)
{
    const QString target = QStringLiteral("httpClientConverter.json");
    const Workspace &ws = session.workspace();
    THTTP_Client_Diagnostic diagnostic;
    THTTP_Client client;
    try {
        client = Read_HTTP_Client(ws, ws.File_HTTP_REST_Client);
    } catch (const ProjectReadError &e) {
        session.fail(QStringLiteral("%1 not written: %2.").arg(target, e.message));
        return false;
    }
    const ParGenLookup *parGen = nullptr;
    QString error;
    if (!session.parGen(&parGen, &error)) {
        session.fail(
            QStringLiteral("%1 not written: ParGen.xml cannot be read: %2").arg(target, error));
        return false;
    }
    if (parGen->exists())
        diagnostic = Read_HTTP_Client_Diagnostic(*parGen);
    return session.writeJson(target, HTTP_Client_Converter_JSON(diagnostic, client));
}
