/*
 * Runs the module and parameter dialog over the working copies in m_def. The upper grid model
 * reads and writes m_def's slots and subslots, and the lower grid shows the parameters of the
 * subslot on the current upper row. A module or submodule choice, whether picked from the list or
 * typed, changes m_def, empties the parameter grid and queues a refill that rebuilds the upper
 * grid and reselects the row. Prepare_Temp_Data must run after Device is set and before the dialog
 * is shown. showEvent then builds the grid and resets m_changed, which reject() consults before
 * closing.
 */
#include "profinet_modules_def_dialog.h"
#include "named_button_widget.h"

#include "app_context.h"
#include "profinet_choice_delegate.h"
#include "screen_fit_widget.h"
#include "string_grid_view.h"
#include "title_panel_widget.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

namespace {
// Client size handed to ScreenFit::resizeWithin and used as the title panel's width.
constexpr int ClientWidth = 1150;
constexpr int ClientHeight = 589;

} // namespace

TFPROFINET_Modules_Def::TFPROFINET_Modules_Def(AppContext &ctx, QWidget *parent)
    : QDialog(parent)
    , m_ctx(ctx)
{
    setObjectName(QStringLiteral("TFPROFINET_Modules_Def"));
    setMinimumSize(ScreenFit::EditorMinimumWidth, ScreenFit::EditorMinimumHeight);
    ScreenFit::resizeWithin(this, {ClientWidth, ClientHeight});
    ScreenFit::keepOnScreen(this);
    m_title = new TitlePanel(this, ClientWidth);
    m_title->setCode(ctx.product.Software_Code());
    m_title->setFixedHeight(TitlePanel::Height);

    // The slot model holds m_def by reference, so every cell edit lands in the working copies at
    // once.
    m_slotTable = new ProfinetModuleGrid(m_def, this);
    ASG_SlotModule = new StringGridView(this);
    ASG_SlotModule->setObjectName(QStringLiteral("ASG_SlotModule"));
    ASG_SlotModule->setTableModel(m_slotTable);
    ASG_SlotModule->setOptionFlags(&ctx.workspace.Enable_Jump_Field_Tables,
                                   &ctx.workspace.Enable_Double_Click_Auto_Size);
    ASG_SlotModule->setCellColumnWidths(
        {50, 60, 150, 200, 200, 70, 70, 70, 70, 100, 90, 90, 50, 50, 100});
    // One delegate serves both choice columns. The first lambda gives the cell's current choice
    // index, from moduleChoice or submoduleChoice by column, or -1 for a row outside the records,
    // which start at 1. The second lambda forwards a pick to slotCellChosen.
    auto *slotChoices = new ProfinetChoiceDelegate(
        [this](int row, int column) {
            if (row < 1 || row > m_slotTable->recordCount())
                return -1;
            const TModuleGridRow &r = m_slotTable->rowAt(row);
            return column == ProfinetModuleGrid::ColModule ? m_def.moduleChoice(r)
                                                           : m_def.submoduleChoice(r);
        },
        [this](int row, int column, int index) { slotCellChosen(row, column, index); }, this);
    ASG_SlotModule->setItemDelegateForColumn(ProfinetModuleGrid::ColModule, slotChoices);
    ASG_SlotModule->setItemDelegateForColumn(ProfinetModuleGrid::ColSubmodule, slotChoices);
    // Both clicking and moving the current cell show that row's parameters, so keyboard navigation
    // updates the lower grid too.
    connect(ASG_SlotModule, &StringGridView::cellClicked, this,
            [this](int row, int) { slotRowShown(row); });
    connect(ASG_SlotModule, &StringGridView::currentCellChanged, this,
            [this](int row, int) { slotRowShown(row); });
    // A module or submodule name typed or pasted instead of chosen.
    connect(m_slotTable, &StringTableModel::cellEdited, this, [this](int row, int column) {
        // Any edited cell, flag or mnemonic counts as a change; only the two choice columns also
        // rebuild the grids.
        m_changed = true;
        if (column != ProfinetModuleGrid::ColModule && column != ProfinetModuleGrid::ColSubmodule)
            return;
        // The model's setter has already passed the typed name to chooseModule or chooseSubmodule,
        // so the parameter grid may point at a replaced subslot and is emptied first.
        Show_Submodule_Parameters(nullptr);
        // Queued so the grid is rebuilt only after the edit that emitted cellEdited has returned.
        QMetaObject::invokeMethod(
            this, [this, row] { refill(row); }, Qt::QueuedConnection);
    });

    m_paramTable = new ProfinetParamGrid(this);
    ASG_ModProp = new StringGridView(this);
    ASG_ModProp->setObjectName(QStringLiteral("ASG_ModProp"));
    ASG_ModProp->setTableModel(m_paramTable);
    ASG_ModProp->setOptionFlags(&ctx.workspace.Enable_Jump_Field_Tables,
                                &ctx.workspace.Enable_Double_Click_Auto_Size);
    ASG_ModProp->setCellColumnWidths({250, 250, 150, 150, 250});
    // The value delegate gives -1 for rows without a parameter, such as group headings and the
    // empty placeholder row.
    auto *valueChoices = new ProfinetChoiceDelegate(
        [this](int row, int) {
            const TParam *p = m_paramTable->paramAt(row);
            return p ? ProfinetModulesDef::valueChoice(*p) : -1;
        },
        [this](int row, int column, int index) { paramCellChosen(row, column, index); }, this);
    ASG_ModProp->setItemDelegateForColumn(ProfinetParamGrid::ColValue, valueChoices);
    // Typed parameter edits only mark the change; list picks go through paramCellChosen.
    connect(m_paramTable, &StringTableModel::cellEdited, this, [this] { m_changed = true; });

    auto *splitter = new QSplitter(Qt::Vertical, this);
    splitter->setChildrenCollapsible(false);
    splitter->addWidget(ASG_SlotModule);
    splitter->addWidget(ASG_ModProp);
    splitter->setSizes({300, 200});

    Btn_OK = namedButton("Btn_OK", this);
    Btn_Cancel = namedButton("Btn_Cancel", this);
    // Open cell editors are committed before accept(), so text still being typed reaches the
    // working copies that writeBack() copies into the device.
    connect(Btn_OK, &QPushButton::clicked, this, [this] {
        ASG_SlotModule->commitEdit();
        ASG_ModProp->commitEdit();
        accept();
    });
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    addOkCancel(buttons, Btn_OK, Btn_Cancel);

    auto *body = new QVBoxLayout;
    body->setContentsMargins(8, 8, 8, 8);
    body->addWidget(splitter, 1);
    body->addLayout(buttons);
    m_title->placeAbove(body);
    Set_Lang();
}

