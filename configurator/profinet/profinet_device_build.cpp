// Building a network device from the access point of its GSDML file: the
// access point's slot with its fixed and system-defined subslots, the other
// physical slots, and the modules and submodules placed by the useable
// module and submodule references.
#include "gsdml_values.h"
#include "profinet_device.h"
#include "profinet_range_list.h"

#include <QHash>
#include <QSet>

// Used once per ReadInfoFromGSDML on an emptied device. build() works in a fixed order because
// importSubmodule and importModule find their targets by FID among the submodules and modules
// already built, and slots and subslots keep pointers into the lists the device owns.
class ProfinetDeviceBuilder
{
public:
    // Dereferences FGSDML, so the device must have its file attached; ReadInfoFromGSDML checks
    // this before constructing.
    explicit ProfinetDeviceBuilder(TPROFINET_Device &device)
        : m_dev(device)
        , m_g(*device.FGSDML)
    {
    }
    bool build();

private:
    QString text(const QString &id) const { return m_g.GetString_ExternalTextList(id); }
    QString subslotName(const TSubslotList *list, int number) const;
    QVector<TParametersGroup> parameterGroups(const TRecordDataList *list) const;
    std::unique_ptr<TPROFINET_Submodule> submoduleOf(const TSubmoduleItemBase &item) const;
    const TPROFINET_Submodule *keep(std::unique_ptr<TPROFINET_Submodule> s);
    void addVirtualSubmodules(TPROFINET_Module &module, const TVirtualSubmoduleList *list,
                              const TSubslotList *names);
    void createSubslots(TPROFINET_Module &module, const QString &physical,
                        const TSubslotList *names);
    void importSubmodule(TPROFINET_Module &module, const TSubmoduleItemRef &ref,
                         const TSubslotList *names);
    void importModule(const TModulesItemRef &ref);
    std::unique_ptr<TPROFINET_Module> moduleOf(const TModuleItem &item);
    // m_slotByNumber maps a slot number to its position in SlotList and is filled only by
    // appendSlot; -1 means no slot of that number exists yet.
    int slotIndex(int number) const { return m_slotByNumber.value(number, -1); }
    TPROFINET_Slot &appendSlot(int number);

    TPROFINET_Device &m_dev;
    const TGSDML &m_g;
    QHash<int, int> m_slotByNumber;
};

namespace {
// A subslot whose single candidate is already selected, with its parameter groups copied. Used for
// virtual, interface and port submodules. s must not be null.
TPROFINET_Subslot fixedSubslot(int number, const QString &name, const TPROFINET_Submodule *s)
{
    TPROFINET_Subslot sub;
    sub.FFixed = true;
    sub.FSubslotNum = number;
    sub.FSubSlotName = name;
    sub.SubmodulesList = {s};
    sub.SubModNameList = {s->FName};
    sub.Selected_SubModule = s;
    sub.CopySubmoduleParamGroupList(s->ParametersList);
    return sub;
}

// Linear search for the first subslot of that number; -1 when there is none.
int subslotIndexIn(const TPROFINET_Module &module, int number)
{
    for (int i = 0; i < module.SubslotsList.size(); ++i)
        if (module.SubslotsList[i].FSubslotNum == number)
            return i;
    return -1;
}

// Saturates rather than wraps: 0x80000000 becomes 2147483647, not a negative length or offset.
qint32 clampToI32(quint32 v)
{
    return v > quint32(INT32_MAX) ? INT32_MAX : qint32(v);
}
} // namespace

// The first subslot item of that number names it. The name is empty when there is no list or no
// such item.
QString ProfinetDeviceBuilder::subslotName(const TSubslotList *list, int number) const
{
    if (list)
        for (const auto &item : list->SubslotItemList)
            if (item->FSubslotNumber == number)
                return text(item->FTextId);
    return QString();
}

