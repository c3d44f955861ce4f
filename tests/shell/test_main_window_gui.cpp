/*
 * Drives the real main window and its four shell dialogs end to end, each test over its own
 * temporary program folder. Shell builds an AppContext and MainActions as main() does, then
 * creates the window and dialogs and wires the language forms and dialog getters into them. Tests
 * click buttons by object name, then inspect labels, the update timer, Workspace fields and the
 * messages recorded in place of message boxes. A modal dialog blocks the click that opens it, so
 * each test arms onModal before that click to act on the dialog from the event loop. Opened URLs
 * are collected in Shell::opened instead of being launched.
 */
#include "about_dialog.h"
#include "app_context.h"
#include "local_http_server.h"
#include "main_actions.h"
#include "main_window.h"
#include "new_project_dialog.h"
#include "open_conf_dialog.h"
#include "soft_options_dialog.h"
#include "test_support.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

namespace {
// Runs f on the next modal dialog once it shows, then closes it if f left it
// open, so that no test can hang on exec().
void onModal(std::function<void(QDialog *)> f)
{
    // Polls every 10 ms, for up to 200 tries (about two seconds), for the active modal widget. The
    // timer lives on the heap and deletes itself, because it must outlive this call until the
    // dialog appears.
    auto *poll = new QTimer;
    // The try count is shared through a pointer because the lambda captures by value, yet the
    // count must grow across timeouts.
    auto tries = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, [poll, tries, f] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        // If no dialog appears in time, the poll stops without calling f, and the test's own
        // checks after the click then fail.
        if (!dialog && ++*tries < 200)
            return;
        poll->stop();
        poll->deleteLater();
        if (!dialog)
            return;
        f(dialog);
        // Rejecting a dialog that f left open makes exec() return, so the click that opened it
        // finishes.
        if (dialog->isVisible())
            dialog->reject();
    });
    poll->start(10);
}

// One configurator as main() builds it, over a temporary program folder.
struct Shell {
    // The type defaults to 222. Passing start as false lets a test change ctx, the workspace or
    // actions before create() builds the window from them.
    explicit Shell(const QString &appDir, int type = 222, bool start = true)
        : ctx(type, messages)
    {
        ctx.timings.versionCheckTimeoutMs = 3000;
        // URLs the window would open are recorded, so versionTimerShowsLink can check the link
        // target without launching a browser.
        ctx.openUrl = [this](const QString &url) { opened.append(url); };
        ctx.start(appDir);
        // Assigned after ctx.start(appDir). A test that needs a real answer overwrites it again
        // before create().
        ctx.servers.version_host = QStringLiteral("127.0.0.1:1");
        if (start)
            create();
    }
    void create()
    {
        // The window is created first, because each dialog is parented to it. The getters passed
        // to setShellDialogs read the Shell's pointers when called, so the window always reaches
        // the dialogs the Shell currently holds.
        window.reset(new TFQuilloneFirmWare(ctx, actions));
        newProject.reset(new TFNew_Project(ctx, window.get()));
        openConf.reset(new TFOpenConf(ctx, window.get()));
        about.reset(new TFAbout(ctx, window.get()));
        options.reset(new TFSoftOptions(ctx, window.get()));
        actions.languageForms.set(LanguageForm::NewProject, [this] { newProject->Set_Lang(); });
        actions.languageForms.set(LanguageForm::OpenConf, [this] { openConf->Set_Lang(); });
        actions.languageForms.set(LanguageForm::SoftOptions, [this] { options->Set_Lang(); });
        window->setShellDialogs({[this] { return newProject.get(); },
                                 [this] { return openConf.get(); }, [this] { return about.get(); },
                                 [this] { return options.get(); }});
    }
    void click(const QString &name)
    {
        // QVERIFY2 returns from click() only, not from the calling test, so the test still runs on
        // after a missing button and fails on its later checks.
        auto *b = window->findChild<QAbstractButton *>(name);
        QVERIFY2(b, qPrintable(name));
        b->click();
    }
    QString line(const char *name) const
    {
        return window->findChild<QLabel *>(QLatin1String(name))->text();
    }
    QTimer *timer() const { return window->findChild<QTimer *>(QStringLiteral("Timer_Update")); }