void TFPROFINET_Modules_Def::Set_Lang()
{
    const LanguageTable &t = m_ctx.language;
    setWindowTitle(t.at(2100));
    m_title->setDescription(t.at(2101));
    Btn_OK->setText(t.at(2102));
    Btn_OK->setToolTip(t.at(2103));
    Btn_Cancel->setText(t.at(2104));
    Btn_Cancel->setToolTip(t.at(2105));
    // One header text per slot column, in column order; the array size is tied to
    // ProfinetModuleGrid::Columns.
    static const int slotHeaders[ProfinetModuleGrid::Columns] = {
        2106, 2107, 2108, 2109, 2110, 2111, 2112, 2113, 2114, 2115, 2124, 2125, 2122, 2123, 2116};
    QStringList headers;
    for (int index : slotHeaders)
        headers << t.at(index);
    m_slotTable->setHeaders(headers);
    m_paramTable->setHeaders({t.at(2117), t.at(2118), t.at(2119), t.at(2120), t.at(2121)});
}

void TFPROFINET_Modules_Def::Prepare_Temp_Data()
{
    // The parameter grid points into the old copies: let go first.
    m_paramTable->Show_Submodule_Parameters(nullptr);
    // Without a device the slot list is emptied, so the grid shows no slots and holds no copies.
    if (Device)
        m_def.Prepare_Temp_Data(*Device);
    else
        m_def.SlotList.clear();
    // Only the model is rebuilt here; the dialog's own Compile_Def_Val_Table, which also widens
    // columns, runs from showEvent.
    m_slotTable->Compile_Def_Val_Table();
}

