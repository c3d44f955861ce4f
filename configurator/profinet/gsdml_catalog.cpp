/*
 * Keeps the device catalogue as a tree of owned groups (main family, vendor, product family, file)
 * and builds a separate view tree from it for display. Add_GSDML, replaceFile, removeFile and
 * adopt change the group tree. Show_Catalog then rebuilds each file's category, sub-category and
 * device objects and the whole view. View nodes and device objects hold raw pointers into the
 * decoded documents, so replaceFile, removeFile and clear empty the view first. view() stays empty
 * until Show_Catalog runs again.
 */
#include "gsdml_catalog.h"

namespace {

// Searches list linearly for the element whose member `field` equals key. When none matches, it
// appends a default T with that key set. The returned pointer is owned by the list and stays valid
// as the list grows, since each element sits behind a unique_ptr.
template <class T, class Key> T *findOrAppend(GsdmlList<T> &list, QString T::*field, const Key &key)
{
    for (auto &item : list)
        if ((*item).*field == key)
            return item.get();
    list.push_back(std::make_unique<T>());
    T *item = list.back().get();
    item->*field = key;
    return item;
}

// The caption is the module text plus the file name, e.g. text "IO Device" in file "GSDML-x.xml"
// gives "IO Device (GSDML-x.xml)". The node points at g and dap, so it is only usable while that
// document stays in the catalogue.
std::unique_ptr<TCat_Node> deviceNode(TGSDML &g, const TDeviceAccessPointItem &dap,
                                      const QString &categoryKey)
{
    auto node = std::make_unique<TCat_Node>();
    node->FModuleNameID = dap.ModuleInfo.FName;
    node->FModuleName = g.GetString_ExternalTextList(dap.ModuleInfo.FName);
    node->FCategoryRef = categoryKey;
    node->caption = node->FModuleName + QLatin1String(" (") + g.FGSDML_FileName + QLatin1Char(')');
    node->gsdml = &g;
    node->accessPoint = &dap;
    return node;
}

// Uses picture 1 when the node carries a device and 0 for a group. The returned reference points
// into nodes, and the next append to that same vector invalidates it, so callers use it only until
// then.
GsdmlCatalogViewNode &addView(std::vector<GsdmlCatalogViewNode> &nodes, const QString &caption,
                              const TCat_Node *device = nullptr)
{
    nodes.emplace_back();
    nodes.back().caption = caption;
    nodes.back().picture = device ? 1 : 0;
    nodes.back().device = device;
    return nodes.back();
}

// The category and device objects of one file, and their nodes under the
// product family's node, in the document order of the access points.
void buildDevices(TCat_GSDML &file, GsdmlCatalogViewNode &familyNode)
{
    // Clearing first makes a repeated Show_Catalog rebuild the groups rather than add a second
    // copy of each.
    file.CategoryRefList.clear();
    file.List_Node_Device.clear();
    TGSDML &g = *file.GSDML;
    // Node indexes of this file's categories and sub-categories: the
    // vectors of view nodes grow, so positions are kept, not pointers.
    std::vector<size_t> categoryNode;
    // categoryNode[c] is the node index of CategoryRefList[c], and subNode[c][s] is the index of
    // that category's sub-category s within its node's children. Both grow only when a group is
    // appended, which keeps them parallel to the lists.
    std::vector<std::vector<size_t>> subNode;
    // Groups are made per file, so two files of one product family that use the same category each
    // get their own category node.
    for (const auto &dap : g.accessPoints().DevAccPointItemList) {
        const TModuleInfo &info = dap->ModuleInfo;
        // An access point without CategoryRef hangs directly under the product family node, among
        // the category nodes in document order.
        if (info.FCategoryRef.isEmpty()) {
            file.List_Node_Device.push_back(deviceNode(g, *dap, QString()));
            addView(familyNode.children, file.List_Node_Device.back()->caption,
                    file.List_Node_Device.back().get());
            continue;
        }
        // The key stays the text lookup of the reference, as network files
        // store it; the caption is the category item's own text.
        const QString key = g.GetString_ExternalTextList(info.FCategoryRef);
        // Linear search by key: if c ends equal to the size, the category is new. For example,
        // refs A, B, A give c = 0 (new), 1 (new), then 0 (found).
        size_t c = 0;
        while (c < file.CategoryRefList.size() && file.CategoryRefList[c]->FCategoryRef != key)
            ++c;
        if (c == file.CategoryRefList.size()) {
            file.CategoryRefList.push_back(std::make_unique<TCat_CategoryRef>());
            file.CategoryRefList.back()->FCategoryRef = key;
            file.CategoryRefList.back()->caption = g.categoryText(info.FCategoryRef);
            // The node index is recorded at the same position c as the new category, so
            // categoryNode[c] refers to it.
            categoryNode.push_back(familyNode.children.size());
            subNode.emplace_back();
            addView(familyNode.children, file.CategoryRefList.back()->caption);
        }
        TCat_CategoryRef &category = *file.CategoryRefList[c];
        // Taken after any append to familyNode.children in this pass; later appends go only to
        // categoryView.children, so the reference stays valid.
        GsdmlCatalogViewNode &categoryView = familyNode.children[categoryNode[c]];
        // Without SubCategory1Ref, the device goes directly under its category.
        if (info.FSubCategory1Ref.isEmpty()) {
            category.List_Node_Device.push_back(deviceNode(g, *dap, key));
            addView(categoryView.children, category.List_Node_Device.back()->caption,
                    category.List_Node_Device.back().get());
            continue;
        }
        const QString subKey = g.GetString_ExternalTextList(info.FSubCategory1Ref);
        // Same search-and-append scheme one level down; subNode[c][s] is the sub-category node's
        // index within categoryView.children.
        size_t s = 0;
        while (s < category.SubCategory1RefList.size()
               && category.SubCategory1RefList[s]->FSubCategory1Ref != subKey)
            ++s;
        if (s == category.SubCategory1RefList.size()) {
            category.SubCategory1RefList.push_back(std::make_unique<TCat_SubCategory1Ref>());
            category.SubCategory1RefList.back()->FSubCategory1Ref = subKey;
            category.SubCategory1RefList.back()->caption = g.categoryText(info.FSubCategory1Ref);
            subNode[c].push_back(categoryView.children.size());
            addView(categoryView.children, category.SubCategory1RefList.back()->caption);
        }
        TCat_SubCategory1Ref &sub = *category.SubCategory1RefList[s];
        // A device under a sub-category still carries the category key, not subKey, as its
        // FCategoryRef.
        sub.List_Node_Device.push_back(deviceNode(g, *dap, key));
        addView(categoryView.children[subNode[c][s]].children, sub.List_Node_Device.back()->caption,
                sub.List_Node_Device.back().get());
    }
}

// Depth first: each caption goes on its own line after depth*2 blanks, followed by its children
// one level deeper. For example, a node at depth 2 gets four leading blanks.
void outlineNodes(QString &out, const std::vector<GsdmlCatalogViewNode> &nodes, int depth)
{
    for (const GsdmlCatalogViewNode &n : nodes) {
        out += QString(depth * 2, QLatin1Char(' ')) + n.caption + QLatin1Char('\n');
        outlineNodes(out, n.children, depth + 1);
    }
}

} // namespace

