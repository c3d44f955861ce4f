// Readers of the access points, modules and submodules.
#include "gsdml_read_elements.h"

using Child = GsdmlReader::Child;

// Children of any other name are skipped; a failing item fails the whole list.
bool Read_DeviceAccessPointList(const GsdmlNode &e, TDeviceAccessPointList &o, GsdmlReader &r)
{
    return r.list(e, "DeviceAccessPointItem", o.DevAccPointItemList, Read_DeviceAccessPointItem);
}

// Every attribute is read before any child, so the attributes stay set even when the item then
// fails on ModuleInfo or IOConfigData.
bool Read_DeviceAccessPointItem(const GsdmlNode &e, TDeviceAccessPointItem &o, GsdmlReader &r)
{
    r.text(e, "ID", o.FID);
    // An unreadable ModuleIdentNumber sets 1, not 0; a missing one leaves the field unchanged.
    r.integer(e, "ModuleIdentNumber", o.FModuleIdentNumber, quint32(1));
    r.text(e, "PNIO_Version", o.FPNIO_Version);
    r.text(e, "PhysicalSlots", o.FPhysicalSlots);
    r.integer(e, "MinDeviceInterval", o.FMinDeviceInterval);
    r.text(e, "ImplementationType", o.FImplementationType);
    r.text(e, "DNS_CompatibleName", o.FDNS_CompatibleName);
    r.text(e, "AddressAssignment", o.FAddressAssignment);
    r.text(e, "AllowedInSlots", o.FAllowedInSlots);
    r.text(e, "FixedInSlots", o.FFixedInSlots);
    r.integer(e, "ObjectUUID_LocalIndex", o.FObjectUUID_LocalIndex);
    r.text(e, "RequiredSchemaVersion", o.FRequiredSchemaVersion);
    r.boolean(e, "MultipleWriteSupported", o.FMultipleWriteSupported);
    r.boolean(e, "IOXS_Required", o.FIOXS_Required);
    r.text(e, "PhysicalSubslots", o.FPhysicalSubslots);
    r.integer(e, "RemoteApplicationTimeout", o.FRemoteApplicationTimeout);
    r.integer(e, "MaxSupportedRecordSize", o.FMaxSupportedRecordSize);
    r.integer(e, "PowerOnToCommReady", o.FPowerOnToCommReady);
    r.boolean(e, "ParameterizationSpeedupSupported", o.FParameterizationSpeedupSupported);
    r.boolean(e, "NameOfStationNotTransferable", o.FNameOfStationNotTransferable);
    r.boolean(e, "SharedDeviceSupported", o.FSharedDeviceSupported);
    r.boolean(e, "SharedInputSupported", o.FSharedInputSupported);
    r.boolean(e, "DeviceAccessSupported", o.FDeviceAccessSupported);
    r.integer(e, "NumberOfDeviceAccessAR", o.FNumberOfDeviceAccessAR);
    r.integer(e, "NumberOfImplicitAR", o.FNumberOfImplicitAR);
    r.text(e, "WebServer", o.FWebServer);
    r.boolean(e, "AutoConfigurationSupported", o.FAutoConfigurationSupported);
    r.boolean(e, "CIR_Supported", o.FCIR_Supported);
    r.boolean(e, "PrmBeginPrmEndSequenceSupported", o.FPrmBeginPrmEndSequenceSupported);
    r.boolean(e, "LLDP_NoD_Supported", o.FLLDP_NoD_Supported);
    r.text(e, "ResetToFactoryModes", o.FResetToFactoryModes);
    r.boolean(e, "IO_SupervisorSupported", o.FIO_SupervisorSupported);
    r.boolean(e, "CheckDeviceID_Allowed", o.FCheckDeviceID_Allowed);
    r.boolean(e, "PROFIenergyASE_Supported", o.FPROFIenergyASE_Supported);
    r.boolean(e, "AdaptsRealIdentification", o.FAdaptsRealIdentification);
    r.integer(e, "NumberOfSubmodules", o.FNumberOfSubmodules);

    // A missing or failing ModuleInfo fails the access point before any other child is read.
    if (!r.one(e, "ModuleInfo", o.ModuleInfo, Read_ModuleInfo, Child::Required))
        return false;
    // Only ModuleInfo decides; the rest keeps whatever it read.
    const Child ignored = Child::OptionalIgnored;
    // With OptionalIgnored the call never returns false and clears the error of a failing child.
    // Because of this, these results can be dropped and every later child is still read.
    r.one(e, "CertificationInfo", o.CertificationInfo, Read_CertificationInfo, ignored);
    r.one(e, "SubslotList", o.SubslotList, Read_SubslotList, ignored);
    // IOConfigData must be present: a missing one fails the item with a required-element error.
    // Read_IOConfigData itself always succeeds, so ignoring its outcome changes nothing.
    if (!r.one(e, "IOConfigData", o.IOConfigData, Read_IOConfigData, Child::RequiredIgnored))
        return false;
    r.one(e, "UseableModules", o.UseableModules, Read_UseableModules, ignored);
    r.one(e, "ARVendorBlock", o.ARVendorBlock, Read_ARVendorBlock, ignored);
    r.one(e, "VirtualSubmoduleList", o.VirtualSubmoduleList, Read_VirtualSubmoduleList, ignored);
    r.one(e, "SystemDefinedSubmoduleList", o.SystemDefinedSubmoduleList,
          Read_SystemDefinedSubmoduleList, ignored);
    r.one(e, "Graphics", o.Graphics, Read_Graphics, ignored);
    // Only whether an AssetManagement child exists is recorded; its content is not read.
    o.FAssetManagement = e.child(QLatin1String("AssetManagement")) != nullptr;
    r.one(e, "ApplicationRelations", o.ApplicationRelations, Read_ApplicationRelations, ignored);
    r.one(e, "SystemRedundancy", o.SystemRedundancy, Read_SystemRedundancy, ignored);
    r.one(e, "UseableSubmodules", o.UseableSubmodules, Read_UseableSubmodules, ignored);
    r.one(e, "SlotList", o.SlotList, Read_SlotList, ignored);
    r.one(e, "SlotGroups", o.SlotGroups, Read_SlotGroups, ignored);
    r.one(e, "FieldbusIntegrationSlots", o.FieldbusIntegrationSlots, Read_FieldbusIntegrationSlots,
          ignored);
    return true;
}

