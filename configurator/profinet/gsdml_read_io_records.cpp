// Readers of the cyclic data and the parameter records.
#include "gsdml_read_elements.h"

using Child = GsdmlReader::Child;

// Both CRC attributes are read first and kept even if a child then fails. Input and Output are
// optional, so an element with neither still succeeds, and a failing Input returns false before
// Output is looked at.
bool Read_IOData(const GsdmlNode &e, TIOData &o, GsdmlReader &r)
{
    r.integer(e, "F_IO_StructureDescVersion", o.FF_IO_StructureDescVersion);
    r.integer(e, "F_IO_StructureDescCRC", o.FF_IO_StructureDescCRC);
    return r.one(e, "Input", o.Input, Read_InputOutput)
           && r.one(e, "Output", o.Output, Read_InputOutput);
}

// Every DataItem child is read before any Channel child, whatever their order in the file. A
// failing DataItem stops the element before its channels are read.
bool Read_InputOutput(const GsdmlNode &e, TInputOutput &o, GsdmlReader &r)
{
    r.text(e, "Consistency", o.FConsistency);
    return r.list(e, "DataItem", o.DataItemList, Read_DataItem)
           && r.list(e, "Channel", o.ChannelList, Read_Channel);
}

bool Read_DataItem(const GsdmlNode &e, TDataItem &o, GsdmlReader &r)
{
    r.text(e, "DataType", o.FDataType);
    // An unreadable Length, e.g. "abc", sets 0; a missing one leaves the field unchanged.
    r.integer(e, "Length", o.FLength);
    r.boolean(e, "UseAsBits", o.FUseAsBits);
    r.boolean(e, "Subordinate", o.FSubordinate);
    r.text(e, "TextId", o.FTextId);
    return r.list(e, "BitDataItem", o.BitDataItemList, Read_BitDataItem);
}

bool Read_BitDataItem(const GsdmlNode &e, TBitDataItem &o, GsdmlReader &r)
{
    r.integer(e, "BitOffset", o.FBitOffset);
    r.text(e, "TextId", o.FTextId);
    return true;
}

// Data is required: a channel without it fails, which fails the Channel list and, through
// Read_InputOutput, the whole IOData. Quality may be missing, and its outcome is discarded.
bool Read_Channel(const GsdmlNode &e, TChannel &o, GsdmlReader &r)
{
    r.integer(e, "Number", o.FNumber);
    return r.one(e, "Data", o.Data, Read_Data, Child::Required)
           && r.one(e, "Quality", o.Quality, Read_Quality, Child::OptionalIgnored);
}

bool Read_Data(const GsdmlNode &e, TData &o, GsdmlReader &r)
{
    r.integer(e, "BitOffset", o.FBitOffset);
    r.integer(e, "BitLength", o.FBitLength);
    return true;
}

bool Read_Quality(const GsdmlNode &e, TQuality &o, GsdmlReader &r)
{
    r.integer(e, "BitOffset", o.FBitOffset);
    r.text(e, "Format", o.FFormat);
    r.boolean(e, "OppositeDirection", o.FOppositeDirection);
    return true;
}

// A missing or failing F_ParameterRecordDataItem does not stop the record list, because
// OptionalIgnored clears the error it left. A failing ParameterRecordDataItem is read in the
// default mode and fails this element.
bool Read_RecordDataList(const GsdmlNode &e, TRecordDataList &o, GsdmlReader &r)
{
    return r.one(e, "F_ParameterRecordDataItem", o.F_ParameterRecordDataItem,
                 Read_F_ParameterRecordDataItem, Child::OptionalIgnored)
           && r.list(e, "ParameterRecordDataItem", o.ParameterRecordDataItemList,
                     Read_ParameterRecordDataItem);
}

bool Read_ParameterRecordDataItem(const GsdmlNode &e, TParameterRecordDataItem &o, GsdmlReader &r)
{
    r.integer(e, "Index", o.FIndex_);
    r.integer(e, "TransferSequence", o.FTransferSequence);
    r.boolean(e, "ChangeableWithBump", o.FChangeableWithBump);
    r.integer(e, "Length", o.FLen);
    // The name is the TextId attribute of the Name child; without that child FName stays as it
    // was.
    r.childText(e, "Name", "TextId", o.FName);
    // Read_Const and Read_Ref always succeed, so both lists take every matching child.
    return r.list(e, "Const", o.RecordDataConstList, Read_Const)
           && r.list(e, "Ref", o.RecordDataReferenceList, Read_Ref);
}

