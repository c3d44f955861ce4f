// The PROFINET catalogue: grouping by family, vendor, product family and
// category; the catalogue folder; Add Device; the loader thread.
#include "gsdml_catalog.h"
#include "gsdml_catalog_add.h"
#include "gsdml_catalog_folder.h"
#include "gsdml_catalog_loader.h"
#include "gsdml_test_document.h"
#include "message_sink.h"
#include "test_support.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A device description of family / vendor / product family whose access
// points are given as (name text id, CategoryRef, SubCategory1Ref).
struct Dap {
    // name is a text id written as the access point's Name TextId; an empty category or
    // subCategory leaves that attribute out.
    QString name;
    QString category;
    QString subCategory;
};

// Builds the device from GsdmlTestDocument, then replaces whatever d.bytes() has between the
// DeviceAccessPointList tags with one access point per Dap. It relies on both tags being present
// in those bytes. For example, {"N1", "CAT", "SUB"} as the first entry becomes
// DeviceAccessPointItem ID="D1" with CategoryRef="CAT" and SubCategory1Ref="SUB" on its
// ModuleInfo.
QByteArray describe(const QString &mainFamily, const QString &vendor, const QString &productFamily,
                    const QList<Dap> &daps, const QString &extraTexts = QString(),
                    const QString &categoryItems = QString())
{
    GsdmlTestDocument d;
    d.identity =
        QStringLiteral(
            R"(<DeviceIdentity VendorID="1" DeviceID="2"><VendorName Value="%1"/></DeviceIdentity>)")
            .arg(vendor);
    d.function =
        QStringLiteral(
            R"(<DeviceFunction><Family MainFamily="%1" ProductFamily="%2"/></DeviceFunction>)")
            .arg(mainFamily, productFamily);
    // A CategoryList is added only when category items are given, so category references otherwise
    // find no item.
    d.extraLists = categoryItems.isEmpty() ? QString()
                                           : QStringLiteral("<CategoryList>") + categoryItems
                                                 + QStringLiteral("</CategoryList>");
    d.texts = extraTexts;
    QByteArray bytes = d.bytes();
    QString list;
    int n = 0;
    for (const Dap &dap : daps) {
        QString attributes;
        if (!dap.category.isEmpty())
            attributes += QStringLiteral(R"( CategoryRef="%1")").arg(dap.category);
        if (!dap.subCategory.isEmpty())
            attributes += QStringLiteral(R"( SubCategory1Ref="%1")").arg(dap.subCategory);
        // The first arg() fills %1 with the running number, giving D1, D2 and so on in list order.
        // The two-argument arg() then fills %2 and %3.
        list += QStringLiteral(
                    R"(<DeviceAccessPointItem ID="D%1"><ModuleInfo%2><Name TextId="%3"/>)"
                    R"(<InfoText TextId="i"/></ModuleInfo><IOConfigData/></DeviceAccessPointItem>)")
                    .arg(++n)
                    .arg(attributes, dap.name);
    }
    // start points just past the opening tag and end at the closing tag, so only the list's
    // content is replaced.
    const int start =
        bytes.indexOf("<DeviceAccessPointList>") + int(strlen("<DeviceAccessPointList>"));
    const int end = bytes.indexOf("</DeviceAccessPointList>");
    bytes.replace(start, end - start, list.toUtf8());
    return bytes;
}

// Returns null when decoding fails, so QVERIFY(g) catches an invalid description. fileName is the
// name the catalogue later groups and looks files up by.
std::unique_ptr<TGSDML> decoded(const QString &fileName, const QByteArray &bytes)
{
    auto g = std::make_unique<TGSDML>();
    if (!g->decodeBytes(bytes, fileName))
        return nullptr;
    return g;
}

// Show_Catalog rebuilds the view that outline() prints, so it must run first. Calling it again
// gives the same outline.
QString outlineOf(GsdmlCatalog &catalog)
{
    catalog.Show_Catalog();
    return catalog.outline();
}

} // namespace