    // messages must be declared before ctx: ctx is built from it, and members are constructed in
    // declaration order.
    RecordingMessages messages;
    AppContext ctx;
    MainActions actions;
    QStringList opened;
    // Dialogs are destroyed before the window that parents them.
    std::unique_ptr<TFQuilloneFirmWare> window;
    std::unique_ptr<TFNew_Project> newProject;
    std::unique_ptr<TFOpenConf> openConf;
    std::unique_ptr<TFAbout> about;
    std::unique_ptr<TFSoftOptions> options;
    // Releases the dialogs and then the window while actions, ctx and messages, which they were
    // built from, still exist.
    ~Shell()
    {
        options.reset();
        about.reset();
        openConf.reset();
        newProject.reset();
        window.reset();
    }
};

// Fills the New Project dialog and confirms it either with the OK button or, when byEnter is set,
// with Return in the name field.
void createProject(QDialog *dialog, const QString &name, bool byEnter = false)
{
    auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("E_New_Proj"));
    QVERIFY(edit);
    // The name field must open empty every time, including a second New after a project was
    // created.
    QVERIFY(edit->text().isEmpty());
    edit->setText(name);
    if (byEnter)
        QTest::keyClick(edit, Qt::Key_Return);
    else
        dialog->findChild<QAbstractButton *>(QStringLiteral("Btn_OK"))->click();
}
} // namespace

class TestMainWindowGui : public QObject
{
    Q_OBJECT
private slots:
    void layoutPerType_data();
    void layoutPerType();
    void refusesWithoutProject();
    void newThenOpenSwitchesProjects();
    void newRefusalsKeepDialogOpen();
    void dispatchesToActions();
    void catalogueLoadingRefusesProfinetAccess();
    void settingsSurviveRestart();
    void versionTimerShowsLink();
    void languageChangeReachesOpenForms();
    void unwritableHomeIsReportedOnce();
};

void TestMainWindowGui::layoutPerType_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QStringList>("visible");
    QTest::addColumn<int>("updateTop");
    QTest::addColumn<int>("steps");
    QTest::addColumn<QSize>("size");
    // These rows match the layout table: the same update-button top, step count and size, with the
    // Data Map button added for type 9.
    QTest::newRow("222") << 222 << QStringList{"Btn_HTTP_REST", "Btn_PROFINET_XML"} << 288 << 5
                         << QSize(694, 440);
    QTest::newRow("9") << 9 << QStringList{"Btn_Set_MQTT_Broker",  "Btn_MQTT_Set_Topic",
                                           "Btn_MQTT_Set_Bridges", "Btn_BACnet_SetAccess",
                                           "Btn_BACnet_EDE_File",  "Btn_Data_Map"}
                       << 420 << 8 << QSize(694, 572);
    QTest::newRow("8") << 8 << QStringList{} << 332 << 0 << QSize(694, 484);
}