bool Read_ModuleList(const GsdmlNode &e, TModuleList &o, GsdmlReader &r)
{
    return r.list(e, "ModuleItem", o.ModuleItemList, Read_ModuleItem);
}

// Here the children use the default mode, unlike the access point. A failing SubslotList,
// VirtualSubmoduleList, SystemDefinedSubmoduleList or UseableSubmodules fails the module and
// leaves the children after it in this chain unread.
bool Read_ModuleItem(const GsdmlNode &e, TModuleItem &o, GsdmlReader &r)
{
    r.text(e, "ID", o.FID);
    // An unreadable value gives 1 here as well.
    r.integer(e, "ModuleIdentNumber", o.FModuleIdentNumber, quint32(1));
    r.text(e, "RequiredSchemaVersion", o.FRequiredSchemaVersion);
    r.text(e, "PhysicalSubslots", o.FPhysicalSubslots);
    r.integer(e, "FieldbusType", o.FFieldbusType);
    return r.one(e, "ModuleInfo", o.ModuleInfo, Read_ModuleInfo, Child::Required)
           && r.one(e, "SubslotList", o.SubslotList, Read_SubslotList)
           && r.one(e, "VirtualSubmoduleList", o.VirtualSubmoduleList, Read_VirtualSubmoduleList)
           && r.one(e, "SystemDefinedSubmoduleList", o.SystemDefinedSubmoduleList,
                    Read_SystemDefinedSubmoduleList)
           && r.one(e, "UseableSubmodules", o.UseableSubmodules, Read_UseableSubmodules)
           && r.one(e, "Graphics", o.Graphics, Read_Graphics);
}

// SubmoduleItem and PortSubmoduleItem children go into one list in file order, so Submodule, Port,
// Submodule stays in that order. Other children are skipped, and the first failing item stops the
// list without being added.
bool Read_SubmoduleList(const GsdmlNode &e, TSubmoduleList &o, GsdmlReader &r)
{
    return r.mixed(e, "SubmoduleItem", GsdmlReader::ReadFn<TSubmoduleItem>(Read_SubmoduleItem),
                   "PortSubmoduleItem",
                   GsdmlReader::ReadFn<TPortSubmoduleItem>(Read_PortSubmoduleItem),
                   o.SubmoduleList);
}

