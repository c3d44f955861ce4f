/*
 * Drives the MQTT topic rules dialog through its named child controls, as a user would. Each test
 * gets a new temporary folder, an AppContext started on it with project "Plant" active, and a new
 * dialog. The broker file written by writeBroker supplies the topics offered in the grids.
 * GridDriver helpers edit cells, onNextModal steps into the template dialog, and m_messages
 * records the message boxes and gives scripted answers. Results are checked by reloading the saved
 * rules file or by reading the grids again.
 */
#include "app_context.h"
#include "grid_driver.h"
#include "mqtt_broker.h"
#include "mqtt_set_topic.h"
#include "mqtt_set_topic_dialog.h"
#include "test_support.h"
#include "topic_template_dialog.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

using namespace GridDriver;

// The rules editor driven through its controls.
class TestMqttSetTopicGui : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void userBuildsRulesAndSeesThemBack();
    void buttonsActOnTheActivePage();
    void missingFileClearsCrLf();
    void okRefusedKeepsDialogOpen();
    void screenshot();

private:
    void openDialog();
    // Looks up a dialog control by object name; a missing name is logged and gives null.
    template <class T> T *find(const char *name) const
    {
        T *w = m_dialog->findChild<T *>(QLatin1String(name));
        if (!w)
            qWarning("control %s not found", name);
        return w;
    }
    StringGridView *pubGrid() const { return find<StringGridView>("ACG_Pub"); }
    StringGridView *subGrid() const { return find<StringGridView>("ACG_Sub"); }
    void click(const char *button) { find<QPushButton>(button)->click(); }
    void showPage(const char *name)
    {
        find<QTabWidget>("PageControl")->setCurrentWidget(find<QWidget>(name));
    }
    void writeBroker();

    QTemporaryDir *m_dir = nullptr;
    RecordingMessages m_messages;
    AppContext *m_ctx = nullptr;
    TFMQTT_Set_Topic *m_dialog = nullptr;
    QObject *m_watch = nullptr;
};

// The project folder is created and activated before the dialog is built on the context. Both
// message lists and the scripted answers are cleared so nothing carries over from the last test.
void TestMqttSetTopicGui::init()
{
    m_dir = new QTemporaryDir;
    m_messages.clear();
    m_messages.answers.clear();
    m_watch = new QObject;
    m_ctx = new AppContext(0, m_messages);
    m_ctx->start(m_dir->path());
    QDir().mkpath(m_ctx->workspace.projectFolder(QStringLiteral("Plant")));
    m_ctx->workspace.activateProject(QStringLiteral("Plant"));
    m_dialog = new TFMQTT_Set_Topic(*m_ctx);
}

// The dialog is deleted before the context it was built on, and the folder last.
void TestMqttSetTopicGui::cleanup()
{
    delete m_watch;
    delete m_dialog;
    delete m_ctx;
    delete m_dir;
    m_watch = nullptr;
    m_dialog = nullptr;
    m_ctx = nullptr;
    m_dir = nullptr;
}

// Waits until the dialog is the active window so that the typed keys and clicks reach it.
void TestMqttSetTopicGui::openDialog()
{
    m_dialog->show();
    QApplication::setActiveWindow(m_dialog);
    QVERIFY(QTest::qWaitForWindowActive(m_dialog));
}

// User 0 of the default broker config gets a ReadWrite topic and a Deny topic. A disabled user and
// user bob, with one Read and one Write topic, are added. The first test expects publish to offer
// plant/both and plant/read, and subscribe plant/both and plant/write.
void TestMqttSetTopicGui::writeBroker()
{
    MqttBrokerConfig c;
    TTopic both;
    both.fTopic = "plant/both";
    both.fAccessType = "ReadWrite";
    TTopic denied = both;
    denied.fTopic = "plant/denied";
    denied.fAccessType = "Deny";
    c.UserList[0].TopicList = {both, denied};
    TUser off;
    off.fEnable = false;
    off.fUserName = "off";
    off.TopicList = {both};
    TUser bob;
    bob.fUserName = "bob";
    TTopic read = both;
    read.fTopic = "plant/read";
    read.fAccessType = "Read";
    TTopic write = both;
    write.fTopic = "plant/write";
    write.fAccessType = "Write";
    bob.TopicList = {read, write};
    c.UserList << off << bob;
    QVERIFY(Save_MQTT_Broker_Configuration(c, m_ctx->workspace.File_MQTTBroker));
}