// Places the document by the main family, vendor name and product family read from its
// ProfileBody, creating any group that is missing. A duplicate name can only be found in a family
// that already held a file, so a refusal never leaves a new empty group behind. gsdml is moved out
// only when true is returned.
bool GsdmlCatalog::Add_GSDML(std::unique_ptr<TGSDML> &gsdml)
{
    const TGSDML &g = *gsdml;
    TCat_MainFamily *main = findOrAppend(MainFamily_List, &TCat_MainFamily::FMainFamily,
                                         g.ProfileBody.DeviceFunction.Family.FMainFamily);
    TCat_Vendor *vendor = findOrAppend(main->Vendor_List, &TCat_Vendor::FVendor,
                                       g.ProfileBody.DeviceIdentity.FVendorName);
    TCat_ProductFamily *family =
        findOrAppend(vendor->ProductFamily_List, &TCat_ProductFamily::FProductFamily,
                     g.ProfileBody.DeviceFunction.Family.FProductFamily);
    for (const auto &file : family->GSDML_List)
        if (file->GSDML->FGSDML_FileName == g.FGSDML_FileName)
            return false;
    family->GSDML_List.push_back(std::make_unique<TCat_GSDML>());
    family->GSDML_List.back()->GSDML = std::move(gsdml);
    return true;
}