void TestMainWindowGui::layoutPerType()
{
    QFETCH(int, type);
    QFETCH(QStringList, visible);
    QFETCH(int, updateTop);
    QFETCH(int, steps);
    QFETCH(QSize, size);
    QTemporaryDir dir;
    Shell s(dir.path(), type);
    QCOMPARE(s.window->size(), size);
    QCOMPARE(s.window->windowTitle(), s.ctx.product.Window_Title());
    QCOMPARE(s.line("L_SW_Code"), s.ctx.product.Software_Code());
    QStringList shown;
    // isVisibleTo is used because this window is never shown, so isVisible would be false for
    // every button.
    for (QAbstractButton *b : s.window->findChildren<QAbstractButton *>())
        if (b->isVisibleTo(s.window.get()))
            shown.append(b->objectName());
    // The seven shell buttons are expected for every type, on top of the product buttons listed in
    // the row.
    visible << "Btn_New"
            << "Btn_Open"
            << "Btn_Prm_Gen"
            << "Btn_CreateBin"
            << "Btn_Info"
            << "Btn_Opz"
            << "Btn_Close";
    // Both lists are sorted because findChildren does not return the buttons in the order of the
    // expected list.
    shown.sort();
    visible.sort();
    QCOMPARE(shown, visible);
    QCOMPARE(s.window->findChild<QWidget *>("Btn_CreateBin")->pos(), QPoint(80, updateTop));
    // Labels L_Step_1 to L_Step_8 are visible up to the step count and hidden above it. Type 8 (0
    // steps) hides all of them and Velmor as well.
    for (int n = 1; n <= 8; ++n)
        QCOMPARE(s.window->findChild<QLabel *>(QStringLiteral("L_Step_%1").arg(n))
                     ->isVisibleTo(s.window.get()),
                 n <= steps);
    QCOMPARE(s.window->findChild<QLabel *>("L_Velmor")->isVisibleTo(s.window.get()), steps > 0);
    QCOMPARE(s.window->findChild<QWidget *>("Btn_CreateBin")->toolTip(),
             QString("Update the actual Firmware and/or Configuration in the device"));

    // The picture buttons' icons are drawn for the screen's scale, not
    // scaled up from a small picture; and each is a different picture.
    QSet<QByteArray> pictures;
    for (const char *name : {"Btn_Info", "Btn_Opz", "Btn_Close"}) {
        const QIcon icon = s.window->findChild<QToolButton *>(name)->icon();
        // A 32x32 request at scale 1.5 must yield 48x48 device pixels that carry the 1.5 ratio.
        const QPixmap pixmap = icon.pixmap(QSize(32, 32), 1.5);
        QCOMPARE(pixmap.size(), QSize(48, 48));
        QCOMPARE(pixmap.devicePixelRatio(), 1.5);
        const QImage image = pixmap.toImage();
        // The centre pixel must be drawn and the corner transparent, so the picture is neither
        // empty nor a filled square.
        QVERIFY2(qAlpha(image.pixel(24, 24)) > 0 && qAlpha(image.pixel(0, 0)) == 0, name);
        // Raw image bytes go into a set, so identical pictures collapse. A final size of 3 means
        // all three icons differ.
        pictures.insert(
            QByteArray(reinterpret_cast<const char *>(image.constBits()), image.sizeInBytes()));
    }
    QCOMPARE(pictures.size(), 3);
}

void TestMainWindowGui::refusesWithoutProject()
{
    QTemporaryDir dir;
    Shell s(dir.path());
    bool opened = false;
    s.actions.openParGen = [&] { opened = true; };
    // Both actions set the same flag, so a call to either one fails the check below.
    s.actions.compileDevice = [&] { return opened = true; };
    QCOMPARE(s.line("L_Name_Conf"), QString("None Configuration Opened "));
    QCOMPARE(s.line("L_Name_Conf_L2"), QString("Use Step1 to open or create new configuration"));
    s.click("Btn_Prm_Gen");
    s.click("Btn_CreateBin");
    // Each refused click records one error message and calls neither action.
    QCOMPARE(s.messages.texts(),
             QStringList({"Error! Project not Valid", "Error! Project not Valid"}));
    QCOMPARE(s.messages.shown.first().icon, MessageSink::Icon::Error);
    QVERIFY(!opened);

    // Information and Options still work.
    bool aboutShown = false;
    // Armed before the click, because Btn_Info runs the About dialog modally and the click returns
    // only when it closes.
    onModal([&](QDialog *d) {
        aboutShown = d == s.about.get();
        d->findChild<QAbstractButton *>("Btn_OK")->click();
    });
    s.click("Btn_Info");
    QVERIFY(aboutShown);
    bool optionsShown = false;
    onModal([&](QDialog *d) {
        optionsShown = d == s.options.get();
        d->findChild<QAbstractButton *>("Btn_OK")->click();
    });
    s.click("Btn_Opz");
    QVERIFY(optionsShown);
    QVERIFY(QFileInfo::exists(s.ctx.workspace.settingsFile())); // OK saves the settings
    // Still two messages: About and Options added none.
    QCOMPARE(s.messages.shown.size(), 2);
}