class TestGsdmlCatalog : public QObject
{
    Q_OBJECT
private slots:
    void groupsByFamilyVendorAndProductFamily();
    void sameFileNameInAFamilyIsNotAddedTwice();
    void categoriesAndSubCategories();
    void categoriesBelongToTheirFile();
    void removeFilePrunesEmptyGroups();
    void folderListing();
    void folderLoadReportsProblems();
    void missingFolderIsAnEmptyCatalog();
    void addRefusesNamesTheLoaderSkips();
    void addNamesFilesThatDoNotDecode();
    void addCopiesANewFile();
    void addAsksBeforeOverwriting();
    void overwriteReplacesEveryEntryOfTheName();
    void addingAgainKeepsTheTreeOrder();
    void addingTheCatalogsOwnFileKeepsIt();
    void failedCopyIsReported();
    void loaderHandsTheTreeToTheUiThread();
    void loaderStopsWhenDestroyedEarly();
};

// Main families, vendors and product families keep the order of their first insertion (I/O, i/o,
// Drives). Devices keep the order in which they were added (b before a), not file-name order. A
// text id with no Text, such as NO_TEXT, is shown as itself.
void TestGsdmlCatalog::groupsByFamilyVendorAndProductFamily()
{
    GsdmlCatalog catalog;
    const QString t = R"(<Text TextId="N1" Value="Alpha"/><Text TextId="N2" Value="Beta"/>)";
    for (const auto &[file, main, vendor, family, name] :
         QList<std::tuple<QString, QString, QString, QString, QString>>{
             {"GSDML-b.xml", "I/O", "Acme", "Blocks", "N1"},
             {"GSDML-a.xml", "I/O", "Acme", "Blocks", "N2"},
             {"GSDML-c.xml", "I/O", "Acme", "Other", "N1"},
             {"GSDML-d.xml", "i/o", "Acme", "Blocks", "N1"}, // keys are case-sensitive
             {"GSDML-e.xml", "Drives", "Zeta", "Z", "NO_TEXT"}}) {
        auto g = decoded(file, describe(main, vendor, family, {{name, "", ""}}, t));
        QVERIFY(g);
        // Add_GSDML takes the pointer by reference and moves it out only when it accepts the file.
        QVERIFY(catalog.Add_GSDML(g));
        QVERIFY(!g); // the catalogue owns it now
    }
    // The five files land in five different groups, so none is refused as a duplicate.
    QCOMPARE(catalog.fileCount(), 5);
    QCOMPARE(outlineOf(catalog), QString("I/O\n"
                                         "  Acme\n"
                                         "    Blocks\n"
                                         "      Alpha (GSDML-b.xml)\n"
                                         "      Beta (GSDML-a.xml)\n"
                                         "    Other\n"
                                         "      Alpha (GSDML-c.xml)\n"
                                         "i/o\n"
                                         "  Acme\n"
                                         "    Blocks\n"
                                         "      Alpha (GSDML-d.xml)\n"
                                         "Drives\n"
                                         "  Zeta\n"
                                         "    Z\n"
                                         "      NO_TEXT (GSDML-e.xml)\n"));
    // I/O, then Acme, then Blocks, then its second device: Beta from GSDML-a.xml.
    const GsdmlCatalogViewNode &device = catalog.view()[0].children[0].children[0].children[1];
    QCOMPARE(device.picture, 1);
    QCOMPARE(device.device->FModuleNameID, QString("N2"));
    QCOMPARE(device.device->FModuleName, QString("Beta"));
    QCOMPARE(device.device->gsdml->FGSDML_FileName, QString("GSDML-a.xml"));
    QCOMPARE(catalog.view()[0].picture, 0);
}

// A file name is refused only within one main family, vendor and product family. The same name
// under the product family Other is accepted.
void TestGsdmlCatalog::sameFileNameInAFamilyIsNotAddedTwice()
{
    GsdmlCatalog catalog;
    auto first = decoded("GSDML-x.xml", describe("I/O", "Acme", "Blocks", {{"A", "", ""}}));
    auto second = decoded("GSDML-x.xml", describe("I/O", "Acme", "Blocks", {{"B", "", ""}}));
    auto elsewhere = decoded("GSDML-x.xml", describe("I/O", "Acme", "Other", {{"C", "", ""}}));
    QVERIFY(catalog.Add_GSDML(first));
    // Refused: returns false and leaves the pointer with the caller.
    QVERIFY(!catalog.Add_GSDML(second));
    QVERIFY(second); // still the caller's
    // Same main family and vendor, but product family Other, so this is a new group.
    QVERIFY(catalog.Add_GSDML(elsewhere));
    QCOMPARE(catalog.fileCount(), 2);
}

