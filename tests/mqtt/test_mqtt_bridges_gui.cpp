/*
 * Drives the MQTT bridges dialog through its grid views and buttons on a shown window, then reads
 * the saved bridges file back to see what the user's actions produced. Before each test, init
 * builds a fresh temporary workspace with an active project and a new dialog, and cleanup deletes
 * them in reverse order. The certificate chooser is replaced by a lambda that records the folder
 * it was opened in and returns m_chosen, so tests set m_chosen before a double click. Messages go
 * to a RecordingMessages sink: it records each text shown, and its scripted answers stand in for
 * the user's replies.
 */
#include "app_context.h"
#include "grid_driver.h"
#include "mqtt_bridges.h"
#include "mqtt_bridges_dialog.h"
#include "mqtt_bridges_tables.h"
#include "screen_fit_widget.h"
#include "test_support.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace GridDriver;
using namespace MqttBridgesTables;

// The bridges editor driven through its controls; the certificate chooser
// is replaced by a scripted one.
class TestMqttBridgesGui : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void userBuildsATlsBridgeAndSeesItBack();
    void certificatePicker();
    void topicsFollowTheSelectedBridge();
    void failedLoadShowsWhatWasRead();
    void deleteRow();
    void screenshot();

private:
    void openDialog();
    // Looked up by object name on each call rather than stored.
    StringGridView *bridges() const { return m_dialog->findChild<StringGridView *>("ACG_Bridges"); }
    StringGridView *topics() const
    {
        return m_dialog->findChild<StringGridView *>("ACG_BridgeTopics");
    }
    void click(const char *button) { m_dialog->findChild<QPushButton *>(button)->click(); }
    // The folder the chooser is expected to open in, into which chosen certificates are copied.
    QString certificates() const { return m_ctx->workspace.certificatesFolder(); }

    QTemporaryDir *m_dir = nullptr;
    RecordingMessages m_messages;
    AppContext *m_ctx = nullptr;
    TFMQTT_Bridges *m_dialog = nullptr;
    // Every folder the scripted chooser was opened with, in order; empty means it was never
    // called.
    QStringList m_chooserFolders;
    // The path the scripted chooser returns on its next call.
    QString m_chosen;
};

// Clears the recorded messages and the answer script so that no test inherits the previous test's
// replies. The project folder is created and activated before the dialog is built from the
// context.
void TestMqttBridgesGui::init()
{
    m_dir = new QTemporaryDir;
    m_messages.clear();
    m_messages.answers.clear();
    m_chooserFolders.clear();
    m_ctx = new AppContext(0, m_messages);
    m_ctx->start(m_dir->path());
    QDir().mkpath(m_ctx->workspace.projectFolder(QStringLiteral("Plant")));
    m_ctx->workspace.activateProject(QStringLiteral("Plant"));
    m_dialog = new TFMQTT_Bridges(*m_ctx);
    // Installed before any double click reaches the dialog. It captures this, and cleanup deletes
    // the dialog before the test object moves on.
    m_dialog->OD_Certificate = [this](const QString &folder) {
        m_chooserFolders << folder;
        return m_chosen;
    };
}

// Deletes the dialog before the context it was built from, and the context before the folder it
// was started in.
void TestMqttBridgesGui::cleanup()
{
    delete m_dialog;
    delete m_ctx;
    delete m_dir;
    m_dialog = nullptr;
    m_ctx = nullptr;
    m_dir = nullptr;
}

// Each show reads the bridges file again: failedLoadShowsWhatWasRead changes the file between two
// shows and sees the new content. Waiting for the window to become active lets the key and mouse
// events that follow reach it.
void TestMqttBridgesGui::openDialog()
{
    m_dialog->show();
    QApplication::setActiveWindow(m_dialog);
    QVERIFY(QTest::qWaitForWindowActive(m_dialog));
}

