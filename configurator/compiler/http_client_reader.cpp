#include "certificate_text.h"
#include "compile_session.h"
#include "http_client_json.h"
#include "par_gen_values.h"

#include <QFileInfo>

using CompileRead::attribute;
using CompileRead::attributeOr;

namespace {
bool isY(const QDomElement &e, const char *name)
{
    return attributeOr(e, QLatin1String(name), QString()) == QLatin1String("Y");
}

// The enabled entries of a "Headers_List" or "Parameters_List".
QList<THTTP_Client_Header_Param> pairs(const QDomElement &list, const QString &name,
                                       const QString &where)
{
    QList<THTTP_Client_Header_Param> result;
    int row = 0;
    for (QDomElement e = list.firstChildElement(name); !e.isNull();
         e = e.nextSiblingElement(name)) {
        const QString at = QStringLiteral("%1 %2").arg(where).arg(++row);
        if (!isY(e, "Enable"))
            continue;
        result.append(
            {attribute(e, QStringLiteral("Key"), at), attribute(e, QStringLiteral("Value"), at)});
    }
    return result;
}

THTTP_CLient_Rule rule(const QDomElement &e, const QString &where)
{
    THTTP_CLient_Rule r;
    r.Read =
        attribute(e, QStringLiteral("Read"), where).toUpper().trimmed() == QLatin1String("READ");
    r.Method = attribute(e, QStringLiteral("Method"), where);
    r.Path = attribute(e, QStringLiteral("Path"), where);
    r.Template = attribute(e, QStringLiteral("Template"), where);
    const QString timeout = attribute(e, QStringLiteral("TimeOut"), where);
    if (!CompileRead::toInt(timeout, &r.TimeOut))
        throw ProjectReadError{
            timeout.trimmed().isEmpty()
                ? QStringLiteral("%1, field \"TimeOut\" must be a number but is empty").arg(where)
                : QStringLiteral("%1, field \"TimeOut\" must be a number but holds \"%2\"")
                      .arg(where, timeout)};
    r.OnChange = isY(e, "OnChange");
    r.OnCommand = isY(e, "OnCommand");
    r.OnTimer = isY(e, "OnTimer");
    if (!CompileRead::toInt(attributeOr(e, QStringLiteral("Time"), QString()), &r.Time))
        r.Time = 0;
    r.Headers_List = pairs(e.firstChildElement(QStringLiteral("Headers_List")),
                           QStringLiteral("Header"), where + QStringLiteral(", header"));
    r.Parameters_List = pairs(e.firstChildElement(QStringLiteral("Parameters_List")),
                              QStringLiteral("Parameter"), where + QStringLiteral(", parameter"));
    return r;
}

THTTP_Client_Client client(const Workspace &ws, const QDomElement &e, const QString &where)
{
    THTTP_Client_Client c;
    c.URL = attribute(e, QStringLiteral("URL"), where);
    c.EnableTLS = isY(e, "EnableTLS");
    c.Server_Cert = Load_Certificate_Text(ws, attribute(e, QStringLiteral("ServerCert"), where));
    c.Client_Cert = Load_Certificate_Text(ws, attribute(e, QStringLiteral("ClientCert"), where));
    c.Client_Key = Load_Certificate_Text(ws, attribute(e, QStringLiteral("ClientKey"), where));
    c.Client_Key_Password = attribute(e, QStringLiteral("ClientKeyPass"), where);
    const QDomElement rules = e.firstChildElement(QStringLiteral("Rules_List"));
    int slot = 0;
    const QString tag = QStringLiteral("Rule");
    for (QDomElement r = rules.firstChildElement(tag); !r.isNull(); r = r.nextSiblingElement(tag)) {
        const QString at = QStringLiteral("%1, rule %2").arg(where).arg(++slot);
        // Empty slots (no path) and disabled rules do not reach the device.
        if (!isY(r, "Enable") || attribute(r, QStringLiteral("Path"), at).isEmpty())
            continue;
        c.Rules_List.append(rule(r, at));
    }
    return c;
}
} // namespace

THTTP_Client_Diagnostic Read_HTTP_Client_Diagnostic(const ParGenValues &p)
{
    THTTP_Client_Diagnostic d;
    d.Enabled = p.flag(QStringLiteral("HTTP_REST_Client_En_Diagnostic"));
    if (!CompileRead::toInt(p.value(QStringLiteral("HTTP_REST_Client_Diagnostic"), QString()),
                            &d.Position))
        d.Position = 0;
    return d;
}

THTTP_Client Read_HTTP_Client(const Workspace &ws, const QString &path)
{
    THTTP_Client result;
    if (!QFileInfo::exists(path))
        return result;
    result.FilePresent = true;
    const QDomDocument doc = CompileRead::document(path);
    const QDomElement list = doc.firstChildElement(QStringLiteral("HTTP_REST_Client"))
                                 .firstChildElement(QStringLiteral("Clients_List"));
    const QString tag = QStringLiteral("Client");
    int row = 0;
    for (QDomElement e = list.firstChildElement(tag); !e.isNull(); e = e.nextSiblingElement(tag)) {
        const QString where = QStringLiteral("HTTP_REST_Client.xml, client %1").arg(++row);
        if (isY(e, "Enable"))
            result.Clients_List.append(client(ws, e, where));
    }
    return result;
}
