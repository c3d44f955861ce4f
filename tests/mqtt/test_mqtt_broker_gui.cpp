/*
 * Drives the MQTT broker dialog through its named child controls and checks the grid models, the
 * dialog's configuration(), the recorded messages and the file that OK writes. Each slot starts
 * with a fresh temporary folder, an AppContext that reports to a RecordingMessages sink, an active
 * "Plant" project and a new dialog. cleanup deletes them all again. Cells are typed, picked and
 * clicked through the GridDriver helpers, and buttons are clicked by object name. Any question the
 * dialog asks is answered from the queue in m_messages.answers, which each test fills just before
 * the click that triggers the question.
 */
#include "app_context.h"
#include "grid_driver.h"
#include "mqtt_broker.h"
#include "mqtt_broker_dialog.h"
#include "mqtt_broker_tables.h"
#include "screen_fit_widget.h"
#include "test_support.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace GridDriver;
using namespace MqttBrokerTables;

// The broker editor driven through its controls; message boxes are
// answered by RecordingMessages.
class TestMqttBrokerGui : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void userBuildsUsersAndRulesAndSeesThemBack();
    void typedCellGoesToTheUserShown();
    void userButtonsRefuse();
    void deleteRowAsks();
    void okRefusedKeepsDialogOpen();
    void failedLoadAsksBeforeReplacing();
    void failedSaveKeepsDialogOpen();
    void boxesShowTheSelectedUser();
    void cancelAsksBeforeDroppingChanges();
    void okCancelSitRight();
    void screenshot();

private:
    void openDialog();
    // Looks a control up by object name and logs the name of any control it cannot find. Callers
    // such as click use the result without a check.
    template <class T> T *find(const char *name) const
    {
        T *w = m_dialog->findChild<T *>(QLatin1String(name));
        if (!w)
            qWarning("control %s not found", name);
        return w;
    }
    StringGridView *users() const { return find<StringGridView>("ACG_Users"); }
    StringGridView *topics() const { return find<StringGridView>("ACG_UserTopics"); }
    void click(const char *button) { find<QPushButton>(button)->click(); }
    void addUser(const QString &name, const QString &password);
    // Reads the broker file again from disk, so it shows only what OK wrote and not the dialog's
    // unsaved state.
    MqttBrokerConfig saved() const
    {
        return Load_MQTT_Broker_Configuration(m_ctx->workspace.File_MQTTBroker).config;
    }

    // Owned by the test: created in init and deleted in cleanup.
    QTemporaryDir *m_dir = nullptr;
    // Collects every message shown and hands out the queued answers in order.
    RecordingMessages m_messages;
    AppContext *m_ctx = nullptr;
    TFMQTT_Broker *m_dialog = nullptr;
};

void TestMqttBrokerGui::init()
{
    m_dir = new QTemporaryDir;
    // Both the shown messages and the queued answers are cleared, so each test starts with no
    // history and no pending answers.
    m_messages.clear();
    m_messages.answers.clear();
    m_ctx = new AppContext(0, m_messages);
    m_ctx->start(m_dir->path());
    // The project folder must exist before activateProject can select it.
    QDir().mkpath(m_ctx->workspace.projectFolder(QStringLiteral("Plant")));
    m_ctx->workspace.activateProject(QStringLiteral("Plant"));
    // The dialog takes the context by reference, so it must not outlive m_ctx.
    m_dialog = new TFMQTT_Broker(*m_ctx);
}

void TestMqttBrokerGui::cleanup()
{
    // Deleted in reverse order of creation: the dialog before the context it refers to, and the
    // context before the folder it works in.
    delete m_dialog;
    delete m_ctx;
    delete m_dir;
    m_dialog = nullptr;
    m_ctx = nullptr;
    m_dir = nullptr;
}

void TestMqttBrokerGui::openDialog()
{
    m_dialog->show();
    // The dialog must be the active window for key clicks such as Escape and Down to reach it. A
    // failing QVERIFY here returns only from this helper.
    QApplication::setActiveWindow(m_dialog);
    QVERIFY(QTest::qWaitForWindowActive(m_dialog));
}

