#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QtGlobal>

// The records of a PROFINET network device below the device itself: slots,
// subslots, modules, submodules and parameter records. Parameter groups,
// parameters and discrete values are plain values, so copying a subslot
// copies its groups deeply. Candidate lists, Selected_Module and
// Selected_SubModule only refer: they always point at modules and
// submodules owned by the device (TPROFINET_Device), never at a copy, so a
// copy of a slot or subslot stays valid as long as the device lives.

struct TDiscreteItem {
    qint32 FValue = -1;
    QString FText;
};

struct TParam {
    qint32 FByteOffset = 0;
    qint32 FBitOffset = 0;
    qint32 FBitLength = 0;
    QString FName;
    qint32 FLength = 0;
    QString FDataType;
    QString FDefaultValue;
    QString FAllowedValues;
    QString FValue; // the user's value; the number for discrete values
    QString FMomentaryValue;
    QString FMomentaryMnemonic;
    QString FMnemonic;
    QVector<TDiscreteItem> DiscreteList;
    QStringList DiscreteSL; // the texts of DiscreteList, same order

    // The text of the first discrete item with that value, or "".
    QString GetDiscreteByValue(qint32 Value) const;
    // The value of the first discrete item with that text, or -1.
    qint32 GetValueByDiscrete(const QString &Text) const;
    bool hasDiscreteValues() const { return !DiscreteList.isEmpty(); }
};

struct TParametersGroup {
    QString FGroupName;
    qint32 FInd = 0;
    QString FDataConst;
    qint32 FDataByteOffset = 0;
    qint32 FLength = 0;
    QVector<TParam> Parameters_List;
};

struct TPROFINET_Submodule {
    QString FID;
    QString FName;
    QString FInfo;
    quint32 FIdentNumber = 0;
    quint32 FAPI = 0;
    bool FParameterizationDisallowed = false;
    qint32 FDataLenIn = 0;
    qint32 FDataLenOut = 0;
    QVector<TParametersGroup> ParametersList; // the templates
};

struct TPROFINET_Subslot {
    bool FFixed = false;
    qint32 FSubslotNum = 1;
    QString FSubSlotName;
    qint32 FStartAddIn = 0;
    qint32 FQuantityIn = 0;
    qint32 FStartAddOut = 0;
    qint32 FQuantityOut = 0;
    bool FStatus = false;   // "Map Only Data"
    bool FWord_Pos = false; // "Different Word"
    QString FMnemonic;
    const TPROFINET_Submodule *Selected_SubModule = nullptr;
    QList<const TPROFINET_Submodule *> SubmodulesList; // candidates
    QStringList SubModNameList;
    QVector<TParametersGroup> ParametersList; // the user's values

    // The groups become copies of `List` (the user's values go).
    void CopySubmoduleParamGroupList(const QVector<TParametersGroup> &List)
    {
        ParametersList = List;
    }
    void Clear_SubmoduleParamGroup_List() { ParametersList.clear(); }
    // Index of the candidate named `Name`, or -1.
    int GetIndexSubmodule(const QString &Name) const;
    // Selects candidate `index` (its groups copied in); -1 or a bad index
    // removes the submodule and its groups. The index addresses the
    // candidates, not their names, which may repeat.
    void selectCandidate(int index);
    int selectedIndex() const { return SubmodulesList.indexOf(Selected_SubModule); }
};

struct TPROFINET_Module {
    QString FID;
    QString FName;
    QString FInfo;
    quint32 FModuleIdentNumber = 0;
    QString FOrderNumber;
    QVector<TPROFINET_Subslot> SubslotsList; // the module's own subslot templates

    // FName, " (", FOrderNumber, ")": how slots list their candidates.
    QString displayName() const
    {
        return FName + QLatin1String(" (") + FOrderNumber + QLatin1Char(')');
    }
};

struct TPROFINET_Slot {
    bool FFixed = false;
    qint32 FSlotNum = 0;
    QString FMnemonic;
    const TPROFINET_Module *Selected_Module = nullptr;
    QList<const TPROFINET_Module *> ModulesList; // candidates
    QStringList ModNameList;
    QVector<TPROFINET_Subslot> SubSlotList; // copies of the selected module's subslots

    void Copy_SubSlot_List(const QVector<TPROFINET_Subslot> &List) { SubSlotList = List; }
    void Clear_SubSlot_List() { SubSlotList.clear(); }
    // Index of the first candidate whose display name is the text, or -1.
    int GetIndexModule(const QString &DisplayName) const;
    // Selects candidate `index` (its subslots copied in); -1 or a bad index
    // removes the module and the subslots.
    void selectCandidate(int index);
    int selectedIndex() const { return ModulesList.indexOf(Selected_Module); }
    // Index of the subslot with that number, or -1.
    int subslotIndex(qint32 number) const;
};