// A full edit: fill one bridge, turn TLS on, pick a certificate from outside the certificates
// folder and add two topics. Then press OK, load the saved file, and reopen the dialog to see the
// same values.
void TestMqttBridgesGui::userBuildsATlsBridgeAndSeesItBack()
{
    openDialog();
    QCOMPARE(m_dialog->windowTitle(), QStringLiteral("Set MQTT Bridges"));
    // The design size wherever the screen has room for it.
    QCOMPARE(m_dialog->size(), QSize(1150, 560)
                                   .boundedTo(ScreenFit::availableSize(m_dialog))
                                   .expandedTo(m_dialog->minimumSize()));
    QVERIFY(QFileInfo(certificates()).isDir());
    // Row numbers start at 1, so rows() is one more than the data rows. With no file there is one
    // bridge, and the topics grid has 512 topic rows.
    QCOMPARE(bridges()->tableModel()->rows(), 2);
    QCOMPARE(topics()->tableModel()->rows(), 513);
    StringGridView *b = bridges();
    typeCell(b, 1, BridgeAddress, "127.0.0.1");
    typeCell(b, 1, BridgePort, "8883");
    pickCell(b, 1, BridgeVersion, "MQTTV50");
    typeCell(b, 1, BridgeKeepAlive, "30");
    typeCell(b, 1, BridgeRemoteIDClient, "gw-1");
    typeCell(b, 1, BridgeUser, "bridge");
    typeCell(b, 1, BridgePassword, "pw");
    QVERIFY(!b->editCell(1, BridgeCACert)); // read-only until TLS is on
    clickCell(b, 1, BridgeTLS);
    QVERIFY(b->editCell(1, BridgeCACert));
    // Closes the editor opened above only to prove that the cell is editable.
    b->commitEdit();
    // The certificate lies outside the certificates folder, so choosing it copies the file in and
    // the cell keeps only its name.
    const QString outside = m_dir->filePath("ca.pem");
    QVERIFY(TestSupport::writeAll(outside, "-----BEGIN CERTIFICATE-----\n"));
    m_chosen = outside;
    doubleClickCell(b, 1, BridgeCACert);
    // The chooser was opened exactly once, in the certificates folder.
    QCOMPARE(m_chooserFolders, QStringList{certificates()});
    QCOMPARE(b->tableModel()->cell(1, BridgeCACert), QStringLiteral("ca.pem"));
    QVERIFY(QFileInfo::exists(certificates() + "/ca.pem"));

    typeCell(topics(), 1, TopicLocal, "plant/#");
    typeCell(topics(), 1, TopicRemote, "site/a/");
    pickCell(topics(), 1, TopicDirection, "OUT");
    pickCell(topics(), 1, TopicQoS, "QoS1");
    // Row 2 is left empty, so the topic in row 3 becomes the second saved topic.
    typeCell(topics(), 3, TopicLocal, "cmd/");
    typeCell(topics(), 3, TopicRemote, "site/cmd/");
    click("Btn_OK");
    // No message means the OK check passed; the dialog then closes.
    QVERIFY2(m_messages.shown.isEmpty(), qPrintable(m_messages.last()));
    QVERIFY(!m_dialog->isVisible());

    const MqttBridgesLoad saved =
        Load_MQTT_Bridges_Configuration(m_ctx->workspace.File_MQTT_Bridges);
    // The blank grid row below the bridge is not saved.
    QCOMPARE(saved.config.Bridge_List.size(), 1);
    const TBridge &bridge = saved.config.Bridge_List[0];
    QVERIFY(bridge.fEnTLS);
    QCOMPARE(bridge.fCACert, QStringLiteral("ca.pem"));
    QCOMPARE(bridge.fVersion, QStringLiteral("MQTTV50"));
    const QVector<TBridgeTopic> list = bridge.topics();
    QCOMPARE(list.size(), 2);
    QCOMPARE(list[0].fDirection, QStringLiteral("OUT"));
    QCOMPARE(list[1].fDirection, QStringLiteral("IN")); // a new topic's defaults
    QCOMPARE(list[1].fQoS, QStringLiteral("QoS0"));

    openDialog();
    QCOMPARE(bridges()->tableModel()->cell(1, BridgeCACert), QStringLiteral("ca.pem"));
    // TLS is read back as on, so the certificate cell is editable again.
    QVERIFY(!bridges()->tableModel()->isReadOnly(1, BridgeCACert));
    // The topic typed in row 3 comes back in row 2, because the empty row was not saved.
    QCOMPARE(topics()->tableModel()->cell(2, TopicLocal), QStringLiteral("cmd/"));
}

