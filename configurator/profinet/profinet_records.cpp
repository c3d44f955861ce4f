/*
 * Lookups and selection on the PROFINET records. The searches return the first match, or -1 or an
 * empty text. selectCandidate points a slot or subslot at one of its candidates and replaces its
 * copied children with that candidate's templates.
 */
#include "profinet_records.h"

QString TParam::GetDiscreteByValue(qint32 Value) const
{
    for (const TDiscreteItem &d : DiscreteList)
        if (d.FValue == Value)
            return d.FText;
    return QString();
}

qint32 TParam::GetValueByDiscrete(const QString &Text) const
{
    for (const TDiscreteItem &d : DiscreteList)
        if (d.FText == Text)
            return d.FValue;
    return -1;
}

int TPROFINET_Subslot::GetIndexSubmodule(const QString &Name) const
{
    for (int i = 0; i < SubmodulesList.size(); ++i)
        if (SubmodulesList[i]->FName == Name)
            return i;
    return -1;
}

void TPROFINET_Subslot::selectCandidate(int index)
{
    // With a bad index, the user's parameter values are cleared together with the selection.
    if (index < 0 || index >= SubmodulesList.size()) {
        Selected_SubModule = nullptr;
        Clear_SubmoduleParamGroup_List();
        return;
    }
    // Reselecting the same candidate still replaces the user's values with fresh template copies.
    Selected_SubModule = SubmodulesList[index];
    CopySubmoduleParamGroupList(Selected_SubModule->ParametersList);
}

int TPROFINET_Slot::GetIndexModule(const QString &DisplayName) const
{
    for (int i = 0; i < ModulesList.size(); ++i)
        if (ModulesList[i]->displayName() == DisplayName)
            return i;
    return -1;
}

void TPROFINET_Slot::selectCandidate(int index)
{
    // With a bad index, the subslot copies are cleared together with the selection.
    if (index < 0 || index >= ModulesList.size()) {
        Selected_Module = nullptr;
        Clear_SubSlot_List();
        return;
    }
    Selected_Module = ModulesList[index];
    // Replacing the subslot list drops every submodule selection and parameter value held in the
    // old subslots.
    Copy_SubSlot_List(Selected_Module->SubslotsList);
}

int TPROFINET_Slot::subslotIndex(qint32 number) const
{
    for (int i = 0; i < SubSlotList.size(); ++i)
        if (SubSlotList[i].FSubslotNum == number)
            return i;
    return -1;
}
