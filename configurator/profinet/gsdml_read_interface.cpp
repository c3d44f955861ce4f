// Readers of the interface and port submodules with their timing,
// synchronisation and redundancy properties.
#include "gsdml_read_elements.h"

using Child = GsdmlReader::Child;

bool Read_InterfaceSubmoduleItem(const GsdmlNode &e, TInterfaceSubmoduleItem &o, GsdmlReader &r)
{
    // None of the attribute reads is checked. Only the six child reads at the end decide whether
    // the interface submodule is read.
    r.text(e, "ID", o.FID);
    r.integer(e, "SubmoduleIdentNumber", o.FSubmoduleIdentNumber);
    r.text(e, "TextId", o.FTextId);
    r.integer(e, "SubslotNumber", o.FSubslotNumber);
    r.text(e, "SupportedRT_Class", o.FSupportedRT_Class);
    // SupportedRT_Class and SupportedRT_Classes are stored separately, both as text, so a file may
    // carry either form.
    r.text(e, "SupportedRT_Classes", o.FSupportedRT_Classes);
    r.boolean(e, "IsochroneModeSupported", o.FIsochroneModeSupported);
    r.text(e, "IsochroneModeInRT_Classes", o.FIsochroneModeInRT_Classes);
    r.text(e, "SupportedProtocols", o.FSupportedProtocols);
    r.boolean(e, "NetworkComponentDiagnosisSupported", o.FNetworkComponentDiagnosisSupported);
    r.boolean(e, "DCP_HelloSupported", o.FDCP_HelloSupported);
    r.boolean(e, "PTP_BoundarySupported", o.FPTP_BoundarySupported);
    r.boolean(e, "DCP_BoundarySupported", o.FDCP_BoundarySupported);
    r.boolean(e, "MulticastBoundarySupported", o.FMulticastBoundarySupported);
    r.boolean(e, "ParameterizationDisallowed", o.FParameterizationDisallowed);
    r.boolean(e, "DelayMeasurementSupported", o.FDelayMeasurementSupported);
    r.text(e, "Writeable_IM_Records", o.FWriteable_IM_Records);
    r.boolean(e, "IM5_Supported", o.FIM5_Supported);
    r.integer(e, "MaxFrameStartTime", o.FMaxFrameStartTime);
    r.integer(e, "MinNRT_Gap", o.FMinNRT_Gap);
    r.boolean(e, "PDEV_CombinedObjectSupported", o.FPDEV_CombinedObjectSupported);
    r.boolean(e, "UsesStaticARP_CacheEntries", o.FUsesStaticARP_CacheEntries);
    // The ApplicationRelations child goes through the interface-specific reader into
    // ApplicationRelationsIntSubItem, not through Read_ApplicationRelations. A failing child stops
    // the chain, so the children after it are not read.
    return r.one(e, "General", o.General, Read_General)
           && r.one(e, "RecordDataList", o.RecordDataList, Read_RecordDataList)
           && r.one(e, "RT_Class3Properties", o.RT_Class3Properties, Read_RT_Class3Properties)
           && r.one(e, "SynchronisationMode", o.SynchronisationMode, Read_SynchronisationMode)
           && r.one(e, "ApplicationRelations", o.ApplicationRelationsIntSubItem,
                    Read_ApplicationRelationsIntSubItem)
           && r.one(e, "MediaRedundancy", o.MediaRedundancy, Read_MediaRedundancy);
}

