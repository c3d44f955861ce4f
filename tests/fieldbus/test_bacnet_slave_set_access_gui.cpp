/*
 * Drives the BACnet access editor TFBACnetSlaveSetAccess and its unit picker TFBACnet_Eng_Unit
 * through their controls, as a user would. Cells are picked from combo boxes, typed into line
 * editors or double-clicked, and the OK, Cancel and row buttons are found by object name and
 * clicked. init() builds the dialog once per test on an AppContext whose workspace has the "Plant"
 * project active, and message boxes go to RecordingMessages, which records each text and replies
 * from its answers list. The unit picker is modal and blocks the double-click that opens it, so
 * onNextModal arms a timer beforehand that acts on the picker once it shows. Results are checked
 * by loading the saved file back with Load_BACnet_Slave.
 */
#include "app_context.h"
#include "bacnet_eng_unit_dialog.h"
#include "bacnet_slave.h"
#include "bacnet_slave_set_access_dialog.h"
#include "bacnet_slave_tables.h"
#include "string_grid_view.h"
#include "test_support.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace Tables = BacnetSlaveTables;

// The BACnet access editor and its unit picker driven through their
// controls: modal dialogs are answered from a timer, message boxes by
// RecordingMessages.
class TestBacnetSlaveSetAccessGui : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void userFillsBothPagesAndSaves();
    void tableSizeFollowsTheOptionAtEveryShowing();
    void longerFileIsShownWholeAndRefused();
    void okRefusedKeepsDialogOpen();
    void damagedFileAsksBeforeReplacing();
    void failedSaveKeepsDialogOpen();
    void rowButtons();
    void cancelDiscards();
    void pickerDescribesAndCancels();
    void screenshots();

private:
    void openDialog();
    template <class T> T *find(const char *name) const
    {
        // Looks a control up by object name among the dialog's children; a missing one logs a
        // warning naming it and returns null.
        T *w = m_dialog->findChild<T *>(QLatin1String(name));
        if (!w)
            qWarning("control %s not found", name);
        return w;
    }
    StringGridView *readGrid() const { return find<StringGridView>("ACG_BACnet_in_Read"); }
    StringGridView *writeGrid() const { return find<StringGridView>("ACG_BACnet_in_Write"); }
    void click(const char *button) { find<QPushButton>(button)->click(); }
    void showPage(int index) { find<QTabWidget>("PageControl")->setCurrentIndex(index); }
    void writeParGen(bool descLimit);
    BacnetSlaveConfig saved() const;

    QTemporaryDir *m_dir = nullptr;
    // Passed to the AppContext and cleared in init(), so texts and queued answers from one test
    // never reach the next.
    RecordingMessages m_messages;
    AppContext *m_ctx = nullptr;
    // Built in init() but not shown; each test calls openDialog(), and some show it again after it
    // has closed.
    TFBACnetSlaveSetAccess *m_dialog = nullptr;
};

