#pragma once

#include "http_rest_client.h"
#include "http_rest_client_checks.h"
#include "record_table_model.h"

#include <QStringList>

class LanguageTable;
class StringTableModel;

// The three tables of the REST client editor as StringTableModels: their
// shape, editors and texts, how the records are drawn into them and how
// the rules and the headers/parameters are read back. Cell addressing as in
// the model: row 0 the header, column 0 the row number.
namespace HttpRestClientTables {

// --- Clients table (ACG_Client): one row per client, only Enable editable.
enum ClientColumn {
    ClientN,
    ClientEnable,
    ClientURL,
    ClientTLS,
    ClientServerCert,
    ClientClientCert,
    ClientClientKey,
    ClientKeyPass,
    ClientMnemonic,
    ClientColumns
};
void setupClientsTable(StringTableModel &table);
void setClientsTexts(StringTableModel &table, const LanguageTable &language);
// One row per client; with no client one empty row ("N" in Enable and TLS)
// whose Enable cannot be changed.
void ShowClientsTable(StringTableModel &table, const QList<TClient> &clients);
void Erase_Table_Clients(StringTableModel &table);

// --- Rules table (ACG_Rules): 512 rows, rule slot r - 1 in row r, edited in
// place in the shown client's rule list.
enum RuleColumn {
    RuleN,
    RuleEnable,
    RuleReadWrite,
    RuleMethod,
    RulePath,
    RuleHeaders,
    RuleParameters,
    RuleTimeOut,
    RuleOnChange,
    RuleOnCommand,
    RuleOnTimer,
    RuleTime,
    RuleTemplate,
    RuleMnemonic,
    RuleColumns
};
constexpr int RuleRows = TClient::RuleSlots + 1;
using RulesTableModel = RecordTableModel<TRule>;
// The OnCMD column is hidden for types whose rules are not sent on command;
// the column stays bound, so the loaded value survives. The headers and
// parameters columns show the lists' text form and are never written from
// the table (they are edited in their own dialog).
void setupRulesTable(RulesTableModel &table, int productType);
void setRulesTexts(StringTableModel &table, const LanguageTable &language);
// Cleared rows: "Y" in Enable, "N" in the triggers, empty elsewhere.
void Erase_Table_Rules(StringTableModel &table);
// Shows and edits the client's first 512 slots (the slots past them stay
// as they are); null shows cleared rows that belong to no client.
void ShowRulesTable(RulesTableModel &table, TClient *client);

// --- Headers / parameters table (ACG): 512 rows of Enable, Key, Value,
// Mnemonic.
enum HeaderParamColumn { HpN, HpEnable, HpKey, HpValue, HpMnemonic, HpColumns };
constexpr int HeaderParamRows = 513;
QStringList headerKeys();
void setupHeaderParamsTable(StringTableModel &table);
// Header mode offers the usual header names for the key; parameters take a
// plain key. Headers and tips follow the mode.
void setHeaderParamsMode(StringTableModel &table, const LanguageTable &language, bool headers);
// Every row: Enable "Y", the other cells empty.
void Erase_Table(StringTableModel &table);
void showHeaderParams(StringTableModel &table, const QList<THeaderParam> &entries);
QList<HeaderParamRow> headerParamRows(const StringTableModel &table);

} // namespace HttpRestClientTables