// A reference that matches a CategoryItem ID shows that item's text. A reference with no item is
// looked up as a text id (TXT_ONLY gives "A text id"). One with neither is shown unchanged
// (IDC_DI).
void TestGsdmlCatalog::categoriesAndSubCategories()
{
    const QString texts = R"(<Text TextId="N1" Value="One"/><Text TextId="N2" Value="Two"/>)"
                          R"(<Text TextId="N3" Value="Three"/><Text TextId="N4" Value="Four"/>)"
                          R"(<Text TextId="T_CAT_DIG" Value="Digital modules"/>)"
                          R"(<Text TextId="T_SUB_IN" Value="Inputs"/>)"
                          R"(<Text TextId="TXT_ONLY" Value="A text id"/>)";
    const QString items = R"(<CategoryItem ID="CAT_REF_DIG" TextId="T_CAT_DIG"/>)"
                          R"(<CategoryItem ID="CAT_REF_IN" TextId="T_SUB_IN"/>)";
    // N2 has no category and so sits directly under Blocks. N4 has a category but no subcategory,
    // so it follows the Inputs group inside Digital modules.
    auto g = decoded("GSDML-c.xml", describe("I/O", "Acme", "Blocks",
                                             {{"N1", "CAT_REF_DIG", "CAT_REF_IN"},
                                              {"N2", "", ""},
                                              {"N3", "IDC_DI", ""},
                                              {"N4", "CAT_REF_DIG", ""},
                                              {"N1", "TXT_ONLY", ""}},
                                             texts, items));
    QVERIFY(g);
    GsdmlCatalog catalog;
    QVERIFY(catalog.Add_GSDML(g));
    // Nodes follow the access points' document order; a category item's
    // own text is shown, an unknown reference shows as itself.
    QCOMPARE(outlineOf(catalog), QString("I/O\n"
                                         "  Acme\n"
                                         "    Blocks\n"
                                         "      Digital modules\n"
                                         "        Inputs\n"
                                         "          One (GSDML-c.xml)\n"
                                         "        Four (GSDML-c.xml)\n"
                                         "      Two (GSDML-c.xml)\n"
                                         "      IDC_DI\n"
                                         "        Three (GSDML-c.xml)\n"
                                         "      A text id\n"
                                         "        One (GSDML-c.xml)\n"));
    // The first (and only) file entry under I/O, Acme, Blocks.
    const TCat_GSDML &file =
        *catalog.MainFamily_List[0]->Vendor_List[0]->ProductFamily_List[0]->GSDML_List[0];
    // Only N2 hangs directly on the file; the other four sit in three category groups: Digital
    // modules, IDC_DI and "A text id".
    QCOMPARE(file.List_Node_Device.size(), size_t(1));
    QCOMPARE(file.CategoryRefList.size(), size_t(3));
    // The stored key stays the text lookup of the reference itself, which
    // network files keep.
    const TCat_CategoryRef &digital = *file.CategoryRefList[0];
    // CAT_REF_DIG has no Text of its own, so its key stays the raw reference while caption carries
    // the CategoryItem text.
    QCOMPARE(digital.FCategoryRef, QString("CAT_REF_DIG"));
    QCOMPARE(digital.caption, QString("Digital modules"));
    QCOMPARE(digital.List_Node_Device[0]->FCategoryRef, QString("CAT_REF_DIG"));
    QCOMPARE(digital.SubCategory1RefList[0]->FSubCategory1Ref, QString("CAT_REF_IN"));
    QCOMPARE(digital.SubCategory1RefList[0]->List_Node_Device[0]->FSubCategory1Ref, QString());
    // Here the text lookup succeeds, so the key becomes the text itself.
    QCOMPARE(file.CategoryRefList[2]->FCategoryRef, QString("A text id"));
    // Showing again rebuilds rather than duplicates.
    QCOMPARE(outlineOf(catalog).count('\n'), 12);
}

