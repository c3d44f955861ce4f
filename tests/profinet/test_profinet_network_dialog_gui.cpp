// The PROFINET network dialog and the module definition dialog, driven by
// objectName: adding devices from real vendor files, the property rules,
// the module and parameter choices, OK saving (and a failed save keeping
// everything), reopening.
#include "app_context.h"
#include "gsdml_catalog.h"
#include "gsdml_catalog_folder.h"
#include "profinet_catalog_dialog.h"
#include "profinet_modules_def_dialog.h"
#include "profinet_network_access_dialog.h"
#include "screen_picture.h"
#include "string_grid_view.h"
#include "test_support.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// File names of the sample GSDML files under the test data folder profinet/network_gsdml.
const char *reta = "GSDML-V2.0-ABBdrives-RETA02-20070621.xml";
const char *desoutter = "GSDML-V2.2-DESOUTTER-PRT-20100408.xml";

QString sample(const char *name)
{
    return TestSupport::dataPath(QStringLiteral("profinet/network_gsdml/") + QLatin1String(name));
}

// Looks a widget up by objectName. The tests use the result directly, so each name must match a
// widget in the dialog.
template <class T> T *child(QWidget *w, const char *name)
{
    return w->findChild<T *>(QLatin1String(name));
}

} // namespace

// init builds a fresh project folder, context and dialog before every test, and cleanup tears them
// down, so no test sees another's devices or messages.
class TestProfinetNetworkDialog : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void emptyNetwork();
    void addFromCatalogue();
    void tenDevicesAtMost();
    void nameOfStation_data();
    void nameOfStation();
    void ipAddress();
    void refusedUpdateTimeChangesNothing();
    void answerTimes();
    void okSavesAndReopens();
    void failedSaveKeepsTheDialog();
    void deletingTheLastDevice();
    void okKeepsEveryDevicesPlace();
    void modulesAndParameters();
    void moduleChoiceAppliesAtOnce();
    void cancelAsksBeforeDroppingChanges();
    void unreadableFileIsKeptAside();
    void screenshots();

private:
    void add(const char *file, const QString &nameId, const QString &name);
    // Uses at(), so an index past the device list throws instead of reading past the end.
    TPROFINET_Device &device(int i) { return *m_dialog->network().List_PROFINET_Device.at(i); }
    QStringList texts() const { return m_messages->texts(); }

    // cleanup resets these in reverse order: the dialog holds the context, and the context was
    // built on *m_messages, so each must go before what it refers to.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<RecordingMessages> m_messages;
    std::unique_ptr<AppContext> m_ctx;
    std::unique_ptr<TFPROFINET_Network_Access> m_dialog;
};

void TestProfinetNetworkDialog::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_messages = std::make_unique<RecordingMessages>();
    m_ctx = std::make_unique<AppContext>(27, *m_messages);
    // Set_Files is called after Path_Project is set; the tests then read and write
    // workspace.File_PROFINET_Master_Network from there.
    m_ctx->workspace.Path_Project = m_dir->filePath(QStringLiteral("project"));
    QVERIFY(QDir().mkpath(m_ctx->workspace.Path_Project));
    m_ctx->workspace.Set_Files();
    m_dialog = std::make_unique<TFPROFINET_Network_Access>(*m_ctx);
    // Showing the dialog reads the network file. Tests that write the file first hide and show the
    // dialog again to reload it.
    m_dialog->show();
}

void TestProfinetNetworkDialog::cleanup()
{
    m_dialog.reset();
    m_ctx.reset();
    m_messages.reset();
    m_dir.reset();
}

// Replaces the catalogue hook so that clicking Add uses the sample file without opening the
// catalogue dialog. The lambda captures by value because it runs after add returns; returning true
// means a choice was made.
void TestProfinetNetworkDialog::add(const char *file, const QString &nameId, const QString &name)
{
    m_dialog->chooseFromCatalogue = [=](ProfinetCatalogueChoice *c) {
        c->gsdmlPath = sample(file);
        c->deviceNameId = nameId;
        c->deviceName = name;
        return true;
    };
    child<QPushButton>(m_dialog.get(), "Btn_Add_Device")->click();
}

