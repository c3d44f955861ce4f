/*
 * Checks undo, redo and CSV import of topics in the MQTT broker dialog, whose users grid selects
 * which rules the topics grid shows. Each slot builds a ProjectFixture that owns the temporary
 * folder and the context, copies the sample broker file into the workspace, and creates the
 * dialog, which loads the file when shown. The history and the import menu belong to the
 * TableToolsWidget named "TableTools". File choosing is replaced by a lambda, so no file dialog
 * opens.
 */
#include "app_context.h"
#include "grid_driver.h"
#include "mqtt_broker.h"
#include "mqtt_broker_dialog.h"
#include "mqtt_broker_tables.h"
#include "project_fixture.h"
#include "table_tools_widget.h"
#include "test_support.h"

#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QtTest>

#include <memory>

using namespace GridDriver;
using namespace MqttBrokerTables;

// Undo, redo and CSV import in an editor with a master table (the users)
// and a detail table (the topics of the selected user).
class TestMqttBrokerTableToolsGui : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void undoFollowsTheUserTheEditWasMadeFor();
    void importThroughTheTablesMenu();

private:
    void openDialog()
    {
        m_dialog->show();
        QApplication::setActiveWindow(m_dialog);
        QVERIFY(QTest::qWaitForWindowActive(m_dialog));
        QCoreApplication::processEvents();
    }
    template <class T> T *find(const char *name) const
    {
        // Unlike the helper in the other test, this one gives no warning and just returns null for
        // a missing name.
        return m_dialog->findChild<T *>(QLatin1String(name));
    }
    StringGridView *users() const { return find<StringGridView>("ACG_Users"); }
    StringGridView *topics() const { return find<StringGridView>("ACG_UserTopics"); }
    TableToolsWidget *tools() const { return find<TableToolsWidget>("TableTools"); }
    // Lets queued events run between the steps of a test.
    void settle() { QCoreApplication::processEvents(); }

    RecordingMessages m_messages;
    // m_ctx points into this fixture, so it is valid only while the fixture lives.
    std::unique_ptr<ProjectFixture> m_project;
    AppContext *m_ctx = nullptr;
    TFMQTT_Broker *m_dialog = nullptr;
};

void TestMqttBrokerTableToolsGui::init()
{
    m_project = std::make_unique<ProjectFixture>(9, m_messages);
    QVERIFY(m_project->dir.isValid());
    m_ctx = &m_project->ctx;
    QVERIFY(m_project->copyData("mqtt/MQTTBroker.xml", m_ctx->workspace.File_MQTTBroker));
    m_dialog = new TFMQTT_Broker(*m_ctx);
}

void TestMqttBrokerTableToolsGui::cleanup()
{
    // The dialog is deleted before the fixture, whose context it refers to.
    delete m_dialog;
    m_project.reset();
    m_dialog = nullptr;
    m_ctx = nullptr;
}