// The same reference in two files gives two separate category nodes, one inside each file's entry,
// never a merged one.
void TestGsdmlCatalog::categoriesBelongToTheirFile()
{
    GsdmlCatalog catalog;
    auto a = decoded("GSDML-a.xml", describe("I/O", "Acme", "Blocks", {{"A", "IDC_DI", ""}}));
    auto b = decoded("GSDML-b.xml", describe("I/O", "Acme", "Blocks", {{"B", "IDC_DI", ""}}));
    QVERIFY(catalog.Add_GSDML(a));
    QVERIFY(catalog.Add_GSDML(b));
    QCOMPARE(outlineOf(catalog), QString("I/O\n  Acme\n    Blocks\n"
                                         "      IDC_DI\n        A (GSDML-a.xml)\n"
                                         "      IDC_DI\n        B (GSDML-b.xml)\n"));
}

// removeFile drops every entry with that name in any group, returns how many it removed, and
// prunes groups left empty (the I/O family here).
void TestGsdmlCatalog::removeFilePrunesEmptyGroups()
{
    GsdmlCatalog catalog;
    auto a = decoded("GSDML-a.xml", describe("I/O", "Acme", "Blocks", {{"A", "", ""}}));
    auto b = decoded("GSDML-b.xml", describe("Drives", "Zeta", "Z", {{"B", "", ""}}));
    auto a2 = decoded("GSDML-a.xml", describe("Drives", "Zeta", "Z", {{"A2", "", ""}}));
    QVERIFY(catalog.Add_GSDML(a) && catalog.Add_GSDML(b) && catalog.Add_GSDML(a2));
    // GSDML-a.xml sits under I/O and under Drives, so two entries go.
    QCOMPARE(catalog.removeFile("GSDML-a.xml"), 2);
    QCOMPARE(outlineOf(catalog), QString("Drives\n  Zeta\n    Z\n      B (GSDML-b.xml)\n"));
    QCOMPARE(catalog.removeFile("GSDML-none.xml"), 0);
}

// Names are matched without regard to case on a GSDML prefix and an .xml extension. Names that
// fail the check (device.xml, .bak, xGSDML-a.xml) are neither listed nor reported. A folder or
// symbolic link with a matching name is listed as skipped.
void TestGsdmlCatalog::folderListing()
{
    QTemporaryDir dir;
    const QByteArray ok = describe("I/O", "Acme", "Blocks", {{"A", "", ""}});
    for (const char *name : {"GSDML-b.xml", "gsdml-x.xml", "GsDmL-a.XML", "device.xml",
                             "GSDML-a.xml.bak", "xGSDML-a.xml"})
        QVERIFY(TestSupport::writeAll(dir.filePath(name), ok));
    QVERIFY(QDir(dir.path()).mkdir("GSDML-folder.xml"));
    QVERIFY(QFile::link(dir.filePath("GSDML-b.xml"), dir.filePath("GSDML-link.xml")));
    QVERIFY(
        QFile::setPermissions(dir.filePath("GSDML-b.xml"), QFile::ReadOwner | QFile::ReadGroup));

    // GSDML-b.xml is now read-only and is still listed.
    const GsdmlCatalogFolder::Listing listing = GsdmlCatalogFolder::list(dir.path());
    // Sorted without regard to case: a, b, x.
    QCOMPARE(listing.files, QStringList({"GsDmL-a.XML", "GSDML-b.xml", "gsdml-x.xml"}));
    QStringList skipped;
    for (const auto &p : listing.skipped)
        skipped << p.fileName;
    QCOMPARE(skipped, QStringList({"GSDML-folder.xml", "GSDML-link.xml"}));

    // The bare prefix with the extension is enough; the dot before xml and the exact extension are
    // required.
    QVERIFY(GsdmlCatalogFolder::isCatalogFileName("GSDML.xml"));
    QVERIFY(!GsdmlCatalogFolder::isCatalogFileName("GSDMLxml"));
    QVERIFY(!GsdmlCatalogFolder::isCatalogFileName("GSDML-a.xmlx"));
}

