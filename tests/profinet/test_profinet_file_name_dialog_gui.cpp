/*
 * Tests the dialog that builds the PROFINET GSDML file name and writes the file. Each test starts
 * from a new temporary project folder, a message sink that records texts and returns queued
 * answers, and an AppContext built with the number 222. Every dialog gets the fixed date
 * 2024-03-05, so the date part of the name never changes. The modal exec() is driven by whenShown.
 * The chooseSavePath hook takes the place of the real save dialog, records its arguments and picks
 * the returned path, so Create_GSDML_File runs the name dialog, then the path choice, then the
 * write, checked on disk and in the recorded messages.
 */
#include "app_context.h"
#include "profinet_file_name_dialog.h"
#include "test_support.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

// Runs action on the modal dialog once it is shown; a dialog the action
// left open is rejected so that exec() always returns.
void whenShown(QDialog &dialog, std::function<void()> action)
{
    // A zero-delay single shot fires once the event loop of exec() runs, which is after the dialog
    // is shown. With the dialog as its context, the shot is dropped if the dialog is destroyed
    // first. The dialog is captured by reference, so it has to outlive the call.
    QTimer::singleShot(0, &dialog, [&dialog, action] {
        if (dialog.isVisible())
            action();
        // If the action left the dialog open, this reject makes exec() return instead of blocking
        // the test.
        if (dialog.isVisible())
            dialog.reject();
    });
}

// Finds a widget by objectName and returns null if there is none. Tests dereference the result
// directly.
template <typename T> T *child(QObject &parent, const char *name)
{
    return parent.findChild<T *>(QLatin1String(name));
}

} // namespace

class TestProfinetFileNameDialog : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void textsAndFixedParts();
    void okBuildsTheName_data();
    void okBuildsTheName();
    void cancelWritesNothing();
    void savePathKeepsTheGeneratedName();
    void overwriteQuestion();

private:
    // Recreated in init for every test. cleanup frees the context first, because it was built on
    // *m_messages, and the folder last.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<RecordingMessages> m_messages;
    std::unique_ptr<AppContext> m_ctx;
};

void TestProfinetFileNameDialog::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_messages = std::make_unique<RecordingMessages>();
    m_ctx = std::make_unique<AppContext>(222, *m_messages);
    m_ctx->workspace.Path_Project = m_dir->filePath(QStringLiteral("proj"));
    QDir().mkpath(m_ctx->workspace.Path_Project);
    m_ctx->workspace.Set_Files();
}

void TestProfinetFileNameDialog::cleanup()
{
    m_ctx.reset();
    m_messages.reset();
    m_dir.reset();
}

void TestProfinetFileNameDialog::textsAndFixedParts()
{
    // Language entry 2806 replaces only the user-part caption. The other texts are checked in
    // English.
    m_ctx->language.set(2806, QStringLiteral("Teil des Benutzers"));
    TFProfinetFileName dlg(*m_ctx, nullptr, QDate(2024, 3, 5));
    QCOMPARE(dlg.windowTitle(), QStringLiteral("PROFINET XML File Name"));
    QCOMPARE(child<QLabel>(dlg, "L_Description")->text(),
             QStringLiteral("Create the PROFINET XML GSD File"));
    QCOMPARE(child<QLabel>(dlg, "L_Select_Name")->text(),
             QStringLiteral("Select the PROFINET XML File Name"));
    QCOMPARE(child<QLabel>(dlg, "L_User_Part_Caption")->text(),
             QStringLiteral("Teil des Benutzers"));
    QCOMPARE(child<QLabel>(dlg, "L_SW_Code")->text(), QStringLiteral("QX222"));
    QCOMPARE(child<QLabel>(dlg, "L_Fixed_Part_1")->text(),
             QStringLiteral("GSDML-V2.31-Velmor-GW222"));
    QCOMPARE(child<QLabel>(dlg, "L_Fixed_Part_2")->text(), QStringLiteral("-20240305.xml"));
    QCOMPARE(child<QLineEdit>(dlg, "E_User_Part")->toolTip(),
             QStringLiteral("Insert here the User part of GSDML file"));
    QCOMPARE(child<QPushButton>(dlg, "Btn_OK")->toolTip(),
             QStringLiteral("Confirm and save the GSDML File"));
    QCOMPARE(child<QPushButton>(dlg, "Btn_Cancel")->toolTip(),
             QStringLiteral("Exit without save the GSDML File"));
    QCOMPARE(dlg.size(), QSize(540, 205));
}

void TestProfinetFileNameDialog::okBuildsTheName_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("expected");
    // Blank input adds no user segment, other input is joined with one underscore, and a leading
    // underscore in "_x" still yields a single "_".
    QTest::newRow("blank") << "  "
                           << "GSDML-V2.31-Velmor-GW222-20240305.xml";
    QTest::newRow("LineA") << "LineA"
                           << "GSDML-V2.31-Velmor-GW222_LineA-20240305.xml";
    QTest::newRow("_x") << "_x"
                        << "GSDML-V2.31-Velmor-GW222_x-20240305.xml";
}

