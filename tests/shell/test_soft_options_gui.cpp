/*
 * Drives the TFSoftOptions dialog through its named child controls. Each dialog is built on an
 * AppContext started in a temporary folder, and user messages go to RecordingMessages, where
 * answers can be scripted. Tests write language files and BMPs into LANGUAGE before calling
 * show(), and flagPictures shows that each showing reads that folder again. After each test,
 * cleanup destroys the dialog before the next init replaces the context it was built from. The
 * version check goes to a host set by the test: LocalHttpServer in checkButton, and an unused
 * local port elsewhere.
 */
#include "app_context.h"
#include "local_http_server.h"
#include "soft_options_dialog.h"
#include "test_support.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

class TestSoftOptionsGui : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void pagingSevenFiles();
    void emptyFolder();
    void flagPictures();
    void enablingAndOk();
    void cancelKeepsSettings();
    void checkButton_data();
    void checkButton();
    void checkWithoutServer();

private:
    template <class T> T *child(const char *name)
    {
        // A missing control ends the whole run through qFatal rather than returning null to a
        // caller that would dereference it.
        T *w = m_dialog->findChild<T *>(QLatin1String(name));
        if (!w)
            qFatal("missing control %s", name);
        return w;
    }
    // Visibility is judged relative to the dialog, so a control counts as shown only when it and
    // its parents inside the dialog are visible.
    bool shown(const char *name) { return child<QWidget>(name)->isVisibleTo(m_dialog.get()); }
    void writeLanguages(const QStringList &names)
    {
        for (const QString &n : names)
            QVERIFY(TestSupport::writeAll(m_dir->filePath("LANGUAGE/" + n + ".lng"), "x"));
    }
    void writeBmp(const QString &name)
    {
        // An 8×8 red picture saved as BMP under the given name in LANGUAGE.
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::red);
        QVERIFY(image.save(m_dir->filePath("LANGUAGE/" + name), "BMP"));
    }
    void show()
    {
        // Resetting deletes any earlier dialog, so each call shows a new one built from the
        // current context and folder.
        m_dialog.reset(new TFSoftOptions(*m_ctx));
        m_dialog->show();
    }

    // Members are destroyed in reverse order: the dialog goes first, then the context, then the
    // message sink the context was given, and the temporary folder last.
    QScopedPointer<QTemporaryDir> m_dir;
    RecordingMessages m_messages;
    QScopedPointer<AppContext> m_ctx;
    QScopedPointer<TFSoftOptions> m_dialog;
};

void TestSoftOptionsGui::init()
{
    m_dir.reset(new QTemporaryDir);
    m_messages.shown.clear();
    m_ctx.reset(new AppContext(222, m_messages));
    m_ctx->start(m_dir->path());
    // Points at the local machine so that no test contacts an outside server unless it sets a host
    // of its own.
    m_ctx->servers.version_host = QStringLiteral("127.0.0.1:1");
    m_ctx->timings.versionCheckTimeoutMs = 3000;
}

void TestSoftOptionsGui::cleanup()
{
    m_dialog.reset();
}

