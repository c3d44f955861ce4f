/*
 * Dialog that edits the HTTP/REST server rules held in m_rules, shown through an
 * HttpRestServerTable model in a grid view. It has row buttons and a TableToolsWidget for undo,
 * redo and CSV. Each non-spontaneous show reloads the file. OK commits the pending edit,
 * validates, asks before overwriting a file that was only partly read, saves and accepts. Every
 * row button commits the cell being typed in first, so the operation sees the typed text. Cancel
 * goes through reject, which may ask before edits are discarded.
 */
#include "http_rest_server_dialog.h"
#include "named_button_widget.h"

#include "app_context.h"
#include "http_rest_server_checks.h"
#include "http_rest_server_table.h"
#include "rest_csv_tables.h"
#include "row_operations.h"
#include "screen_fit_widget.h"
#include "string_grid_view.h"
#include "table_tools_widget.h"
#include "title_panel_widget.h"
#include "topic_template_dialog.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {
constexpr int ClientWidth = 1150;
constexpr int ClientHeight = 600;

} // namespace

TFHTTPREST_Server::TFHTTPREST_Server(AppContext &ctx, QWidget *parent,
                                     TFTopicTemplate *topicTemplate)
    : QDialog(parent)
    , m_ctx(ctx)
    , m_topicTemplate(topicTemplate ? topicTemplate : new TFTopicTemplate(ctx, this))
    , m_table(new HttpRestServerTable(this))
{
    setObjectName(QStringLiteral("TFHTTPREST_Server"));
    // Narrower than the design when the screen is: the table scrolls.
    setMinimumWidth(ScreenFit::EditorMinimumWidth);
    ScreenFit::resizeWithin(this, {ClientWidth, ClientHeight});
    m_title = new TitlePanel(this, ClientWidth);
    m_title->setCode(ctx.product.Software_Code());
    m_title->setFixedHeight(TitlePanel::Height);

    // The model holds a pointer to m_rules.table, so any later replacement of m_rules must be
    // followed by another showRecords, as FormShow and the tools callback do.
    m_table->showRecords(&m_rules.table);
    ACG_HTTP_REST = new StringGridView(this);
    ACG_HTTP_REST->setObjectName(QStringLiteral("ACG_HTTP_REST"));
    ACG_HTTP_REST->setTableModel(m_table);
    ACG_HTTP_REST->setOptionFlags(&ctx.workspace.Enable_Jump_Field_Tables,
                                  &ctx.workspace.Enable_Double_Click_Auto_Size);
    ACG_HTTP_REST->setCellColumnWidths(HttpRestServerTable::columnWidths());
    // Double-clicking a Template cell does not edit in place; the slot opens the template dialog
    // instead.
    ACG_HTTP_REST->setDoubleClickEdits(HttpRestServerTable::Template, false);
    connect(ACG_HTTP_REST, &StringGridView::cellDoubleClicked, this,
            &TFHTTPREST_Server::ACG_HTTP_RESTDblClickCell);

    Btn_OK = namedButton("Btn_OK", this, 90);
    Btn_Cancel = namedButton("Btn_Cancel", this, 90);
    Btn_DelRow = namedButton("Btn_DelRow", this, 90);
    Btn_InsRow = namedButton("Btn_InsRow", this, 90);
    Btn_CopyRow = namedButton("Btn_CopyRow", this, 90);
    Btn_PasteRow = namedButton("Btn_PasteRow", this, 90);
    connect(Btn_OK, &QPushButton::clicked, this, &TFHTTPREST_Server::Btn_OKClick);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(Btn_DelRow, &QPushButton::clicked, this, &TFHTTPREST_Server::Btn_DelRowClick);
    connect(Btn_InsRow, &QPushButton::clicked, this, &TFHTTPREST_Server::Btn_InsRowClick);
    connect(Btn_CopyRow, &QPushButton::clicked, this, &TFHTTPREST_Server::Btn_CopyRowClick);
    connect(Btn_PasteRow, &QPushButton::clicked, this, &TFHTTPREST_Server::Btn_PasteRowClick);

    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {Btn_DelRow, Btn_InsRow, Btn_CopyRow, Btn_PasteRow})
        buttons->addWidget(b);
    addOkCancel(buttons, Btn_OK, Btn_Cancel);
    auto *body = new QVBoxLayout;
    body->setContentsMargins(8, 8, 8, 8);
    body->addWidget(ACG_HTTP_REST, 1);
    // Undo, redo and CSV export and import of the rules.
    auto *tools = new TableToolsWidget(*ctx.messages, this);
    // The CSV files of a project are looked for in its folder.
    tools->setStartFolder([&ctx] { return ctx.workspace.Path_Project; });
    m_tools = tools;
    // Undo, redo and CSV import replace m_rules, so the callback points the table at the new table
    // vector.
    tools->bind<HttpRestServerRules>(&m_rules, [this] { m_table->showRecords(&m_rules.table); });
    tools->watch(m_table);
    // The tools commit a pending cell edit before acting, so typed text is not lost or applied
    // twice.
    tools->setCommitEdits([this] { ACG_HTTP_REST->commitEdit(); });
    tools->setTables(bindCsvTables(&m_rules, RestCsvTables::server(ctx.language)));
    body->addWidget(tools);
    body->addLayout(buttons);
    m_title->placeAbove(body);

    // Called last because it sets texts on the buttons and the table model created above.
    Set_Lang();
}