void TestMqttBrokerGui::addUser(const QString &name, const QString &password)
{
    auto *userName = find<QLineEdit>("EUserName");
    auto *pass = find<QLineEdit>("EPassword");
    // Both boxes are cleared first so that keyClicks replaces their text instead of appending to
    // it. Add then reads the two boxes.
    userName->clear();
    pass->clear();
    QTest::keyClicks(userName, name);
    QTest::keyClicks(pass, password);
    click("Btn_User_Add");
}

void TestMqttBrokerGui::userBuildsUsersAndRulesAndSeesThemBack()
{
    openDialog();
    QCOMPARE(m_dialog->windowTitle(), QStringLiteral("MQTT Broker"));
    // The design size wherever the screen has room for it.
    QCOMPARE(m_dialog->size(), QSize(1150, 560)
                                   .boundedTo(ScreenFit::availableSize(m_dialog))
                                   .expandedTo(m_dialog->minimumSize()));
    // Row 1 is the anonymous user, with columns for number, enable, name, password and mnemonic.
    // Its name and password are empty.
    QCOMPARE(users()->tableModel()->rowCells(1, 0),
             (QStringList{"1", "Y", "", "", "Anonymous Access"}));
    QCOMPARE(topics()->tableModel()->rows(), 513);
    QCOMPARE(find<QLabel>("LTopics_User")->text(), QStringLiteral("User Name : Anonymous"));

    // A rule for anonymous clients.
    typeCell(topics(), 1, TopicText, "plant/status");
    pickCell(topics(), 1, TopicAccess, "Read");

    // A successful Add shows no message, selects the new user at row 2 and switches the topic grid
    // to that user's empty rules.
    addUser("Bob", "secret");
    QVERIFY(m_messages.shown.isEmpty());
    QCOMPARE(users()->currentCellRow(), 2);
    QCOMPARE(find<QLabel>("LTopics_User")->text(), QStringLiteral("User Name : Bob"));
    QCOMPARE(topics()->tableModel()->cell(1, TopicText), QString());
    typeCell(topics(), 1, TopicText, "plant/$VALUE$/set");
    pickCell(topics(), 1, TopicAccess, "ReadWrite");
    typeCell(topics(), 3, TopicText, "plant/alarms");
    pickCell(topics(), 3, TopicAccess, "Write");
    // Clicking the enable cell turns the rule's "Y" into "N".
    clickCell(topics(), 3, TopicEnable); // disabled rule
    typeCell(users(), 2, UserMnemonic, "operator");

    // Back on the anonymous user its rule is still there.
    clickCell(users(), 1, UserN + 1);
    QCOMPARE(topics()->tableModel()->cell(1, TopicText), QStringLiteral("plant/status"));
    QVERIFY(find<QLineEdit>("EUserName")->text().isEmpty());

    click("Btn_OK");
    QVERIFY2(m_messages.shown.isEmpty(), qPrintable(m_messages.last()));
    QVERIFY(!m_dialog->isVisible());
    const MqttBrokerConfig c = saved();
    // UserList holds the anonymous user at index 0 and Bob at index 1, so grid row r maps to
    // UserList[r - 1].
    QCOMPARE(c.UserList.size(), 2);
    QCOMPARE(c.UserList[1].fUserName, QStringLiteral("Bob"));
    QCOMPARE(c.UserList[1].fMnemonic, QStringLiteral("operator"));
    const QVector<TTopic> bob = c.UserList[1].rules();
    QCOMPARE(bob.size(), 2); // the blank row 2 is skipped
    QCOMPARE(bob[1].fTopic, QStringLiteral("plant/alarms"));
    // bob[1] is the rule from grid row 3: blank rows are dropped, so the indices close up.
    QVERIFY(!bob[1].fEnable);

    // Reopened: everything is back.
    openDialog();
    // The password appears in plain text in the users grid after reloading.
    QCOMPARE(users()->tableModel()->rowCells(2, 0),
             (QStringList{"2", "Y", "Bob", "secret", "operator"}));
    users()->selectCellRow(2);
    QCOMPARE(find<QLineEdit>("EUserName")->text(), QStringLiteral("Bob"));
    QCOMPARE(find<QLineEdit>("EPassword")->text(), QStringLiteral("secret"));
    QCOMPARE(topics()->tableModel()->rowCells(2, 0),
             (QStringList{"2", "N", "plant/alarms", "Write", ""}));
}

