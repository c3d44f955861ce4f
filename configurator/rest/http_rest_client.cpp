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

// Reads the attributes of the current element; a missing copied attribute
// stops the loading with a message naming it and the line.
struct AttributeReader {
    QXmlStreamReader &xml;
    QXmlStreamAttributes attributes;
    QString *error;
    AttributeReader(QXmlStreamReader &reader, QString *err)
        : xml(reader)
        , attributes(reader.attributes())
        , error(err)
    {
    }
    QString text(const char *name) const
    {
        const QString key = QLatin1String(name);
        if (!attributes.hasAttribute(key) && error->isEmpty())
            *error = QStringLiteral("Missing attribute \"%1\" in element \"%2\" (line %3)")
                         .arg(key, xml.name().toString())
                         .arg(xml.lineNumber());
        return attributes.value(key).toString();
    }
    bool flag(const char *name) const { return attributes.value(QLatin1String(name)) == Y; }
};

// Inside a "Headers_List" or "Parameters_List": its entries named tag.
QList<THeaderParam> readEntries(QXmlStreamReader &xml, const QString &tag, QString *error)
{
    QList<THeaderParam> entries;
    while (error->isEmpty() && xml.readNextStartElement()) {
        if (xml.name() != tag) {
            xml.skipCurrentElement();
            continue;
        }
        const AttributeReader a(xml, error);
        THeaderParam p;
        p.FEnable = a.flag("Enable");
        p.FKey = a.text("Key");
        p.FValue = a.text("Value");
        p.FMnemonic = a.text("Mnemonic");
        if (error->isEmpty())
            entries.append(p);
        xml.skipCurrentElement();
    }
    return entries;
}

void readRule(QXmlStreamReader &xml, TRule &r, QString *error)
{
    const AttributeReader a(xml, error);
    r.FEnable = a.flag("Enable");
    r.FOnChange = a.flag("OnChange");
    r.FOnCommand = a.flag("OnCommand");
    r.FOnTimer = a.flag("OnTimer");
    r.FReadOpt = a.text("Read");
    r.FMethod = a.text("Method");
    r.FPath = a.text("Path");
    r.FTimeOut = a.text("TimeOut");
    r.FTime = a.text("Time");
    r.FTemplate = a.text("Template");
    r.FMnemonic = a.text("Mnemonic");
    bool headers = false;
    bool parameters = false;
    while (error->isEmpty() && xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("Headers_List") && !headers) {
            headers = true;
            r.Headers_List = readEntries(xml, QStringLiteral("Header"), error);
        } else if (xml.name() == QLatin1String("Parameters_List") && !parameters) {
            parameters = true;
            r.Parameters_List = readEntries(xml, QStringLiteral("Parameter"), error);
        } else {
            xml.skipCurrentElement();
        }
    }
}

void readClient(QXmlStreamReader &xml, TClient &client, QString *error)
{
    const AttributeReader a(xml, error);
    client.FEnable = a.flag("Enable");
    client.FEnableTLS = a.flag("EnableTLS");
    client.FURL = a.text("URL");
    client.FServerCert = a.text("ServerCert");
    client.FClientCert = a.text("ClientCert");
    client.FClientKey = a.text("ClientKey");
    client.FClientKeyPass = a.text("ClientKeyPass");
    client.FMnemonic = a.text("Mnemonic");
    bool rulesRead = false;
    while (error->isEmpty() && xml.readNextStartElement()) {
        if (xml.name() != QLatin1String("Rules_List") || rulesRead) {
            xml.skipCurrentElement();
            continue;
        }
        rulesRead = true;
        int slot = 0;
        while (error->isEmpty() && xml.readNextStartElement()) {
            if (slot >= client.Rules_List.size())
                client.Rules_List.append(TRule());
            readRule(xml, client.Rules_List[slot++], error);
        }
    }
}

void readClients(QXmlStreamReader &xml, HttpRestClientConfig &config, QString *error)
{
    while (error->isEmpty() && xml.readNextStartElement()) {
        TClient client;
        readClient(xml, client, error);
        // A client read up to an error is kept with what it had.
        config.Clients_List.append(client);
    }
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

HttpRestClientLoad Load_HTTP_REST_Client_Configuration(const QString &path)
{
    HttpRestClientLoad result;
    if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
        return result;
    QByteArray bytes;
    QString reason;
    if (!SafeFile::read(path, &bytes, &reason)) {
        result.error = QStringLiteral("Cannot read %1: %2").arg(path, reason);
        return result;
    }
    QXmlStreamReader xml(bytes);
    QString *error = &result.error;
    if (xml.readNextStartElement() && xml.name() == QLatin1String("HTTP_REST_Client")) {
        bool listRead = false;
        while (error->isEmpty() && xml.readNextStartElement()) {
            if (xml.name() == QLatin1String("Clients_List") && !listRead) {
                listRead = true;
                readClients(xml, result.config, error);
            } else {
                xml.skipCurrentElement();
            }
        }
    }
    if (error->isEmpty() && xml.hasError())
        *error = QStringLiteral("%1: %2 (line %3, column %4)")
                     .arg(path, xml.errorString())
                     .arg(xml.lineNumber())
                     .arg(xml.columnNumber());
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
