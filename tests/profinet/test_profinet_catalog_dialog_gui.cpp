// The catalogue dialog: texts, the tree it shows, selecting an access point
// (and losing the selection on a group), Add Device, and a new showing.
#include "app_context.h"
#include "gsdml_catalog.h"
#include "gsdml_catalog_folder.h"
#include "profinet_catalog_dialog.h"
#include "screen_fit_widget.h"
#include "test_support.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QtTest>

namespace {

// Path of a sample inside the test data rather than the shared samples folder, so these tests
// always run.
QString sample(const char *name)
{
    return TestSupport::dataPath(QStringLiteral("profinet/gsdml/") + QLatin1String(name));
}

// Searches every level of the tree for an exact caption and gives the first hit, or null when
// there is none.
QTreeWidgetItem *findItem(QTreeWidget *tree, const QString &caption)
{
    const auto found = tree->findItems(caption, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

// Lists the captions below item depth first, indented two spaces per level, without the item's own
// caption. For the catalogue tree, the category comes at depth 0, the vendor at two spaces, the
// family at four and the device at six.
QStringList captions(QTreeWidgetItem *item, int depth = 0)
{
    QStringList out;
    for (int i = 0; i < item->childCount(); ++i) {
        out << QString(depth * 2, ' ') + item->child(i)->text(0);
        out += captions(item->child(i), depth + 1);
    }
    return out;
}

} // namespace

class TestProfinetCatalogDialog : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void texts();
    void showsTheTree();
    void selectingADeviceAndThenAGroup();
    void okAfterADeviceKeepsTheSelection();
    void doubleClickTakesADevice();
    void addDeviceCopiesAndShows();
    void addDeviceRefusedName();
    void addDeviceNamesAnUnreadableFile();
    void addingAgainKeepsTheTreeOrder();

private:
    // Recreated by init for each test and released by cleanup, so every test starts with its own
    // catalogue folder and an empty message record.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<RecordingMessages> m_messages;
    std::unique_ptr<AppContext> m_ctx;
    // Lives as long as the test object. init and cleanup clear it so that no test sees files
    // loaded for another.
    GsdmlCatalog m_catalog;
};

// Copies two samples into a fresh catalogue folder, loads that folder and hands the result to
// m_catalog, which every dialog below is built on.
void TestProfinetCatalogDialog::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_messages = std::make_unique<RecordingMessages>();
    m_ctx = std::make_unique<AppContext>(27, *m_messages);
    m_ctx->workspace.Path_PROFINET_Catalog = m_dir->filePath("PROFINET_Catalog");
    QVERIFY(QDir().mkpath(m_ctx->workspace.Path_PROFINET_Catalog));
    for (const char *name : {"GSDML-V2.33-Conf#inspire-pnet-counter-20230105.xml",
                             "GSDML-V2.35-rtlabs-IODevice-20200603.xml"})
        QVERIFY(QFile::copy(sample(name),
                            m_ctx->workspace.Path_PROFINET_Catalog + "/" + QLatin1String(name)));
    GsdmlCatalogFolder::Load load =
        GsdmlCatalogFolder::load(m_ctx->workspace.Path_PROFINET_Catalog);
    // Cleared before adopting, so the catalogue holds exactly these two files, which is the count
    // later tests compare against.
    m_catalog.clear();
    m_catalog.adopt(std::move(load.catalog));
}

// Releases in the reverse of init's order. The context goes before the message record it was built
// with, and the temporary folder, with any files copied into it, goes last.
void TestProfinetCatalogDialog::cleanup()
{
    m_catalog.clear();
    m_ctx.reset();
    m_messages.reset();
    m_dir.reset();
}

