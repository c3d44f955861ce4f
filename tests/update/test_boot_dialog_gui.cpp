/*
 * Drives the update dialog through its widgets the way a user would, with a scripted echo
 * transport in place of the device and a shell script in place of the updater program. init builds
 * a fresh temporary folder, context, project, echo and dialog for every test, and cleanup tears
 * them down, so no state crosses tests. Each test calls showDialog, because texts and address
 * fields are filled when the dialog is shown. It then types into the four address fields through
 * setFields and clicks buttons. Results are read back from the recording message sink, the stored
 * last address, the job files and the updater log.
 */
#include "app_context.h"
#include "boot_dialog.h"
#include "scripted_echo.h"
#include "title_panel_widget.h"
#include "update_hand_over.h"
#include "update_project_fixture.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

// The update dialog driven through its controls, with a scripted device and
// a small script standing in for device_updater.
class TestBootDialog : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void layoutAndTexts();
    void presetFromLastAddress_data();
    void presetFromLastAddress();
    void dotKeyMovesToTheNextField();
    void updateWritesJobsAndStartsUpdater();
    void fieldsAreJoinedAsTyped();
    void deviceNotFoundKeepsDialogOpen_data();
    void deviceNotFoundKeepsDialogOpen();
    void cancelClosesAndKeepsEarlierJobs();

private:
    QLineEdit *field(int n)
    {
        // Fields are found by object name E_IP1 to E_IP4, so n runs from 1 to 4; a null result
        // makes the calling test crash rather than fail.
        return m_dialog->findChild<QLineEdit *>(QStringLiteral("E_IP%1").arg(n));
    }
    QPushButton *button(const char *name)
    {
        return m_dialog->findChild<QPushButton *>(QLatin1String(name));
    }
    void setFields(const QStringList &parts);
    void showDialog();
    QString fakeUpdaterLog() const { return m_dir->filePath(QStringLiteral("updater.log")); }

    QTemporaryDir *m_dir = nullptr;
    RecordingMessages m_messages;
    AppContext *m_ctx = nullptr;
    // Deleted by cleanup, not by the dialog, even though the dialog is handed this pointer.
    ScriptedEcho *m_echo = nullptr;
    TFBoot *m_dialog = nullptr;
};

