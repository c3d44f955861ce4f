/*
 * Models the device access points, modules and submodules of a GSDML application process, with
 * their info, slot, subslot and reference lists. Access points and modules own their virtual
 * submodules through TVirtualSubmoduleList, and name other modules and submodules by ID strings in
 * TModulesItemRef and TSubmoduleItemRef. TModuleList and TSubmoduleList look entries up by such
 * IDs. Child elements held as unique_ptr are null until set, so each must be checked before use;
 * the rest are held by value and always exist. TGSDML is only forward-declared here, because the
 * access-point look-ups by name need it to resolve texts and categories.
 */
#pragma once

#include "gsdml_elements_interface.h"
#include "gsdml_elements_io.h"
#include "gsdml_elements_records.h"
#include "gsdml_elements_submodule_properties.h"
#include "gsdml_elements_texts.h"
#include "gsdml_list.h"

#include <QString>
#include <QtGlobal>

// Device access points, modules and submodules with what they reference.

class TGSDML;

// Held by value in TDeviceFunction but through a nullable pointer in TModuleInfo, so a device's
// family always exists while a module's may not.
struct TFamily {
    QString FMainFamily;
    QString FProductFamily;
};

struct TModuleInfo {
    // Category references are CategoryItem IDs, turned into display text by TGSDML::categoryText,
    // not text identifiers in their own right.
    QString FCategoryRef;
    QString FSubCategory1Ref;
    QString FName;     // Name/TextId
    QString FInfoText; // InfoText/TextId
    // Held as written, unlike Name and InfoText, which are text identifiers that must pass through
    // GetString_ExternalTextList before display.
    QString FVendorName;
    QString FOrderNumber;
    QString FHardwareRelease;
    QString FSoftwareRelease;
    std::unique_ptr<TFamily> Family;
};

struct TCertificationInfo {
    QString FConformanceClass;
    QString FApplicationClass;
    QString FNetloadClass;
};

// Held by value in TDeviceAccessPointItem, so every access point has these limits, all 0 unless
// set.
struct TIOConfigData {
    quint16 FMaxInputLength = 0;
    quint16 FMaxOutputLength = 0;
    quint16 FMaxDataLength = 0;
    bool FApplicationLengthIncludesIOxS = false;
    quint16 FMaxApplicationInputLength = 0;
    quint16 FMaxApplicationOutputLength = 0;
    quint16 FMaxApplicationDataLength = 0;
};

struct TModulesItemRef {
    QString FModuleItemTarget;
    // Slot lists stay the raw attribute text and are not parsed into numbers here; the outline
    // prints the allowed and fixed ones exactly as written.
    QString FAllowedInSlots;
    QString FUsedInSlots;
    QString FFixedInSlots;
};

struct TUseableModules {
    GsdmlList<TModulesItemRef> ModuleItemRefList;
};

struct TSubmoduleItemRef {
    QString FSubmoduleItemTarget;
    QString FAllowedInSubslots;
    QString FUsedInSubslots;
    QString FFixedInSubslots;
};

struct TUseableSubmodules {
    GsdmlList<TSubmoduleItemRef> SubmoduleItemRefList;
};

struct TSubslotItem {
    quint16 FSubslotNumber = 0;
    QString FTextId;
};

struct TSubslotList {
    GsdmlList<TSubslotItem> SubslotItemList;
};

struct TSlotItem {
    quint16 FSlotNumber = 0;
    QString FTextId;
};

struct TSlotList {
    GsdmlList<TSlotItem> SlotItemList;
};

struct TSlotGroup {
    QString FSlotList;
    QString FName;
    QString FInfoText;
};

struct TSlotGroups {
    GsdmlList<TSlotGroup> SlotGroupList;
};

struct TFieldbusIntegrationSlots {
    // Starts at 1, not 0, unlike most counts in these structs.
    quint16 FMaxSupported = 1;
    QString FRange;
};