void TestProfinetFileNameDialog::okBuildsTheName()
{
    QFETCH(QString, user);
    QFETCH(QString, expected);
    TFProfinetFileName dlg(*m_ctx, nullptr, QDate(2024, 3, 5));
    whenShown(dlg, [&] {
        child<QLineEdit>(dlg, "E_User_Part")->setText(user);
        child<QPushButton>(dlg, "Btn_OK")->click();
    });
    QCOMPARE(dlg.exec(), int(QDialog::Accepted));
    QCOMPARE(dlg.Name_File_XML, expected);
}

void TestProfinetFileNameDialog::cancelWritesNothing()
{
    TFProfinetFileName dlg(*m_ctx, nullptr, QDate(2024, 3, 5));
    int chooserCalls = 0;
    // The stub counts its calls and returns an empty path, which is the same as cancelling the
    // save dialog.
    dlg.chooseSavePath = [&](QWidget *, const QString &, const QString &) {
        ++chooserCalls;
        return QString();
    };
    whenShown(dlg, [&] { child<QPushButton>(dlg, "Btn_Cancel")->click(); });
    // Cancel in the name dialog stops before any path is asked for.
    QVERIFY(!dlg.Create_GSDML_File());
    QCOMPARE(chooserCalls, 0);

    // OK, then Cancel in the save dialog.
    whenShown(dlg, [&] { child<QPushButton>(dlg, "Btn_OK")->click(); });
    // The same dialog is reused. Only the empty path stops the write: nothing appears in the
    // project folder and no message is shown.
    QVERIFY(!dlg.Create_GSDML_File());
    QCOMPARE(chooserCalls, 1);
    QVERIFY(QDir(m_ctx->workspace.Path_Project).isEmpty());
    QVERIFY(m_messages->shown.isEmpty());
}

void TestProfinetFileNameDialog::savePathKeepsTheGeneratedName()
{
    TFProfinetFileName dlg(*m_ctx, nullptr, QDate(2024, 3, 5));
    const QString outDir = m_dir->filePath(QStringLiteral("out"));
    QVERIFY(QDir().mkpath(outDir));
    QString start;
    QString filter;
    // The stub records the start path and filter, and returns a different file name in another
    // folder.
    dlg.chooseSavePath = [&](QWidget *, const QString &s, const QString &f) {
        start = s;
        filter = f;
        return outDir + QStringLiteral("/another-name.xml");
    };
    whenShown(dlg, [&] {
        child<QLineEdit>(dlg, "E_User_Part")->setText(QStringLiteral("LineA"));
        child<QPushButton>(dlg, "Btn_OK")->click();
    });
    QString written;
    QVERIFY(dlg.Create_GSDML_File(&written));
    const QString name = QStringLiteral("GSDML-V2.31-Velmor-GW222_LineA-20240305.xml");
    QCOMPARE(start, m_ctx->workspace.Path_Project + QLatin1Char('/') + name);
    QCOMPARE(filter, QStringLiteral("PROFINET XML (*.xml) (%1)").arg(name));
    // Only the folder of the chosen path is used, and the file keeps the generated name.
    QCOMPARE(written, outDir + QLatin1Char('/') + name);
    QCOMPARE(QDir(outDir).entryList(QDir::Files), QStringList{name});
    QVERIFY(TestSupport::readAll(written).contains("DeviceID=\"0x0A73\""));
    // The user is told where the file went (the name differs from the typed one).
    QCOMPARE(m_messages->texts(), QStringList{"The GSDML file was written to " + written});
}

void TestProfinetFileNameDialog::overwriteQuestion()
{
    TFProfinetFileName dlg(*m_ctx, nullptr, QDate(2024, 3, 5));
    const QString target =
        m_ctx->workspace.Path_Project + QStringLiteral("/GSDML-V2.31-Velmor-GW222-20240305.xml");
    QVERIFY(TestSupport::writeAll(target, "old"));
    // The stub accepts the proposed path, which is the existing file. The queued No answers the
    // overwrite question, so the old bytes stay.
    dlg.chooseSavePath = [&](QWidget *, const QString &s, const QString &) { return s; };
    m_messages->answers = {MessageSink::Answer::No};
    whenShown(dlg, [&] { child<QPushButton>(dlg, "Btn_OK")->click(); });
    QVERIFY(!dlg.Create_GSDML_File());
    QCOMPARE(TestSupport::readAll(target), QByteArray("old"));
    QCOMPARE(m_messages->texts(), QStringList{QStringLiteral(
                                      "File already exists! Do you want to overwrite the file?")});
}

QTEST_MAIN(TestProfinetFileNameDialog)
#include "test_profinet_file_name_dialog_gui.moc"