void TestMainWindowGui::newThenOpenSwitchesProjects()
{
    QTemporaryDir dir;
    Shell s(dir.path());
    // Confirming Open with no project folder at all leaves none active.
    onModal([](QDialog *d) { d->findChild<QAbstractButton *>("Btn_OK")->click(); });
    s.click("Btn_Open");
    QVERIFY(!s.ctx.workspace.hasProject());
    QCOMPARE(s.line("L_Name_Conf"), QString("None Configuration Opened "));

    onModal([](QDialog *d) { createProject(d, "Plant1"); });
    s.click("Btn_New");
    // New creates the project folder under Path_Projects, with a bin subfolder, and makes it the
    // active project.
    QCOMPARE(s.ctx.workspace.Path_Project, s.ctx.workspace.Path_Projects + "/Plant1");
    QVERIFY(QFileInfo(s.ctx.workspace.Path_Project + "/bin").isDir());
    QCOMPARE(s.line("L_Name_Conf"), QString("Opened Configuration of the Converter : "));
    QCOMPARE(s.line("L_Name_Conf_L2"), QString("Plant1"));

    // The second project is confirmed with Return, and it replaces Plant1 as the active project.
    onModal([](QDialog *d) { createProject(d, "Plant2", true); });
    s.click("Btn_New");
    QCOMPARE(s.line("L_Name_Conf_L2"), QString("Plant2"));
    // The parameter file path follows the active project.
    QCOMPARE(s.ctx.workspace.File_ParGen, s.ctx.workspace.Path_Projects + "/Plant2/ParGen.xml");

    // Open preselects the active project; choosing Plant1 switches to it.
    QString preselected;
    onModal([&](QDialog *d) {
        auto *list = d->findChild<QListWidget *>("ListBox1");
        // currentItem may be null when nothing is preselected. An empty string is recorded then,
        // so the comparison fails instead of crashing.
        preselected = list->currentItem() ? list->currentItem()->text() : QString();
        // Row 0 is taken to be Plant1, so the test relies on the list showing Plant1 before
        // Plant2.
        list->setCurrentRow(0);
        d->findChild<QAbstractButton *>("Btn_OK")->click();
    });
    s.click("Btn_Open");
    QCOMPARE(preselected, QString("Plant2"));
    QCOMPARE(s.ctx.workspace.Name_Project, QString("Plant1"));
    QCOMPARE(s.line("L_Name_Conf_L2"), QString("Plant1"));
    QCOMPARE(s.openConf->Name_Conf, QString("Plant1"));

    // Cancel changes nothing.
    onModal([](QDialog *d) {
        // Row 1 (Plant2) is selected and then cancelled, so the active project must stay Plant1.
        d->findChild<QListWidget *>("ListBox1")->setCurrentRow(1);
        d->findChild<QAbstractButton *>("Btn_Cancel")->click();
    });
    s.click("Btn_Open");
    QCOMPARE(s.ctx.workspace.Name_Project, QString("Plant1"));
    QVERIFY(s.messages.shown.isEmpty());
}

void TestMainWindowGui::newRefusalsKeepDialogOpen()
{
    QTemporaryDir dir;
    Shell s(dir.path());
    // An existing Plant1 folder makes the second name hit the "directory already exists" refusal.
    QDir(s.ctx.workspace.Path_Projects).mkdir("Plant1");
    QStringList keptTexts;
    onModal([&](QDialog *d) {
        auto *edit = d->findChild<QLineEdit *>("E_New_Proj");
        // Three refused names: an empty one, one whose folder exists, and one that climbs out of
        // the projects folder.
        for (const QString &name : {QString(), QString("Plant1"), QString("../Escape")}) {
            edit->setText(name);
            QTest::keyClick(edit, Qt::Key_Return);
            // The text is still in the field after each refusal, which shows the dialog stayed
            // open. Once the loop ends, onModal rejects the dialog.
            if (d->isVisible())
                keptTexts.append(edit->text());
        }
    });
    s.click("Btn_New");
    QCOMPARE(s.messages.texts(),
             QStringList({"Error! Name Project is not valid",
                          "Error! Name project is not valid because directory already exists",
                          "Error! Name project is not valid"}));
    QCOMPARE(keptTexts, QStringList({"", "Plant1", "../Escape"}));
    // "../Escape" would land beside PROJECTS, in the temporary folder's root, and must not have
    // been created there.
    QVERIFY(!QFileInfo::exists(dir.filePath("Escape")));
    QVERIFY(!s.ctx.workspace.hasProject());
}

