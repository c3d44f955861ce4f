/*
 * Builds the two HTTP server device files from ParGen.xml and HTTP_REST_Server.xml. Each Save_
 * function first gets the session's ParGen.xml lookup through loadParGen and stops there if it
 * cannot be read. It then reads its other input, builds a JsonValue tree and hands it to
 * session.writeJson. Read faults arrive as ProjectReadError and end as a "not written" message on
 * the session, with false returned.
 */
#include "http_server_json.h"

#include "certificate_text.h"
#include "compile_session.h"
#include "par_gen_lookup.h"

#include <QFileInfo>

namespace {
bool loadParGen(CompileSession &session, const QString &target, const ParGenLookup *&values)
{
    QString error;
    if (session.parGen(&values, &error))
        return true;
    session.fail(
        QStringLiteral("%1 not written: ParGen.xml cannot be read: %2").arg(target, error));
    return false;
}
} // namespace

void Read_HTTP_Server_ParGen(const ParGenLookup &p, THTTP &server)
{
    server.EnUserPass = p.flag(QStringLiteral("HTTP_REST_En_User_Pass"));
    server.User = p.value(QStringLiteral("HTTP_REST_Username"), QString());
    server.Pass = p.value(QStringLiteral("HTTP_REST_Password"), QString());
    // Only the exact text "HTTPS" turns the switch on; "https" leaves it off.
    server.Https_Only = p.value(QStringLiteral("HTTP_REST_Protocol")) == QStringLiteral("HTTPS");
}

QList<THTTP_Rule> Read_HTTP_Server_Rules(const QString &path)
{
    QList<THTTP_Rule> rules;
    // A project without the file simply has no rules, and no error is raised.
    if (!QFileInfo::exists(path))
        return rules;
    const XmlElement root = XmlTree::parseFile(path, QStringLiteral("HTTP_REST_Server.xml"));
    int row = 0;
    for (const XmlElement &e : root.children) {
        // Rows count every element, disabled ones too, so "row 3" is the third in the file.
        const QString where = QStringLiteral("HTTP_REST_Server.xml, row %1").arg(++row);
        // A missing Enable reads as empty and skips the row; only kept rows must have the other
        // attributes.
        if (CompileRead::attributeOr(e, QStringLiteral("Enable"), QString()) != QLatin1String("Y"))
            continue;
        THTTP_Rule r;
        r.Endpoint = CompileRead::attribute(e, QStringLiteral("Endpoint"), where);
        r.Method = CompileRead::attribute(e, QStringLiteral("Method"), where);
        r.Templeate = CompileRead::attribute(e, QStringLiteral("Template"), where);
        rules.append(std::move(r));
    }
    return rules;
}

JsonValue HTTP_Server_Converter_JSON(const THTTP &server)
{
    JsonValue root = JsonValue::object();
    // With authentication off and no rules the object is {"https_only":false,"rules":[]}; "rules"
    // is always written.
    if (server.EnUserPass) {
        JsonValue auth = JsonValue::object();
        auth.add(QStringLiteral("username"), JsonValue::string(server.User));
        auth.add(QStringLiteral("password"), JsonValue::string(server.Pass));
        root.add(QStringLiteral("basic_auth"), std::move(auth));
    }
    root.add(QStringLiteral("https_only"), JsonValue::boolean(server.Https_Only));
    JsonValue rules = JsonValue::array();
    for (const THTTP_Rule &r : server.Rules) {
        JsonValue o = JsonValue::object();
        o.add(QStringLiteral("endpoint"), JsonValue::string(r.Endpoint));
        o.add(QStringLiteral("method"), JsonValue::string(r.Method));
        o.add(QStringLiteral("template_string"), JsonValue::string(r.Templeate));
        rules.append(std::move(o));
    }
    root.add(QStringLiteral("rules"), std::move(rules));
    return root;
}

JsonValue Webserver_JSON(const QString &certificate, const QString &key)
{
    JsonValue root = JsonValue::object();
    root.add(QStringLiteral("certificate"), JsonValue::string(certificate));
    root.add(QStringLiteral("key"), JsonValue::string(key));
    // Ports and bind_local are fixed; without a custom certificate both texts are empty strings.
    root.add(QStringLiteral("port"), JsonValue::number(443));
    root.add(QStringLiteral("insecure_port"), JsonValue::number(80));
    root.add(QStringLiteral("bind_local"), JsonValue::boolean(false));
    return root;
}

bool Save_HTTP_Server_Converter_JSON(CompileSession &session)
{
    const QString target = QStringLiteral("httpServerConverter.json");
    THTTP server;
    const ParGenLookup *parGen = nullptr;
    // ParGen.xml comes before the rules, so its fault is the one reported when both files have
    // one; a ParGen.xml that does not exist leaves no authentication and HTTPS-only off.
    if (!loadParGen(session, target, parGen))
        return false;
    if (parGen->exists())
        Read_HTTP_Server_ParGen(*parGen, server);
    try {
        server.Rules = Read_HTTP_Server_Rules(session.workspace().File_HTTP_REST_Server);
    } catch (const ProjectReadError &e) {
        session.fail(QStringLiteral("%1 not written: %2.").arg(target, e.message));
        return false;
    }
    return session.writeJson(target, HTTP_Server_Converter_JSON(server));
}

bool Save_Webserver_JSON(CompileSession &session)
{
    const ParGenLookup *lookup = nullptr;
    if (!loadParGen(session, QStringLiteral("webserver.json"), lookup))
        return false;
    const ParGenLookup &parGen = *lookup;
    QString certificate;
    QString key;
    // Each text is loaded only when the flag is set and its name is given; otherwise it stays
    // empty.
    if (parGen.flag(QStringLiteral("HTTP_REST_Use_Custom_Cert"))) {
        const Workspace &ws = session.workspace();
        try {
            if (const auto name = parGen.value(QStringLiteral("HTTP_REST_TLS_Certificate")))
                certificate = Load_Certificate_Text(ws, *name);
            if (const auto name = parGen.value(QStringLiteral("HTTP_REST_TLS_Key")))
                key = Load_Certificate_Text(ws, *name);
        } catch (const ProjectReadError &e) {
            session.fail(QStringLiteral("webserver.json not written: %1.").arg(e.message));
            return false;
        }
    }
    return session.writeJson(QStringLiteral("webserver.json"), Webserver_JSON(certificate, key));
}
