/*
 * Keeps a working copy of one device's slots behind two grids. gridRows flattens the slots into
 * (slot, subslot) rows, and slotAt/subslotAt turn a row back into a pointer, or null when an index
 * is out of range. The choice functions map drop-down positions (0 the empty entry, k candidate
 * k-1) to candidate indices. writeBack copies the selections into the device by the same indices.
 * Prepare_Temp_Data must run before the grid calls and writeBack. The static helpers convert a
 * parameter's FValue to and from its discrete texts.
 */
#include "profinet_modules_def.h"

#include "gsdml_values.h"

void ProfinetModulesDef::Prepare_Temp_Data(const TPROFINET_Device &device)
{
    // Replaces any earlier working slots completely.
    SlotList = device.SlotList;
}

QVector<TModuleGridRow> ProfinetModulesDef::gridRows() const
{
    QVector<TModuleGridRow> rows;
    for (int i = 0; i < SlotList.size(); ++i) {
        const TPROFINET_Slot &slot = SlotList[i];
        // A slot without subslots (no module, or a module without any)
        // still gets its row, so its module can be changed.
        if (!slot.Selected_Module || slot.SubSlotList.isEmpty()) {
            // E.g. two slots, the first with no subslots and the second with two, yield the rows
            // (0,-1), (1,0) and (1,1).
            rows.append({i, -1});
            continue;
        }
        for (int j = 0; j < slot.SubSlotList.size(); ++j)
            rows.append({i, j});
    }
    return rows;
}

int ProfinetModulesDef::GetSlotIndex(int ID_Slot) const
{
    for (int i = 0; i < SlotList.size(); ++i)
        if (SlotList[i].FSlotNum == ID_Slot)
            return i;
    return -1;
}

int ProfinetModulesDef::GetSubslotIndex(int ID_Subslot, int slot) const
{
    if (slot < 0 || slot >= SlotList.size())
        return -1;
    // `slot` is a working index, not a slot number; GetSlotIndex converts one to the other.
    return SlotList[slot].subslotIndex(ID_Subslot);
}

QString ProfinetModulesDef::DeleteDescFromSubSlotIndex(const QString &Text)
{
    const int blank = Text.indexOf(QLatin1Char(' '));
    // "1 X" gives "1", text without a blank is trimmed whole, and " 1" gives "" because the blank
    // is at index 0.
    return (blank < 0 ? Text : Text.left(blank)).trimmed();
}

TPROFINET_Slot *ProfinetModulesDef::slotAt(const TModuleGridRow &row)
{
    // An out-of-range index gives nullptr, which every caller below checks.
    return row.slot >= 0 && row.slot < SlotList.size() ? &SlotList[row.slot] : nullptr;
}

TPROFINET_Subslot *ProfinetModulesDef::subslotAt(const TModuleGridRow &row)
{
    TPROFINET_Slot *slot = slotAt(row);
    if (!slot || row.subslot < 0 || row.subslot >= slot->SubSlotList.size())
        return nullptr;
    return &slot->SubSlotList[row.subslot];
}

void ProfinetModulesDef::chooseModule(const TModuleGridRow &row, int choice)
{
    TPROFINET_Slot *slot = slotAt(row);
    if (!slot || !moduleEditable(row))
        return;
    // The drop-down position is shifted down by one: choice 3 selects candidate 2, and choice 0
    // passes -1.
    slot->selectCandidate(choice - 1);
}

void ProfinetModulesDef::chooseSubmodule(const TModuleGridRow &row, int choice)
{
    TPROFINET_Subslot *sub = subslotAt(row);
    if (!sub || !submoduleEditable(row))
        return;
    sub->selectCandidate(choice - 1);
}

int ProfinetModulesDef::moduleChoice(const TModuleGridRow &row) const
{
    const TPROFINET_Slot *slot = slotAt(row);
    // A missing slot reports 0, the same as the empty entry.
    return slot ? slot->selectedIndex() + 1 : 0;
}

