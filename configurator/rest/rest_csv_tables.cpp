/*
 * Describes the REST editors' data as CSV record sets. Each builder fills a RecordCsv with column
 * bindings, a rows function that flattens the configuration into records for export, a place
 * function that writes imported records back and names the first refused row, and a check that
 * reuses the editors' validation. Server rules map onto the fixed rules table. Client rules and
 * their header and parameter lists are addressed by one-based client and rule numbers held as
 * text. projectTables binds these sets to the project files of the product's families, loading and
 * saving through the REST file functions.
 */
#include "rest_csv_tables.h"

#include "http_rest_client_checks.h"
#include "http_rest_server_checks.h"
#include "message_text.h"
#include "product_catalogue.h"
#include "saved_records.h"
#include "workspace.h"

namespace {

// Index 0 is "Y" and index 1 is "N": flag columns export by indexing into this list and offer only
// these two values.
const QStringList YesNo{QStringLiteral("Y"), QStringLiteral("N")};

// --- REST server ---

RecordCsv<HttpRestServerRules, TServerRule> serverRules(const LanguageTable *language)
{
    RecordCsv<HttpRestServerRules, TServerRule> csv;
    csv.name = QStringLiteral("rest-server-rules");
    csv.title = QStringLiteral("REST server rules");
    // The Method column here also lists an empty value besides GET and POST.
    csv.columns = {csvText("Enable", &TServerRule::fEnable, YesNo),
                   csvText("Endpoint", &TServerRule::fEndpoint),
                   csvText("Method", &TServerRule::fMethod, {"GET", "POST", ""}),
                   csvText("Template", &TServerRule::fTemplate),
                   csvText("Mnemonic", &TServerRule::fMnemonic)};
    csv.rows = [](const HttpRestServerRules &r) {
        // Export passes the fixed table, r.beyond and the row count to savedRecords, which builds
        // the record list.
        return savedRecords(r.table, r.beyond, HttpRestServerRules::TableRows);
    };
    csv.place = [](HttpRestServerRules &r, const QVector<TServerRule> &rows) {
        fillTable(r.table, &r.beyond, rows, HttpRestServerRules::TableRows);
        // An empty refusal means that no row is refused here; server rows are judged as a whole by
        // check after placement.
        return CsvRowRefusal{};
    };
    // The lambda keeps the LanguageTable pointer and dereferences it only when check runs. The
    // table passed to the public functions must therefore outlive the returned ops.
    csv.check = [language](const HttpRestServerRules &r) { return Controllo_dati(r, *language); };
    return csv;
}

// --- REST client rules ---

struct ClientRuleRow {
    QString client; // number from 1
    QString slot;   // number from 1, or empty: after the previous row
    // Only the rule's own attributes travel through this record. Its headers and parameters are
    // handled by the separate header table.
    TRule rule;
    bool operator==(const ClientRuleRow &o) const
    {
        return client == o.client && slot == o.slot && rule == o.rule;
    }
};

// A number from 1 to `last`, else 0.
int numberIn(const QString &text, int last)
{
    bool ok = false;
    // Surrounding spaces are ignored. Non-numbers, zero, negatives and values above last all give
    // 0, which callers treat as a refusal. For example, " 2 " with last 3 gives 2, and "4" with
    // last 3 gives 0.
    const int n = text.trimmed().toInt(&ok);
    return ok && n >= 1 && n <= last ? n : 0;
}

template <class Field>
CsvColumn<ClientRuleRow> ruleText(const char *key, Field field, QStringList allowed = {})
{
    // Reads and writes one QString field of the row's rule through the member pointer. Unlike the
    // Client and Rule cells, the imported text is stored untrimmed.
    return {QLatin1String(key), [field](const ClientRuleRow &r) { return r.rule.*field; },
            [field](ClientRuleRow &r, const QString &t) { r.rule.*field = t; }, std::move(allowed)};
}
CsvColumn<ClientRuleRow> ruleFlag(const char *key, bool TRule::*field)
{
    return {QLatin1String(key),
            [field](const ClientRuleRow &r) { return r.rule.*field ? YesNo[0] : YesNo[1]; },
            [field](ClientRuleRow &r, const QString &t) {
                // Only a boolValue of 1 sets the flag; any other result clears it.
                r.rule.*field = RecordCsvSupport::boolValue(t) == 1;
            },
            YesNo};
}

RecordCsv<HttpRestClientConfig, ClientRuleRow> clientRules(const LanguageTable *language)
{
    RecordCsv<HttpRestClientConfig, ClientRuleRow> csv;
    csv.name = QStringLiteral("rest-client-rules");
    csv.title = QStringLiteral("REST client rules");
    // Client and Rule are stored trimmed and have no list of allowed values; place checks their
    // range with numberIn.
    csv.columns = {{QStringLiteral("Client"),
                    [](const ClientRuleRow &r) { return r.client; },
                    [](ClientRuleRow &r, const QString &t) { r.client = t.trimmed(); },
                    {}},
                   {QStringLiteral("Rule"),
                    [](const ClientRuleRow &r) { return r.slot; },
                    [](ClientRuleRow &r, const QString &t) { r.slot = t.trimmed(); },
                    {}},
                   ruleFlag("Enable", &TRule::FEnable),
                   ruleText("Read", &TRule::FReadOpt, {"Read", "Write", ""}),
                   ruleText("Method", &TRule::FMethod, {"GET", "POST", ""}),
                   ruleText("Path", &TRule::FPath),
                   ruleText("TimeOut", &TRule::FTimeOut),
                   ruleFlag("OnChange", &TRule::FOnChange),
                   ruleFlag("OnCommand", &TRule::FOnCommand),
                   ruleFlag("OnTimer", &TRule::FOnTimer),
                   ruleText("Time", &TRule::FTime),
                   ruleText("Template", &TRule::FTemplate),
                   ruleText("Mnemonic", &TRule::FMnemonic)};
    csv.rows = [](const HttpRestClientConfig &config) {
        QVector<ClientRuleRow> rows;
        for (int c = 0; c < config.Clients_List.size(); ++c) {
            const QList<TRule> &rules = config.Clients_List[c].Rules_List;
            // Empty slots are skipped, but each kept row has its slot's position as its Rule
            // number. With slots 1 and 4 filled, the export has Rule 1 and Rule 4.
            for (int s = 0; s < rules.size(); ++s)
                if (!rules[s].isEmptySlot())
                    rows.append({QString::number(c + 1), QString::number(s + 1), rules[s]});
        }
        return rows;
    };
    csv.place = [](HttpRestClientConfig &config, const QVector<ClientRuleRow> &rows) {
        // The copy of the old clients supplies the old list sizes and the header and parameter
        // lists that are restored below.
        const QList<TClient> before = config.Clients_List;
        // Every client restarts with RuleSlots empty rules, so a rule missing from the import ends
        // up as an empty slot.
        for (TClient &client : config.Clients_List)
            client.Rules_List = QList<TRule>(TClient::RuleSlots);
        // used marks, per client, the slots already filled by this import. previous holds the last
        // slot placed for each client and starts at 0.
        QVector<QVector<bool>> used(config.Clients_List.size());
        QVector<int> previous(config.Clients_List.size(), 0);
        for (int i = 0; i < rows.size(); ++i) {
            // The client must already exist: an import never adds clients. A refusal returns with
            // the earlier rows already written into config.
            const int c = numberIn(rows[i].client, int(config.Clients_List.size()));
            if (c == 0)
                return CsvRowRefusal{i, QStringLiteral("Client"),
                                     QStringLiteral("\"%1\" is not the number of a client (1 to "
                                                    "%2)")
                                         .arg(MessageText::quoted(rows[i].client))
                                         .arg(config.Clients_List.size())};
            QList<TRule> &rules = config.Clients_List[c - 1].Rules_List;
            // If the old list held more than RuleSlots rules, slots up to its old size stay
            // addressable.
            const int last = std::max<int>(TClient::RuleSlots, before[c - 1].Rules_List.size());
            // An empty Rule cell takes the slot after the client's previous row in this import.
            // Rows "1, 5" and then "1, empty" place the second rule in slot 6. A first row with an
            // empty Rule cell goes to slot 1.
            int s = previous[c - 1] + 1;
            if (!rows[i].slot.isEmpty()) {
                s = numberIn(rows[i].slot, last);
                if (s == 0)
                    return CsvRowRefusal{i, QStringLiteral("Rule"),
                                         QStringLiteral("\"%1\" is not a rule row (1 to %2)")
                                             .arg(MessageText::quoted(rows[i].slot))
                                             .arg(last)};
            } else if (s > last) {
                return CsvRowRefusal{i, QStringLiteral("Rule"),
                                     QStringLiteral("client %1 holds %2 rules").arg(c).arg(last)};
            }
            QVector<bool> &taken = used[c - 1];
            // taken grows on demand, and its new entries are false.
            if (taken.size() < s)
                taken.resize(s);
            // A duplicate is refused however the slot was reached. Rows with Rule 2, then Rule 1,
            // then an empty Rule give slot 2 twice, and the third row is refused.
            if (taken[s - 1])
                return CsvRowRefusal{
                    i, QStringLiteral("Rule"),
                    QStringLiteral("rule %1 of client %2 is given twice").arg(s).arg(c)};
            taken[s - 1] = true;
            previous[c - 1] = s;
            // The list only needs to grow when s exceeds RuleSlots, which the bound above allows.
            while (rules.size() < s)
                rules.append(TRule());
            TRule rule = rows[i].rule;
            // The headers and parameters belong to the row, not to the file.
            if (s - 1 < before[c - 1].Rules_List.size()) {
                rule.Headers_List = before[c - 1].Rules_List[s - 1].Headers_List;
                rule.Parameters_List = before[c - 1].Rules_List[s - 1].Parameters_List;
            }
            rules[s - 1] = rule;
        }
        return CsvRowRefusal{};
    };
    csv.check = [language](const HttpRestClientConfig &c) {
        // Runs after the whole import is placed, so rules are judged as the editor would judge
        // them on OK.
        return checkClientRules(c, *language);
    };
    return csv;
}

// --- REST client headers and parameters ---

struct HeaderRow {
    // client, slot and list are held as trimmed text; entry is the header or parameter itself.
    QString client, slot, list;
    THeaderParam entry;
    bool operator==(const HeaderRow &o) const
    {
        return client == o.client && slot == o.slot && list == o.list && entry == o.entry;
    }
};

// HeaderList and ParameterList are the two values of the List column. place files any text other
// than HeaderList under parameters.
const QString HeaderList = QStringLiteral("Header");
const QString ParameterList = QStringLiteral("Parameter");

RecordCsv<HttpRestClientConfig, HeaderRow> clientHeaders(const LanguageTable *language)
{
    RecordCsv<HttpRestClientConfig, HeaderRow> csv;
    csv.name = QStringLiteral("rest-client-headers");
    csv.title = QStringLiteral("REST client headers and parameters");
    // The text helper trims cells on import, while the entry helper keeps the key, value and
    // mnemonic exactly as given.
    const auto text = [](const char *key, QString HeaderRow::*field, QStringList allowed = {}) {
        return CsvColumn<HeaderRow>{
            QLatin1String(key), [field](const HeaderRow &r) { return r.*field; },
            [field](HeaderRow &r, const QString &t) { r.*field = t.trimmed(); }, allowed};
    };
    const auto entry = [](const char *key, QString THeaderParam::*field) {
        return CsvColumn<HeaderRow>{QLatin1String(key),
                                    [field](const HeaderRow &r) { return r.entry.*field; },
                                    [field](HeaderRow &r, const QString &t) { r.entry.*field = t; },
                                    {}};
    };
    csv.columns = {text("Client", &HeaderRow::client),
                   text("Rule", &HeaderRow::slot),
                   text("List", &HeaderRow::list, {HeaderList, ParameterList}),
                   {QStringLiteral("Enable"),
                    [](const HeaderRow &r) { return r.entry.FEnable ? YesNo[0] : YesNo[1]; },
                    [](HeaderRow &r, const QString &t) {
                        r.entry.FEnable = RecordCsvSupport::boolValue(t) == 1;
                    },
                    YesNo},
                   entry("Key", &THeaderParam::FKey),
                   entry("Value", &THeaderParam::FValue),
                   entry("Mnemonic", &THeaderParam::FMnemonic)};
    csv.rows = [](const HttpRestClientConfig &config) {
        QVector<HeaderRow> rows;
        for (int c = 0; c < config.Clients_List.size(); ++c) {
            const QList<TRule> &rules = config.Clients_List[c].Rules_List;
            // Every slot is visited, empty ones included. Headers come before parameters, and each
            // list keeps its order, which an import then reproduces.
            for (int s = 0; s < rules.size(); ++s) {
                for (const THeaderParam &h : rules[s].Headers_List)
                    rows.append({QString::number(c + 1), QString::number(s + 1), HeaderList, h});
                for (const THeaderParam &p : rules[s].Parameters_List)
                    rows.append({QString::number(c + 1), QString::number(s + 1), ParameterList, p});
            }
        }
        return rows;
    };
    csv.place = [](HttpRestClientConfig &config, const QVector<HeaderRow> &rows) {
        // Every rule's lists are cleared first, so a rule that the import does not name ends up
        // with no headers or parameters. The rules themselves are untouched.
        for (TClient &client : config.Clients_List)
            for (TRule &rule : client.Rules_List) {
                rule.Headers_List.clear();
                rule.Parameters_List.clear();
            }
        for (int i = 0; i < rows.size(); ++i) {
            const int c = numberIn(rows[i].client, int(config.Clients_List.size()));
            if (c == 0)
                return CsvRowRefusal{i, QStringLiteral("Client"),
                                     QStringLiteral("\"%1\" is not the number of a client (1 to "
                                                    "%2)")
                                         .arg(MessageText::quoted(rows[i].client))
                                         .arg(config.Clients_List.size())};
            QList<TRule> &rules = config.Clients_List[c - 1].Rules_List;
            // The slot is checked against the rule list's current size, so an entry can only go to
            // a rule slot that exists.
            const int s = numberIn(rows[i].slot, int(rules.size()));
            if (s == 0)
                return CsvRowRefusal{i, QStringLiteral("Rule"),
                                     QStringLiteral("\"%1\" is not a rule row (1 to %2)")
                                         .arg(MessageText::quoted(rows[i].slot))
                                         .arg(rules.size())};
            // The dialog ends a list at its first entry without a key.
            if (rows[i].entry.FKey.trimmed().isEmpty())
                return CsvRowRefusal{i, QStringLiteral("Key"), QStringLiteral("the key is empty")};
            TRule &rule = rules[s - 1];
            (rows[i].list == HeaderList ? rule.Headers_List : rule.Parameters_List)
                .append(rows[i].entry);
        }
        return CsvRowRefusal{};
    };
    csv.check = [language](const HttpRestClientConfig &config) {
        // The lists as their dialog would check them, then the rules.
        for (int c = 0; c < config.Clients_List.size(); ++c) {
            const QList<TRule> &rules = config.Clients_List[c].Rules_List;
            for (int s = 0; s < rules.size(); ++s)
                for (const QString &list : {HeaderList, ParameterList}) {
                    // Each list is rebuilt as the rows of its dialog grid, with Enable as Y or N,
                    // and checked with that dialog's check.
                    QList<HeaderParamRow> rows;
                    for (const THeaderParam &p :
                         list == HeaderList ? rules[s].Headers_List : rules[s].Parameters_List)
                        rows.append(
                            {p.FEnable ? YesNo[0] : YesNo[1], p.FKey, p.FValue, p.FMnemonic});
                    const QString failure = checkHeaderParamRows(rows, *language);
                    if (!failure.isEmpty())
                        return QStringLiteral("Client %1, rule %2, %3 list: ")
                                   .arg(c + 1)
                                   .arg(s + 1)
                                   .arg(list)
                               + failure;
                }
        }
        return checkClientRules(config, *language);
    };
    return csv;
}

} // namespace

