// Writing "PROFINET_Master_Network.xml": the tree built afresh from the
// devices, attributes in the order readers of this file know, and the
// devices kept without their GSDML exactly as they were read, at their
// places.
#include "profinet_network.h"
#include "safe_file.h"

#include <QXmlStreamWriter>

namespace {
// Boolean subslot flags are written as "Y" or "N". The device flags NewSessionSPI and
// ResetDataOnFail use "1" and "0", and ParameterizationDisallowed uses "true" or "false", so each
// attribute keeps its own spelling.
QString yn(bool on)
{
    return on ? QStringLiteral("Y") : QStringLiteral("N");
}

// A subslot without groups gets no Parameters element at all. The values come from the subslot's
// own copies, which are the user's values, and not from the selected submodule's templates.
void writeParameters(QXmlStreamWriter &out, const TPROFINET_Subslot &sub)
{
    if (sub.ParametersList.isEmpty())
        return;
    out.writeStartElement(QStringLiteral("Parameters"));
    for (const TParametersGroup &g : sub.ParametersList) {
        out.writeStartElement(QStringLiteral("ParamGroup"));
        out.writeAttribute(QStringLiteral("GroupName"), g.FGroupName);
        out.writeAttribute(QStringLiteral("Index"), QString::number(g.FInd));
        out.writeAttribute(QStringLiteral("DataConst"), g.FDataConst);
        out.writeAttribute(QStringLiteral("DataByteOffset"), QString::number(g.FDataByteOffset));
        out.writeAttribute(QStringLiteral("Length"), QString::number(g.FLength));
        for (const TParam &p : g.Parameters_List) {
            // Param is an empty element, so the attributes that follow belong to it. The writer
            // closes it when the next Param starts or when the group's end element is written.
            out.writeEmptyElement(QStringLiteral("Param"));
            out.writeAttribute(QStringLiteral("Value"), p.FValue);
            out.writeAttribute(QStringLiteral("Mnemonic"), p.FMnemonic);
            out.writeAttribute(QStringLiteral("ByteOffset"), QString::number(p.FByteOffset));
            out.writeAttribute(QStringLiteral("BitOffset"), QString::number(p.FBitOffset));
            out.writeAttribute(QStringLiteral("BitLength"), QString::number(p.FBitLength));
            out.writeAttribute(QStringLiteral("Name"), p.FName);
            out.writeAttribute(QStringLiteral("Length"), QString::number(p.FLength));
            out.writeAttribute(QStringLiteral("DataType"), p.FDataType);
            out.writeAttribute(QStringLiteral("DefaultValue"), p.FDefaultValue);
        }
        out.writeEndElement();
    }
    out.writeEndElement();
}

// Without a selected submodule the identity attributes are still written, as an empty ID and
// zeros, so every Subslot element carries the same attributes in the same order.
void writeSubslot(QXmlStreamWriter &out, const TPROFINET_Subslot &sub)
{
    const TPROFINET_Submodule *s = sub.Selected_SubModule;
    out.writeStartElement(QStringLiteral("Subslot"));
    out.writeAttribute(QStringLiteral("SubslotNumber"), QString::number(sub.FSubslotNum));
    out.writeAttribute(QStringLiteral("Submodule_ID"), s ? s->FID : QString());
    out.writeAttribute(QStringLiteral("Submodule_IdentNumber"),
                       QString::number(s ? s->FIdentNumber : 0u));
    out.writeAttribute(QStringLiteral("Submodule_LenIN"), QString::number(s ? s->FDataLenIn : 0));
    out.writeAttribute(QStringLiteral("Submodule_LenOUT"), QString::number(s ? s->FDataLenOut : 0));
    out.writeAttribute(QStringLiteral("API"), QString::number(s ? s->FAPI : 0u));
    out.writeAttribute(QStringLiteral("ParameterizationDisallowed"),
                       s && s->FParameterizationDisallowed ? QStringLiteral("true")
                                                           : QStringLiteral("false"));
    out.writeAttribute(QStringLiteral("StartAddIn"), QString::number(sub.FStartAddIn));
    out.writeAttribute(QStringLiteral("QuantityIn"), QString::number(sub.FQuantityIn));
    out.writeAttribute(QStringLiteral("StartAddOut"), QString::number(sub.FStartAddOut));
    out.writeAttribute(QStringLiteral("QuantityOut"), QString::number(sub.FQuantityOut));
    out.writeAttribute(QStringLiteral("Status"), yn(sub.FStatus));
    out.writeAttribute(QStringLiteral("Word_Pos"), yn(sub.FWord_Pos));
    out.writeAttribute(QStringLiteral("Mnemonic"), sub.FMnemonic);
    writeParameters(out, sub);
    out.writeEndElement();
}

void writeSlot(QXmlStreamWriter &out, const TPROFINET_Slot &slot)
{
    // Without a selected module, Module_ID is written empty and ModuleIdentNumber as 0.
    const TPROFINET_Module *m = slot.Selected_Module;
    out.writeStartElement(QStringLiteral("Slot"));
    out.writeAttribute(QStringLiteral("Module_ID"), m ? m->FID : QString());
    out.writeAttribute(QStringLiteral("ModuleIdentNumber"),
                       QString::number(m ? m->FModuleIdentNumber : 0u));
    out.writeAttribute(QStringLiteral("SlotNumber"), QString::number(slot.FSlotNum));
    // Subslots are written only when a module is selected. A slot without one writes just its
    // attributes, even if SubSlotList still holds entries.
    if (m && !slot.SubSlotList.isEmpty()) {
        out.writeStartElement(QStringLiteral("Subslots"));
        for (const TPROFINET_Subslot &sub : slot.SubSlotList)
            writeSubslot(out, sub);
        out.writeEndElement();
    }
    out.writeEndElement();
}

void writeDevice(QXmlStreamWriter &out, const TPROFINET_Device &d)
{
    // With no access point, ObjectUUID_LocalIndex falls back to 1.
    const TDeviceAccessPointItem *ap = d.accessPoint();
    out.writeStartElement(QStringLiteral("Device"));
    out.writeAttribute(QStringLiteral("GSDML_FileName"),
                       d.FGSDML ? d.FGSDML->FGSDML_FileName : QString());
    out.writeAttribute(QStringLiteral("NameOfStation"), d.FNameOfStation);
    out.writeAttribute(QStringLiteral("DeviceName"), d.FDeviceName);
    out.writeAttribute(QStringLiteral("DeviceNameID"), d.FDeviceNameID);
    out.writeAttribute(QStringLiteral("DeviceCategoryRef"), d.FDeviceCategoryRef);
    out.writeAttribute(QStringLiteral("IPAddress"), d.FIPAddress);
    out.writeAttribute(QStringLiteral("NewSessionSPI"), d.FNewSessionSPI ? "1" : "0");
    out.writeAttribute(QStringLiteral("ResetDataOnFail"), d.FResetDataOnFail ? "1" : "0");
    out.writeAttribute(QStringLiteral("UpdateTime"), QString::number(d.FUpdateTime));
    out.writeAttribute(QStringLiteral("SendClock"), QString::number(d.FSendClock));
    out.writeAttribute(QStringLiteral("ReductionRadio"), QString::number(d.FReductionRadio));
    out.writeAttribute(QStringLiteral("AnswerTime"), QString::number(d.FAnswerTime));
    out.writeAttribute(QStringLiteral("ObjectUUID_LocalIndex"),
                       QString::number(ap ? ap->FObjectUUID_LocalIndex : 1));
    // An empty SlotList writes no Slots element, not an empty one.
    if (!d.SlotList.isEmpty()) {
        out.writeStartElement(QStringLiteral("Slots"));
        for (const TPROFINET_Slot &slot : d.SlotList)
            writeSlot(out, slot);
        out.writeEndElement();
    }
    out.writeEndElement();
}

// Re-emits a kept element recursively: its name, then its attributes in stored order, then its
// text, then each child.
void writeKept(QXmlStreamWriter &out, const GsdmlNode &e)
{
    out.writeStartElement(e.name);
    for (const auto &a : e.attributes)
        out.writeAttribute(a.first, a.second);
    // Text is written before any children.
    if (!e.text.isEmpty())
        out.writeCharacters(e.text);
    for (const GsdmlNode &c : e.children)
        writeKept(out, c);
    out.writeEndElement();
}
} // namespace