// Builds one parameter group per parameter record, and one TParam for each of its references.
// Every group's data byte offset starts at 0.
QVector<TParametersGroup> ProfinetDeviceBuilder::parameterGroups(const TRecordDataList *list) const
{
    QVector<TParametersGroup> groups;
    if (!list)
        return groups;
    for (const auto &record : list->ParameterRecordDataItemList) {
        TParametersGroup g;
        g.FGroupName = text(record->FName);
        g.FInd = record->FIndex_;
        g.FDataConst = record->GetConstData();
        g.FDataByteOffset = 0;
        g.FLength = clampToI32(record->FLen);
        for (const auto &ref : record->RecordDataReferenceList) {
            TParam p;
            p.FByteOffset = clampToI32(ref->FByteOffset);
            p.FBitOffset = ref->FBitOffset;
            p.FBitLength = ref->FBitLength;
            p.FName = text(ref->FTextId);
            p.FLength = ref->FLength;
            p.FDataType = ref->FDataType;
            p.FDefaultValue = ref->FDefaultValue;
            p.FAllowedValues = ref->FAllowedValues;
            // An empty target skips the lookup. A target not found in the value list gives a
            // parameter without discrete entries.
            const TValueItem *values = ref->FValueItemTarget.isEmpty()
                                           ? nullptr
                                           : m_g.valueList().Get_ValueItem(ref->FValueItemTarget);
            if (values)
                for (const auto &assign : values->AssignmentsList) {
                    TDiscreteItem d;
                    // Content that is not a readable integer gives the value 0. DiscreteList and
                    // DiscreteSL grow together, so index i of the texts is value i.
                    d.FValue = qint32(GsdmlValues::integerOr(assign->FContent.trimmed(), 0));
                    d.FText = text(assign->FTextId);
                    p.DiscreteList.append(d);
                    p.DiscreteSL.append(d.FText);
                }
            g.Parameters_List.append(p);
        }
        groups.append(g);
    }
    return groups;
}

std::unique_ptr<TPROFINET_Submodule>
ProfinetDeviceBuilder::submoduleOf(const TSubmoduleItemBase &item) const
{
    // Everything the description gives, ModuleInfo or not: a submodule
    // without one still has its ident number, data lengths and records.
    auto s = std::make_unique<TPROFINET_Submodule>();
    s->FID = item.FID;
    if (item.ModuleInfo) {
        s->FName = text(item.ModuleInfo->FName);
        s->FInfo = text(item.ModuleInfo->FInfoText);
    }
    s->FIdentNumber = item.FSubmoduleIdentNumber;
    s->FAPI = item.FAPI;
    s->FDataLenIn = item.IOData.Get_Input();
    s->FDataLenOut = item.IOData.Get_Output();
    s->ParametersList = parameterGroups(item.RecordDataList.get());
    return s;
}

// Ownership moves to the device. The returned pointer stays valid as the vector grows, since
// reallocation moves only the unique_ptrs, not the submodules.
const TPROFINET_Submodule *ProfinetDeviceBuilder::keep(std::unique_ptr<TPROFINET_Submodule> s)
{
    m_dev.m_builtSubmodules.push_back(std::move(s));
    return m_dev.m_builtSubmodules.back().get();
}

// Each virtual submodule item gets its own built submodule in a fixed subslot. The subslot number
// is the first one in FFixedInSubslots, or the fallback 1.
void ProfinetDeviceBuilder::addVirtualSubmodules(TPROFINET_Module &module,
                                                 const TVirtualSubmoduleList *list,
                                                 const TSubslotList *names)
{
    if (!list)
        return;
    for (const auto &item : list->VirtualSubmoduleItelList) {
        // "3..4" and "1 2" give their first number, not 1.
        const int number = ProfinetRangeList::first(item->FFixedInSubslots, 1);
        const TPROFINET_Submodule *s = keep(submoduleOf(*item));
        module.SubslotsList.append(fixedSubslot(number, subslotName(names, number), s));
    }
}

// Adds subslots without candidates for the physical numbers not yet taken. This skips numbers held
// by fixed subslots and repeats in the list: if the list yields 1, 2, 3 and subslot 1 exists, only
// 2 and 3 are added.
void ProfinetDeviceBuilder::createSubslots(TPROFINET_Module &module, const QString &physical,
                                           const TSubslotList *names)
{
    QSet<int> present;
    for (const TPROFINET_Subslot &s : std::as_const(module.SubslotsList))
        present.insert(s.FSubslotNum);
    for (int number : ProfinetRangeList::numbers(physical)) {
        if (present.contains(number))
            continue;
        present.insert(number);
        TPROFINET_Subslot sub;
        sub.FSubslotNum = number;
        sub.FSubSlotName = subslotName(names, number);
        module.SubslotsList.append(sub);
    }
}