void TestProfinetNetworkDialog::emptyNetwork()
{
    QCOMPARE(m_dialog->windowTitle(), QStringLiteral("PROFINET Network Access"));
    auto *grid = child<StringGridView>(m_dialog.get(), "ASG_Devices");
    // A header row plus one blank row, even with no device.
    QCOMPARE(grid->tableModel()->rows(), 2);
    QCOMPARE(grid->tableModel()->cell(0, 0), QStringLiteral("Device #"));
    QCOMPARE(grid->tableModel()->cell(1, 0), QString());
    // The empty row is not a device, even when it is the current row.
    grid->setCurrentCell(1, 1);
    QCOMPARE(m_dialog->selectedDevice(), nullptr);
    child<QPushButton>(m_dialog.get(), "Btn_Delete_Device")->click();
    child<QPushButton>(m_dialog.get(), "Btn_Modules")->click();
    // Both errors appear, in the order the buttons were clicked.
    QCOMPARE(texts(), (QStringList{"Error!! Select a Device before Delete",
                                   "Error!! Select a Device before Managed Modules"}));
    QVERIFY(!child<QLineEdit>(m_dialog.get(), "E_NameOfStation")->isEnabled());
}

void TestProfinetNetworkDialog::addFromCatalogue()
{
    add(reta, QStringLiteral("T_ID_RETA_DAP_PRT_V2"), QStringLiteral("RETA-02 PROFIdrive"));
    add(desoutter, QStringLiteral("T_ID_DAP_V2"), QStringLiteral("RT"));
    auto *grid = child<StringGridView>(m_dialog.get(), "ASG_Devices");
    StringTableModel *m = grid->tableModel();
    QCOMPARE(m->rows(), 3);
    // The Device # column counts devices from 0, while rows start at 1 below the header.
    QCOMPARE(m->cell(1, 0), QStringLiteral("0"));
    QCOMPARE(m->cell(2, 0), QStringLiteral("1"));
    // Column 4 shows the name of station; here it comes from each GSDML.
    QCOMPARE(m->cell(1, 4), QStringLiteral("RETA-02"));
    QCOMPARE(m->cell(2, 4), QStringLiteral("CVI-1P-EXT"));
    QVERIFY(!m->cell(1, 1).isEmpty());
    // The new device is selected and shown.
    QCOMPARE(grid->currentCellRow(), 2);
    QCOMPARE(child<QLineEdit>(m_dialog.get(), "E_NameOfStation")->text(),
             QStringLiteral("CVI-1P-EXT"));
    QCOMPARE(child<QComboBox>(m_dialog.get(), "CB_UpdateTime")->count(), 20);
    QCOMPARE(child<QComboBox>(m_dialog.get(), "CB_AnswerTime")->count(), 253);
    // The label is the update time in ms times (answer index + 3). The answerTimes test bears this
    // out: 2 ms with index 252 gives 510, and 8 ms with index 0 gives 24.
    QCOMPARE(child<QLabel>(m_dialog.get(), "L_AnswerTime")->text(), QStringLiteral("6"));
    // Adding copies the chosen GSDML into the project's GSDML folder.
    QVERIFY(QFileInfo::exists(m_ctx->workspace.Path_Project + QStringLiteral("/GSDML/")
                              + QLatin1String(reta)));
    grid->selectCellRow(1);
    QCOMPARE(child<QLineEdit>(m_dialog.get(), "E_NameOfStation")->text(),
             QStringLiteral("RETA-02"));
    QVERIFY(m_messages->shown.isEmpty());
}

void TestProfinetNetworkDialog::tenDevicesAtMost()
{
    // Ten devices are accepted without a message.
    for (int i = 0; i < 10; ++i)
        add(desoutter, QStringLiteral("T_ID_DAP_V1"), QStringLiteral("RT"));
    QCOMPARE(m_dialog->network().List_PROFINET_Device.size(), size_t(10));
    QVERIFY(m_messages->shown.isEmpty());
    // The eleventh add is refused: the list stays at ten and one error is shown.
    add(desoutter, QStringLiteral("T_ID_DAP_V1"), QStringLiteral("RT"));
    QCOMPARE(m_dialog->network().List_PROFINET_Device.size(), size_t(10));
    QCOMPARE(texts(), QStringList{"Error!! Maximun number devices are already present"});
}

void TestProfinetNetworkDialog::nameOfStation_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("accepted");
    // 31 characters is the longest accepted name; 32 is refused.
    QTest::newRow("31") << 31 << true;
    QTest::newRow("32") << 32 << false;
}