// One good file and one that is not well-formed: the good one is loaded and the bad one becomes a
// problem entry naming the file.
void TestGsdmlCatalog::folderLoadReportsProblems()
{
    QTemporaryDir dir;
    QVERIFY(TestSupport::writeAll(dir.filePath("GSDML-good.xml"),
                                  describe("I/O", "Acme", "Blocks", {{"A", "", ""}})));
    QVERIFY(TestSupport::writeAll(dir.filePath("GSDML-bad.xml"), "<ISO15745Profile>"));
    // Read-only for the owner only, to show reading needs no write permission.
    QVERIFY(QFile::setPermissions(dir.filePath("GSDML-good.xml"), QFile::ReadOwner));
    GsdmlCatalogFolder::Load load = GsdmlCatalogFolder::load(dir.path());
    QVERIFY(load.folderExists);
    QCOMPARE(load.catalog.fileCount(), 1); // read-only files are loaded
    QCOMPARE(load.problems.size(), 1);
    QCOMPARE(load.problems[0].fileName, QString("GSDML-bad.xml"));
    QVERIFY(load.problems[0].reason.contains("well-formed"));
    QVERIFY(load.catalog.findFile("GSDML-good.xml"));
    // FGSDML_Path is the folder's absolute path with a trailing slash.
    QCOMPARE(load.catalog.findFile("GSDML-good.xml")->FGSDML_Path,
             QDir(dir.path()).absolutePath() + "/");
}

// A missing folder is not an error: folderExists is false and the catalogue is empty.
void TestGsdmlCatalog::missingFolderIsAnEmptyCatalog()
{
    GsdmlCatalogFolder::Load load = GsdmlCatalogFolder::load("/nonexistent/PROFINET_Catalog");
    QVERIFY(!load.folderExists);
    QCOMPARE(load.catalog.fileCount(), 0);
}

// A name that the folder loader would skip is refused before any copy. One error names the file,
// and neither the folder nor the catalogue changes.
void TestGsdmlCatalog::addRefusesNamesTheLoaderSkips()
{
    QTemporaryDir source, catalogDir;
    const QString chosen = source.filePath("device.xml");
    QVERIFY(TestSupport::writeAll(chosen, describe("I/O", "Acme", "Blocks", {{"A", "", ""}})));
    GsdmlCatalog catalog;
    RecordingMessages messages;
    // catalogDir is used as the catalogue folder; nothing is written there.
    QCOMPARE(GsdmlCatalogAdd::addFile(catalog, catalogDir.path(), chosen, messages),
             GsdmlCatalogAdd::Outcome::Refused);
    QCOMPARE(messages.shown.size(), 1);
    QCOMPARE(messages.shown[0].icon, MessageSink::Icon::Error);
    QVERIFY(messages.last().contains("device.xml"));
    QVERIFY(!QFile::exists(catalogDir.filePath("device.xml")));
    QCOMPARE(catalog.fileCount(), 0);
}

// The file is well-formed but does not decode. The single error must carry the chosen path in
// native separators and the reader's own DecodeError text.
void TestGsdmlCatalog::addNamesFilesThatDoNotDecode()
{
    QTemporaryDir source, catalogDir;
    const QString chosen = source.filePath("GSDML-broken.xml");
    QVERIFY(TestSupport::writeAll(chosen, "<ISO15745Profile><ProfileHeader/></ISO15745Profile>"));
    GsdmlCatalog catalog;
    RecordingMessages messages;
    QCOMPARE(GsdmlCatalogAdd::addFile(catalog, catalogDir.path(), chosen, messages),
             GsdmlCatalogAdd::Outcome::NotDecoded);
    // One error naming the file and the reader's reason.
    QCOMPARE(messages.shown.size(), 1);
    QCOMPARE(messages.shown[0].icon, MessageSink::Icon::Error);
    QVERIFY2(messages.last().contains(QDir::toNativeSeparators(chosen)),
             qPrintable(messages.last()));
    // Decodes the same bytes separately to get the reason text the message must contain.
    TGSDML reader;
    QVERIFY(!reader.decodeBytes(TestSupport::readAll(chosen), "GSDML-broken.xml"));
    QVERIFY(!reader.DecodeError().isEmpty());
    QVERIFY2(messages.last().contains(reader.DecodeError()), qPrintable(messages.last()));
    QVERIFY(!QFile::exists(catalogDir.filePath("GSDML-broken.xml")));
    QCOMPARE(catalog.fileCount(), 0);
}