struct TRequest {
    quint32 FAPI = 0;
    quint16 FAPStructureIdentifier = 0;
};

struct TARVendorBlock {
    GsdmlList<TRequest> RequestList;
};

// Shared base of TSubmoduleItem and TVirtualSubmoduleItem. Deriving from TSubmoduleListEntry lets
// submodule items stand in TSubmoduleList; the ID and ident number that the outline reads as FID
// and FSubmoduleIdentNumber come from that entry base.
struct TSubmoduleItemBase : TSubmoduleListEntry {
    quint32 FAPI = 0;
    bool FPROFIsafeSupported = false;
    QString FWriteable_IM_Records;
    bool FIM5_Supported = false;
    quint32 FMax_iParameterSize = 0;
    quint16 FSubsysModuleDirIndex = 0;
    QString FSupportedSubstitutionModes;
    bool FMayIssueProcessAlarm = false;
    // Held by value: Get_Input and Get_Output return 0 when the Input or Output element is absent,
    // so callers size data without null checks.
    TIOData IOData;
    // May be null; parameterRecords() hides this by returning an empty list, which lets callers
    // loop without a check.
    std::unique_ptr<TRecordDataList> RecordDataList;
    std::unique_ptr<TModuleInfo> ModuleInfo;
    std::unique_ptr<TGraphics> Graphics;
    std::unique_ptr<TIsochroneMode> IsochroneMode;
    std::unique_ptr<TSlotCluster> SlotCluster;
    std::unique_ptr<TPROFIenergy> PROFIenergy;
    std::unique_ptr<TReportingSystemEvents> ReportingSystemEvents;

    // The submodule's parameter records, empty without a RecordDataList.
    const GsdmlList<TParameterRecordDataItem> &parameterRecords() const;
};

struct TSubmoduleItem : TSubmoduleItemBase {
    QString FRequiredSchemaVersion;
};

struct TVirtualSubmoduleItem : TSubmoduleItemBase {
    // Starts as "1", where an access point's FFixedInSlots starts as "0".
    QString FFixedInSubslots = QStringLiteral("1");
};

struct TVirtualSubmoduleList {
    // The outline and JSON writers walk this list in stored order.
    GsdmlList<TVirtualSubmoduleItem> VirtualSubmoduleItelList;
};

// SubmoduleItem and PortSubmoduleItem entries in document order.
struct TSubmoduleList {
    // Entries are typed on the shared base, so Get_SubmoduleItem hands back a TSubmoduleListEntry
    // pointer and a caller needing submodule fields must know which kind of item it got.
    GsdmlList<TSubmoduleListEntry> SubmoduleList;
    const TSubmoduleListEntry *Get_SubmoduleItem(const QString &Submodule_ID) const;
};

struct TModuleItem {
    QString FID;
    // Starts at 1, while an access point's ident number starts at 0; the outline prints both as
    // eight hex digits.
    quint32 FModuleIdentNumber = 1;
    QString FRequiredSchemaVersion;
    QString FPhysicalSubslots;
    quint16 FFieldbusType = 0;
    // Held by value, so every module has a Name identifier field, empty unless set, that the
    // writers pass to GetString_ExternalTextList.
    TModuleInfo ModuleInfo;
    std::unique_ptr<TSubslotList> SubslotList;
    std::unique_ptr<TVirtualSubmoduleList> VirtualSubmoduleList;
    std::unique_ptr<TSystemDefinedSubmoduleList> SystemDefinedSubmoduleList;
    std::unique_ptr<TUseableSubmodules> UseableSubmodules;
    std::unique_ptr<TGraphics> Graphics;
};

struct TModuleList {
    GsdmlList<TModuleItem> ModuleItemList;
    const TModuleItem *Get_ModuleItem(const QString &Module_ID) const;
};