bool Read_Const(const GsdmlNode &e, TRecordDataConst &o, GsdmlReader &r)
{
    r.text(e, "Data", o.FData);
    r.integer(e, "ByteOffset", o.FByteOffset);
    return true;
}

bool Read_Ref(const GsdmlNode &e, TRecordDataReference &o, GsdmlReader &r)
{
    r.text(e, "ID", o.FID);
    r.text(e, "TextId", o.FTextId);
    r.text(e, "ValueItemTarget", o.FValueItemTarget);
    r.integer(e, "ByteOffset", o.FByteOffset);
    r.integer(e, "BitOffset", o.FBitOffset);
    r.text(e, "DataType", o.FDataType);
    r.integer(e, "Length", o.FLength);
    r.integer(e, "BitLength", o.FBitLength);
    r.text(e, "DefaultValue", o.FDefaultValue);
    r.text(e, "AllowedValues", o.FAllowedValues);
    r.boolean(e, "Changeable", o.FChangeable);
    r.boolean(e, "Visible", o.FVisible);
    return true;
}

namespace {

// Attributes shared by every F_ parameter child; each is set only when present.
template <class T> void readFCommon(const GsdmlNode &e, T &o, GsdmlReader &r)
{
    r.text(e, "AllowedValues", o.FAllowedValues);
    r.boolean(e, "Changeable", o.FChangeable);
    r.boolean(e, "Visible", o.FVisible);
}

// For F_ parameters whose DefaultValue is kept as text. It never fails, so a child read through it
// can fail its parent only by being missing.
template <class T> bool Read_F_Text(const GsdmlNode &e, T &o, GsdmlReader &r)
{
    r.text(e, "DefaultValue", o.FDefaultValue);
    readFCommon(e, o, r);
    return true;
}

// For F_ parameters whose DefaultValue is an integer; an unreadable value, e.g. "abc", sets 0.
template <class T> bool Read_F_Integer(const GsdmlNode &e, T &o, GsdmlReader &r)
{
    r.integer(e, "DefaultValue", o.FDefaultValue);
    readFCommon(e, o, r);
    return true;
}

} // namespace

// The header attributes are read before any child, so they survive a later failure.
bool Read_F_ParameterRecordDataItem(const GsdmlNode &e, TF_ParameterRecordDataItem &o,
                                    GsdmlReader &r)
{
    r.integer(e, "F_ParamDescCRC", o.FF_ParamDescCRC);
    r.text(e, "F_SupportedParameters", o.FF_SupportedParameters);
    r.integer(e, "Index", o.FIndex);
    r.integer(e, "TransferSequence", o.FTransferSequence);
    r.boolean(e, "ChangeableWithBump", o.FChangeableWithBump);
    const Child req = Child::Required;
    const Child ignored = Child::OptionalIgnored;
    // Each F_ reader returns true, so only absence matters here. The chain stops at the first
    // missing required child, records its name as the error and leaves later children unread.
    // F_CRC_Seed, F_Passivation and F_iPar_CRC may be absent. The caller reads this element as
    // OptionalIgnored, so that error is cleared again.
    return r.one(e, "F_Check_iPar", o.F_Check_iPar, Read_F_Text<TF_Check_iPar>, req)
           && r.one(e, "F_SIL", o.F_SIL, Read_F_Text<TF_SIL>, req)
           && r.one(e, "F_CRC_Length", o.F_CRC_Length, Read_F_Text<TF_CRC_Length>, req)
           && r.one(e, "F_CRC_Seed", o.F_CRC_Seed, Read_F_Text<TF_CRC_Seed>, ignored)
           && r.one(e, "F_Passivation", o.F_Passivation, Read_F_Text<TF_Passivation>, ignored)
           && r.one(e, "F_Block_ID", o.F_Block_ID, Read_F_Integer<TF_Block_ID>, req)
           && r.one(e, "F_Par_Version", o.F_Par_Version, Read_F_Integer<TF_Par_Version>, req)
           && r.one(e, "F_Source_Add", o.F_Source_Add, Read_F_Integer<TF_Source_Add>, req)
           && r.one(e, "F_Dest_Add", o.F_Dest_Add, Read_F_Integer<TF_Dest_Add>, req)
           && r.one(e, "F_WD_Time", o.F_WD_Time, Read_F_Integer<TF_WD_Time>, req)
           && r.one(e, "F_Par_CRC", o.F_Par_CRC, Read_F_Integer<TF_Par_CRC>, req)
           && r.one(e, "F_iPar_CRC", o.F_iPar_CRC, Read_F_Integer<TF_iPar_CRC>, ignored);
}