// The catalogue folder is created, the file is copied byte for byte, and the catalogue entry is
// decoded from the copy, not from the source.
void TestGsdmlCatalog::addCopiesANewFile()
{
    QTemporaryDir source, catalogDir;
    const QString chosen = source.filePath("GSDML-new.xml");
    const QByteArray bytes = describe("I/O", "Acme", "Blocks", {{"A", "", ""}});
    QVERIFY(TestSupport::writeAll(chosen, bytes));
    GsdmlCatalog catalog;
    RecordingMessages messages;
    const QString folder = catalogDir.filePath("PROFINET_Catalog"); // made when missing
    QCOMPARE(GsdmlCatalogAdd::addFile(catalog, folder, chosen, messages),
             GsdmlCatalogAdd::Outcome::Added);
    QVERIFY(messages.shown.isEmpty());
    QCOMPARE(TestSupport::readAll(folder + "/GSDML-new.xml"), bytes);
    const TGSDML *added = catalog.findFile("GSDML-new.xml");
    QVERIFY(added);
    QCOMPARE(added->FGSDML_Path, folder + "/"); // the copy was decoded
    // Only the copied file exists, so no temporary file is left behind.
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList({"GSDML-new.xml"}));
}

// A file already on disk under the chosen name triggers the question even though the in-memory
// catalogue is empty.
void TestGsdmlCatalog::addAsksBeforeOverwriting()
{
    QTemporaryDir source, catalogDir;
    const QString chosen = source.filePath("GSDML-same.xml");
    QVERIFY(TestSupport::writeAll(chosen, describe("I/O", "Acme", "New", {{"A", "", ""}})));
    const QByteArray old = describe("I/O", "Acme", "Old", {{"A", "", ""}});
    QVERIFY(TestSupport::writeAll(catalogDir.filePath("GSDML-same.xml"), old));
    GsdmlCatalog catalog;
    RecordingMessages messages;
    // The queued answer is No, so Declined is expected and the file on disk keeps its old bytes.
    messages.answers = {MessageSink::Answer::No};
    QCOMPARE(GsdmlCatalogAdd::addFile(catalog, catalogDir.path(), chosen, messages),
             GsdmlCatalogAdd::Outcome::Declined);
    QCOMPARE(messages.shown.size(), 1);
    // The question text, icon and buttons are compared word for word.
    QCOMPARE(messages.shown[0].text,
             QString("File already present in Catalog. Do you wanto to overwrite?"));
    QCOMPARE(messages.shown[0].icon, MessageSink::Icon::Error);
    QCOMPARE(messages.shown[0].buttons, MessageSink::Buttons::YesNo);
    QCOMPARE(TestSupport::readAll(catalogDir.filePath("GSDML-same.xml")), old);
}