// A null keep means no entry is spared.
int GsdmlCatalog::removeFile(const QString &fileName)
{
    return removeFileExcept(fileName, nullptr);
}

// Only the first entry of that name, in the family the new document names, is reused; that way its
// position in the tree is kept.
void GsdmlCatalog::replaceFile(std::unique_ptr<TGSDML> &gsdml)
{
    m_view.clear(); // it points into the files
    const TGSDML &g = *gsdml;
    TCat_GSDML *place = nullptr;
    for (auto &main : MainFamily_List) {
        if (main->FMainFamily != g.ProfileBody.DeviceFunction.Family.FMainFamily)
            continue;
        for (auto &vendor : main->Vendor_List) {
            if (vendor->FVendor != g.ProfileBody.DeviceIdentity.FVendorName)
                continue;
            for (auto &family : vendor->ProductFamily_List) {
                if (family->FProductFamily != g.ProfileBody.DeviceFunction.Family.FProductFamily)
                    continue;
                for (auto &file : family->GSDML_List)
                    if (!place && file->GSDML->FGSDML_FileName == g.FGSDML_FileName)
                        place = file.get();
            }
        }
    }
    const QString name = g.FGSDML_FileName;
    // When that family has no such entry, every entry of the name elsewhere is removed first.
    // Add_GSDML then finds none in the family, so it always takes the document.
    if (!place) {
        removeFile(name);
        Add_GSDML(gsdml);
        return;
    }
    // The groups under the file point into the old document.
    place->CategoryRefList.clear();
    place->List_Node_Device.clear();
    // The old document is destroyed here, after the groups that pointed into it are gone.
    place->GSDML = std::move(gsdml);
    // The entry just filled is spared by pointer identity; entries of that name in other families
    // are removed.
    removeFileExcept(name, place);
}

// Removes the matching entries other than keep, then prunes from the bottom up: product families
// without files, then vendors without families, then main families without vendors. Returns how
// many file entries went.
int GsdmlCatalog::removeFileExcept(const QString &fileName, const TCat_GSDML *keep)
{
    m_view.clear(); // it points into the files
    int removed = 0;
    for (auto &main : MainFamily_List) {
        for (auto &vendor : main->Vendor_List) {
            for (auto &family : vendor->ProductFamily_List) {
                auto &files = family->GSDML_List;
                const auto before = files.size();
                files.erase(std::remove_if(files.begin(), files.end(),
                                           [&fileName, keep](const std::unique_ptr<TCat_GSDML> &f) {
                                               return f.get() != keep
                                                      && f->GSDML->FGSDML_FileName == fileName;
                                           }),
                            files.end());
                // before minus size is the count erased in this family, e.g. 3 files of which 1
                // matched gives 1.
                removed += int(before - files.size());
            }
            auto &families = vendor->ProductFamily_List;
            families.erase(std::remove_if(families.begin(), families.end(),
                                          [](const auto &f) { return f->GSDML_List.empty(); }),
                           families.end());
        }
        auto &vendors = main->Vendor_List;
        vendors.erase(std::remove_if(vendors.begin(), vendors.end(),
                                     [](const auto &v) { return v->ProductFamily_List.empty(); }),
                      vendors.end());
    }
    MainFamily_List.erase(std::remove_if(MainFamily_List.begin(), MainFamily_List.end(),
                                         [](const auto &m) { return m->Vendor_List.empty(); }),
                          MainFamily_List.end());
    return removed;
}