void TestProfinetNetworkDialog::nameOfStation()
{
    QFETCH(int, length);
    QFETCH(bool, accepted);
    add(desoutter, QStringLiteral("T_ID_DAP_V1"), QStringLiteral("RT"));
    auto *edit = child<QLineEdit>(m_dialog.get(), "E_NameOfStation");
    edit->setText(QString(length, QLatin1Char('n')));
    // setText alone does not emit editingFinished, and that signal is what commits the name, so it
    // is emitted by hand.
    emit edit->editingFinished();
    // An accepted name is stored on the device; a refused one leaves the device's previous name,
    // so the two differ.
    QCOMPARE(device(0).FNameOfStation == edit->text(), accepted);
    QCOMPARE(m_messages->shown.isEmpty(), accepted);
    if (!accepted)
        QCOMPARE(m_messages->last(),
                 QStringLiteral("PROFINET Name of Station must have 31 characters or less"));
    else
        QCOMPARE(child<StringGridView>(m_dialog.get(), "ASG_Devices")->tableModel()->cell(1, 4),
                 edit->text());
}

void TestProfinetNetworkDialog::ipAddress()
{
    add(desoutter, QStringLiteral("T_ID_DAP_V1"), QStringLiteral("RT"));
    auto *edit = child<QLineEdit>(m_dialog.get(), "E_IPAddress");
    // 300 is outside an octet's range, so the address is refused and the device keeps its empty
    // address.
    edit->setText(QStringLiteral("127.0.0.300"));
    emit edit->editingFinished();
    QCOMPARE(device(0).FIPAddress, QString());
    QCOMPARE(texts(), QStringList{"IP Address must be Valid (Ex. 192.168.1.112)"});
    edit->setText(QStringLiteral("127.0.0.9"));
    emit edit->editingFinished();
    QCOMPARE(device(0).FIPAddress, QStringLiteral("127.0.0.9"));
    // The valid address adds no second message.
    QCOMPARE(m_messages->shown.size(), 1);
}

// RETA-02's minimum is 64 (2 ms): 1 ms is refused and nothing changes.
void TestProfinetNetworkDialog::refusedUpdateTimeChangesNothing()
{
    add(reta, QStringLiteral("T_ID_RETA_DAP_PRT_V2"), QString());
    auto *combo = child<QComboBox>(m_dialog.get(), "CB_UpdateTime");
    // Index 1 is the device's starting update time; the refusal must leave it there.
    QCOMPARE(combo->currentIndex(), 1);
    // setCurrentIndex does not emit activated, and activated is the user-choice signal the dialog
    // handles, so it is emitted directly.
    emit combo->activated(0);
    QCOMPARE(texts(), QStringList{"Update Time must be major or equal to 2"});
    // Update index, send clock and reduction ratio all keep their values after the refusal.
    QCOMPARE(device(0).FUpdateTime, 1);
    QCOMPARE(device(0).FSendClock, 32);
    QCOMPARE(device(0).FReductionRadio, 2);
    QCOMPARE(combo->currentIndex(), 1);
}

void TestProfinetNetworkDialog::answerTimes()
{
    add(reta, QStringLiteral("T_ID_RETA_DAP_PRT_V2"), QString());
    auto *update = child<QComboBox>(m_dialog.get(), "CB_UpdateTime");
    auto *answer = child<QComboBox>(m_dialog.get(), "CB_AnswerTime");
    auto *label = child<QLabel>(m_dialog.get(), "L_AnswerTime");
    // Index 252 is factor 255 in the label's rule, so 2 ms gives 510.
    emit answer->activated(252); // 2 ms x 255
    QCOMPARE(device(0).FAnswerTime, 252);
    QCOMPARE(label->text(), QStringLiteral("510"));
    // 8 ms with factor 255 is too long: the update time is taken, the
    // answer time is reported.
    update->setCurrentIndex(3);
    emit update->activated(3);
    QCOMPARE(device(0).FUpdateTime, 3);
    // 8 ms times factor 255 is 2040, which is over the 1920 limit. The update time is still taken
    // and the answer index stays at 252, with a message.
    QCOMPARE(label->text(), QStringLiteral("2040"));
    QCOMPARE(texts(), QStringList{"Answer Time must be lower or equal to 1920"});
    // Choosing factor 255 again at 8 ms is refused and keeps the old one.
    emit answer->activated(0);
    QCOMPARE(device(0).FAnswerTime, 0);
    // Index 0 is factor 3: 8 ms x 3 = 24.
    QCOMPARE(label->text(), QStringLiteral("24"));
    emit answer->activated(252);
    // Choosing 252 again would give 2040 once more, so it is refused: the device keeps 0 and the
    // combo returns to index 0.
    QCOMPARE(device(0).FAnswerTime, 0);
    QCOMPARE(answer->currentIndex(), 0);
    // Two messages in total: the one at 8 ms and this refusal.
    QCOMPARE(m_messages->shown.size(), 2);
}