// Checks the button object names, texts and tool tips, the tree settings, and that the dialog
// opens at 800 by 500 unless the screen is smaller.
void TestProfinetCatalogDialog::texts()
{
    TFPROFINETCatalog dialog(*m_ctx, m_catalog);
    QCOMPARE(dialog.windowTitle(), QString("PROFINET Devices Catalog"));
    auto *ok = dialog.findChild<QPushButton *>("Btn_OK");
    auto *cancel = dialog.findChild<QPushButton *>("Btn_Cancel");
    auto *add = dialog.findChild<QPushButton *>("Btn_Add_Device");
    QVERIFY(ok && cancel && add);
    QCOMPARE(ok->text(), QString("OK"));
    QCOMPARE(ok->toolTip(), QString("Insert the current PROFINET Device in the Network"));
    QCOMPARE(cancel->text(), QString("Cancel"));
    QCOMPARE(cancel->toolTip(), QString("Exit without insert PROFINET Device"));
    QCOMPARE(add->text(), QString("Add Device"));
    QCOMPARE(add->toolTip(), QString("Insert a PROFINET Device in Catalog"));
    // The design size wherever the screen has room for it.
    QCOMPARE(dialog.size(), QSize(800, 500).boundedTo(ScreenFit::availableSize(&dialog)));
    auto *tree = dialog.findChild<QTreeWidget *>("TV_Catalog");
    QVERIFY(tree);
    QVERIFY(!tree->rootIsDecorated());
    QCOMPARE(tree->editTriggers(), QAbstractItemView::NoEditTriggers);
}

// Each device caption is the access point's name followed by its file name in brackets, placed
// under category, vendor and family groups.
void TestProfinetCatalogDialog::showsTheTree()
{
    TFPROFINETCatalog dialog(*m_ctx, m_catalog);
    dialog.show();
    auto *tree = dialog.findChild<QTreeWidget *>("TV_Catalog");
    QCOMPARE(captions(tree->invisibleRootItem()),
             QStringList({"I/O", "  Beckhoff Automation", "    TwinCAT Profinet I/O",
                          "      TwinCAT Device V2.3, 1 Port "
                          "(GSDML-V2.33-Conf#inspire-pnet-counter-20230105.xml)",
                          "  rt-labs", "    rt-labs dev",
                          "      rt-labs DEMO device, for PNIO controller with PDev "
                          "(GSDML-V2.35-rtlabs-IODevice-20200603.xml)"}));
    // A UserRole value of 0 marks a group item; device items carry 1, as checked further down.
    QCOMPARE(tree->topLevelItem(0)->data(0, Qt::UserRole).toInt(), 0);
    dialog.reject();
}

// Selecting a device fills the Selected_ fields and the info pane. Moving to a group item clears
// them again, so the previously selected device is no longer held.
void TestProfinetCatalogDialog::selectingADeviceAndThenAGroup()
{
    TFPROFINETCatalog dialog(*m_ctx, m_catalog);
    dialog.show();
    auto *tree = dialog.findChild<QTreeWidget *>("TV_Catalog");
    auto *info = dialog.findChild<QPlainTextEdit *>("RE_Info");
    QTreeWidgetItem *device = findItem(
        tree, "TwinCAT Device V2.3, 1 Port (GSDML-V2.33-Conf#inspire-pnet-counter-20230105.xml)");
    QVERIFY(device);
    QCOMPARE(device->data(0, Qt::UserRole).toInt(), 1);
    tree->setCurrentItem(device);
    QVERIFY(dialog.Selected_GSDML);
    QCOMPARE(dialog.Selected_GSDML->FGSDML_FileName,
             QString("GSDML-V2.33-Conf#inspire-pnet-counter-20230105.xml"));
    QCOMPARE(dialog.Selected_Device_ID, QString("IDT_MODULE_NAME_DAP2"));
    QCOMPARE(dialog.Selected_Device, QString("TwinCAT Device V2.3, 1 Port"));
    // This access point names no category reference, so the field stays empty.
    QCOMPARE(dialog.Selected_CategoryRef, QString());
    QVERIFY(info->toPlainText().contains("Vendor: Beckhoff Automation"));
    QVERIFY(info->toPlainText().contains("Order number: TwinCAT PN Device"));

    tree->setCurrentItem(findItem(tree, "rt-labs dev"));
    QCOMPARE(dialog.Selected_GSDML, nullptr);
    QVERIFY(dialog.Selected_Device.isEmpty());
    QVERIFY(info->toPlainText().isEmpty());
    dialog.reject();
}

