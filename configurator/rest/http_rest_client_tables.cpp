/*
 * Sets up and fills the REST client editor's three tables: clients, rules, and headers/parameters.
 * Each table has a setup function that fixes its shape, check-box columns, defaults and editors,
 * and a texts function that takes its headers and tips from the language table. Each also has an
 * erase function and a show function that draws records into rows 1 and up. The rules table is a
 * RecordTableModel bound column by column to TRule fields, so edits land in the shown client's
 * rule list. Header/parameter rows are read back as plain text by headerParamRows.
 */
#include "http_rest_client_tables.h"

#include "language_table.h"
#include "product_catalogue.h"
#include "string_table_model.h"

namespace HttpRestClientTables {

namespace {
// Text form of a check-box cell; only this exact text counts as checked when rule flags are read
// back.
const QString Y = QStringLiteral("Y");
const QString N = QStringLiteral("N");

QString yn(bool value)
{
    return value ? Y : N;
}

// Header texts from consecutive entries, column 0 first; tips from
// `firstTip` on for columns 1 and up.
void applyTexts(StringTableModel &table, const LanguageTable &t, int firstHeader, int firstTip)
{
    // Column c takes entry firstHeader + c. The clients table has 9 columns, so with firstHeader
    // 3122 they get entries 3122 to 3130, and the rules table continues at 3131.
    QStringList headers;
    for (int c = 0; c < table.columns(); ++c)
        headers << t.at(firstHeader + c);
    table.setHeaders(headers);
    // Column 0, the row number, gets no tip, so tips start at firstTip for column 1. For clients,
    // columns 1 to 8 get 3145 to 3152.
    for (int c = 1; c < table.columns(); ++c)
        table.setHeaderTip(c, t.at(firstTip + c - 1));
}
} // namespace

// --- Clients ---

void setupClientsTable(StringTableModel &table)
{
    table.setColumnCount(ClientColumns);
    table.setCheckBoxColumn(ClientEnable);
    table.setColumnDefault(ClientEnable, N);
    table.setColumnDefault(ClientTLS, N);
    // Every column from URL to the last is read-only, which leaves Enable as the only cell the
    // user can change.
    for (int c = ClientURL; c < ClientColumns; ++c)
        table.setColumnReadOnly(c, true);
    // Drawing an empty list leaves the header plus one empty row, so the table is never without a
    // data row.
    ShowClientsTable(table, {});
}

void setClientsTexts(StringTableModel &table, const LanguageTable &language)
{
    applyTexts(table, language, 3122, 3145);
}

void Erase_Table_Clients(StringTableModel &table)
{
    table.beginUpdate();
    // Cell attributes are cleared before the rows are reset, so a read-only Enable cell from an
    // earlier empty showing does not carry over to real clients.
    table.clearCellAttributes();
    table.resetRows();
    table.endUpdate();
}

void ShowClientsTable(StringTableModel &table, const QList<TClient> &clients)
{
    table.beginUpdate();
    // One header row plus at least one data row: no clients gives 2 rows, three clients give 4.
    table.setRowCount(qMax(1, int(clients.size())) + 1);
    Erase_Table_Clients(table);
    // Set after the erase, which would otherwise clear this cell attribute again.
    if (clients.isEmpty())
        table.setCellReadOnly(1, ClientEnable, true);
    for (int i = 0; i < clients.size(); ++i) {
        const TClient &c = clients[i];
        // Cells follow the ClientColumn order from Enable on; bools become "Y"/"N".
        table.setRowCells(i + 1, {yn(c.FEnable), c.FURL, yn(c.FEnableTLS), c.FServerCert,
                                  c.FClientCert, c.FClientKey, c.FClientKeyPass, c.FMnemonic});
    }
    table.endUpdate();
}

// --- Rules ---

namespace {
void bindRules(RulesTableModel &table)
{
    using Getter = RulesTableModel::Getter;
    using Setter = RulesTableModel::Setter;
    // Binds a bool field to a check-box column. The setter stores true only for exact "Y", so any
    // other text, lowercase "y" included, reads as false.
    auto flag = [&table](int column, bool TRule::*field) {
        table.bindColumn(
            column, [field](const TRule &r) { return yn(r.*field); },
            [field](TRule &r, const QString &text) { r.*field = text == Y; });
    };
    flag(RuleEnable, &TRule::FEnable);
    flag(RuleOnChange, &TRule::FOnChange);
    flag(RuleOnCommand, &TRule::FOnCommand);
    flag(RuleOnTimer, &TRule::FOnTimer);
    // Text columns are bound straight to their QString fields.
    table.bindColumn(RuleReadWrite, &TRule::FReadOpt);
    table.bindColumn(RuleMethod, &TRule::FMethod);
    table.bindColumn(RulePath, &TRule::FPath);
    table.bindColumn(RuleTimeOut, &TRule::FTimeOut);
    table.bindColumn(RuleTime, &TRule::FTime);
    table.bindColumn(RuleTemplate, &TRule::FTemplate);
    table.bindColumn(RuleMnemonic, &TRule::FMnemonic);
    // A setter that drops the text, so the table never writes the headers or parameters lists; the
    // getters show their text form.
    const Setter readOnly = [](TRule &, const QString &) {};
    table.bindColumn(RuleHeaders, Getter([](const TRule &r) { return r.GetHeaders(); }), readOnly);
    table.bindColumn(RuleParameters, Getter([](const TRule &r) { return r.GetParameters(); }),
                     readOnly);
}
} // namespace

void setupRulesTable(RulesTableModel &table, int productType)
{
    bindRules(table);
    // Row 0 is the header, so rule slot r - 1 sits in row r.
    table.setRowCount(RuleRows);
    table.setColumnCount(RuleColumns);
    for (int c : {RuleEnable, RuleOnChange, RuleOnCommand, RuleOnTimer})
        table.setCheckBoxColumn(c);
    table.setColumnDefault(RuleEnable, Y);
    for (int c : {RuleOnChange, RuleOnCommand, RuleOnTimer})
        table.setColumnDefault(c, N);
    table.setColumnList(RuleReadWrite, {QStringLiteral("Read"), QStringLiteral("Write")});
    table.setColumnList(RuleMethod, {QStringLiteral("GET"), QStringLiteral("POST")});
    table.setColumnReadOnly(RuleHeaders, true);
    table.setColumnReadOnly(RuleParameters, true);
    // "$VALUE$" is offered from a list, but the editor still accepts any typed text.
    table.setColumnList(RuleTemplate, {QStringLiteral("$VALUE$")},
                        StringTableModel::Editor::TextWithList);
    // Only hidden, not unbound, so a loaded OnCommand value is kept.
    table.setColumnHidden(RuleOnCommand, !ProductIdentity(productType).restClientSendsOnCommand());
    // Leaves the rows cleared to their defaults until a client is shown.
    Erase_Table_Rules(table);
}

void setRulesTexts(StringTableModel &table, const LanguageTable &language)
{
    applyTexts(table, language, 3131, 3153);
}

void Erase_Table_Rules(StringTableModel &table)
{
    table.resetRows();
}

void ShowRulesTable(RulesTableModel &table, TClient *client)
{
    if (client) {
        // The model edits the client's Rules_List in place, so the client must stay alive while it
        // is shown.
        table.showRecords(&client->Rules_List);
        return;
    }
    // Unbinds from any client's list first, so the cleared rows that follow are written into no
    // client.
    table.showRecords(nullptr);
    table.setRecords({});
}

// --- Headers and parameters ---

QStringList headerKeys()
{
    // The header names the key column offers in header mode.
    return {QStringLiteral("Content-Type"), QStringLiteral("Content-Length"),
            QStringLiteral("Host"),         QStringLiteral("User-Agent"),
            QStringLiteral("Accept"),       QStringLiteral("Accept-Encoding"),
            QStringLiteral("Connection")};
}

void setupHeaderParamsTable(StringTableModel &table)
{
    // 513 rows: the header row plus 512 entries.
    table.setRowCount(HeaderParamRows);
    table.setColumnCount(HpColumns);
    table.setCheckBoxColumn(HpEnable);
    table.setColumnDefault(HpEnable, Y);
    Erase_Table(table);
}

void setHeaderParamsMode(StringTableModel &table, const LanguageTable &language, bool headers)
{
    // Parameter mode drops the list and uses a plain text editor, so keys are free text.
    if (headers)
        table.setColumnList(HpKey, headerKeys(), StringTableModel::Editor::TextWithList);
    else
        table.setColumnList(HpKey, {}, StringTableModel::Editor::Text);
    // Header mode takes tips from 3013 to 3016, parameter mode from 3017 to 3020; both use headers
    // 3008 to 3012.
    applyTexts(table, language, 3008, headers ? 3013 : 3017);
}

void Erase_Table(StringTableModel &table)
{
    table.resetRows();
}

void showHeaderParams(StringTableModel &table, const QList<THeaderParam> &entries)
{
    table.beginUpdate();
    Erase_Table(table);
    // Capped at the data rows. With 600 entries and 513 rows, only the first 512 are drawn and the
    // rest are not shown.
    const int shown = qMin(int(entries.size()), table.rows() - 1);
    for (int i = 0; i < shown; ++i) {
        const THeaderParam &p = entries[i];
        table.setRowCells(i + 1, {yn(p.FEnable), p.FKey, p.FValue, p.FMnemonic});
    }
    table.endUpdate();
}

QList<HeaderParamRow> headerParamRows(const StringTableModel &table)
{
    QList<HeaderParamRow> rows;
    // Returns every data row, empty ones included, as raw cell text in table order.
    for (int r = 1; r < table.rows(); ++r)
        rows.append({table.cell(r, HpEnable), table.cell(r, HpKey), table.cell(r, HpValue),
                     table.cell(r, HpMnemonic)});
    return rows;
}

} // namespace HttpRestClientTables
