/*
 * Tests TBACnetEdeFile::BACnet_EDE_File inside an AppContext started on a temporary workspace
 * whose active project "Plant" holds one Analog Input object. Most tests replace the save dialog
 * with the chooseFile hook, which records the folder and the last name offered and returns a
 * chosen path. RecordingMessages captures each message box and answers from a queue.
 * realSaveDialog keeps the real QFileDialog and drives it from a timer while the dialog runs
 * modally.
 */
#include "app_context.h"
#include "bacnet_ede_file_dialog.h"
#include "bacnet_slave.h"
#include "test_support.h"

#include <QApplication>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

// The main window's EDE step: choosing the file, the ".csv" rule, the one
// overwrite question and the remembered name.
class TestBacnetEdeFileGui : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void extension_data();
    void extension();
    void overwriteAsksOnce_data();
    void overwriteAsksOnce();
    void cancelledDialogDoesNothing();
    void failureIsReported();
    void realSaveDialog();

private:
    // Builds a path inside the active project's folder, where the dialog is expected to open.
    QString projectFile(const QString &name) const
    {
        return m_ctx->workspace.Path_Project + QLatin1Char('/') + name;
    }
    QTemporaryDir *m_dir = nullptr;
    RecordingMessages m_messages;
    AppContext *m_ctx = nullptr;
    TBACnetEdeFile *m_ede = nullptr;
    QStringList m_offered; // folder + "|" + last name, per choice
};

// Recorded messages, queued answers and offered names are cleared so no test sees another's state.
// The project is created and activated before File_BACnet_Slave is used, and the EDE step is built
// last, on the ready context.
void TestBacnetEdeFileGui::init()
{
    m_dir = new QTemporaryDir;
    QVERIFY(m_dir->isValid());
    m_messages.clear();
    m_messages.answers.clear();
    m_offered.clear();
    m_ctx = new AppContext(9, m_messages);
    m_ctx->start(m_dir->path());
    QDir().mkpath(m_ctx->workspace.projectFolder(QStringLiteral("Plant")));
    m_ctx->workspace.activateProject(QStringLiteral("Plant"));
    TBACnetRow r;
    r.Data_Type = "Analog Input";
    r.Eng_Unit = "62";
    r.Mnemonic = "Room_1";
    BacnetSlaveConfig config;
    config.read << r;
    QVERIFY(Save_BACnet_Slave(config, m_ctx->workspace.File_BACnet_Slave));
    m_ede = new TBACnetEdeFile(*m_ctx, nullptr);
}

// m_ede is deleted before m_ctx, because the step is built on the context.
void TestBacnetEdeFileGui::cleanup()
{
    delete m_ede;
    delete m_ctx;
    delete m_dir;
    m_ede = nullptr;
    m_ctx = nullptr;
    m_dir = nullptr;
}

// An existing ".csv" is recognised in any letter case. Anything else gets ".csv" appended, even
// after another extension.
void TestBacnetEdeFileGui::extension_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("written");
    QTest::newRow("no extension") << "plant"
                                  << "plant.csv";
    QTest::newRow("upper case kept") << "plant.CSV"
                                     << "plant.CSV";
    QTest::newRow("mixed case kept") << "plant.cSv"
                                     << "plant.cSv";
    QTest::newRow("other extension") << "plant.txt"
                                     << "plant.txt.csv";
}

// The first call offers the project folder with an empty last name. The second offers the name as
// it was chosen, not the written one: "plant.txt" comes back as "plant.txt", though the file is
// "plant.txt.csv".
void TestBacnetEdeFileGui::extension()
{
    QFETCH(QString, chosen);
    QFETCH(QString, written);
    m_ede->chooseFile = [&](const QString &folder, const QString &last) {
        m_offered << folder + "|" + last;
        return projectFile(chosen);
    };
    m_ede->BACnet_EDE_File();
    QVERIFY2(m_messages.shown.isEmpty(), qPrintable(m_messages.last()));
    const QByteArray bytes = TestSupport::readAll(projectFile(written));
    QVERIFY(bytes.startsWith("PROJECT_NAME; Velmor-GW009-Plant;;;;;;\r\n"));
    // Device 0, type 0, instance 1 and unit 62, from the row saved in init.
    QVERIFY(bytes.endsWith("\r\n0_Room_1_1;0;Room_1;0;1;Room_1;62;\r\n"));
    // The name chosen is offered again, in the project folder.
    m_ede->BACnet_EDE_File();
    QCOMPARE(m_offered, (QStringList{m_ctx->workspace.Path_Project + "|",
                                     m_ctx->workspace.Path_Project + "|" + chosen}));
}

