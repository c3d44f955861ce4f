// The device's own rules: which access point it uses, its name of station,
// and the update and answer time checks.
#include "profinet_device.h"

#include <QLocale>

QString profinetNumberText(double value)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(value, 'g', 12);
}

const TDeviceAccessPointItem *TPROFINET_Device::accessPoint() const
{
    if (!FGSDML)
        return nullptr;
    const TDeviceAccessPointList &aps = FGSDML->accessPoints();
    if (!FDeviceNameID.isEmpty())
        return aps.Get_DeviceAccessPointItemByID(FDeviceNameID, FDeviceCategoryRef, *FGSDML);
    return aps.Get_DeviceAccessPointItem(FDeviceName, FDeviceCategoryRef, *FGSDML);
}

void TPROFINET_Device::SetGSDML(std::shared_ptr<const TGSDML> GSDML)
{
    FGSDML = std::move(GSDML);
    // Two access points of one file may carry the same name text (one per
    // hardware release): the DNS name comes from the one this device uses,
    // not from the last access point of that name.
    if (const TDeviceAccessPointItem *ap = accessPoint())
        FNameOfStation = ap->FDNS_CompatibleName;
}

void TPROFINET_Device::timingOf(int index, qint32 *sendClock, qint32 *reductionRatio) const
{
    const int n = int(Values_ReductionRadio.size());
    *sendClock = Values_SendClock.value(index / n, 0);
    *reductionRatio = Values_ReductionRadio.value(index % n, 0);
}

bool TPROFINET_Device::CheckUpdateTime(int Index) const
{
    // Neither list is ever empty (an empty one from the file keeps the
    // default), so the division below is safe; an index past the list is
    // refused rather than read out of range.
    if (Index < 0 || Index >= updateTimeCount() || Values_ReductionRadio.isEmpty())
        return false;
    qint32 sendClock = 0;
    qint32 ratio = 0;
    timingOf(Index, &sendClock, &ratio);
    return qint64(sendClock) * ratio >= FMinDevInterval;
}

bool TPROFINET_Device::SelectUpdateTime(int Index)
{
    if (!CheckUpdateTime(Index))
        return false;
    FUpdateTime = Index;
    timingOf(Index, &FSendClock, &FReductionRadio);
    return true;
}

double TPROFINET_Device::updateTimeMs(int Index) const
{
    if (Index < 0 || Index >= updateTimeCount() || Values_ReductionRadio.isEmpty())
        return 0;
    qint32 sendClock = 0;
    qint32 ratio = 0;
    timingOf(Index, &sendClock, &ratio);
    return double(sendClock) * 0.03125 * double(ratio);
}

bool TPROFINET_Device::CheckAnswerTime(int Index, double *AnsTime) const
{
    const bool inRange = Index >= 0 && Index <= MaxAnswerIndex && FUpdateTime >= 0
                         && FUpdateTime < updateTimeCount();
    const double time = inRange ? updateTimeMs(FUpdateTime) * double(Index + 3) : 0;
    if (AnsTime)
        *AnsTime = time;
    return inRange && time <= MaxAnswerTimeMs;
}

QString TPROFINET_Device::vendorName() const
{
    return FGSDML ? FGSDML->ProfileBody.DeviceIdentity.FVendorName : QString();
}

QString TPROFINET_Device::mainFamily() const
{
    return FGSDML ? FGSDML->ProfileBody.DeviceFunction.Family.FMainFamily : QString();
}

QString TPROFINET_Device::productFamily() const
{
    return FGSDML ? FGSDML->ProfileBody.DeviceFunction.Family.FProductFamily : QString();
}
