#include "certificate_text.h"
#include "compile_session.h"
#include "http_client_json.h"
#include "par_gen_lookup.h"
#include "safe_file.h"

#include <QBuffer>
#include <QFileInfo>
#include <QXmlStreamReader>

// HTTP_REST_Client.xml is by far the largest project file (100 clients with
// 512 rule slots each), so it is read as a stream rather than as a document
// tree: the tree alone would cost several times the parse and hundreds of
// megabytes.

namespace {

// Where a missing attribute is reported: "client 1, rule 2, header 1".
struct Place {
    int client = 0;
    int rule = 0;
    const char *list = nullptr;
    int entry = 0;

    QString text() const
    {
        QString t = QStringLiteral("HTTP_REST_Client.xml, client %1").arg(client);
        if (rule > 0)
            t += QStringLiteral(", rule %1").arg(rule);
        if (list)
            t += QStringLiteral(", %1 %2").arg(QLatin1String(list)).arg(entry);
        return t;
    }
};

QString required(const QXmlStreamAttributes &a, const char *name, const Place &at)
{
    const QLatin1String key(name);
    if (!a.hasAttribute(key))
        throw ProjectReadError{
            QStringLiteral("%1: attribute \"%2\" is missing").arg(at.text(), key)};
    return a.value(key).toString();
}

bool isY(const QXmlStreamAttributes &a, const char *name)
{
    return a.value(QLatin1String(name)) == QLatin1String("Y");
}

class ClientFileReader
{
public:
    ClientFileReader(const Workspace &workspace, QIODevice *device)
        : m_ws(workspace)
        , m_xml(device)
    {
    }

    QList<THTTP_Client_Client> read()
    {
        QList<THTTP_Client_Client> clients;
        if (m_xml.readNextStartElement()) {
            if (m_xml.name() == QLatin1String("HTTP_REST_Client")) {
                bool listSeen = false;
                while (m_xml.readNextStartElement()) {
                    if (!listSeen && m_xml.name() == QLatin1String("Clients_List")) {
                        listSeen = true;
                        readClients(clients);
                    } else {
                        m_xml.skipCurrentElement();
                    }
                }
            } else {
                m_xml.skipCurrentElement();
            }
        }
        // The rest must be well-formed too.
        while (!m_xml.atEnd())
            m_xml.readNext();
        if (m_xml.hasError())
            throw ProjectReadError{QStringLiteral("HTTP_REST_Client.xml: %1 (line %2, column %3)")
                                       .arg(m_xml.errorString())
                                       .arg(m_xml.lineNumber())
                                       .arg(m_xml.columnNumber())};
        return clients;
    }

private:
    bool nextChild(const char *name)
    {
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() == QLatin1String(name))
                return true;
            m_xml.skipCurrentElement();
        }
        return false;
    }

    void readClients(QList<THTTP_Client_Client> &clients)
    {
        Place at;
        while (nextChild("Client")) {
            ++at.client;
            const QXmlStreamAttributes a = m_xml.attributes();
            if (!isY(a, "Enable")) {
                m_xml.skipCurrentElement();
                continue;
            }
            THTTP_Client_Client c;
            c.URL = required(a, "URL", at);
            c.EnableTLS = isY(a, "EnableTLS");
            c.Server_Cert = Load_Certificate_Text(m_ws, required(a, "ServerCert", at));
            c.Client_Cert = Load_Certificate_Text(m_ws, required(a, "ClientCert", at));
            c.Client_Key = Load_Certificate_Text(m_ws, required(a, "ClientKey", at));
            c.Client_Key_Password = required(a, "ClientKeyPass", at);
            bool rulesSeen = false;
            while (m_xml.readNextStartElement()) {
                if (!rulesSeen && m_xml.name() == QLatin1String("Rules_List")) {
                    rulesSeen = true;
                    readRules(c, at);
                } else {
                    m_xml.skipCurrentElement();
                }
            }
            at.rule = 0;
            clients.append(std::move(c));
        }
    }

    void readRules(THTTP_Client_Client &c, Place at)
    {
        while (nextChild("Rule")) {
            ++at.rule;
            const QXmlStreamAttributes a = m_xml.attributes();
            // Empty slots (no path) and disabled rules do not reach the device.
            if (!isY(a, "Enable") || required(a, "Path", at).isEmpty()) {
                m_xml.skipCurrentElement();
                continue;
            }
            c.Rules_List.append(readRule(a, at));
        }
    }

    THTTP_CLient_Rule readRule(const QXmlStreamAttributes &a, const Place &at)
    {
        THTTP_CLient_Rule r;
        r.Read = required(a, "Read", at).toUpper().trimmed() == QLatin1String("READ");
        r.Method = required(a, "Method", at);
        r.Path = required(a, "Path", at);
        r.Template = required(a, "Template", at);
        const QString timeout = required(a, "TimeOut", at);
        if (!CompileRead::toInt(timeout, &r.TimeOut))
            throw ProjectReadError{
                timeout.trimmed().isEmpty()
                    ? QStringLiteral("%1, field \"TimeOut\" must be a number but is empty")
                          .arg(at.text())
                    : QStringLiteral("%1, field \"TimeOut\" must be a number but holds \"%2\"")
                          .arg(at.text(), timeout)};
        r.OnChange = isY(a, "OnChange");
        r.OnCommand = isY(a, "OnCommand");
        r.OnTimer = isY(a, "OnTimer");
        if (!CompileRead::toInt(a.value(QLatin1String("Time")).toString(), &r.Time))
            r.Time = 0;
        bool headersSeen = false;
        bool parametersSeen = false;
        while (m_xml.readNextStartElement()) {
            if (!headersSeen && m_xml.name() == QLatin1String("Headers_List")) {
                headersSeen = true;
                r.Headers_List = readPairs("Header", "header", at);
            } else if (!parametersSeen && m_xml.name() == QLatin1String("Parameters_List")) {
                parametersSeen = true;
                r.Parameters_List = readPairs("Parameter", "parameter", at);
            } else {
                m_xml.skipCurrentElement();
            }
        }
        return r;
    }

    // The enabled entries of a "Headers_List" or "Parameters_List".
    QList<THTTP_Client_Header_Param> readPairs(const char *element, const char *label, Place at)
    {
        QList<THTTP_Client_Header_Param> result;
        at.list = label;
        while (nextChild(element)) {
            ++at.entry;
            const QXmlStreamAttributes a = m_xml.attributes();
            if (isY(a, "Enable"))
                result.append({required(a, "Key", at), required(a, "Value", at)});
            m_xml.skipCurrentElement();
        }
        return result;
    }

    const Workspace &m_ws;
    QXmlStreamReader m_xml;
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

THTTP_Client Read_HTTP_Client(const Workspace &ws, const QString &path)
{
    THTTP_Client result;
    if (!QFileInfo::exists(path))
        return result;
    result.FilePresent = true;
    QByteArray bytes;
    QString reason;
    if (!SafeFile::read(path, &bytes, &reason))
        throw ProjectReadError{
            QStringLiteral("HTTP_REST_Client.xml cannot be read: %1").arg(reason)};
    QBuffer file(&bytes);
    file.open(QIODevice::ReadOnly);
    ClientFileReader reader(ws, &file);
    result.Clients_List = reader.read();
    return result;
}