bool Read_PortSubmoduleItem(const GsdmlNode &e, TPortSubmoduleItem &o, GsdmlReader &r)
{
    r.text(e, "ID", o.FID);
    r.integer(e, "SubmoduleIdentNumber", o.FSubmoduleIdentNumber);
    r.text(e, "MAUType", o.FMAUType);
    r.text(e, "MAUTypes", o.FMAUTypes);
    r.text(e, "FiberOpticTypes", o.FFiberOpticTypes);
    // Only these two strict reads can fail a port. RxDelay is not read if TxDelay fails, and the
    // early return leaves the later fields, including SubslotNumber and TextId, unread.
    if (!r.strict(e, "MaxPortTxDelay", o.FMaxPortTxDelay)
        || !r.strict(e, "MaxPortRxDelay", o.FMaxPortRxDelay))
        return false;
    r.boolean(e, "PortDeactivationSupported", o.FPortDeactivationSupported);
    r.text(e, "LinkStateDiagnosisCapability", o.FLinkStateDiagnosisCapability);
    r.boolean(e, "PowerBudgetControlSupported", o.FPowerBudgetControlSupported);
    r.boolean(e, "SupportsRingportConfig", o.FSupportsRingportConfig);
    r.boolean(e, "IsDefaultRingport", o.FIsDefaultRingport);
    r.boolean(e, "SupportsMRP_InterconnPortConfig", o.FSupportsMRP_InterconnPortConfig);
    r.boolean(e, "ParameterizationDisallowed", o.FParameterizationDisallowed);
    r.text(e, "Writeable_IM_Records", o.FWriteable_IM_Records);
    r.boolean(e, "IM5_Supported", o.FIM5_Supported);
    r.boolean(e, "CheckMAUTypeSupported", o.FCheckMAUTypeSupported);
    r.boolean(e, "CheckMAUTypeDifferenceSupported", o.FCheckMAUTypeDifferenceSupported);
    r.boolean(e, "ShortPreamble100MBitSupported", o.FShortPreamble100MBitSupported);
    // Both lists are passed Child::OptionalIgnored and their results are discarded, so neither can
    // fail the port.
    r.one(e, "MAUTypeList", o.MAUTypeList, Read_MAUTypeList, Child::OptionalIgnored);
    r.one(e, "RecordDataList", o.RecordDataList, Read_RecordDataList, Child::OptionalIgnored);
    // SubslotNumber and TextId are read last, so they are set only when both delay reads have
    // succeeded.
    r.integer(e, "SubslotNumber", o.FSubslotNumber);
    r.text(e, "TextId", o.FTextId);
    return true;
}

bool Read_General(const GsdmlNode &e, TGeneral &o, GsdmlReader &r)
{
    // Only the TextId of the DCP_FlashOnceSignalUnit child is kept. The result is not checked, so
    // this reader always succeeds.
    r.childText(e, "DCP_FlashOnceSignalUnit", "TextId", o.FDCP_FlashOnceSignalUnit);
    return true;
}

bool Read_ApplicationRelationsIntSubItem(const GsdmlNode &e, TApplicationRelationsIntSubItem &o,
                                         GsdmlReader &r)
{
    // None of these attribute reads is checked; the two timing children read below decide the
    // result.
    r.text(e, "StartupMode", o.FStartupMode);
    r.integer(e, "NumberOfAdditionalInputCR", o.FNumberOfAdditionalInputCR);
    r.integer(e, "NumberOfAdditionalOutputCR", o.FNumberOfAdditionalOutputCR);
    r.integer(e, "NumberOfAdditionalMulticastProviderCR", o.FNumberOfAdditionalMulticastProviderCR);
    r.integer(e, "NumberOfMulticastConsumerCR", o.FNumberOfMulticastConsumerCR);
    r.boolean(e, "PullModuleAlarmSupported", o.FPullModuleAlarmSupported);
    r.integer(e, "NumberOfAR", o.FNumberOfAR);
    // RT_Class3TimingProperties is read only when TimingProperties succeeds.
    return r.one(e, "TimingProperties", o.TimingProperties, Read_TimingProperties)
           && r.one(e, "RT_Class3TimingProperties", o.RT_Class3TimingProperties,
                    Read_RT_Class3TimingProperties);
}

bool Read_TimingProperties(const GsdmlNode &e, TTimingProperties &o, GsdmlReader &r)
{
    // SendClock and the two reduction ratios are kept as unparsed text, while PreferredSendClock
    // is read as an integer.
    r.text(e, "SendClock", o.FSendClock);
    r.text(e, "ReductionRatio", o.FReductionRatio);
    r.text(e, "ReductionRatioPow2", o.FReductionRatioPow2);
    r.integer(e, "PreferredSendClock", o.FPreferredSendClock);
    return true;
}