void TestMainWindowGui::dispatchesToActions()
{
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath("PROJECTS/P"));
    // The project is activated before create(), so the window starts with it already open.
    Shell s(dir.path(), 222, false);
    s.ctx.workspace.activateProject("P");
    s.create();
    QStringList calls;
    s.actions.openParGen = [&] { calls << "pargen"; };
    s.actions.openHttpRestClient = [&] { calls << "client"; };
    s.actions.openHttpRestServer = [&] { calls << "server"; };
    s.actions.createProfinetXml = [&] { calls << "gsdml"; };
    bool compiles = false;
    s.actions.compileDevice = [&] {
        calls << "compile";
        return compiles;
    };
    s.actions.showUpdateDialog = [&] { calls << "update"; };
    // The first CreateBin runs compileDevice, which returns false, so no update dialog follows.
    // After compiles is set to true, the next click reaches showUpdateDialog.
    for (const char *b : {"Btn_Prm_Gen", "Btn_HTTP_REST", "Btn_PROFINET_XML", "Btn_CreateBin"})
        s.click(b);
    compiles = true;
    s.click("Btn_CreateBin");
    // For type 222 the HTTP REST button reaches the client action, never the server one.
    QCOMPARE(calls, QStringList({"pargen", "client", "gsdml", "compile", "compile", "update"}));
    QVERIFY(s.messages.shown.isEmpty());
}

void TestMainWindowGui::catalogueLoadingRefusesProfinetAccess()
{
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath("PROJECTS/P"));
    Shell s(dir.path(), 27, false);
    s.ctx.workspace.activateProject("P");
    std::function<void(bool)> showLoading;
    // The hook keeps the window's show callback and reports loading at once. It is installed
    // before create(), and the check after show() confirms the window called it.
    s.actions.startCatalogueLoader = [&](std::function<void(bool)> show) {
        showLoading = show;
        show(true);
    };
    s.create();
    int networkOpened = 0;
    s.actions.openProfinetNetwork = [&] { ++networkOpened; };
    s.window->show();
    QVERIFY(showLoading);
    // QTRY_VERIFY keeps the event loop running, so a loading state that reaches the window later
    // is still seen.
    QTRY_VERIFY(s.window->isCatalogueLoading());
    QVERIFY(s.window->findChild<QWidget *>("LLoadCat")->isVisible());
    s.click("Btn_PROFINET_Master_Access");
    QCOMPARE(networkOpened, 0);
    // While loading, PROFINET access records one information message and does not open the
    // network.
    QCOMPARE(s.messages.shown.size(), 1);
    QCOMPARE(s.messages.shown.first().icon, MessageSink::Icon::Information);
    // Ending the load through the same callback lets the next click open the network.
    showLoading(false);
    QTRY_VERIFY(!s.window->isCatalogueLoading());
    s.click("Btn_PROFINET_Master_Access");
    QCOMPARE(networkOpened, 1);
    s.window->hide();
}

