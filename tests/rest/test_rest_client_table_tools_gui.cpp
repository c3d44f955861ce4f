/*
 * Drives the REST client editor and its headers and parameters dialog through their widgets, the
 * way a user would, and checks cell edits against the undo and redo buttons and keys. Before each
 * test, init builds a fresh project and copies the client table into the workspace's client file;
 * cleanup drops the project. The rules test edits, undoes and redoes, then cancels and reads the
 * file back. The headers test fills its dialog through prepare and checks the result through
 * entries().
 */
#include "app_context.h"
#include "grid_dialog_driver.h"
#include "http_rest_client.h"
#include "http_rest_client_dialog.h"
#include "http_rest_client_header_params_dialog.h"
#include "http_rest_client_tables.h"
#include "project_fixture.h"
#include "table_tools_widget.h"
#include "test_support.h"

#include <QMenu>
#include <QPushButton>
#include <QtTest>

#include <memory>

using namespace GridDialogDriver;
namespace Tables = HttpRestClientTables;

// Undo and redo in the REST client editor (rules of the selected client)
// and in its headers and parameters dialog.
class TestRestClientTableToolsGui : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void rulesUndoKeepsTheShownClient();
    void headersDialogUndoesItsCells();

private:
    RecordingMessages m_messages;
    std::unique_ptr<ProjectFixture> m_project;
    AppContext *m_ctx = nullptr;
};

void TestRestClientTableToolsGui::init()
{
    m_project = std::make_unique<ProjectFixture>(222, m_messages);
    QVERIFY(m_project->dir.isValid());
    m_ctx = &m_project->ctx;
    // Both tests start from this copy, and the rules test reads it back after Cancel.
    QVERIFY(
        m_project->copyData("tables/HTTP_REST_Client.xml", m_ctx->workspace.File_HTTP_REST_Client));
}

void TestRestClientTableToolsGui::cleanup()
{
    m_project.reset();
    m_ctx = nullptr;
}

void TestRestClientTableToolsGui::rulesUndoKeepsTheShownClient()
{
    TFHTTPREST_Client dialog(*m_ctx);
    dialog.show();
    // The window is made active and waited for so that the typed cells and key clicks reach it;
    // processEvents then clears what showing it queued.
    QApplication::setActiveWindow(&dialog);
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QCoreApplication::processEvents();
    auto *rules = dialog.findChild<StringGridView *>(QStringLiteral("ACG_Rules"));
    // The strip of this dialog, not the one of its headers dialog.
    auto *tools = dialog.findChild<TableToolsWidget *>(QStringLiteral("TableTools"),
                                                       Qt::FindDirectChildrenOnly);
    QVERIFY(rules && tools);
    auto *undo = tools->findChild<QPushButton *>(QStringLiteral("Btn_Undo"));
    auto *redo = tools->findChild<QPushButton *>(QStringLiteral("Btn_Redo"));
    QVERIFY(undo && redo);
    // Row 1 of the rules grid holds the first rule of the client shown when the editor opens.
    QCOMPARE(rules->tableModel()->cell(1, Tables::RulePath), QStringLiteral("/values"));
    QVERIFY(!undo->isEnabled());
    // Both tables of the client file are offered.
    auto *menu = tools->findChild<QMenu *>(QStringLiteral("Btn_ExportCsv_Menu"));
    QVERIFY(menu);
    QCOMPARE(menu->actions().size(), 2);

    // Each typed cell is its own history step, so the one undo below takes back only the row 3
    // path and leaves the row 2 mnemonic as typed.
    QVERIFY(typeCell(rules, 2, Tables::RuleMnemonic, "changed"));
    QCoreApplication::processEvents();
    QVERIFY(typeCell(rules, 3, Tables::RulePath, "/third"));
    QCoreApplication::processEvents();
    undo->click();
    QCOMPARE(rules->tableModel()->cell(3, Tables::RulePath), QString());
    QCOMPARE(rules->tableModel()->cell(2, Tables::RuleMnemonic), QStringLiteral("changed"));
    // An edit after an undo lands in the client shown.
    QVERIFY(typeCell(rules, 4, Tables::RuleTimeOut, "9"));
    QCoreApplication::processEvents();
    // The new edit drops what could have been redone, so Redo is off even though an undo was just
    // made.
    QVERIFY(!redo->isEnabled());
    // The two undos remove the row 4 timeout and then the row 2 mnemonic, returning it to the
    // file's "setpoint"; with the history empty, Undo turns off.
    undo->click();
    undo->click();
    QCOMPARE(rules->tableModel()->cell(2, Tables::RuleMnemonic), QStringLiteral("setpoint"));
    QVERIFY(!undo->isEnabled());
    // The redos replay both edits in order, ending with the timeout typed after the undo.
    redo->click();
    redo->click();
    QCOMPARE(rules->tableModel()->cell(4, Tables::RuleTimeOut), QStringLiteral("9"));
    dialog.findChild<QPushButton *>(QStringLiteral("Btn_Cancel"))->click();
    // Cancel keeps the file as it was.
    const HttpRestClientLoad load =
        Load_HTTP_REST_Client_Configuration(m_ctx->workspace.File_HTTP_REST_Client);
    // Grid row 2 is Rules_List[1], so rules map to grid rows offset by one.
    QCOMPARE(load.config.Clients_List[0].Rules_List[1].FMnemonic, QStringLiteral("setpoint"));
}

void TestRestClientTableToolsGui::headersDialogUndoesItsCells()
{
    TFHTTPREST_Client_Header_Params dialog(*m_ctx);
    // The dialog starts with one enabled Accept header, shown in grid row 1.
    dialog.prepare({{true, "Accept", "text/plain", ""}}, true);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QCoreApplication::processEvents();
    auto *grid = dialog.findChild<StringGridView *>(QStringLiteral("ACG"));
    auto *undo = dialog.findChild<QPushButton *>(QStringLiteral("Btn_Undo"));
    QVERIFY(grid && undo);
    QVERIFY(!dialog.findChild<QPushButton *>(QStringLiteral("Btn_ImportCsv"))->isVisible());
    QVERIFY(typeCell(grid, 1, Tables::HpValue, "application/json"));
    QCoreApplication::processEvents();
    QVERIFY(typeCell(grid, 2, Tables::HpKey, "X-Plant"));
    QCoreApplication::processEvents();
    // The shortcut goes to the dialog itself, not to the grid, so the dialog's own key handling is
    // what is tested.
    QTest::keyClick(&dialog, Qt::Key_Z, Qt::ControlModifier);
    // Undoing the key typed into row 2 also removes that entry, leaving only Accept.
    QCOMPARE(dialog.entries().size(), 1);
    QCOMPARE(dialog.entries()[0].FValue, QStringLiteral("application/json"));
    // The button undoes the earlier value edit, emptying the history.
    undo->click();
    QCOMPARE(dialog.entries()[0].FValue, QStringLiteral("text/plain"));
    QVERIFY(!undo->isEnabled());
    // Ctrl+Shift+Z redoes only the value edit, the first step undone.
    QTest::keyClick(&dialog, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(dialog.entries()[0].FValue, QStringLiteral("application/json"));
}

QTEST_MAIN(TestRestClientTableToolsGui)
#include "test_rest_client_table_tools_gui.moc"
