// Readers of channel diagnosis, process alarms, unit diagnosis and the log
// book. Where a "Name" child is required its absence fails the element,
// and with it the file.
#include "gsdml_read_elements.h"

using Child = GsdmlReader::Child;
// The alias lets the ReadFn wrappers be spelled briefly in the calls to r.mixed.
template <class T> using ReadFn = GsdmlReader::ReadFn<T>;

namespace {
// Name/TextId (required) and Help/TextId.
template <class T> bool readNameHelp(const GsdmlNode &e, T &o, GsdmlReader &r)
{
    // A missing Name child makes the caller return false, which fails the element. Help is
    // optional, and the result of reading it is not checked.
    if (!r.requiredChildText(e, "Name", "TextId", o.FName))
        return false;
    r.childText(e, "Help", "TextId", o.FHelp);
    return true;
}

// The ExtChannelProcessAlarmItem and ProfileExtChannelProcessAlarmItem
// children of the one child "ExtChannelProcessAlarmList".
bool readMixedProcessAlarms(const GsdmlNode &e, GsdmlList<TGsdmlListEntry> &items, GsdmlReader &r)
{
    // A missing wrapper child counts as success. When it is present, both item kinds are read into
    // the one list `items`, and a failure from r.mixed fails the caller.
    const GsdmlNode *h = e.child(QLatin1String("ExtChannelProcessAlarmList"));
    return !h
           || r.mixed(
               *h, "ExtChannelProcessAlarmItem",
               ReadFn<TExtChannelProcessAlarmItem>(Read_ExtChannelProcessAlarmItem),
               "ProfileExtChannelProcessAlarmItem",
               ReadFn<TProfileExtChannelProcessAlarmItem>(Read_ProfileExtChannelProcessAlarmItem),
               items);
}
} // namespace

bool Read_ChannelDiagList(const GsdmlNode &e, TChannelDiagList &o, GsdmlReader &r)
{
    // The three item kinds are read in turn. Because && stops at the first false, the lists after
    // a failing one are not read and the whole list fails.
    return r.list(e, "ChannelDiagItem", o.ChannelDiagItemList, Read_ChannelDiagItem)
           && r.list(e, "SystemDefinedChannelDiagItem", o.SystemDefinedChannelDiagItemList,
                     Read_SystemDefinedChannelDiagItem)
           && r.list(e, "ProfileChannelDiagItem", o.ProfileChannelDiagItemList,
                     Read_ProfileChannelDiagItem);
}

bool Read_ChannelDiagItem(const GsdmlNode &e, TChannelDiagItem &o, GsdmlReader &r)
{
    // These attributes are stored before the Name check, so they are already set on `o` even when
    // the element then fails.
    r.integer(e, "ErrorType", o.FErrorType);
    r.text(e, "MaintenanceAlarmState", o.FMaintenanceAlarmState);
    return readNameHelp(e, o, r)
           && r.listIn(e, "ExtChannelDiagList", "ExtChannelDiagItem", o.ExtChannelDiagList,
                       Read_ExtChannelDiagItem);
}

bool Read_ProfileChannelDiagItem(const GsdmlNode &e, TProfileChannelDiagItem &o, GsdmlReader &r)
{
    // API is read first, then the item goes through the plain channel diagnosis reader, so a
    // profile item also needs a Name child.
    r.integer(e, "API", o.FAPI);
    return Read_ChannelDiagItem(e, o, r);
}

bool Read_SystemDefinedChannelDiagItem(const GsdmlNode &e, TSystemDefinedChannelDiagItem &o,
                                       GsdmlReader &r)
{
    // This item has no Name child and never reads one, so only its extension list can make it
    // fail.
    r.integer(e, "ErrorType", o.FErrorType);
    const GsdmlNode *h = e.child(QLatin1String("ExtChannelDiagList"));
    // The extension list may mix plain and profile extension items. Both go into
    // ExtChannelDiagList, and a missing list is accepted.
    return !h
           || r.mixed(*h, "ExtChannelDiagItem",
                      ReadFn<TExtChannelDiagItem>(Read_ExtChannelDiagItem),
                      "ProfileExtChannelDiagItem",
                      ReadFn<TProfileExtChannelDiagItem>(Read_ProfileExtChannelDiagItem),
                      o.ExtChannelDiagList);
}

