/*
 * Drives the HTTP/REST server dialog through its buttons, grid cells and keys, with
 * RecordingMessages answering and recording every message box. Each case gets a fresh temporary
 * workspace with an active project from init, and a new dialog whose rules file starts out missing
 * unless the case writes one first. Typing goes through GridDialogDriver helpers into the
 * StringGridView, and results are read back from the grid model, the dialog's rules, the recorded
 * messages and the saved file. cleanup deletes the watch object, the dialog, the context and the
 * folder in that order.
 */
#include "app_context.h"
#include "grid_dialog_driver.h"
#include "http_rest_server.h"
#include "http_rest_server_dialog.h"
#include "http_rest_server_table.h"
#include "screen_fit_widget.h"
#include "test_support.h"
#include "topic_template_dialog.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace GridDialogDriver;
using Col = HttpRestServerTable::Column;

// The REST server editor driven through its controls; message boxes are
// answered by RecordingMessages.
class TestHttpRestServerGui : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void userFillsRulesAndSeesThemBack();
    void okRefusedKeepsDialogOpen();
    void okRefusesTheSameRuleTwice();
    void rowButtons();
    void templateThroughTheTemplateDialog();
    void brokenFileAsksBeforeReplacing();
    void failedSaveKeepsDialogOpen();
    void screenshot();

private:
    void openDialog();
    // Looks up the rules grid by its object name on each call, so it finds the grid of the current
    // dialog.
    StringGridView *grid() const
    {
        return m_dialog->findChild<StringGridView *>(QStringLiteral("ACG_HTTP_REST"));
    }
    // Fails the running case with the button name when no push button has that object name.
    void click(const char *name)
    {
        auto *b = m_dialog->findChild<QPushButton *>(QLatin1String(name));
        QVERIFY2(b, name);
        b->click();
    }
    // Path of the rules file in the active project; most cases check whether it exists or what it
    // holds.
    QString file() const { return m_ctx->workspace.File_HTTP_REST_Server; }

    QTemporaryDir *m_dir = nullptr;
    RecordingMessages m_messages;
    AppContext *m_ctx = nullptr;
    TFHTTPREST_Server *m_dialog = nullptr;
    // Parent for the modal-dialog watchers set up by onNextModal; deleting it before the dialog
    // drops any watcher that never fired.
    QObject *m_watches = nullptr;
};

void TestHttpRestServerGui::init()
{
    m_dir = new QTemporaryDir;
    QVERIFY(m_dir->isValid());
    // Clears both the recorded messages and queued answers so one case's answers cannot leak into
    // the next.
    m_messages.clear();
    m_messages.answers.clear();
    m_watches = new QObject;
    m_ctx = new AppContext(103, m_messages);
    m_ctx->start(m_dir->path());
    // The project folder must exist before activateProject, so the rules file path has somewhere
    // to live.
    QDir().mkpath(m_ctx->workspace.projectFolder(QStringLiteral("Plant")));
    m_ctx->workspace.activateProject(QStringLiteral("Plant"));
    m_dialog = new TFHTTPREST_Server(*m_ctx);
}

void TestHttpRestServerGui::cleanup()
{
    // The dialog is built on the context, so it is deleted first; the temporary folder goes last,
    // after everything that uses its path.
    delete m_watches;
    delete m_dialog;
    delete m_ctx;
    delete m_dir;
    m_watches = nullptr;
    m_dialog = nullptr;
    m_ctx = nullptr;
    m_dir = nullptr;
}

void TestHttpRestServerGui::openDialog()
{
    m_dialog->show();
    QApplication::setActiveWindow(m_dialog);
    // Key clicks go to the active window, so the cases wait until the dialog really has focus.
    QVERIFY(QTest::qWaitForWindowActive(m_dialog));
}