// Merges kept and built devices into one sequence of places, taking each list in its own order. At
// each step the current position is the number of places so far. A kept device goes next once its
// recorded position is reached, or when no built device is left; otherwise the next built device
// goes. Example: built A and B, kept K at position 1. At position 0, 1 > 0, so A goes; at position
// 1, K goes; then B. The result is A, K, B. If K had position 5, the order would be A, B, K.
std::vector<TPROFINET_Network::Place> TPROFINET_Network::order() const
{
    std::vector<Place> places;
    size_t kept = 0;
    size_t built = 0;
    while (kept < keptDevices.size() || built < List_PROFINET_Device.size()) {
        const int position = int(places.size());
        if (kept < keptDevices.size()
            && (keptDevices[kept].position <= position || built == List_PROFINET_Device.size()))
            places.push_back({true, kept++});
        else
            places.push_back({false, built++});
    }
    return places;
}

// An index outside the built list does nothing.
void TPROFINET_Network::removeDevice(size_t index)
{
    if (index >= List_PROFINET_Device.size())
        return;
    const std::vector<Place> places = order();
    // This search finds the merged place of built device `index`. It always stops, because order()
    // lists every built index exactly once.
    int position = 0;
    while (places[size_t(position)].kept || places[size_t(position)].index != index)
        ++position;
    List_PROFINET_Device.erase(List_PROFINET_Device.begin() + std::ptrdiff_t(index));
    // Kept devices behind the removed place move back by one so they keep their neighbours. With
    // A, K, B, removing A (place 0) turns K's position 1 into 0, and the order becomes K, B.
    for (KeptDevice &k : keptDevices)
        if (k.position > position)
            --k.position;
}

QByteArray TPROFINET_Network::serialise() const
{
    QByteArray bytes;
    QXmlStreamWriter out(&bytes);
    // Auto formatting is off, so no whitespace is written between elements. No XML declaration is
    // written either, so the bytes start with the root element.
    out.setAutoFormatting(false);
    out.writeStartElement(QStringLiteral("PROFINET_Master_Network"));
    out.writeStartElement(QStringLiteral("Network"));
    // order() decides where each kept element sits between the rebuilt devices.
    for (const Place &place : order()) {
        if (place.kept)
            writeKept(out, keptDevices[place.index].element);
        else
            writeDevice(out, *List_PROFINET_Device[place.index]);
    }
    out.writeEndElement();
    out.writeEndElement();
    // The version comment follows the closed root element.
    out.writeComment(QStringLiteral("SW_VERSION = 1.000"));
    return bytes;
}

// On failure the message names the path and SafeFile's reason. `error` may be null, and then only
// false is returned.
bool TPROFINET_Network::save(const QString &path, QString *error) const
{
    QString reason;
    if (SafeFile::write(path, serialise(), &reason))
        return true;
    if (error)
        *error = QStringLiteral("Cannot write %1: %2").arg(path, reason);
    return false;
}