// TLS gates the picker. A file of the same name already in the folder brings a question, and No
// leaves both that file and the cell unchanged. A file already inside the folder is taken without
// a question. Names that differ only in case are separate files, so KEY.pem is copied beside
// key.pem.
void TestMqttBridgesGui::certificatePicker()
{
    openDialog();
    StringGridView *b = bridges();
    typeCell(b, 1, BridgeAddress, "127.0.0.1");
    m_chosen = m_dir->filePath("key.pem");
    TestSupport::writeAll(m_chosen, "new key\n");
    // TLS off: a double click does nothing.
    doubleClickCell(b, 1, BridgePrivateKey);
    QVERIFY(m_chooserFolders.isEmpty());
    clickCell(b, 1, BridgeTLS);
    // A file of that name already in the folder: asked, No keeps it.
    TestSupport::writeAll(certificates() + "/key.pem", "old key\n");
    m_messages.answers = {MessageSink::Answer::No};
    doubleClickCell(b, 1, BridgePrivateKey);
    // The question is the language entry at 1858, compared as the language table returns it.
    QCOMPARE(m_messages.last(), m_ctx->language.at(1858));
    QCOMPARE(b->tableModel()->cell(1, BridgePrivateKey), QString());
    QCOMPARE(TestSupport::readAll(certificates() + "/key.pem"), QByteArray("old key\n"));
    // The folder's own file: taken without a question.
    m_messages.clear();
    m_chosen = certificates() + "/key.pem";
    doubleClickCell(b, 1, BridgePrivateKey);
    QVERIFY(m_messages.shown.isEmpty());
    QCOMPARE(b->tableModel()->cell(1, BridgePrivateKey), QStringLiteral("key.pem"));
    // Names differing only in letter case are different files.
    m_chosen = m_dir->filePath("KEY.pem");
    TestSupport::writeAll(m_chosen, "upper\n");
    doubleClickCell(b, 1, BridgePrivateKey);
    QVERIFY(m_messages.shown.isEmpty());
    QCOMPARE(b->tableModel()->cell(1, BridgePrivateKey), QStringLiteral("KEY.pem"));
    QCOMPARE(TestSupport::readAll(certificates() + "/key.pem"), QByteArray("old key\n"));
}

// Two saved bridges with one topic each. The topics grid shows the selected bridge's topics, and a
// cell being typed when the selection moves is stored in the bridge it was typed for.
void TestMqttBridgesGui::topicsFollowTheSelectedBridge()
{
    MqttBridgesConfig c;
    c.Bridge_List.resize(2);
    for (int i = 0; i < 2; ++i) {
        TBridge &b = c.Bridge_List[i];
        b.fAddress = QStringLiteral("127.0.0.%1").arg(i + 1);
        b.fPort = "1883";
        b.fVersion = "MQTTV311";
        b.fKeepAlive = "60";
        b.fRemoteIDClient = "gw";
        TBridgeTopic t;
        t.fLocalTopic = QStringLiteral("local/%1").arg(i + 1);
        t.fRemoteTopic = "r";
        t.fDirection = "IN";
        t.fQoS = "QoS0";
        b.Topics_List = {t};
    }
    QVERIFY(Save_MQTT_Bridges_Configuration(c, m_ctx->workspace.File_MQTT_Bridges));
    openDialog();
    QCOMPARE(bridges()->tableModel()->rows(), 3);
    QCOMPARE(topics()->tableModel()->cell(1, TopicLocal), QStringLiteral("local/1"));
    // A cell still open when the selection moves by key belongs to bridge 1.
    QVERIFY(startTyping(topics(), 2, TopicLocal, "typed/1"));
    bridges()->setFocus();
    bridges()->setCurrentCell(1, BridgeMnemonic);
    QTest::keyClick(bridges(), Qt::Key_Down);
    QCOMPARE(bridges()->currentCellRow(), 2);
    // Bridge 2's own topic shows and row 2 is empty, so the typed text did not follow the
    // selection.
    QCOMPARE(topics()->tableModel()->cell(1, TopicLocal), QStringLiteral("local/2"));
    QCOMPARE(topics()->tableModel()->cell(2, TopicLocal), QString());
    // Row buttons work on the shown bridge's topics.
    topics()->setCurrentCell(1, TopicLocal);
    click("Btn_Copy_Row");
    topics()->setCurrentCell(2, TopicLocal);
    click("Btn_Paste_Row");
    // OK stops on bridge 1's topic that has no remote topic, which shows the typed text was stored
    // in bridge 1; the dialog stays open.
    click("Btn_OK");
    QCOMPARE(m_messages.last(),
             QStringLiteral("Error Bridge 1, Topic 2!! Remote Topic cannot be Empty"));
    m_messages.clear();
    // Selecting bridge 1 again shows its typed topic, and adding a remote topic lets OK pass.
    bridges()->selectCellRow(1);
    QCOMPARE(topics()->tableModel()->cell(2, TopicLocal), QStringLiteral("typed/1"));
    typeCell(topics(), 2, TopicRemote, "r2");
    click("Btn_OK");
    QVERIFY2(m_messages.shown.isEmpty(), qPrintable(m_messages.last()));
    const MqttBridgesConfig saved =
        Load_MQTT_Bridges_Configuration(m_ctx->workspace.File_MQTT_Bridges).config;
    QCOMPARE(saved.Bridge_List.size(), 2);
    QCOMPARE(saved.Bridge_List[0].topics().size(), 2);
    QCOMPARE(saved.Bridge_List[0].topics()[1].fLocalTopic, QStringLiteral("typed/1"));
    // Bridge 2 was saved with the pasted copy as its second topic.
    QCOMPARE(saved.Bridge_List[1].topics().size(), 2);
    QCOMPARE(saved.Bridge_List[1].topics()[1].fLocalTopic, QStringLiteral("local/2"));
}

