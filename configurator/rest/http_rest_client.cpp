#include "http_rest_client.h"

#include "safe_file.h"

#include <QFileInfo>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

// The file holds 512 rules per client, so a full one (100 clients) has more
// than fifty thousand elements: it is read and written as a stream, never as
// a document tree.

namespace {
const QString Y = QStringLiteral("Y");
const QString N = QStringLiteral("N");

QString yn(bool value)
{
    return value ? Y : N;
}

// One pass over the file. With AbsentAttribute::Stop the first missing
// attribute ends the load (what was read so far is kept); with GoOn it is
// noted and the load goes on, so a reader that needs only some attributes
// can name the place of the one it misses.
class ClientFileReader
{
public:
    ClientFileReader(const QByteArray &bytes, AbsentAttribute absent, HttpRestClientLoad &load)
        : m_xml(bytes)
        , m_absent(absent)
        , m_load(load)
    {
    }

    void read()
    {
        if (m_xml.readNextStartElement()) {
            if (m_xml.name() == QLatin1String("HTTP_REST_Client")) {
                bool listRead = false;
                while (going() && m_xml.readNextStartElement()) {
                    if (m_xml.name() == QLatin1String("Clients_List") && !listRead) {
                        listRead = true;
                        readClients();
                    } else {
                        m_xml.skipCurrentElement();
                    }
                }
            } else {
                m_xml.skipCurrentElement();
            }
        }
        // The rest of the document must be well-formed too.
        while (going() && !m_xml.atEnd())
            m_xml.readNext();
        if (m_load.error.isEmpty() && m_xml.hasError()) {
            m_load.malformed = m_xml.errorString();
            m_load.line = m_xml.lineNumber();
            m_load.column = m_xml.columnNumber();
        }
    }

private:
    bool going() const { return m_load.error.isEmpty(); }

    // The next child element called `name`; others are skipped.
    bool nextChild(QLatin1String name)
    {
        while (going() && m_xml.readNextStartElement()) {
            if (m_xml.name() == name)
                return true;
            m_xml.skipCurrentElement();
        }
        return false;
    }

    QString text(const QXmlStreamAttributes &a, const char *name)
    {
        // One look-up by the Latin-1 name: no QString is built per attribute
        // of the fifty thousand rows of a full file.
        const QLatin1String key(name);
        const QStringView value = a.value(key);
        if (value.isNull()) {
            if (m_absent == AbsentAttribute::GoOn)
                m_load.noteAbsent(m_at, key);
            else if (going())
                m_load.error =
                    QStringLiteral("Missing attribute \"%1\" in element \"%2\" (line %3)")
                        .arg(key, m_xml.name().toString())
                        .arg(m_xml.lineNumber());
        }
        return value.toString();
    }

    static bool flag(const QXmlStreamAttributes &a, const char *name)
    {
        return a.value(QLatin1String(name)) == Y;
    }

    void readClients()
    {
        m_at = HttpRestClientPlace();
        while (nextChild(QLatin1String("Client"))) {
            ++m_at.client;
            m_at.rule = 0;
            TClient client;
            readClient(client);
            // A client read up to an error is kept with what it had.
            m_load.config.Clients_List.append(client);
        }
    }

    void readClient(TClient &client)
    {
        const QXmlStreamAttributes a = m_xml.attributes();
        client.FEnable = flag(a, "Enable");
        client.FEnableTLS = flag(a, "EnableTLS");
        client.FURL = text(a, "URL");
        client.FServerCert = text(a, "ServerCert");
        client.FClientCert = text(a, "ClientCert");
        client.FClientKey = text(a, "ClientKey");
        client.FClientKeyPass = text(a, "ClientKeyPass");
        client.FMnemonic = text(a, "Mnemonic");
        bool rulesRead = false;
        while (going() && m_xml.readNextStartElement()) {
            if (m_xml.name() != QLatin1String("Rules_List") || rulesRead) {
                m_xml.skipCurrentElement();
                continue;
            }
            rulesRead = true;
            while (nextChild(QLatin1String("Rule"))) {
                const int slot = m_at.rule++;
                if (slot >= client.Rules_List.size())
                    client.Rules_List.append(TRule());
                readRule(client.Rules_List[slot]);
            }
        }
    }

