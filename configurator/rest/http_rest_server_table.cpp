/*
 * Builds the model of the REST server rules table: each column after the row number is bound to a
 * TServerRule field, Enable is a checkbox that defaults to "Y", Method offers GET and POST, and
 * template cells get their own background.
 */
#include "http_rest_server_table.h"

#include "language_table.h"

HttpRestServerTable::HttpRestServerTable(QObject *parent)
    : RecordTableModel<TServerRule>(HttpRestServerRules::TableRows, Columns, parent)
{
    bindColumn(Enable, &TServerRule::fEnable);
    bindColumn(Endpoint, &TServerRule::fEndpoint);
    bindColumn(Method, &TServerRule::fMethod);
    bindColumn(Template, &TServerRule::fTemplate);
    bindColumn(Mnemonic, &TServerRule::fMnemonic);
    setCheckBoxColumn(Enable);
    setColumnDefault(Enable, QStringLiteral("Y"));
    setColumnList(Method, {QStringLiteral("GET"), QStringLiteral("POST")});
    setColumnColor(Template, rgbFromBgr(TemplateColourBgr));
    numberRows();
}

void HttpRestServerTable::setTexts(const LanguageTable &t)
{
    QStringList headers;
    for (int c = 0; c < Columns; ++c)
        headers << t.at(2514 + c);
    setHeaders(headers);
    for (int c = Enable; c < Columns; ++c)
        setHeaderTip(c, t.at(2520 + c - Enable));
}