// A fixed placement takes precedence: that subslot gets this submodule as its only candidate,
// already selected. Otherwise it becomes a candidate in each allowed subslot, and in used subslots
// it is also selected. A reference whose target was not built, or that names no fixed or allowed
// subslots, changes nothing.
void ProfinetDeviceBuilder::importSubmodule(TPROFINET_Module &module, const TSubmoduleItemRef &ref,
                                            const TSubslotList *names)
{
    const TPROFINET_Submodule *s = nullptr;
    for (const auto &candidate : m_dev.SubmoduleList)
        if (candidate->FID == ref.FSubmoduleItemTarget) {
            s = candidate.get();
            break;
        }
    if (!s)
        return;
    // The returned reference is used before the next call, since appending to SubslotsList can
    // move its elements.
    auto subslotFor = [&](int number) -> TPROFINET_Subslot & {
        const int i = subslotIndexIn(module, number);
        if (i >= 0)
            return module.SubslotsList[i];
        TPROFINET_Subslot sub;
        sub.FSubslotNum = number;
        sub.FSubSlotName = subslotName(names, number);
        module.SubslotsList.append(sub);
        return module.SubslotsList.last();
    };
    if (!ref.FFixedInSubslots.trimmed().isEmpty()) {
        for (int number : ProfinetRangeList::numbers(ref.FFixedInSubslots)) {
            TPROFINET_Subslot &sub = subslotFor(number);
            sub.SubmodulesList = {s};
            sub.SubModNameList = {s->FName};
            sub.Selected_SubModule = s;
            sub.CopySubmoduleParamGroupList(s->ParametersList);
        }
        return;
    }
    if (ref.FAllowedInSubslots.trimmed().isEmpty())
        return;
    for (int number : ProfinetRangeList::numbers(ref.FAllowedInSubslots)) {
        TPROFINET_Subslot &sub = subslotFor(number);
        sub.SubmodulesList.append(s);
        sub.SubModNameList.append(s->FName);
    }
    // Used numbers only select within subslots that exist. After the allowed loop above, the
    // allowed ones always exist.
    for (int number : ProfinetRangeList::numbers(ref.FUsedInSubslots)) {
        const int i = subslotIndexIn(module, number);
        if (i < 0)
            continue;
        TPROFINET_Subslot &sub = module.SubslotsList[i];
        // A selection is always one of the candidates, so that choices can
        // be carried by index.
        if (!sub.SubmodulesList.contains(s)) {
            sub.SubmodulesList.append(s);
            sub.SubModNameList.append(s->FName);
        }
        sub.Selected_SubModule = s;
        sub.CopySubmoduleParamGroupList(s->ParametersList);
    }
}

// Needs SubmoduleList filled already, because the useable references are resolved against it.
std::unique_ptr<TPROFINET_Module> ProfinetDeviceBuilder::moduleOf(const TModuleItem &item)
{
    auto m = std::make_unique<TPROFINET_Module>();
    m->FID = item.FID;
    m->FName = text(item.ModuleInfo.FName);
    m->FInfo = text(item.ModuleInfo.FInfoText);
    m->FModuleIdentNumber = item.FModuleIdentNumber;
    m->FOrderNumber = item.ModuleInfo.FOrderNumber;
    const TSubslotList *names = item.SubslotList.get();
    // Virtual fixed subslots come first, so createSubslots does not create duplicates of their
    // numbers.
    addVirtualSubmodules(*m, item.VirtualSubmoduleList.get(), names);
    // With no physical subslots text, a module has only its virtual subslots and those its
    // references create.
    if (!item.FPhysicalSubslots.trimmed().isEmpty())
        createSubslots(*m, item.FPhysicalSubslots, names);
    if (item.UseableSubmodules)
        for (const auto &ref : item.UseableSubmodules->SubmoduleItemRefList)
            importSubmodule(*m, *ref, names);
    return m;
}

// The index is recorded before the append, so it equals the new slot's position. The returned
// reference is used before SlotList grows again.
TPROFINET_Slot &ProfinetDeviceBuilder::appendSlot(int number)
{
    TPROFINET_Slot slot;
    slot.FSlotNum = number;
    m_slotByNumber.insert(number, int(m_dev.SlotList.size()));
    m_dev.SlotList.append(slot);
    return m_dev.SlotList.last();
}

