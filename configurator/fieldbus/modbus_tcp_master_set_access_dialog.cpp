/*
 * Builds the access-table dialog: two grids on tabs, each showing a ModbusAccessTable that edits
 * the vectors of m_config directly, plus row buttons, a tool strip, and OK and Cancel. Each
 * non-spontaneous show reloads the file into m_config and re-points both tables at it, so unsaved
 * edits from before are gone. Every button first commits the cell being typed, then works on the
 * table of the current tab. OK checks both tables, asks about a partly read file and the data map,
 * then saves. The tool strip's undo and CSV import replace m_config and re-point the tables
 * through the callback bound in the constructor.
 */
#include "modbus_tcp_master_set_access_dialog.h"
#include "named_button_widget.h"

#include "app_context.h"
#include "fieldbus_csv_tables.h"
#include "modbus_tcp_master_checks.h"
#include "modbus_tcp_master_tables.h"
#include "row_operations.h"
#include "screen_fit_widget.h"
#include "string_grid_view.h"
#include "table_tools_widget.h"
#include "title_panel_widget.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
constexpr int ClientWidth = 1150;
constexpr int ClientHeight = 620;

StringGridView *grid(const char *name, ModbusAccessTable *table, AppContext &ctx)
{
    auto *view = new StringGridView;
    view->setObjectName(QLatin1String(name));
    view->setTableModel(table);
    view->setOptionFlags(&ctx.workspace.Enable_Jump_Field_Tables,
                         &ctx.workspace.Enable_Double_Click_Auto_Size);
    // Widths come from the table kind, since the read and write tables have different column
    // counts.
    view->setCellColumnWidths(ModbusAccessTable::columnWidths(table->isWrite()));
    return view;
}
} // namespace

TFModbus_TCP_Master_Set_Access::TFModbus_TCP_Master_Set_Access(AppContext &ctx, QWidget *parent)
    : QDialog(parent)
    , m_ctx(ctx)
    , m_readTable(new ModbusAccessTable(false, this))
    , m_writeTable(new ModbusAccessTable(true, this))
{
    setObjectName(QStringLiteral("TFModbus_TCP_Master_Set_Access"));
    // Narrower than the design when the screen is: the tables scroll.
    setMinimumWidth(ScreenFit::EditorMinimumWidth);
    ScreenFit::resizeWithin(this, {ClientWidth, ClientHeight});
    m_title = new TitlePanel(this, ClientWidth);
    m_title->setCode(ctx.product.Software_Code());
    m_title->setFixedHeight(TitlePanel::Height);

    // The tables hold pointers into m_config, so m_config must stay in place for the dialog's
    // life; FormShow and the tool strip re-point them after replacing it.
    m_readTable->showRecords(&m_config.read);
    m_writeTable->showRecords(&m_config.write);
    ACG_Modbus_Read = grid("ACG_Modbus_Read", m_readTable, ctx);
    ACG_Modbus_Write = grid("ACG_Modbus_Write", m_writeTable, ctx);
    PC_Modbus = new QTabWidget(this);
    PC_Modbus->setObjectName(QStringLiteral("PC_Modbus"));
    // Tab captions are left empty here and filled by Set_Lang.
    PC_Modbus->addTab(ACG_Modbus_Read, QString());
    PC_Modbus->addTab(ACG_Modbus_Write, QString());

    Btn_OK = namedButton("Btn_OK", this, 90);
    Btn_Cancel = namedButton("Btn_Cancel", this, 90);
    Btn_DelRow = namedButton("Btn_DelRow", this, 90);
    Btn_InsRow = namedButton("Btn_InsRow", this, 90);
    Btn_CopyRow = namedButton("Btn_CopyRow", this, 90);
    Btn_PasteRow = namedButton("Btn_PasteRow", this, 90);
    Btn_Data_Map = namedButton("Btn_Data_Map", this, 90);
    connect(Btn_Data_Map, &QPushButton::clicked, this, [this] {
        // Pending typing is committed so the data map sees the current cell text.
        commitEdits();
        m_ctx.dataMap.open(this);
    });
    connect(Btn_OK, &QPushButton::clicked, this, &TFModbus_TCP_Master_Set_Access::Btn_OKClick);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(Btn_DelRow, &QPushButton::clicked, this,
            &TFModbus_TCP_Master_Set_Access::Btn_DelRowClick);
    connect(Btn_InsRow, &QPushButton::clicked, this,
            &TFModbus_TCP_Master_Set_Access::Btn_InsRowClick);
    connect(Btn_CopyRow, &QPushButton::clicked, this,
            &TFModbus_TCP_Master_Set_Access::Btn_CopyRowClick);
    connect(Btn_PasteRow, &QPushButton::clicked, this,
            &TFModbus_TCP_Master_Set_Access::Btn_PasteRowClick);

    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {Btn_DelRow, Btn_InsRow, Btn_CopyRow, Btn_PasteRow})
        buttons->addWidget(b);
    buttons->addWidget(Btn_Data_Map);
    addOkCancel(buttons, Btn_OK, Btn_Cancel);
    auto *body = new QVBoxLayout;
    body->setContentsMargins(8, 8, 8, 8);
    body->addWidget(PC_Modbus, 1);
    // Undo, redo and CSV export and import of both tables.
    auto *tools = new TableToolsWidget(*ctx.messages, this);
    // The CSV files of a project are looked for in its folder.
    tools->setStartFolder([&ctx] { return ctx.workspace.Path_Project; });
    m_tools = tools;
    // After undo or a CSV import replaces m_config, this callback gives both tables the new
    // vectors.
    tools->bind<ModbusTcpMasterConfig>(&m_config, [this] {
        m_readTable->showRecords(&m_config.read);
        m_writeTable->showRecords(&m_config.write);
    });
    tools->watch(m_readTable);
    tools->watch(m_writeTable);
    tools->setCommitEdits([this] { commitEdits(); });
    tools->setTables(bindCsvTables(&m_config, FieldbusCsvTables::modbus(ctx.language)));
    body->addWidget(tools);
    body->addLayout(buttons);
    m_title->placeAbove(body);

    // Called last, once every widget it labels exists.
    Set_Lang();
}