int ProfinetModulesDef::submoduleChoice(const TModuleGridRow &row) const
{
    const TPROFINET_Subslot *sub = subslotAt(row);
    return sub ? sub->selectedIndex() + 1 : 0;
}

bool ProfinetModulesDef::moduleEditable(const TModuleGridRow &row) const
{
    const TPROFINET_Slot *slot = slotAt(row);
    // A slot whose module the description fixes has no name list: no choice.
    return slot && !slot->FFixed && !slot->ModNameList.isEmpty() && !slot->ModulesList.isEmpty();
}

bool ProfinetModulesDef::submoduleEditable(const TModuleGridRow &row) const
{
    const TPROFINET_Subslot *sub = subslotAt(row);
    return sub && !sub->FFixed && !sub->SubmodulesList.isEmpty();
}

QStringList ProfinetModulesDef::moduleChoices(const TModuleGridRow &row) const
{
    // The leading empty entry makes list position k match choice k as used by chooseModule.
    QStringList out{QString()};
    if (const TPROFINET_Slot *slot = slotAt(row))
        for (const TPROFINET_Module *m : slot->ModulesList)
            out.append(m->displayName());
    return out;
}

QStringList ProfinetModulesDef::submoduleChoices(const TModuleGridRow &row) const
{
    QStringList out{QString()};
    if (const TPROFINET_Subslot *sub = subslotAt(row))
        for (const TPROFINET_Submodule *s : sub->SubmodulesList)
            out.append(s->FName);
    return out;
}

bool ProfinetModulesDef::writeBack(TPROFINET_Device &device) const
{
    // The size check comes before any assignment, so a mismatch leaves the device unchanged.
    if (device.SlotList.size() != SlotList.size())
        return false;
    for (int i = 0; i < SlotList.size(); ++i) {
        const TPROFINET_Slot &work = SlotList[i];
        TPROFINET_Slot &own = device.SlotList[i];
        // QVector::value returns nullptr for an out-of-range index, e.g. a selected index of -1
        // leaves the slot without a module.
        own.Selected_Module = own.ModulesList.value(work.selectedIndex(), nullptr);
        // The subslots are copied whole, parameter values included, and their selections are then
        // re-pointed below.
        own.SubSlotList = work.SubSlotList;
        // The subslot copies came from the device's candidates; their
        // selections are taken by index among those candidates again.
        for (int j = 0; j < own.SubSlotList.size(); ++j) {
            TPROFINET_Subslot &sub = own.SubSlotList[j];
            const int chosen = work.SubSlotList[j].selectedIndex();
            // own.SubSlotList was just assigned from work.SubSlotList, so index j is valid in
            // both.
            sub.Selected_SubModule = sub.SubmodulesList.value(chosen, nullptr);
        }
    }
    return true;
}

QString ProfinetModulesDef::valueText(const TParam &p)
{
    if (!p.hasDiscreteValues())
        return p.FValue;
    // Unreadable text counts as 0. The value is narrowed to qint32 for the lookup.
    const qint64 v = GsdmlValues::integerOr(p.FValue.trimmed(), 0);
    return p.GetDiscreteByValue(qint32(v));
}

void ProfinetModulesDef::setValueText(TParam &p, const QString &text)
{
    if (p.hasDiscreteValues())
        p.FValue = QString::number(p.GetValueByDiscrete(text));
    else
        p.FValue = text;
}

void ProfinetModulesDef::setValueChoice(TParam &p, int index)
{
    // An out-of-range index is ignored and FValue stays as it was.
    if (index >= 0 && index < p.DiscreteList.size())
        p.FValue = QString::number(p.DiscreteList[index].FValue);
}

int ProfinetModulesDef::valueChoice(const TParam &p)
{
    const qint64 v = GsdmlValues::integerOr(p.FValue.trimmed(), 0);
    // The first item with an equal value wins, so repeated values always show the first entry.
    for (int i = 0; i < p.DiscreteList.size(); ++i)
        if (p.DiscreteList[i].FValue == v)
            return i;
    return -1;
}