void ProfinetDeviceBuilder::importModule(const TModulesItemRef &ref)
{
    const TPROFINET_Module *m = nullptr;
    for (const auto &candidate : m_dev.ModulesList)
        if (candidate->FID == ref.FModuleItemTarget) {
            m = candidate.get();
            break;
        }
    if (!m)
        return;
    // A fixed placement makes this module the slot's only candidate and selects it at index 0. A
    // slot created here also gets its name list set to this module alone.
    if (!ref.FFixedInSlots.trimmed().isEmpty()) {
        for (int number : ProfinetRangeList::numbers(ref.FFixedInSlots)) {
            const int i = slotIndex(number);
            TPROFINET_Slot &slot = i >= 0 ? m_dev.SlotList[i] : appendSlot(number);
            if (i < 0)
                slot.ModNameList = {m->displayName()};
            slot.ModulesList = {m};
            slot.selectCandidate(0);
        }
        return;
    }
    if (ref.FAllowedInSlots.trimmed().isEmpty())
        return;
    for (int number : ProfinetRangeList::numbers(ref.FAllowedInSlots)) {
        const int i = slotIndex(number);
        TPROFINET_Slot &slot = i >= 0 ? m_dev.SlotList[i] : appendSlot(number);
        slot.ModulesList.append(m);
        slot.ModNameList.append(m->displayName());
    }
    // Used numbers apply only to existing slots. The module is added as a candidate when missing,
    // so that indexOf gives the index to select.
    for (int number : ProfinetRangeList::numbers(ref.FUsedInSlots)) {
        const int i = slotIndex(number);
        if (i < 0)
            continue;
        TPROFINET_Slot &slot = m_dev.SlotList[i];
        if (!slot.ModulesList.contains(m)) {
            slot.ModulesList.append(m);
            slot.ModNameList.append(m->displayName());
        }
        slot.selectCandidate(slot.ModulesList.indexOf(m));
    }
}

