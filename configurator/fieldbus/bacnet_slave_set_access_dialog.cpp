/*
 * Edits the BACnet slave's read and write object lists in two record-backed grids that point
 * straight into m_config, so each cell edit changes m_config at once. Each non-spontaneous showing
 * reloads the project file and the description option into m_config and re-shows both grids over
 * it. OK commits any open cell editor, runs the shared validation, asks about a partly read file
 * and the data map, and only then saves and accepts. A TableToolsWidget bound to m_config adds
 * undo, redo and CSV import and export, and re-shows both grids after it replaces the data. The
 * row buttons act on the grid of the visible page and share the application's row clipboard, with
 * two flags recording which table filled it.
 */
#include "bacnet_slave_set_access_dialog.h"
#include "named_button_widget.h"

#include "app_context.h"
#include "bacnet_eng_unit_dialog.h"
#include "bacnet_slave_checks.h"
#include "fieldbus_csv_tables.h"
#include "fieldbus_editor_states.h"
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

namespace Tables = BacnetSlaveTables;

namespace {
// Minimum and starting client size; the title panel is given the same width.
constexpr int ClientWidth = 850;
constexpr int ClientHeight = 337;

} // namespace

// With a null engUnit the dialog makes its own unit picker, parented to itself; a picker passed in
// is only used. Both models start at the row count without the description option, and FormShow
// resizes them.
TFBACnetSlaveSetAccess::TFBACnetSlaveSetAccess(AppContext &ctx, TFBACnet_Eng_Unit *engUnit,
                                               QWidget *parent)
    : QDialog(parent)
    , m_ctx(ctx)
    , m_engUnit(engUnit ? engUnit : new TFBACnet_Eng_Unit(ctx, this))
    , m_read(new Tables::Model(BacnetSlave::tableRows(false), Tables::Columns, this))
    , m_write(new Tables::Model(BacnetSlave::tableRows(false), Tables::Columns, this))
{
    setObjectName(QStringLiteral("TFBACnetSlaveSetAccess"));
    setMinimumSize(ClientWidth, ClientHeight);
    ScreenFit::resizeWithin(this, {ClientWidth, ClientHeight});
    m_title = new TitlePanel(this, ClientWidth);
    m_title->setCode(ctx.product.Software_Code());
    m_title->setFixedHeight(TitlePanel::Height);

    Tables::setup(*m_read, false);
    Tables::setup(*m_write, true);
    // Binds each grid to its m_config list before the first showing; FormShow reloads m_config and
    // shows the same lists again.
    m_read->showRecords(&m_config.read);
    m_write->showRecords(&m_config.write);

    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    TS_BACnet_in_Read = new QWidget;
    TS_BACnet_in_Read->setObjectName(QStringLiteral("TS_BACnet_in_Read"));
    TS_BACnet_in_Write = new QWidget;
    TS_BACnet_in_Write->setObjectName(QStringLiteral("TS_BACnet_in_Write"));
    ACG_BACnet_in_Read = makeGrid("ACG_BACnet_in_Read", m_read);
    ACG_BACnet_in_Write = makeGrid("ACG_BACnet_in_Write", m_write);
    for (auto [page, grid] : {std::pair{TS_BACnet_in_Read, ACG_BACnet_in_Read},
                              std::pair{TS_BACnet_in_Write, ACG_BACnet_in_Write}}) {
        auto *layout = new QVBoxLayout(page);
        layout->setContentsMargins(2, 2, 2, 2);
        layout->addWidget(grid);
    }
    // The tabs stay untitled until Set_Lang. Index 0 is the read page and index 1 the write page;
    // writePageShown and selectRow depend on this order.
    PageControl->addTab(TS_BACnet_in_Read, QString());
    PageControl->addTab(TS_BACnet_in_Write, QString());
    // A type chosen in the write table proposes its length.
    connect(m_write, &StringTableModel::cellEdited, this, [this](int row, int column) {
        // Only the write table is connected, so a type chosen in the read table never touches its
        // Length.
        if (column == Tables::DataType)
            Tables::applyDefaultLength(*m_write, row);
    });

    bitbtn1 = namedButton("bitbtn1", this);
    Btn_Cancel = namedButton("Btn_Cancel", this);
    Btn_DelRow = namedButton("Btn_DelRow", this);
    Btn_InsRow = namedButton("Btn_InsRow", this);
    Btn_CopyRow = namedButton("Btn_CopyRow", this);
    Btn_PasteRow = namedButton("Btn_PasteRow", this);
    Btn_Data_Map = namedButton("Btn_Data_Map", this);
    // Pending cell text is committed first, so the data map works from what the grids show.
    connect(Btn_Data_Map, &QPushButton::clicked, this, [this] {
        commitEdits();
        m_ctx.dataMap.open(this);
    });
    connect(bitbtn1, &QPushButton::clicked, this, &TFBACnetSlaveSetAccess::bitbtn1Click);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(Btn_DelRow, &QPushButton::clicked, this, &TFBACnetSlaveSetAccess::Btn_DelRow_Click);
    connect(Btn_InsRow, &QPushButton::clicked, this, &TFBACnetSlaveSetAccess::Btn_InsRowClick);
    connect(Btn_CopyRow, &QPushButton::clicked, this, &TFBACnetSlaveSetAccess::Btn_CopyRowClick);
    connect(Btn_PasteRow, &QPushButton::clicked, this, &TFBACnetSlaveSetAccess::Btn_PasteRowClick);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {Btn_DelRow, Btn_InsRow, Btn_CopyRow, Btn_PasteRow})
        buttons->addWidget(b);
    buttons->addWidget(Btn_Data_Map);
    addOkCancel(buttons, bitbtn1, Btn_Cancel);

    auto *body = new QVBoxLayout;
    body->setContentsMargins(8, 4, 8, 8);
    body->addWidget(PageControl, 1);
    // Undo, redo and CSV export and import of both tables.
    auto *tools = new TableToolsWidget(*ctx.messages, this);
    // The CSV files of a project are looked for in its folder.
    tools->setStartFolder([&ctx] { return ctx.workspace.Path_Project; });
    m_tools = tools;
    // After undo or import the tools replace m_config, and the first lambda shows both lists again
    // with the current option. Two states are compared only after normalise drops the trailing
    // blank rows, so padding alone never counts as a change.
    tools->bind<BacnetSlaveConfig>(
        &m_config,
        [this] {
            Tables::show(*m_read, &m_config.read, m_descLenght);
            Tables::show(*m_write, &m_config.write, m_descLenght);
        },
        [](BacnetSlaveConfig &c) { FieldbusEditorStates::normalise(c); },
        [](const BacnetSlaveConfig &a, const BacnetSlaveConfig &b) {
            return FieldbusEditorStates::same(a, b);
        });
    tools->watch(m_read);
    tools->watch(m_write);
    // Lets the tools commit a cell still being typed before they snapshot or export.
    tools->setCommitEdits([this] { commitEdits(); });
    // The CSV tables ask for m_descLenght through a lambda, so an import is limited by the option
    // read at the last showing, not by its value at construction.
    tools->setTables(bindCsvTables(
        &m_config, FieldbusCsvTables::bacnet(ctx.language, [this] { return m_descLenght; })));
    body->addWidget(tools);
    body->addLayout(buttons);
    m_title->placeAbove(body);

    Set_Lang();
}