namespace {
// Owns the watch timers of one test function; deleted in cleanup() so no
// watch outlives the locals it refers to.
QObject *watchOwner = nullptr;

// Runs `action` on the next modal dialog of type T once it shows; a dialog
// the action leaves open is cancelled so a failing check cannot hang the
// test. Gives up after about 5 s.
template <class T> void onNextModal(std::function<void(T *)> action, bool *ran = nullptr)
{
    // Parenting the timer to watchOwner lets cleanup() delete any watch still running, so no timer
    // fires into a later test.
    auto *timer = new QTimer(watchOwner);
    // The count lives in shared storage because the lambda does not change its own captures
    // between timeouts.
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, tries, action, ran] {
        auto *dialog = qobject_cast<T *>(QApplication::activeModalWidget());
        // The visibility check skips a modal widget that is active but not yet shown.
        if (dialog && dialog->isVisible()) {
            // The timer is stopped before the action runs, so no further timeout can reach the
            // same dialog while the action is working.
            timer->deleteLater();
            timer->stop();
            action(dialog);
            if (ran)
                *ran = true;
            // Rejecting a dialog the action left open, for example after a failed QCOMPARE
            // returned early from the lambda, hands control back to the code that opened it.
            if (dialog->isVisible())
                dialog->reject();
        } else if (++*tries > 500) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start(10);
}

template <class T> T *child(QWidget *parent, const char *name)
{
    return parent->findChild<T *>(QLatin1String(name));
}

QPoint cellCentre(StringGridView *view, int row, int column)
{
    // Makes the cell current first, then returns its centre in viewport coordinates, which the
    // mouse helpers expect.
    view->setCurrentCell(row, column);
    return view->visualRect(view->tableModel()->indexOf(row, column)).center();
}

void doubleClickCell(StringGridView *view, int row, int column)
{
    const QPoint at = cellCentre(view, row, column);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    // The first click selects the cell; the double-click then opens its editor or the unit picker.
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
}

QWidget *openEditor(StringGridView *view)
{
    // Returns the widget shown in the current cell, which is where these helpers find the open
    // editor.
    return view->indexWidget(view->currentIndex());
}

void typeCell(StringGridView *view, int row, int column, const QString &text)
{
    QVERIFY(view->editCell(row, column));
    auto *edit = qobject_cast<QLineEdit *>(openEditor(view));
    QVERIFY(edit);
    // Selecting all first makes the typed text replace the old value; commitEdit then writes it to
    // the model as leaving the cell would.
    edit->selectAll();
    QTest::keyClicks(edit, text);
    view->commitEdit();
}

void pickCell(StringGridView *view, int row, int column, const QString &entry)
{
    QVERIFY(view->editCell(row, column));
    auto *combo = qobject_cast<QComboBox *>(openEditor(view));
    QVERIFY(combo);
    // The entry must match an item's text exactly; if none does, the failure message names the
    // entry.
    const int index = combo->findText(entry);
    QVERIFY2(index >= 0, qPrintable(entry));
    combo->setCurrentIndex(index);
    view->commitEdit();
}

TBACnetRow row(const QString &type, const QString &unit, const QString &position,
               const QString &bit, const QString &length, const QString &mnemonic)
{
    TBACnetRow r;
    r.Data_Type = type;
    r.Eng_Unit = unit;
    r.Position = position;
    r.Bit = bit;
    r.Length = length;
    r.Mnemonic = mnemonic;
    return r;
}
} // namespace

void TestBacnetSlaveSetAccessGui::init()
{
    m_dir = new QTemporaryDir;
    QVERIFY(m_dir->isValid());
    // Drops texts and queued answers recorded by the previous test.
    m_messages.clear();
    m_messages.answers.clear();
    // A fresh owner for this test's onNextModal timers.
    watchOwner = new QObject;
    m_ctx = new AppContext(9, m_messages);
    m_ctx->start(m_dir->path());
    // The project folder is created before the project is activated.
    QDir().mkpath(m_ctx->workspace.projectFolder(QStringLiteral("Plant")));
    m_ctx->workspace.activateProject(QStringLiteral("Plant"));
    m_dialog = new TFBACnetSlaveSetAccess(*m_ctx, nullptr);
}

void TestBacnetSlaveSetAccessGui::cleanup()
{
    // Timers go first, before the dialog and context their lambdas may reach.
    delete watchOwner;
    watchOwner = nullptr;
    delete m_dialog;
    delete m_ctx;
    delete m_dir;
    m_dialog = nullptr;
    m_ctx = nullptr;
    m_dir = nullptr;
}

void TestBacnetSlaveSetAccessGui::openDialog()
{
    m_dialog->show();
    // Waiting until the dialog is active makes the simulated mouse and key events reach it.
    QApplication::setActiveWindow(m_dialog);
    QVERIFY(QTest::qWaitForWindowActive(m_dialog));
}

void TestBacnetSlaveSetAccessGui::writeParGen(bool descLimit)
{
    // The dialog reads ParGen.xml each time it is shown, so writing it before openDialog() sets
    // the table size.
    QVERIFY(TestSupport::writeAll(m_ctx->workspace.File_ParGen,
                                  QByteArray("<Par_Gen><BACnet_Desc_Chars_Limit>")
                                      + (descLimit ? "1" : "0")
                                      + "</BACnet_Desc_Chars_Limit></Par_Gen>"));
}

BacnetSlaveConfig TestBacnetSlaveSetAccessGui::saved() const
{
    const BacnetSlaveLoad loaded = Load_BACnet_Slave(m_ctx->workspace.File_BACnet_Slave);
    // A load error gives a warning rather than a failure, so the test's comparisons still show
    // what was loaded.
    if (!loaded.error.isEmpty())
        qWarning("%s", qPrintable(loaded.error));
    return loaded.config;
}

