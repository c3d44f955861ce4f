/*
 * Builds a dialog with a clients table above a rules table in a vertical splitter, and sends every
 * edit through one HttpRestClientEditor, m_editor, which holds the configuration and the copied
 * rule. The rules table shows the rules of the client in m_rulesClient and edits them in place.
 * Each step that reshapes the client list therefore calls detachRules first, then redraws the
 * clients and reselects a row; the reselect calls ShowRulesTable, which attaches the rules again.
 * Each non-spontaneous show reloads the file and rebuilds both tables. OK commits, checks and
 * saves, and reject asks before edits are dropped.
 */
#include "http_rest_client_dialog.h"
#include "named_button_widget.h"

#include "app_context.h"
#include "editor_save.h"
#include "http_rest_client_add_modify_dialog.h"
#include "http_rest_client_header_params_dialog.h"
#include "http_rest_client_tables.h"
#include "rest_csv_tables.h"
#include "rest_editor_states.h"
#include "screen_fit_widget.h"
#include "string_grid_view.h"
#include "string_table_model.h"
#include "table_tools_widget.h"
#include "title_panel_widget.h"
#include "topic_template_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QSplitter>
#include <QVBoxLayout>

namespace Tables = HttpRestClientTables;

namespace {
constexpr int ClientWidth = 1150;
constexpr int ClientHeight = 700;

// Makes a bold label that can be found by its object name; it starts without text, because
// Set_Lang fills it in once every widget exists.
QLabel *areaTitle(const char *name, QWidget *parent)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    QFont bold = l->font();
    bold.setBold(true);
    l->setFont(bold);
    return l;
}
} // namespace