// Each file goes through Add_GSDML, so a file whose name this catalogue already holds in that
// family is refused. Refused documents and the emptied entries are destroyed by other.clear(). The
// view is not rebuilt here.
void GsdmlCatalog::adopt(GsdmlCatalog &&other)
{
    for (auto &main : other.MainFamily_List)
        for (auto &vendor : main->Vendor_List)
            for (auto &family : vendor->ProductFamily_List)
                for (auto &file : family->GSDML_List)
                    Add_GSDML(file->GSDML);
    other.clear();
}

// Rebuilds the view from scratch: one node each per main family, vendor and product family in list
// order, then each file's access points under its product family node.
void GsdmlCatalog::Show_Catalog()
{
    m_view.clear();
    for (auto &main : MainFamily_List) {
        // mainNode and vendorNode stay valid while only their children vectors grow; the next
        // append to m_view comes after mainNode is no longer used.
        GsdmlCatalogViewNode &mainNode = addView(m_view, main->FMainFamily);
        for (auto &vendor : main->Vendor_List) {
            GsdmlCatalogViewNode &vendorNode = addView(mainNode.children, vendor->FVendor);
            for (auto &family : vendor->ProductFamily_List) {
                GsdmlCatalogViewNode &familyNode =
                    addView(vendorNode.children, family->FProductFamily);
                for (auto &file : family->GSDML_List)
                    buildDevices(*file, familyNode);
            }
        }
    }
}

QString GsdmlCatalog::outline() const
{
    QString out;
    outlineNodes(out, m_view, 0);
    return out;
}

int GsdmlCatalog::fileCount() const
{
    int n = 0;
    for (const auto &main : MainFamily_List)
        for (const auto &vendor : main->Vendor_List)
            for (const auto &family : vendor->ProductFamily_List)
                n += int(family->GSDML_List.size());
    return n;
}

// Returns the first entry of that name in tree order. The pointer is owned by the catalogue and is
// invalidated when that entry is removed or replaced.
const TGSDML *GsdmlCatalog::findFile(const QString &fileName) const
{
    for (const auto &main : MainFamily_List)
        for (const auto &vendor : main->Vendor_List)
            for (const auto &family : vendor->ProductFamily_List)
                for (const auto &file : family->GSDML_List)
                    if (file->GSDML->FGSDML_FileName == fileName)
                        return file->GSDML.get();
    return nullptr;
}

// Returns empty for a node without a document or access point. A line whose value is empty is left
// out, but the family line and both ID lines always have text. For example, two empty families
// still give "Family:  / ".
QString deviceInfoText(const TCat_Node &device)
{
    if (!device.gsdml || !device.accessPoint)
        return QString();
    const TGSDML &g = *device.gsdml;
    const TModuleInfo &info = device.accessPoint->ModuleInfo;
    const TFamily &family = g.ProfileBody.DeviceFunction.Family;
    QStringList lines;
    auto add = [&lines](const char *label, const QString &value) {
        if (!value.isEmpty())
            lines << QLatin1String(label) + QLatin1String(": ") + value;
    };
    add("Device", device.FModuleName);
    add("Description", g.GetString_ExternalTextList(info.FInfoText));
    add("Vendor", g.ProfileBody.DeviceIdentity.FVendorName);
    add("Family", family.FMainFamily + QLatin1String(" / ") + family.FProductFamily);
    add("Order number", info.FOrderNumber);
    add("Hardware release", info.FHardwareRelease);
    add("Software release", info.FSoftwareRelease);
    // Writes four upper-case hex digits after a lower-case 0x: 42 gives "002a", then "002A", then
    // "0x002A".
    auto hex = [](quint16 value) {
        return QLatin1String("0x")
               + QStringLiteral("%1").arg(value, 4, 16, QLatin1Char('0')).toUpper();
    };
    add("Vendor ID", hex(g.ProfileBody.DeviceIdentity.FVendorID));
    add("Device ID", hex(g.ProfileBody.DeviceIdentity.FDeviceID));
    add("Name of station", device.accessPoint->FDNS_CompatibleName);
    add("PNIO version", device.accessPoint->FPNIO_Version);
    add("GSDML file", g.FGSDML_FileName);
    return lines.join(QLatin1Char('\n'));
}