void TestProfinetNetworkDialog::okSavesAndReopens()
{
    add(reta, QStringLiteral("T_ID_RETA_DAP_PRT_V2"), QString());
    add(desoutter, QStringLiteral("T_ID_DAP_V2"), QStringLiteral("RT"));
    auto *ip = child<QLineEdit>(m_dialog.get(), "E_IPAddress");
    // The address is only typed, with no editingFinished. The saved file below still has it, so OK
    // takes the text still in the edit.
    ip->setText(QStringLiteral("127.0.0.44"));
    // The click acts on the current device, the second one added.
    child<QCheckBox>(m_dialog.get(), "CB_ResetDataOnFail")->click();
    child<QPushButton>(m_dialog.get(), "Btn_OK")->click();
    QCOMPARE(m_dialog->result(), int(QDialog::Accepted));
    QVERIFY(m_messages->shown.isEmpty());
    const QByteArray saved = TestSupport::readAll(m_ctx->workspace.File_PROFINET_Master_Network);
    QVERIFY(saved.contains(R"(IPAddress="127.0.0.44" NewSessionSPI="0" ResetDataOnFail="1")"));

    // Hiding and showing reloads both devices from the saved file.
    m_dialog->hide();
    m_dialog->show();
    QCOMPARE(m_dialog->network().List_PROFINET_Device.size(), size_t(2));
    QCOMPARE(device(1).FIPAddress, QStringLiteral("127.0.0.44"));
    QVERIFY(device(1).FResetDataOnFail);
    // Shown again: the first device is selected.
    QCOMPARE(child<QLineEdit>(m_dialog.get(), "E_NameOfStation")->text(),
             QStringLiteral("RETA-02"));
    // Cancel keeps the file as it was.
    add(desoutter, QStringLiteral("T_ID_DAP_V1"), QStringLiteral("RT"));
    child<QPushButton>(m_dialog.get(), "Btn_Cancel")->click();
    QCOMPARE(TestSupport::readAll(m_ctx->workspace.File_PROFINET_Master_Network), saved);
}

// A save that fails reports why and keeps the dialog open with the devices.
void TestProfinetNetworkDialog::failedSaveKeepsTheDialog()
{
    // A directory at the network file's path makes the save fail.
    QVERIFY(QDir().mkpath(m_ctx->workspace.File_PROFINET_Master_Network));
    add(desoutter, QStringLiteral("T_ID_DAP_V1"), QStringLiteral("RT"));
    child<QPushButton>(m_dialog.get(), "Btn_OK")->click();
    // Exactly one message, naming the network file.
    QCOMPARE(m_messages->shown.size(), 1);
    QVERIFY(m_messages->last().contains(QStringLiteral("PROFINET_Master_Network.xml")));
    // The failed save leaves the dialog open with its device.
    QVERIFY(m_dialog->isVisible());
    QCOMPARE(m_dialog->network().List_PROFINET_Device.size(), size_t(1));
}

void TestProfinetNetworkDialog::deletingTheLastDevice()
{
    add(desoutter, QStringLiteral("T_ID_DAP_V1"), QStringLiteral("RT"));
    add(desoutter, QStringLiteral("T_ID_DAP_V2"), QStringLiteral("RT"));
    auto *grid = child<StringGridView>(m_dialog.get(), "ASG_Devices");
    // Row 1 is the first device. After deleting it, the remaining device is renumbered 0.
    grid->selectCellRow(1);
    child<QPushButton>(m_dialog.get(), "Btn_Delete_Device")->click();
    QCOMPARE(grid->tableModel()->rows(), 2);
    QCOMPARE(grid->tableModel()->cell(1, 4), QStringLiteral("CVI-1P-EXT"));
    QCOMPARE(grid->tableModel()->cell(1, 0), QStringLiteral("0"));
    // No row is selected again, so the remaining device must be current after the first delete.
    child<QPushButton>(m_dialog.get(), "Btn_Delete_Device")->click();
    QCOMPARE(grid->tableModel()->rows(), 2);
    // The last delete leaves only the header and the blank row.
    QCOMPARE(grid->tableModel()->cell(1, 0), QString());
    QVERIFY(m_dialog->network().List_PROFINET_Device.empty());
    // With no device left, Delete reports the error.
    child<QPushButton>(m_dialog.get(), "Btn_Delete_Device")->click();
    QCOMPARE(texts(), QStringList{"Error!! Select a Device before Delete"});
}

