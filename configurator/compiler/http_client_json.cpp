#include "http_client_json.h"

#include "compile_session.h"
#include "json_writer.h"
#include "par_gen_lookup.h"

// A full HTTP_REST_Client.xml gives a file of fifty thousand rules, so the
// JSON is written straight into bytes, client by client as the clients are
// read, rather than built as a tree first. The text is the one JsonWriter
// gives for the same members: compact, members in the order listed here, no
// key needing an escape except the headers' and parameters' own.

namespace {
void appendBool(QByteArray &out, bool value)
{
    out.append(value ? "true" : "false");
}

void appendNumber(QByteArray &out, qint64 value)
{
    out.append(QByteArray::number(value));
}

// A member after the first: ",\"key\":" (keys here are plain ASCII).
void appendKey(QByteArray &out, const char *key)
{
    out.append(",\"").append(key).append("\":");
}

void appendPairs(QByteArray &out, const QList<THTTP_Client_Header_Param> &list)
{
    out.append('{');
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (i > 0)
            out.append(',');
        JsonWriter::appendString(out, list[i].Key);
        out.append(':');
        JsonWriter::appendString(out, list[i].Value);
    }
    out.append('}');
}

void appendRule(QByteArray &out, const THTTP_CLient_Rule &r)
{
    out.append("{\"read\":");
    appendBool(out, r.Read);
    appendKey(out, "method");
    JsonWriter::appendString(out, r.Method);
    appendKey(out, "path");
    JsonWriter::appendString(out, r.Path);
    appendKey(out, "headers");
    appendPairs(out, r.Headers_List);
    appendKey(out, "parameters");
    appendPairs(out, r.Parameters_List);
    appendKey(out, "timeout");
    appendNumber(out, r.TimeOut);
    appendKey(out, "send_on_change");
    appendBool(out, r.OnChange);
    appendKey(out, "send_on_command");
    appendBool(out, r.OnCommand);
    appendKey(out, "send_on_timer");
    appendNumber(out, r.OnTimer ? r.Time : 0);
    appendKey(out, "template_string");
    JsonWriter::appendString(out, r.Template);
    out.append('}');
}
} // namespace

void Append_HTTP_Client_JSON(QByteArray &out, const THTTP_Client_Client &c)
{
    out.append("{\"url\":");
    JsonWriter::appendString(out, c.URL);
    if (c.EnableTLS) {
        appendKey(out, "tls");
        out.append("{\"server_certificate\":");
        JsonWriter::appendString(out, c.Server_Cert);
        if (!c.Client_Cert.isEmpty()) {
            appendKey(out, "client_certificate");
            JsonWriter::appendString(out, c.Client_Cert);
        }
        if (!c.Client_Key.isEmpty()) {
            appendKey(out, "client_key");
            JsonWriter::appendString(out, c.Client_Key);
        }
        if (!c.Client_Key_Password.isEmpty()) {
            appendKey(out, "client_key_password");
            JsonWriter::appendString(out, c.Client_Key_Password);
        }
        out.append('}');
    }
    appendKey(out, "rules");
    out.append('[');
    for (qsizetype i = 0; i < c.Rules_List.size(); ++i) {
        if (i > 0)
            out.append(',');
        appendRule(out, c.Rules_List[i]);
    }
    out.append("]}");
}

bool Save_HTTP_Client_Converter_JSON(CompileSession &session)
{
    const QString target = QStringLiteral("httpClientConverter.json");
    const Workspace &ws = session.workspace();
    // ParGen.xml first, so the clients can be written straight after the
    // diagnostic member; a fault in the clients file is still the one
    // reported when both files have one.
    const ParGenLookup *parGen = nullptr;
    QString parGenError;
    const bool parGenRead = session.parGen(&parGen, &parGenError);
    THTTP_Client_Diagnostic diagnostic;
    if (parGenRead && parGen->exists())
        diagnostic = Read_HTTP_Client_Diagnostic(*parGen);

    QByteArray out("{");
    if (diagnostic.Enabled) {
        out.append("\"diagnostic_position\":");
        appendNumber(out, diagnostic.Position);
    }
    // "clients" is written whenever the file exists, as an array of the
    // taken clients.
    const qsizetype clientsAt = out.size();
    out.append(diagnostic.Enabled ? ",\"clients\":[" : "\"clients\":[");
    const qsizetype firstClient = out.size();
    bool filePresent = false;
    try {
        filePresent = Read_HTTP_Client(ws, ws.File_HTTP_REST_Client,
                                       [&out, firstClient](const THTTP_Client_Client &client) {
                                           if (out.size() > firstClient)
                                               out.append(',');
                                           Append_HTTP_Client_JSON(out, client);
                                       });
    } catch (const ProjectReadError &e) {
        session.fail(QStringLiteral("%1 not written: %2.").arg(target, e.message));
        return false;
    }
    if (!parGenRead) {
        session.fail(QStringLiteral("%1 not written: ParGen.xml cannot be read: %2")
                         .arg(target, parGenError));
        return false;
    }
    if (filePresent)
        out.append(']');
    else
        out.truncate(clientsAt);
    out.append("}\r\n");
    return session.writeFile(target, out);
}
