#pragma once

#include "http_rest_client_editor.h"
#include "record_table_model.h"

#include <QDialog>

struct AppContext;
class QLabel;
class QPushButton;
class QSplitter;
class StringGridView;
class StringTableModel;
class TFHTTPREST_Client_Add_Modify;
class TFHTTPREST_Client_Header_Params;
class TFTopicTemplate;
class TitlePanel;

// The HTTP/REST client editor: the list of clients (one per server URL)
// and, for the selected client, its 512 request rules. Reads and writes
// "HTTP_REST_Client.xml" of the active project; every showing reloads the
// file, so Cancel discards the edits.
class TFHTTPREST_Client : public QDialog
{
    Q_OBJECT
public:
    // The template dialog is shared with the MQTT rules editor (its fields
    // carry over between uses); without one the editor makes its own.
    explicit TFHTTPREST_Client(AppContext &ctx, QWidget *parent = nullptr,
                               TFTopicTemplate *topicTemplate = nullptr);
    ~TFHTTPREST_Client() override;

    TFHTTPREST_Client_Add_Modify *addModifyDialog() const { return m_addModify; }
    TFHTTPREST_Client_Header_Params *headerParamsDialog() const { return m_headerParams; }
    TFTopicTemplate *topicTemplateDialog() const { return m_topicTemplate; }

    // The clients as edited so far; the rules table edits the shown
    // client's rules in place.
    const HttpRestClientConfig &configuration() const { return m_editor.config; }
    bool hasCopiedRule() const { return m_editor.CopyRule.has_value(); }

    void Set_Lang();
    void Load_HTTP_REST_Client_Configuration();
    bool Save_HTTP_REST_Client_Configuration();
    bool Check_Data();
    void ShowClientsTable();
    void ShowRulesTable();
    void Add_Client();
    void Modify_Client();
    void Delete_Client();

    // 0-based client of the selected clients row, -1 without a valid one.
    int selectedClient() const;
    // Selects a clients row (1-based) and shows its rules.
    void selectClientRow(int row);

    void done(int result) override;
    // Cancel, Escape and closing the window: asks before edits are dropped.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormShow();
    void detachRules();
    void buildButtons();
    void onClientCellChanged(int row);
    void onClientCellEdited(int row, int column);
    void onRulesDoubleClick(int row, int column);
    void editHeaderParams(int slot, bool headers);
    void editTemplate(int slot);
    int selectedRuleSlot() const;
    void ruleOperation(bool (HttpRestClientEditor::*operation)(int, int), bool redraw);
    void Btn_OKClick();

    AppContext &m_ctx;
    HttpRestClientEditor m_editor;
    // The client whose rules the rules table shows and edits.
    int m_rulesClient = -1;
    // The file could not be read whole when the dialog opened.
    bool m_loadFailed = false;
    bool m_drawing = false;

    TFHTTPREST_Client_Add_Modify *m_addModify;
    TFHTTPREST_Client_Header_Params *m_headerParams;
    TFTopicTemplate *m_topicTemplate;

    StringTableModel *m_clientsTable;
    RecordTableModel<TRule> *m_rulesTable;
    TitlePanel *m_title;
    QLabel *L_Clients_List;
    QPushButton *Btn_Add_Client;
    QPushButton *Btn_Modify_Client;
    QPushButton *Btn_Delete_Client;
    StringGridView *ACG_Client;
    QSplitter *Splitter;
    QLabel *L_Rules_List;
    StringGridView *ACG_Rules;
    QPushButton *Btn_OK;
    QPushButton *Btn_Cancel;
    QPushButton *Btn_Delete_Row;
    QPushButton *Btn_Insert_Row;
    QPushButton *Btn_Copy_Row;
    QPushButton *Btn_Paste_Row;
};
