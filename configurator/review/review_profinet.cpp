/*
 * Builds the keyed "profinet-devices" section. Each loaded device becomes an entity keyed by its
 * name of station, with its settings, slots, subslots and record parameters flattened into named
 * fields. Each device kept without a usable GSDML becomes an entity of its element's raw
 * attributes. A failed load goes to problems and each per-device load problem goes to notes, both
 * prefixed with the file name. Field names carry the slot and subslot numbers, so pairing two
 * devices compares the same slot's fields by name.
 */
#include "profinet_modules_def.h"
#include "profinet_network.h"
#include "project_review.h"

#include <QFileInfo>

namespace {

QString yesNo(bool on)
{
    return on ? QStringLiteral("Y") : QStringLiteral("N");
}

// A device as its dialog shows it: the choices of the user, every slot's
// module, every subslot's submodule, addresses and parameter values.
ReviewEntity deviceEntity(const TPROFINET_Device &d)
{
    ReviewEntity e;
    e.key = d.FNameOfStation;
    e.name = QStringLiteral("PROFINET device %1").arg(d.FNameOfStation);
    auto add = [&e](const QString &name, const QString &value) { e.fields.append({name, value}); };
    add(QStringLiteral("GSDML"), d.FGSDML ? d.FGSDML->FGSDML_FileName : QString());
    add(QStringLiteral("Access point"), d.FDeviceNameID);
    add(QStringLiteral("IP address"), d.FIPAddress);
    add(QStringLiteral("New session SPI"), yesNo(d.FNewSessionSPI));
    add(QStringLiteral("Reset data on fail"), yesNo(d.FResetDataOnFail));
    // The update time is looked up in UpdateTimeVal, and the number itself is shown when it has no
    // entry there.
    add(QStringLiteral("Update time"),
        d.UpdateTimeVal.value(d.FUpdateTime, QString::number(d.FUpdateTime)));
    add(QStringLiteral("Send clock"), QString::number(d.FSendClock));
    add(QStringLiteral("Reduction ratio"), QString::number(d.FReductionRadio));
    // The stored answer time is shown plus 3, so a stored 0 reads as 3.
    add(QStringLiteral("Answer time factor"), QString::number(d.FAnswerTime + 3));
    for (const TPROFINET_Slot &slot : d.SlotList) {
        const QString s = QStringLiteral("Slot %1").arg(slot.FSlotNum);
        const TPROFINET_Module *m = slot.Selected_Module;
        // A module shows as its display name followed by its ID in brackets, and "-" when none is
        // selected.
        add(s, m ? m->displayName() + QStringLiteral(" [") + m->FID + QLatin1Char(']')
                 : QStringLiteral("-"));
        // The mnemonic field exists only when it is set, so setting a mnemonic shows as a field
        // going from empty to its value.
        if (!slot.FMnemonic.isEmpty())
            add(s + QStringLiteral(" Mnemonic"), slot.FMnemonic);
        for (const TPROFINET_Subslot &sub : slot.SubSlotList) {
            const QString ss = s + QStringLiteral(" subslot %1").arg(sub.FSubslotNum);
            const TPROFINET_Submodule *sm = sub.Selected_SubModule;
            add(ss, sm ? sm->FName + QStringLiteral(" [") + sm->FID + QLatin1Char(']')
                       : QStringLiteral("-"));
            add(ss + QStringLiteral(" input"),
                QStringLiteral("%1+%2").arg(sub.FStartAddIn).arg(sub.FQuantityIn));
            add(ss + QStringLiteral(" output"),
                QStringLiteral("%1+%2").arg(sub.FStartAddOut).arg(sub.FQuantityOut));
            add(ss + QStringLiteral(" Map Only Data"), yesNo(sub.FStatus));
            add(ss + QStringLiteral(" Different Word"), yesNo(sub.FWord_Pos));
            if (!sub.FMnemonic.isEmpty())
                add(ss + QStringLiteral(" Mnemonic"), sub.FMnemonic);
            for (const TParametersGroup &g : sub.ParametersList)
                for (const TParam &p : g.Parameters_List)
                    add(ss + QStringLiteral(" record %1 %2").arg(g.FInd).arg(p.FName),
                        ProfinetModulesDef::valueText(p));
        }
    }
    return e;
}

// A device kept without its GSDML: what its element says.
ReviewEntity keptEntity(const GsdmlNode &node)
{
    ReviewEntity e;
    const QString *station = node.attribute(QLatin1String("NameOfStation"));
    // Without a NameOfStation attribute the key is empty, and such devices then match one another
    // by key in the order they appear.
    e.key = station ? *station : QString();
    e.name = QStringLiteral("PROFINET device %1").arg(e.key);
    // This marker field makes a kept device differ from the same device loaded with its GSDML.
    e.fields.append({QStringLiteral("GSDML"), QStringLiteral("(not readable)")});
    for (const auto &a : node.attributes)
        if (a.first != QLatin1String("NameOfStation"))
            e.fields.append({a.first, a.second});
    return e;
}

} // namespace

namespace ProjectReviewBuilder {

ReviewSection profinetDevices(const QString &path, const QString &gsdmlFolder, bool *exists,
                              QStringList *problems, QStringList *notes)
{
    ReviewSection section;
    section.name = QStringLiteral("profinet-devices");
    section.keyed = true;
    *exists = QFileInfo::exists(path);
    TPROFINET_Network network;
    const TPROFINET_Network::LoadResult loaded = network.load(path, gsdmlFolder);
    const QString file = QFileInfo(path).fileName();
    if (!loaded.ok)
        problems->append(QStringLiteral("%1: %2").arg(file, loaded.error));
    for (const QString &p : loaded.problems)
        notes->append(QStringLiteral("%1: %2").arg(file, p));
    // Loaded devices come first and kept devices after them; both lists are filled by the load
    // call above.
    for (const auto &d : network.List_PROFINET_Device)
        section.entities.append(deviceEntity(*d));
    for (const TPROFINET_Network::KeptDevice &kept : network.keptDevices)
        section.entities.append(keptEntity(kept.element));
    return section;
}

} // namespace ProjectReviewBuilder
