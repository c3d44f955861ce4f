/*
 * Renders a network as indented plain text: one block per device with its GSDML, address and
 * timing, then every slot, subslot, parameter record and parameter value.
 * ProfinetNetworkOutline::network walks the network's order and hands each built device to
 * device(), and valueText formats single parameter values.
 */
#include "profinet_network_outline.h"

#include "profinet_modules_def.h"
#include "profinet_network.h"

namespace ProfinetNetworkOutline {

namespace {
QString valueText(const TParam &p)
{
    // As the definition dialog shows it; a discrete value also with its
    // number once the user has set one.
    const QString shown = ProfinetModulesDef::valueText(p);
    if (!p.hasDiscreteValues() || p.FValue.isEmpty())
        return shown;
    // For example, a shown "On" with FValue "1" becomes "On (1)".
    return shown + QLatin1String(" (") + p.FValue + QLatin1Char(')');
}
} // namespace

QString device(int index, const TPROFINET_Device &d)
{
    QString out;
    // The answer time starts at 0, so the line prints 0 ms if CheckAnswerTime writes nothing into
    // it.
    double answer = 0;
    d.CheckAnswerTime(d.FAnswerTime, &answer);
    out += QStringLiteral("Device %1: %2\n").arg(index).arg(d.FNameOfStation);
    out +=
        QStringLiteral("  GSDML: %1, access point \"%2\" (%3)\n")
            .arg(d.FGSDML ? d.FGSDML->FGSDML_FileName : QString(), d.FDeviceName, d.FDeviceNameID);
    out += QStringLiteral("  IP address: %1\n").arg(d.FIPAddress);
    out += QStringLiteral("  Update time: %1 ms (send clock %2, reduction ratio %3)\n")
               .arg(d.UpdateTimeVal.value(d.FUpdateTime))
               .arg(d.FSendClock)
               .arg(d.FReductionRadio);
    out += QStringLiteral("  Answer time: factor %1, %2 ms\n")
               .arg(d.FAnswerTime + 3)
               .arg(profinetNumberText(answer));
    for (const TPROFINET_Slot &slot : d.SlotList) {
        // A slot without a selected module prints "-" instead of a module.
        out += QStringLiteral("  Slot %1: %2\n")
                   .arg(slot.FSlotNum)
                   .arg(slot.Selected_Module
                            ? slot.Selected_Module->displayName() + QLatin1String(" [")
                                  + slot.Selected_Module->FID + QLatin1Char(']')
                            : QStringLiteral("-"));
        for (const TPROFINET_Subslot &sub : slot.SubSlotList) {
            const TPROFINET_Submodule *s = sub.Selected_SubModule;
            // The subslot name gets a leading space only when it is present, for example "Subslot
            // 1 Port: -" or "Subslot 1: -".
            out += QStringLiteral("    Subslot %1%2: %3\n")
                       .arg(sub.FSubslotNum)
                       .arg(sub.FSubSlotName.isEmpty() ? QString()
                                                       : QLatin1String(" ") + sub.FSubSlotName)
                       .arg(s ? s->FName + QLatin1String(" [") + s->FID + QLatin1Char(']')
                              : QStringLiteral("-"));
            // Records are listed from the subslot's parameter list whether or not a submodule is
            // selected.
            for (const TParametersGroup &g : sub.ParametersList) {
                out += QStringLiteral("      Record %1: %2\n").arg(g.FInd).arg(g.FGroupName);
                for (const TParam &p : g.Parameters_List)
                    out += QStringLiteral("        %1 = %2\n").arg(p.FName, valueText(p));
            }
        }
    }
    return out;
}

QString network(const TPROFINET_Network &n)
{
    // A device keeps its number (its place in the file) when a device
    // before it could not be built and is left out here.
    QString out;
    const std::vector<TPROFINET_Network::Place> order = n.order();
    for (size_t i = 0; i < order.size(); ++i)
        if (!order[i].kept)
            out += device(int(i), *n.List_PROFINET_Device[order[i].index]);
    return out;
}

} // namespace ProfinetNetworkOutline