// A device whose GSDML copy is missing is not shown, but OK writes it back at
// its place: [drive, tool-1, tool-2] with tool-1 deleted is [drive, tool-2].
void TestProfinetNetworkDialog::okKeepsEveryDevicesPlace()
{
    const QString project = m_ctx->workspace.Path_Project;
    QVERIFY(QDir().mkpath(project + "/GSDML"));
    // Only one GSDML copy is placed, so the drive's file is missing.
    QVERIFY(QFile::copy(sample(desoutter), project + "/GSDML/" + desoutter));
    const auto element = [](const char *station, const QString &file) {
        return QStringLiteral(R"(<Device GSDML_FileName="%1" NameOfStation="%2" )"
                              R"(DeviceName="RT" DeviceNameID="T_ID_DAP_V2"/>)")
            .arg(file, QLatin1String(station))
            .toUtf8();
    };
    // Three devices with only the required attributes: the drive, then two tools on the present
    // copy.
    QVERIFY(TestSupport::writeAll(m_ctx->workspace.File_PROFINET_Master_Network,
                                  "<PROFINET_Master_Network><Network>"
                                      + element("drive", "GSDML-gone.xml")
                                      + element("tool-1", desoutter) + element("tool-2", desoutter)
                                      + "</Network></PROFINET_Master_Network>"));
    m_dialog->hide();
    m_dialog->show();
    QCOMPARE(m_messages->shown.size(), 1); // the drive's missing copy
    auto *grid = child<StringGridView>(m_dialog.get(), "ASG_Devices");
    // Row 1 is tool-1, because the drive is held aside and not shown.
    grid->selectCellRow(1);
    QCOMPARE(m_dialog->selectedDevice()->FNameOfStation, QStringLiteral("tool-1"));
    child<QPushButton>(m_dialog.get(), "Btn_Delete_Device")->click();
    child<QPushButton>(m_dialog.get(), "Btn_OK")->click();
    QCOMPARE(m_dialog->result(), int(QDialog::Accepted));
    const QByteArray saved = TestSupport::readAll(m_ctx->workspace.File_PROFINET_Master_Network);
    const qsizetype drive = saved.indexOf(R"(NameOfStation="drive")");
    const qsizetype tool2 = saved.indexOf(R"(NameOfStation="tool-2")");
    // The drive is written back before tool-2, tool-1 is gone, and the saved bytes are printed if
    // the check fails.
    QVERIFY2(drive >= 0 && tool2 > drive && !saved.contains("tool-1"), saved.constData());
}

