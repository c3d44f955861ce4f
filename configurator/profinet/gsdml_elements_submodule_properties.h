/*
 * Plain value holders for a submodule's isochronous mode, slot cluster, PROFIenergy data and
 * system-event observers, each reached from TSubmoduleItemBase through a pointer that stays null
 * until set. TPROFIenergy nests two more nullable parts, energy saving modes and measurements,
 * each a GsdmlList of item structs.
 */
#pragma once

#include "gsdml_list.h"

#include <QString>
#include <QtGlobal>

// Isochronous mode, slot clusters, PROFIenergy and reported system events
// of a submodule.

struct TIsochroneMode {
    quint16 FT_DC_Base = 0;
    quint16 FT_DC_Min = 0;
    quint16 FT_DC_Max = 0;
    quint32 FT_IO_Base = 0;
    quint32 FT_IO_InputMin = 0;
    quint32 FT_IO_OutputMin = 0;
    bool FIsochroneModeRequired = false;
};

struct TSlotCluster {
    quint16 FCount = 0;
    quint16 FFieldbusType = 0;
};

struct TEnergySavingModeItem {
    quint8 FID = 0;
    quint32 FTimeToPause = 0;
    quint32 FRTTO = 0;
    quint32 FTimeMinLengthOfStay = 0;
    // The three consumption figures are doubles, the only floating-point fields among these
    // structs.
    double FPowerConsumption = 0;
    double FEnergyConsumptionToDestination = 0;
    double FEnergyConsumptionToOperation = 0;
};

struct TEnergySavingModeList {
    GsdmlList<TEnergySavingModeItem> EnergySavingModeItemList;
};

struct TMeasurementValue {
    quint16 FID = 0;
    quint8 FAccuracyDomain = 0;
    quint8 FAccuracyClass = 0;
};

struct TMeasurementItem {
    quint16 FNumber = 0;
    GsdmlList<TMeasurementValue> MeasurementValueList;
};

struct TMeasurementList {
    GsdmlList<TMeasurementItem> MeasurementItemList;
};

struct TPROFIenergy {
    QString FProfileVersion;
    QString FEntityClass;
    QString FEntitySubclass;
    bool FDynamicTimeAndEnergyValues = false;
    bool FPESAP_uses_PROFIenergyASE = false;
    std::unique_ptr<TEnergySavingModeList> EnergySavingModeList;
    std::unique_ptr<TMeasurementList> MeasurementList;
};

struct TObserver {
    QString FTypeObserver; // "Type"
};

struct TReportingSystemEvents {
    GsdmlList<TObserver> ObserverList;
};
