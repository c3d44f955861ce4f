// Reading "PROFINET_Master_Network.xml": each device is built afresh from
// its GSDML copy, then takes the user's choices from the file where the
// file's shape still matches what the GSDML gives.
#include "gsdml_values.h"
#include "message_text.h"
#include "profinet_gsdml_folder.h"
#include "profinet_network.h"
#include "safe_file.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

namespace {
QString attr(const GsdmlNode &e, const char *name)
{
    const QString *v = e.attribute(QLatin1String(name));
    return v ? *v : QString();
}

void readInt(const GsdmlNode &e, const char *name, qint32 &field)
{
    if (const QString *v = e.attribute(QLatin1String(name)))
        field = qint32(GsdmlValues::integerOr(v->trimmed(), 0));
}

std::vector<const GsdmlNode *> elementChildren(const GsdmlNode *e)
{
    std::vector<const GsdmlNode *> out;
    if (e)
        for (const GsdmlNode &c : e->children)
            out.push_back(&c);
    return out;
}

void applyParameters(TPROFINET_Subslot &sub, const GsdmlNode &e)
{
    const auto groups = elementChildren(e.child(QLatin1String("Parameters")));
    if (int(groups.size()) != sub.ParametersList.size())
        return;
    for (int g = 0; g < sub.ParametersList.size(); ++g) {
        TParametersGroup &group = sub.ParametersList[g];
        const auto params = elementChildren(groups[size_t(g)]);
        if (int(params.size()) != group.Parameters_List.size())
            continue;
        for (int p = 0; p < group.Parameters_List.size(); ++p) {
            group.Parameters_List[p].FValue = attr(*params[size_t(p)], "Value");
            group.Parameters_List[p].FMnemonic = attr(*params[size_t(p)], "Mnemonic");
        }
    }
}

void applySubslots(TPROFINET_Slot &slot, const GsdmlNode &slotElement)
{
    const auto children = elementChildren(slotElement.child(QLatin1String("Subslots")));
    if (int(children.size()) != slot.SubSlotList.size())
        return;
    for (int j = 0; j < slot.SubSlotList.size(); ++j) {
        TPROFINET_Subslot &sub = slot.SubSlotList[j];
        const GsdmlNode &e = *children[size_t(j)];
        // A fixed subslot keeps the submodule its description gives it:
        // interface and port items without an ID are written with an empty
        // Submodule_ID and must not lose their submodule on reading.
        if (!sub.FFixed) {
            const QString id = attr(e, "Submodule_ID");
            if (id.isEmpty()) {
                sub.Selected_SubModule = nullptr;
            } else {
                for (int i = 0; i < sub.SubmodulesList.size(); ++i)
                    if (sub.SubmodulesList[i]->FID == id) {
                        sub.selectCandidate(i);
                        break;
                    }
            }
        }
        if (!sub.Selected_SubModule)
            continue;
        readInt(e, "StartAddIn", sub.FStartAddIn);
        readInt(e, "QuantityIn", sub.FQuantityIn);
        readInt(e, "StartAddOut", sub.FStartAddOut);
        readInt(e, "QuantityOut", sub.FQuantityOut);
        sub.FStatus = attr(e, "Status") == QLatin1String("Y");
        sub.FWord_Pos = attr(e, "Word_Pos") == QLatin1String("Y");
        sub.FMnemonic = attr(e, "Mnemonic");
        applyParameters(sub, e);
    }
}
} // namespace

void TPROFINET_Network::applyDeviceElement(TPROFINET_Device &d, const GsdmlNode &e)
{
    if (e.attribute(QLatin1String("NameOfStation")))
        d.FNameOfStation = attr(e, "NameOfStation");
    d.FDeviceName = attr(e, "DeviceName");
    d.FIPAddress = attr(e, "IPAddress");
    d.FNewSessionSPI = attr(e, "NewSessionSPI") == QLatin1String("1");
    d.FResetDataOnFail = attr(e, "ResetDataOnFail") == QLatin1String("1");
    // Indices from the file are checked: one past the lists would be read
    // out of range later. The send clock and reduction ratio follow the
    // index, so the device never contradicts itself.
    qint32 update = d.FUpdateTime;
    readInt(e, "UpdateTime", update);
    if (update < 0 || update >= d.updateTimeCount())
        update = 0;
    d.FUpdateTime = update;
    if (d.updateTimeCount() > 0)
        d.timingOf(update, &d.FSendClock, &d.FReductionRadio);
    qint32 answer = d.FAnswerTime;
    readInt(e, "AnswerTime", answer);
    d.FAnswerTime = (answer < 0 || answer > TPROFINET_Device::MaxAnswerIndex) ? 0 : answer;

    const auto slotElements = elementChildren(e.child(QLatin1String("Slots")));
    if (!e.child(QLatin1String("Slots")) || int(slotElements.size()) != d.SlotList.size())
        return;
    for (int i = 0; i < d.SlotList.size(); ++i) {
        TPROFINET_Slot &slot = d.SlotList[i];
        const GsdmlNode &se = *slotElements[size_t(i)];
        const QString id = attr(se, "Module_ID");
        // The access point's slot cannot change its module.
        if (!slot.FFixed) {
            if (id.isEmpty()) {
                slot.selectCandidate(-1);
            } else {
                for (int m = 0; m < slot.ModulesList.size(); ++m)
                    if (slot.ModulesList[m]->FID == id) {
                        slot.selectCandidate(m);
                        break;
                    }
            }
        }
        if (slot.Selected_Module)
            applySubslots(slot, se);
    }
}