bool Read_RT_Class3TimingProperties(const GsdmlNode &e, TRT_Class3TimingProperties &o,
                                    GsdmlReader &r)
{
    // The same attributes as TimingProperties, plus MaxReductionRatioIsochroneMode. Only unchecked
    // reads happen, so this reader always returns true.
    r.text(e, "SendClock", o.FSendClock);
    r.text(e, "ReductionRatio", o.FReductionRatio);
    r.text(e, "ReductionRatioPow2", o.FReductionRatioPow2);
    r.integer(e, "MaxReductionRatioIsochroneMode", o.FMaxReductionRatioIsochroneMode);
    r.integer(e, "PreferredSendClock", o.FPreferredSendClock);
    return true;
}

bool Read_ApplicationRelations(const GsdmlNode &e, TApplicationRelations &o, GsdmlReader &r)
{
    // The block versions are read unchecked, so only the timing child can fail this element.
    r.integer(e, "AR_BlockVersion", o.FAR_BlockVersion);
    r.integer(e, "IOCR_BlockVersion", o.FIOCR_BlockVersion);
    r.integer(e, "AlarmCR_BlockVersion", o.FAlarmCR_BlockVersion);
    r.integer(e, "SubmoduleDataBlockVersion", o.FSubmoduleDataBlockVersion);
    // Uses the timing variant that keeps only SendClock and ReductionRatio.
    return r.one(e, "TimingProperties", o.TimingProperties, Read_TimingPropertiesAppRel);
}

bool Read_TimingPropertiesAppRel(const GsdmlNode &e, TTimingPropertiesAppRel &o, GsdmlReader &r)
{
    // Both values stay as text, and this reader always returns true.
    r.text(e, "SendClock", o.FSendClock);
    r.text(e, "ReductionRatio", o.FReductionRatio);
    return true;
}

bool Read_RT_Class3Properties(const GsdmlNode &e, TRT_Class3Properties &o, GsdmlReader &r)
{
    // Every property is read without a check, so this reader always returns true and a bad value
    // cannot fail the interface.
    r.text(e, "StartupMode", o.FStartupMode);
    r.text(e, "ForwardingMode", o.FForwardingMode);
    r.integer(e, "MaxBridgeDelay", o.FMaxBridgeDelay);
    r.integer(e, "MaxBridgeDelayFFW", o.FMaxBridgeDelayFFW);
    r.integer(e, "MaxDFP_Feed", o.FMaxDFP_Feed);
    r.integer(e, "MaxDFP_Frames", o.FMaxDFP_Frames);
    r.boolean(e, "AlignDFP_Subframes", o.FAlignDFP_Subframes);
    r.boolean(e, "DFP_OutboundTruncationSupported", o.FDFP_OutboundTruncationSupported);
    r.boolean(e, "DFP_RedundantPathLayoutSupported", o.FDFP_RedundantPathLayoutSupported);
    r.integer(e, "MaxNumberIR_FrameData", o.FMaxNumberIR_FrameData);
    r.integer(e, "MaxRangeIR_FrameID", o.FMaxRangeIR_FrameID);
    r.text(e, "FragmentationType", o.FFragmentationType);
    r.integer(e, "MaxRedPeriodLength", o.FMaxRedPeriodLength);
    r.integer(e, "MinFSO", o.FMinFSO);
    r.integer(e, "MinRTC3_Gap", o.FMinRTC3_Gap);
    r.integer(e, "MinYellowTime", o.FMinYellowTime);
    r.integer(e, "YellowSafetyMargin", o.FYellowSafetyMargin);
    r.integer(e, "MaxRetentionTime", o.FMaxRetentionTime);
    return true;
}