    void readRule(TRule &r)
    {
        const QXmlStreamAttributes a = m_xml.attributes();
        r.FEnable = flag(a, "Enable");
        r.FOnChange = flag(a, "OnChange");
        r.FOnCommand = flag(a, "OnCommand");
        r.FOnTimer = flag(a, "OnTimer");
        r.FReadOpt = text(a, "Read");
        r.FMethod = text(a, "Method");
        r.FPath = text(a, "Path");
        r.FTimeOut = text(a, "TimeOut");
        r.FTime = text(a, "Time");
        r.FTemplate = text(a, "Template");
        r.FMnemonic = text(a, "Mnemonic");
        bool headers = false;
        bool parameters = false;
        while (going() && m_xml.readNextStartElement()) {
            if (m_xml.name() == QLatin1String("Headers_List") && !headers) {
                headers = true;
                r.Headers_List = readEntries(QLatin1String("Header"), &m_at.header);
            } else if (m_xml.name() == QLatin1String("Parameters_List") && !parameters) {
                parameters = true;
                r.Parameters_List = readEntries(QLatin1String("Parameter"), &m_at.parameter);
            } else {
                m_xml.skipCurrentElement();
            }
        }
    }

    // Inside a "Headers_List" or "Parameters_List": its entries named tag,
    // counted in *count.
    QList<THeaderParam> readEntries(QLatin1String tag, int *count)
    {
        QList<THeaderParam> entries;
        while (nextChild(tag)) {
            ++*count;
            const QXmlStreamAttributes a = m_xml.attributes();
            THeaderParam p;
            p.FEnable = flag(a, "Enable");
            p.FKey = text(a, "Key");
            p.FValue = text(a, "Value");
            p.FMnemonic = text(a, "Mnemonic");
            if (going())
                entries.append(p);
            m_xml.skipCurrentElement();
        }
        *count = 0;
        return entries;
    }

    QXmlStreamReader m_xml;
    const AbsentAttribute m_absent;
    HttpRestClientLoad &m_load;
    HttpRestClientPlace m_at;
};

QString absentKey(const HttpRestClientPlace &at, const QString &attribute)
{
    return QStringLiteral("%1/%2/%3/%4/%5")
        .arg(at.client)
        .arg(at.rule)
        .arg(at.header)
        .arg(at.parameter)
        .arg(attribute);
}

void writeEntries(QXmlStreamWriter &xml, const char *listTag, const char *tag,
                  const QList<THeaderParam> &entries)
{
    xml.writeStartElement(QLatin1String(listTag));
    for (const THeaderParam &p : entries) {
        xml.writeStartElement(QLatin1String(tag));
        xml.writeAttribute(QStringLiteral("Enable"), yn(p.FEnable));
        xml.writeAttribute(QStringLiteral("Key"), p.FKey);
        xml.writeAttribute(QStringLiteral("Value"), p.FValue);
        xml.writeAttribute(QStringLiteral("Mnemonic"), p.FMnemonic);
        xml.writeEndElement();
    }
    xml.writeEndElement();
}
} // namespace

QString TRule::textForm(const QList<THeaderParam> &list)
{
    if (list.isEmpty())
        return QString();
    QStringList items;
    for (const THeaderParam &p : list)
        items << QStringLiteral("[En=%1, Key=%2, Value=%3]")
                     .arg(p.FEnable ? QLatin1Char('1') : QLatin1Char('0'))
                     .arg(p.FKey, p.FValue);
    return QLatin1Char('{') + items.join(QLatin1Char(',')) + QLatin1Char('}');
}

bool TRule::operator==(const TRule &o) const
{
    return FEnable == o.FEnable && FReadOpt == o.FReadOpt && FMethod == o.FMethod
           && FPath == o.FPath && FTimeOut == o.FTimeOut && FOnChange == o.FOnChange
           && FOnCommand == o.FOnCommand && FOnTimer == o.FOnTimer && FTime == o.FTime
           && FTemplate == o.FTemplate && FMnemonic == o.FMnemonic && Headers_List == o.Headers_List
           && Parameters_List == o.Parameters_List;
}