void TestBootDialog::init()
{
    // A fixed PROGRAMDATA keeps the firmware cache folder written into the job the same on every
    // machine.
    qputenv("PROGRAMDATA", "/programdata");
    m_dir = new QTemporaryDir;
    QVERIFY(m_dir->isValid());
    m_messages.clear();
    // Product type 222; every message box goes to m_messages, so tests can check what the user
    // would have been shown.
    m_ctx = new AppContext(222, m_messages);
    m_ctx->start(m_dir->path());
    // A generous wait for the started program lets the updater script finish, so its log can be
    // checked right after the click.
    m_ctx->timings.startProgramLimitMs = 10000;
    UpdateFixture::writeImages(m_dir->path());
    // The active project needs a bin folder and a ParGen.xml with order code GW222 before an
    // update can write its jobs.
    QDir().mkpath(m_ctx->workspace.projectFolder(QStringLiteral("Plant")) + QStringLiteral("/bin"));
    m_ctx->workspace.activateProject(QStringLiteral("Plant"));
    UpdateFixture::writeParGen(m_ctx->workspace.Path_Project, QStringLiteral("GW222"));

    // The updater stand-in records its arguments and ends at once.
    const QString updater = m_dir->filePath(QStringLiteral("device_updater"));
    QVERIFY(TestSupport::writeAll(updater, "#!/bin/sh\nprintf '%s\\n' \"$@\" > \""
                                               + fakeUpdaterLog().toUtf8() + "\"\n"));
    // Without the owner execute bit the script could not be started as a program.
    QFile::setPermissions(updater, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    // {24} is the only step and repeats, so every request is answered with 24 bytes and the
    // reachability check passes.
    m_echo = new ScriptedEcho({24});
    m_dialog = new TFBoot(*m_ctx, nullptr, m_echo);
    m_dialog->handOver().updaterPath = updater;
    // The check runs in real time here, so 20 ms requests within a 200 ms limit keep the no-reply
    // cases short.
    m_dialog->handOver().pingLimits.requestTimeoutMs = 20;
    m_dialog->handOver().pingLimits.totalMs = 200;
}

void TestBootDialog::cleanup()
{
    // The dialog goes first because it was built on the context and the echo.
    delete m_dialog;
    delete m_echo;
    delete m_ctx;
    delete m_dir;
    m_dialog = nullptr;
    m_echo = nullptr;
    m_ctx = nullptr;
    m_dir = nullptr;
}

void TestBootDialog::showDialog()
{
    m_dialog->Form_Type = 1;
    m_dialog->show();
    // A QVERIFY failure here is recorded but only returns from showDialog; the calling test keeps
    // running.
    QApplication::setActiveWindow(m_dialog);
    QVERIFY(QTest::qWaitForWindowActive(m_dialog));
}

void TestBootDialog::setFields(const QStringList &parts)
{
    // parts must hold at least four entries; entry i goes to field i + 1.
    for (int i = 0; i < 4; ++i)
        field(i + 1)->setText(parts.at(i));
}

void TestBootDialog::layoutAndTexts()
{
    // These entries are set after construction but before show, so the checks below prove the
    // texts are taken when the dialog is shown.
    m_ctx->language.set(1220, QStringLiteral("Aggiorna"));
    m_ctx->language.set(1203, QStringLiteral("Aggiornamento via Ethernet"));
    // Before the first show, all four fields hold "0".
    for (int n = 1; n <= 4; ++n)
        QCOMPARE(field(n)->text(), QStringLiteral("0"));
    showDialog();
    const LanguageTable &t = m_ctx->language;
    QCOMPARE(m_dialog->windowTitle(), t.at(1202));
    // The software code label is QX followed by the context's product type 222.
    QCOMPARE(m_dialog->findChild<QLabel *>(QStringLiteral("L_SW_Code"))->text(),
             QStringLiteral("QX222"));
    QCOMPARE(m_dialog->findChild<QLabel *>(QStringLiteral("L_SW_Desc"))->text(),
             QStringLiteral("Aggiornamento via Ethernet"));
    QCOMPARE(m_dialog->findChild<QLabel *>(QStringLiteral("L_IP_Address"))->text(), t.at(1206));
    for (int n = 1; n <= 4; ++n)
        QCOMPARE(field(n)->toolTip(), t.at(1220 + n));
    QCOMPARE(button("Btn_Update")->text(), QStringLiteral("Aggiorna"));
    QCOMPARE(button("Btn_Update")->toolTip(), t.at(1235));
    QCOMPARE(button("Btn_Cancel")->text(), t.at(1219));
    QCOMPARE(button("Btn_Cancel")->toolTip(), t.at(1234));

    // Client 449 wide, as high as the three panels together.
    QCOMPARE(m_dialog->width(), 449);
    // The panels must stack with no gap: each panel's y equals the summed heights of those above
    // it, so P_IP starts at P_Title's height.
    int height = 0;
    for (const char *panel : {"P_Title", "P_IP", "P_Buttons"}) {
        QWidget *w = m_dialog->findChild<QWidget *>(QLatin1String(panel));
        QVERIFY2(w && w->isVisible(), panel);
        QCOMPARE(w->y(), height);
        height += w->height();
    }
    QCOMPARE(m_dialog->height(), height);
    // After show, focus starts in the first address field.
    QCOMPARE(QApplication::focusWidget(), field(1));
}

void TestBootDialog::presetFromLastAddress_data()
{
    QTest::addColumn<QString>("last");
    QTest::addColumn<QStringList>("fields");
    const QStringList previous{"10", "20", "30", "40"};
    // A valid stored address is split into the fields, and blanks around each part are dropped.
    QTest::newRow("stored address") << "127.0.0.1" << QStringList{"127", "0", "0", "1"};
    QTest::newRow("blanks around parts") << " 127 . 0 .0. 9 " << QStringList{"127", "0", "0", "9"};
    // A part above 255, fewer than four parts or an empty string are rejected and leave the fields
    // exactly as they were before show.
    QTest::newRow("fourth part 256") << "192.168.2.256" << previous;
    QTest::newRow("three parts") << "192.168.2" << previous;
    QTest::newRow("empty") << "" << previous;
}

void TestBootDialog::presetFromLastAddress()
{
    QFETCH(QString, last);
    QFETCH(QStringList, fields);
    // The fields are preset before show so that a rejected stored address can be seen to change
    // nothing.
    setFields({"10", "20", "30", "40"});
    m_ctx->workspace.Last_IP_Address = last;
    showDialog();
    for (int i = 0; i < 4; ++i)
        QCOMPARE(field(i + 1)->text(), fields.at(i));
}

void TestBootDialog::dotKeyMovesToTheNextField()
{
    showDialog();
    setFields({"12", "0", "0", "7"});
    // A dot at the end of fields 1 to 3 moves focus on; in field 4 focus stays. The keypad dot is
    // handled the same way.
    for (int n = 1; n <= 3; ++n) {
        field(n)->setFocus();
        field(n)->end(false);
        QTest::keyClick(field(n), '.');
        QCOMPARE(QApplication::focusWidget(), field(n + 1));
    }
    field(4)->end(false);
    QTest::keyClick(field(4), '.');
    QCOMPARE(QApplication::focusWidget(), field(4));
    QTest::keyClick(QApplication::focusWidget(), '.', Qt::KeypadModifier);
    QCOMPARE(m_dialog->ipAddress(), QStringLiteral("12.0.0.7"));
    // Other keys pass.
    QTest::keyClick(field(4), '1');
    // Typing '1' at the end of field 4 appends it, giving "71".
    QCOMPARE(field(4)->text(), QStringLiteral("71"));
}

void TestBootDialog::updateWritesJobsAndStartsUpdater()
{
    showDialog();
    setFields({"127", "0", "0", "1"});
    QTest::mouseClick(button("Btn_Update"), Qt::LeftButton);
    // On failure, the text of the last message shown is printed.
    QVERIFY2(m_messages.shown.isEmpty(), qPrintable(m_messages.last()));
    QCOMPARE(m_echo->addresses, QStringList({"127.0.0.1", "127.0.0.1"}));
    QCOMPARE(m_ctx->workspace.Last_IP_Address, QStringLiteral("127.0.0.1"));
    const QString job = m_ctx->workspace.updateJobFile();
    QVERIFY(QFileInfo::exists(job));
    QVERIFY(
        QFileInfo::exists(m_ctx->workspace.binFolder() + QStringLiteral("/Ethernet_Update.xml")));
    // The updater ran (Start_Program waited for it) with the job as argument.
    QCOMPARE(QString::fromUtf8(TestSupport::readAll(fakeUpdaterLog())), job + QLatin1Char('\n'));
    // After a successful start the dialog stays open and the update button is enabled again.
    QVERIFY(m_dialog->isVisible());
    QVERIFY(button("Btn_Update")->isEnabled());
}

void TestBootDialog::fieldsAreJoinedAsTyped()
{
    showDialog();
    // A leading zero and a blank are kept and the fields are joined with dots unchanged, unlike
    // the trimming done when a stored address is preset.
    setFields({"010", " 1", "2", "3"});
    QTest::mouseClick(button("Btn_Update"), Qt::LeftButton);
    QCOMPARE(m_echo->addresses.first(), QStringLiteral("010. 1.2.3"));
    QCOMPARE(m_ctx->workspace.Last_IP_Address, QStringLiteral("010. 1.2.3"));
    QDomDocument doc;
    const QDomElement root = UpdateFixture::writtenRoot(m_ctx->workspace.updateJobFile(), doc);
    QCOMPARE(root.firstChildElement(QStringLiteral("IP_Address_Dev")).text(),
             QStringLiteral("010. 1.2.3"));
}

void TestBootDialog::deviceNotFoundKeepsDialogOpen_data()
{
    // script replaces the echo's {24}, and entry is the language entry expected as the only
    // message.
    QTest::addColumn<QList<int>>("script");
    QTest::addColumn<int>("entry");
    QTest::newRow("no reply") << QList<int>{ScriptedEcho::TimeOut} << 1236;
    // The time-out step repeats after the first reply, so only one request is ever answered and
    // the device counts as not found.
    QTest::newRow("first reply only") << QList<int>{24, ScriptedEcho::TimeOut} << 1236;
    // A send error gives entry 1237 instead of 1236.
    QTest::newRow("unusable address") << QList<int>{ScriptedEcho::SendError} << 1237;
}

void TestBootDialog::deviceNotFoundKeepsDialogOpen()
{
    QFETCH(QList<int>, script);
    QFETCH(int, entry);
    m_echo->script = script;
    m_ctx->workspace.Last_IP_Address = QStringLiteral("127.0.0.1");
    showDialog();
    setFields({"127", "0", "0", "2"});
    QTest::mouseClick(button("Btn_Update"), Qt::LeftButton);
    QCOMPARE(m_messages.texts(), QStringList{m_ctx->language.at(entry)});
    QCOMPARE(m_ctx->workspace.Last_IP_Address, QStringLiteral("127.0.0.1"));
    QVERIFY(!QFileInfo::exists(m_ctx->workspace.updateJobFile()));
    // No log file means the updater script never ran.
    QVERIFY(!QFileInfo::exists(fakeUpdaterLog()));
    QVERIFY(m_dialog->isVisible());
}

void TestBootDialog::cancelClosesAndKeepsEarlierJobs()
{
    showDialog();
    setFields({"127", "0", "0", "1"});
    // A successful update first, so there are job files whose survival after cancel can be
    // checked.
    QTest::mouseClick(button("Btn_Update"), Qt::LeftButton);
    QVERIFY(QFileInfo::exists(m_ctx->workspace.updateJobFile()));
    QTest::mouseClick(button("Btn_Cancel"), Qt::LeftButton);
    QVERIFY(!m_dialog->isVisible());
    // Cancel closes the dialog as rejected.
    QCOMPARE(m_dialog->result(), int(QDialog::Rejected));
    QVERIFY(QFileInfo::exists(m_ctx->workspace.updateJobFile()));
    QVERIFY(
        QFileInfo::exists(m_ctx->workspace.binFolder() + QStringLiteral("/Ethernet_Update.xml")));
    // Shown again: the fields keep or take the stored address.
    showDialog();
    QCOMPARE(m_dialog->ipAddress(), QStringLiteral("127.0.0.1"));
}

QTEST_MAIN(TestBootDialog)
#include "test_boot_dialog_gui.moc"