// The catalogue comes from the folder, so the old entry (product family Old) is replaced by the
// new one (New). The Old group disappears from the outline.
void TestGsdmlCatalog::overwriteReplacesEveryEntryOfTheName()
{
    QTemporaryDir source, catalogDir;
    const QByteArray old = describe("I/O", "Acme", "Old", {{"OLD", "", ""}});
    QVERIFY(TestSupport::writeAll(catalogDir.filePath("GSDML-same.xml"), old));
    GsdmlCatalogFolder::Load load = GsdmlCatalogFolder::load(catalogDir.path());
    // The loaded catalogue is moved out of the Load result and used from here on.
    GsdmlCatalog catalog = std::move(load.catalog);
    QCOMPARE(catalog.fileCount(), 1);

    const QString chosen = source.filePath("GSDML-same.xml");
    const QByteArray fresh = describe("I/O", "Acme", "New", {{"NEW", "", ""}});
    QVERIFY(TestSupport::writeAll(chosen, fresh));
    RecordingMessages messages; // answers Yes
    // The default answer is Yes, so the overwrite goes ahead.
    QCOMPARE(GsdmlCatalogAdd::addFile(catalog, catalogDir.path(), chosen, messages),
             GsdmlCatalogAdd::Outcome::Added);
    QCOMPARE(TestSupport::readAll(catalogDir.filePath("GSDML-same.xml")), fresh);
    QCOMPARE(outlineOf(catalog), QString("I/O\n  Acme\n    New\n      NEW (GSDML-same.xml)\n"));
    // No temporary file left behind.
    QCOMPARE(QDir(catalogDir.path()).entryList(QDir::Files), QStringList({"GSDML-same.xml"}));
}

// A replaced file keeps its place among the product families rather than moving to the end.
void TestGsdmlCatalog::addingAgainKeepsTheTreeOrder()
{
    // Three files in three families; the first is added again (same
    // family, new content): it stays first, with its new devices.
    QTemporaryDir source, catalogDir;
    const struct {
        const char *file, *family, *device;
    } files[] = {{"GSDML-a.xml", "Alpha", "A1"},
                 {"GSDML-b.xml", "Beta", "B1"},
                 {"GSDML-c.xml", "Gamma", "C1"}};
    for (const auto &f : files)
        QVERIFY(TestSupport::writeAll(catalogDir.filePath(f.file),
                                      describe("I/O", "Acme", f.family, {{f.device, "", ""}})));
    GsdmlCatalogFolder::Load load = GsdmlCatalogFolder::load(catalogDir.path());
    GsdmlCatalog catalog = std::move(load.catalog);
    QCOMPARE(catalog.fileCount(), 3);
    const QString chosen = source.filePath("GSDML-a.xml");
    QVERIFY(TestSupport::writeAll(chosen, describe("I/O", "Acme", "Alpha", {{"A2", "", ""}})));
    RecordingMessages messages; // Yes to the overwrite question
    QCOMPARE(GsdmlCatalogAdd::addFile(catalog, catalogDir.path(), chosen, messages),
             GsdmlCatalogAdd::Outcome::Added);
    // Alpha is still first, now holding A2 instead of A1.
    QCOMPARE(outlineOf(catalog), QString("I/O\n  Acme\n    Alpha\n      A2 (GSDML-a.xml)\n"
                                         "    Beta\n      B1 (GSDML-b.xml)\n"
                                         "    Gamma\n      C1 (GSDML-c.xml)\n"));
    QCOMPARE(catalog.fileCount(), 3);
}

// A path naming the catalogue's own file by another spelling counts as the same file. No question
// is asked, the bytes stay unchanged and the count stays 1.
void TestGsdmlCatalog::addingTheCatalogsOwnFileKeepsIt()
{
    QTemporaryDir catalogDir;
    const QString own = catalogDir.filePath("GSDML-own.xml");
    const QByteArray bytes = describe("I/O", "Acme", "Blocks", {{"A", "", ""}});
    QVERIFY(TestSupport::writeAll(own, bytes));
    GsdmlCatalogFolder::Load load = GsdmlCatalogFolder::load(catalogDir.path());
    GsdmlCatalog catalog = std::move(load.catalog);
    RecordingMessages messages;
    // Chosen by another spelling of the same path.
    QCOMPARE(GsdmlCatalogAdd::addFile(catalog, catalogDir.path(),
                                      catalogDir.path() + "/./GSDML-own.xml", messages),
             GsdmlCatalogAdd::Outcome::Added);
    // No overwrite question is shown, unlike the case where a different file has the same name.
    QVERIFY(messages.shown.isEmpty());
    QCOMPARE(TestSupport::readAll(own), bytes);
    QCOMPARE(catalog.fileCount(), 1);
}