void TFPROFINET_Modules_Def::showEvent(QShowEvent *event)
{
    // Each showing starts from the copies as prepared: the grid is rebuilt, no parameters are
    // shown, and no change is counted yet.
    Compile_Def_Val_Table();
    Show_Submodule_Parameters(nullptr);
    m_changed = false;
    QDialog::showEvent(event);
}

void TFPROFINET_Modules_Def::reject()
{
    // Open edits are committed first so a half-typed cell counts in m_changed. Answering no keeps
    // the dialog open, and a hidden dialog closes without asking.
    ASG_SlotModule->commitEdit();
    ASG_ModProp->commitEdit();
    if (isVisible() && m_changed
        && !m_ctx.messages->askYesNo(m_ctx.language.at(2105) + QLatin1Char('?')))
        return;
    QDialog::reject();
}

void TFPROFINET_Modules_Def::Compile_Def_Val_Table()
{
    m_slotTable->Compile_Def_Val_Table();
    // Order numbers, addresses and the longer headers are read whole.
    ASG_SlotModule->widenColumnsToTexts();
}

void TFPROFINET_Modules_Def::Show_Submodule_Parameters(TPROFINET_Subslot *SubSlot)
{
    m_paramTable->Show_Submodule_Parameters(SubSlot);
    // Widened on every call, since another subslot brings other names and values.
    ASG_ModProp->widenColumnsToTexts();
}

void TFPROFINET_Modules_Def::slotRowShown(int row)
{
    // Rows outside 1..recordCount, such as a cursor cleared by a rebuild, show no parameters.
    if (row < 1 || row > m_slotTable->recordCount()) {
        Show_Submodule_Parameters(nullptr);
        return;
    }
    Show_Submodule_Parameters(m_def.subslotAt(m_slotTable->rowAt(row)));
}

void TFPROFINET_Modules_Def::slotCellChosen(int row, int column, int index)
{
    if (row < 1 || row > m_slotTable->recordCount())
        return;
    const TModuleGridRow r = m_slotTable->rowAt(row);
    m_changed = true;
    // The parameter grid may point at a subslot this choice replaces.
    Show_Submodule_Parameters(nullptr);
    // Module column picks go to chooseModule; anything else goes to chooseSubmodule, since the
    // delegate is installed on only these two columns.
    if (column == ProfinetModuleGrid::ColModule)
        m_def.chooseModule(r, index);
    else
        m_def.chooseSubmodule(r, index);
    // The editor is still closing: fill the grid once it has.
    QMetaObject::invokeMethod(
        this, [this, row] { refill(row); }, Qt::QueuedConnection);
}

void TFPROFINET_Modules_Def::paramCellChosen(int row, int, int index)
{
    // paramAt is null for heading and placeholder rows, so a pick there changes nothing and is not
    // counted.
    if (TParam *p = m_paramTable->paramAt(row)) {
        m_changed = true;
        ProfinetModulesDef::setValueChoice(*p, index);
        // Notifies the view so the value cell shows the chosen text.
        m_paramTable->recordsChanged();
    }
}

void TFPROFINET_Modules_Def::refill(int row)
{
    // Emptied before the rebuild because the rows it points into may be replaced. A row past the
    // rebuilt records is left unselected.
    Show_Submodule_Parameters(nullptr);
    Compile_Def_Val_Table();
    if (row >= 1 && row <= m_slotTable->recordCount()) {
        ASG_SlotModule->selectCellRow(row);
        slotRowShown(row);
    }
}