// Only Yes replaces the file; No and Cancel both leave "old" in place.
void TestBacnetEdeFileGui::overwriteAsksOnce_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("replaced");
    QTest::newRow("Yes") << int(MessageSink::Answer::Yes) << true;
    QTest::newRow("No") << int(MessageSink::Answer::No) << false;
    QTest::newRow("Cancel") << int(MessageSink::Answer::Cancel) << false;
}

// The chooser returns "plant" without an extension, so the existence check must run on the name
// after ".csv" is added. Exactly one question is asked.
void TestBacnetEdeFileGui::overwriteAsksOnce()
{
    QFETCH(int, answer);
    QFETCH(bool, replaced);
    QVERIFY(TestSupport::writeAll(projectFile("plant.csv"), "old"));
    m_ede->chooseFile = [&](const QString &, const QString &) { return projectFile("plant"); };
    m_messages.answers = {MessageSink::Answer(answer)};
    m_ede->BACnet_EDE_File();
    QCOMPARE(m_messages.shown.size(), 1);
    QCOMPARE(m_messages.shown.first().text,
             QStringLiteral("File already exists! Do you want to overwrite the file?"));
    QCOMPARE(m_messages.shown.first().icon, MessageSink::Icon::Question);
    QCOMPARE(m_messages.shown.first().buttons, MessageSink::Buttons::YesNoCancel);
    QCOMPARE(TestSupport::readAll(projectFile("plant.csv")) != "old", replaced);
}

// An empty string from the chooser means the user cancelled: no message is shown and no file is
// written.
void TestBacnetEdeFileGui::cancelledDialogDoesNothing()
{
    m_ede->chooseFile = [](const QString &, const QString &) { return QString(); };
    m_ede->BACnet_EDE_File();
    QVERIFY(m_messages.shown.isEmpty());
    QCOMPARE(QDir(m_ctx->workspace.Path_Project).entryList({"*.csv"}), QStringList());
}

// An unclosed object file makes the export fail. Exactly one error box naming the file is shown,
// and no output file is created.
void TestBacnetEdeFileGui::failureIsReported()
{
    QVERIFY(TestSupport::writeAll(m_ctx->workspace.File_BACnet_Slave, "<BACnet_to_Modbus>"));
    m_ede->chooseFile = [&](const QString &, const QString &) { return projectFile("plant"); };
    m_ede->BACnet_EDE_File();
    QCOMPARE(m_messages.shown.size(), 1);
    QCOMPARE(m_messages.shown.first().icon, MessageSink::Icon::Error);
    QVERIFY(m_messages.last().contains("BACnet_Slave.xml"));
    QVERIFY(!QFileInfo::exists(projectFile("plant.csv")));
}

// The dialog blocks inside BACnet_EDE_File, so a 10 ms timer polls for the active modal widget.
// After 500 empty polls, about five seconds, the timer deletes itself, seen stays false and the
// test fails. A failing check inside the lambda only returns from the lambda.
void TestBacnetEdeFileGui::realSaveDialog()
{
    QVERIFY(TestSupport::writeAll(projectFile("plant.csv"), "old"));
    bool seen = false;
    auto *timer = new QTimer(this);
    // Shared so the counter lives as long as the copied lambda, whatever happens to this stack
    // frame.
    auto tries = std::make_shared<int>(0);
    connect(timer, &QTimer::timeout, this, [&, timer, tries] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog) {
            if (++*tries > 500)
                timer->deleteLater();
            return;
        }
        timer->deleteLater();
        seen = true;
        QCOMPARE(dialog->nameFilters(), QStringList{"CSV (MS-DOS) (*.csv)"});
        QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptSave);
        // Our own question is the only one about overwriting.
        QVERIFY(dialog->testOption(QFileDialog::DontConfirmOverwrite));
        QCOMPARE(QDir(dialog->directory()).canonicalPath(),
                 QDir(m_ctx->workspace.Path_Project).canonicalPath());
        dialog->selectFile(projectFile("plant"));
        static_cast<QDialog *>(dialog)->accept();
    });
    timer->start(10);
    // Answers the single overwrite question for the "old" plant.csv.
    m_messages.answers = {MessageSink::Answer::Yes};
    m_ede->BACnet_EDE_File();
    QVERIFY(seen);
    QCOMPARE(m_messages.shown.size(), 1);
    QVERIFY(TestSupport::readAll(projectFile("plant.csv")).startsWith("PROJECT_NAME;"));
    // The remembered name is the one selected in the dialog, without the added ".csv".
    QCOMPARE(m_ede->lastName(), QStringLiteral("plant"));
}

// A full application is needed because a real QFileDialog is shown.
QTEST_MAIN(TestBacnetEdeFileGui)
#include "test_bacnet_ede_file_gui.moc"
