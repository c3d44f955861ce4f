/*
 * Writes the HTTP/REST client configuration as a stream of XML:
 * Save_HTTP_REST_Client_Configuration walks each client, its rules and each rule's headers and
 * parameters, writes booleans as "Y"/"N" and text as it stands, and passes the finished bytes to
 * SafeFile::write. Equality of rules and clients and the text form of header/parameter lists are
 * defined here too. HttpRestClientLoad keeps missing attributes as keys in a set: noteAbsent
 * stores the key that absentKey builds, and lacks looks up the same key.
 */
#include "http_rest_client.h"

#include "safe_file.h"

#include <QXmlStreamWriter>

// The file holds 512 rules per client, so a full one (100 clients) has more
// than fifty thousand elements: it is written as a stream, never as a
// document tree (the reader is in http_rest_client_reader.cpp).

namespace {
const QString Y = QStringLiteral("Y");
const QString N = QStringLiteral("N");

QString yn(bool value)
{
    return value ? Y : N;
}

// Slashes keep the numbers apart, so client 1 rule 12 and client 11 rule 2 differ: client 2, rule
// 5, header 0, parameter 1 and "Key" give "2/5/0/1/Key".
QString absentKey(const HttpRestClientPlace &at, const QString &attribute)
{
    return QStringLiteral("%1/%2/%3/%4/%5")
        .arg(at.client)
        .arg(at.rule)
        .arg(at.header)
        .arg(at.parameter)
        .arg(attribute);
}

// The list element is written even for an empty list, so an empty rule still gets empty
// Headers_List and Parameters_List elements.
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

// One enabled entry with key Accept and value x gives "{[En=1, Key=Accept, Value=x]}"; a second
// entry follows after a bare comma, and the mnemonic is left out.
QString TRule::textForm(const QList<THeaderParam> &list)
{
    if (list.isEmpty())
        return QString();
    QStringList items;
    // The two-argument arg() fills %2 and %3 in one pass, so a "%" marker typed in a key is not
    // replaced by the value.
    for (const THeaderParam &p : list)
        items << QStringLiteral("[En=%1, Key=%2, Value=%3]")
                     .arg(p.FEnable ? QLatin1Char('1') : QLatin1Char('0'))
                     .arg(p.FKey, p.FValue);
    return QLatin1Char('{') + items.join(QLatin1Char(',')) + QLatin1Char('}');
}

// Every field and both lists take part, and list equality goes entry by entry, so reordering
// headers makes two rules unequal.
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
    // The attribute is turned into a QString so the key matches the one noteAbsent built.
    return m_absent.contains(absentKey(place, QString::fromLatin1(attribute)));
}

void HttpRestClientLoad::noteAbsent(const HttpRestClientPlace &place, const QString &attribute)
{
    m_absent.insert(absentKey(place, attribute));
}

bool Save_HTTP_REST_Client_Configuration(const HttpRestClientConfig &config, const QString &path,
                                         QString *error)
{
    // The whole document is built in memory first, so the file is written in a single call or not
    // at all by this function.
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
        // Closes Rules_List, then the Client element.
        xml.writeEndElement();
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndElement();
    // The version comment comes after the root element is closed.
    xml.writeComment(QStringLiteral("SW_VERSION = 1.000"));
    QString reason;
    // An error of the XML writer also counts as failure; the text, when asked for, names the path
    // and the reason SafeFile gave.
    if (xml.hasError() || !SafeFile::write(path, bytes, &reason)) {
        if (error)
            *error = QStringLiteral("Cannot write %1: %2").arg(path, reason);
        return false;
    }
    return true;
}