struct TDeviceAccessPointItem {
    QString FID;
    quint32 FModuleIdentNumber = 0;
    QString FPNIO_Version;
    QString FPhysicalSlots;
    quint16 FMinDeviceInterval = 0;
    QString FImplementationType;
    QString FDNS_CompatibleName;
    QString FAddressAssignment;
    QString FAllowedInSlots;
    // Starts as "0", so an access point reads as fixed in slot 0 unless a value is set.
    QString FFixedInSlots = QStringLiteral("0");
    quint16 FObjectUUID_LocalIndex = 0;
    QString FRequiredSchemaVersion;
    bool FMultipleWriteSupported = false;
    bool FIOXS_Required = false;
    QString FPhysicalSubslots;
    quint16 FRemoteApplicationTimeout = 0;
    quint32 FMaxSupportedRecordSize = 0;
    quint32 FPowerOnToCommReady = 0;
    bool FParameterizationSpeedupSupported = false;
    bool FNameOfStationNotTransferable = false;
    bool FSharedDeviceSupported = false;
    bool FSharedInputSupported = false;
    bool FDeviceAccessSupported = false;
    // Both AR counts are quint8, so they hold only 0 to 255.
    quint8 FNumberOfDeviceAccessAR = 0;
    quint8 FNumberOfImplicitAR = 0;
    QString FWebServer;
    bool FAutoConfigurationSupported = false;
    bool FCIR_Supported = false;
    bool FPrmBeginPrmEndSequenceSupported = false;
    bool FLLDP_NoD_Supported = false;
    QString FResetToFactoryModes;
    bool FIO_SupervisorSupported = false;
    bool FCheckDeviceID_Allowed = false;
    bool FPROFIenergyASE_Supported = false;
    bool FAdaptsRealIdentification = false;
    quint32 FNumberOfSubmodules = 0;

    // Held by value like a module's ModuleInfo; the name look-ups of TDeviceAccessPointList
    // compare against its FName and FCategoryRef.
    TModuleInfo ModuleInfo;
    std::unique_ptr<TCertificationInfo> CertificationInfo;
    std::unique_ptr<TSubslotList> SubslotList;
    TIOConfigData IOConfigData;
    std::unique_ptr<TUseableModules> UseableModules;
    std::unique_ptr<TARVendorBlock> ARVendorBlock;
    std::unique_ptr<TVirtualSubmoduleList> VirtualSubmoduleList;
    std::unique_ptr<TSystemDefinedSubmoduleList> SystemDefinedSubmoduleList;
    std::unique_ptr<TGraphics> Graphics;
    bool FAssetManagement = false;
    std::unique_ptr<TApplicationRelations> ApplicationRelations;
    std::unique_ptr<TSystemRedundancy> SystemRedundancy;
    std::unique_ptr<TUseableSubmodules> UseableSubmodules;
    std::unique_ptr<TSlotList> SlotList;
    std::unique_ptr<TSlotGroups> SlotGroups;
    std::unique_ptr<TFieldbusIntegrationSlots> FieldbusIntegrationSlots;

    // The TextId of the access point's subslot item with that number, or "".
    QString Get_SubslotName(quint16 SubSlotNum) const;
};

struct TDeviceAccessPointList {
    // Kept in stored order; both writers list access points in this order.
    GsdmlList<TDeviceAccessPointItem> DevAccPointItemList;

    // By the text of ModuleInfo Name (and, when DeviceCategoryRef is not
    // empty, the text of its CategoryRef); the first match or nullptr.
    const TDeviceAccessPointItem *Get_DeviceAccessPointItem(const QString &Name_Device,
                                                            const QString &DeviceCategoryRef,
                                                            const TGSDML &GSDML) const;
    // As above but by the stored ModuleInfo Name identifier.
    const TDeviceAccessPointItem *Get_DeviceAccessPointItemByID(const QString &Name_Device,
                                                                const QString &DeviceCategoryRef,
                                                                const TGSDML &GSDML) const;
    // Index of the access point whose ID is Name_Device, or -1.
    int Get_Index_DevAccPointItem(const QString &Name_Device) const;
};
