/*
 * Holds the channel diagnosis, process alarm, unit diagnosis and log book elements as plain
 * structs, each list a GsdmlList of one struct type whose entries are reached through pointers.
 * Where a list is typed on TGsdmlListEntry, entries of two different structs share it. The Profile
 * variants carry an FAPI: most by deriving from the struct they extend, while
 * TProfileChannelProcessAlarmItem repeats the fields itself. TChannelDiagList and
 * TChannelProcessAlarmList keep the ordinary, system-defined and profile items in three separate
 * lists.
 */
#pragma once

#include "gsdml_list.h"

#include <QString>
#include <QtGlobal>

// Channel diagnosis, process alarms, unit diagnosis and log book entries.
// No other part of the configurator uses them, but their reading rules
// decide whether a file is accepted. Name and Help hold the TextId of the
// child elements "Name" and "Help".

struct TExtChannelAddValue {
    quint8 FId = 0;
    QString FDataType;
};

// Deriving from TGsdmlListEntry lets it stand in a list typed on that base next to
// TProfileExtChannelDiagItem; inside TChannelDiagItem it sits in a list of its own type.
struct TExtChannelDiagItem : TGsdmlListEntry {
    quint16 FErrorType = 0;
    QString FMaintenanceAlarmState;
    QString FName;
    QString FHelp;
    GsdmlList<TExtChannelAddValue> ExtChannelAddValueList;
};

struct TChannelDiagItem {
    // The virtual destructor lets a TProfileChannelDiagItem be destroyed through a
    // TChannelDiagItem pointer without losing its own part.
    virtual ~TChannelDiagItem() = default;
    quint16 FErrorType = 0;
    QString FMaintenanceAlarmState;
    QString FName;
    QString FHelp;
    // Unlike the system-defined item's list, this one holds only TExtChannelDiagItem entries.
    GsdmlList<TExtChannelDiagItem> ExtChannelDiagList;
};

struct TProfileChannelDiagItem : TChannelDiagItem {
    quint32 FAPI = 0;
};

// Its ExtChannelDiagList mixes TExtChannelDiagItem and
// TProfileExtChannelDiagItem.
struct TSystemDefinedChannelDiagItem : TGsdmlListEntry {
    quint16 FErrorType = 0;
    GsdmlList<TGsdmlListEntry> ExtChannelDiagList;
};

// Inherits FErrorType and the mixed ExtChannelDiagList of TSystemDefinedChannelDiagItem and adds
// only the API number.
struct TProfileExtChannelDiagItem : TSystemDefinedChannelDiagItem {
    quint32 FAPI = 0;
};

struct TChannelDiagList {
    GsdmlList<TChannelDiagItem> ChannelDiagItemList;
    GsdmlList<TSystemDefinedChannelDiagItem> SystemDefinedChannelDiagItemList;
    GsdmlList<TProfileChannelDiagItem> ProfileChannelDiagItemList;
};

struct TProcessAlarmReasonAddValue {
    quint8 FId = 0;
    QString FDataType;
};

struct TExtChannelProcessAlarmItem : TGsdmlListEntry {
    quint16 FReason = 0;
    QString FName;
    QString FHelp;
    GsdmlList<TProcessAlarmReasonAddValue> ProcessAlarmReasonAddValueList;
};

struct TChannelProcessAlarmItem {
    quint16 FReason = 0;
    QString FName;
    QString FHelp;
    GsdmlList<TExtChannelProcessAlarmItem> ExtChannelProcessAlarmList;
};

// Their ExtChannelProcessAlarmList mixes TExtChannelProcessAlarmItem and
// TProfileExtChannelProcessAlarmItem.
struct TProfileChannelProcessAlarmItem {
    // Not derived from TChannelProcessAlarmItem: it repeats Reason, Name and Help, and its nested
    // list is typed on TGsdmlListEntry instead of one item type.
    quint32 FAPI = 0;
    quint16 FReason = 0;
    QString FName;
    QString FHelp;
    GsdmlList<TGsdmlListEntry> ExtChannelProcessAlarmList;
};

struct TSystemDefinedChannelProcessAlarmItem : TGsdmlListEntry {
    quint16 FReason = 0;
    GsdmlList<TGsdmlListEntry> ExtChannelProcessAlarmList;
};

struct TProfileExtChannelProcessAlarmItem : TSystemDefinedChannelProcessAlarmItem {
    quint32 FAPI = 0;
};

struct TChannelProcessAlarmList {
    GsdmlList<TChannelProcessAlarmItem> ChannelProcessAlarmItem;
    GsdmlList<TSystemDefinedChannelProcessAlarmItem> SystemDefinedChannelProcessAlarmItem;
    GsdmlList<TProfileChannelProcessAlarmItem> ProfileChannelProcessAlarmItem;
};

// Offsets and bit length are unsigned, so a value of this kind can never be placed at a negative
// position.
struct TValueItemReference {
    QString FValueItemTarget;
    quint32 FByteOffset = 0;
    quint32 FBitOffset = 0;
    quint32 FBitLength = 0;
    QString FTextId;
    quint16 FLength = 0;
    QString FDataType;
    QString FDefaultValue;
};

struct TUnitDiagTypeItem {
    // The virtual destructor serves TProfileUnitDiagTypeItem entries held through a
    // TUnitDiagTypeItem pointer.
    virtual ~TUnitDiagTypeItem() = default;
    quint16 FUserStructureIdentifier = 0;
    QString FName;
    QString FHelp;
    GsdmlList<TValueItemReference> ValueItemReferenceList;
};

struct TProfileUnitDiagTypeItem : TUnitDiagTypeItem {
    quint32 FAPI = 0;
};

struct TUnitDiagTypeList {
    GsdmlList<TUnitDiagTypeItem> UnitDiagTypeList;
};

struct TErrorCode2Value {
    QString FName;
    QString FHelp;
};

struct TErrorCode2Item {
    quint8 FErrorCode2 = 0;
    QString FName;
    QString FHelp;
};

struct TLogBookEntryItem {
    quint32 FStatus = 0;
    // A unique_ptr that is null until set, so a reader must check it, while ErrorCode2List is a
    // plain list that can simply be empty.
    std::unique_ptr<TErrorCode2Value> ErrorCode2Value;
    GsdmlList<TErrorCode2Item> ErrorCode2List;
};

struct TLogBookEntryList {
    GsdmlList<TLogBookEntryItem> LogBookEntryList;
};