// m_write is disconnected too because its cellEdited handler uses the dialog.
TFBACnetSlaveSetAccess::~TFBACnetSlaveSetAccess()
{
    // The grids lose the focus while the dialog is torn down; nothing may
    // reach the half-destroyed dialog then.
    for (QObject *sender :
         {static_cast<QObject *>(ACG_BACnet_in_Read), static_cast<QObject *>(ACG_BACnet_in_Write),
          static_cast<QObject *>(m_write)})
        disconnect(sender, nullptr, this, nullptr);
}

StringGridView *TFBACnetSlaveSetAccess::makeGrid(const char *name, Tables::Model *table)
{
    // The grid is created without a parent; the page layout in the constructor takes it over.
    auto *grid = new StringGridView;
    grid->setObjectName(QLatin1String(name));
    grid->setTableModel(table);
    grid->setOptionFlags(&m_ctx.workspace.Enable_Jump_Field_Tables,
                         &m_ctx.workspace.Enable_Double_Click_Auto_Size);
    // Nine widths, one for each column from N to Mnemonic.
    grid->setCellColumnWidths({44, 160, 70, 70, 65, 60, 50, 75, 200});
    // A double click on a unit opens the picker instead of the cell editor.
    grid->setDoubleClickEdits(Tables::EngUnit, false);
    connect(grid, &StringGridView::cellDoubleClicked, this,
            [this, grid](int row, int column) { DblClickCell(grid, row, column); });
    return grid;
}