// This is the shared part of SubmoduleItem and VirtualSubmoduleItem. IOData is required. The later
// children are optional, but a failing one fails the submodule and leaves the rest unread; for
// example, a failing RecordDataList leaves ModuleInfo, Graphics and the property children unread.
bool Read_SubmoduleItemBase(const GsdmlNode &e, TSubmoduleItemBase &o, GsdmlReader &r)
{
    r.text(e, "ID", o.FID);
    r.integer(e, "SubmoduleIdentNumber", o.FSubmoduleIdentNumber);
    r.integer(e, "API", o.FAPI);
    r.boolean(e, "PROFIsafeSupported", o.FPROFIsafeSupported);
    r.text(e, "Writeable_IM_Records", o.FWriteable_IM_Records);
    r.boolean(e, "IM5_Supported", o.FIM5_Supported);
    r.integer(e, "Max_iParameterSize", o.FMax_iParameterSize);
    r.integer(e, "SubsysModuleDirIndex", o.FSubsysModuleDirIndex);
    r.text(e, "SupportedSubstitutionModes", o.FSupportedSubstitutionModes);
    r.boolean(e, "MayIssueProcessAlarm", o.FMayIssueProcessAlarm);
    return r.one(e, "IOData", o.IOData, Read_IOData, Child::Required)
           && r.one(e, "RecordDataList", o.RecordDataList, Read_RecordDataList)
           && r.one(e, "ModuleInfo", o.ModuleInfo, Read_ModuleInfo)
           && r.one(e, "Graphics", o.Graphics, Read_Graphics)
           && r.one(e, "IsochroneMode", o.IsochroneMode, Read_IsochroneMode)
           && r.one(e, "SlotCluster", o.SlotCluster, Read_SlotCluster)
           && r.one(e, "PROFIenergy", o.PROFIenergy, Read_PROFIenergy)
           && r.one(e, "ReportingSystemEvents", o.ReportingSystemEvents,
                    Read_ReportingSystemEvents);
}

// The own attribute is read only after the shared part succeeds, so a submodule that fails there
// keeps its previous RequiredSchemaVersion.
bool Read_SubmoduleItem(const GsdmlNode &e, TSubmoduleItem &o, GsdmlReader &r)
{
    if (!Read_SubmoduleItemBase(e, o, r))
        return false;
    r.text(e, "RequiredSchemaVersion", o.FRequiredSchemaVersion);
    return true;
}

bool Read_VirtualSubmoduleList(const GsdmlNode &e, TVirtualSubmoduleList &o, GsdmlReader &r)
{
    return r.list(e, "VirtualSubmoduleItem", o.VirtualSubmoduleItelList, Read_VirtualSubmoduleItem);
}

// FixedInSubslots is read only when the shared part succeeds.
bool Read_VirtualSubmoduleItem(const GsdmlNode &e, TVirtualSubmoduleItem &o, GsdmlReader &r)
{
    if (!Read_SubmoduleItemBase(e, o, r))
        return false;
    r.text(e, "FixedInSubslots", o.FFixedInSubslots);
    return true;
}

// Only the first InterfaceSubmoduleItem is read, then every PortSubmoduleItem; a failing interface
// item leaves the ports unread.
bool Read_SystemDefinedSubmoduleList(const GsdmlNode &e, TSystemDefinedSubmoduleList &o,
                                     GsdmlReader &r)
{
    return r.one(e, "InterfaceSubmoduleItem", o.InterfaceSubmoduleItem, Read_InterfaceSubmoduleItem)
           && r.list(e, "PortSubmoduleItem", o.PortSubmoduleItemList, Read_PortSubmoduleItem);
}

// CategoryRef and SubCategory1Ref stay set even if the element then fails.
bool Read_ModuleInfo(const GsdmlNode &e, TModuleInfo &o, GsdmlReader &r)
{
    r.text(e, "CategoryRef", o.FCategoryRef);
    r.text(e, "SubCategory1Ref", o.FSubCategory1Ref);
    // Name and InfoText must exist as children. If one lacks its TextId, the call still succeeds
    // and leaves the field unchanged. A missing Name fails before InfoText is checked.
    if (!r.requiredChildText(e, "Name", "TextId", o.FName)
        || !r.requiredChildText(e, "InfoText", "TextId", o.FInfoText))
        return false;
    // These four texts come from the Value attribute of each child, not from TextId; missing
    // children are skipped.
    r.childText(e, "VendorName", "Value", o.FVendorName);
    r.childText(e, "OrderNumber", "Value", o.FOrderNumber);
    r.childText(e, "HardwareRelease", "Value", o.FHardwareRelease);
    r.childText(e, "SoftwareRelease", "Value", o.FSoftwareRelease);
    // Family is optional, but if it is present its reader's result becomes this element's result.
    return r.one(e, "Family", o.Family, Read_Family);
}

bool Read_CertificationInfo(const GsdmlNode &e, TCertificationInfo &o, GsdmlReader &r)
{
    r.text(e, "ConformanceClass", o.FConformanceClass);
    r.text(e, "ApplicationClass", o.FApplicationClass);
    r.text(e, "NetloadClass", o.FNetloadClass);
    return true;
}