// When a template dialog is passed in, it is used as it is; otherwise one is created with this
// dialog as parent, like the add/modify and header-parameter dialogs.
TFHTTPREST_Client::TFHTTPREST_Client(AppContext &ctx, QWidget *parent,
                                     TFTopicTemplate *topicTemplate)
    : QDialog(parent)
    , m_ctx(ctx)
    , m_addModify(new TFHTTPREST_Client_Add_Modify(ctx, this))
    , m_headerParams(new TFHTTPREST_Client_Header_Params(ctx, this))
    , m_topicTemplate(topicTemplate ? topicTemplate : new TFTopicTemplate(ctx, this))
    , m_clientsTable(new StringTableModel(this))
    , m_rulesTable(new HttpRestClientTables::RulesTableModel(Tables::RuleRows - 1,
                                                             Tables::RuleColumns, this))
{
    setObjectName(QStringLiteral("TFHTTPREST_Client"));
    // Narrower than the design when the screen is: the tables scroll.
    setMinimumSize(ScreenFit::EditorMinimumWidth, ScreenFit::EditorMinimumHeight);
    ScreenFit::resizeWithin(this, {ClientWidth, ClientHeight});
    m_title = new TitlePanel(this, ClientWidth);
    m_title->setCode(ctx.product.Software_Code());
    m_title->setFixedHeight(TitlePanel::Height);

    // Clients area: title, Add / Modify / Delete, the clients table.
    auto *clientsArea = new QWidget;
    clientsArea->setObjectName(QStringLiteral("P_Clients"));
    L_Clients_List = areaTitle("L_Clients_List", clientsArea);
    Btn_Add_Client = namedButton("Btn_Add_Client", clientsArea, 90);
    Btn_Modify_Client = namedButton("Btn_Modify_Client", clientsArea, 90);
    Btn_Delete_Client = namedButton("Btn_Delete_Client", clientsArea, 90);
    connect(Btn_Add_Client, &QPushButton::clicked, this, &TFHTTPREST_Client::Add_Client);
    connect(Btn_Modify_Client, &QPushButton::clicked, this, &TFHTTPREST_Client::Modify_Client);
    connect(Btn_Delete_Client, &QPushButton::clicked, this, &TFHTTPREST_Client::Delete_Client);
    Tables::setupClientsTable(*m_clientsTable);
    ACG_Client = new StringGridView(clientsArea);
    ACG_Client->setObjectName(QStringLiteral("ACG_Client"));
    ACG_Client->setTableModel(m_clientsTable);
    ACG_Client->setOptionFlags(&ctx.workspace.Enable_Jump_Field_Tables,
                               &ctx.workspace.Enable_Double_Click_Auto_Size);
    ACG_Client->setRowSelection(true);
    ACG_Client->setCellColumnWidths({40, 55, 260, 40, 150, 150, 130, 140, 150});
    // The column is dropped: only a change of client row matters for which rules are shown.
    connect(ACG_Client, &StringGridView::currentCellChanged, this,
            [this](int row, int) { onClientCellChanged(row); });
    // Edits typed into the clients grid reach the configuration only through onClientCellEdited,
    // which handles just the Enable column.
    connect(m_clientsTable, &StringTableModel::cellEdited, this,
            &TFHTTPREST_Client::onClientCellEdited);
    auto *clientsHead = new QHBoxLayout;
    clientsHead->addWidget(L_Clients_List);
    clientsHead->addStretch();
    clientsHead->addWidget(Btn_Add_Client);
    clientsHead->addWidget(Btn_Modify_Client);
    clientsHead->addWidget(Btn_Delete_Client);
    auto *clientsLayout = new QVBoxLayout(clientsArea);
    clientsLayout->setContentsMargins(0, 0, 0, 0);
    clientsLayout->addLayout(clientsHead);
    clientsLayout->addWidget(ACG_Client);

    // Rules area: title and the rules table of the selected client.
    auto *rulesArea = new QWidget;
    rulesArea->setObjectName(QStringLiteral("P_Rules"));
    L_Rules_List = areaTitle("L_Rules_List", rulesArea);
    Tables::setupRulesTable(*m_rulesTable, ctx.product.type());
    ACG_Rules = new StringGridView(rulesArea);
    ACG_Rules->setObjectName(QStringLiteral("ACG_Rules"));
    ACG_Rules->setTableModel(m_rulesTable);
    ACG_Rules->setOptionFlags(&ctx.workspace.Enable_Jump_Field_Tables,
                              &ctx.workspace.Enable_Double_Click_Auto_Size);
    ACG_Rules->setCellColumnWidths({40, 50, 75, 65, 140, 125, 125, 75, 70, 60, 65, 65, 110, 100});
    // Headers, parameters and template are lists or long text, so a double-click on them opens a
    // dialog through onRulesDoubleClick instead of editing the cell.
    for (int c : {Tables::RuleHeaders, Tables::RuleParameters, Tables::RuleTemplate})
        ACG_Rules->setDoubleClickEdits(c, false);
    connect(ACG_Rules, &StringGridView::cellDoubleClicked, this,
            &TFHTTPREST_Client::onRulesDoubleClick);
    auto *rulesLayout = new QVBoxLayout(rulesArea);
    rulesLayout->setContentsMargins(0, 0, 0, 0);
    rulesLayout->addWidget(L_Rules_List);
    rulesLayout->addWidget(ACG_Rules);

    Splitter = new QSplitter(Qt::Vertical, this);
    Splitter->setObjectName(QStringLiteral("Splitter"));
    // Neither area can be dragged shut, so both tables stay reachable.
    Splitter->setChildrenCollapsible(false);
    Splitter->addWidget(clientsArea);
    Splitter->addWidget(rulesArea);
    Splitter->setSizes({190, 400});

    buildButtons();
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {Btn_Delete_Row, Btn_Insert_Row, Btn_Copy_Row, Btn_Paste_Row})
        buttons->addWidget(b);
    addOkCancel(buttons, Btn_OK, Btn_Cancel);

    auto *body = new QVBoxLayout;
    body->setContentsMargins(8, 8, 8, 8);
    body->addWidget(Splitter, 1);
    // Undo, redo and CSV export and import of the rules and their headers.
    auto *tools = new TableToolsWidget(*ctx.messages, this);
    // The CSV files of a project are looked for in its folder.
    tools->setStartFolder([&ctx] { return ctx.workspace.Path_Project; });
    // Undo, redo and CSV import restore m_editor.config as a whole. The first lambda then drops
    // the rules table's hold on the old client list, redraws the clients and reselects the current
    // row so the rules are attached again. The other two lambdas normalise configurations and
    // compare them.
    tools->bind<HttpRestClientConfig>(
        &m_editor.config,
        [this] {
            detachRules();
            ShowClientsTable();
            selectClientRow(ACG_Client->currentCellRow());
        },
        [](HttpRestClientConfig &c) { RestEditorStates::normalise(c); },
        [](const HttpRestClientConfig &a, const HttpRestClientConfig &b) {
            return RestEditorStates::same(a, b);
        });
    tools->watch(m_clientsTable);
    tools->watch(m_rulesTable);
    tools->setCommitEdits([this] { ACG_Rules->commitEdit(); });
    // The CSV tables write into the same m_editor.config as the grids, so an import goes through
    // the same restore path.
    tools->setTables(bindCsvTables(&m_editor.config, RestCsvTables::client(ctx.language)));
    body->addWidget(tools);
    body->addLayout(buttons);
    m_title->placeAbove(body);

    // Runs last because it sets the text of every button, label and table built above.
    Set_Lang();
}

