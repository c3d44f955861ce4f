#include "http_rest_client.h"

#include "project_xml.h"

namespace {
const QString Y = QStringLiteral("Y");
const QString N = QStringLiteral("N");

QString yn(bool value)
{
    return value ? Y : N;
}

// Attributes that a record must carry; a missing one stops the loading.
struct AttributeReader {
    QDomElement element;
    QString *error;
    QString text(const char *name) const
    {
        const QString key = QLatin1String(name);
        if (!element.hasAttribute(key) && error->isEmpty())
            *error = QStringLiteral("Missing attribute \"%1\" in element \"%2\" (line %3)")
                         .arg(key, element.tagName())
                         .arg(element.lineNumber());
        return element.attribute(key);
    }
    bool flag(const char *name) const { return element.attribute(QLatin1String(name)) == Y; }
};

QList<THeaderParam> readEntries(const QDomElement &list, const QString &tag, QString *error)
{
    QList<THeaderParam> entries;
    for (QDomElement e = list.firstChildElement(tag); !e.isNull() && error->isEmpty();
         e = e.nextSiblingElement(tag)) {
        const AttributeReader a{e, error};
        THeaderParam p;
        p.FEnable = a.flag("Enable");
        p.FKey = a.text("Key");
        p.FValue = a.text("Value");
        p.FMnemonic = a.text("Mnemonic");
        if (error->isEmpty())
            entries.append(p);
    }
    return entries;
}

void readRule(const QDomElement &e, TRule &r, QString *error)
{
    const AttributeReader a{e, error};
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
    r.Headers_List = readEntries(e.firstChildElement(QStringLiteral("Headers_List")),
                                 QStringLiteral("Header"), error);
    r.Parameters_List = readEntries(e.firstChildElement(QStringLiteral("Parameters_List")),
                                    QStringLiteral("Parameter"), error);
}

void writeEntries(QDomDocument &doc, QDomElement parent, const char *listTag, const char *tag,
                  const QList<THeaderParam> &entries)
{
    QDomElement list = doc.createElement(QLatin1String(listTag));
    parent.appendChild(list);
    for (const THeaderParam &p : entries) {
        QDomElement e = doc.createElement(QLatin1String(tag));
        e.setAttribute(QStringLiteral("Enable"), yn(p.FEnable));
        e.setAttribute(QStringLiteral("Key"), p.FKey);
        e.setAttribute(QStringLiteral("Value"), p.FValue);
        e.setAttribute(QStringLiteral("Mnemonic"), p.FMnemonic);
        list.appendChild(e);
    }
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

HttpRestClientLoad Load_HTTP_REST_Client_Configuration(const QString &path)
{
    HttpRestClientLoad result;
    const ProjectXml::LoadResult file = ProjectXml::load(path);
    if (!file.exists)
        return result;
    if (file.root.isNull()) {
        result.error = file.error;
        return result;
    }
    if (file.root.tagName() != QLatin1String("HTTP_REST_Client"))
        return result;
    const QDomElement clients = file.root.firstChildElement(QStringLiteral("Clients_List"));
    QString *error = &result.error;
    for (QDomElement c = clients.firstChildElement(); !c.isNull() && error->isEmpty();
         c = c.nextSiblingElement()) {
        TClient client;
        const AttributeReader a{c, error};
        client.FEnable = a.flag("Enable");
        client.FEnableTLS = a.flag("EnableTLS");
        client.FURL = a.text("URL");
        client.FServerCert = a.text("ServerCert");
        client.FClientCert = a.text("ClientCert");
        client.FClientKey = a.text("ClientKey");
        client.FClientKeyPass = a.text("ClientKeyPass");
        client.FMnemonic = a.text("Mnemonic");
        const QDomElement rules = c.firstChildElement(QStringLiteral("Rules_List"));
        int slot = 0;
        for (QDomElement r = rules.firstChildElement(); !r.isNull() && error->isEmpty();
             r = r.nextSiblingElement(), ++slot) {
            if (slot >= client.Rules_List.size())
                client.Rules_List.append(TRule());
            readRule(r, client.Rules_List[slot], error);
        }
        // A client read up to an error is kept with what it had.
        result.config.Clients_List.append(client);
    }
    return result;
}

bool Save_HTTP_REST_Client_Configuration(const HttpRestClientConfig &config, const QString &path,
                                         QString *error)
{
    QDomDocument doc = ProjectXml::create(QStringLiteral("HTTP_REST_Client"));
    QDomElement clients = doc.createElement(QStringLiteral("Clients_List"));
    doc.documentElement().appendChild(clients);
    for (const TClient &c : config.Clients_List) {
        QDomElement ce = doc.createElement(QStringLiteral("Client"));
        ce.setAttribute(QStringLiteral("Enable"), yn(c.FEnable));
        ce.setAttribute(QStringLiteral("URL"), c.FURL);
        ce.setAttribute(QStringLiteral("EnableTLS"), yn(c.FEnableTLS));
        ce.setAttribute(QStringLiteral("ServerCert"), c.FServerCert);
        ce.setAttribute(QStringLiteral("ClientCert"), c.FClientCert);
        ce.setAttribute(QStringLiteral("ClientKey"), c.FClientKey);
        ce.setAttribute(QStringLiteral("ClientKeyPass"), c.FClientKeyPass);
        ce.setAttribute(QStringLiteral("Mnemonic"), c.FMnemonic);
        clients.appendChild(ce);
        QDomElement rules = doc.createElement(QStringLiteral("Rules_List"));
        ce.appendChild(rules);
        for (const TRule &r : c.Rules_List) {
            QDomElement re = doc.createElement(QStringLiteral("Rule"));
            re.setAttribute(QStringLiteral("Enable"), yn(r.FEnable));
            re.setAttribute(QStringLiteral("Read"), r.FReadOpt);
            re.setAttribute(QStringLiteral("Method"), r.FMethod);
            re.setAttribute(QStringLiteral("Path"), r.FPath);
            re.setAttribute(QStringLiteral("TimeOut"), r.FTimeOut);
            re.setAttribute(QStringLiteral("OnChange"), yn(r.FOnChange));
            re.setAttribute(QStringLiteral("OnCommand"), yn(r.FOnCommand));
            re.setAttribute(QStringLiteral("OnTimer"), yn(r.FOnTimer));
            re.setAttribute(QStringLiteral("Time"), r.FTime);
            re.setAttribute(QStringLiteral("Template"), r.FTemplate);
            re.setAttribute(QStringLiteral("Mnemonic"), r.FMnemonic);
            writeEntries(doc, re, "Headers_List", "Header", r.Headers_List);
            writeEntries(doc, re, "Parameters_List", "Parameter", r.Parameters_List);
            rules.appendChild(re);
        }
    }
    return ProjectXml::save(doc, path, error);
}
