// Readers of isochronous mode, slot clusters, PROFIenergy and reported
// system events.
#include "gsdml_read_elements.h"

using Child = GsdmlReader::Child;

// Every time value is a plain integer: an unreadable one gives 0 and a missing one leaves the
// field. The element never fails.
bool Read_IsochroneMode(const GsdmlNode &e, TIsochroneMode &o, GsdmlReader &r)
{
    r.integer(e, "T_DC_Base", o.FT_DC_Base);
    r.integer(e, "T_DC_Min", o.FT_DC_Min);
    r.integer(e, "T_DC_Max", o.FT_DC_Max);
    r.integer(e, "T_IO_Base", o.FT_IO_Base);
    r.integer(e, "T_IO_InputMin", o.FT_IO_InputMin);
    r.integer(e, "T_IO_OutputMin", o.FT_IO_OutputMin);
    r.boolean(e, "IsochroneModeRequired", o.FIsochroneModeRequired);
    return true;
}

// Unreadable Count or FieldbusType values set 0.
bool Read_SlotCluster(const GsdmlNode &e, TSlotCluster &o, GsdmlReader &r)
{
    r.integer(e, "Count", o.FCount);
    r.integer(e, "FieldbusType", o.FFieldbusType);
    return true;
}

// Both lists are OptionalIgnored. A failing MeasurementList, e.g. from a Number that is not an
// integer, has its error cleared, and PROFIenergy still succeeds.
bool Read_PROFIenergy(const GsdmlNode &e, TPROFIenergy &o, GsdmlReader &r)
{
    r.text(e, "ProfileVersion", o.FProfileVersion);
    r.text(e, "EntityClass", o.FEntityClass);
    r.text(e, "EntitySubclass", o.FEntitySubclass);
    r.boolean(e, "DynamicTimeAndEnergyValues", o.FDynamicTimeAndEnergyValues);
    r.boolean(e, "PESAP_uses_PROFIenergyASE", o.FPESAP_uses_PROFIenergyASE);
    return r.one(e, "EnergySavingModeList", o.EnergySavingModeList, Read_EnergySavingModeList,
                 Child::OptionalIgnored)
           && r.one(e, "MeasurementList", o.MeasurementList, Read_MeasurementList,
                    Child::OptionalIgnored);
}

// Each EnergySavingModeItem child; the item reader never fails.
bool Read_EnergySavingModeList(const GsdmlNode &e, TEnergySavingModeList &o, GsdmlReader &r)
{
    return r.list(e, "EnergySavingModeItem", o.EnergySavingModeItemList, Read_EnergySavingModeItem);
}

bool Read_EnergySavingModeItem(const GsdmlNode &e, TEnergySavingModeItem &o, GsdmlReader &r)
{
    r.integer(e, "ID", o.FID);
    r.integer(e, "TimeToPause", o.FTimeToPause);
    r.integer(e, "RTTO", o.FRTTO);
    r.integer(e, "TimeMinLengthOfStay", o.FTimeMinLengthOfStay);
    // Reals use the C locale, so "1.5" reads as 1.5 in any user locale; unreadable text gives 0.0.
    r.real(e, "PowerConsumption", o.FPowerConsumption);
    r.real(e, "EnergyConsumptionToDestination", o.FEnergyConsumptionToDestination);
    r.real(e, "EnergyConsumptionToOperation", o.FEnergyConsumptionToOperation);
    return true;
}

bool Read_MeasurementList(const GsdmlNode &e, TMeasurementList &o, GsdmlReader &r)
{
    return r.list(e, "MeasurementItem", o.MeasurementItemList, Read_MeasurementItem);
}

// Number is read strictly: "abc" fails the item with a message naming the attribute and value, and
// its MeasurementValue children are then not read. A missing Number passes.
bool Read_MeasurementItem(const GsdmlNode &e, TMeasurementItem &o, GsdmlReader &r)
{
    return r.strict(e, "Number", o.FNumber)
           && r.list(e, "MeasurementValue", o.MeasurementValueList, Read_MeasurementValue);
}

// Unreadable IDs and accuracy values set 0.
bool Read_MeasurementValue(const GsdmlNode &e, TMeasurementValue &o, GsdmlReader &r)
{
    r.integer(e, "ID", o.FID);
    r.integer(e, "AccuracyDomain", o.FAccuracyDomain);
    r.integer(e, "AccuracyClass", o.FAccuracyClass);
    return true;
}

bool Read_ReportingSystemEvents(const GsdmlNode &e, TReportingSystemEvents &o, GsdmlReader &r)
{
    return r.list(e, "Observer", o.ObserverList, Read_Observer);
}

// Only the Type attribute is read, into FTypeObserver; an Observer never fails.
bool Read_Observer(const GsdmlNode &e, TObserver &o, GsdmlReader &r)
{
    r.text(e, "Type", o.FTypeObserver);
    return true;
}