void TestMqttBrokerGui::typedCellGoesToTheUserShown()
{
    openDialog();
    addUser("Ann", "a");
    addUser("Bob", "b");
    users()->selectCellRow(2);
    // A cell still open when the selection moves by key belongs to Ann.
    QVERIFY(startTyping(topics(), 1, TopicText, "ann/topic"));
    users()->setFocus();
    users()->setCurrentCell(2, UserMnemonic);
    // Moving the selection from Ann at row 2 to Bob at row 3 commits the open text to Ann, so
    // Bob's grid then shows row 1 empty.
    QTest::keyClick(users(), Qt::Key_Down);
    QCOMPARE(users()->currentCellRow(), 3);
    QCOMPARE(topics()->tableModel()->cell(1, TopicText), QString());
    // And one open when a button is pressed belongs to Bob.
    QVERIFY(startTyping(topics(), 1, TopicText, "bob/topic"));
    pickCell(topics(), 1, TopicAccess, "Read");
    QVERIFY(startTyping(topics(), 2, TopicText, "bob/second"));
    click("Btn_User_Modify"); // refused (empty password is not the point): still commits
    // UserList[1] is Ann and UserList[2] is Bob.
    QCOMPARE(m_dialog->configuration().UserList[1].rules().first().fTopic,
             QStringLiteral("ann/topic"));
    // Bob has two rules: row 1, already committed by the access pick, and row 2, committed when
    // the button was pressed.
    QCOMPARE(m_dialog->configuration().UserList[2].rules().size(), 2);
    QCOMPARE(m_dialog->configuration().UserList[2].rules()[1].fTopic, QStringLiteral("bob/second"));
}

void TestMqttBrokerGui::boxesShowTheSelectedUser()
{
    openDialog();
    auto *name = find<QLineEdit>("EUserName");
    auto *password = find<QLineEdit>("EPassword");
    // Maps the selected grid row to its user. Rows below 2 are the anonymous user, whose name is
    // empty.
    auto shownUser = [this] {
        const int row = users()->currentCellRow();
        return row >= 2 ? m_dialog->configuration().UserList[row - 1].fUserName : QString();
    };
    // Each Add its own step of the history.
    addUser("Ann", "a");
    QCoreApplication::processEvents();
    addUser("Bob", "b");
    QCoreApplication::processEvents();
    // After the two Adds, Ann is at row 3? No: Ann is at row 2 and Bob, added last, is selected at
    // row 3.
    QCOMPARE(users()->currentCellRow(), 3);

    // A refused Add leaves what was typed, to be corrected.
    addUser("Ann", "other");
    QCOMPARE(m_messages.last(), QStringLiteral("Error!! User Name already present"));
    QCOMPARE(name->text(), QStringLiteral("Ann"));
    QCOMPARE(password->text(), QStringLiteral("other"));

    // Undo of the last Add: the boxes show the user now selected, so Modify
    // changes the user the boxes show.
    QCoreApplication::processEvents();
    click("Btn_Undo");
    QCOMPARE(m_dialog->configuration().UserList.size(), 2);
    // The test does not fix which row the selection lands on after Undo, so the checks compare
    // against whichever user shownUser reports.
    QVERIFY(users()->currentCellRow() >= 1);
    QCOMPARE(name->text(), shownUser());
    // The label ends with the selected user's name, or with "Anonymous" when no named user is
    // selected.
    QCOMPARE(find<QLabel>("LTopics_User")
                 ->text()
                 .endsWith(shownUser().isEmpty() ? "Anonymous" : shownUser()),
             true);
    users()->selectCellRow(2);
    QCOMPARE(name->text(), QStringLiteral("Ann"));
    password->setText(QStringLiteral("a2"));
    click("Btn_User_Modify");
    QCOMPARE(m_dialog->configuration().UserList[1].fUserName, QStringLiteral("Ann"));
    QCOMPARE(m_dialog->configuration().UserList[1].fPassword, QStringLiteral("a2"));
    // Redo brings Bob back, and the boxes follow again.
    QCoreApplication::processEvents();
    click("Btn_Undo");
    click("Btn_Redo");
    // After Undo and Redo the name box again matches the user the selection lands on.
    QCOMPARE(name->text(), shownUser());
}