void TestMqttBrokerTableToolsGui::undoFollowsTheUserTheEditWasMadeFor()
{
    openDialog();
    StringTableModel *t = topics()->tableModel();
    // Bob's third rule, then a look at the anonymous user's rules.
    clickCell(users(), 2, UserName);
    QCOMPARE(t->cell(1, TopicText), QStringLiteral("plant/$VALUE$/set"));
    typeCell(topics(), 3, TopicText, "plant/extra");
    settle();
    clickCell(users(), 1, UserName);
    settle();
    QCOMPARE(t->cell(1, TopicText), QStringLiteral("plant/status"));
    // Showing another user's rules is no edit.
    QCOMPARE(tools()->history().undoCount(), 1);

    // A user added with the user buttons is a step too.
    find<QLineEdit>("EUserName")->setText(QStringLiteral("Carol"));
    find<QLineEdit>("EPassword")->setText(QStringLiteral("pw"));
    find<QPushButton>("Btn_User_Add")->click();
    settle();
    // Row 0 plus three users from the sample file and Carol.
    QCOMPARE(users()->tableModel()->rows(), 5);
    QCOMPARE(tools()->history().undoCount(), 2);

    find<QPushButton>("Btn_Undo")->click();
    QCOMPARE(users()->tableModel()->rows(), 4);
    // The second Undo removes "plant/extra" from Bob even though the anonymous user is shown at
    // that moment.
    find<QPushButton>("Btn_Undo")->click();
    clickCell(users(), 2, UserName);
    QCOMPARE(t->cell(3, TopicText), QString());
    QCOMPARE(t->cell(2, TopicText), QStringLiteral("plant/alarms"));
    // Redo restores the rule while Bob is shown.
    find<QPushButton>("Btn_Redo")->click();
    QCOMPARE(t->cell(3, TopicText), QStringLiteral("plant/extra"));
    // An access type is needed or OK refuses the rule.
    pickCell(topics(), 3, TopicAccess, "Read");

    find<QPushButton>("Btn_OK")->click();
    QVERIFY2(!m_dialog->isVisible(), qPrintable(m_messages.last()));
    const MqttBrokerConfig saved =
        Load_MQTT_Broker_Configuration(m_ctx->workspace.File_MQTTBroker).config;
    QCOMPARE(saved.UserList.size(), 3);
    // UserList[1] is Bob, saved with the redone third rule.
    QCOMPARE(saved.UserList[1].rules().size(), 3);
    QCOMPARE(saved.UserList[1].rules()[2].fTopic, QStringLiteral("plant/extra"));
}

void TestMqttBrokerTableToolsGui::importThroughTheTablesMenu()
{
    openDialog();
    auto *menu = find<QMenu>("Btn_ImportCsv_Menu");
    QVERIFY(menu);
    QCOMPARE(menu->actions().size(), 2);
    // The second of the two import actions targets the topics table.
    QCOMPARE(menu->actions()[1]->text(), QStringLiteral("MQTT broker topics"));
    const QString csv = m_project->dir.filePath("topics.csv");
    // Opening a file returns the CSV path, and saving gets an empty path.
    tools()->chooseFile = [csv](bool save, const QString &) { return save ? QString() : csv; };
    // An empty User column goes to the anonymous user. Lowercase "bob" lands on grid row 3 and not
    // on Bob at row 2.
    QVERIFY(TestSupport::writeAll(csv, "User,Enable,Topic,AccessType,Mnemonic\r\n"
                                       ",TRUE,a/b,Read,\r\n"
                                       "bob,FALSE,c/d,Deny,x\r\n"));
    // Yes answers the question before replacing the rows.
    m_messages.answers = {MessageSink::Answer::Yes};
    menu->actions()[1]->trigger();
    QCOMPARE(m_messages.shown.size(), 1);
    // All four rules across the users are replaced by the file's two rows.
    QVERIFY2(m_messages.last().contains("The 4 row(s) of MQTT broker topics replaced by the "
                                        "2 row(s) of the file."),
             qPrintable(m_messages.last()));
    StringTableModel *t = topics()->tableModel();
    clickCell(users(), 1, UserName);
    QCOMPARE(t->cell(1, TopicText), QStringLiteral("a/b"));
    QCOMPARE(t->cell(2, TopicText), QString());
    clickCell(users(), 3, UserName);
    QCOMPARE(t->cell(1, TopicText), QStringLiteral("c/d"));
    clickCell(users(), 2, UserName);
    QCOMPARE(t->cell(1, TopicText), QString()); // Bob has none left

    // One step undoes the whole import, for every user.
    find<QPushButton>("Btn_Undo")->click();
    QCOMPARE(t->cell(1, TopicText), QStringLiteral("plant/$VALUE$/set"));
    clickCell(users(), 1, UserName);
    QCOMPARE(t->cell(2, TopicText), QStringLiteral("plant/#"));
    // The import was the only step, so nothing is left to undo.
    QVERIFY(!find<QPushButton>("Btn_Undo")->isEnabled());
}

QTEST_MAIN(TestMqttBrokerTableToolsGui)
#include "test_mqtt_broker_table_tools_gui.moc"