bool Read_SynchronisationMode(const GsdmlNode &e, TSynchronisationMode &o, GsdmlReader &r)
{
    // The role and protocols stay as text, and the jitter and PLL limits are read as integers; the
    // result is always true.
    r.text(e, "SupportedRole", o.FSupportedRole);
    r.integer(e, "MaxLocalJitter", o.FMaxLocalJitter);
    r.integer(e, "T_PLL_MAX", o.FT_PLL_MAX);
    r.integer(e, "PeerToPeerJitter", o.FPeerToPeerJitter);
    r.text(e, "SupportedSyncProtocols", o.FSupportedSyncProtocols);
    return true;
}

bool Read_MediaRedundancy(const GsdmlNode &e, TMediaRedundancy &o, GsdmlReader &r)
{
    // The roles stay as text. The instance count and the support flags are read unchecked.
    r.text(e, "SupportedRole", o.FSupportedRole);
    r.text(e, "SupportedMultipleRole", o.FSupportedMultipleRole);
    r.integer(e, "MaxMRP_Instances", o.FMaxMRP_Instances);
    r.boolean(e, "MRPD_Supported", o.FMRPD_Supported);
    r.boolean(e, "MRT_Supported", o.FMRT_Supported);
    r.boolean(e, "AdditionalProtocolsSupported", o.FAdditionalProtocolsSupported);
    r.boolean(e, "AdditionalForwardingRulesSupported", o.FAdditionalForwardingRulesSupported);
    // Only the optional Interconnection child can fail media redundancy.
    return r.one(e, "Interconnection", o.Interconnection, Read_Interconnection);
}

bool Read_Interconnection(const GsdmlNode &e, TInterconnection &o, GsdmlReader &r)
{
    // Always true; the role is text and the instance count an integer.
    r.text(e, "SupportedMRP_InterconnRole", o.FSupportedMRP_InterconnRole);
    r.integer(e, "MaxMRP_InterconnInstances", o.FMaxMRP_InterconnInstances);
    return true;
}

bool Read_MAUTypeList(const GsdmlNode &e, TMAUTypeList &o, GsdmlReader &r)
{
    // ExtensionSupported is an attribute of the list element itself. The items are its MAUTypeItem
    // children.
    r.boolean(e, "ExtensionSupported", o.FExtensionSupported);
    return r.list(e, "MAUTypeItem", o.MAUTypeItemList, Read_MAUTypeItem);
}

bool Read_MAUTypeItem(const GsdmlNode &e, TMAUTypeItem &o, GsdmlReader &r)
{
    // Value, Extension and AdjustSupported are read unchecked, so each item reader returns true.
    r.integer(e, "Value", o.FValue);
    r.integer(e, "Extension", o.FExtension);
    r.boolean(e, "AdjustSupported", o.FAdjustSupported);
    return true;
}

bool Read_SystemRedundancy(const GsdmlNode &e, TSystemRedundancy &o, GsdmlReader &r)
{
    r.text(e, "DeviceType", o.FDeviceType);
    // Several fields pass a typed 1 as an extra argument whose type matches the field.
    // NumberOfAR_Sets uses quint8 and the others use quint16.
    r.integer(e, "MaxSwitchOverTime", o.FMaxSwitchOverTime, quint16(1));
    r.boolean(e, "PrimaryAR_OnBothNAPsSupported", o.FPrimaryAR_OnBothNAPsSupported);
    r.boolean(e, "RT_InputOnBackupAR_Supported", o.FRT_InputOnBackupAR_Supported);
    r.integer(e, "NumberOfAR_Sets", o.FNumberOfAR_Sets, quint8(1));
    r.integer(e, "MinRDHT", o.FMinRDHT, quint16(1));
    r.boolean(e, "DataInvalidOnBackupAR_Supported", o.FDataInvalidOnBackupAR_Supported);
    r.integer(e, "S2MaxInputOnBackupDelay", o.FS2MaxInputOnBackupDelay, quint16(1));
    r.integer(e, "R2MaxInputOnBackupDelay", o.FR2MaxInputOnBackupDelay, quint16(1));
    // None of the reads is checked, so this reader always returns true.
    return true;
}
