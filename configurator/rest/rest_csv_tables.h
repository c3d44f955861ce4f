#pragma once

#include "csv_table_handle.h"
#include "http_rest_client.h"
#include "http_rest_server.h"

class LanguageTable;
class ProductIdentity;
class Workspace;

// The REST editors' tables as CSV files, keyed by the attribute names of
// their project files, validated by the editors' own OK checks.
//
// "rest-server-rules": Enable, Endpoint, Method, Template, Mnemonic.
// "rest-client-rules": Client (its number in the clients table), Rule (the
// rule's row; empty on import: the row after the client's previous one),
// then the rule's attributes. A rule keeps the headers and parameters of
// the row it lands in, so changing a rule's cells never loses them.
// "rest-client-headers": Client, Rule, List ("Header" or "Parameter"), then
// Enable, Key, Value, Mnemonic; importing replaces every rule's lists.
namespace RestCsvTables {

QVector<CsvTableOps<HttpRestServerRules>> server(const LanguageTable &language);
QVector<CsvTableOps<HttpRestClientConfig>> client(const LanguageTable &language);

// The tables of the project's files that the product has.
QVector<CsvTableHandle> projectTables(const Workspace &workspace, const ProductIdentity &product,
                                      const LanguageTable &language);

} // namespace RestCsvTables
