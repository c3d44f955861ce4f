#include "http_rest_client.h"

#include "safe_file.h"

#include <QBuffer>
#include <QFileInfo>
#include <QXmlStreamReader>

// The file holds 512 rules per client, so a full one (100 clients) has more
// than fifty thousand rules and a quarter of a million elements: it is read
// as a stream, never as a document tree, and each client is handed on as
// soon as it is read. Opening the editor is mostly this read, so the work
// per attribute is kept to one pass over the element's attributes and, for
// the values that repeat from row to row, no new string at all.

namespace {
const QString Y = QStringLiteral("Y");

// The attributes of one kind of element, in the order the editor writes
// them, and the copied ones (which must be present) in the order a missing
// one is looked for and so reported.
struct ElementKind {
    const QLatin1String *names;
    int count;
    const int *copied;
    int copiedCount;
};

const QLatin1String ClientNames[] = {QLatin1String("Enable"),        QLatin1String("URL"),
                                     QLatin1String("EnableTLS"),     QLatin1String("ServerCert"),
                                     QLatin1String("ClientCert"),    QLatin1String("ClientKey"),
                                     QLatin1String("ClientKeyPass"), QLatin1String("Mnemonic")};
enum ClientField { CEnable, CURL, CTLS, CServerCert, CClientCert, CClientKey, CKeyPass, CMnemonic };
const int ClientCopied[] = {CURL, CServerCert, CClientCert, CClientKey, CKeyPass, CMnemonic};
const ElementKind Client = {ClientNames, int(std::size(ClientNames)), ClientCopied,
                            int(std::size(ClientCopied))};

const QLatin1String RuleNames[] = {
    QLatin1String("Enable"),    QLatin1String("Read"),    QLatin1String("Method"),
    QLatin1String("Path"),      QLatin1String("TimeOut"), QLatin1String("OnChange"),
    QLatin1String("OnCommand"), QLatin1String("OnTimer"), QLatin1String("Time"),
    QLatin1String("Template"),  QLatin1String("Mnemonic")};
enum RuleField {
    REnable,
    RRead,
    RMethod,
    RPath,
    RTimeOut,
    ROnChange,
    ROnCommand,
    ROnTimer,
    RTime,
    RTemplate,
    RMnemonic,
    RuleFields
};
const int RuleCopied[] = {RRead, RMethod, RPath, RTimeOut, RTime, RTemplate, RMnemonic};
const ElementKind Rule = {RuleNames, int(std::size(RuleNames)), RuleCopied,
                          int(std::size(RuleCopied))};

const QLatin1String EntryNames[] = {QLatin1String("Enable"), QLatin1String("Key"),
                                    QLatin1String("Value"), QLatin1String("Mnemonic")};
enum EntryField { EEnable, EKey, EValue, EMnemonic, EntryFields };
const int EntryCopied[] = {EKey, EValue, EMnemonic};
const ElementKind Entry = {EntryNames, int(std::size(EntryNames)), EntryCopied,
                           int(std::size(EntryCopied))};

constexpr int MaxFields = RuleFields; // the kind with the most attributes

// The values of one element's attributes by field; a null view for an
// attribute the element does not have.
struct Values {
    QStringView at[MaxFields];

    // One pass over the attributes. Files written by the editor keep the
    // order of `names`, so the search starts after the previous match and
    // mostly hits at once.
    void collect(const QXmlStreamAttributes &attributes, const QLatin1String *names, int count)
    {
        for (int f = 0; f < count; ++f)
            at[f] = QStringView();
        int next = 0;
        for (const QXmlStreamAttribute &a : attributes) {
            const QStringView name = a.qualifiedName();
            for (int i = 0; i < count; ++i) {
                const int f = (next + i) % count;
                // (The parser refuses an attribute given twice.)
                if (name == names[f]) {
                    at[f] = a.value(); // not null when empty: the attribute is there
                    next = f + 1;
                    break;
                }
            }
        }
    }
    bool flag(int field) const { return at[field] == Y; }
};

// Attribute values repeat from row to row (the same method, timeout or
// template on every rule): a value equal to one of the last two of its
// attribute shares that string instead of allocating another.
class Recent
{
public:
    QString take(QStringView value)
    {
        if (value.isEmpty())
            return value.toString(); // null stays null, empty stays empty
        if (value == m_last)
            return m_last;
        if (value == m_before) {
            m_last.swap(m_before);
            return m_last;
        }
        m_before = std::move(m_last);
        m_last = value.toString();
        return m_last;
    }

private:
    QString m_last;
    QString m_before;
};

// One pass over the file. With AbsentAttribute::Stop the first missing
// attribute ends the load (what was read so far is kept); with GoOn it is
// noted and the load goes on, so a reader that needs only some attributes
// can name the place of the one it misses.
class ClientFileReader
{
public:
    using Take = std::function<void(TClient &, const HttpRestClientLoad &)>;

    ClientFileReader(QIODevice *bytes, AbsentAttribute absent, HttpRestClientLoad &load,
                     const Take &take)
        : m_xml(bytes)
        , m_absent(absent)
        , m_load(load)
        , m_take(take)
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