// singleShot with 0 runs the lambda once exec has started its event loop. This lets the selection
// and the OK click happen inside the modal run, and the click ends it as accepted.
void TestProfinetCatalogDialog::okAfterADeviceKeepsTheSelection()
{
    TFPROFINETCatalog dialog(*m_ctx, m_catalog);
    QTimer::singleShot(0, &dialog, [&dialog] {
        auto *tree = dialog.findChild<QTreeWidget *>("TV_Catalog");
        tree->setCurrentItem(findItem(tree, "rt-labs DEMO device, for PNIO controller with PDev "
                                            "(GSDML-V2.35-rtlabs-IODevice-20200603.xml)"));
        dialog.findChild<QPushButton *>("Btn_OK")->click();
    });
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    QVERIFY(dialog.Selected_GSDML);
    QCOMPARE(dialog.Selected_Device_ID, QString("IDT_MODULE_NAME_DAP1"));
    // A new showing starts without a selection.
    QTimer::singleShot(0, &dialog,
                       [&dialog] { dialog.findChild<QPushButton *>("Btn_OK")->click(); });
    // OK with nothing selected still accepts, so a caller must check Selected_GSDML for null
    // rather than rely on the result alone.
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    QCOMPARE(dialog.Selected_GSDML, nullptr);
}

// The signal is emitted directly rather than through a simulated mouse click. Double-clicking a
// group leaves the dialog open, while double-clicking a device accepts the dialog and hides it.
void TestProfinetCatalogDialog::doubleClickTakesADevice()
{
    TFPROFINETCatalog dialog(*m_ctx, m_catalog);
    dialog.show();
    auto *tree = dialog.findChild<QTreeWidget *>("TV_Catalog");
    emit tree->itemDoubleClicked(findItem(tree, "rt-labs dev"), 0);
    QVERIFY(dialog.isVisible()); // a group is no device
    emit tree->itemDoubleClicked(findItem(tree, "rt-labs DEMO device, for PNIO controller with "
                                                "PDev (GSDML-V2.35-rtlabs-IODevice-20200603.xml)"),
                                 0);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.Selected_Device, QString("rt-labs DEMO device, for PNIO controller with PDev"));
}

// chooseFile supplies the path the Add Device button uses. Adding a file copies it into the
// catalogue folder and shows its groups and device, here including a General group, without any
// message.
void TestProfinetCatalogDialog::addDeviceCopiesAndShows()
{
    TFPROFINETCatalog dialog(*m_ctx, m_catalog);
    dialog.chooseFile = [] { return sample("gsdml-v2.3-mitsubishi-tz535_pn-20140619.xml"); };
    dialog.show();
    dialog.findChild<QPushButton *>("Btn_Add_Device")->click();
    QVERIFY(m_messages->shown.isEmpty());
    QVERIFY(QFile::exists(m_ctx->workspace.Path_PROFINET_Catalog
                          + "/gsdml-v2.3-mitsubishi-tz535_pn-20140619.xml"));
    auto *tree = dialog.findChild<QTreeWidget *>("TV_Catalog");
    QVERIFY(
        findItem(tree, "2D-TZ535-PN(PROFINET IO) (gsdml-v2.3-mitsubishi-tz535_pn-20140619.xml)"));
    QVERIFY(findItem(tree, "General"));

    // The same file again: the overwrite question, answered No.
    m_messages->answers = {MessageSink::Answer::No};
    dialog.findChild<QPushButton *>("Btn_Add_Device")->click();
    QCOMPARE(m_messages->texts(),
             QStringList({"File already present in Catalog. Do you wanto to overwrite?"}));
    QCOMPARE(m_catalog.fileCount(), 3);
    dialog.reject();
}