// The first open fills the user column from a good file. Reopening on a truncated file shows one
// message, and the grids hold only what was read, so the user and password of the earlier load are
// gone. Answering No to the question on OK keeps the dialog open and leaves the broken file
// untouched.
void TestMqttBridgesGui::failedLoadShowsWhatWasRead()
{
    MqttBridgesConfig c;
    c.Bridge_List[0].fAddress = "127.0.0.9";
    c.Bridge_List[0].fUser = "other-project";
    c.Bridge_List[0].fPassword = "secret";
    QVERIFY(Save_MQTT_Bridges_Configuration(c, m_ctx->workspace.File_MQTT_Bridges));
    openDialog();
    QCOMPARE(bridges()->tableModel()->cell(1, BridgeUser), QStringLiteral("other-project"));
    click("Btn_Cancel");
    // Unclosed elements make the file not well-formed.
    const QByteArray broken = "<MQTT_Bridges_Topics><MQTT_Bridges><MQTT_Bridge Address=\"x\"/>";
    TestSupport::writeAll(m_ctx->workspace.File_MQTT_Bridges, broken);
    openDialog();
    QCOMPARE(m_messages.shown.size(), 1);
    QCOMPARE(bridges()->tableModel()->cell(1, BridgeUser), QString());
    QCOMPARE(bridges()->tableModel()->cell(1, BridgePassword), QString());
    m_messages.answers = {MessageSink::Answer::No};
    click("Btn_OK");
    // The question asked on OK is the language entry at 1306.
    QCOMPARE(m_messages.last(), m_ctx->language.at(1306));
    QVERIFY(m_dialog->isVisible());
    QCOMPARE(TestSupport::readAll(m_ctx->workspace.File_MQTT_Bridges), broken);
}

// Rows 1 and 2 are filled. Deleting at row 4 is refused with a message. On row 1, Cancel keeps the
// row, and an empty answer script deletes it, so b moves up. Insert then adds a blank row at 1,
// shown with enable Y and the other cells empty.
void TestMqttBridgesGui::deleteRow()
{
    openDialog();
    typeCell(topics(), 1, TopicLocal, "a");
    typeCell(topics(), 2, TopicLocal, "b");
    topics()->setCurrentCell(4, TopicLocal);
    click("Btn_Delete_Row");
    QCOMPARE(m_messages.last(), QStringLiteral("Select a Valid Topic"));
    topics()->setCurrentCell(1, TopicLocal);
    m_messages.answers = {MessageSink::Answer::Cancel};
    click("Btn_Delete_Row");
    QCOMPARE(m_messages.last(), QStringLiteral("Do you want to delete the selected topic?"));
    QCOMPARE(topics()->tableModel()->cell(1, TopicLocal), QStringLiteral("a"));
    click("Btn_Delete_Row"); // the script is empty: Yes
    QCOMPARE(topics()->tableModel()->cell(1, TopicLocal), QStringLiteral("b"));
    click("Btn_Insert_Row");
    QCOMPARE(topics()->tableModel()->rowCells(1), (QStringList{"Y", "", "", "", "", ""}));
    QCOMPARE(topics()->tableModel()->cell(2, TopicLocal), QStringLiteral("b"));
}

// Skipped unless an output folder comes from the environment. For each AppContext type in the
// list, it rebuilds the context and the dialog on the folder made by init, copies the sample
// bridges file into the project, shows the dialog and saves a grab named after the type.
void TestMqttBridgesGui::screenshot()
{
    const QString folder = qEnvironmentVariable("VELMOR_SCREENSHOT_DIR");
    if (folder.isEmpty())
        QSKIP("set VELMOR_SCREENSHOT_DIR to write the dialog picture");
    // The pictures of the MQTT Broker build and of the PROFINET / MQTT Broker build.
    for (int type : {0, 23}) {
        // Deletes the dialog before the context it was built from, as cleanup does.
        delete m_dialog;
        delete m_ctx;
        m_ctx = new AppContext(type, m_messages);
        m_ctx->start(m_dir->path());
        m_ctx->workspace.activateProject(QStringLiteral("Plant"));
        m_dialog = new TFMQTT_Bridges(*m_ctx);
        QVERIFY(TestSupport::writeAll(
            m_ctx->workspace.File_MQTT_Bridges,
            TestSupport::readAll(TestSupport::dataPath("mqtt/MQTT_Bridges.xml"))));
        m_dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_dialog));
        QVERIFY(m_dialog->grab().save(folder + QStringLiteral("/mqtt_bridges_%1.png").arg(type)));
        m_dialog->hide();
    }
}

QTEST_MAIN(TestMqttBridgesGui)
#include "test_mqtt_bridges_gui.moc"