// A folder with the file's name blocks the copy. The first message is the overwrite question,
// answered Yes, and the second is the copy error.
void TestGsdmlCatalog::failedCopyIsReported()
{
    QTemporaryDir source, catalogDir;
    const QString chosen = source.filePath("GSDML-x.xml");
    QVERIFY(TestSupport::writeAll(chosen, describe("I/O", "Acme", "Blocks", {{"A", "", ""}})));
    // A folder holds the name: the copy cannot be put in place.
    QVERIFY(QDir(catalogDir.path()).mkdir("GSDML-x.xml"));
    GsdmlCatalog catalog;
    RecordingMessages messages; // Yes to the overwrite question
    QCOMPARE(GsdmlCatalogAdd::addFile(catalog, catalogDir.path(), chosen, messages),
             GsdmlCatalogAdd::Outcome::Failed);
    // Exactly two messages: the question and the failure.
    QCOMPARE(messages.shown.size(), 2);
    QVERIFY(messages.last().contains("could not be copied"));
    QCOMPARE(catalog.fileCount(), 0);
    QVERIFY(QFileInfo(catalogDir.filePath("GSDML-x.xml")).isDir());
}

// start() marks loading at once and emits loadingChanged(true). The catalogue is filled only when
// the UI thread's event loop runs the handoff, which then emits loadingChanged(false) and loaded
// with the good and bad counts.
void TestGsdmlCatalog::loaderHandsTheTreeToTheUiThread()
{
    QTemporaryDir dir;
    for (int i = 0; i < 5; ++i)
        QVERIFY(TestSupport::writeAll(dir.filePath(QString("GSDML-%1.xml").arg(i)),
                                      describe("I/O", "Acme", "Blocks", {{"A", "", ""}})));
    QVERIFY(TestSupport::writeAll(dir.filePath("GSDML-bad.xml"), "junk"));
    GsdmlCatalog catalog;
    TPROFINETCatLoad loader(catalog);
    QSignalSpy loading(&loader, &TPROFINETCatLoad::loadingChanged);
    QSignalSpy loaded(&loader, &TPROFINETCatLoad::loaded);
    loader.start(dir.path());
    // isLoading is already true when start() returns, before the thread has read anything.
    QVERIFY(loader.isLoading());
    QCOMPARE(loading.size(), 1);
    QCOMPARE(loading[0][0].toBool(), true);
    // The tree arrives only through the UI thread's event loop.
    QCOMPARE(catalog.fileCount(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(loaded.size(), 1, 30000);
    QVERIFY(!loader.isLoading());
    QCOMPARE(loading.size(), 2);
    QCOMPARE(loading[1][0].toBool(), false);
    // The first argument of loaded is the number of files loaded (five), the second the number
    // that failed (the junk file).
    QCOMPARE(loaded[0][0].toInt(), 5);
    QCOMPARE(loaded[0][1].toInt(), 1);
    QCOMPARE(catalog.fileCount(), 5);
    // A second start() after a finished load is ignored: no new loadingChanged signal.
    loader.start(dir.path()); // once per program start
    QCOMPARE(loading.size(), 2);
}

// With 200 files the load is likely still running when the loader goes out of scope. Its
// destruction must wait for the thread and must not leave a handoff that breaks the catalogue.
void TestGsdmlCatalog::loaderStopsWhenDestroyedEarly()
{
    QTemporaryDir dir;
    const QByteArray bytes = describe("I/O", "Acme", "Blocks", {{"A", "", ""}});
    // Each file has the same content under a different name, so none is refused as a duplicate.
    for (int i = 0; i < 200; ++i)
        QVERIFY(TestSupport::writeAll(dir.filePath(QString("GSDML-%1.xml").arg(i)), bytes));
    GsdmlCatalog catalog;
    {
        TPROFINETCatLoad loader(catalog);
        loader.start(dir.path());
    } // waits for the thread
    // Delivers any handoff queued before destruction; the count may be anything from 0 to 200, so
    // only the upper bound is checked.
    QCoreApplication::processEvents();
    QVERIFY(catalog.fileCount() <= 200);
}

QTEST_GUILESS_MAIN(TestGsdmlCatalog)
#include "test_gsdml_catalog.moc"