TFHTTPREST_Client::~TFHTTPREST_Client()
{
    // The tables lose the focus while the dialog is torn down; nothing may
    // reach the half-destroyed dialog then.
    for (QObject *sender : {static_cast<QObject *>(ACG_Client), static_cast<QObject *>(ACG_Rules),
                            static_cast<QObject *>(m_clientsTable)})
        disconnect(sender, nullptr, this, nullptr);
}

// Copy Row passes false for redraw because copying changes no shown rule; the other three row
// buttons redraw the rules table when their operation succeeds.
void TFHTTPREST_Client::buildButtons()
{
    Btn_OK = namedButton("Btn_OK", this, 90);
    Btn_Cancel = namedButton("Btn_Cancel", this, 90);
    Btn_Delete_Row = namedButton("Btn_Delete_Row", this, 90);
    Btn_Insert_Row = namedButton("Btn_Insert_Row", this, 90);
    Btn_Copy_Row = namedButton("Btn_Copy_Row", this, 90);
    Btn_Paste_Row = namedButton("Btn_Paste_Row", this, 90);
    connect(Btn_OK, &QPushButton::clicked, this, &TFHTTPREST_Client::Btn_OKClick);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(Btn_Delete_Row, &QPushButton::clicked, this,
            [this] { ruleOperation(&HttpRestClientEditor::deleteRule, true); });
    connect(Btn_Insert_Row, &QPushButton::clicked, this,
            [this] { ruleOperation(&HttpRestClientEditor::insertRule, true); });
    connect(Btn_Copy_Row, &QPushButton::clicked, this,
            [this] { ruleOperation(&HttpRestClientEditor::copyRule, false); });
    connect(Btn_Paste_Row, &QPushButton::clicked, this,
            [this] { ruleOperation(&HttpRestClientEditor::pasteRule, true); });
}

void TFHTTPREST_Client::Set_Lang()
{
    const LanguageTable &t = m_ctx.language;
    setWindowTitle(t.at(3100));
    m_title->setDescription(t.at(3101));
    // Each button is paired with the language indexes of its text and its tooltip, so one loop
    // sets all nine.
    const struct {
        QPushButton *button;
        int text, tip;
    } buttons[] = {{Btn_OK, 3102, 3108},           {Btn_Cancel, 3103, 3109},
                   {Btn_Delete_Row, 3104, 3110},   {Btn_Insert_Row, 3105, 3111},
                   {Btn_Copy_Row, 3106, 3112},     {Btn_Paste_Row, 3107, 3113},
                   {Btn_Add_Client, 3114, 3117},   {Btn_Modify_Client, 3115, 3118},
                   {Btn_Delete_Client, 3116, 3119}};
    for (const auto &b : buttons) {
        b.button->setText(t.at(b.text));
        b.button->setToolTip(t.at(b.tip));
    }
    L_Clients_List->setText(t.at(3120));
    L_Rules_List->setText(t.at(3121));
    Tables::setClientsTexts(*m_clientsTable, t);
    Tables::setRulesTexts(*m_rulesTable, t);
}

// --- Opening, loading, saving ---

void TFHTTPREST_Client::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, for example when the window is restored
    // from minimised. Only a show made by the application reloads the file, so restoring the
    // window keeps the edits.
    if (!event->spontaneous())
        FormShow();
}

void TFHTTPREST_Client::FormShow()
{
    // The rules table is detached before the client list is erased and reloaded beneath it.
    detachRules();
    Tables::Erase_Table_Clients(*m_clientsTable);
    m_editor.clear();
    Load_HTTP_REST_Client_Configuration();
    ShowClientsTable();
    // Row 1 is the first client, because row 0 of the clients grid is its header.
    selectClientRow(1);
    ACG_Rules->setCurrentCell(1, Tables::RuleEnable);
}

void TFHTTPREST_Client::Load_HTTP_REST_Client_Configuration()
{
    // m_editor.load clears the editor first, and that includes the copied rule.
    const QString error = m_editor.load(m_ctx.workspace.File_HTTP_REST_Client);
    // The dialog still opens with what was read before the error; saving
    // then asks before the file is replaced by that part.
    m_loadFailed = !error.isEmpty();
    // The flag is kept for the save, where EditorSave::save receives it.
    if (m_loadFailed)
        m_ctx.messages->error(error);
}