void TestHttpRestServerGui::userFillsRulesAndSeesThemBack()
{
    openDialog();
    // The design width wherever the screen has room for it.
    QCOMPARE(m_dialog->width(), qMin(1150, ScreenFit::availableSize(m_dialog).width()));
    QCOMPARE(m_dialog->windowTitle(), QStringLiteral("Set HTTP/REST Access"));
    QCOMPARE(grid()->cellColumnWidth(Col::Template), 450);
    StringTableModel *table = grid()->tableModel();
    // Columns are the row number, Enable, Endpoint, Method, Template and Mnemonic; a new row is
    // enabled and otherwise empty.
    QCOMPARE(table->rowCells(1, 0), (QStringList{"1", "Y", "", "", "", ""}));

    QVERIFY(typeCell(grid(), 1, Col::Endpoint, "api/data/temperature"));
    QVERIFY(pickCell(grid(), 1, Col::Method, "GET"));
    QVERIFY(typeCell(grid(), 1, Col::Mnemonic, "Room"));
    // Row 2 stays empty; row 3 is a disabled rule, row 4 a POST rule.
    QVERIFY(typeCell(grid(), 3, Col::Endpoint, "old?rule"));
    grid()->setCurrentCell(3, Col::Enable);
    QTest::keyClick(grid(), Qt::Key_Space);
    QCOMPARE(table->cell(3, Col::Enable), QStringLiteral("N"));
    QVERIFY(typeCell(grid(), 4, Col::Endpoint, "api/set"));
    QVERIFY(pickCell(grid(), 4, Col::Method, "POST"));
    // The last cell is still being typed in when OK is pressed.
    QVERIFY(grid()->editCell(4, Col::Template));
    auto *edit = qobject_cast<QLineEdit *>(grid()->indexWidget(grid()->currentIndex()));
    QVERIFY(edit);
    QTest::keyClicks(edit, "$VALUE$");
    click("Btn_OK");
    QVERIFY2(m_messages.shown.isEmpty(), qPrintable(m_messages.texts().join('\n')));
    QVERIFY(!m_dialog->isVisible());

    const HttpRestServerLoad saved = Load_HTTP_REST_Server(file());
    QVERIFY(saved.error.isEmpty());
    QCOMPARE(saved.rules.table[0].fEndpoint, QStringLiteral("api/data/temperature"));
    // Row 2 was left empty and is not saved, so the disabled rule from row 3 is at index 1 and the
    // POST rule at index 2.
    QCOMPARE(saved.rules.table[1].fEnable, QStringLiteral("N"));
    QCOMPARE(saved.rules.table[2].fTemplate, QStringLiteral("$VALUE$"));
    QVERIFY(saved.rules.table[3].isBlank());

    openDialog();
    // On reopening, the rows come back compacted: the POST rule typed in row 4 now shows in row 3.
    QCOMPARE(table->rowCells(1, 1), (QStringList{"Y", "api/data/temperature", "GET", "", "Room"}));
    QCOMPARE(table->rowCells(3, 1), (QStringList{"Y", "api/set", "POST", "$VALUE$", ""}));
    // Cancel leaves the file as it was.
    const QByteArray before = TestSupport::readAll(file());
    QVERIFY(typeCell(grid(), 1, Col::Endpoint, "changed"));
    click("Btn_Cancel");
    QCOMPARE(TestSupport::readAll(file()), before);
}

void TestHttpRestServerGui::okRefusedKeepsDialogOpen()
{
    openDialog();
    QVERIFY(typeCell(grid(), 1, Col::Endpoint, "a"));
    QVERIFY(pickCell(grid(), 1, Col::Method, "GET"));
    // A blank row does not end the check: row 5 is still looked at.
    QVERIFY(typeCell(grid(), 5, Col::Endpoint, "api/data?id=1"));
    click("Btn_OK");
    QCOMPARE(m_messages.texts(), QStringList{"Error row 5!! Endpoints has invalid character"});
    QCOMPARE(m_messages.shown.first().icon, MessageSink::Icon::Error);
    QVERIFY(m_dialog->isVisible());
    // A refused OK writes nothing; the file was missing before and still is.
    QVERIFY(!QFileInfo::exists(file()));
    QCOMPARE(grid()->tableModel()->cell(5, Col::Endpoint), QStringLiteral("api/data?id=1"));
}

