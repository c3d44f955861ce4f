#pragma once

#include "http_rest_client.h"

#include <QDialog>

class TableToolsWidget;

struct AppContext;
class QPushButton;
class StringGridView;
class StringTableModel;
class TitlePanel;

// Edits the headers or the query parameters of one REST client rule in a
// table of 512 rows (Enable, Key, Value, Mnemonic).
class TFHTTPREST_Client_Header_Params : public QDialog
{
    Q_OBJECT
public:
    explicit TFHTTPREST_Client_Header_Params(AppContext &ctx, QWidget *parent = nullptr);
    ~TFHTTPREST_Client_Header_Params() override;

    // Header mode (true) or parameter mode; set by edit().
    bool Headers = true;

    // Shows the entries modally; on OK the list is rebuilt from the rows up
    // to the first one without a key and true is returned.
    bool edit(QList<THeaderParam> &entries, bool headers);

    // Puts the entries into the table for the mode (what edit() does before
    // showing); tests use it with a non-modal show.
    void prepare(const QList<THeaderParam> &entries, bool headers);
    // The entries as the rows stand now.
    QList<THeaderParam> entries() const;

    bool Check_Data();
    void Set_Lang();

    StringTableModel *table() const { return m_table; }

    // Cancel and Escape: asks before dropping changes.
    void reject() override;

private:
    void applyMode();
    void Btn_OKClick();

    AppContext &m_ctx;
    StringTableModel *m_table;
    TitlePanel *m_title;
    StringGridView *ACG;
    QPushButton *Btn_OK;
    QPushButton *Btn_Cancel;
    TableToolsWidget *m_tools = nullptr;
};