void TestMqttSetTopicGui::userBuildsRulesAndSeesThemBack()
{
    writeBroker();
    openDialog();
    QCOMPARE(m_dialog->windowTitle(), QStringLiteral("Set MQTT Topics"));
    QCOMPARE(find<QTabWidget>("PageControl")->currentWidget(), find<QWidget>("TS_MQTT_Publish"));
    QCOMPARE(pubGrid()->tableModel()->listAt(1, PubTopic),
             (QStringList{"plant/both", "plant/read"}));
    QCOMPARE(subGrid()->tableModel()->listAt(1, SubTopic),
             (QStringList{"plant/both", "plant/write"}));
    QCOMPARE(pubGrid()->tableModel()->rows(), 1025);
    // Grid columns are one less than the cell index, while tableModel takes the cell index itself.
    QVERIFY(pubGrid()->isColumnHidden(PubChannel - 1));
    QVERIFY(pubGrid()->isColumnHidden(PubIPAddress - 1));

    pickCell(pubGrid(), 1, PubTopic, "plant/read");
    pickCell(pubGrid(), 1, PubDataType, "Float");
    typeCell(pubGrid(), 1, PubDimension, "4");
    typeCell(pubGrid(), 1, PubPosition, "16");
    clickCell(pubGrid(), 1, PubOnTimer);
    typeCell(pubGrid(), 1, PubTime, "500");
    // The template through the shared template dialog.
    bool shown = false;
    // The publish template dialog must open with TopicTemplate 1, Working_Mode 1 and Pub_Sub 0.
    // The handler sets the text and presses OK, and shown records that it ran.
    onNextModal<TFTopicTemplate>(
        m_watch,
        [](TFTopicTemplate *d) {
            QCOMPARE(d->TopicTemplate, 1);
            QCOMPARE(d->Working_Mode, 1);
            QCOMPARE(d->Pub_Sub, 0);
            auto *text = d->findChild<QPlainTextEdit *>("RE_TopicTemplate");
            text->setPlainText("{\"v\":$VALUE$,\"t\":\"$TIME$\"}");
            d->findChild<QPushButton *>("Btn_OK")->click();
        },
        &shown);
    doubleClickCell(pubGrid(), 1, PubTemplate);
    QVERIFY(shown);
    QCOMPARE(pubGrid()->tableModel()->cell(1, PubTemplate),
             QStringLiteral("{\"v\":$VALUE$,\"t\":\"$TIME$\"}"));

    showPage("TS_MQTT_Subscribe");
    // Subscribe row 1 is left blank, so only row 2 is saved.
    typeCell(subGrid(), 2, SubTopic, "plant/write");
    pickCell(subGrid(), 2, SubDataType, "Int");
    typeCell(subGrid(), 2, SubDimension, "2");
    typeCell(subGrid(), 2, SubPosition, "0");
    pickCell(subGrid(), 2, SubQoS, "1");
    shown = false;
    onNextModal<TFTopicTemplate>(
        m_watch, [](TFTopicTemplate *d) { QCOMPARE(d->Pub_Sub, 1); }, &shown);
    doubleClickCell(subGrid(), 2, SubTemplate);
    QVERIFY(shown);
    find<QCheckBox>("CB_Allow_CR_LF")->setChecked(true);

    click("Btn_OK");
    QVERIFY2(m_messages.shown.isEmpty(), qPrintable(m_messages.last()));
    QVERIFY(!m_dialog->isVisible());
    const MqttSetTopicLoad saved =
        Load_MQTT_Set_Topic_Configuration(m_ctx->workspace.File_MQTT_Set_Topic);
    QVERIFY(saved.config.allowCrLf);
    const QVector<TMqttRule> pub = saved.config.publish.rules();
    QCOMPARE(pub.size(), 1);
    // The saved publish rule holds the picked type, the typed cells, the template from the dialog,
    // OnTimer Y and Time 500.
    QCOMPARE(pub[0].cells.mid(1), (QStringList{"plant/read", "N", "0", "Float", "4", "16", "", "N",
                                               "", "{\"v\":$VALUE$,\"t\":\"$TIME$\"}", "N", "N",
                                               "Y", "500", "", "N", "N", ""}));
    const QVector<TMqttRule> sub = saved.config.subscribe.rules();
    QCOMPARE(sub.size(), 1); // the blank row 1 is skipped
    QCOMPARE(sub[0].cell(SubQoS), QStringLiteral("1"));

    // Reopening reloads the file, so the subscribe rule now sits in row 1.
    openDialog();
    QCOMPARE(pubGrid()->tableModel()->cell(1, PubTime), QStringLiteral("500"));
    QCOMPARE(subGrid()->tableModel()->cell(1, SubTopic), QStringLiteral("plant/write"));
    QVERIFY(find<QCheckBox>("CB_Allow_CR_LF")->isChecked());
}

