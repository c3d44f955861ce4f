#include "certificate_text.h"
#include "compile_session.h"
#include "http_client_json.h"
#include "http_rest_client.h"
#include "message_text.h"
#include "par_gen_lookup.h"

#include <QFileInfo>

// HTTP_REST_Client.xml is read by the REST library's loader, the one the
// editor uses, client by client. The loader notes the attributes a file
// lacks; the compiler needs only some of them, only on enabled rows, and
// names the first one it misses by client, rule and header or parameter.

namespace {

QString placeText(const HttpRestClientPlace &at)
{
    QString t = QStringLiteral("HTTP_REST_Client.xml, client %1").arg(at.client);
    if (at.rule > 0)
        t += QStringLiteral(", rule %1").arg(at.rule);
    if (at.header > 0)
        t += QStringLiteral(", header %1").arg(at.header);
    if (at.parameter > 0)
        t += QStringLiteral(", parameter %1").arg(at.parameter);
    return t;
}

// Checks and converts each client as the loader hands it on, in file order,
// so the first fault in the file is the one reported.
class ClientTaker
{
public:
    ClientTaker(const Workspace &workspace,
                const std::function<void(const THTTP_Client_Client &)> &take)
        : m_ws(workspace)
        , m_take(take)
    {
    }

    void operator()(const TClient &source, const HttpRestClientLoad &load)
    {
        m_load = &load;
        m_at = HttpRestClientPlace();
        m_at.client = ++m_clients;
        if (source.FEnable)
            m_take(client(source));
    }

private:
    const QString &required(const QString &value, const char *name) const
    {
        if (m_load->lacks(m_at, name))
            throw ProjectReadError{QStringLiteral("%1: attribute \"%2\" is missing")
                                       .arg(placeText(m_at), QLatin1String(name))};
        return value;
    }

    QString certificate(const QString &name, const char *attribute) const
    {
        return Load_Certificate_Text(m_ws, required(name, attribute));
    }

    THTTP_Client_Client client(const TClient &source)
    {
        THTTP_Client_Client c;
        c.URL = required(source.FURL, "URL");
        c.EnableTLS = source.FEnableTLS;
        c.Server_Cert = certificate(source.FServerCert, "ServerCert");
        c.Client_Cert = certificate(source.FClientCert, "ClientCert");
        c.Client_Key = certificate(source.FClientKey, "ClientKey");
        c.Client_Key_Password = required(source.FClientKeyPass, "ClientKeyPass");
        // Slots the file did not hold are empty and so never taken.
        for (int i = 0; i < source.Rules_List.size(); ++i) {
            m_at.rule = i + 1;
            const TRule &r = source.Rules_List[i];
            // Empty slots (no path) and disabled rules do not reach the device.
            if (!r.FEnable || required(r.FPath, "Path").isEmpty())
                continue;
            c.Rules_List.append(rule(r));
        }
        m_at.rule = 0;
        return c;
    }

    // "Read" in any letter case, blanks around it allowed. The editor
    // writes "Read" or "Write", which are decided without a new string.
    static bool isRead(const QString &text)
    {
        if (text == QLatin1String("Read"))
            return true;
        if (text == QLatin1String("Write"))
            return false;
        return text.toUpper().trimmed() == QLatin1String("READ");
    }

    THTTP_CLient_Rule rule(const TRule &source)
    {
        THTTP_CLient_Rule r;
        r.Read = isRead(required(source.FReadOpt, "Read"));
        r.Method = required(source.FMethod, "Method");
        r.Path = required(source.FPath, "Path");
        r.Template = required(source.FTemplate, "Template");
        const QString &timeout = required(source.FTimeOut, "TimeOut");
        if (!CompileRead::toInt(timeout, &r.TimeOut))
            throw ProjectReadError{
                timeout.trimmed().isEmpty()
                    ? QStringLiteral("%1, field \"TimeOut\" must be a number but is empty")
                          .arg(placeText(m_at))
                    : QStringLiteral("%1, field \"TimeOut\" must be a number but holds \"%2\"")
                          .arg(placeText(m_at), MessageText::quoted(timeout))};
        r.OnChange = source.FOnChange;
        r.OnCommand = source.FOnCommand;
        r.OnTimer = source.FOnTimer;
        if (!CompileRead::toInt(source.FTime, &r.Time))
            r.Time = 0;
        r.Headers_List = pairs(source.Headers_List, &m_at.header);
        r.Parameters_List = pairs(source.Parameters_List, &m_at.parameter);
        return r;
    }

    // The enabled entries of a "Headers_List" or "Parameters_List"; *entry
    // counts them for the place of a fault.
    QList<THTTP_Client_Header_Param> pairs(const QList<THeaderParam> &list, int *entry)
    {
        QList<THTTP_Client_Header_Param> result;
        for (int i = 0; i < list.size(); ++i) {
            *entry = i + 1;
            if (list[i].FEnable)
                result.append({required(list[i].FKey, "Key"), required(list[i].FValue, "Value")});
        }
        *entry = 0;
        return result;
    }

    const Workspace &m_ws;
    const std::function<void(const THTTP_Client_Client &)> &m_take;
    const HttpRestClientLoad *m_load = nullptr;
    HttpRestClientPlace m_at;
    int m_clients = 0;
};

} // namespace

THTTP_Client_Diagnostic Read_HTTP_Client_Diagnostic(const ParGenLookup &p)
{
    THTTP_Client_Diagnostic d;
    d.Enabled = p.flag(QStringLiteral("HTTP_REST_Client_En_Diagnostic"));
    if (!CompileRead::toInt(p.value(QStringLiteral("HTTP_REST_Client_Diagnostic"), QString()),
                            &d.Position))
        d.Position = 0;
    return d;
}

bool Read_HTTP_Client(const Workspace &ws, const QString &path,
                      const std::function<void(const THTTP_Client_Client &)> &take)
{
    if (!QFileInfo::exists(path))
        return false;
    ClientTaker taker(ws, take);
    const HttpRestClientLoad load = Read_HTTP_REST_Client_Clients(
        path, AbsentAttribute::GoOn,
        [&taker](TClient &client, const HttpRestClientLoad &at) { taker(client, at); });
    if (!load.unreadable.isEmpty())
        throw ProjectReadError{
            QStringLiteral("HTTP_REST_Client.xml cannot be read: %1").arg(load.unreadable)};
    // What was read before a fault in the XML has been checked already, as
    // its faults come first in the file.
    if (!load.malformed.isEmpty())
        throw ProjectReadError{QStringLiteral("HTTP_REST_Client.xml: %1 (line %2, column %3)")
                                   .arg(load.malformed)
                                   .arg(load.line)
                                   .arg(load.column)};
    return true;
}