void TestHttpRestServerGui::okRefusesTheSameRuleTwice()
{
    openDialog();
    QVERIFY(typeCell(grid(), 1, Col::Endpoint, "api/data"));
    QVERIFY(pickCell(grid(), 1, Col::Method, "GET"));
    // Row 2 shares the endpoint but uses POST, so only rows 1 and 3 form a duplicate.
    QVERIFY(typeCell(grid(), 2, Col::Endpoint, "api/data"));
    QVERIFY(pickCell(grid(), 2, Col::Method, "POST"));
    QVERIFY(typeCell(grid(), 3, Col::Endpoint, "api/data"));
    QVERIFY(pickCell(grid(), 3, Col::Method, "GET"));
    click("Btn_OK");
    QCOMPARE(
        m_messages.texts(),
        QStringList{"Error rows 1 and 3!! Two enabled rules have the same Endpoint and Method"});
    QVERIFY(m_dialog->isVisible());
    QVERIFY(!QFileInfo::exists(file()));
    // Row 3 switched off: the device serves row 1, and OK saves.
    m_messages.clear();
    grid()->setCurrentCell(3, Col::Enable);
    // Space toggles the Enable check box of the current cell, disabling row 3.
    QTest::keyClick(grid(), Qt::Key_Space);
    click("Btn_OK");
    QVERIFY2(m_messages.shown.isEmpty(), qPrintable(m_messages.last()));
    QVERIFY(!m_dialog->isVisible());
    QVERIFY(QFileInfo::exists(file()));
}

void TestHttpRestServerGui::rowButtons()
{
    HttpRestServerRules rules;
    for (int i = 0; i < 3; ++i) {
        rules.table[i].fEndpoint = QStringLiteral("r%1").arg(i + 1);
        rules.table[i].fMethod = QStringLiteral("GET");
    }
    QVERIFY(Save_HTTP_REST_Server(rules, file()));
    openDialog();
    StringTableModel *table = grid()->tableModel();

    // Paste before a copy is refused.
    grid()->selectCellRow(2);
    click("Btn_PasteRow");
    // Entry 1302 is the message for Paste with nothing copied yet.
    QCOMPARE(m_messages.last(), m_ctx->language.at(1302));

    // Delete asks with the row number; No keeps the row.
    m_messages.clear();
    m_messages.answers = {MessageSink::Answer::No};
    click("Btn_DelRow");
    QCOMPARE(m_messages.last(), QStringLiteral("Are you sure to delete the Row number 2?"));
    QCOMPARE(table->cell(2, Col::Endpoint), QStringLiteral("r2"));
    // The queued No is used up, so this second question gets the recorder's default answer, taken
    // as Yes.
    click("Btn_DelRow"); // Yes
    QCOMPARE(table->cell(2, Col::Endpoint), QStringLiteral("r3"));

    // Insert makes an empty enabled row.
    click("Btn_InsRow");
    // Insert places an empty enabled row at the selected row, and "r3" moves down to row 3.
    QCOMPARE(table->rowCells(2, 1), (QStringList{"Y", "", "", "", ""}));
    QCOMPARE(table->cell(3, Col::Endpoint), QStringLiteral("r3"));

    // Copy row 1 into the empty row 2: no question.
    m_messages.clear();
    grid()->selectCellRow(1);
    click("Btn_CopyRow");
    QVERIFY(m_dialog->Do_Copy);
    grid()->selectCellRow(2);
    click("Btn_PasteRow");
    QVERIFY(m_messages.shown.isEmpty());
    // Table row 2 is index 1 of the dialog's rules.
    QCOMPARE(m_dialog->rules().table[1].fEndpoint, QStringLiteral("r1"));

    // A new showing forgets the copy.
    click("Btn_Cancel");
    openDialog();
    // Showing the dialog again clears Do_Copy, so a copy does not survive Cancel and reopen.
    QVERIFY(!m_dialog->Do_Copy);
}

void TestHttpRestServerGui::templateThroughTheTemplateDialog()
{
    openDialog();
    QVERIFY(typeCell(grid(), 2, Col::Template, "old"));
    bool ran = false;
    // Registers a handler for the next TFTopicTemplate modal; it must be set before the double
    // click, which opens that dialog and blocks until it closes.
    onNextModal<TFTopicTemplate>(
        m_watches,
        [](TFTopicTemplate *d) {
            auto *text = d->findChild<QPlainTextEdit *>(QStringLiteral("RE_TopicTemplate"));
            // The template dialog opens with the cell's current text, then writes the new text
            // back on OK.
            QCOMPARE(text->toPlainText(), QStringLiteral("old"));
            text->setPlainText(QStringLiteral("{\"v\":$VALUE$}"));
            d->findChild<QPushButton *>(QStringLiteral("Btn_OK"))->click();
        },
        &ran);
    doubleClickCell(grid(), 2, Col::Template);
    // Waits up to 5000 ms for the modal handler to run.
    QTRY_VERIFY_WITH_TIMEOUT(ran, 5000);
    QCOMPARE(m_dialog->rules().table[1].fTemplate, QStringLiteral("{\"v\":$VALUE$}"));
}

