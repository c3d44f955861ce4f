/*
 * Drives the Modbus TCP master access dialog through its grids, buttons and keys, then checks what
 * lands in the project's access file and what the dialog shows again. Each test gets a fresh
 * ProjectFixture and a new, unshown dialog from init, and cleanup destroys both, so no file or
 * dialog carries over between tests. Tests open the dialog with openDialog, fill cells with
 * fillRow, typeCell and pickCell, press buttons by object name with click, and then compare either
 * configuration() or the file reread with Load_ModbusTCPM_SetAccess. Every message box the dialog
 * raises lands in m_messages, whose recorded texts, icons and buttons are asserted and whose
 * queued answers steer yes/no questions.
 */
#include "app_context.h"
#include "grid_dialog_driver.h"
#include "modbus_tcp_master.h"
#include "modbus_tcp_master_set_access_dialog.h"
#include "modbus_tcp_master_tables.h"
#include "project_fixture.h"
#include "screen_fit_widget.h"
#include "test_support.h"

#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

#include <memory>

using namespace GridDialogDriver;
using T = ModbusAccessTable;

// The Modbus TCP master editor driven through its controls; message boxes
// are answered by RecordingMessages.
class TestModbusTcpMasterGui : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void userFillsBothPagesAndSeesThemBack();
    void okRefusedKeepsDialogOpen();
    void rowButtonsActOnTheVisiblePage();
    void brokenFileAsksBeforeReplacing();
    void screenshots();

private:
    void openDialog();
    StringGridView *grid(const char *name) const
    {
        return m_dialog->findChild<StringGridView *>(QLatin1String(name));
    }
    StringGridView *readGrid() const { return grid("ACG_Modbus_Read"); }
    StringGridView *writeGrid() const { return grid("ACG_Modbus_Write"); }
    QTabWidget *pages() const { return m_dialog->findChild<QTabWidget *>("PC_Modbus"); }
    // Fails the current test with the object name when the button is missing.
    void click(const char *name)
    {
        auto *b = m_dialog->findChild<QPushButton *>(QLatin1String(name));
        QVERIFY2(b, name);
        b->click();
    }
    QString file() const { return m_ctx->workspace.File_ModbusTCPM_SetAccess; }
    void fillRow(StringGridView *view, int row, const QStringList &cells);

    RecordingMessages m_messages;
    std::unique_ptr<ProjectFixture> m_project;
    AppContext *m_ctx = nullptr;
    TFModbus_TCP_Master_Set_Access *m_dialog = nullptr;
};

// The fixture is given m_messages, so message boxes raised through its context are recorded by
// this test.
void TestModbusTcpMasterGui::init()
{
    m_project = std::make_unique<ProjectFixture>(103, m_messages);
    QVERIFY(m_project->dir.isValid());
    m_ctx = &m_project->ctx;
    // The dialog is only constructed here; tests that prepare the file first, such as
    // rowButtonsActOnTheVisiblePage, rely on it being read once openDialog shows it.
    m_dialog = new TFModbus_TCP_Master_Set_Access(*m_ctx);
}

void TestModbusTcpMasterGui::cleanup()
{
    // The dialog is deleted while the context it was built from still exists, and only then the
    // fixture.
    delete m_dialog;
    m_project.reset();
    m_dialog = nullptr;
    m_ctx = nullptr;
}

// Waiting for activation lets later key clicks, such as the Space that toggles a check box, reach
// the grid.
void TestModbusTcpMasterGui::openDialog()
{
    m_dialog->show();
    QApplication::setActiveWindow(m_dialog);
    QVERIFY(QTest::qWaitForWindowActive(m_dialog));
}

// Cells from column 2 (the slave address) on: typed, or picked where the
// column offers a list.
void TestModbusTcpMasterGui::fillRow(StringGridView *view, int row, const QStringList &cells)
{
    StringTableModel *table = view->tableModel();
    // Entry i always goes to column 2 + i, so a skipped hidden or check-box column still uses up
    // its entry and the lists keep a placeholder there: the first read row's ten entries cover
    // columns 2 to 11.
    for (int i = 0; i < cells.size(); ++i) {
        const int column = 2 + i;
        if (table->isColumnHidden(column) || table->isCheckBox(row, column))
            continue;
        // Columns with a list editor only accept a listed value, so they are picked rather than
        // typed.
        if (table->editorAt(row, column) == StringTableModel::Editor::List)
            QVERIFY2(pickCell(view, row, column, cells[i]), qPrintable(cells[i]));
        else
            QVERIFY2(typeCell(view, row, column, cells[i]), qPrintable(cells[i]));
    }
}