void TestMainWindowGui::settingsSurviveRestart()
{
    // The temporary folder outlives both Shells. The inner block destroys the first Shell before
    // the second one reads what was saved.
    QTemporaryDir dir;
    {
        Shell s(dir.path());
        onModal([](QDialog *d) { createProject(d, "Kept"); });
        s.click("Btn_New");
        // A new project alone does not start the version timer, since internet and update are
        // still off.
        QVERIFY(!s.timer()->isActive());
        onModal([](QDialog *d) {
            // Switches on internet, update and jump tables, which are all off at first.
            d->findChild<QCheckBox *>("CB_En_Con")->click();
            d->findChild<QCheckBox *>("CB_Update")->click();
            d->findChild<QCheckBox *>("CB_Soft_Set_Jump_Table")->click();
            d->findChild<QAbstractButton *>("Btn_OK")->click();
        });
        s.click("Btn_Opz");
        QVERIFY(s.timer()->isActive());
        // With both flags on, the timer runs with a 60000 ms period.
        QCOMPARE(s.timer()->interval(), 60000);
        // Set directly on the workspace, so only the save on close can carry it over to the
        // restart.
        s.ctx.workspace.Last_IP_Address = "127.0.0.1";
        s.click("Btn_Close"); // closing saves
    }
    Shell again(dir.path());
    QCOMPARE(again.line("L_Name_Conf_L2"), QString("Kept"));
    QVERIFY(again.ctx.workspace.Enable_Internet);
    QVERIFY(again.ctx.workspace.Enable_Update);
    QVERIFY(again.ctx.workspace.Enable_Jump_Field_Tables);
    // The option that was not clicked must come back at its default.
    QVERIFY(!again.ctx.workspace.Enable_Double_Click_Auto_Size);
    QCOMPARE(again.ctx.workspace.Last_IP_Address, QString("127.0.0.1"));
    // The restored flags start the timer as soon as the second window is built.
    QVERIFY(again.timer()->isActive());

    // Switching internet off stops the timer.
    onModal([](QDialog *d) {
        d->findChild<QCheckBox *>("CB_En_Con")->click();
        d->findChild<QAbstractButton *>("Btn_OK")->click();
    });
    again.click("Btn_Opz");
    QVERIFY(!again.timer()->isActive());
}

void TestMainWindowGui::versionTimerShowsLink()
{
    QTemporaryDir dir;
    LocalHttpServer server;
    // The local server answers every request with this body, which must read as a newer version.
    server.body = "VER. 1.001";
    Shell s(dir.path(), 222, false);
    s.ctx.servers.version_host = server.host();
    // The web host is used only to build the link text and target checked below.
    s.ctx.servers.web_host = "127.0.0.1:9";
    s.ctx.workspace.Enable_Internet = s.ctx.workspace.Enable_Update = true;
    // A 20 ms first delay lets QTRY_VERIFY see the first check quickly.
    s.ctx.timings.versionCheckFirstMs = 20;
    s.create();
    auto *link = s.window->findChild<QLabel *>("LL_Update");
    QVERIFY(!link->isVisibleTo(s.window.get()));
    QCOMPARE(s.timer()->interval(), 20);
    QTRY_VERIFY(link->isVisibleTo(s.window.get()));
    // Exactly one request is made, carrying the product code built from type 222.
    QCOMPARE(server.requests.size(), 1);
    QVERIFY(server.requests.first().startsWith("GET /home/download/GetversionSW.asp?nomesw=QX222"));
    QVERIFY(link->text().contains("New Version Available. Click Here for more Details"));
    QVERIFY(link->text().contains("http://127.0.0.1:9/Home/download/download.asp#GW222"));
    QVERIFY(s.timer()->isActive());
    // After the first check the period becomes 7200000 ms, two hours.
    QCOMPARE(s.timer()->interval(), 7200000);
    // Emitting linkActivated by hand goes through ctx.openUrl, which Shell records in opened.
    emit link->linkActivated("http://127.0.0.1:9/Home/download/download.asp#GW222");
    QCOMPARE(s.opened, QStringList{"http://127.0.0.1:9/Home/download/download.asp#GW222"});

    // Options closed with OK after the first check keep the two-hour period.
    onModal([](QDialog *d) { d->findChild<QAbstractButton *>("Btn_OK")->click(); });
    s.click("Btn_Opz");
    QVERIFY(s.timer()->isActive());
    QCOMPARE(s.timer()->interval(), 7200000);

    // A later answer without a newer version hides the link again.
    server.body = "VER. 0.000";
    // Called directly, and the link is checked at once without waiting, so this check finishes
    // within the call.
    s.window->Timer_UpdateTimer();
    QVERIFY(!link->isVisibleTo(s.window.get()));
}