void TestMqttBrokerGui::cancelAsksBeforeDroppingChanges()
{
    // Unchanged: Cancel closes without a question.
    openDialog();
    click("Btn_Cancel");
    QVERIFY(!m_dialog->isVisible());
    QVERIFY(m_messages.shown.isEmpty());

    openDialog();
    addUser("Ann", "a");
    QCoreApplication::processEvents();
    // A single queued No answers the question that Cancel asks.
    m_messages.answers = {MessageSink::Answer::No};
    click("Btn_Cancel");
    QCOMPARE(m_messages.shown.size(), 1);
    QCOMPARE(m_messages.shown[0].buttons, MessageSink::Buttons::YesNo);
    // The question text is the Cancel button's tooltip followed by '?'.
    QCOMPARE(m_messages.last(), find<QPushButton>("Btn_Cancel")->toolTip() + QLatin1Char('?'));
    QVERIFY(m_dialog->isVisible()); // No: the edits stay
    QCOMPARE(m_dialog->configuration().UserList.size(), 2);
    // Escape asks the same; Yes drops the edits.
    m_messages.answers = {MessageSink::Answer::Yes};
    QTest::keyClick(m_dialog, Qt::Key_Escape);
    QVERIFY(!m_dialog->isVisible());
    QCOMPARE(m_messages.shown.size(), 2);
    // Yes drops the edits without saving, so no broker file is written.
    QVERIFY(!QFile::exists(m_ctx->workspace.File_MQTTBroker));

    // An edit undone is no change.
    openDialog();
    // Cleared so that the check at the end counts only this round's messages.
    m_messages.clear();
    addUser("Ann", "a");
    QCoreApplication::processEvents();
    // Undoing the only edit returns the dialog to its unchanged state, so Cancel closes without
    // asking.
    click("Btn_Undo");
    click("Btn_Cancel");
    QVERIFY(!m_dialog->isVisible());
    QVERIFY(m_messages.shown.isEmpty());
}

void TestMqttBrokerGui::okCancelSitRight()
{
    // OK and Cancel at the right edge, beside each other; the row buttons
    // on the left.
    openDialog();
    auto *ok = find<QPushButton>("Btn_OK");
    auto *cancel = find<QPushButton>("Btn_Cancel");
    auto *insert = find<QPushButton>("Btn_Insert_Row");
    // Gap between the dialog's right edge and the rightmost of the two buttons. geometry().right()
    // is x + width - 1.
    const int right = m_dialog->width() - qMax(ok->geometry().right(), cancel->geometry().right());
    QVERIFY2(right < 20, qPrintable(QString::number(right)));
    QVERIFY(insert->x() < qMin(ok->x(), cancel->x()));
    QCOMPARE(ok->y(), cancel->y());
}