void TestBacnetSlaveSetAccessGui::userFillsBothPagesAndSaves()
{
    // The model tester watches the read table's model for consistency during every edit in this
    // test.
    QAbstractItemModelTester readTester(m_dialog->readTable(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
    openDialog();
    QCOMPARE(m_dialog->windowTitle(), QStringLiteral("BACnet Set Access"));
    QCOMPARE(m_dialog->size(), QSize(850, 337));
    auto *pages = find<QTabWidget>("PageControl");
    QCOMPARE(pages->currentIndex(), 0);
    QCOMPARE(pages->tabText(0), QStringLiteral("BACnet in Read"));
    QCOMPARE(pages->tabText(1), QStringLiteral("BACnet in Write"));
    QCOMPARE(m_dialog->readTable()->rowCells(0, 0),
             (QStringList{"N", "Data Type", "Eng. Unit", "Position", "Start Bit", "Length", "Swap",
                          "Swap Word", "Mnemonic"}));
    QCOMPARE(find<QPushButton>("Btn_DelRow")->toolTip(),
             QStringLiteral("Delete the selected Row in the table"));
    // No ParGen.xml: 2000 rows, every cell empty.
    QCOMPARE(m_dialog->readTable()->rows(), 2001);
    // Row 0 holds the headers, so 2000 data rows make 2001 model rows, and the last row's N column
    // reads "2000".
    QCOMPARE(m_dialog->readTable()->rowCells(2000, 0),
             (QStringList{"2000", "", "", "", "", "", "", "", ""}));
    // The read table offers 13 data types and positions up to 1499.
    QCOMPARE(m_dialog->readTable()->listAt(1, Tables::DataType).size(), 13);
    QCOMPARE(m_dialog->readTable()->listAt(1, Tables::Position).last(), QStringLiteral("1499"));

    StringGridView *grid = readGrid();
    pickCell(grid, 1, Tables::DataType, "Analog Input");
    // The read table proposes no length.
    QCOMPARE(m_dialog->readTable()->cell(1, Tables::Length), QString());
    // picked proves the picker really opened; without it, the checks inside the lambda could go
    // unrun and the test would still pass.
    bool picked = false;
    onNextModal<TFBACnet_Eng_Unit>(
        [](TFBACnet_Eng_Unit *d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("Select the BACnet Engineering Unit"));
            QCOMPARE(child<QLineEdit>(d, "E_Eng_Unit")->text(), QString());
            QCOMPARE(child<QLabel>(d, "L_Desc_Unit")->text(), QStringLiteral("-> unknown"));
            auto *types = child<QComboBox>(d, "CB_Select_Type");
            auto *units = child<QComboBox>(d, "CB_Select_Unit");
            QCOMPARE(types->count(), 23);
            QCOMPARE(units->itemText(0), QStringLiteral("meters-per-second-per-second"));
            types->setCurrentIndex(types->findText("Area"));
            // The slot is called directly after the index is set; the unit list then holds the
            // four Area units with the first selected.
            d->CB_Select_TypeSelect();
            QCOMPARE(units->count(), 4);
            QCOMPARE(units->currentIndex(), 0);
            units->setCurrentIndex(units->findText("square-feet"));
            // Selecting copies the unit number into the field and updates the description; OK then
            // writes that number into the cell.
            child<QPushButton>(d, "Btn_Select_Eng_Unit")->click();
            QCOMPARE(child<QLineEdit>(d, "E_Eng_Unit")->text(), QStringLiteral("1"));
            QCOMPARE(child<QLabel>(d, "L_Desc_Unit")->text(), QStringLiteral("-> square-feet"));
            child<QPushButton>(d, "Btn_OK")->click();
        },
        &picked);
    // The double-click stays in the picker's modal loop until the timer's action closes it.
    doubleClickCell(grid, 1, Tables::EngUnit);
    QVERIFY(picked);
    QCOMPARE(m_dialog->readTable()->cell(1, Tables::EngUnit), QStringLiteral("1"));
    pickCell(grid, 1, Tables::Position, "10");
    typeCell(grid, 1, Tables::Length, "4");
    // A single click on the Swap cell sets it to "Y", as the saved row shows.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellCentre(grid, 1, Tables::Swap));
    typeCell(grid, 1, Tables::Mnemonic, "Room_1");
    // Row 3 below a blank row 2 is kept.
    pickCell(grid, 3, Tables::DataType, "Binary Input");
    typeCell(grid, 3, Tables::EngUnit, "95");
    pickCell(grid, 3, Tables::Position, "20");
    pickCell(grid, 3, Tables::StartBit, "5");

    showPage(1);
    StringGridView *write = writeGrid();
    // The write table offers 10 types. Picking one fills in its proposed length (8 for Large
    // Analog Value, 1 for Binary Out), which the read table does not do.
    QCOMPARE(m_dialog->writeTable()->listAt(1, Tables::DataType).size(), 10);
    pickCell(write, 1, Tables::DataType, "Large Analog Value");
    QCOMPARE(m_dialog->writeTable()->cell(1, Tables::Length), QStringLiteral("8"));
    pickCell(write, 2, Tables::DataType, "Binary Out");
    QCOMPARE(m_dialog->writeTable()->cell(2, Tables::Length), QStringLiteral("1"));
    typeCell(write, 1, Tables::EngUnit, "62");
    pickCell(write, 1, Tables::Position, "0");
    typeCell(write, 2, Tables::EngUnit, "95");
    pickCell(write, 2, Tables::Position, "8");
    pickCell(write, 2, Tables::StartBit, "0");

    // Clicking bitbtn1 validates, saves and closes the dialog as accepted when nothing is
    // reported.
    click("bitbtn1");
    QVERIFY2(m_messages.shown.isEmpty(), qPrintable(m_messages.last()));
    QCOMPARE(m_dialog->result(), int(QDialog::Accepted));
    QVERIFY(!m_dialog->isVisible());
    const BacnetSlaveConfig file = saved();
    // Only the two non-blank read rows are saved: blank row 2 is left out and row 3 becomes the
    // second entry.
    QCOMPARE(file.read.size(), 2);
    TBACnetRow first = row("Analog Input", "1", "10", "", "4", "Room_1");
    first.Swap = "Y";
    QCOMPARE(file.read.at(0), first);
    QCOMPARE(file.read.at(1), row("Binary Input", "95", "20", "5", "", ""));
    QCOMPARE(file.write.size(), 2);
    QCOMPARE(file.write.at(0), row("Large Analog Value", "62", "0", "", "8", ""));
    QCOMPARE(file.write.at(1), row("Binary Out", "95", "8", "0", "1", ""));
}

void TestBacnetSlaveSetAccessGui::tableSizeFollowsTheOptionAtEveryShowing()
{
    writeParGen(true);
    openDialog();
    // Desc_Lenght reflects the option read at this showing, and both tables hold 1000 rows plus
    // the header.
    QVERIFY(m_dialog->Desc_Lenght());
    QCOMPARE(m_dialog->readTable()->rows(), 1001);
    QCOMPARE(m_dialog->writeTable()->rows(), 1001);
    m_dialog->reject();
    writeParGen(false);
    // Showing the dialog again after the option is turned off rebuilds both tables at 2000 rows.
    openDialog();
    QVERIFY(!m_dialog->Desc_Lenght());
    QCOMPARE(m_dialog->readTable()->rows(), 2001);
    QCOMPARE(m_dialog->writeTable()->rowCells(2000, 0).first(), QStringLiteral("2000"));
}

void TestBacnetSlaveSetAccessGui::longerFileIsShownWholeAndRefused()
{
    // Saved with 1200 read rows before the 32-character option was set.
    BacnetSlaveConfig config;
    for (int i = 0; i < 1200; ++i)
        config.read << row("Binary Value", "95", QString::number(i), "0", "", "");
    QVERIFY(Save_BACnet_Slave(config, m_ctx->workspace.File_BACnet_Slave));
    const QByteArray before = TestSupport::readAll(m_ctx->workspace.File_BACnet_Slave);
    writeParGen(true);
    openDialog();
    // All 1200 rows of the file are shown even though the option sets the table to 1000; the write
    // table keeps 1000.
    QCOMPARE(m_dialog->readTable()->rows(), 1201);
    QCOMPARE(m_dialog->readTable()->cell(1200, Tables::Position), QStringLiteral("1199"));
    QCOMPARE(m_dialog->writeTable()->rows(), 1001);
    click("bitbtn1");
    // The row limit refuses the save, keeps the dialog open and leaves the file untouched.
    QCOMPARE(m_messages.texts(),
             QStringList{QStringLiteral("Error!! Too many Requests. Max requests 1000")});
    QVERIFY(m_dialog->isVisible());
    QCOMPARE(TestSupport::readAll(m_ctx->workspace.File_BACnet_Slave), before);

    // Removing 200 rows lets it pass.
    for (int i = 0; i < 200; ++i)
        m_dialog->readTable()->clearRow(1001 + i);
    m_messages.clear();
    click("bitbtn1");
    QVERIFY2(m_messages.shown.isEmpty(), qPrintable(m_messages.last()));
    QCOMPARE(saved().read.size(), 1000);
}

void TestBacnetSlaveSetAccessGui::okRefusedKeepsDialogOpen()
{
    openDialog();
    StringGridView *grid = readGrid();
    pickCell(grid, 1, Tables::DataType, "Analog Input");
    typeCell(grid, 1, Tables::EngUnit, "62");
    pickCell(grid, 1, Tables::Position, "1497");
    typeCell(grid, 1, Tables::Length, "4");
    // A cell still being typed in is part of the check.
    QVERIFY(grid->editCell(1, Tables::Mnemonic));
    click("bitbtn1");
    // 1497 + 4 - 1 = 1500 is past the 1500-byte array.
    QCOMPARE(m_messages.texts(),
             QStringList{QStringLiteral("Error row 1!! [BACnet in Read] Too many bytes to save "
                                        "starting from the Position indicate")});
    QCOMPARE(m_messages.shown.first().icon, MessageSink::Icon::Error);
    QVERIFY(m_dialog->isVisible());
    // A refused check writes nothing, so no file is created.
    QVERIFY(!QFileInfo::exists(m_ctx->workspace.File_BACnet_Slave));
}

void TestBacnetSlaveSetAccessGui::damagedFileAsksBeforeReplacing()
{
    // The file's row lacks the Bit, Swap and SwapWord attributes.
    QVERIFY(TestSupport::writeAll(
        m_ctx->workspace.File_BACnet_Slave,
        "<BACnet_to_Modbus><BACnet_in_Read><row Data_Type=\"Analog Input\" Eng_Unit=\"62\" "
        "Position=\"0\" Length=\"4\" Mnemonic=\"kept\"/></BACnet_in_Read></BACnet_to_Modbus>"));
    const QByteArray before = TestSupport::readAll(m_ctx->workspace.File_BACnet_Slave);
    openDialog();
    // The load error is shown once on opening, while the attributes that could be read are still
    // displayed.
    QCOMPARE(m_messages.shown.size(), 1);
    QVERIFY(m_messages.last().contains("\"Bit\" is missing in BACnet_in_Read row 1"));
    QCOMPARE(m_dialog->readTable()->cell(1, Tables::Mnemonic), QStringLiteral("kept"));

    m_messages.clear();
    // OK asks before replacing the damaged file. Answering No keeps the dialog open and leaves the
    // file as it was.
    m_messages.answers = {MessageSink::Answer::No};
    click("bitbtn1");
    QCOMPARE(m_messages.shown.size(), 1);
    QCOMPARE(m_messages.shown.first().buttons, MessageSink::Buttons::YesNo);
    QVERIFY(m_dialog->isVisible());
    QCOMPARE(TestSupport::readAll(m_ctx->workspace.File_BACnet_Slave), before);

    // Answering Yes replaces it with a complete file that loads without error.
    m_messages.answers = {MessageSink::Answer::Yes};
    click("bitbtn1");
    QVERIFY(!m_dialog->isVisible());
    const BacnetSlaveLoad after = Load_BACnet_Slave(m_ctx->workspace.File_BACnet_Slave);
    QVERIFY(after.error.isEmpty());
    QCOMPARE(after.config.read.first(), row("Analog Input", "62", "0", "", "4", "kept"));
}

void TestBacnetSlaveSetAccessGui::failedSaveKeepsDialogOpen()
{
    openDialog();
    pickCell(readGrid(), 1, Tables::DataType, "Binary Input");
    typeCell(readGrid(), 1, Tables::EngUnit, "95");
    pickCell(readGrid(), 1, Tables::Position, "0");
    pickCell(readGrid(), 1, Tables::StartBit, "0");
    QVERIFY(QDir().mkpath(m_ctx->workspace.File_BACnet_Slave)); // a folder in its place
    click("bitbtn1");
    QCOMPARE(m_messages.shown.size(), 1);
    // The save error names the path, and the dialog stays open for another try.
    QVERIFY(m_messages.last().startsWith("Cannot write " + m_ctx->workspace.File_BACnet_Slave));
    QVERIFY(m_dialog->isVisible());
}

void TestBacnetSlaveSetAccessGui::rowButtons()
{
    BacnetSlaveConfig config;
    config.read << row("Analog Input", "1", "0", "", "4", "a")
                << row("Analog Input", "2", "4", "", "4", "b")
                << row("Analog Input", "3", "8", "", "4", "c");
    config.write << row("Analog Out", "9", "0", "", "4", "w");
    QVERIFY(Save_BACnet_Slave(config, m_ctx->workspace.File_BACnet_Slave));
    openDialog();
    StringTableModel *read = m_dialog->readTable();

    // The current row chooses which row is deleted, and the confirmation names its number.
    readGrid()->setCurrentCell(1, Tables::Mnemonic);
    m_messages.answers = {MessageSink::Answer::No};
    click("Btn_DelRow");
    QCOMPARE(m_messages.last(), QStringLiteral("Are you sure to delete the Row number 1"));
    QCOMPARE(read->cell(1, Tables::Mnemonic), QStringLiteral("a"));
    click("Btn_DelRow"); // answered Yes
    // Deleting moves the rows below up by one and leaves the former last used row blank.
    QCOMPARE(read->cell(1, Tables::Mnemonic), QStringLiteral("b"));
    QCOMPARE(read->cell(2, Tables::Mnemonic), QStringLiteral("c"));
    QCOMPARE(read->cell(3, Tables::DataType), QString());

    readGrid()->setCurrentCell(2, Tables::DataType);
    click("Btn_InsRow");
    // Inserting puts a blank row, numbered 2, at the current row and moves "c" down to row 3.
    QCOMPARE(read->rowCells(2, 0), (QStringList{"2", "", "", "", "", "", "", "", ""}));
    QCOMPARE(read->cell(3, Tables::Mnemonic), QStringLiteral("c"));

    // Copy in the read table, paste on the write page: refused there.
    readGrid()->setCurrentCell(1, Tables::DataType);
    click("Btn_CopyRow");
    showPage(1);
    writeGrid()->setCurrentCell(2, Tables::DataType);
    m_messages.clear();
    // A row copied from the read table may not be pasted into the write table.
    click("Btn_PasteRow");
    QCOMPARE(m_messages.texts(),
             QStringList{QStringLiteral("Error!!! Copy a valid row before Paste it")});
    QCOMPARE(m_dialog->writeTable()->cell(2, Tables::DataType), QString());
    // Back on the read page the copy pastes.
    showPage(0);
    readGrid()->setCurrentCell(2, Tables::DataType);
    m_messages.clear();
    click("Btn_PasteRow");
    QVERIFY(m_messages.shown.isEmpty());
    // Pasting overwrites the blank row 2 with the copy of row 1, so the read rows become b, b, c.
    QCOMPARE(read->cell(2, Tables::Mnemonic), QStringLiteral("b"));

    click("bitbtn1");
    QVERIFY2(m_dialog->result() == QDialog::Accepted, qPrintable(m_messages.last()));
    QCOMPARE(saved().read.size(), 3);
    QCOMPARE(saved().write.size(), 1);

    // A new showing forgets the copy.
    openDialog();
    // Row 5 is blank, and no copy survives into this showing.
    readGrid()->setCurrentCell(5, Tables::DataType);
    m_messages.clear();
    click("Btn_PasteRow");
    QCOMPARE(m_messages.texts(),
             QStringList{QStringLiteral("Error!!! Copy a valid row before Paste it")});
}

void TestBacnetSlaveSetAccessGui::cancelDiscards()
{
    BacnetSlaveConfig config;
    config.read << row("Analog Input", "1", "0", "", "4", "a");
    QVERIFY(Save_BACnet_Slave(config, m_ctx->workspace.File_BACnet_Slave));
    const QByteArray before = TestSupport::readAll(m_ctx->workspace.File_BACnet_Slave);
    openDialog();
    // The edit changes only the table; Cancel discards it, and the next showing reloads "a" from
    // the file.
    typeCell(readGrid(), 1, Tables::Mnemonic, "changed");
    click("Btn_Cancel");
    QCOMPARE(m_dialog->result(), int(QDialog::Rejected));
    QCOMPARE(TestSupport::readAll(m_ctx->workspace.File_BACnet_Slave), before);
    openDialog();
    QCOMPARE(m_dialog->readTable()->cell(1, Tables::Mnemonic), QStringLiteral("a"));
}

void TestBacnetSlaveSetAccessGui::pickerDescribesAndCancels()
{
    BacnetSlaveConfig config;
    // Unit 172 gets its fuller description "ohm-meters", while "abc" is described as unknown.
    config.read << row("Analog Input", "172", "0", "", "4", "a")
                << row("Analog Input", "abc", "0", "", "4", "b");
    QVERIFY(Save_BACnet_Slave(config, m_ctx->workspace.File_BACnet_Slave));
    openDialog();
    bool shown = false;
    onNextModal<TFBACnet_Eng_Unit>(
        [](TFBACnet_Eng_Unit *d) {
            QCOMPARE(child<QLineEdit>(d, "E_Eng_Unit")->text(), QStringLiteral("172"));
            QCOMPARE(child<QLabel>(d, "L_Desc_Unit")->text(), QStringLiteral("-> ohm-meters"));
            // A typed number is described at once.
            auto *field = child<QLineEdit>(d, "E_Eng_Unit");
            field->clear();
            QTest::keyClicks(field, "207");
            QCOMPARE(child<QLabel>(d, "L_Desc_Unit")->text(), QStringLiteral("-> per-mille"));
            // Cancel leaves the cell's unit unchanged.
            child<QPushButton>(d, "Btn_Cancel")->click();
        },
        &shown);
    doubleClickCell(readGrid(), 1, Tables::EngUnit);
    QVERIFY(shown);
    QCOMPARE(m_dialog->readTable()->cell(1, Tables::EngUnit), QStringLiteral("172"));

    shown = false;
    onNextModal<TFBACnet_Eng_Unit>(
        [](TFBACnet_Eng_Unit *d) {
            QCOMPARE(child<QLabel>(d, "L_Desc_Unit")->text(), QStringLiteral("-> unknown"));
            auto *field = child<QLineEdit>(d, "E_Eng_Unit");
            field->clear();
            QTest::keyClicks(field, "62");
            child<QPushButton>(d, "Btn_OK")->click();
        },
        &shown);
    showPage(0);
    doubleClickCell(readGrid(), 2, Tables::EngUnit);
    QVERIFY(shown);
    QCOMPARE(m_dialog->readTable()->cell(2, Tables::EngUnit), QStringLiteral("62"));
}

void TestBacnetSlaveSetAccessGui::screenshots()
{
    const QString folder = qEnvironmentVariable("VELMOR_SCREENSHOT_DIR");
    // Pictures are written only when the environment variable names a folder.
    if (folder.isEmpty())
        QSKIP("set VELMOR_SCREENSHOT_DIR to write the dialog pictures");
    BacnetSlaveConfig config;
    TBACnetRow swapped = row("Analog Input", "62", "0", "", "4", "Room temperature");
    swapped.Swap = "Y";
    swapped.SwapWord = "N";
    config.read << swapped << row("Binary Input", "95", "4", "3", "", "Pump running")
                << row("Multi State Input", "95", "5", "", "2", "Fan stage");
    config.write << row("Analog Out", "62", "0", "", "4", "Setpoint")
                 << row("Binary Out", "95", "4", "0", "1", "Pump command");
    QVERIFY(Save_BACnet_Slave(config, m_ctx->workspace.File_BACnet_Slave));
    m_dialog->show();
    // Waiting only for exposure is enough, since nothing is typed before the grabs.
    QVERIFY(QTest::qWaitForWindowExposed(m_dialog));
    QVERIFY(m_dialog->grab().save(folder + "/bacnet_set_access_read.png"));
    showPage(1);
    QVERIFY(m_dialog->grab().save(folder + "/bacnet_set_access_write.png"));
    showPage(0);
    // Capturing by reference is sound because the lambda runs while doubleClickCell is still
    // inside the picker's modal loop, so folder is alive.
    onNextModal<TFBACnet_Eng_Unit>([&](TFBACnet_Eng_Unit *d) {
        auto *types = child<QComboBox>(d, "CB_Select_Type");
        types->setCurrentIndex(types->findText("Temperature"));
        d->CB_Select_TypeSelect();
        // The select slot fills the field and description before the picture is taken.
        d->Btn_Select_Eng_UnitClick();
        QVERIFY(d->grab().save(folder + "/bacnet_eng_unit.png"));
    });
    doubleClickCell(readGrid(), 1, Tables::EngUnit);
}

QTEST_MAIN(TestBacnetSlaveSetAccessGui)
#include "test_bacnet_slave_set_access_gui.moc"
