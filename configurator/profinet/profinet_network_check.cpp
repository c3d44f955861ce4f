/*
 * Checks a saved PROFINET network file by loading it the way the network dialog does and then
 * applying the dialog's per-device rules. Failures come back as message text, in order: a read or
 * parse error, the first load problem, too many devices, then the first failing field of the first
 * failing device.
 */
#include "profinet_network_check.h"

#include "language_table.h"
#include "message_text.h"
#include "profinet_network.h"
#include "validators.h"

QString checkProfinetNetworkFile(const QString &path, const QString &gsdmlFolder,
                                 const LanguageTable &texts)
{
    TPROFINET_Network network;
    // Loading rebuilds every device from its GSDML copy in the given folder, so a missing or
    // undecodable copy is reported here and not in the loop.
    const TPROFINET_Network::LoadResult loaded = network.load(path, gsdmlFolder);
    if (!loaded.ok)
        return loaded.error;
    // Only the first problem is returned, so a file with several unusable devices still yields one
    // message.
    if (!loaded.problems.isEmpty())
        return loaded.problems.first();
    if (network.deviceCount() > TPROFINET_Network::MaxDevices)
        return texts.at(2029);
    // Devices are numbered by their place in the file.
    const std::vector<TPROFINET_Network::Place> order = network.order();
    // The place counts kept devices too, so "Device N" names the device's position in the file and
    // not its place in List_PROFINET_Device.
    for (size_t place = 0; place < order.size(); ++place) {
        if (order[place].kept)
            continue;
        const auto &d = network.List_PROFINET_Device[order[place].index];
        const QString device = QStringLiteral("Device %1: ").arg(place);
        if (!d->accessPoint())
            return device
                   + QStringLiteral("access point \"%1\" not found in %2")
                         .arg(MessageText::quoted(d->FDeviceNameID.isEmpty() ? d->FDeviceName
                                                                             : d->FDeviceNameID),
                              MessageText::quoted(d->FGSDML->FGSDML_FileName));
        // The limit counts QString units, so a name of exactly 31 characters passes and 32 fails.
        if (d->FNameOfStation.size() > 31)
            return device + texts.at(2031);
        // An empty address is allowed; only a non-empty one must parse as a dotted address.
        if (!d->FIPAddress.isEmpty() && !Validators::parseDottedAddress(d->FIPAddress).ok)
            return device + texts.at(2032);
        // The message ends with the minimum, FMinDevInterval times 0.03125, so an interval of 32
        // appends the text for 1.
        if (!d->CheckUpdateTime(d->FUpdateTime))
            return device + texts.at(2033) + profinetNumberText(d->FMinDevInterval * 0.03125);
        if (!d->CheckAnswerTime(d->FAnswerTime))
            return device + texts.at(2034);
    }
    return QString();
}