TFModbus_TCP_Master_Set_Access::~TFModbus_TCP_Master_Set_Access() = default;

void TFModbus_TCP_Master_Set_Access::Set_Lang()
{
    const LanguageTable &t = m_ctx.language;
    setWindowTitle(t.at(2300));
    m_title->setDescription(t.at(2301));
    PC_Modbus->setTabText(0, t.at(2306));
    PC_Modbus->setTabText(1, t.at(2307));
    // Each button's caption and the language entry number of its tooltip.
    const struct {
        QPushButton *button;
        QString text;
        int tip;
    } buttons[] = {{Btn_OK, t.at(2302), 2363},
                   {Btn_Cancel, t.at(2303), 2364},
                   {Btn_DelRow, t.at(2304), 2365},
                   {Btn_InsRow, t.at(2305), 2366},
                   // These two captions have no entry of their own.
                   {Btn_CopyRow, QStringLiteral("Copy Row"), 2367},
                   {Btn_PasteRow, QStringLiteral("Paste Row"), 2368}};
    for (const auto &b : buttons) {
        b.button->setText(b.text);
        b.button->setToolTip(t.at(b.tip));
    }
    // The tables set their own column headers and header tips.
    m_readTable->setTexts(t);
    m_writeTable->setTexts(t);
    // No language entry: the caption of every editor's data map button.
    Btn_Data_Map->setText(QStringLiteral("Data Map"));
    Btn_Data_Map->setToolTip(QStringLiteral("How the rows share the gateway's internal arrays"));
}

void TFModbus_TCP_Master_Set_Access::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous shows come from the window system, such as restoring a minimised window. Only
    // shows the program asks for reload the file, so the other kind keeps the edits.
    if (!event->spontaneous())
        FormShow();
}

void TFModbus_TCP_Master_Set_Access::FormShow()
{
    ModbusTcpMasterLoad load =
        Load_ModbusTCPM_SetAccess(m_ctx.workspace.File_ModbusTCPM_SetAccess, m_readTable->topics());
    m_config = std::move(load.config);
    // Re-pointing is needed because assigning m_config replaced the vectors the tables were
    // showing.
    m_readTable->showRecords(&m_config.read);
    m_writeTable->showRecords(&m_config.write);
    m_loadError = load.error;
    PC_Modbus->setCurrentIndex(0);
    // Row 1 is the first request row; each table's cursor starts in its Enable column.
    ACG_Modbus_Read->setCurrentCell(1, ModbusAccessTable::R_Enable);
    ACG_Modbus_Write->setCurrentCell(1, ModbusAccessTable::W_Enable);
    // A row copied during an earlier showing cannot be pasted.
    Do_Copy_Read = false;
    Do_Copy_Write = false;
    // The button is hidden when no data map can be opened.
    Btn_Data_Map->setVisible(m_ctx.dataMap.available());
    // The dialog still opens with what was read before the error.
    if (!m_loadError.isEmpty())
        m_ctx.messages->error(m_loadError);
}