// Module 3 plugged into slot 1 through the drop-down, a discrete parameter
// chosen, OK; then a second opening cancelled leaves everything.
void TestProfinetNetworkDialog::modulesAndParameters()
{
    add(reta, QStringLiteral("T_ID_RETA_DAP_PRT_V2"), QString());
    // The modules dialog is kept so that, after it closes, the test can check that its Device
    // pointer was cleared.
    TFPROFINET_Modules_Def *modules = m_dialog->modulesDialog();
    bool driven = false;
    // runModal replaces the modal loop: it gets the dialog, drives it, and returns its result.
    m_dialog->runModal = [&](QDialog &d) {
        d.show();
        // The checks return early on a failure; the dialog is then cancelled.
        [&] {
            auto *slotsGrid = child<StringGridView>(&d, "ASG_SlotModule");
            QCOMPARE(d.windowTitle(), QStringLiteral("PROFINET Modules/Submodules Definition"));
            // Five rows before any module is chosen.
            QCOMPARE(slotsGrid->tableModel()->rows(), 5);
            QVERIFY(slotsGrid->editCell(4, ProfinetModuleGrid::ColModule));
            auto *combo = slotsGrid->findChild<QComboBox *>(QStringLiteral("GridCellCombo"));
            QVERIFY(combo);
            // Combo index 3 ends up as ModulesList.at(2), as checked after the dialog closes.
            combo->setCurrentIndex(3);
            slotsGrid->commitEdit();
            // Choosing the module adds its subslots, so the grid grows to 8 rows. The check waits
            // up to 5 s.
            QTRY_COMPARE_WITH_TIMEOUT(slotsGrid->tableModel()->rows(), 8, 5000);
            QCOMPARE(slotsGrid->currentCellRow(), 4);
            // Row 5 is subslot 2 with the telegram's parameters.
            slotsGrid->setCurrentCell(5, ProfinetModuleGrid::ColMnemonic);
            auto *params = child<StringGridView>(&d, "ASG_ModProp");
            QCOMPARE(params->tableModel()->rows(), 6);
            // The parameter's value column shows the text of the current value, not the number.
            QCOMPARE(params->tableModel()->cell(2, 1), QStringLiteral("Stop"));
            QVERIFY(params->editCell(2, ProfinetParamGrid::ColValue));
            auto *values = params->findChild<QComboBox *>(QStringLiteral("GridCellCombo"));
            QVERIFY(values);
            // Index 2 is shown as "Fail-safe values" and is stored as "2", as checked after OK.
            values->setCurrentIndex(2);
            params->commitEdit();
            QCOMPARE(params->tableModel()->cell(2, 1), QStringLiteral("Fail-safe values"));
            driven = true;
        }();
        child<QPushButton>(&d, driven ? "Btn_OK" : "Btn_Cancel")->click();
        return d.result();
    };
    child<QPushButton>(m_dialog.get(), "Btn_Modules")->click();
    QVERIFY(driven);
    const TPROFINET_Slot &slot = device(0).SlotList[1];
    QCOMPARE(slot.Selected_Module->FID, QStringLiteral("ID_DAP_3_MODULE"));
    QCOMPARE(slot.Selected_Module, slot.ModulesList.at(2));
    QCOMPARE(slot.SubSlotList[1].ParametersList[0].Parameters_List[0].FValue, QStringLiteral("2"));
    // The dialog drops its pointer to the device once it closes.
    QCOMPARE(modules->Device, nullptr);

    // Second press, choices made, then Cancel: the device keeps the above.
    m_dialog->runModal = [&](QDialog &d) {
        d.show();
        auto *slotsGrid = child<StringGridView>(&d, "ASG_SlotModule");
        // If the first choice did not take, the hook returns without changing anything; the module
        // check below then fails.
        if (slotsGrid->tableModel()->rows() != 8)
            return int(QDialog::Accepted); // shows as a wrong module below
        // The module is chosen on the working copy directly, then the dialog is cancelled; the
        // device's four subslots must survive that.
        modules->workingCopies().chooseModule(modules->slotTable().rowAt(4), 0);
        child<QPushButton>(&d, "Btn_Cancel")->click();
        return d.result();
    };
    child<QPushButton>(m_dialog.get(), "Btn_Modules")->click();
    QCOMPARE(device(0).SlotList[1].Selected_Module->FID, QStringLiteral("ID_DAP_3_MODULE"));
    QCOMPARE(device(0).SlotList[1].SubSlotList.size(), 4);

    // And saved: the choice is in the file.
    child<QPushButton>(m_dialog.get(), "Btn_OK")->click();
    const QByteArray saved = TestSupport::readAll(m_ctx->workspace.File_PROFINET_Master_Network);
    QVERIFY(saved.contains(R"(<Slot Module_ID="ID_DAP_3_MODULE")"));
    QVERIFY(saved.contains(R"(<Param Value="2" Mnemonic="" ByteOffset="0")"));
}