void TestMqttBrokerGui::userButtonsRefuse()
{
    openDialog();
    // An empty password is refused just like an empty name.
    addUser("bob", "");
    QCOMPARE(m_messages.last(), QStringLiteral("Error!! User Name and Password cannot be empty"));
    addUser("bob", "x");
    // Names are case-sensitive, so "Bob" is accepted next to "bob", while the second "bob" is
    // refused.
    addUser("Bob", "y"); // names are case-sensitive
    addUser("bob", "z");
    QCOMPARE(m_messages.last(), QStringLiteral("Error!! User Name already present"));
    // Row 0 plus the anonymous user, bob and Bob.
    QCOMPARE(users()->tableModel()->rows(), 4);
    users()->selectCellRow(1);
    click("Btn_User_Delete");
    QCOMPARE(m_messages.last(), QStringLiteral("Error!! Anonymous User cannot be Delete"));
    // With the anonymous row selected, Modify is refused.
    click("Btn_User_Modify");
    QCOMPARE(m_messages.last(), QStringLiteral("Error!! Select a User/Password before Modify"));
    users()->selectCellRow(2);
    // Selecting row 2 puts bob's password "x" in the box, and keyClicks appends to it, giving
    // "x2".
    QTest::keyClicks(find<QLineEdit>("EPassword"), "2");
    click("Btn_User_Modify");
    QCOMPARE(users()->tableModel()->cell(2, UserPassword), QStringLiteral("x2"));
    // Delete asks no question here; bob's row goes and Bob moves up to row 2.
    click("Btn_User_Delete");
    QCOMPARE(users()->tableModel()->rows(), 3);
    QCOMPARE(users()->tableModel()->cell(2, UserName), QStringLiteral("Bob"));
    // Four messages in all: the empty-password error, the duplicate error, the anonymous-delete
    // error and the Modify error. A successful Modify or Delete adds none.
    QCOMPARE(m_messages.shown.size(), 4);
}

void TestMqttBrokerGui::deleteRowAsks()
{
    openDialog();
    typeCell(topics(), 1, TopicText, "a");
    typeCell(topics(), 2, TopicText, "b");
    // Row 5 holds no topic, so Delete is refused with a message instead of a question.
    topics()->setCurrentCell(5, TopicText);
    click("Btn_Delete_Row");
    QCOMPARE(m_messages.last(), QStringLiteral("Select a Valid Topic"));
    topics()->setCurrentCell(1, TopicText);
    m_messages.answers = {MessageSink::Answer::No};
    click("Btn_Delete_Row");
    QCOMPARE(m_messages.last(), QStringLiteral("Do you want to delete the selected topic?"));
    QCOMPARE(topics()->tableModel()->cell(1, TopicText), QStringLiteral("a"));
    m_messages.answers = {MessageSink::Answer::Yes};
    // Yes deletes row 1, and "b" moves up into it.
    click("Btn_Delete_Row");
    QCOMPARE(topics()->tableModel()->cell(1, TopicText), QStringLiteral("b"));
    // Insert, copy and paste go through the shared row helpers.
    topics()->setCurrentCell(1, TopicText);
    click("Btn_Insert_Row");
    // rowCells without a start column omits the number column. The inserted row is enabled and
    // blank, and it pushes "b" down to row 2.
    QCOMPARE(topics()->tableModel()->rowCells(1), (QStringList{"Y", "", "", ""}));
    QCOMPARE(topics()->tableModel()->cell(2, TopicText), QStringLiteral("b"));
    topics()->setCurrentCell(2, TopicText);
    click("Btn_Copy_Row");
    // Copy only records the row and sets Do_Copy; Paste then overwrites the current row with it.
    QVERIFY(m_dialog->Do_Copy);
    topics()->setCurrentCell(1, TopicText);
    click("Btn_Paste_Row");
    QCOMPARE(topics()->tableModel()->cell(1, TopicText), QStringLiteral("b"));
}

void TestMqttBrokerGui::okRefusedKeepsDialogOpen()
{
    openDialog();
    typeCell(topics(), 1, TopicText, "ok");
    pickCell(topics(), 1, TopicAccess, "Deny");
    // "$VALUE" without its closing '$' is rejected. The message shows an empty user name for the
    // anonymous user and names grid row 4.
    typeCell(topics(), 4, TopicText, "bad/$VALUE");
    click("Btn_OK");
    QCOMPARE(m_messages.last(), QStringLiteral("User :  - Row Number : 4 - Error in Topic"));
    QVERIFY(m_dialog->isVisible());
    QVERIFY(!QFileInfo::exists(m_ctx->workspace.File_MQTTBroker));
    // The corrected topic passes, but the row still has no access type, so OK refuses again.
    typeCell(topics(), 4, TopicText, "good/$VALUE$");
    click("Btn_OK");
    QCOMPARE(m_messages.last(), QStringLiteral("User :  - Row Number : 4 - Select an Access Type"));
    click("Btn_Cancel");
    // None of the refused OKs and no Cancel writes the file.
    QVERIFY(!QFileInfo::exists(m_ctx->workspace.File_MQTTBroker));
}