bool TFHTTPREST_Client::Save_HTTP_REST_Client_Configuration()
{
    // Only Outcome::Saved counts as success. Any other outcome returns false, so Btn_OKClick does
    // not accept and the dialog stays open.
    return EditorSave::save(m_loadFailed, *m_ctx.messages, m_ctx.language,
                            [this](QString *error) {
                                return m_editor.save(m_ctx.workspace.File_HTTP_REST_Client, error);
                            })
           == EditorSave::Outcome::Saved;
}

bool TFHTTPREST_Client::Check_Data()
{
    const QString failure = checkClientRules(m_editor.config, m_ctx.language);
    if (failure.isEmpty())
        return true;
    m_ctx.messages->error(failure);
    return false;
}

void TFHTTPREST_Client::Btn_OKClick()
{
    // A cell still being typed in belongs to the rules too.
    ACG_Rules->commitEdit();
    // The check runs before the save, so a configuration that fails checkClientRules is never
    // written; the dialog then stays open with the message shown.
    if (Check_Data() && Save_HTTP_REST_Client_Configuration())
        accept();
}

void TFHTTPREST_Client::reject()
{
    // A cell still being typed in counts as an edit too.
    ACG_Rules->commitEdit();
    ACG_Client->commitEdit();
    // Both grids are committed first, so changed() also sees a half-typed cell. The question
    // reuses the Cancel button's tooltip text with a question mark added. Answering No keeps the
    // dialog open, and a dialog that is not visible closes without asking.
    if (isVisible() && m_editor.changed()
        && !m_ctx.messages->askYesNo(m_ctx.language.at(3109) + QLatin1Char('?')))
        return;
    QDialog::reject();
}

void TFHTTPREST_Client::done(int result)
{
    // accept and reject both end here, so a copied rule never carries over to the next opening.
    m_editor.forgetCopy();
    QDialog::done(result);
}

// --- Tables ---

void TFHTTPREST_Client::ShowClientsTable()
{
    // Rebuilding the table can move the current cell; the flag makes onClientCellChanged ignore
    // the signals that causes.
    m_drawing = true;
    Tables::ShowClientsTable(*m_clientsTable, m_editor.config.Clients_List);
    m_drawing = false;
}

void TFHTTPREST_Client::ShowRulesTable()
{
    // A pending cell edit is committed into the previous client's rules before the table switches
    // clients.
    ACG_Rules->commitEdit();
    // The shown client is recorded so that ruleOperation and the double-click editors act on the
    // rules actually on screen.
    m_rulesClient = selectedClient();
    Tables::ShowRulesTable(*m_rulesTable, m_editor.client(m_rulesClient));
}

void TFHTTPREST_Client::detachRules()
{
    // The rules table edits the shown client's list in place; it lets go of
    // it before the client list changes shape and the list moves.
    ACG_Rules->commitEdit();
    m_rulesClient = -1;
    Tables::ShowRulesTable(*m_rulesTable, nullptr);
}

int TFHTTPREST_Client::selectedClient() const
{
    const int row = ACG_Client->currentCellRow();
    // Row r maps to client r - 1. For example, row 3 gives client 2 when there are at least three
    // clients; the header row, or a row past the last client, gives -1.
    return m_editor.isClient(row - 1) ? row - 1 : -1;
}

void TFHTTPREST_Client::selectClientRow(int row)
{
    m_drawing = true;
    // The row is clamped between the first data row and the last row of the table, so a row number
    // past the end selects the last row.
    ACG_Client->selectCellRow(qBound(1, row, m_clientsTable->rows() - 1));
    m_drawing = false;
    ShowRulesTable();
}

void TFHTTPREST_Client::onClientCellChanged(int row)
{
    // Moving between columns of the row already shown does not rebuild the rules table, and
    // neither do selection changes made while drawing.
    if (m_drawing || row - 1 == m_rulesClient)
        return;
    ShowRulesTable();
}

void TFHTTPREST_Client::onClientCellEdited(int row, int column)
{
    // Only the Enable checkbox is written back from the grid; the other client fields change only
    // through Modify_Client.
    if (column == Tables::ClientEnable)
        m_editor.setClientEnabled(row - 1, m_clientsTable->isChecked(row, column));
}

// --- Clients ---