void TestHttpRestServerGui::brokenFileAsksBeforeReplacing()
{
    // Row 2 has no Method, Template or Mnemonic; the load error names Method, so Method is read
    // before Template.
    const QByteArray broken("<HTTP_REST_Server><row Enable=\"Y\" Endpoint=\"a\" Method=\"GET\" "
                            "Template=\"\" Mnemonic=\"\"/><row Enable=\"N\" Endpoint=\"b\"/>"
                            "</HTTP_REST_Server>");
    QVERIFY(TestSupport::writeAll(file(), broken));
    openDialog();
    // Opening reports the broken file once and still shows the row read before the error.
    QCOMPARE(m_messages.shown.size(), 1);
    QVERIFY(m_messages.last().contains(QStringLiteral("\"Method\" in row 2")));
    QCOMPARE(grid()->tableModel()->cell(1, Col::Endpoint), QStringLiteral("a"));

    m_messages.clear();
    m_messages.answers = {MessageSink::Answer::No};
    click("Btn_OK");
    QCOMPARE(m_messages.shown.size(), 1);
    // OK over a broken file asks Yes/No before replacing it; No keeps the dialog open and the file
    // byte for byte.
    QCOMPARE(m_messages.shown.first().buttons, MessageSink::Buttons::YesNo);
    QVERIFY(m_dialog->isVisible());
    QCOMPARE(TestSupport::readAll(file()), broken);
    // With no queued answer the question gets Yes, the file is replaced, and it then loads without
    // error.
    click("Btn_OK"); // Yes
    QVERIFY(!m_dialog->isVisible());
    QVERIFY(Load_HTTP_REST_Server(file()).error.isEmpty());
}

void TestHttpRestServerGui::failedSaveKeepsDialogOpen()
{
    // A folder where the file should be: it cannot be read (said at once)
    // nor replaced (said after the question whether to replace it).
    QVERIFY(QDir().mkpath(file()));
    openDialog();
    QCOMPARE(m_messages.shown.size(), 1);
    click("Btn_OK");
    // Three messages in all: the read error on opening, the Yes/No question, then the write error.
    QCOMPARE(m_messages.shown.size(), 3);
    QCOMPARE(m_messages.shown[1].buttons, MessageSink::Buttons::YesNo);
    QVERIFY(m_messages.last().startsWith(QStringLiteral("Cannot write")));
    QVERIFY(m_dialog->isVisible());
}

void TestHttpRestServerGui::screenshot()
{
    const QString folder = qEnvironmentVariable("VELMOR_SCREENSHOT_DIR");
    // Skipped unless the environment variable names a folder for the picture.
    if (folder.isEmpty())
        QSKIP("set VELMOR_SCREENSHOT_DIR to write the dialog picture");
    HttpRestServerRules rules;
    // Each entry is Enable, Endpoint, Method and Template; the third rule is disabled so the
    // picture shows both states.
    const char *rows[][4] = {{"Y", "api/data/temperature", "GET", "{\"t\":$VALUE$}"},
                             {"Y", "api/data/pressure", "GET", "{\"p\":$VALUE$}"},
                             {"N", "api/setpoint", "POST", "$VALUE$"}};
    for (int i = 0; i < 3; ++i) {
        rules.table[i].fEnable = QLatin1String(rows[i][0]);
        rules.table[i].fEndpoint = QLatin1String(rows[i][1]);
        rules.table[i].fMethod = QLatin1String(rows[i][2]);
        rules.table[i].fTemplate = QLatin1String(rows[i][3]);
        rules.table[i].fMnemonic = QStringLiteral("Line %1").arg(i + 1);
    }
    QVERIFY(Save_HTTP_REST_Server(rules, file()));
    m_dialog->show();
    // Waits only for the window to be exposed, not active, because nothing is typed before grab.
    QVERIFY(QTest::qWaitForWindowExposed(m_dialog));
    QVERIFY(m_dialog->grab().save(folder + "/rest_server.png"));
}

QTEST_MAIN(TestHttpRestServerGui)
#include "test_http_rest_server_gui.moc"
