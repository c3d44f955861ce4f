/*
 * Builds a fixed-size dialog with one grid of header or parameter entries, whose titles and column
 * texts follow the Headers flag. edit() fills the table through prepare, runs the dialog modally
 * and, on OK, rebuilds the entry list from the rows. OK first commits the cell being typed and
 * runs the row checks. Cancel asks the tools widget before changes are dropped. Undo and redo work
 * on snapshots of the data rows as lists of cell texts.
 */
#include "http_rest_client_header_params_dialog.h"
#include "named_button_widget.h"

#include "app_context.h"
#include "http_rest_client_checks.h"
#include "http_rest_client_tables.h"
#include "string_grid_view.h"
#include "string_table_model.h"
#include "table_tools_widget.h"
#include "title_panel_widget.h"

#include <QPushButton>

namespace Tables = HttpRestClientTables;

namespace {
constexpr int ClientWidth = 830;
constexpr int ClientHeight = 337;
constexpr int ButtonRow = 44;
} // namespace

TFHTTPREST_Client_Header_Params::TFHTTPREST_Client_Header_Params(AppContext &ctx, QWidget *parent)
    : QDialog(parent)
    , m_ctx(ctx)
    , m_table(new StringTableModel(this))
{
    setObjectName(QStringLiteral("TFHTTPREST_Client_Header_Params"));
    setFixedSize(ClientWidth, ClientHeight);
    m_title = new TitlePanel(this, ClientWidth);
    m_title->setCode(ctx.product.Software_Code());

    Tables::setupHeaderParamsTable(*m_table);
    ACG = new StringGridView(this);
    ACG->setObjectName(QStringLiteral("ACG"));
    ACG->setTableModel(m_table);
    ACG->setOptionFlags(&ctx.workspace.Enable_Jump_Field_Tables,
                        &ctx.workspace.Enable_Double_Click_Auto_Size);
    const int top = TitlePanel::Height + 8;
    // The grid runs from just below the title down to 44 pixels above the bottom, leaving a band
    // for the tools and buttons.
    ACG->setGeometry(8, top, ClientWidth - 16, ClientHeight - top - ButtonRow);
    ACG->setCellColumnWidths({40, 60, 220, 270, 200});

    // Undo and redo of the cells.
    auto *tools = new TableToolsWidget(*ctx.messages, this);
    // The CSV files of a project are looked for in its folder.
    tools->setStartFolder([&ctx] { return ctx.workspace.Path_Project; });
    // Kept so that reject can ask it whether changes may be discarded.
    m_tools = tools;
    // y = 337 - 36 = 301 and a height of 28 end the row at 329, 8 pixels above the bottom edge.
    tools->setGeometry(8, ClientHeight - 36, 240, 28);
    tools->track<QVector<QStringList>>(
        [this] {
            QVector<QStringList> cells;
            // Row 0 is the header, so table row r is stored at index r - 1.
            for (int row = 1; row < m_table->rows(); ++row)
                cells.append(m_table->rowCells(row));
            return cells;
        },
        [this](const QVector<QStringList> &cells) {
            m_table->beginUpdate();
            // The loop stops at whichever ends first, the table or the snapshot; beginUpdate and
            // endUpdate group the row writes.
            for (int row = 1; row < m_table->rows() && row <= cells.size(); ++row)
                m_table->setRowCells(row, cells[row - 1]);
            m_table->endUpdate();
        });
    tools->watch(m_table);
    tools->setCommitEdits([this] { ACG->commitEdit(); });

    Btn_OK = new QPushButton(this);
    Btn_OK->setObjectName(QStringLiteral("Btn_OK"));
    // x = 830 - 8 - 200 - 8 = 614 puts OK to the left of Cancel, which sits at 830 - 8 - 100 =
    // 722.
    Btn_OK->setGeometry(ClientWidth - 8 - 2 * 100 - 8, ClientHeight - 36, 100, 28);
    connect(Btn_OK, &QPushButton::clicked, this, &TFHTTPREST_Client_Header_Params::Btn_OKClick);
    Btn_Cancel = new QPushButton(this);
    Btn_Cancel->setObjectName(QStringLiteral("Btn_Cancel"));
    Btn_Cancel->setGeometry(ClientWidth - 8 - 100, ClientHeight - 36, 100, 28);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    orderOkCancel(Btn_OK, Btn_Cancel);
    // Enter belongs to the table (it may move the cursor), never to OK.
    for (QPushButton *b : {Btn_OK, Btn_Cancel}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    Set_Lang();
}

TFHTTPREST_Client_Header_Params::~TFHTTPREST_Client_Header_Params() = default;

void TFHTTPREST_Client_Header_Params::Set_Lang()
{
    const LanguageTable &t = m_ctx.language;
    Btn_OK->setText(t.at(3004));
    Btn_OK->setToolTip(t.at(3006));
    Btn_Cancel->setText(t.at(3005));
    Btn_Cancel->setToolTip(t.at(3007));
    // The titles and column texts depend on the mode, so a language change also has to reapply it.
    applyMode();
}

void TFHTTPREST_Client_Header_Params::applyMode()
{
    const LanguageTable &t = m_ctx.language;
    setWindowTitle(t.at(Headers ? 3000 : 3001));
    m_title->setDescription(t.at(Headers ? 3002 : 3003));
    Tables::setHeaderParamsMode(*m_table, t, Headers);
}

void TFHTTPREST_Client_Header_Params::prepare(const QList<THeaderParam> &entries, bool headers)
{
    // The flag is set before applyMode so the titles match the list being shown.
    Headers = headers;
    applyMode();
    Tables::showHeaderParams(*m_table, entries);
    // The cursor starts on the first data row, in the Enable column.
    ACG->setCurrentCell(1, Tables::HpEnable);
}

QList<THeaderParam> TFHTTPREST_Client_Header_Params::entries() const
{
    return headerParamsFromRows(Tables::headerParamRows(*m_table));
}

bool TFHTTPREST_Client_Header_Params::edit(QList<THeaderParam> &entries, bool headers)
{
    prepare(entries, headers);
    if (exec() != QDialog::Accepted)
        return false;
    // The caller's list is replaced only on Accepted; a cancelled dialog leaves it as it was.
    entries = this->entries();
    return true;
}

bool TFHTTPREST_Client_Header_Params::Check_Data()
{
    // The rows are checked as the table holds them, before they are turned into entries.
    const QString failure = checkHeaderParamRows(Tables::headerParamRows(*m_table), m_ctx.language);
    if (failure.isEmpty())
        return true;
    m_ctx.messages->error(failure);
    return false;
}

void TFHTTPREST_Client_Header_Params::Btn_OKClick()
{
    // Without this commit, the cell still being typed would be missed by both the check and
    // entries().
    ACG->commitEdit();
    if (Check_Data())
        accept();
}

void TFHTTPREST_Client_Header_Params::reject()
{
    // m_tools is null only before the constructor sets it; a dialog that is not visible closes
    // without asking.
    if (isVisible() && m_tools && !m_tools->mayDiscard(Btn_Cancel->toolTip()))
        return;
    QDialog::reject();
}