// A file whose name does not match GSDML*.xml is refused with one message that names the pattern,
// and it is not copied. An empty path from chooseFile counts as cancelling and shows nothing.
void TestProfinetCatalogDialog::addDeviceRefusedName()
{
    QTemporaryDir source;
    const QString chosen = source.filePath("device.xml");
    QVERIFY(QFile::copy(sample("GSDML-V2.35-rtlabs-IODevice-20200603.xml"), chosen));
    TFPROFINETCatalog dialog(*m_ctx, m_catalog);
    dialog.chooseFile = [chosen] { return chosen; };
    dialog.show();
    dialog.findChild<QPushButton *>("Btn_Add_Device")->click();
    QCOMPARE(m_messages->shown.size(), 1);
    QVERIFY(m_messages->last().contains("GSDML*.xml"));
    QVERIFY(!QFile::exists(m_ctx->workspace.Path_PROFINET_Catalog + "/device.xml"));
    // Cancel in the file chooser does nothing.
    dialog.chooseFile = [] { return QString(); };
    dialog.findChild<QPushButton *>("Btn_Add_Device")->click();
    QCOMPARE(m_messages->shown.size(), 1);
    dialog.reject();
}

// Keeping half the bytes of a valid file leaves its XML unclosed. The error names the file with
// native separators and mentions a line, nothing is copied, and the catalogue outline stays as it
// was.
void TestProfinetCatalogDialog::addDeviceNamesAnUnreadableFile()
{
    // A GSDML file cut short: the message names the file and the line.
    QTemporaryDir source;
    const QString chosen = source.filePath("GSDML-V2.35-broken.xml");
    QByteArray bytes = TestSupport::readAll(sample("GSDML-V2.35-rtlabs-IODevice-20200603.xml"));
    bytes.truncate(bytes.size() / 2);
    QVERIFY(TestSupport::writeAll(chosen, bytes));
    TFPROFINETCatalog dialog(*m_ctx, m_catalog);
    dialog.chooseFile = [chosen] { return chosen; };
    dialog.show();
    const QString before = m_catalog.outline();
    dialog.findChild<QPushButton *>("Btn_Add_Device")->click();
    QCOMPARE(m_messages->shown.size(), 1);
    QCOMPARE(m_messages->shown[0].icon, MessageSink::Icon::Error);
    QVERIFY2(m_messages->last().contains(QDir::toNativeSeparators(chosen)),
             qPrintable(m_messages->last()));
    QVERIFY2(m_messages->last().contains("line", Qt::CaseInsensitive),
             qPrintable(m_messages->last()));
    QVERIFY(!QFile::exists(m_ctx->workspace.Path_PROFINET_Catalog + "/GSDML-V2.35-broken.xml"));
    QCOMPARE(m_catalog.outline(), before);
    dialog.reject();
}

// The iterator walks every item in pre-order, not only top-level ones, so before holds the whole
// tree. Replacing a file with one of the same name must keep each item in its place and the file
// count at two.
void TestProfinetCatalogDialog::addingAgainKeepsTheTreeOrder()
{
    TFPROFINETCatalog dialog(*m_ctx, m_catalog);
    dialog.show();
    auto *tree = dialog.findChild<QTreeWidget *>("TV_Catalog");
    auto topTexts = [tree] {
        QStringList texts;
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            texts.append((*it)->text(0));
        return texts;
    };
    const QStringList before = topTexts();
    QVERIFY(before.size() > 2);
    // The first file of the catalogue chosen again, from elsewhere.
    QTemporaryDir source;
    const QString chosen = source.filePath("GSDML-V2.33-Conf#inspire-pnet-counter-20230105.xml");
    QVERIFY(QFile::copy(sample("GSDML-V2.33-Conf#inspire-pnet-counter-20230105.xml"), chosen));
    dialog.chooseFile = [chosen] { return chosen; };
    dialog.findChild<QPushButton *>("Btn_Add_Device")->click(); // Yes to overwriting
    QCOMPARE(m_messages->texts(),
             QStringList({"File already present in Catalog. Do you wanto to overwrite?"}));
    QCOMPARE(topTexts(), before);
    QCOMPARE(m_catalog.fileCount(), 2);
    dialog.reject();
}

// QTEST_MAIN creates a full application object, since the dialog and its widgets need one.
QTEST_MAIN(TestProfinetCatalogDialog)
#include "test_profinet_catalog_dialog_gui.moc"
