/*
 * Drives the REST server rules editor through the undo, redo, row and CSV buttons of its table
 * tools strip, and through Ctrl+Z and Ctrl+Shift+Z. Before each test, init builds a fresh project,
 * copies the server rules file into the workspace and creates the dialog without showing it;
 * openDialog shows and activates it, and cleanup deletes it before the project. Tests stand in for
 * the user by replacing the strip's chooseFile with a lambda that returns a fixed path and by
 * queueing answers in m_messages for the questions asked. What OK saves is checked by loading the
 * file with Load_HTTP_REST_Server.
 */
#include "app_context.h"
#include "grid_dialog_driver.h"
#include "http_rest_server.h"
#include "http_rest_server_dialog.h"
#include "http_rest_server_table.h"
#include "project_fixture.h"
#include "table_tools_widget.h"
#include "test_support.h"

#include <QFileDialog>
#include <QProcess>
#include <QPushButton>
#include <QtTest>

#include <memory>

using namespace GridDialogDriver;
using Col = HttpRestServerTable::Column;

// Undo, redo and CSV import and export in a table editor, driven through
// the strip's buttons and keys in the REST server editor.
class TestRestServerTableToolsGui : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void undoAndRedoEveryOperation();
    void cancelStillDiscardsAndReopeningStartsAfresh();
    void importPreviewsAndRefusesWithoutChange();
    void exportWritesTheTable();
    void csvFilesAreLookedForInTheProject();
    void screenshot();

private:
    void openDialog()
    {
        m_dialog->show();
        QApplication::setActiveWindow(m_dialog);
        QVERIFY(QTest::qWaitForWindowActive(m_dialog));
        QCoreApplication::processEvents();
    }
    // The grid is looked up by name on each call rather than kept, so a dialog shown again still
    // resolves.
    StringGridView *grid() const
    {
        return m_dialog->findChild<StringGridView *>(QStringLiteral("ACG_HTTP_REST"));
    }
    // Buttons are found by object name anywhere in the dialog, including inside the strip.
    QPushButton *button(const char *name) const
    {
        return m_dialog->findChild<QPushButton *>(QLatin1String(name));
    }
    TableToolsWidget *tools() const
    {
        return m_dialog->findChild<TableToolsWidget *>(QStringLiteral("TableTools"));
    }
    StringTableModel *table() const { return grid()->tableModel(); }
    // Lets queued events run after a typed cell, so the history and the button states are current
    // before they are checked.
    void settle() { QCoreApplication::processEvents(); }
    QString file() const { return m_ctx->workspace.File_HTTP_REST_Server; }

    RecordingMessages m_messages;
    std::unique_ptr<ProjectFixture> m_project;
    AppContext *m_ctx = nullptr;
    // Owned by the test: created in init and deleted in cleanup, and shown a second time by the
    // cancel test.
    TFHTTPREST_Server *m_dialog = nullptr;
};

void TestRestServerTableToolsGui::init()
{
    m_project = std::make_unique<ProjectFixture>(103, m_messages);
    QVERIFY(m_project->dir.isValid());
    m_ctx = &m_project->ctx;
    QVERIFY(m_project->copyData("rest/http_rest_server.xml", file()));
    // Built only after the rules file is in place, from the fixture's context.
    m_dialog = new TFHTTPREST_Server(*m_ctx);
}

void TestRestServerTableToolsGui::cleanup()
{
    // The dialog was built from the fixture's context, so it is deleted before the fixture.
    delete m_dialog;
    m_project.reset();
    m_dialog = nullptr;
    m_ctx = nullptr;
}