// Window title 2600, description 2601, button captions 2602 to 2607 and their tooltips 2610 to
// 2615, tabs 2608 and 2609. The Cancel tooltip is also the question reject() passes to mayDiscard.
void TFBACnetSlaveSetAccess::Set_Lang()
{
    const LanguageTable &t = m_ctx.language;
    setWindowTitle(t.at(2600));
    m_title->setDescription(t.at(2601));
    const struct {
        QPushButton *button;
        int text, tip;
    } buttons[] = {{bitbtn1, 2602, 2610},    {Btn_Cancel, 2603, 2611},  {Btn_DelRow, 2604, 2612},
                   {Btn_InsRow, 2605, 2613}, {Btn_CopyRow, 2606, 2614}, {Btn_PasteRow, 2607, 2615}};
    for (const auto &b : buttons) {
        b.button->setText(t.at(b.text));
        b.button->setToolTip(t.at(b.tip));
    }
    PageControl->setTabText(0, t.at(2608));
    PageControl->setTabText(1, t.at(2609));
    Tables::setTexts(*m_read, t, false);
    Tables::setTexts(*m_write, t, true);
    // No language entry: the caption of every editor's data map button.
    Btn_Data_Map->setText(QStringLiteral("Data Map"));
    Btn_Data_Map->setToolTip(QStringLiteral("How the rows share the gateway's internal arrays"));
}

// --- Showing, OK ---

void TFBACnetSlaveSetAccess::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored; skipping them keeps the edits, while show() or exec() reloads.
    if (!event->spontaneous())
        FormShow();
}

// The order matters: the option is read before the tables are shown so they get the right row
// count, and m_config is replaced before show() because the grids point into it. Row 1 is the
// first data row, since row 0 holds the headers.
void TFBACnetSlaveSetAccess::FormShow()
{
    PageControl->setCurrentIndex(0);
    m_descLenght = BacnetSlave::descCharsLimit(m_ctx.workspace.File_ParGen);
    const BacnetSlaveLoad file = Load_BACnet_Slave(m_ctx.workspace.File_BACnet_Slave);
    // The loaded data is kept even when the load reports an error; bitbtn1Click asks before it
    // overwrites such a file.
    m_config = file.config;
    m_loadError = file.error;
    Tables::show(*m_read, &m_config.read, m_descLenght);
    Tables::show(*m_write, &m_config.write, m_descLenght);
    m_copyRead = false;
    m_copyWrite = false;
    Btn_Data_Map->setVisible(m_ctx.dataMap.available());
    ACG_BACnet_in_Read->setCurrentCell(1, Tables::DataType);
    ACG_BACnet_in_Write->setCurrentCell(1, Tables::DataType);
    ACG_BACnet_in_Read->scrollToTop();
    ACG_BACnet_in_Write->scrollToTop();
    // The dialog still opens with what was read before the error.
    if (!m_loadError.isEmpty())
        m_ctx.messages->error(m_loadError);
}

void TFBACnetSlaveSetAccess::commitEdits()
{
    ACG_BACnet_in_Read->commitEdit();
    ACG_BACnet_in_Write->commitEdit();
}

// Validates the grid text including any cell still being edited; an empty message means the data
// may be saved.
bool TFBACnetSlaveSetAccess::Controllo_dati()
{
    commitEdits();
    const QString failure =
        BacnetSlaveChecks::Controllo_dati(m_config, m_descLenght, m_ctx.language);
    if (failure.isEmpty())
        return true;
    m_ctx.messages->error(failure);
    return false;
}

