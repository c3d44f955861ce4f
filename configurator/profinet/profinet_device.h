#pragma once

#include "gsdml_document.h"
#include "profinet_records.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

#include <memory>
#include <vector>

struct TDeviceAccessPointItem;

// One IO device of the PROFINET network: the access point chosen in its
// GSDML copy, the slots with their modules and subslots built from it, the
// user's choices and the update and answer times. The device holds its
// decoded GSDML (shared, never changed), owns its modules and submodules
// (every candidate and selection of its slots points at these), and its
// slots.
class TPROFINET_Device
{
public:
    static constexpr int MaxAnswerIndex = 252; // factors 3 .. 255
    static constexpr double MaxAnswerTimeMs = 1920;

    TPROFINET_Device() = default;
    TPROFINET_Device(const TPROFINET_Device &) = delete;
    TPROFINET_Device &operator=(const TPROFINET_Device &) = delete;

    // Shared with the other devices of the same file.
    std::shared_ptr<const TGSDML> FGSDML;
    QString FNameOfStation;
    QString FIPAddress;
    bool FNewSessionSPI = false;
    bool FResetDataOnFail = false;
    qint32 FUpdateTime = 0;
    qint32 FAnswerTime = 0;
    qint32 FFixedInSlots = 0;
    QString FDeviceNameID;
    QString FDeviceName;
    QString FDeviceCategoryRef;
    qint32 FMinDevInterval = 0;
    qint32 FSendClock = 32;
    qint32 FReductionRadio = 2;
    QList<qint32> Values_SendClock{32};
    QList<qint32> Values_ReductionRadio{2};
    QStringList UpdateTimeVal;
    QVector<TPROFINET_Slot> SlotList;
    std::vector<std::unique_ptr<TPROFINET_Module>> ModulesList;
    std::vector<std::unique_ptr<TPROFINET_Submodule>> SubmoduleList;

    // Attaches the decoded file and takes the name of station from the DNS
    // name of the access point this device uses (FDeviceNameID or
    // FDeviceName with FDeviceCategoryRef, set before).
    void SetGSDML(std::shared_ptr<const TGSDML> GSDML);
    // Builds slots, modules, submodules and update times from the attached
    // file; false (and nothing built) when the access point is not there.
    // The device then starts at the first update time the device accepts.
    bool ReadInfoFromGSDML();
    // The access point this device uses, or nullptr.
    const TDeviceAccessPointItem *accessPoint() const;

    // Number of update times (send clocks x reduction ratios).
    int updateTimeCount() const { return int(UpdateTimeVal.size()); }
    // True when update time `Index` exists and is not below the access
    // point's MinDeviceInterval. Changes nothing.
    bool CheckUpdateTime(int Index) const;
    // CheckUpdateTime, and when it passes the choice is stored with its
    // send clock and reduction ratio; a refused index changes nothing.
    bool SelectUpdateTime(int Index);
    // The answer time in ms of factor Index + 3 at the current update time;
    // false when it is above 1920 ms or either index is out of range.
    bool CheckAnswerTime(int Index, double *AnsTime = nullptr) const;
    // The chosen update time in ms (0 when the index is out of range).
    double updateTimeMs(int Index) const;

    // Texts of the GSDML for the network grid.
    QString vendorName() const;
    QString mainFamily() const;
    QString productFamily() const;

    // Sends clock and reduction ratio of update time `index` (the index in
    // range): what the file stores beside the index.
    void timingOf(int index, qint32 *sendClock, qint32 *reductionRatio) const;

private:
    friend class ProfinetDeviceBuilder;
    // Submodules built from virtual submodule items and system-defined
    // interface and port items; owned here so the slots may point at them.
    std::vector<std::unique_ptr<TPROFINET_Submodule>> m_builtSubmodules;
    std::unique_ptr<TPROFINET_Module> m_accessPointModule;
};

// A number in the general format of the user's interface: up to 12
// significant digits, no trailing zeros ("2", "0.25").
QString profinetNumberText(double value);