void TestRestServerTableToolsGui::undoAndRedoEveryOperation()
{
    openDialog();
    QVERIFY(tools());
    QVERIFY(!button("Btn_Undo")->isEnabled());
    QVERIFY(!button("Btn_Redo")->isEnabled());
    // Rows 1 and 2 as opened, to compare against once every step is undone.
    const QStringList opened = table()->rowCells(1, 0) + table()->rowCells(2, 0);

    // A cell typed in, then a row inserted, deleted, copied and pasted.
    QVERIFY(typeCell(grid(), 1, Col::Mnemonic, "Room 9"));
    settle();
    QVERIFY(button("Btn_Undo")->isEnabled());
    // With row 1 current, the inserted blank row takes row 1 and pushes "Room 9" down to row 2.
    grid()->setCurrentCell(1, Col::Endpoint);
    button("Btn_InsRow")->click();
    settle();
    QCOMPARE(table()->cell(2, Col::Mnemonic), QStringLiteral("Room 9"));
    // Deleting a row asks first; the queued Yes lets it go ahead.
    m_messages.answers = {MessageSink::Answer::Yes};
    button("Btn_DelRow")->click(); // deletes the inserted row 1
    settle();
    // After the delete "Room 9" is back in row 1, and that row is copied and then pasted over row
    // 5.
    button("Btn_CopyRow")->click();
    grid()->setCurrentCell(5, Col::Endpoint);
    button("Btn_PasteRow")->click();
    settle();
    QCOMPARE(table()->cell(5, Col::Mnemonic), QStringLiteral("Room 9"));
    // Five actions make four steps: typing, insert, delete and paste; copying changes no cell and
    // adds none.
    QCOMPARE(tools()->history().undoCount(), 4);

    // Ctrl+Z steps back one operation at a time, to the opened state.
    QTest::keyClick(m_dialog, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(table()->cell(5, Col::Endpoint), QString());
    // Undoing the delete restores the blank row 1 with "Room 9" below it.
    QTest::keyClick(m_dialog, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(table()->cell(2, Col::Mnemonic), QStringLiteral("Room 9"));
    QCOMPARE(table()->cell(1, Col::Endpoint), QString());
    button("Btn_Undo")->click();
    QCOMPARE(table()->cell(1, Col::Mnemonic), QStringLiteral("Room 9"));
    button("Btn_Undo")->click();
    QCOMPARE(table()->rowCells(1, 0) + table()->rowCells(2, 0), opened);
    QVERIFY(!button("Btn_Undo")->isEnabled());

    // Redo (Ctrl+Shift+Z and the button) replays them; a new edit drops the rest.
    QTest::keyClick(m_dialog, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(table()->cell(1, Col::Mnemonic), QStringLiteral("Room 9"));
    button("Btn_Redo")->click();
    QCOMPARE(table()->cell(2, Col::Mnemonic), QStringLiteral("Room 9"));
    // A new edit drops the steps still to redo, so Redo turns off.
    QVERIFY(typeCell(grid(), 4, Col::Endpoint, "api/new"));
    settle();
    QVERIFY(!button("Btn_Redo")->isEnabled());
    // What OK saves is what the table shows.
    button("Btn_OK")->click();
    QVERIFY(!m_dialog->isVisible());
    const HttpRestServerRules saved = Load_HTTP_REST_Server(file()).rules;
    // Saving leaves the blank row 1 out.
    QCOMPARE(saved.table[0].fMnemonic, QStringLiteral("Room 9"));
    // With row 1 left out, grid row 2 is table[0] and grid row 4 is table[2].
    QCOMPARE(saved.table[2].fEndpoint, QStringLiteral("api/new"));
}

void TestRestServerTableToolsGui::cancelStillDiscardsAndReopeningStartsAfresh()
{
    // The bytes of the file before the edit, to show that Cancel writes nothing.
    const QByteArray before = TestSupport::readAll(file());
    openDialog();
    QVERIFY(typeCell(grid(), 1, Col::Mnemonic, "changed"));
    settle();
    button("Btn_Cancel")->click();
    QCOMPARE(TestSupport::readAll(file()), before);
    // The same dialog object is shown again, and its row 1 is back to the file's "Room 1".
    openDialog();
    QCOMPARE(table()->cell(1, Col::Mnemonic), QStringLiteral("Room 1"));
    // The history of the earlier showing is gone.
    QVERIFY(!button("Btn_Undo")->isEnabled());
    // undo() reports false with nothing to undo and leaves the cell as it is.
    QVERIFY(!tools()->history().undo());
    QCOMPARE(table()->cell(1, Col::Mnemonic), QStringLiteral("Room 1"));
}

void TestRestServerTableToolsGui::importPreviewsAndRefusesWithoutChange()
{
    openDialog();
    const QString csv = m_project->dir.filePath("rules.csv");
    // The lambda ignores the save flag and the title and always returns the same path, so no file
    // dialog opens.
    tools()->chooseFile = [csv](bool, const QString &) { return csv; };
    const QStringList opened = table()->rowCells(1, 0);

    // Refused: the editor's own check, the table unchanged.
    QVERIFY(TestSupport::writeAll(csv, "Enable;Endpoint;Method;Template;Mnemonic\n"
                                       "Y;ok;GET;a;\nY;\\bad;GET;b;\n"));
    m_messages.answers = {MessageSink::Answer::Yes};
    button("Btn_ImportCsv")->click();
    // Two messages: the replace-or-append question, then the refusal.
    QCOMPARE(m_messages.shown.size(), 2);
    // The table holds 3 rows and the file 2, and the question gives both counts for both choices.
    QVERIFY2(m_messages.shown[0].text.contains("The 3 row(s) of REST server rules "
                                               "replaced by the 2 row(s) of the file."),
             qPrintable(m_messages.shown[0].text));
    QVERIFY2(m_messages.shown[0].text.contains("2 row(s) of the file appended after the "
                                               "3 row(s)"),
             qPrintable(m_messages.shown[0].text));
    QVERIFY2(m_messages.last().contains("the table is unchanged")
                 && m_messages.last().contains("Error row 2"),
             qPrintable(m_messages.last()));
    // After the refusal no cell changed and no step was recorded.
    QCOMPARE(table()->rowCells(1, 0), opened);
    QVERIFY(!button("Btn_Undo")->isEnabled());

    // Accepted and appended (No), then undone as one step.
    QVERIFY(TestSupport::writeAll(csv, "Enable;Endpoint;Method;Template;Mnemonic\n"
                                       "Y;api/a;GET;a;\nN;api/b;POST;b;x\n"));
    m_messages.clear();
    // No appends, so the 2 rows of the file land in rows 4 and 5 after the 3 rows already there.
    m_messages.answers = {MessageSink::Answer::No};
    button("Btn_ImportCsv")->click();
    QCOMPARE(m_messages.shown.size(), 1);
    QCOMPARE(table()->cell(4, Col::Endpoint), QStringLiteral("api/a"));
    QCOMPARE(table()->cell(5, Col::Mnemonic), QStringLiteral("x"));
    // The whole import is recorded as one step.
    QCOMPARE(tools()->history().undoCount(), 1);
    // Replace (Yes).
    m_messages.answers = {MessageSink::Answer::Yes};
    // Yes replaces the table, so it now holds only the file's 2 rows and row 3 is empty.
    button("Btn_ImportCsv")->click();
    QCOMPARE(table()->cell(1, Col::Endpoint), QStringLiteral("api/a"));
    QCOMPARE(table()->cell(3, Col::Endpoint), QString());
    // The first undo takes back the replace and the second the append, returning to the 3 opened
    // rows.
    button("Btn_Undo")->click();
    button("Btn_Undo")->click();
    QCOMPARE(table()->rowCells(1, 0), opened);
    QCOMPARE(table()->cell(4, Col::Endpoint), QString());
    // Cancel imports nothing.
    m_messages.answers = {MessageSink::Answer::Cancel};
    button("Btn_ImportCsv")->click();
    QCOMPARE(table()->rowCells(1, 0), opened);
}

void TestRestServerTableToolsGui::exportWritesTheTable()
{
    openDialog();
    QVERIFY(typeCell(grid(), 2, Col::Endpoint, "api/b c"));
    const QString csv = m_project->dir.filePath("out.csv");
    // The path is given only for a save titled "REST server rules", so the export must ask in
    // exactly that way.
    tools()->chooseFile = [csv](bool save, const QString &title) {
        return save && title == QLatin1String("REST server rules") ? csv : QString();
    };
    button("Btn_ExportCsv")->click();
    // The rows as the table shows them, before OK: by hand from the fixture.
    QCOMPARE(TestSupport::readAll(csv),
             QByteArray("\xEF\xBB\xBF"
                        "Enable;Endpoint;Method;Template;Mnemonic\r\n"
                        "Y;api/data/temperature;GET;\"{\"\"t\"\":$VALUE$}\";Room 1\r\n"
                        "N;api/b c;;;\r\n"
                        "Y;api/set;POST;a<b&c;\r\n"));
    // A successful export shows no message.
    QVERIFY(m_messages.shown.isEmpty());
}

void TestRestServerTableToolsGui::csvFilesAreLookedForInTheProject()
{
    openDialog();
    // The file dialogs open in the project folder, list CSV files, and
    // complete a bare name with ".csv".
    for (bool save : {true, false}) {
        // The dialog is only made and examined, never run; the caller owns it.
        std::unique_ptr<QFileDialog> dialog(tools()->makeFileDialog(save, "REST server rules"));
        // Canonical paths are compared so that differently spelled paths to the same folder still
        // match.
        QCOMPARE(QDir(dialog->directory()).canonicalPath(),
                 QDir(m_ctx->workspace.Path_Project).canonicalPath());
        QCOMPARE(dialog->defaultSuffix(), QStringLiteral("csv"));
        QCOMPARE(dialog->nameFilters().first(), QStringLiteral("CSV files (*.csv)"));
        QCOMPARE(dialog->acceptMode(), save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    }
    // Whatever chose the name, a bare one is written with ".csv".
    const QString bare = m_project->dir.filePath("rules");
    tools()->chooseFile = [bare](bool, const QString &) { return bare; };
    button("Btn_ExportCsv")->click();
    QVERIFY(QFileInfo::exists(bare + ".csv"));
    QVERIFY(!QFileInfo::exists(bare));
    // An existing suffix is kept, in any case and whatever it is, and an empty name stays empty.
    QCOMPARE(TableToolsWidget::completedCsvName("/p/rules.CSV"), QStringLiteral("/p/rules.CSV"));
    QCOMPARE(TableToolsWidget::completedCsvName("/p/rules.txt"), QStringLiteral("/p/rules.txt"));
    QCOMPARE(TableToolsWidget::completedCsvName("/p/rules"), QStringLiteral("/p/rules.csv"));
    QCOMPARE(TableToolsWidget::completedCsvName(QString()), QString());
    QVERIFY(m_messages.shown.isEmpty());
}

void TestRestServerTableToolsGui::screenshot()
{
    // Skipped unless VELMOR_SCREENSHOT_DIR names a folder for the pictures.
    const QString folder = qEnvironmentVariable("VELMOR_SCREENSHOT_DIR");
    if (folder.isEmpty())
        QSKIP("set VELMOR_SCREENSHOT_DIR to write the dialog picture");
    openDialog();
    // Placed at the top left so that the full-screen picture below shows it.
    m_dialog->move(0, 0);
    QVERIFY(typeCell(grid(), 4, Col::Endpoint, "api/data/pressure"));
    QVERIFY(pickCell(grid(), 4, Col::Method, "GET"));
    settle();
    QVERIFY(button("Btn_Undo")->isEnabled());
    // A short wait before the picture is taken, so that the dialog shows the edits just made.
    QTest::qWait(200);
    QVERIFY(m_dialog->grab().save(folder + "/rest_server_table_tools.png"));
    // Under a display server the whole screen too, for a look at it as shown.
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        QProcess::execute(QStringLiteral("import"),
                          {"-window", "root", folder + "/rest_server_table_tools_screen.png"});
}

QTEST_MAIN(TestRestServerTableToolsGui)
#include "test_rest_server_table_tools_gui.moc"