// OK handler. It validates, asks when the file was read only in part, lets the data map confirm,
// then saves. A refusal or a failed save keeps the dialog open with its edits; accept() runs only
// after a successful save.
void TFBACnetSlaveSetAccess::bitbtn1Click()
{
    if (!Controllo_dati())
        return;
    // A file that was not read whole would lose what was not shown.
    if (!m_loadError.isEmpty()
        && !m_ctx.messages->askYesNo(m_ctx.workspace.File_BACnet_Slave + QStringLiteral("\n")
                                     + m_loadError
                                     + QStringLiteral("\n\nThe file was not read whole. Replace "
                                                      "it with the rows shown?")))
        return;
    if (!m_ctx.dataMap.confirmSave(this, *m_ctx.messages))
        return;
    QString error;
    if (!Save_BACnet_Slave(m_config, m_ctx.workspace.File_BACnet_Slave, &error)) {
        m_ctx.messages->error(error);
        return;
    }
    accept();
}

// Switches the page first, so the row selected is in the visible grid.
void TFBACnetSlaveSetAccess::selectRow(bool write, int row)
{
    PageControl->setCurrentIndex(write ? 1 : 0);
    (write ? ACG_BACnet_in_Write : ACG_BACnet_in_Read)->selectCellRow(row);
}

// Every close, by OK or Cancel, clears both copy flags, so the next session starts with neither
// table marked as the clipboard's source.
void TFBACnetSlaveSetAccess::done(int result)
{
    m_copyRead = false;
    m_copyWrite = false;
    QDialog::done(result);
}

// --- Row buttons, on the table of the visible page ---

bool TFBACnetSlaveSetAccess::writePageShown() const
{
    return PageControl->currentIndex() == 1;
}

StringGridView *TFBACnetSlaveSetAccess::currentGrid() const
{
    return writePageShown() ? ACG_BACnet_in_Write : ACG_BACnet_in_Read;
}

// Row 0 is the header row and is never deleted. The question is language entry 2660 followed by
// the row number, for example the entry then "5" for row 5.
void TFBACnetSlaveSetAccess::Btn_DelRow_Click()
{
    StringGridView *grid = currentGrid();
    grid->commitEdit();
    const int row = grid->currentCellRow();
    if (row < 1)
        return;
    if (!m_ctx.messages->askYesNo(m_ctx.language.at(2660) + QString::number(row)))
        return;
    RowOperations::deleteRow(*grid->tableModel(), row);
}

void TFBACnetSlaveSetAccess::Btn_InsRowClick()
{
    StringGridView *grid = currentGrid();
    grid->commitEdit();
    const int row = grid->currentCellRow();
    if (row >= 1)
        RowOperations::insertRow(*grid->tableModel(), row, false);
}

// The flags change only when copyRow succeeds, and then exactly one of them is true.
void TFBACnetSlaveSetAccess::Btn_CopyRowClick()
{
    StringGridView *grid = currentGrid();
    grid->commitEdit();
    if (!RowOperations::copyRow(*grid->tableModel(), grid->currentCellRow(), m_ctx.clipboard))
        return;
    m_copyWrite = writePageShown();
    m_copyRead = !m_copyWrite;
}

void TFBACnetSlaveSetAccess::Btn_PasteRowClick()
{
    StringGridView *grid = currentGrid();
    grid->commitEdit();
    const int row = grid->currentCellRow();
    if (row < 1)
        return;
    // Passes the flag of the visible table, so a row copied from the read table and pasted into
    // the write table gets false.
    RowOperations::pasteRow(*grid->tableModel(), row, writePageShown() ? m_copyWrite : m_copyRead,
                            m_ctx.clipboard, *m_ctx.messages, m_ctx.language);
}

void TFBACnetSlaveSetAccess::DblClickCell(StringGridView *grid, int row, int column)
{
    // Row 0: the grid autosizes the column by the option.
    if (row < 1 || column != Tables::EngUnit)
        return;
    // Commits first, so the picker starts from the current text; the cell changes only when edit()
    // returns true.
    grid->commitEdit();
    QString unit = grid->tableModel()->cell(row, column);
    if (m_engUnit->edit(unit))
        grid->tableModel()->setCell(row, column, unit);
}

void TFBACnetSlaveSetAccess::reject()
{
    // Asks only while the dialog is visible and the tools exist; otherwise it closes without
    // asking.
    if (isVisible() && m_tools && !m_tools->mayDiscard(Btn_Cancel->toolTip()))
        return;
    QDialog::reject();
}
