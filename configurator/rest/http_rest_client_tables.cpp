#include "http_rest_client_tables.h"

#include "language_table.h"
#include "string_table_model.h"

namespace HttpRestClientTables {

namespace {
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
    QStringList headers;
    for (int c = 0; c < table.columns(); ++c)
        headers << t.at(firstHeader + c);
    table.setHeaders(headers);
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
    for (int c = ClientURL; c < ClientColumns; ++c)
        table.setColumnReadOnly(c, true);
    ShowClientsTable(table, {});
}

void setClientsTexts(StringTableModel &table, const LanguageTable &language)
{
    applyTexts(table, language, 3122, 3145);
}

void Erase_Table_Clients(StringTableModel &table)
{
    table.beginUpdate();
    table.clearCellAttributes();
    table.resetRows();
    table.endUpdate();
}

void ShowClientsTable(StringTableModel &table, const QList<TClient> &clients)
{
    table.beginUpdate();
    table.setRowCount(qMax(1, int(clients.size())) + 1);
    Erase_Table_Clients(table);
    if (clients.isEmpty())
        table.setCellReadOnly(1, ClientEnable, true);
    for (int i = 0; i < clients.size(); ++i) {
        const TClient &c = clients[i];
        table.setRowCells(i + 1, {yn(c.FEnable), c.FURL, yn(c.FEnableTLS), c.FServerCert,
                                  c.FClientCert, c.FClientKey, c.FClientKeyPass, c.FMnemonic});
    }
    table.endUpdate();
}

// --- Rules ---

void setupRulesTable(StringTableModel &table, int productType)
{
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
    table.setColumnList(RuleTemplate, {QStringLiteral("$VALUE$")},
                        StringTableModel::Editor::TextWithList);
    table.setColumnHidden(RuleOnCommand, productType == 222);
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

void ShowRulesTable(StringTableModel &table, const TClient *client)
{
    table.beginUpdate();
    Erase_Table_Rules(table);
    if (client) {
        const int shown = qMin(int(client->Rules_List.size()), table.rows() - 1);
        for (int s = 0; s < shown; ++s) {
            const TRule &r = client->Rules_List[s];
            table.setRowCells(s + 1,
                              {yn(r.FEnable), r.FReadOpt, r.FMethod, r.FPath, r.GetHeaders(),
                               r.GetParameters(), r.FTimeOut, yn(r.FOnChange), yn(r.FOnCommand),
                               yn(r.FOnTimer), r.FTime, r.FTemplate, r.FMnemonic});
        }
    }
    table.endUpdate();
}

void Save_Rules(const StringTableModel &table, TClient &client)
{
    const int shown = qMin(int(client.Rules_List.size()), table.rows() - 1);
    for (int s = 0; s < shown; ++s) {
        const int row = s + 1;
        TRule &r = client.Rules_List[s];
        r.FEnable = table.cell(row, RuleEnable) == Y;
        r.FReadOpt = table.cell(row, RuleReadWrite);
        r.FMethod = table.cell(row, RuleMethod);
        r.FPath = table.cell(row, RulePath);
        r.FTimeOut = table.cell(row, RuleTimeOut);
        r.FOnChange = table.cell(row, RuleOnChange) == Y;
        r.FOnCommand = table.cell(row, RuleOnCommand) == Y;
        r.FOnTimer = table.cell(row, RuleOnTimer) == Y;
        r.FTime = table.cell(row, RuleTime);
        r.FTemplate = table.cell(row, RuleTemplate);
        r.FMnemonic = table.cell(row, RuleMnemonic);
    }
}

// --- Headers and parameters ---

QStringList headerKeys()
{
    return {QStringLiteral("Content-Type"), QStringLiteral("Content-Length"),
            QStringLiteral("Host"),         QStringLiteral("User-Agent"),
            QStringLiteral("Accept"),       QStringLiteral("Accept-Encoding"),
            QStringLiteral("Connection")};
}

void setupHeaderParamsTable(StringTableModel &table)
{
    table.setRowCount(HeaderParamRows);
    table.setColumnCount(HpColumns);
    table.setCheckBoxColumn(HpEnable);
    table.setColumnDefault(HpEnable, Y);
    Erase_Table(table);
}

void setHeaderParamsMode(StringTableModel &table, const LanguageTable &language, bool headers)
{
    if (headers)
        table.setColumnList(HpKey, headerKeys(), StringTableModel::Editor::TextWithList);
    else
        table.setColumnList(HpKey, {}, StringTableModel::Editor::Text);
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
    for (int r = 1; r < table.rows(); ++r)
        rows.append({table.cell(r, HpEnable), table.cell(r, HpKey), table.cell(r, HpValue),
                     table.cell(r, HpMnemonic)});
    return rows;
}

} // namespace HttpRestClientTables
