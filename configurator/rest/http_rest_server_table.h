#pragma once

#include "http_rest_server.h"
#include "record_table_model.h"

class LanguageTable;

// The rules table of the REST server editor (ACG_HTTP_REST): 512 rows over
// the table rules, one column per field. Cell addressing as in the model:
// row 0 the header, column 0 the row number.
class HttpRestServerTable : public RecordTableModel<TServerRule>
{
public:
    enum Column { N, Enable, Endpoint, Method, Template, Mnemonic, Columns };

    explicit HttpRestServerTable(QObject *parent = nullptr);

    // Headers (2514-2519) and header hints of columns 1 to 5 (2520-2524).
    void setTexts(const LanguageTable &language);

    // Pixel widths of columns 0 to 5.
    static QList<int> columnWidths() { return {40, 50, 300, 80, 450, 200}; }
    // Background of the template cells (colour value 11075583, light yellow).
    static constexpr quint32 TemplateColourBgr = 11075583;
};