namespace {
// The GSDML copies of one load: each file is read and decoded once, however
// many devices use it (a 24 MB vendor file decoded per device costs seconds
// and hundreds of megabytes), and its devices share the decoded file.
class GsdmlCopies
{
public:
    explicit GsdmlCopies(const QString &gsdmlFolder)
        : m_folder(gsdmlFolder)
        , m_project(
              QFileInfo(QDir::cleanPath(QFileInfo(gsdmlFolder).absoluteFilePath())).absolutePath())
        , m_folderRefusal(SafeFile::refusalToRead(gsdmlFolder, m_project))
    {
    }

    // The decoded copy named `fileName`, or null with *why.
    std::shared_ptr<const TGSDML> get(const QString &fileName, QString *why)
    {
        if (!ProfinetGsdmlFolder::isBareFileName(fileName)) {
            *why = QStringLiteral("not a bare file name");
            return nullptr;
        }
        // A GSDML folder leading out of the project is never listed or read.
        if (!m_folderRefusal.isEmpty()) {
            *why = QStringLiteral("the GSDML folder cannot be read: ") + m_folderRefusal;
            return nullptr;
        }
        const QString copy = ProfinetGsdmlFolder::findCopy(m_folder, fileName);
        if (copy.isEmpty()) {
            *why = QStringLiteral("no such file in the GSDML folder");
            return nullptr;
        }
        auto known = m_decoded.constFind(copy);
        if (known == m_decoded.constEnd())
            known = m_decoded.insert(copy, decode(copy));
        *why = known->why;
        return known->gsdml;
    }

private:
    struct Decoded {
        std::shared_ptr<const TGSDML> gsdml;
        QString why;
    };

    Decoded decode(const QString &copy) const
    {
        const QString path = m_folder + QLatin1Char('/') + copy;
        QByteArray bytes;
        QString reason;
        if (!SafeFile::readProjectFile(path, &bytes, &reason, ProfinetGsdmlFolder::MaxGsdmlBytes,
                                       m_project))
            return {nullptr, reason};
        auto gsdml = std::make_shared<TGSDML>();
        gsdml->FGSDML_Path = m_folder + QLatin1Char('/');
        if (!gsdml->decodeBytes(bytes, copy))
            return {nullptr, gsdml->DecodeError()};
        return {std::move(gsdml), QString()};
    }

    const QString m_folder;
    const QString m_project;
    const QString m_folderRefusal;
    QHash<QString, Decoded> m_decoded;
};
} // namespace

TPROFINET_Network::LoadResult TPROFINET_Network::load(const QString &path,
                                                      const QString &gsdmlFolder)
{
    clear();
    LoadResult result;
    if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
        return result;
    QByteArray bytes;
    QString reason;
    if (!SafeFile::readProjectFile(path, &bytes, &reason)) {
        result.ok = false;
        result.error = QStringLiteral("Cannot read %1: %2").arg(path, reason);
        return result;
    }
    // The same bounded, entity-free parser as the GSDML files.
    const GsdmlXmlParse xml = parseGsdmlXml(bytes);
    if (!xml.ok || xml.root.name != QLatin1String("PROFINET_Master_Network")) {
        result.ok = false;
        result.error = QStringLiteral("%1: %2").arg(
            path, xml.ok ? QStringLiteral("not a PROFINET network file") : xml.error);
        return result;
    }
    const GsdmlNode *network = xml.root.child(QLatin1String("Network"));
    if (!network)
        return result;
    GsdmlCopies copies(gsdmlFolder);
    int position = 0;
    for (const GsdmlNode &e : network->children) {
        const QString fileName = attr(e, "GSDML_FileName");
        QString why;
        std::shared_ptr<const TGSDML> gsdml = copies.get(fileName, &why);
        std::unique_ptr<TPROFINET_Device> device;
        if (gsdml) {
            device = std::make_unique<TPROFINET_Device>();
            device->FDeviceName = attr(e, "DeviceName");
            device->FDeviceNameID = attr(e, "DeviceNameID");
            device->FDeviceCategoryRef = attr(e, "DeviceCategoryRef");
            device->SetGSDML(std::move(gsdml));
            // A file of a newer version may have lost the access point: the
            // device is kept as written rather than saved without its slots.
            if (!device->ReadInfoFromGSDML())
                why = QStringLiteral("access point \"%1\" not found")
                          .arg(MessageText::quoted(device->FDeviceNameID.isEmpty()
                                                       ? device->FDeviceName
                                                       : device->FDeviceNameID));
        }
        if (!why.isEmpty()) {
            // Kept where it stands, so that a resave leaves the order of the
            // devices (their numbers on the device) as it was.
            keptDevices.push_back({position++, e});
            result.problems.append(
                QStringLiteral("PROFINET device \"%1\": GSDML file \"%2\" cannot be used (%3); "
                               "the device is kept unchanged in the network file.")
                    .arg(MessageText::quoted(attr(e, "NameOfStation")),
                         MessageText::quoted(fileName), why));
            continue;
        }
        applyDeviceElement(*device, e);
        List_PROFINET_Device.push_back(std::move(device));
        ++position;
    }
    return result;
}