bool TFModbus_TCP_Master_Set_Access::showsWritePage() const
{
    // Page 0 is the read table and page 1 the write table, in the order the constructor added
    // them.
    return PC_Modbus->currentIndex() == 1;
}

StringGridView *TFModbus_TCP_Master_Set_Access::visibleGrid() const
{
    return showsWritePage() ? ACG_Modbus_Write : ACG_Modbus_Read;
}

ModbusAccessTable *TFModbus_TCP_Master_Set_Access::visibleTable() const
{
    return showsWritePage() ? m_writeTable : m_readTable;
}

void TFModbus_TCP_Master_Set_Access::commitEdits()
{
    // A cell still being typed in belongs to the requests too.
    ACG_Modbus_Read->commitEdit();
    ACG_Modbus_Write->commitEdit();
}

bool TFModbus_TCP_Master_Set_Access::Controllo_dati()
{
    ModbusCheckOptions options;
    // Column visibility is taken from the read table only and applies to the checks of both
    // tables.
    options.positionShown = !m_readTable->isColumnHidden(ModbusAccessTable::R_Position);
    options.topicShown = !m_readTable->isColumnHidden(ModbusAccessTable::R_Topic);
    options.topics = m_readTable->topics();
    const QString failure = ::Controllo_dati(m_config, m_ctx.language, options);
    if (failure.isEmpty())
        return true;
    m_ctx.messages->error(failure);
    return false;
}

void TFModbus_TCP_Master_Set_Access::Btn_OKClick()
{
    commitEdits();
    // A failed check leaves the dialog open, with the message already shown.
    if (!Controllo_dati())
        return;
    // The file could not be read whole: saving replaces what was not shown.
    if (!m_loadError.isEmpty()
        && !m_ctx.messages->askYesNo(m_loadError + QLatin1Char('\n') + m_ctx.language.at(1303)))
        return;
    // Any refusal, here or earlier, keeps the dialog open and writes nothing.
    if (!m_ctx.dataMap.confirmSave(this, *m_ctx.messages))
        return;
    QString error;
    if (!Save_ModbusTCPM_SetAccess(m_config, m_ctx.workspace.File_ModbusTCPM_SetAccess, &error)) {
        m_ctx.messages->error(error);
        return;
    }
    m_loadError.clear();
    accept();
}

void TFModbus_TCP_Master_Set_Access::selectRow(bool write, int row)
{
    // The tab is switched first so the selection lands in the grid that is shown.
    PC_Modbus->setCurrentIndex(write ? 1 : 0);
    (write ? ACG_Modbus_Write : ACG_Modbus_Read)->selectCellRow(row);
}

void TFModbus_TCP_Master_Set_Access::Btn_DelRowClick()
{
    commitEdits();
    const int row = visibleGrid()->currentCellRow();
    // Nothing happens when no request row is current; the question names the row number.
    if (row < 1)
        return;
    if (m_ctx.messages->askYesNo(m_ctx.language.at(2361) + QString::number(row)))
        RowOperations::deleteRow(*visibleTable(), row);
}

void TFModbus_TCP_Master_Set_Access::Btn_InsRowClick()
{
    commitEdits();
    RowOperations::insertRow(*visibleTable(), visibleGrid()->currentCellRow(), true);
}

void TFModbus_TCP_Master_Set_Access::Btn_CopyRowClick()
{
    commitEdits();
    if (!RowOperations::copyRow(*visibleTable(), visibleGrid()->currentCellRow(), m_ctx.clipboard))
        return;
    // The flags change only when the copy succeeded. Exactly one is then set, so a copy from the
    // other table turns off paste in this one.
    Do_Copy_Read = !showsWritePage();
    Do_Copy_Write = showsWritePage();
}

void TFModbus_TCP_Master_Set_Access::Btn_PasteRowClick()
{
    commitEdits();
    // The flag of the visible table tells pasteRow whether that table holds a copied row.
    const bool copied = showsWritePage() ? Do_Copy_Write : Do_Copy_Read;
    RowOperations::pasteRow(*visibleTable(), visibleGrid()->currentCellRow(), copied,
                            m_ctx.clipboard, *m_ctx.messages, m_ctx.language);
}

void TFModbus_TCP_Master_Set_Access::reject()
{
    // While hidden, or before the tool strip exists, the dialog closes without asking. Otherwise
    // the tool strip may refuse, and it is given Cancel's tooltip text.
    if (isVisible() && m_tools && !m_tools->mayDiscard(Btn_Cancel->toolTip()))
        return;
    QDialog::reject();
}