void TestMqttBrokerGui::failedLoadAsksBeforeReplacing()
{
    // The first user has no UserName or Password attributes, so loading reports an error that
    // mentions Password.
    const QByteArray broken =
        "<MQTT_Users_Topics><MQTT_Users><MQTT_User><MQTT_Topics/></MQTT_User>"
        "<MQTT_User Enable=\"TRUE\" UserName=\"u\"><MQTT_Topics/></MQTT_User></MQTT_Users>"
        "</MQTT_Users_Topics>";
    TestSupport::writeAll(m_ctx->workspace.File_MQTTBroker, broken);
    openDialog();
    // The load error appears as soon as the dialog is shown.
    QCOMPARE(m_messages.shown.size(), 1);
    QVERIFY(m_messages.last().contains("Password"));
    m_messages.answers = {MessageSink::Answer::No};
    // OK first asks whether to replace the file that failed to load. No leaves the file untouched
    // byte for byte and keeps the dialog open.
    click("Btn_OK");
    QCOMPARE(m_messages.last(), m_ctx->language.at(1306));
    QVERIFY(m_dialog->isVisible());
    QCOMPARE(TestSupport::readAll(m_ctx->workspace.File_MQTTBroker), broken);
    m_messages.answers = {MessageSink::Answer::Yes};
    click("Btn_OK");
    QVERIFY(!m_dialog->isVisible());
    // Yes replaces it with a file that loads without error.
    QVERIFY(Load_MQTT_Broker_Configuration(m_ctx->workspace.File_MQTTBroker).error.isEmpty());
}

void TestMqttBrokerGui::failedSaveKeepsDialogOpen()
{
    // A folder where the file should be: it cannot be read (so replacing it
    // is asked first) and the write fails.
    QDir().mkpath(m_ctx->workspace.File_MQTTBroker);
    openDialog();
    // Clears the load error from opening, so the count below covers OK only: the replace question,
    // then the write error.
    m_messages.clear();
    click("Btn_OK");
    QCOMPARE(m_messages.shown.size(), 2);
    QCOMPARE(m_messages.shown[0].text, m_ctx->language.at(1306));
    QVERIFY(m_messages.last().startsWith("Cannot write"));
    QVERIFY(m_dialog->isVisible());
}

void TestMqttBrokerGui::screenshot()
{
    // Skipped unless the environment variable names a folder for the pictures.
    const QString folder = qEnvironmentVariable("VELMOR_SCREENSHOT_DIR");
    if (folder.isEmpty())
        QSKIP("set VELMOR_SCREENSHOT_DIR to write the dialog picture");
    // The pictures of the MQTT Broker build and of the PROFINET / MQTT Broker build.
    for (int type : {0, 23}) {
        // Replaces the dialog and context made by init. cleanup deletes the last pair.
        delete m_dialog;
        delete m_ctx;
        m_ctx = new AppContext(type, m_messages);
        m_ctx->start(m_dir->path());
        // The "Plant" folder made by init already exists under the same temporary path.
        m_ctx->workspace.activateProject(QStringLiteral("Plant"));
        m_dialog = new TFMQTT_Broker(*m_ctx);
        // The sample file is written after the dialog is built but before it is shown, which is
        // when the tests above see the file loaded.
        QVERIFY(TestSupport::writeAll(
            m_ctx->workspace.File_MQTTBroker,
            TestSupport::readAll(TestSupport::dataPath("mqtt/MQTTBroker.xml"))));
        m_dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_dialog));
        // Selects row 2 so that the picture shows that user's rules instead of the anonymous
        // user's.
        users()->selectCellRow(2);
        QVERIFY(m_dialog->grab().save(folder + QStringLiteral("/mqtt_broker_%1.png").arg(type)));
        m_dialog->hide();
    }
}

QTEST_MAIN(TestMqttBrokerGui)
#include "test_mqtt_broker_gui.moc"
