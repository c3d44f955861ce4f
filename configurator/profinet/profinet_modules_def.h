#pragma once

#include "profinet_device.h"
#include "record_table_model.h"

#include <QObject>
#include <QString>
#include <QVector>

// The working copies behind the module and parameter definition dialog and
// its two grids. The copies are plain copies of the device's slots: their
// candidates and selections point at the device's own modules and
// submodules, so nothing points into the working copies and the device can
// be edited again and again. Write-back maps every choice by its index
// among the device slot's own candidates (names may repeat).

// One row of the slot grid: the slot and subslot it shows (indices into the
// working slots; subslot -1 for a slot shown without subslots).
struct TModuleGridRow {
    int slot = -1;
    int subslot = -1;
};

// One row of the parameter grid: a group row (param -1) or a parameter.
struct TParamGridRow {
    int group = -1;
    int param = -1;
};

class ProfinetModulesDef
{
public:
    QVector<TPROFINET_Slot> SlotList;

    // The working copies of the device's slots (the earlier ones dropped).
    void Prepare_Temp_Data(const TPROFINET_Device &device);
    // The rows of the slot grid, in the order they are shown.
    QVector<TModuleGridRow> gridRows() const;

    int GetSlotIndex(int ID_Slot) const;
    // Index of the subslot numbered ID_Subslot in working slot `slot`, or -1.
    int GetSubslotIndex(int ID_Subslot, int slot) const;
    // The text of a "Subslot" cell before its first blank, trimmed.
    static QString DeleteDescFromSubSlotIndex(const QString &Text);

    TPROFINET_Slot *slotAt(const TModuleGridRow &row);
    TPROFINET_Subslot *subslotAt(const TModuleGridRow &row);
    const TPROFINET_Slot *slotAt(const TModuleGridRow &row) const
    {
        return const_cast<ProfinetModulesDef *>(this)->slotAt(row);
    }
    const TPROFINET_Subslot *subslotAt(const TModuleGridRow &row) const
    {
        return const_cast<ProfinetModulesDef *>(this)->subslotAt(row);
    }

    // A choice in the module column: 0 is the empty entry, i >= 1 the
    // candidate i - 1. The slot's subslots are replaced (flags, mnemonics
    // and values of the old ones go).
    void chooseModule(const TModuleGridRow &row, int choice);
    // The same for the submodule column; the parameter values are replaced.
    void chooseSubmodule(const TModuleGridRow &row, int choice);
    // The entry shown as chosen: 0 for none, else candidate index + 1.
    int moduleChoice(const TModuleGridRow &row) const;
    int submoduleChoice(const TModuleGridRow &row) const;
    // Whether the cells offer a choice at all.
    bool moduleEditable(const TModuleGridRow &row) const;
    bool submoduleEditable(const TModuleGridRow &row) const;
    // The drop-down entries: an empty entry, then one per candidate.
    QStringList moduleChoices(const TModuleGridRow &row) const;
    QStringList submoduleChoices(const TModuleGridRow &row) const;

    // Copies the choices into the device; false (nothing changed) when the
    // device no longer has the same slots.
    bool writeBack(TPROFINET_Device &device) const;

    // The value cell of a parameter: the discrete text of FValue (read as
    // an integer, 0 when unreadable) or FValue itself.
    static QString valueText(const TParam &p);
    // Stores an edited value: the number of a discrete text (-1 when
    // unknown) or the text itself.
    static void setValueText(TParam &p, const QString &text);
    // A choice in the value drop-down of a parameter with discrete values:
    // the value of discrete item `index` (texts may repeat).
    static void setValueChoice(TParam &p, int index);
    // The drop-down entry shown as chosen, or -1.
    static int valueChoice(const TParam &p);
};

// The slot grid (15 columns) over the rows of a ProfinetModulesDef.
class ProfinetModuleGrid : public RecordTableModel<TModuleGridRow>
{
public:
    static constexpr int Columns = 15;
    enum Column {
        ColSlot = 0,
        ColSubslot,
        ColModule,
        ColModuleDesc,
        ColSubmodule,
        ColSubmoduleDesc,
        ColAddressIn,
        ColQuantityIn,
        ColAddressOut,
        ColQuantityOut,
        ColMapOnlyData,
        ColDifferentWord,
        ColInput,
        ColOutput,
        ColMnemonic
    };
    explicit ProfinetModuleGrid(ProfinetModulesDef &def, QObject *parent = nullptr);
    // Compile_Def_Val_Table: rows and cell attributes from the working slots.
    void Compile_Def_Val_Table();
    const TModuleGridRow &rowAt(int row) const { return record(row); }

private:
    ProfinetModulesDef &m_def;
};

// The parameter grid (5 columns) of one subslot.
class ProfinetParamGrid : public RecordTableModel<TParamGridRow>
{
public:
    enum Column { ColName = 0, ColValue, ColAllowed, ColDefault, ColMnemonic };
    explicit ProfinetParamGrid(QObject *parent = nullptr);
    // Show_Submodule_Parameters: the groups of the subslot, or one empty row.
    void Show_Submodule_Parameters(TPROFINET_Subslot *SubSlot);
    TPROFINET_Subslot *subslot() const { return m_subslot; }
    TParam *paramAt(int row);

private:
    TPROFINET_Subslot *m_subslot = nullptr;
};
