#pragma once

#include "http_rest_server.h"

#include <QDialog>

class TableToolsWidget;

struct AppContext;
class HttpRestServerTable;
class QPushButton;
class StringGridView;
class TFTopicTemplate;
class TitlePanel;

// The HTTP/REST server editor: 512 rules (endpoint, method, template) in
// one table, stored in "HTTP_REST_Server.xml" of the active project. Every
// showing reloads the file, so Cancel discards the edits; the table edits
// the rules in place.
class TFHTTPREST_Server : public QDialog
{
    Q_OBJECT
public:
    // The template dialog is the one shared with the other editors; without
    // one the editor makes its own.
    explicit TFHTTPREST_Server(AppContext &ctx, QWidget *parent = nullptr,
                               TFTopicTemplate *topicTemplate = nullptr);
    ~TFHTTPREST_Server() override;

    const HttpRestServerRules &rules() const { return m_rules; }
    bool Do_Copy = false;

    void Set_Lang();
    bool Controllo_dati();

    // Cancel and Escape: asks before dropping changes.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormShow();
    void Btn_OKClick();
    void Btn_DelRowClick();
    void Btn_InsRowClick();
    void Btn_CopyRowClick();
    void Btn_PasteRowClick();
    void ACG_HTTP_RESTDblClickCell(int row, int column);
    int currentRow() const;

    AppContext &m_ctx;
    HttpRestServerRules m_rules;
    // Why the file could not be read whole; OK asks before replacing it.
    QString m_loadError;
    TFTopicTemplate *m_topicTemplate;
    HttpRestServerTable *m_table;

    TitlePanel *m_title;
    StringGridView *ACG_HTTP_REST;
    QPushButton *Btn_OK;
    QPushButton *Btn_Cancel;
    QPushButton *Btn_DelRow;
    QPushButton *Btn_InsRow;
    QPushButton *Btn_CopyRow;
    QPushButton *Btn_PasteRow;
    TableToolsWidget *m_tools = nullptr;
};