void TestModbusTcpMasterGui::userFillsBothPagesAndSeesThemBack()
{
    openDialog();
    // The design width wherever the screen has room for it.
    QCOMPARE(m_dialog->width(), qMin(1150, ScreenFit::availableSize(m_dialog).width()));
    QCOMPARE(m_dialog->windowTitle(), QStringLiteral("Set Modbus TCP Master Access"));
    QCOMPARE(pages()->tabText(0), QStringLiteral("Modbus Read"));
    QCOMPARE(pages()->tabText(1), QStringLiteral("Modbus Write"));
    QCOMPARE(pages()->currentIndex(), 0);
    QVERIFY(readGrid()->isColumnHidden(T::R_Topic - 1));

    // Read rows 1 and 3 (row 2 stays empty), Swap checked with the keyboard.
    fillRow(readGrid(), 1,
            {"127.0.0.2", "502", "1", "Holding Register", "0", "125", "1000", "0", "1250", "0"});
    fillRow(readGrid(), 3,
            {"127.0.0.3", "502", "2", "Coil Status", "100", "16", "500", "3", "0", "4"});
    // Space on the current Swap cell toggles its check box; the saved row later shows fSwap "Y".
    readGrid()->setCurrentCell(3, T::R_Swap);
    QTest::keyClick(readGrid(), Qt::Key_Space);
    // The mnemonic lies past the ten columns fillRow covers, so it is typed on its own.
    QVERIFY(typeCell(readGrid(), 3, T::R_Mnemonic, "Valves"));

    // The write grid must be on the visible page before its cells can be edited.
    pages()->setCurrentIndex(1);
    fillRow(writeGrid(), 1, {"127.0.0.4", "1502", "247", "Coil Status", "10", "1", "0"});
    QVERIFY(typeCell(writeGrid(), 1, T::W_MaxError, "0"));
    QVERIFY(pickCell(writeGrid(), 1, T::W_Position, "1499"));
    QVERIFY(pickCell(writeGrid(), 1, T::W_Bit, "7"));
    writeGrid()->setCurrentCell(1, T::W_OnChange);
    QTest::keyClick(writeGrid(), Qt::Key_Space);
    // With valid rows OK raises no message and hides the dialog.
    click("Btn_OK");
    QVERIFY2(m_messages.shown.isEmpty(), qPrintable(m_messages.texts().join('\n')));
    QVERIFY(!m_dialog->isVisible());

    // Saving drops the empty row 2: row 1 comes back as read[0] with position 1250, row 3 as
    // read[1] with Coil Status and Swap "Y", and read[2] is blank.
    const ModbusTcpMasterLoad saved = Load_ModbusTCPM_SetAccess(file());
    QVERIFY(saved.error.isEmpty());
    QCOMPARE(saved.config.read[0].fPosition, QStringLiteral("1250"));
    QCOMPARE(saved.config.read[1].fType, QStringLiteral("Coil Status"));
    QCOMPARE(saved.config.read[1].fSwap, QStringLiteral("Y"));
    // Row 3's topic was never filled, since its column is hidden, and it is saved as "-1".
    QCOMPARE(saved.config.read[1].fIndexTopic, QStringLiteral("-1"));
    QVERIFY(saved.config.read[2].isBlank());
    QCOMPARE(saved.config.write[0].fOnChange, QStringLiteral("Y"));
    QCOMPARE(saved.config.write[0].fBit, QStringLiteral("7"));

    // Reopening starts on the read page again and shows the compacted rows, so "Valves" now sits
    // in row 2.
    openDialog();
    QCOMPARE(pages()->currentIndex(), 0);
    QCOMPARE(readGrid()->tableModel()->cell(2, T::R_Mnemonic), QStringLiteral("Valves"));
    QCOMPARE(writeGrid()->tableModel()->cell(1, T::W_Position), QStringLiteral("1499"));
}