TFHTTPREST_Server::~TFHTTPREST_Server()
{
    // Cuts the grid's signals to this dialog, so no cell double-click reaches the slots while
    // members are torn down.
    disconnect(ACG_HTTP_REST, nullptr, this, nullptr);
}

void TFHTTPREST_Server::Set_Lang()
{
    const LanguageTable &t = m_ctx.language;
    // Title 2500 and description 2501; each button's tip id is its text id plus 6.
    setWindowTitle(t.at(2500));
    m_title->setDescription(t.at(2501));
    const struct {
        QPushButton *button;
        int text, tip;
    } buttons[] = {{Btn_OK, 2502, 2508},     {Btn_Cancel, 2503, 2509},  {Btn_DelRow, 2504, 2510},
                   {Btn_InsRow, 2505, 2511}, {Btn_CopyRow, 2506, 2512}, {Btn_PasteRow, 2507, 2513}};
    for (const auto &b : buttons) {
        b.button->setText(t.at(b.text));
        b.button->setToolTip(t.at(b.tip));
    }
    m_table->setTexts(t);
}

void TFHTTPREST_Server::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only program-driven shows reload. A spontaneous show from the window system keeps the
    // current edits.
    if (!event->spontaneous())
        FormShow();
}

void TFHTTPREST_Server::FormShow()
{
    HttpRestServerLoad load = Load_HTTP_REST_Server(m_ctx.workspace.File_HTTP_REST_Server);
    // m_rules is replaced, so the table is pointed at it again.
    m_rules = std::move(load.rules);
    m_table->showRecords(&m_rules.table);
    m_loadError = load.error;
    // Paste stays refused until a row has been copied during this showing.
    Do_Copy = false;
    ACG_HTTP_REST->setCurrentCell(1, HttpRestServerTable::Enable);
    // The dialog still opens with the rows read before the error.
    if (!m_loadError.isEmpty())
        m_ctx.messages->error(m_loadError);
}

bool TFHTTPREST_Server::Controllo_dati()
{
    // The global qualifier reaches the free check, which this member's name hides.
    const QString failure = ::Controllo_dati(m_rules, m_ctx.language);
    if (failure.isEmpty())
        return true;
    m_ctx.messages->error(failure);
    return false;
}

void TFHTTPREST_Server::Btn_OKClick()
{
    // A cell still being typed in belongs to the rules too.
    ACG_HTTP_REST->commitEdit();
    if (!Controllo_dati())
        return;
    // The file could not be read whole: saving replaces what was not shown.
    if (!m_loadError.isEmpty()
        && !m_ctx.messages->askYesNo(m_loadError + QLatin1Char('\n') + m_ctx.language.at(1303)))
        return;
    QString error;
    if (!Save_HTTP_REST_Server(m_rules, m_ctx.workspace.File_HTTP_REST_Server, &error)) {
        m_ctx.messages->error(error);
        return;
    }
    // The file now holds the rules, so later saves no longer ask.
    m_loadError.clear();
    accept();
}

int TFHTTPREST_Server::currentRow() const
{
    return ACG_HTTP_REST->currentCellRow();
}

void TFHTTPREST_Server::Btn_DelRowClick()
{
    ACG_HTTP_REST->commitEdit();
    const int row = currentRow();
    // Row 0 is the header; a negative row means no current cell.
    if (row < 1)
        return;
    if (m_ctx.messages->askYesNo(m_ctx.language.format(2529, {row})))
        RowOperations::deleteRow(*m_table, row);
}

void TFHTTPREST_Server::Btn_InsRowClick()
{
    ACG_HTTP_REST->commitEdit();
    RowOperations::insertRow(*m_table, currentRow(), true);
}

void TFHTTPREST_Server::Btn_CopyRowClick()
{
    ACG_HTTP_REST->commitEdit();
    // Paste is allowed only after a copy that succeeded.
    if (RowOperations::copyRow(*m_table, currentRow(), m_ctx.clipboard))
        Do_Copy = true;
}

void TFHTTPREST_Server::Btn_PasteRowClick()
{
    ACG_HTTP_REST->commitEdit();
    RowOperations::pasteRow(*m_table, currentRow(), Do_Copy, m_ctx.clipboard, *m_ctx.messages,
                            m_ctx.language);
}

void TFHTTPREST_Server::ACG_HTTP_RESTDblClickCell(int row, int column)
{
    // The header row autosizes through the grid's own option.
    if (row < 1 || column != HttpRestServerTable::Template)
        return;
    ACG_HTTP_REST->commitEdit();
    m_topicTemplate->TopicTemplate = 1;
    QString text = m_table->cell(row, column);
    // The cell changes only when the template dialog is confirmed.
    if (m_topicTemplate->edit(text))
        m_table->setCell(row, column, text);
}

void TFHTTPREST_Server::reject()
{
    // A hidden dialog closes at once. Otherwise the tools may ask, with the Cancel tip text,
    // whether unsaved changes may be dropped.
    if (isVisible() && m_tools && !m_tools->mayDiscard(Btn_Cancel->toolTip()))
        return;
    QDialog::reject();
}