void TestSoftOptionsGui::pagingSevenFiles()
{
    // Seven names sort case-insensitively to A, B, c, d, e, F, g. With six slots, L_L1 to L_L6,
    // page 1 shows A to F and page 2 shows g alone.
    writeLanguages({"g", "A", "c", "B", "e", "d", "F"});
    show();
    QCOMPARE(child<QTabWidget>("PC_Options")->currentWidget()->objectName(),
             QString("TS_Language"));
    // English is reported as selected even though no English.lng was written.
    QCOMPARE(child<QLabel>("L_Sel_Lang")->text(), QString("Selected Language : English"));
    QCOMPARE(child<QLabel>("L_Page_Lang")->text(), QString("Page 1 / 2"));
    QCOMPARE(child<QLabel>("L_L1")->text(), QString("A"));
    QCOMPARE(child<QLabel>("L_L4")->text(), QString("d"));
    QCOMPARE(child<QLabel>("L_L6")->text(), QString("F"));
    QVERIFY(!shown("Btn_Prev"));
    QVERIFY(shown("Btn_Next"));
    child<QAbstractButton>("Btn_Next")->click();
    QCOMPARE(child<QLabel>("L_Page_Lang")->text(), QString("Page 2 / 2"));
    QCOMPARE(child<QLabel>("L_L1")->text(), QString("g"));
    QVERIFY(shown("L_L1"));
    for (const char *hidden : {"L_L2", "L_L3", "L_L4", "L_L5", "L_L6", "Btn_Next"})
        QVERIFY2(!shown(hidden), hidden);
    QVERIFY(shown("Btn_Prev"));
    child<QAbstractButton>("Btn_Prev")->click();
    // Prev moves back to page 1.
    QCOMPARE(m_dialog->Show_Page, 1);
}

void TestSoftOptionsGui::emptyFolder()
{
    show();
    // No page to show: no "Page 1 / 0" and no dead Next button.
    for (const char *hidden :
         {"L_L1", "I_L1", "L_L6", "I_L6", "Btn_Prev", "Btn_Next", "L_Page_Lang"})
        QVERIFY2(!shown(hidden), hidden);
    m_dialog->Btn_NextClick(); // does nothing
    QCOMPARE(m_dialog->Show_Page, 1);
    QVERIFY(shown("L_Sel_Lang"));
    m_dialog->Language_Click(1); // a hidden slot asks nothing
    QVERIFY(m_messages.shown.isEmpty());
}

void TestSoftOptionsGui::flagPictures()
{
    writeLanguages({"English", "Italiano"});
    writeBmp("English.bmp");
    show();
    QVERIFY(shown("I_L1"));
    // Italiano has no flag of its own, so its picture stays hidden while its label is shown.
    QVERIFY(!shown("I_L2")); // no own flag, no default flag
    QVERIFY(shown("L_L2"));
    writeBmp("DefaultFlag.bmp");
    m_dialog->hide();
    m_dialog->show(); // every showing reads the folder again
    // After DefaultFlag.bmp is written, languages without their own flag show it.
    QVERIFY(shown("I_L2"));
}

void TestSoftOptionsGui::enablingAndOk()
{
    m_ctx->workspace.Enable_Internet = true;
    m_ctx->workspace.Enable_Update = true;
    show();
    auto *internet = child<QCheckBox>("CB_En_Con");
    auto *update = child<QCheckBox>("CB_Update");
    auto *check = child<QAbstractButton>("Btn_Check_Update");
    QVERIFY(update->isEnabled());
    QVERIFY(check->isEnabled());
    QVERIFY(!shown("LL_Check_Update"));
    // Turning the internet box off disables both the update box and the check button.
    internet->click();
    QVERIFY(!update->isEnabled());
    QVERIFY(update->isChecked()); // a disabled box keeps its mark
    QVERIFY(!check->isEnabled());
    internet->click();
    // With internet on but update off, the update box is usable again and the check button stays
    // disabled, so the button needs both boxes.
    update->click();
    QVERIFY(update->isEnabled());
    QVERIFY(!check->isEnabled());
    internet->click();
    child<QCheckBox>("CB_DoubleClick_Auto_Size")->click();
    // OK writes the boxes to the workspace: internet and update are off, double-click auto size is
    // on, and the jump box, never touched, stays off.
    child<QAbstractButton>("Btn_OK")->click();
    QCOMPARE(m_dialog->result(), int(QDialog::Accepted));
    QVERIFY(!m_ctx->workspace.Enable_Internet);
    QVERIFY(!m_ctx->workspace.Enable_Update);
    QVERIFY(m_ctx->workspace.Enable_Double_Click_Auto_Size);
    QVERIFY(!m_ctx->workspace.Enable_Jump_Field_Tables);
}