void TestModbusTcpMasterGui::okRefusedKeepsDialogOpen()
{
    openDialog();
    // The same row as in the first test, but with position 1251 instead of 1250; with 125 points
    // from there the byte check fails, while 1250 passes.
    fillRow(readGrid(), 1,
            {"127.0.0.2", "502", "1", "Holding Register", "0", "125", "1000", "0", "1251", "0"});
    click("Btn_OK");
    QCOMPARE(m_messages.texts(),
             QStringList{"Error row 1!! [Modbus Read] Too many bytes to save starting from the "
                         "Position indicate"});
    QVERIFY(m_dialog->isVisible());
    // A refused OK writes nothing, so the file still does not exist.
    QVERIFY(!QFileInfo::exists(file()));

    // A write row with Poll Time 0 passes; one with a bad port in row 9,
    // behind empty rows, is found.
    m_messages.clear();
    // Picking 1250 puts back the value that passed in the first test.
    QVERIFY(pickCell(readGrid(), 1, T::R_Position, "1250"));
    pages()->setCurrentIndex(1);
    fillRow(writeGrid(), 9,
            {"127.0.0.4", "99999", "1", "Holding Register", "0", "1", "0", "", "", "0", "0"});
    click("Btn_OK");
    // Only the row 9 error is reported, so rows 1 to 8 being empty is not an error on the write
    // page.
    QCOMPARE(m_messages.texts(),
             QStringList{"Error row 9!! [Modbus Write] Port must be between 0 and 65535"});
    m_messages.clear();
    QVERIFY(typeCell(writeGrid(), 9, T::W_Port, "502"));
    click("Btn_OK");
    QVERIFY2(m_messages.shown.isEmpty(), qPrintable(m_messages.texts().join('\n')));
    QVERIFY(!m_dialog->isVisible());
}

void TestModbusTcpMasterGui::rowButtonsActOnTheVisiblePage()
{
    ModbusTcpMasterConfig config;
    for (int i = 0; i < 3; ++i) {
        config.read[i].fIpAddress = QStringLiteral("127.0.0.%1").arg(i + 1);
        config.write[i].fIpAddress = QStringLiteral("127.0.1.%1").arg(i + 1);
        // Enable "N" on every row lets an inserted row, which gets "Y", be told apart.
        config.read[i].fEnable = config.write[i].fEnable = "N";
    }
    QVERIFY(Save_ModbusTCPM_SetAccess(config, file()));
    openDialog();

    // Delete on the write page asks with the row number joined on.
    pages()->setCurrentIndex(1);
    // Grid rows count from 1 while configuration() indices count from 0: deleting row 2 moves the
    // third write row into write[1], while read[1] keeps its own address.
    writeGrid()->selectCellRow(2);
    click("Btn_DelRow");
    QCOMPARE(m_messages.last(), QStringLiteral("Are you sure to delete the Row number 2"));
    // The question was recorded with the row number, and the delete still went through.
    QCOMPARE(m_messages.shown.last().icon, MessageSink::Icon::Question);
    QCOMPARE(m_dialog->configuration().write[1].fIpAddress, QStringLiteral("127.0.1.3"));
    QCOMPARE(m_dialog->configuration().read[1].fIpAddress, QStringLiteral("127.0.0.2"));

    // Insert on the read page.
    pages()->setCurrentIndex(0);
    readGrid()->selectCellRow(1);
    click("Btn_InsRow");
    QVERIFY(m_dialog->configuration().read[0].isBlank());
    QCOMPARE(m_dialog->configuration().read[0].fEnable, QStringLiteral("Y"));
    QCOMPARE(m_dialog->configuration().read[1].fIpAddress, QStringLiteral("127.0.0.1"));

    // Copy on the read page marks it; paste on the write page is refused.
    m_messages.clear();
    readGrid()->selectCellRow(2);
    click("Btn_CopyRow");
    QVERIFY(m_dialog->Do_Copy_Read && !m_dialog->Do_Copy_Write);
    pages()->setCurrentIndex(1);
    writeGrid()->selectCellRow(5);
    click("Btn_PasteRow");
    // The refusal text is taken from language entry 1302, so the check does not depend on its
    // wording.
    QCOMPARE(m_messages.texts(), QStringList{m_ctx->language.at(1302)});
    QVERIFY(m_dialog->configuration().write[4].isBlank());
    // Back on the read page the paste goes through (an empty row: no question).
    m_messages.clear();
    pages()->setCurrentIndex(0);
    readGrid()->selectCellRow(6);
    click("Btn_PasteRow");
    QVERIFY(m_messages.shown.isEmpty());
    QCOMPARE(m_dialog->configuration().read[5].fIpAddress, QStringLiteral("127.0.0.1"));
    // Copying on the write page moves the mark.
    pages()->setCurrentIndex(1);
    // No row is selected on the write page here; copying still moves the copy mark from the read
    // page to the write page.
    click("Btn_CopyRow");
    QVERIFY(!m_dialog->Do_Copy_Read && m_dialog->Do_Copy_Write);
}