bool TClient::operator==(const TClient &o) const
{
    return FEnable == o.FEnable && FURL == o.FURL && FEnableTLS == o.FEnableTLS
           && FServerCert == o.FServerCert && FClientCert == o.FClientCert
           && FClientKey == o.FClientKey && FClientKeyPass == o.FClientKeyPass
           && FMnemonic == o.FMnemonic && Rules_List == o.Rules_List;
}

bool HttpRestClientLoad::lacks(const HttpRestClientPlace &place, const char *attribute) const
{
    // The compiler asks for every attribute it takes; a whole file, the usual
    // case, answers without building a key.
    if (m_absent.isEmpty())
        return false;
    return m_absent.contains(absentKey(place, QString::fromLatin1(attribute)));
}

void HttpRestClientLoad::noteAbsent(const HttpRestClientPlace &place, const QString &attribute)
{
    m_absent.insert(absentKey(place, attribute));
}

HttpRestClientLoad Load_HTTP_REST_Client_Configuration(const QString &path, AbsentAttribute absent)
{
    HttpRestClientLoad result;
    if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
        return result;
    QByteArray bytes;
    if (!SafeFile::read(path, &bytes, &result.unreadable)) {
        result.error = QStringLiteral("Cannot read %1: %2").arg(path, result.unreadable);
        return result;
    }
    ClientFileReader(bytes, absent, result).read();
    if (!result.malformed.isEmpty())
        result.error = QStringLiteral("%1: %2 (line %3, column %4)")
                           .arg(path, result.malformed)
                           .arg(result.line)
                           .arg(result.column);
    return result;
}

bool Save_HTTP_REST_Client_Configuration(const HttpRestClientConfig &config, const QString &path,
                                         QString *error)
{
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.writeStartElement(QStringLiteral("HTTP_REST_Client"));
    xml.writeStartElement(QStringLiteral("Clients_List"));
    for (const TClient &c : config.Clients_List) {
        xml.writeStartElement(QStringLiteral("Client"));
        xml.writeAttribute(QStringLiteral("Enable"), yn(c.FEnable));
        xml.writeAttribute(QStringLiteral("URL"), c.FURL);
        xml.writeAttribute(QStringLiteral("EnableTLS"), yn(c.FEnableTLS));
        xml.writeAttribute(QStringLiteral("ServerCert"), c.FServerCert);
        xml.writeAttribute(QStringLiteral("ClientCert"), c.FClientCert);
        xml.writeAttribute(QStringLiteral("ClientKey"), c.FClientKey);
        xml.writeAttribute(QStringLiteral("ClientKeyPass"), c.FClientKeyPass);
        xml.writeAttribute(QStringLiteral("Mnemonic"), c.FMnemonic);
        xml.writeStartElement(QStringLiteral("Rules_List"));
        for (const TRule &r : c.Rules_List) {
            xml.writeStartElement(QStringLiteral("Rule"));
            xml.writeAttribute(QStringLiteral("Enable"), yn(r.FEnable));
            xml.writeAttribute(QStringLiteral("Read"), r.FReadOpt);
            xml.writeAttribute(QStringLiteral("Method"), r.FMethod);
            xml.writeAttribute(QStringLiteral("Path"), r.FPath);
            xml.writeAttribute(QStringLiteral("TimeOut"), r.FTimeOut);
            xml.writeAttribute(QStringLiteral("OnChange"), yn(r.FOnChange));
            xml.writeAttribute(QStringLiteral("OnCommand"), yn(r.FOnCommand));
            xml.writeAttribute(QStringLiteral("OnTimer"), yn(r.FOnTimer));
            xml.writeAttribute(QStringLiteral("Time"), r.FTime);
            xml.writeAttribute(QStringLiteral("Template"), r.FTemplate);
            xml.writeAttribute(QStringLiteral("Mnemonic"), r.FMnemonic);
            writeEntries(xml, "Headers_List", "Header", r.Headers_List);
            writeEntries(xml, "Parameters_List", "Parameter", r.Parameters_List);
            xml.writeEndElement();
        }
        xml.writeEndElement();
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeComment(QStringLiteral("SW_VERSION = 1.000"));
    QString reason;
    if (xml.hasError() || !SafeFile::write(path, bytes, &reason)) {
        if (error)
            *error = QStringLiteral("Cannot write %1: %2").arg(path, reason);
        return false;
    }
    return true;
}