void TFHTTPREST_Client::Add_Client()
{
    ACG_Rules->commitEdit();
    if (!m_editor.canAddClient()) {
        // The message is formatted with the client limit.
        m_ctx.messages->error(m_ctx.language.format(3167, {HttpRestClientConfig::MaxClients}));
        return;
    }
    ClientSettings settings; // enabled, everything else empty, no TLS
    // true selects add mode; a cancelled edit leaves the client list untouched.
    if (!m_addModify->edit(settings, true))
        return;
    // Appending can move the client list, so the rules table lets go of it first.
    detachRules();
    const int index = m_editor.addClient(settings);
    ShowClientsTable();
    // The new client's index plus one is its row, because of the header row.
    selectClientRow(index + 1);
}

void TFHTTPREST_Client::Modify_Client()
{
    ACG_Rules->commitEdit();
    const int index = selectedClient();
    if (index < 0)
        return;
    // Nothing is detached here: modifyClient changes the settings in place, and the client list
    // keeps its shape and its rules.
    ClientSettings settings = ClientSettings::of(*m_editor.client(index));
    if (!m_addModify->edit(settings, false))
        return;
    m_editor.modifyClient(index, settings);
    ShowClientsTable();
    selectClientRow(index + 1);
}

void TFHTTPREST_Client::Delete_Client()
{
    ACG_Rules->commitEdit();
    const int index = selectedClient();
    if (index < 0)
        return;
    // Only Yes deletes; No and Cancel both leave the client.
    if (m_ctx.messages->askYesNoCancel(m_ctx.language.at(3166)) != MessageSink::Answer::Yes)
        return;
    detachRules();
    m_editor.deleteClient(index);
    ShowClientsTable();
    // The same row number now holds the client that followed the deleted one, or is clamped by
    // selectClientRow.
    selectClientRow(index + 1);
}

// --- Rules ---

int TFHTTPREST_Client::selectedRuleSlot() const
{
    // Row 0 is the header, so it gives slot -1, which rule() rejects.
    return ACG_Rules->currentCellRow() - 1;
}

void TFHTTPREST_Client::ruleOperation(bool (HttpRestClientEditor::*operation)(int, int),
                                      bool redraw)
{
    ACG_Rules->commitEdit();
    const int client = selectedClient();
    // When the selected client row is not the client whose rules are shown, the operation is
    // skipped, so it never touches rules that are not on screen.
    if (client != m_rulesClient)
        return;
    // The editor method is called through the member pointer, and the table is redrawn only when
    // the operation succeeded and the caller asked for a redraw.
    if ((m_editor.*operation)(client, selectedRuleSlot()) && redraw)
        m_rulesTable->recordsChanged();
}

void TFHTTPREST_Client::onRulesDoubleClick(int row, int column)
{
    if (row < 1)
        return; // the header row: the grid autosizes by the option
    // The row becomes a 0-based slot; the headers flag is true only for the Headers column.
    if (column == Tables::RuleHeaders || column == Tables::RuleParameters)
        editHeaderParams(row - 1, column == Tables::RuleHeaders);
    else if (column == Tables::RuleTemplate)
        editTemplate(row - 1);
}

void TFHTTPREST_Client::editHeaderParams(int slot, bool headers)
{
    ACG_Rules->commitEdit();
    // m_rulesClient is used, so the result goes to the client whose rules were double-clicked.
    const int client = m_rulesClient;
    const TRule *rule = m_editor.rule(client, slot);
    if (!rule)
        return;
    // A copy is edited, so the rule is untouched if the dialog is cancelled.
    QList<THeaderParam> list = headers ? rule->Headers_List : rule->Parameters_List;
    if (!m_headerParams->edit(list, headers))
        return;
    // The rule is looked up again: the list may have moved while the
    // dialog was open.
    if (TRule *target = m_editor.rule(client, slot)) {
        (headers ? target->Headers_List : target->Parameters_List) = list;
        m_rulesTable->recordsChanged();
    }
}

void TFHTTPREST_Client::editTemplate(int slot)
{
    ACG_Rules->commitEdit();
    const int client = m_rulesClient;
    const TRule *rule = m_editor.rule(client, slot);
    if (!rule)
        return;
    // The mode field of the shared template dialog is set on every use, because another editor
    // sharing it may have left a different value.
    m_topicTemplate->TopicTemplate = 1;
    QString text = rule->FTemplate;
    if (!m_topicTemplate->edit(text))
        return;
    // The rule is looked up again after the modal dialog, as in editHeaderParams.
    if (TRule *target = m_editor.rule(client, slot)) {
        target->FTemplate = text;
        m_rulesTable->recordsChanged();
    }
}