void TestModbusTcpMasterGui::brokenFileAsksBeforeReplacing()
{
    // The document stops inside Modbus_Write without closing it, so loading it fails.
    const QByteArray broken("<PROFINET_Master_to_Modbus_TCP_Master><Modbus_Read><row "
                            "Enable=\"N\" IP_Address=\"127.0.0.1\"/></Modbus_Read><Modbus_Write>");
    QVERIFY(TestSupport::writeAll(file(), broken));
    openDialog();
    // Opening a file that fails to load raises exactly one message.
    QCOMPARE(m_messages.shown.size(), 1);
    m_messages.clear();
    // The single queued No answers the replace question that OK asks about the broken file.
    m_messages.answers = {MessageSink::Answer::No};
    click("Btn_OK");
    QCOMPARE(m_messages.shown.size(), 1);
    QCOMPARE(m_messages.shown.first().buttons, MessageSink::Buttons::YesNo);
    QVERIFY(m_dialog->isVisible());
    // Answering No leaves the broken file untouched, byte for byte.
    QCOMPARE(TestSupport::readAll(file()), broken);
    // With the queued No used up, this question closes the dialog and the file is replaced with
    // one that loads without error.
    click("Btn_OK"); // Yes
    QVERIFY(!m_dialog->isVisible());
    QVERIFY(Load_ModbusTCPM_SetAccess(file()).error.isEmpty());
}

void TestModbusTcpMasterGui::screenshots()
{
    const QString folder = qEnvironmentVariable("VELMOR_SCREENSHOT_DIR");
    // Nothing is written unless the folder variable is set, so normal runs skip this test.
    if (folder.isEmpty())
        QSKIP("set VELMOR_SCREENSHOT_DIR to write the dialog pictures");
    ModbusTcpMasterConfig config;
    const QStringList types = ModbusAccessTable::readTypes();
    // Uses readTypes entries 0 to 3, so that list must hold at least four types.
    for (int i = 0; i < 4; ++i) {
        TModbusRequest r;
        r.fIpAddress = QStringLiteral("127.0.0.%1").arg(i + 2);
        r.fPort = "502";
        r.fSlaveId = QString::number(i + 1);
        r.fType = types[i];
        r.fAddress = QString::number(100 * i);
        r.fNPoint = "8";
        r.fPollTime = "1000";
        r.fMaxError = "0";
        r.fPosition = QString::number(16 * i);
        r.fBit = "0";
        r.fSwap = i % 2 ? "Y" : "N";
        r.fMnemonic = QStringLiteral("Line %1").arg(i + 1);
        config.read[i] = r;
        // Write rows reuse the read row but take type 0 or 2 only, and get Poll Time 0 and On
        // Change "Y".
        r.fType = types[i % 2 ? 2 : 0];
        r.fPollTime = "0";
        r.fOnChange = "Y";
        config.write[i] = r;
    }
    QVERIFY(Save_ModbusTCPM_SetAccess(config, file()));
    m_dialog->show();
    // Exposed is enough here, since no keys are sent before grabbing.
    QVERIFY(QTest::qWaitForWindowExposed(m_dialog));
    QVERIFY(m_dialog->grab().save(folder + "/modbus_read.png"));
    pages()->setCurrentIndex(1);
    QVERIFY(m_dialog->grab().save(folder + "/modbus_write.png"));
}

QTEST_MAIN(TestModbusTcpMasterGui)
#include "test_modbus_tcp_master_gui.moc"