bool Read_ProfileExtChannelDiagItem(const GsdmlNode &e, TProfileExtChannelDiagItem &o,
                                    GsdmlReader &r)
{
    // The base reader runs first; API is read only when it succeeds.
    if (!Read_SystemDefinedChannelDiagItem(e, o, r))
        return false;
    r.integer(e, "API", o.FAPI);
    return true;
}

bool Read_ExtChannelDiagItem(const GsdmlNode &e, TExtChannelDiagItem &o, GsdmlReader &r)
{
    r.integer(e, "ErrorType", o.FErrorType);
    r.text(e, "MaintenanceAlarmState", o.FMaintenanceAlarmState);
    // Name is required. The add values come from DataItem children of the ExtChannelAddValue
    // child.
    return readNameHelp(e, o, r)
           && r.listIn(e, "ExtChannelAddValue", "DataItem", o.ExtChannelAddValueList,
                       Read_ExtChannelAddValue);
}

bool Read_ExtChannelAddValue(const GsdmlNode &e, TExtChannelAddValue &o, GsdmlReader &r)
{
    // Only unchecked attribute reads, so this reader always returns true.
    r.integer(e, "Id", o.FId);
    r.text(e, "DataType", o.FDataType);
    return true;
}

bool Read_ChannelProcessAlarmList(const GsdmlNode &e, TChannelProcessAlarmList &o, GsdmlReader &r)
{
    // Each of the three lists must succeed, in this order, before the next one is read.
    return r.list(e, "ChannelProcessAlarmItem", o.ChannelProcessAlarmItem,
                  Read_ChannelProcessAlarmItem)
           && r.list(e, "SystemDefinedChannelProcessAlarmItem",
                     o.SystemDefinedChannelProcessAlarmItem,
                     Read_SystemDefinedChannelProcessAlarmItem)
           && r.list(e, "ProfileChannelProcessAlarmItem", o.ProfileChannelProcessAlarmItem,
                     Read_ProfileChannelProcessAlarmItem);
}

bool Read_ChannelProcessAlarmItem(const GsdmlNode &e, TChannelProcessAlarmItem &o, GsdmlReader &r)
{
    r.integer(e, "Reason", o.FReason);
    // The extension list here accepts only plain ExtChannelProcessAlarmItem children. The profile
    // and system-defined variants accept both kinds through readMixedProcessAlarms.
    return readNameHelp(e, o, r)
           && r.listIn(e, "ExtChannelProcessAlarmList", "ExtChannelProcessAlarmItem",
                       o.ExtChannelProcessAlarmList, Read_ExtChannelProcessAlarmItem);
}

bool Read_ProfileChannelProcessAlarmItem(const GsdmlNode &e, TProfileChannelProcessAlarmItem &o,
                                         GsdmlReader &r)
{
    r.integer(e, "API", o.FAPI);
    r.integer(e, "Reason", o.FReason);
    // Name is required before the mixed extension list is read.
    return readNameHelp(e, o, r) && readMixedProcessAlarms(e, o.ExtChannelProcessAlarmList, r);
}

bool Read_SystemDefinedChannelProcessAlarmItem(const GsdmlNode &e,
                                               TSystemDefinedChannelProcessAlarmItem &o,
                                               GsdmlReader &r)
{
    r.integer(e, "Reason", o.FReason);
    // No Name is read for a system-defined alarm, so only the mixed extension list can fail it.
    return readMixedProcessAlarms(e, o.ExtChannelProcessAlarmList, r);
}

bool Read_ProfileExtChannelProcessAlarmItem(const GsdmlNode &e,
                                            TProfileExtChannelProcessAlarmItem &o, GsdmlReader &r)
{
    // Shares the system-defined reader, then adds API only when that reader succeeds.
    if (!Read_SystemDefinedChannelProcessAlarmItem(e, o, r))
        return false;
    r.integer(e, "API", o.FAPI);
    return true;
}

bool Read_ExtChannelProcessAlarmItem(const GsdmlNode &e, TExtChannelProcessAlarmItem &o,
                                     GsdmlReader &r)
{
    r.integer(e, "Reason", o.FReason);
    // The add values come from DataItem children of ProcessAlarmReasonAddValue. Name is required,
    // as for the other extension items.
    return readNameHelp(e, o, r)
           && r.listIn(e, "ProcessAlarmReasonAddValue", "DataItem",
                       o.ProcessAlarmReasonAddValueList, Read_ProcessAlarmReasonAddValue);
}