// The order matters. Submodules come first, then the modules that refer to them, then the access
// point module and its slot. The other physical slots, the useable modules and the update times
// follow. Only a missing access point gives false.
bool ProfinetDeviceBuilder::build()
{
    const TDeviceAccessPointItem *ap = m_dev.accessPoint();
    if (!ap)
        return false;
    m_dev.FMinDevInterval = ap->FMinDeviceInterval;
    QString sendClockText;
    QString ratioText;
    bool timingFound = false;
    if (ap->SystemDefinedSubmoduleList) {
        const auto &rel =
            ap->SystemDefinedSubmoduleList->InterfaceSubmoduleItem.ApplicationRelationsIntSubItem;
        // Timing comes from the interface submodule's application relation. Without both parts,
        // the default send clock and reduction ratio lists stay.
        if (rel && rel->TimingProperties) {
            timingFound = true;
            sendClockText = rel->TimingProperties->FSendClock;
            ratioText = rel->TimingProperties->FReductionRatio;
        }
    }
    for (const auto &entry : m_g.submodules().SubmoduleList) {
        std::unique_ptr<TPROFINET_Submodule> s;
        // A full submodule item gives everything it describes. Any other entry keeps only its FID
        // and ident number, plus name, flag and records when it is a port item.
        if (const auto *item = dynamic_cast<const TSubmoduleItemBase *>(entry.get())) {
            s = submoduleOf(*item);
        } else {
            s = std::make_unique<TPROFINET_Submodule>();
            s->FID = entry->FID;
            s->FIdentNumber = entry->FSubmoduleIdentNumber;
            if (const auto *port = dynamic_cast<const TPortSubmoduleItem *>(entry.get())) {
                s->FName = text(port->FTextId);
                s->FParameterizationDisallowed = port->FParameterizationDisallowed;
                s->ParametersList = parameterGroups(&port->RecordDataList);
            }
        }
        m_dev.SubmoduleList.push_back(std::move(s));
    }
    for (const auto &item : m_g.modules().ModuleItemList)
        m_dev.ModulesList.push_back(moduleOf(*item));

    // An empty or unreadable FixedInSlots gives 0, which becomes the access point's slot number.
    m_dev.FFixedInSlots = qint32(GsdmlValues::integerOr(ap->FFixedInSlots.trimmed(), 0));
    auto apModule = std::make_unique<TPROFINET_Module>();
    apModule->FID = ap->FID;
    apModule->FName = text(ap->ModuleInfo.FName);
    apModule->FInfo = text(ap->ModuleInfo.FInfoText);
    apModule->FOrderNumber = ap->ModuleInfo.FOrderNumber;
    apModule->FModuleIdentNumber = ap->FModuleIdentNumber;
    const TSubslotList *apNames = ap->SubslotList.get();
    addVirtualSubmodules(*apModule, ap->VirtualSubmoduleList.get(), apNames);
    if (ap->SystemDefinedSubmoduleList) {
        // The interface and ports take the API of the last virtual submodule, or 0 when there is
        // none.
        const quint32 api =
            ap->VirtualSubmoduleList && !ap->VirtualSubmoduleList->VirtualSubmoduleItelList.empty()
                ? ap->VirtualSubmoduleList->VirtualSubmoduleItelList.back()->FAPI
                : 0;
        const TInterfaceSubmoduleItem &itf = ap->SystemDefinedSubmoduleList->InterfaceSubmoduleItem;
        auto s = std::make_unique<TPROFINET_Submodule>();
        s->FID = itf.FID;
        s->FName = text(itf.FTextId);
        s->FIdentNumber = itf.FSubmoduleIdentNumber;
        s->FAPI = api;
        s->FParameterizationDisallowed = itf.FParameterizationDisallowed;
        s->ParametersList = parameterGroups(itf.RecordDataList.get());
        const TPROFINET_Submodule *kept = keep(std::move(s));
        apModule->SubslotsList.append(
            fixedSubslot(itf.FSubslotNumber, subslotName(apNames, itf.FSubslotNumber), kept));
        for (const auto &port : ap->SystemDefinedSubmoduleList->PortSubmoduleItemList) {
            auto p = std::make_unique<TPROFINET_Submodule>();
            p->FID = port->FID;
            p->FName = text(port->FTextId);
            p->FIdentNumber = port->FSubmoduleIdentNumber;
            p->FAPI = api;
            p->FParameterizationDisallowed = port->FParameterizationDisallowed;
            p->ParametersList = parameterGroups(&port->RecordDataList);
            const TPROFINET_Submodule *keptPort = keep(std::move(p));
            apModule->SubslotsList.append(fixedSubslot(
                port->FSubslotNumber, subslotName(apNames, port->FSubslotNumber), keptPort));
        }
    }
    // Runs after the interface and ports are placed, so their subslot numbers are not added again
    // as empty subslots.
    createSubslots(*apModule, ap->FPhysicalSubslots, apNames);
    if (ap->UseableSubmodules)
        for (const auto &ref : ap->UseableSubmodules->SubmoduleItemRefList)
            importSubmodule(*apModule, *ref, apNames);

    // The access point slot is appended first, so it sits at index 0. A physical slot of the same
    // number is then skipped below.
    TPROFINET_Slot &apSlot = appendSlot(m_dev.FFixedInSlots);
    apSlot.FFixed = true;
    apSlot.ModulesList = {apModule.get()};
    apSlot.Selected_Module = apModule.get();
    apSlot.Copy_SubSlot_List(apModule->SubslotsList);
    // The access point slot's module pointer stays valid after this move, since moving a
    // unique_ptr does not move the module it owns.
    m_dev.m_accessPointModule = std::move(apModule);

    // For example, physical slots 0, 1, 2 with the access point in slot 0 append empty slots 1 and
    // 2.
    for (int number : ProfinetRangeList::numbers(ap->FPhysicalSlots))
        if (slotIndex(number) < 0)
            appendSlot(number);
    if (ap->UseableModules)
        for (const auto &ref : ap->UseableModules->ModuleItemRefList)
            importModule(*ref);

    if (timingFound) {
        // An absent or unreadable list keeps the default: an empty list
        // would leave no update time and divide by zero in the checks.
        const QList<qint32> clocks = TGSDML::valuesFromValueList(sendClockText);
        const QList<qint32> ratios = TGSDML::valuesFromValueList(ratioText);
        if (!clocks.isEmpty())
            m_dev.Values_SendClock = clocks;
        if (!ratios.isEmpty())
            m_dev.Values_ReductionRadio = ratios;
    }
    // Clocks form the outer loop and ratios the inner one, matching timingOf's index / n and index
    // % n. Clock {32} with ratios {1, 2, 4} gives "1", "2", "4" ms, and index 2 is clock 0 with
    // ratio 2.
    for (qint32 sc : std::as_const(m_dev.Values_SendClock))
        for (qint32 rr : std::as_const(m_dev.Values_ReductionRadio))
            m_dev.UpdateTimeVal.append(profinetNumberText(double(sc) * 0.03125 * double(rr)));
    return true;
}

bool TPROFINET_Device::ReadInfoFromGSDML()
{
    // Everything is reset first, so a missing file or access point leaves an empty device with the
    // default timing lists. Slots are cleared with the modules they point at.
    Values_SendClock = {32};
    Values_ReductionRadio = {2};
    UpdateTimeVal.clear();
    SlotList.clear();
    ModulesList.clear();
    SubmoduleList.clear();
    m_builtSubmodules.clear();
    m_accessPointModule.reset();
    if (!FGSDML)
        return false;
    ProfinetDeviceBuilder builder(*this);
    if (!builder.build())
        return false;
    // A new device starts at the fastest update time it accepts.
    FUpdateTime = 0;
    timingOf(0, &FSendClock, &FReductionRadio);
    for (int i = 0; i < updateTimeCount(); ++i)
        if (SelectUpdateTime(i))
            break;
    return true;
}
