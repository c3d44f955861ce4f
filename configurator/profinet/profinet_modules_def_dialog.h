#pragma once

#include "profinet_modules_def.h"

#include <QDialog>

struct AppContext;
class QPushButton;
class StringGridView;
class TitlePanel;

// The module and parameter definition dialog: the slot grid of one network
// device (module per slot, submodule per subslot, two flags and a mnemonic
// per subslot) and the parameter grid of the subslot of the selected row.
// It edits working copies (ProfinetModulesDef); the network dialog copies
// them back into the device after OK, so Cancel leaves the device as it was.
class TFPROFINET_Modules_Def : public QDialog
{
    Q_OBJECT
public:
    explicit TFPROFINET_Modules_Def(AppContext &ctx, QWidget *parent = nullptr);

    void Set_Lang();
    // Device must be set before; the earlier copies are dropped.
    void Prepare_Temp_Data();
    void Compile_Def_Val_Table();
    void Show_Submodule_Parameters(TPROFINET_Subslot *SubSlot);
    // Copies the choices into Device after OK.
    bool writeBack() { return Device && m_def.writeBack(*Device); }

    ProfinetModulesDef &workingCopies() { return m_def; }
    ProfinetModuleGrid &slotTable() { return *m_slotTable; }
    ProfinetParamGrid &paramTable() { return *m_paramTable; }

    TPROFINET_Device *Device = nullptr;
    // The user changed a choice, flag, mnemonic or value since the showing.
    bool hasChanges() const { return m_changed; }
    // Cancel and Escape: asks before dropping changes.
    void reject() override;

    StringGridView *ASG_SlotModule;
    StringGridView *ASG_ModProp;
    QPushButton *Btn_OK;
    QPushButton *Btn_Cancel;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void slotCellChosen(int row, int column, int index);
    void paramCellChosen(int row, int column, int index);
    void slotRowShown(int row);
    // Fills the slot grid again, selects `row` and shows its parameters.
    void refill(int row);

    AppContext &m_ctx;
    TitlePanel *m_title;
    ProfinetModulesDef m_def;
    ProfinetModuleGrid *m_slotTable;
    ProfinetParamGrid *m_paramTable;
    bool m_changed = false;
};