    // The attributes of the current element into m_values; a copied one
    // that is missing is noted or ends the load.
    void collect(const ElementKind &kind)
    {
        m_values.collect(m_xml.attributes(), kind.names, kind.count);
        for (int i = 0; i < kind.copiedCount; ++i) {
            const int f = kind.copied[i];
            if (!m_values.at[f].isNull())
                continue;
            if (m_absent == AbsentAttribute::GoOn) {
                m_load.noteAbsent(m_at, kind.names[f]);
            } else if (going()) {
                m_load.error =
                    QStringLiteral("Missing attribute \"%1\" in element \"%2\" (line %3)")
                        .arg(kind.names[f], m_xml.name().toString())
                        .arg(m_xml.lineNumber());
            }
        }
    }

    void readClients()
    {
        m_at = HttpRestClientPlace();
        while (nextChild(QLatin1String("Client"))) {
            ++m_at.client;
            m_at.rule = 0;
            TClient client;
            readClient(client);
            // A client read up to an error is handed on with what it had.
            m_take(client, m_load);
        }
    }

    void readClient(TClient &client)
    {
        collect(Client);
        client.FEnable = m_values.flag(CEnable);
        client.FEnableTLS = m_values.flag(CTLS);
        client.FURL = m_values.at[CURL].toString();
        client.FServerCert = m_values.at[CServerCert].toString();
        client.FClientCert = m_values.at[CClientCert].toString();
        client.FClientKey = m_values.at[CClientKey].toString();
        client.FClientKeyPass = m_values.at[CKeyPass].toString();
        client.FMnemonic = m_values.at[CMnemonic].toString();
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
        collect(Rule);
        r.FEnable = m_values.flag(REnable);
        r.FOnChange = m_values.flag(ROnChange);
        r.FOnCommand = m_values.flag(ROnCommand);
        r.FOnTimer = m_values.flag(ROnTimer);
        r.FReadOpt = m_rule[RRead].take(m_values.at[RRead]);
        r.FMethod = m_rule[RMethod].take(m_values.at[RMethod]);
        r.FPath = m_values.at[RPath].toString();
        r.FTimeOut = m_rule[RTimeOut].take(m_values.at[RTimeOut]);
        r.FTime = m_rule[RTime].take(m_values.at[RTime]);
        r.FTemplate = m_rule[RTemplate].take(m_values.at[RTemplate]);
        r.FMnemonic = m_values.at[RMnemonic].toString();
        bool headers = false;
        bool parameters = false;
        while (going() && m_xml.readNextStartElement()) {
            if (m_xml.name() == QLatin1String("Headers_List") && !headers) {
                headers = true;
                r.Headers_List = readEntries(QLatin1String("Header"), &m_at.header, m_header);
            } else if (m_xml.name() == QLatin1String("Parameters_List") && !parameters) {
                parameters = true;
                r.Parameters_List =
                    readEntries(QLatin1String("Parameter"), &m_at.parameter, m_parameter);
            } else {
                m_xml.skipCurrentElement();
            }
        }
    }

    // Inside a "Headers_List" or "Parameters_List": its entries named tag,
    // counted in *count.
    QList<THeaderParam> readEntries(QLatin1String tag, int *count, Recent (&recent)[EntryFields])
    {
        QList<THeaderParam> entries;
        while (nextChild(tag)) {
            ++*count;
            collect(Entry);
            if (going()) {
                entries.append({m_values.flag(EEnable), recent[EKey].take(m_values.at[EKey]),
                                recent[EValue].take(m_values.at[EValue]),
                                recent[EMnemonic].take(m_values.at[EMnemonic])});
            }
            m_xml.skipCurrentElement();
        }
        *count = 0;
        return entries;
    }

    QXmlStreamReader m_xml;
    const AbsentAttribute m_absent;
    HttpRestClientLoad &m_load;
    const Take &m_take;
    HttpRestClientPlace m_at;
    Values m_values;
    Recent m_rule[RuleFields];
    Recent m_header[EntryFields];
    Recent m_parameter[EntryFields];
};

// Reads the file at path into load (its errors) and hands every client to
// take; false when there is no file.
bool readFile(const QString &path, AbsentAttribute absent, HttpRestClientLoad &load,
              const ClientFileReader::Take &take)
{
    if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
        return false;
    QByteArray bytes;
    if (!SafeFile::readProjectFile(path, &bytes, &load.unreadable)) {
        load.error = QStringLiteral("Cannot read %1: %2").arg(path, load.unreadable);
        return true;
    }
    // Through a device the parser decodes the text a block at a time, not
    // the whole file at once into a second, twice as large copy.
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    ClientFileReader(&device, absent, load, take).read();
    if (!load.malformed.isEmpty())
        load.error = QStringLiteral("%1: %2 (line %3, column %4)")
                         .arg(path, load.malformed)
                         .arg(load.line)
                         .arg(load.column);
    return true;
}
} // namespace

HttpRestClientLoad Load_HTTP_REST_Client_Configuration(const QString &path, AbsentAttribute absent)
{
    HttpRestClientLoad result;
    QList<TClient> &clients = result.config.Clients_List;
    readFile(path, absent, result, [&clients](TClient &client, const HttpRestClientLoad &) {
        clients.append(std::move(client));
    });
    return result;
}

HttpRestClientLoad Read_HTTP_REST_Client_Clients(
    const QString &path, AbsentAttribute absent,
    const std::function<void(TClient &, const HttpRestClientLoad &)> &take)
{
    HttpRestClientLoad result;
    readFile(path, absent, result, take);
    return result;
}