void TestSoftOptionsGui::cancelKeepsSettings()
{
    writeLanguages({"Italiano"});
    show();
    child<QCheckBox>("CB_En_Con")->click();
    // With no answer scripted, choosing slot 1 switches the dialog's language in use and its label
    // at once.
    m_dialog->Language_Click(1);
    QCOMPARE(m_dialog->Language_In_Use, QString("Italiano"));
    QCOMPARE(child<QLabel>("L_Sel_Lang")->text(), QString("Selected Language : Italiano"));
    child<QAbstractButton>("Btn_Cancel")->click();
    QCOMPARE(m_dialog->result(), int(QDialog::Rejected));
    // Cancel keeps the choice from the workspace, and the internet box change is dropped too.
    QCOMPARE(m_ctx->workspace.Language_Name, QString("English"));
    QVERIFY(!m_ctx->workspace.Enable_Internet);

    // Answering No keeps the language in use.
    m_messages.answers = {MessageSink::Answer::No};
    m_dialog->show();
    m_dialog->Language_Click(1);
    QCOMPARE(m_dialog->Language_In_Use, QString("English"));
}

void TestSoftOptionsGui::checkButton_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<bool>("link");
    // The answer body decides the label: "VER. 1.001" produces the download link, while "VER.
    // 0.000" produces "No Update Available".
    QTest::newRow("newer") << QByteArray("VER. 1.001") << true;
    QTest::newRow("unknown") << QByteArray("VER. 0.000") << false;
}

void TestSoftOptionsGui::checkButton()
{
    QFETCH(QByteArray, answer);
    QFETCH(bool, link);
    LocalHttpServer server;
    server.body = answer;
    m_ctx->servers.version_host = server.host();
    // The download link is built on web_host, so the expected href below starts with this address.
    m_ctx->servers.web_host = QStringLiteral("127.0.0.1:9");
    // Both boxes are on, which is what enables Btn_Check_Update.
    m_ctx->workspace.Enable_Internet = m_ctx->workspace.Enable_Update = true;
    QStringList opened;
    m_ctx->openUrl = [&](const QString &url) { opened << url; };
    show();
    child<QTabWidget>("PC_Options")->setCurrentIndex(1);
    child<QAbstractButton>("Btn_Check_Update")->click();
    auto *label = child<QLabel>("LL_Check_Update");
    QVERIFY(shown("LL_Check_Update"));
    // One click makes exactly one request to the server.
    QCOMPARE(server.requests.size(), 1);
    if (link) {
        QVERIFY(label->text().contains("New Version Available. Click Here for more Details"));
        QVERIFY(
            label->text().contains("href=\"http://127.0.0.1:9/Home/download/download.asp#GW222"));
        // Emitting the signal directly sends the URL to the openUrl hook, which records it instead
        // of starting a browser.
        emit label->linkActivated("http://127.0.0.1:9/Home/download/download.asp#GW222");
        QCOMPARE(opened.size(), 1);
    } else {
        QCOMPARE(label->text(), QString("No Update Available"));
    }
}

// A server that cannot be reached is not "no update".
void TestSoftOptionsGui::checkWithoutServer()
{
    m_ctx->servers.version_host = QStringLiteral("127.0.0.1:9"); // nothing listens there
    // The time-out bounds how long the click waits before reporting the failure.
    m_ctx->timings.versionCheckTimeoutMs = 3000;
    m_ctx->workspace.Enable_Internet = m_ctx->workspace.Enable_Update = true;
    show();
    child<QTabWidget>("PC_Options")->setCurrentIndex(1);
    child<QAbstractButton>("Btn_Check_Update")->click();
    QCOMPARE(child<QLabel>("LL_Check_Update")->text(),
             QString("The check could not be made: the version server cannot be reached."));
}

// Widgets are created, so a full application object is needed.
QTEST_MAIN(TestSoftOptionsGui)
#include "test_soft_options_gui.moc"