// This reader never fails, so an IOConfigData read with RequiredIgnored fails its parent only when
// it is absent. Unreadable lengths become 0.
bool Read_IOConfigData(const GsdmlNode &e, TIOConfigData &o, GsdmlReader &r)
{
    r.integer(e, "MaxInputLength", o.FMaxInputLength);
    r.integer(e, "MaxOutputLength", o.FMaxOutputLength);
    r.integer(e, "MaxDataLength", o.FMaxDataLength);
    r.boolean(e, "ApplicationLengthIncludesIOxS", o.FApplicationLengthIncludesIOxS);
    r.integer(e, "MaxApplicationInputLength", o.FMaxApplicationInputLength);
    r.integer(e, "MaxApplicationOutputLength", o.FMaxApplicationOutputLength);
    r.integer(e, "MaxApplicationDataLength", o.FMaxApplicationDataLength);
    return true;
}

// Each ModuleItemRef child; Read_ModuleItemRef never fails, so every one is added.
bool Read_UseableModules(const GsdmlNode &e, TUseableModules &o, GsdmlReader &r)
{
    return r.list(e, "ModuleItemRef", o.ModuleItemRefList, Read_ModuleItemRef);
}

// All four attributes are kept as raw text; slot ranges are not parsed here.
bool Read_ModuleItemRef(const GsdmlNode &e, TModulesItemRef &o, GsdmlReader &r)
{
    r.text(e, "ModuleItemTarget", o.FModuleItemTarget);
    r.text(e, "AllowedInSlots", o.FAllowedInSlots);
    r.text(e, "UsedInSlots", o.FUsedInSlots);
    r.text(e, "FixedInSlots", o.FFixedInSlots);
    return true;
}

// Each SubmoduleItemRef child; its reader never fails, so every one is added.
bool Read_UseableSubmodules(const GsdmlNode &e, TUseableSubmodules &o, GsdmlReader &r)
{
    return r.list(e, "SubmoduleItemRef", o.SubmoduleItemRefList, Read_SubmoduleItemRef);
}

bool Read_SubmoduleItemRef(const GsdmlNode &e, TSubmoduleItemRef &o, GsdmlReader &r)
{
    r.text(e, "SubmoduleItemTarget", o.FSubmoduleItemTarget);
    r.text(e, "AllowedInSubslots", o.FAllowedInSubslots);
    r.text(e, "UsedInSubslots", o.FUsedInSubslots);
    r.text(e, "FixedInSubslots", o.FFixedInSubslots);
    return true;
}

// Each SubslotItem child; an unreadable SubslotNumber gives 0 and the item still succeeds.
bool Read_SubslotList(const GsdmlNode &e, TSubslotList &o, GsdmlReader &r)
{
    return r.list(e, "SubslotItem", o.SubslotItemList, Read_SubslotItem);
}

bool Read_SubslotItem(const GsdmlNode &e, TSubslotItem &o, GsdmlReader &r)
{
    r.integer(e, "SubslotNumber", o.FSubslotNumber);
    r.text(e, "TextId", o.FTextId);
    return true;
}

bool Read_SlotList(const GsdmlNode &e, TSlotList &o, GsdmlReader &r)
{
    return r.list(e, "SlotItem", o.SlotItemList, Read_SlotItem);
}

bool Read_SlotItem(const GsdmlNode &e, TSlotItem &o, GsdmlReader &r)
{
    r.integer(e, "SlotNumber", o.FSlotNumber);
    r.text(e, "TextId", o.FTextId);
    return true;
}

bool Read_SlotGroups(const GsdmlNode &e, TSlotGroups &o, GsdmlReader &r)
{
    return r.list(e, "SlotGroup", o.SlotGroupList, Read_SlotGroup);
}

// SlotList is stored as the attribute's text, not as a list of slots. Name and InfoText are
// attributes here, not children as in Read_ModuleInfo.
bool Read_SlotGroup(const GsdmlNode &e, TSlotGroup &o, GsdmlReader &r)
{
    r.text(e, "SlotList", o.FSlotList);
    r.text(e, "Name", o.FName);
    r.text(e, "InfoText", o.FInfoText);
    return true;
}

bool Read_FieldbusIntegrationSlots(const GsdmlNode &e, TFieldbusIntegrationSlots &o, GsdmlReader &r)
{
    // An unreadable MaxSupported sets 1 as a 16-bit value; Range is kept as text.
    r.integer(e, "MaxSupported", o.FMaxSupported, quint16(1));
    r.text(e, "Range", o.FRange);
    return true;
}

// Read_Request always succeeds, so the list takes every Request child.
bool Read_ARVendorBlock(const GsdmlNode &e, TARVendorBlock &o, GsdmlReader &r)
{
    return r.list(e, "Request", o.RequestList, Read_Request);
}

bool Read_Request(const GsdmlNode &e, TRequest &o, GsdmlReader &r)
{
    // Unreadable API or APStructureIdentifier values set 0.
    r.integer(e, "API", o.FAPI);
    r.integer(e, "APStructureIdentifier", o.FAPStructureIdentifier);
    return true;
}