void TestMainWindowGui::languageChangeReachesOpenForms()
{
    QTemporaryDir dir;
    // A language file with four entries and CRLF line ends, placed where ctx.start reads
    // languages.
    TestSupport::writeAll(dir.filePath("LANGUAGE/Italiano.lng"),
                          "STR0015 = Nuova Configurazione\r\nSTR0100 = Crea Configurazione\r\n"
                          "STR0200 = Apri\r\nSTR0300 = Opzioni\r\n");
    Shell s(dir.path());
    onModal([](QDialog *d) {
        // Picks the second language in the list, which should be Italiano from the file above,
        // then cancels the Options dialog.
        static_cast<TFSoftOptions *>(d)->Language_Click(1);
        d->findChild<QAbstractButton *>("Btn_Cancel")->click();
    });
    s.click("Btn_Opz");
    QCOMPARE(s.messages.last(), QString("Do you want to change the Language from English to "
                                        "Italiano?"));
    // The new texts reach the main window and all three registered forms, even though the dialog
    // was cancelled.
    QCOMPARE(s.window->findChild<QAbstractButton *>("Btn_New")->text(),
             QString("Nuova Configurazione"));
    QCOMPARE(s.newProject->windowTitle(), QString("Crea Configurazione"));
    QCOMPARE(s.openConf->windowTitle(), QString("Apri"));
    QCOMPARE(s.options->windowTitle(), QString("Opzioni"));
    // Cancel: the texts stay, the stored language does not change.
    QCOMPARE(s.ctx.workspace.Language_Name, QString("English"));
}

// QTEST_MAIN creates a full QApplication, which the widgets and modal dialogs here need.
QTEST_MAIN(TestMainWindowGui)
#include "test_main_window_gui.moc"

void TestMainWindowGui::unwritableHomeIsReportedOnce()
{
    // The user's data and settings folders lie under a file: none of the
    // folders can be made. The start reports them in one message (main()
    // shows startProblemsMessage()); closing adds none.
    QTemporaryDir home;
    // A plain file named blocker means no folder under blocker/ can be made.
    QVERIFY(TestSupport::writeAll(home.filePath("blocker"), "a file"));
    // Qt reads XDG_DATA_HOME and XDG_CONFIG_HOME for the user data and config folders, so both now
    // point below the blocking file.
    qputenv("XDG_DATA_HOME", home.filePath("blocker/data").toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", home.filePath("blocker/config").toLocal8Bit());
    {
        // Built with start false, so the workspace can be restarted with user folders before any
        // window exists.
        Shell s(home.path(), 27, false);
        s.ctx.workspace.start(home.filePath("bin"), 27, Workspace::DataPlace::UserFolders);
        const QStringList problems = s.ctx.workspace.startProblems();
        QCOMPARE(problems.size(), 6); // data, settings, MASTER, PROJECTS, LANGUAGE, catalogue
        const QString message = s.ctx.workspace.startProblemsMessage();
        // The message must name each of these five folders in native separators.
        for (const QString &folder :
             {s.ctx.workspace.Path_App, s.ctx.workspace.Path_Config, s.ctx.workspace.Path_Master,
              s.ctx.workspace.Path_Projects, s.ctx.workspace.Path_PROFINET_Catalog})
            QVERIFY2(message.contains(QDir::toNativeSeparators(folder)), qPrintable(folder));
        QVERIFY(s.ctx.workspace.settingsFolderUnmade());
        s.create();
        s.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(s.window.get()));
        s.window->close();
        // Closing the window must add no message on top of the one start already reported.
        QVERIFY2(s.messages.shown.isEmpty(), qPrintable(s.messages.last()));
        // Options saved with OK still say that the settings were not kept.
        onModal(
            [](QDialog *d) { d->findChild<QAbstractButton *>(QStringLiteral("Btn_OK"))->click(); });
        s.click("Btn_Opz");
        // Saving Options with OK reports exactly once that the settings were not kept.
        QCOMPARE(s.messages.shown.size(), 1);
    }
    // Clears both variables, so tests run later in this process see the normal folders again.
    qunsetenv("XDG_DATA_HOME");
    qunsetenv("XDG_CONFIG_HOME");
}