bool Read_ProcessAlarmReasonAddValue(const GsdmlNode &e, TProcessAlarmReasonAddValue &o,
                                     GsdmlReader &r)
{
    // Always true, because only unchecked attribute reads happen here.
    r.integer(e, "Id", o.FId);
    r.text(e, "DataType", o.FDataType);
    return true;
}

bool Read_UnitDiagTypeList(const GsdmlNode &e, TUnitDiagTypeList &o, GsdmlReader &r)
{
    // The two item kinds sit directly under this element with no wrapper child. r.mixed collects
    // both into UnitDiagTypeList.
    return r.mixed(e, "UnitDiagTypeItem", ReadFn<TUnitDiagTypeItem>(Read_UnitDiagTypeItem),
                   "ProfileUnitDiagTypeItem",
                   ReadFn<TProfileUnitDiagTypeItem>(Read_ProfileUnitDiagTypeItem),
                   o.UnitDiagTypeList);
}

bool Read_UnitDiagTypeItem(const GsdmlNode &e, TUnitDiagTypeItem &o, GsdmlReader &r)
{
    r.integer(e, "UserStructureIdentifier", o.FUserStructureIdentifier);
    // Name and Help are both read with childText, so a missing Name does not fail a unit diagnosis
    // type, unlike with readNameHelp.
    r.childText(e, "Name", "TextId", o.FName);
    r.childText(e, "Help", "TextId", o.FHelp);
    // References are read from the "Ref" children of the item itself. Their result is the item's
    // result.
    return r.list(e, "Ref", o.ValueItemReferenceList, Read_ValueItemReference);
}

bool Read_ProfileUnitDiagTypeItem(const GsdmlNode &e, TProfileUnitDiagTypeItem &o, GsdmlReader &r)
{
    // API is read only after the base reader has succeeded.
    if (!Read_UnitDiagTypeItem(e, o, r))
        return false;
    r.integer(e, "API", o.FAPI);
    return true;
}

bool Read_ValueItemReference(const GsdmlNode &e, TValueItemReference &o, GsdmlReader &r)
{
    // Always returns true; each attribute is read without its result being checked.
    r.text(e, "ValueItemTarget", o.FValueItemTarget);
    r.integer(e, "ByteOffset", o.FByteOffset);
    r.integer(e, "BitOffset", o.FBitOffset);
    r.integer(e, "BitLength", o.FBitLength);
    r.text(e, "TextId", o.FTextId);
    r.integer(e, "Length", o.FLength);
    r.text(e, "DataType", o.FDataType);
    r.text(e, "DefaultValue", o.FDefaultValue);
    return true;
}

bool Read_LogBookEntryList(const GsdmlNode &e, TLogBookEntryList &o, GsdmlReader &r)
{
    return r.list(e, "LogBookEntryItem", o.LogBookEntryList, Read_LogBookEntryItem);
}

bool Read_LogBookEntryItem(const GsdmlNode &e, TLogBookEntryItem &o, GsdmlReader &r)
{
    r.integer(e, "Status", o.FStatus);
    // ErrorCode2Value is read without a Child::Required flag. The ErrorCode2List is read only when
    // that step succeeds.
    return r.one(e, "ErrorCode2Value", o.ErrorCode2Value, Read_ErrorCode2Value)
           && r.listIn(e, "ErrorCode2List", "ErrorCode2Item", o.ErrorCode2List,
                       Read_ErrorCode2Item);
}

bool Read_ErrorCode2Value(const GsdmlNode &e, TErrorCode2Value &o, GsdmlReader &r)
{
    // Name and Help are both read with childText here and are not checked, so this reader always
    // succeeds.
    r.childText(e, "Name", "TextId", o.FName);
    r.childText(e, "Help", "TextId", o.FHelp);
    return true;
}

bool Read_ErrorCode2Item(const GsdmlNode &e, TErrorCode2Item &o, GsdmlReader &r)
{
    r.integer(e, "ErrorCode2", o.FErrorCode2);
    // The Name child is required, so an error code without one fails the whole log book entry.
    return readNameHelp(e, o, r);
}