// Insert acts only on the grid of the shown page, moving s1 to row 2. A copy made on the publish
// page cannot be pasted on the subscribe page. The first delete gets the scripted No and keeps the
// row; the second, with no answer left, clears it.
void TestMqttSetTopicGui::buttonsActOnTheActivePage()
{
    openDialog();
    typeCell(pubGrid(), 1, PubTopic, "p1");
    typeCell(subGrid(), 1, SubTopic, "s1");
    showPage("TS_MQTT_Subscribe");
    subGrid()->setCurrentCell(1, SubTopic);
    click("Btn_Insert_Row");
    QCOMPARE(subGrid()->tableModel()->cell(2, SubTopic), QStringLiteral("s1"));
    QCOMPARE(pubGrid()->tableModel()->cell(1, PubTopic), QStringLiteral("p1"));
    // Copy on the publish page, paste on the subscribe page: no copy there.
    showPage("TS_MQTT_Publish");
    pubGrid()->setCurrentCell(1, PubTopic);
    click("Btn_Copy_Row");
    QVERIFY(m_dialog->Do_Copy_Pub && !m_dialog->Do_Copy_Sub);
    showPage("TS_MQTT_Subscribe");
    subGrid()->setCurrentCell(1, SubTopic);
    click("Btn_Paste_Row");
    QCOMPARE(m_messages.last(), QStringLiteral("Error!!! Copy a valid row before Paste it"));
    subGrid()->setCurrentCell(2, SubTopic);
    m_messages.answers = {MessageSink::Answer::No};
    click("Btn_Delete_Row");
    QCOMPARE(m_messages.last(), QStringLiteral("Are you sure to delete the Row number 2"));
    QCOMPARE(subGrid()->tableModel()->cell(2, SubTopic), QStringLiteral("s1"));
    click("Btn_Delete_Row");
    QCOMPARE(subGrid()->tableModel()->cell(2, SubTopic), QString());
}

// Cancel writes no file, so on reopening nothing is loaded and the box is cleared again.
void TestMqttSetTopicGui::missingFileClearsCrLf()
{
    openDialog();
    find<QCheckBox>("CB_Allow_CR_LF")->setChecked(true);
    click("Btn_Cancel");
    openDialog();
    QVERIFY(!find<QCheckBox>("CB_Allow_CR_LF")->isChecked());
}

// Row 3 has a topic but no data type, so OK shows the check message, leaves the dialog open and
// writes no file.
void TestMqttSetTopicGui::okRefusedKeepsDialogOpen()
{
    openDialog();
    typeCell(pubGrid(), 3, PubTopic, "p");
    click("Btn_OK");
    QCOMPARE(m_messages.last(),
             QStringLiteral("Error row 3!! [MQTT Publish] Data Type must be selected"));
    QVERIFY(m_dialog->isVisible());
    QVERIFY(!QFileInfo::exists(m_ctx->workspace.File_MQTT_Set_Topic));
}

// Skipped unless the folder variable is set. For product types 0 and 23 the context and dialog are
// built again on the same folder, where the project already exists. The broker file and the sample
// rules are written, then the shown dialog is saved as a picture.
void TestMqttSetTopicGui::screenshot()
{
    const QString folder = qEnvironmentVariable("VELMOR_SCREENSHOT_DIR");
    if (folder.isEmpty())
        QSKIP("set VELMOR_SCREENSHOT_DIR to write the dialog picture");
    // The pictures of the MQTT Broker build and of the PROFINET / MQTT Broker build.
    for (int type : {0, 23}) {
        delete m_dialog;
        delete m_ctx;
        m_ctx = new AppContext(type, m_messages);
        m_ctx->start(m_dir->path());
        m_ctx->workspace.activateProject(QStringLiteral("Plant"));
        m_dialog = new TFMQTT_Set_Topic(*m_ctx);
        writeBroker();
        QVERIFY(TestSupport::writeAll(
            m_ctx->workspace.File_MQTT_Set_Topic,
            TestSupport::readAll(TestSupport::dataPath("mqtt/MQTT_Set_Topic.xml"))));
        m_dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_dialog));
        QVERIFY(m_dialog->grab().save(folder + QStringLiteral("/mqtt_set_topic_%1.png").arg(type)));
        m_dialog->hide();
    }
}

// Needs a full application, as the dialog and its controls are widgets.
QTEST_MAIN(TestMqttSetTopicGui)
#include "test_mqtt_set_topic_gui.moc"