namespace RestCsvTables {

QVector<CsvTableOps<HttpRestServerRules>> server(const LanguageTable &language)
{
    // The server offers one table, while the client below offers two: rules first, then headers
    // and parameters.
    return {serverRules(&language).ops()};
}

QVector<CsvTableOps<HttpRestClientConfig>> client(const LanguageTable &language)
{
    return {clientRules(&language).ops(), clientHeaders(&language).ops()};
}

QVector<CsvTableHandle> projectTables(const Workspace &workspace, const ProductIdentity &product,
                                      const LanguageTable &language)
{
    // A product that is in both families gets all three tables; a product in neither gets an empty
    // list.
    QVector<CsvTableHandle> tables;
    if (product.isRestServerFamily())
        tables += bindCsvFileTables<HttpRestServerRules>(
            workspace.File_HTTP_REST_Server, server(language),
            [](const QString &path, HttpRestServerRules *rules) {
                HttpRestServerLoad load = Load_HTTP_REST_Server(path);
                *rules = load.rules;
                return load.error;
            },
            [](const HttpRestServerRules &rules, const QString &path, QString *error) {
                return Save_HTTP_REST_Server(rules, path, error);
            });
    if (product.isRestClientFamily())
        tables += bindCsvFileTables<HttpRestClientConfig>(
            workspace.File_HTTP_REST_Client, client(language),
            [](const QString &path, HttpRestClientConfig *config) {
                HttpRestClientLoad load = Load_HTTP_REST_Client_Configuration(path);
                *config = load.config;
                return load.error;
            },
            [](const HttpRestClientConfig &config, const QString &path, QString *error) {
                return Save_HTTP_REST_Client_Configuration(config, path, error);
            });
    return tables;
}

} // namespace RestCsvTables