// The module list opens from the keyboard, the choice reaches the slots at
// once, every column shows its text whole, and Cancel asks first.
void TestProfinetNetworkDialog::moduleChoiceAppliesAtOnce()
{
    add(reta, QStringLiteral("T_ID_RETA_DAP_PRT_V2"), QString());
    const TPROFINET_Module *before = device(0).SlotList[1].Selected_Module;
    bool driven = false;
    m_dialog->runModal = [&](QDialog &d) {
        d.show();
        // The dialog is made active so that the key presses below reach it.
        QApplication::setActiveWindow(&d);
        [&] {
            QVERIFY(QTest::qWaitForWindowActive(&d));
            auto *slotsGrid = child<StringGridView>(&d, "ASG_SlotModule");
            QCOMPARE(slotsGrid->tableModel()->rows(), 5);
            slotsGrid->setFocus();
            slotsGrid->setCurrentCell(4, ProfinetModuleGrid::ColModule);
            // Alt+Down opens the editor combo's list from the keyboard.
            QTest::keyClick(slotsGrid, Qt::Key_Down, Qt::AltModifier);
            auto *combo = slotsGrid->findChild<QComboBox *>(QStringLiteral("GridCellCombo"));
            QVERIFY(combo);
            QTRY_VERIFY(combo->view()->isVisible());
            combo->view()->setCurrentIndex(combo->model()->index(3, 0));
            // Return picks the fourth entry of the open list.
            QTest::keyClick(combo->view(), Qt::Key_Return);
            // No focus change, no commit: the slot has its module.
            QTRY_COMPARE(slotsGrid->tableModel()->rows(), 8);
            QVERIFY(!slotsGrid->isEditing());
            // Every shown column is as wide as its header and its texts.
            QHeaderView *header = slotsGrid->horizontalHeader();
            const QAbstractItemModel *model = slotsGrid->model();
            const QFontMetrics metrics(slotsGrid->font());
            for (int c = 0; c < model->columnCount(); ++c) {
                if (slotsGrid->isColumnHidden(c))
                    continue;
                int widest = header->sectionSizeHint(c);
                for (int r = 0; r < model->rowCount(); ++r)
                    widest = qMax(widest,
                                  metrics.horizontalAdvance(model->index(r, c).data().toString()));
                // Each shown column must be at least as wide as its header hint and its widest
                // text, up to a cap of 480 pixels.
                QVERIFY2(slotsGrid->columnWidth(c) >= qMin(480, widest),
                         qPrintable(model->headerData(c, Qt::Horizontal).toString()));
            }
            // Cancel asks; No keeps the dialog and the choice.
            m_messages->clear();
            m_messages->answers = {MessageSink::Answer::No};
            child<QPushButton>(&d, "Btn_Cancel")->click();
            QCOMPARE(texts(), QStringList{"Exit and Discard the current configuration?"});
            QVERIFY(d.isVisible());
            QCOMPARE(slotsGrid->tableModel()->rows(), 8);
            driven = true;
        }();
        // Yes confirms discarding, so this Cancel closes the dialog.
        m_messages->answers = {MessageSink::Answer::Yes};
        child<QPushButton>(&d, "Btn_Cancel")->click();
        return d.result();
    };
    child<QPushButton>(m_dialog.get(), "Btn_Modules")->click();
    QVERIFY(driven);
    // Cancelled: the device keeps its slot as it was.
    QCOMPARE(device(0).SlotList[1].Selected_Module, before);
}

void TestProfinetNetworkDialog::cancelAsksBeforeDroppingChanges()
{
    // Nothing changed: Cancel closes without a question.
    child<QPushButton>(m_dialog.get(), "Btn_Cancel")->click();
    QVERIFY(!m_dialog->isVisible());
    QVERIFY(texts().isEmpty());
    m_dialog->show();
    add(desoutter, QStringLiteral("T_ID_DAP_V1"), QStringLiteral("RT"));
    // After an add, Cancel asks. The answer No keeps the dialog open.
    m_messages->answers = {MessageSink::Answer::No};
    child<QPushButton>(m_dialog.get(), "Btn_Cancel")->click();
    QCOMPARE(texts(), QStringList{"Exit and Discard the current configuration?"});
    QVERIFY(m_dialog->isVisible());
    // A name still being typed counts as a change too.
    m_messages->clear();
    auto *name = child<QLineEdit>(m_dialog.get(), "E_NameOfStation");
    // Only typed, with no editingFinished, yet it still counts as a change.
    name->setText(QStringLiteral("typed"));
    m_messages->answers = {MessageSink::Answer::Yes};
    // Escape goes through the same question. Yes closes the dialog without writing a file.
    QTest::keyClick(m_dialog.get(), Qt::Key_Escape);
    QCOMPARE(texts().size(), 1);
    QVERIFY(!m_dialog->isVisible());
    QVERIFY(!QFileInfo::exists(m_ctx->workspace.File_PROFINET_Master_Network));
}

// A damaged network file is reported on showing; OK keeps it beside the
// new file instead of losing it.
void TestProfinetNetworkDialog::unreadableFileIsKeptAside()
{
    const QByteArray damaged = "<PROFINET_Master_Network><Network><Device";
    QVERIFY(TestSupport::writeAll(m_ctx->workspace.File_PROFINET_Master_Network, damaged));
    m_dialog->hide();
    // Showing reloads the damaged file and reports it once, naming the network file.
    m_dialog->show();
    QCOMPARE(m_messages->shown.size(), 1);
    QVERIFY(m_messages->last().contains(QStringLiteral("PROFINET_Master_Network.xml")));
    add(desoutter, QStringLiteral("T_ID_DAP_V1"), QStringLiteral("RT"));
    child<QPushButton>(m_dialog.get(), "Btn_OK")->click();
    QCOMPARE(m_dialog->result(), int(QDialog::Accepted));
    // OK moves the damaged bytes, unchanged, to the name with ".unreadable" appended.
    QCOMPARE(TestSupport::readAll(m_ctx->workspace.File_PROFINET_Master_Network
                                  + QStringLiteral(".unreadable")),
             damaged);
    // The new file holds the added device, whose name of station is "CVI-1P-MIG".
    QVERIFY(
        TestSupport::readAll(m_ctx->workspace.File_PROFINET_Master_Network).contains("CVI-1P-MIG"));
}

// Pictures of the three dialogs with real devices, for a look by eye; only
// when VELMOR_SCREENSHOT_DIR names a folder.
void TestProfinetNetworkDialog::screenshots()
{
    const QString folder = qEnvironmentVariable("VELMOR_SCREENSHOT_DIR");
    // Skipped unless the environment variable names a folder.
    if (folder.isEmpty())
        QSKIP("VELMOR_SCREENSHOT_DIR not set");
    const QString catalogFolder = m_dir->filePath(QStringLiteral("catalog"));
    QVERIFY(QDir().mkpath(catalogFolder));
    // The catalogue dialog lists the GSDML files found in a folder, so the two samples are copied
    // into one.
    for (const char *name : {reta, desoutter})
        QVERIFY(QFile::copy(sample(name), catalogFolder + QLatin1Char('/') + QLatin1String(name)));
    GsdmlCatalog catalog;
    catalog.adopt(std::move(GsdmlCatalogFolder::load(catalogFolder).catalog));
    TFPROFINETCatalog catalogDialog(*m_ctx, catalog);
    catalogDialog.show();
    // The wait gives the dialog time to lay out and paint before the grab.
    QTest::qWait(300);
    QVERIFY(catalogDialog.grab().save(folder + QStringLiteral("/profinet_catalog.png")));
    catalogDialog.hide();

    add(reta, QStringLiteral("T_ID_RETA_DAP_PRT_V2"), QStringLiteral("RETA-02 PROFIdrive"));
    add(desoutter, QStringLiteral("T_ID_DAP_V2"), QStringLiteral("RT"));
    child<StringGridView>(m_dialog.get(), "ASG_Devices")->selectCellRow(1);
    QTest::qWait(300);
    QVERIFY(m_dialog->grab().save(folder + QStringLiteral("/profinet_network.png")));
    TestSupport::screenPicture(folder + QStringLiteral("/screen_profinet_network.png"));
    m_dialog->runModal = [&](QDialog &d) {
        d.show();
        auto *modules = static_cast<TFPROFINET_Modules_Def *>(&d);
        // Module 3 is placed in slot 1 and subslot 2 is made current, so the picture shows the
        // telegram's parameters.
        modules->workingCopies().chooseModule(modules->slotTable().rowAt(4), 3);
        modules->Compile_Def_Val_Table();
        auto *slotsGrid = child<StringGridView>(&d, "ASG_SlotModule");
        slotsGrid->setCurrentCell(5, ProfinetModuleGrid::ColMnemonic);
        QTest::qWait(300);
        d.grab().save(folder + QStringLiteral("/profinet_modules.png"));
        TestSupport::screenPicture(folder + QStringLiteral("/screen_profinet_modules.png"));
        child<QPushButton>(&d, "Btn_Cancel")->click();
        return d.result();
    };
    child<QPushButton>(m_dialog.get(), "Btn_Modules")->click();
    QVERIFY(QFileInfo::exists(folder + QStringLiteral("/profinet_modules.png")));
}

// The dialogs need a full application object, unlike the guiless network test.
QTEST_MAIN(TestProfinetNetworkDialog)
#include "test_profinet_network_dialog_gui.moc"
