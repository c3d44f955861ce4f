/*
 * Drives the REST client editor through its real widgets, as a user would, and checks both the
 * tables it shows and the file it saves. Before every test function, init() builds a fresh
 * temporary folder, a cleared RecordingMessages sink and an AppContext with the project Plant
 * active, then constructs a TFHTTPREST_Client on that context; cleanup() deletes them again. A
 * click that opens a modal sub-dialog does not return until that dialog closes, so each test first
 * queues its answer with onNextModal, whose timer finds the dialog from inside the nested event
 * loop. Message boxes go through m_messages, which records their texts and replies with the queued
 * answers. Results are read back from the dialog's configuration() or by loading the saved file
 * again.
 */
#include "app_context.h"
#include "http_rest_client.h"
#include "http_rest_client_add_modify_dialog.h"
#include "http_rest_client_dialog.h"
#include "http_rest_client_header_params_dialog.h"
#include "http_rest_client_tables.h"
#include "screen_fit_widget.h"
#include "screen_picture.h"
#include "string_grid_view.h"
#include "string_table_model.h"
#include "test_support.h"
#include "topic_template_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace Tables = HttpRestClientTables;
// Lets QTest::addColumn and QFETCH carry a list of queued message answers in the rows of
// leavingAsksWhenChanged_data; without this declaration that column does not compile.
Q_DECLARE_METATYPE(QList<MessageSink::Answer>)

// The REST client editor driven through its controls: modal dialogs are
// answered from a timer, message boxes by RecordingMessages.
namespace {
// The Mnemonic row ends above OK and Cancel, and both lie inside the dialog:
// nothing the user must reach is cut off, whatever the body's layout.
bool fitsAboveTheButtons(QWidget *dialog, QWidget *last)
{
    // Maps the row's bottom edge into dialog coordinates, so it can be compared with the buttons
    // mapped the same way however deeply the row sits in nested layouts.
    const int lastBottom = last->mapTo(dialog, QPoint(0, last->height())).y();
    for (const char *name : {"Btn_OK", "Btn_Cancel"}) {
        // Looks each button up by its object name on every pass of the loop.
        auto *button = dialog->findChild<QWidget *>(QString::fromLatin1(name));
        // A missing or hidden button counts as not fitting, so a renamed or hidden control fails
        // the check instead of passing it.
        if (!button || !button->isVisible())
            return false;
        const int top = button->mapTo(dialog, QPoint(0, 0)).y();
        // Each button must start at or below the row's bottom and end inside the dialog. For
        // example, with the row ending at 300, a 30-pixel button whose top is 310 fits a 345-pixel
        // dialog (it ends at 340) but not a 335-pixel one.
        if (top < lastBottom || top + button->height() > dialog->height())
            return false;
    }
    return true;
}
} // namespace

// One private slot per user-visible behaviour of the editor; the private members hold the fixture
// that init() rebuilds for each test function.
class TestHttpRestClientGui : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this before every test function, and before every data row of a data-driven
    // test.
    void init();
    void cleanup();
    void userBuildsAClientAndSeesItBack();
    void hundredFirstClientRefused();
    // Each _data slot supplies named rows; the test slot of the same name then runs once per row
    // and reads that row with QFETCH.
    void onCommandColumn_data();
    void onCommandColumn();
    void rowButtons();
    void okRefusedKeepsDialogOpen();
    void clientDialogChecks_data();
    void clientDialogChecks();
    void clientDialogTlsFieldsAndPickers();
    void modifyDeleteAndCancel();
    void leavingAsksWhenChanged_data();
    void leavingAsksWhenChanged();
    void headersDialogKeepsOpenOnError();
    void brokenFileStillOpens();
    void screenshots();

private:
    // Rebuilds the context and the editor for another product type; init() uses 222, and
    // onCommandColumn calls it again with each type from its data.
    void makeContext(int productType);
    void openDialog();
    // The warning names the control, so a renamed objectName shows up in the log before the null
    // pointer reaches the caller.
    template <class T> T *find(const char *name) const
    {
        T *w = m_dialog->findChild<T *>(QLatin1String(name));
        if (!w)
            qWarning("control %s not found", name);
        return w;
    }
    // The rule grid and the client grid are both found by object name on each call, so they are
    // never stale after the dialog is reopened.
    StringGridView *rules() const { return find<StringGridView>("ACG_Rules"); }
    StringGridView *clients() const { return find<StringGridView>("ACG_Client"); }
    // Presses a button of the editor by its object name; it returns only after any modal dialog
    // the press opens has closed.
    void click(const char *button) { find<QPushButton>(button)->click(); }
    void writeConfig(const HttpRestClientConfig &config);
    HttpRestClientConfig savedConfig() const;

    // Created in init() and deleted in cleanup(); the context's files live under this folder.
    QTemporaryDir *m_dir = nullptr;
    // Handed by reference to every AppContext built here. As a member it outlives each context,
    // and init() clears it so no texts or answers leak from one test into the next.
    RecordingMessages m_messages;
    AppContext *m_ctx = nullptr;
    // Built from *m_ctx, so it is always deleted before the context.
    TFHTTPREST_Client *m_dialog = nullptr;
};

namespace {
// Owns the watch timers of one test function; deleted in cleanup() so no
// watch outlives the locals it refers to.
QObject *watchOwner = nullptr;

// Runs `action` on the next modal dialog of type T once it shows; a dialog
// the action leaves open is cancelled so a failing check cannot hang the
// test. Gives up after about 5 s.
template <class T> void onNextModal(std::function<void(T *)> action, bool *ran = nullptr)
{
    // Parented to watchOwner, so cleanup() removes any watch still polling; such a watch could
    // otherwise fire after its test function's locals are gone.
    auto *timer = new QTimer(watchOwner);
    // The lambda is copied into the connection and is not mutable, so the try counter lives behind
    // a shared pointer that every call sees.
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, tries, action, ran] {
        // activeModalWidget() is the topmost modal widget; the cast gives null for a modal of
        // another type, so the watch keeps waiting instead of acting on the wrong dialog.
        auto *dialog = qobject_cast<T *>(QApplication::activeModalWidget());
        if (dialog && dialog->isVisible()) {
            // The timer stops before the action runs, so an event loop nested inside the action,
            // such as a message box, cannot fire it again and run the action twice. deleteLater()
            // defers the deletion until control returns to the event loop, so the timer is not
            // destroyed while this lambda is still running.
            timer->deleteLater();
            timer->stop();
            action(dialog);
            if (ran)
                *ran = true;
            // If the action left the dialog open (a failed QCOMPARE returns early, or OK was
            // refused), rejecting it ends exec() so the click that opened it returns.
            if (dialog->isVisible())
                dialog->reject();
        } else if (++*tries > 500) {
            // 500 tries at 10 ms each is about 5 s. The watch then removes itself without running,
            // ran stays false, and the test's own QVERIFY on that flag reports the missing dialog.
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start(10);
}

template <class T> T *child(QWidget *parent, const char *name)
{
    return parent->findChild<T *>(QLatin1String(name));
}

QPoint cellCentre(StringGridView *view, int row, int column)
{
    // The cell is made current before its rectangle is taken. visualRect is in viewport
    // coordinates, which is why callers send their clicks to viewport().
    view->setCurrentCell(row, column);
    // The grid's row and column numbers are turned into a model index by the table model; row 1 is
    // the first data row throughout these tests.
    return view->visualRect(view->tableModel()->indexOf(row, column)).center();
}

void doubleClickCell(StringGridView *view, int row, int column)
{
    const QPoint at = cellCentre(view, row, column);
    // A plain click comes first, as with a real mouse, which delivers press and release before the
    // double-click event.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
}

// The open in-place editor of the current cell (closed editors may linger
// until their deferred deletion, so they are not searched by name).
QWidget *openEditor(StringGridView *view)
{
    // Takes the widget set on the current index; editCell is expected to have placed the editor
    // there.
    return view->indexWidget(view->currentIndex());
}

// Types into a text cell through its in-place editor (a line edit, or the
// line edit of a drop-down that takes free text).
void typeCell(StringGridView *view, int row, int column, const QString &text)
{
    // editCell returns false for a cell that cannot be edited in place (as the URL column of the
    // client grid in modifyDeleteAndCancel). QVERIFY inside a helper only returns from the helper,
    // but the failure is still recorded.
    QVERIFY(view->editCell(row, column));
    QWidget *editor = openEditor(view);
    auto *edit = qobject_cast<QLineEdit *>(editor);
    // A drop-down that accepts free text is typed into through its inner line edit.
    if (auto *combo = qobject_cast<QComboBox *>(editor))
        edit = combo->lineEdit();
    QVERIFY(edit);
    // Selecting everything first makes the typed text replace the cell's content. Typing "/b" over
    // "/b" therefore leaves "/b", which leavingAsksWhenChanged treats as no change.
    edit->selectAll();
    QTest::keyClicks(edit, text);
    // Writes the editor's text into the cell; the checks read cells, so each helper commits before
    // it returns.
    view->commitEdit();
}

// Picks an entry of a list cell through its drop-down.
void pickCell(StringGridView *view, int row, int column, const QString &entry)
{
    QVERIFY(view->editCell(row, column));
    auto *combo = qobject_cast<QComboBox *>(openEditor(view));
    QVERIFY(combo);
    // findText returns -1 for an entry that is not listed, and setCurrentIndex(-1) clears the
    // drop-down. A misspelt entry therefore commits an empty choice rather than failing here.
    combo->setCurrentIndex(combo->findText(entry));
    view->commitEdit();
}

// A rule filled in enough that the editor's OK accepts it: onCommandColumn saves one with no
// message shown.
TRule rule(const QString &path)
{
    // Starts from a default TRule, so every field not set below keeps its default value.
    TRule r;
    r.FReadOpt = QStringLiteral("Read");
    r.FMethod = QStringLiteral("GET");
    r.FPath = path;
    r.FTimeOut = QStringLiteral("5");
    r.FTemplate = QStringLiteral("$VALUE$");
    return r;
}

// An enabled client with TLS off. Its rules keep the list TClient builds by default; rowButtons
// writes slot 511 of it, so that list has 512 slots.
TClient client(const QString &url)
{
    TClient c;
    c.FEnable = true;
    c.FURL = url;
    return c;
}
} // namespace

void TestHttpRestClientGui::init()
{
    // A new temporary folder per test function keeps each configuration file away from the others.
    m_dir = new QTemporaryDir;
    QVERIFY(m_dir->isValid());
    // Both the recorded texts and the queued answers are emptied, since the sink is a member
    // reused across tests.
    m_messages.clear();
    m_messages.answers.clear();
    // The watch owner is created per test function and deleted in cleanup().
    watchOwner = new QObject;
    // Product type 222 is the default; onCommandColumn_data shows it hides the OnCommand column.
    makeContext(222);
}

void TestHttpRestClientGui::makeContext(int productType)
{
    // The old editor goes before the old context it was built from; both pointers are null on the
    // first call from init(), so deleting them does nothing.
    delete m_dialog;
    delete m_ctx;
    m_ctx = new AppContext(productType, m_messages);
    m_ctx->start(m_dir->path());
    // The project folder is created before activation so that Plant exists when it is made the
    // active project.
    QDir().mkpath(m_ctx->workspace.projectFolder(QStringLiteral("Plant")));
    m_ctx->workspace.activateProject(QStringLiteral("Plant"));
    // Built but not shown. The file is read when the dialog is shown, which is why tests write
    // their configuration before calling openDialog.
    m_dialog = new TFHTTPREST_Client(*m_ctx);
}

void TestHttpRestClientGui::cleanup()
{
    // Watches go first, so no pending timer can reach into a dialog that is about to be deleted.
    delete watchOwner;
    watchOwner = nullptr;
    delete m_dialog;
    delete m_ctx;
    delete m_dir;
    m_dialog = nullptr;
    m_ctx = nullptr;
    m_dir = nullptr;
}

void TestHttpRestClientGui::openDialog()
{
    // show() rather than exec(), so the test keeps control of the dialog. Waiting until the window
    // is active lets key clicks such as Return and Escape reach it.
    m_dialog->show();
    QApplication::setActiveWindow(m_dialog);
    QVERIFY(QTest::qWaitForWindowActive(m_dialog));
}

void TestHttpRestClientGui::writeConfig(const HttpRestClientConfig &config)
{
    // Writes straight to the workspace's configuration file, as the editor would on OK.
    QVERIFY(Save_HTTP_REST_Client_Configuration(config, m_ctx->workspace.File_HTTP_REST_Client));
}

HttpRestClientConfig TestHttpRestClientGui::savedConfig() const
{
    const HttpRestClientLoad loaded =
        Load_HTTP_REST_Client_Configuration(m_ctx->workspace.File_HTTP_REST_Client);
    // A load error is only logged; callers check the fields they need, and brokenFileStillOpens
    // checks the error itself.
    if (!loaded.error.isEmpty())
        qWarning("%s", qPrintable(loaded.error));
    return loaded.config;
}

void TestHttpRestClientGui::userBuildsAClientAndSeesItBack()
{
    openDialog();
    // The design width wherever the screen has room for it.
    QCOMPARE(m_dialog->width(), qMin(1150, ScreenFit::availableSize(m_dialog).width()));
    QCOMPARE(m_dialog->windowTitle(), QStringLiteral("HTTP / REST Client"));
    // Row 1 is the first client. With no file there is still one blank, numbered row with N in two
    // of its columns.
    QCOMPARE(clients()->tableModel()->rowCells(1, 0),
             (QStringList{"1", "N", "", "N", "", "", "", "", ""}));

    // Set by the watch only if the Add dialog actually showed; the click below returns only after
    // that dialog closes, so the flag can be read right away.
    bool added = false;
    // The CB_Enable box starts ticked and the TLS box unticked; the user types only the URL and
    // the mnemonic.
    onNextModal<TFHTTPREST_Client_Add_Modify>(
        [](TFHTTPREST_Client_Add_Modify *d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("HTTP / REST Client Add Client"));
            QVERIFY(child<QCheckBox>(d, "CB_Enable")->isChecked());
            QVERIFY(!child<QCheckBox>(d, "CB_Enable_TLS")->isChecked());
            QTest::keyClicks(child<QLineEdit>(d, "E_Client_URL"), "http://127.0.0.1:8080/api");
            QTest::keyClicks(child<QLineEdit>(d, "E_Mnemonic"), "Local server");
            child<QPushButton>(d, "Btn_OK")->click();
        },
        &added);
    click("Btn_Add_Client");
    QVERIFY(added);
    QVERIFY(m_messages.shown.isEmpty());
    // The new client fills row 1 instead of adding a second row, with Y in its enable column
    // because CB_Enable was ticked.
    QCOMPARE(
        clients()->tableModel()->rowCells(1, 0),
        (QStringList{"1", "Y", "http://127.0.0.1:8080/api", "N", "", "", "", "", "Local server"}));
    // The added client stays selected, so the rule grid below belongs to it.
    QCOMPARE(clients()->currentCellRow(), 1);

    // Rule 1 typed into the grid.
    StringGridView *grid = rules();
    // Read/Write and Method are list cells, chosen from their drop-downs; the remaining cells
    // below are typed.
    pickCell(grid, 1, Tables::RuleReadWrite, "Write");
    pickCell(grid, 1, Tables::RuleMethod, "POST");
    typeCell(grid, 1, Tables::RulePath, "/values");
    typeCell(grid, 1, Tables::RuleTimeOut, "10");
    // One click on the OnTimer cell turns it on; the saved rule below has FOnTimer true.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      cellCentre(grid, 1, Tables::RuleOnTimer));
    typeCell(grid, 1, Tables::RuleTime, "500");
    typeCell(grid, 1, Tables::RuleMnemonic, "Counter");

    // Headers through their dialog; the typed cells are committed first.
    bool headersShown = false;
    // The same dialog class edits headers and parameters; the window title tells them apart.
    onNextModal<TFHTTPREST_Client_Header_Params>(
        [](TFHTTPREST_Client_Header_Params *d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("HTTP / REST Client Rule Headers"));
            QCOMPARE(d->size(), QSize(830, 337));
            auto *acg = child<StringGridView>(d, "ACG");
            // The header key cell opens an editable drop-down, so a listed name can be picked
            // while any other name can be typed, as X-Plant is below.
            QVERIFY(acg->editCell(1, Tables::HpKey));
            auto *combo = qobject_cast<QComboBox *>(openEditor(acg));
            QVERIFY(combo && combo->isEditable());
            combo->setCurrentIndex(combo->findText("Content-Type"));
            acg->commitEdit();
            typeCell(acg, 1, Tables::HpValue, "application/json");
            typeCell(acg, 2, Tables::HpKey, "X-Plant");
            typeCell(acg, 2, Tables::HpValue, "north");
            // New header rows start enabled, so one click on row 2's enable cell makes it En=0.
            QTest::mouseClick(acg->viewport(), Qt::LeftButton, {},
                              cellCentre(acg, 2, Tables::HpEnable));
            child<QPushButton>(d, "Btn_OK")->click();
        },
        &headersShown);
    // Double-clicking the Headers cell opens the header dialog; the watch queued above answers it.
    doubleClickCell(grid, 1, Tables::RuleHeaders);
    QVERIFY(headersShown);
    // The cell shows the header list as one bracket per entry, with En as 1 or 0.
    QCOMPARE(grid->tableModel()->cell(1, Tables::RuleHeaders),
             QStringLiteral("{[En=1, Key=Content-Type, Value=application/json],"
                            "[En=0, Key=X-Plant, Value=north]}"));
    // The path typed before the dialog opened is still in the cell, so the typed rule cells were
    // not lost when the dialog opened.
    QCOMPARE(grid->tableModel()->cell(1, Tables::RulePath), QStringLiteral("/values"));

    bool parametersShown = false;
    onNextModal<TFHTTPREST_Client_Header_Params>(
        [](TFHTTPREST_Client_Header_Params *d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("HTTP / REST Client Rule Parameters"));
            auto *acg = child<StringGridView>(d, "ACG");
            QVERIFY(acg->editCell(1, Tables::HpKey));
            // Unlike the header key, the parameter key opens a plain line edit, not a drop-down.
            QVERIFY(qobject_cast<QLineEdit *>(openEditor(acg)));
            acg->commitEdit();
            typeCell(acg, 1, Tables::HpKey, "id");
            typeCell(acg, 1, Tables::HpValue, "7");
            child<QPushButton>(d, "Btn_OK")->click();
        },
        &parametersShown);
    doubleClickCell(grid, 1, Tables::RuleParameters);
    QVERIFY(parametersShown);

    bool templateShown = false;
    onNextModal<TFTopicTemplate>(
        [](TFTopicTemplate *d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("Set Template"));
            // When the template dialog is opened from a rule, TopicTemplate is expected to be 1.
            QCOMPARE(d->TopicTemplate, 1);
            // The text is set directly instead of typed; "$VALUE$" is kept as written inside the
            // JSON text.
            child<QPlainTextEdit>(d, "RE_TopicTemplate")->setPlainText("{\"count\":$VALUE$}");
            child<QPushButton>(d, "Btn_OK")->click();
        },
        &templateShown);
    doubleClickCell(grid, 1, Tables::RuleTemplate);
    QVERIFY(templateShown);
    QCOMPARE(grid->tableModel()->cell(1, Tables::RuleTemplate),
             QStringLiteral("{\"count\":$VALUE$}"));

    // OK checks the configuration, saves it and closes the dialog; no message may appear on the
    // way.
    click("Btn_OK");
    QVERIFY(m_messages.shown.isEmpty());
    QCOMPARE(m_dialog->result(), int(QDialog::Accepted));
    QVERIFY(!m_dialog->isVisible());

    const HttpRestClientConfig saved = savedConfig();
    QCOMPARE(saved.Clients_List.size(), 1);
    const TClient &c = saved.Clients_List[0];
    QVERIFY(c.FEnable);
    QCOMPARE(c.FURL, QStringLiteral("http://127.0.0.1:8080/api"));
    QCOMPARE(c.FMnemonic, QStringLiteral("Local server"));
    // All 512 rule slots are saved, used or not; slot 1 was never touched and so equals a default
    // TRule.
    QCOMPARE(c.Rules_List.size(), 512);
    TRule expected;
    expected.FReadOpt = "Write";
    expected.FMethod = "POST";
    expected.FPath = "/values";
    expected.FTimeOut = "10";
    expected.FOnTimer = true;
    expected.FTime = "500";
    expected.FTemplate = "{\"count\":$VALUE$}";
    expected.FMnemonic = "Counter";
    // Header entries are built in the order enable, key, value, then a fourth field, which stays
    // empty here.
    expected.Headers_List = {{true, "Content-Type", "application/json", ""},
                             {false, "X-Plant", "north", ""}};
    expected.Parameters_List = {{true, "id", "7", ""}};
    QCOMPARE(c.Rules_List[0], expected);
    QCOMPARE(c.Rules_List[1], TRule());

    // Reopened: the tables show it all again.
    openDialog();
    QCOMPARE(clients()->tableModel()->cell(1, Tables::ClientURL),
             QStringLiteral("http://127.0.0.1:8080/api"));
    // The second column of the rule row shows Y, and the three flag columns read N, N, Y for
    // OnChange, OnCommand and OnTimer.
    QCOMPARE(rules()->tableModel()->rowCells(1, 0),
             (QStringList{"1", "Y", "Write", "POST", "/values",
                          "{[En=1, Key=Content-Type, Value=application/json],"
                          "[En=0, Key=X-Plant, Value=north]}",
                          "{[En=1, Key=id, Value=7]}", "10", "N", "N", "Y", "500",
                          "{\"count\":$VALUE$}", "Counter"}));
}

void TestHttpRestClientGui::hundredFirstClientRefused()
{
    // Clients without a rules list get their 512 empty slots on loading.
    QByteArray xml = "<HTTP_REST_Client><Clients_List>";
    // Writes 100 clients by hand, each with all its attributes but no rule list, to reach the
    // limit without going through the dialog.
    for (int i = 0; i < 100; ++i)
        xml += "<Client Enable=\"Y\" URL=\"c" + QByteArray::number(i)
               + ".example.com\" EnableTLS=\"N\" ServerCert=\"\" ClientCert=\"\" "
                 "ClientKey=\"\" ClientKeyPass=\"\" Mnemonic=\"\"/>";
    xml += "</Clients_List></HTTP_REST_Client>";
    QVERIFY(TestSupport::writeAll(m_ctx->workspace.File_HTTP_REST_Client, xml));
    openDialog();
    QVERIFY(m_messages.shown.isEmpty());
    // rows() counts the header row 0 as well: 1 header plus 100 clients gives 101.
    QCOMPARE(clients()->tableModel()->rows(), 101);
    bool opened = false;
    // The action is empty. If Add did open its dialog anyway, the watch would reject it and set
    // opened, which the test then catches.
    onNextModal<TFHTTPREST_Client_Add_Modify>([](TFHTTPREST_Client_Add_Modify *) {}, &opened);
    click("Btn_Add_Client");
    // The refusal shows exactly one message, with this exact text and an error icon.
    QCOMPARE(m_messages.texts(),
             QStringList{QStringLiteral("Error! Maximum Number of Clinets Reached (100)")});
    QCOMPARE(m_messages.shown.first().icon, MessageSink::Icon::Error);
    QVERIFY(!opened);
    // The refused Add leaves the in-memory list at 100 clients.
    QCOMPARE(m_dialog->configuration().Clients_List.size(), 100);
}

void TestHttpRestClientGui::onCommandColumn_data()
{
    QTest::addColumn<int>("productType");
    QTest::addColumn<bool>("hidden");
    // Product type 222 hides the OnCommand column, while 230 shows it.
    QTest::newRow("222") << 222 << true;
    QTest::newRow("230") << 230 << false;
}

void TestHttpRestClientGui::onCommandColumn()
{
    QFETCH(int, productType);
    QFETCH(bool, hidden);
    // Replaces the context that init() built with one for this row's product type.
    makeContext(productType);
    HttpRestClientConfig config;
    config.Clients_List = {client("a.example.com")};
    TRule r = rule("/cmd");
    r.FOnCommand = true;
    // Only slot 0 is set; a hidden column must still show and keep its value.
    config.Clients_List[0].Rules_List[0] = r;
    writeConfig(config);
    openDialog();
    // View sections are numbered one below the table's columns, so this is the view section that
    // shows RuleOnCommand.
    const int section = Tables::RuleOnCommand - 1;
    QCOMPARE(rules()->isColumnHidden(section), hidden);
    QCOMPARE(rules()->tableModel()->cell(1, Tables::RuleOnCommand), QStringLiteral("Y"));
    // With the jump option, Enter steps over the hidden column.
    m_ctx->workspace.Enable_Jump_Field_Tables = true;
    // The jump option was switched on just above, after the dialog opened; it is read when the key
    // is pressed.
    rules()->setCurrentCell(1, Tables::RuleOnChange);
    QTest::keyClick(rules(), Qt::Key_Return);
    // Return moves to the next visible column: from OnChange it reaches OnCommand, or skips to
    // OnTimer when OnCommand is hidden.
    QCOMPARE(rules()->currentCellColumn(),
             hidden ? int(Tables::RuleOnTimer) : int(Tables::RuleOnCommand));
    // Edit another cell of the row so the row is committed from the table.
    typeCell(rules(), 1, Tables::RuleMnemonic, "edited");
    click("Btn_OK");
    QVERIFY(m_messages.shown.isEmpty());
    const TRule saved = savedConfig().Clients_List[0].Rules_List[0];
    // The hidden column's Y survives a row being saved from the table.
    QVERIFY(saved.FOnCommand);
    QCOMPARE(saved.FMnemonic, QStringLiteral("edited"));
}

void TestHttpRestClientGui::rowButtons()
{
    HttpRestClientConfig config;
    config.Clients_List = {client("a.example.com"), client("b.example.com")};
    // The first rule carries a header and a parameter, so the copy-and-paste check below covers
    // both lists.
    TRule first = rule("/1");
    first.Headers_List = {{true, "Accept", "x", ""}};
    first.Parameters_List = {{true, "p", "1", ""}};
    config.Clients_List[0].Rules_List[0] = first;
    config.Clients_List[0].Rules_List[1] = rule("/2");
    config.Clients_List[0].Rules_List[2] = rule("/3");
    // Slot 511 is rule row 512, the last one, so Insert can push it out.
    config.Clients_List[0].Rules_List[511] = rule("/512");
    writeConfig(config);
    openDialog();
    StringTableModel *table = rules()->tableModel();

    // Paste before any copy does nothing.
    rules()->selectCellRow(3);
    // Pasting with nothing copied leaves rule 3 as it was.
    click("Btn_Paste_Row");
    QCOMPARE(table->cell(3, Tables::RulePath), QStringLiteral("/3"));
    QVERIFY(!m_dialog->hasCopiedRule());

    // Copy rule 1 into rule 3 of the second client.
    rules()->selectCellRow(1);
    click("Btn_Copy_Row");
    QVERIFY(m_dialog->hasCopiedRule());
    // The same table model now shows the second client's rules, so the table pointer taken earlier
    // stays valid and reads the new client.
    m_dialog->selectClientRow(2);
    QCOMPARE(table->cell(1, Tables::RulePath), QString());
    rules()->selectCellRow(3);
    click("Btn_Paste_Row");
    QCOMPARE(table->cell(3, Tables::RulePath), QStringLiteral("/1"));
    QCOMPARE(table->cell(3, Tables::RuleHeaders), QStringLiteral("{[En=1, Key=Accept, Value=x]}"));
    // Rule row 3 is list index 2: grid rows start at 1 and the list starts at 0.
    QCOMPARE(m_dialog->configuration().Clients_List[1].Rules_List[2], first);

    // Insert and delete on the first client.
    m_dialog->selectClientRow(1);
    rules()->selectCellRow(1);
    // Insert puts a blank rule at the selected row 1 and moves the rest down by one, so /1 goes to
    // row 2, /3 to row 4, and the rule in the last row drops off to keep 512 slots.
    click("Btn_Insert_Row");
    QCOMPARE(table->rowCells(1, 0),
             (QStringList{"1", "Y", "", "", "", "", "", "", "N", "N", "N", "", "", ""}));
    QCOMPARE(table->cell(2, Tables::RulePath), QStringLiteral("/1"));
    QCOMPARE(table->cell(4, Tables::RulePath), QStringLiteral("/3"));
    QCOMPARE(table->cell(512, Tables::RulePath), QString()); // "/512" pushed out
    rules()->selectCellRow(2);
    // Row 2 now holds /1; deleting it moves /2 up into row 2 and /3 into row 3.
    click("Btn_Delete_Row");
    QCOMPARE(table->cell(2, Tables::RulePath), QStringLiteral("/2"));
    QCOMPARE(table->cell(3, Tables::RulePath), QStringLiteral("/3"));
    QVERIFY(m_messages.shown.isEmpty());

    click("Btn_OK");
    const HttpRestClientConfig saved = savedConfig();
    // The blank rule inserted at row 1 is saved as an empty slot.
    QVERIFY(saved.Clients_List[0].Rules_List[0].isEmptySlot());
    QCOMPARE(saved.Clients_List[0].Rules_List[1].FPath, QStringLiteral("/2"));
    // The pasted rule saved in the second client equals the copied one, headers and parameters
    // included.
    QCOMPARE(saved.Clients_List[1].Rules_List[2], first);

    // The clipboard is forgotten when the dialog closes.
    QVERIFY(!m_dialog->hasCopiedRule());
}

void TestHttpRestClientGui::okRefusedKeepsDialogOpen()
{
    // Writes an empty list first and keeps its bytes, to show that a refused OK writes nothing.
    writeConfig(HttpRestClientConfig());
    const QByteArray before = TestSupport::readAll(m_ctx->workspace.File_HTTP_REST_Client);
    // Queued before openDialog; the cast lets the watch wait through opening the editor until the
    // Add dialog shows. A URL with no scheme is accepted.
    onNextModal<TFHTTPREST_Client_Add_Modify>([](TFHTTPREST_Client_Add_Modify *d) {
        child<QLineEdit>(d, "E_Client_URL")->setText(QStringLiteral("127.0.0.1"));
        child<QPushButton>(d, "Btn_OK")->click();
    });
    openDialog();
    click("Btn_Add_Client");
    // The rule gets only a path, with no Read/Write chosen, so OK must refuse it.
    typeCell(rules(), 1, Tables::RulePath, "/no/read");
    click("Btn_OK");
    // The message names the client row and the rule row of the first rule that fails the check,
    // and the dialog stays open.
    QCOMPARE(m_messages.texts(),
             QStringList{"Error in Clietn Row 1 and in Rule Row 1! Read cannot be empty"});
    QVERIFY(m_dialog->isVisible());
    QCOMPARE(TestSupport::readAll(m_ctx->workspace.File_HTTP_REST_Client), before);
    // A new project's file: an empty list is written on OK.
    m_messages.clear();
    m_dialog->selectClientRow(1);
    click("Btn_Delete_Client");
    click("Btn_OK");
    QVERIFY(!m_dialog->isVisible());
    // An empty client list is saved with a version comment after the root element.
    QCOMPARE(TestSupport::readAll(m_ctx->workspace.File_HTTP_REST_Client),
             QByteArray("<HTTP_REST_Client><Clients_List/></HTTP_REST_Client>"
                        "<!--SW_VERSION = 1.000-->"));
}

void TestHttpRestClientGui::clientDialogChecks_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("tls");
    // The four files are listed in the order the test function assigns them.
    QTest::addColumn<QStringList>("files"); // server cert, client cert, key, password
    QTest::addColumn<QString>("message");
    const QStringList none{"", "", "", ""};
    // A URL of blanks only counts as empty.
    QTest::newRow("blank url") << "  " << false << none << "Error! URL cannot be empty";
    QTest::newRow("bad url") << "no host" << false << none << "Error! URL  is not correct";
    QTest::newRow("no server cert")
        << "https://a.example.com" << true << none << "Error! Server Certificate cannot be empty";
    QTest::newRow("key without cert")
        << "https://a.example.com" << true << QStringList{"ca.pem", "", "k.pem", ""}
        << "Error! Client Certificate cannot be empty";
    QTest::newRow("cert without key")
        << "https://a.example.com" << true << QStringList{"ca.pem", "c.pem", "", ""}
        << "Error! Client Key cannot be empty";
    QTest::newRow("password without cert")
        << "https://a.example.com" << true << QStringList{"ca.pem", "", "", "pw"}
        << "Error! Client Key Password can be assigned only if Client Key is present";
    // A URL with a port and a path passes once all four TLS fields are set.
    QTest::newRow("valid tls") << "https://a.example.com:8443/x" << true
                               << QStringList{"ca.pem", "c.pem", "k.pem", "pw"} << "";
    // With TLS off, a key and a password without certificates are not checked.
    QTest::newRow("tls fields ignored without tls")
        << "127.0.0.1" << false << QStringList{"", "", "k.pem", "pw"} << "";
}

void TestHttpRestClientGui::clientDialogChecks()
{
    QFETCH(QString, url);
    QFETCH(bool, tls);
    QFETCH(QStringList, files);
    QFETCH(QString, message);
    // The sub-dialog is reached directly, so its checks can be run on settings without the
    // editor's tables.
    TFHTTPREST_Client_Add_Modify *d = m_dialog->addModifyDialog();
    ClientSettings s;
    s.url = url;
    s.enableTls = tls;
    s.serverCert = files[0];
    s.clientCert = files[1];
    s.clientKey = files[2];
    s.clientKeyPass = files[3];
    bool accepted = false;
    // OK is pressed once. If the check refuses, the dialog is still visible, accepted stays false
    // and the watch rejects the dialog.
    onNextModal<TFHTTPREST_Client_Add_Modify>([&](TFHTTPREST_Client_Add_Modify *shown) {
        child<QPushButton>(shown, "Btn_OK")->click();
        accepted = !shown->isVisible();
    });
    // With false, edit runs the dialog as Modify, which the title check at the end confirms; it
    // returns true only when OK was accepted.
    const bool ok = d->edit(s, false);
    QCOMPARE(ok, message.isEmpty());
    QCOMPARE(accepted, message.isEmpty());
    // A valid row shows no message at all; any other row shows exactly its one message.
    QCOMPARE(m_messages.texts(), message.isEmpty() ? QStringList() : QStringList{message});
    QCOMPARE(d->windowTitle(), QStringLiteral("HTTP / REST Client Modify Client"));
}

void TestHttpRestClientGui::clientDialogTlsFieldsAndPickers()
{
    TFHTTPREST_Client_Add_Modify *d = m_dialog->addModifyDialog();
    // prepare fills the dialog without running it, so it can be shown and its layout measured.
    d->prepare(ClientSettings(), true);
    d->show();
    QVERIFY(QTest::qWaitForWindowExposed(d));
    // The dialog's width is expected to be exactly 400 pixels.
    QCOMPARE(d->width(), 400);
    const char *tlsControls[] = {
        "RE_TLS_Server_Cert", "Btn_TLS_Server_Cert", "RE_TLS_Client_Cert",   "Btn_TLS_Client_Cert",
        "RE_TLS_Client_Key",  "Btn_TLS_Client_Key",  "E_TLS_Client_Key_Pass"};
    auto *mnemonic = child<QLineEdit>(d, "E_Mnemonic");
    for (const char *name : tlsControls)
        QVERIFY2(!child<QWidget>(d, name)->isVisible(), name);
    QVERIFY(fitsAboveTheButtons(d, mnemonic));
    // Kept to show that unticking TLS later brings the dialog back to exactly this height.
    const int shortHeight = d->height();

    QTest::mouseClick(child<QCheckBox>(d, "CB_Enable_TLS"), Qt::LeftButton);
    for (const char *name : tlsControls)
        QVERIFY2(child<QWidget>(d, name)->isVisible(), name);
    QVERIFY(fitsAboveTheButtons(d, mnemonic));
    // The seven TLS controls add more than 150 pixels, and the mnemonic row moves below the last
    // of them.
    QVERIFY(d->height() > shortHeight + 150);
    QVERIFY(mnemonic->geometry().top()
            > child<QWidget>(d, "E_TLS_Client_Key_Pass")->geometry().bottom());

    // Picking a file copies it into the project's Certificates folder.
    const QString outside = m_dir->filePath(QStringLiteral("outside/ca.pem"));
    QVERIFY(TestSupport::writeAll(outside, "new"));
    QString startFolder;
    // chooseFile is replaced, so no native file dialog opens; the stub records the folder the
    // picker would start in and returns the prepared file.
    d->chooseFile = [&](QWidget *, const QString &, const QString &start) {
        startFolder = start;
        return outside;
    };
    const QString folder = m_ctx->workspace.certificatesFolder();
    // The Certificates folder does not exist yet; picking a file creates it and copies the file
    // in.
    QVERIFY(!QFileInfo::exists(folder));
    child<QPushButton>(d, "Btn_TLS_Server_Cert")->click();
    QCOMPARE(startFolder, folder);
    // The field keeps only the file name, not the path it was picked from.
    QCOMPARE(child<QLineEdit>(d, "RE_TLS_Server_Cert")->text(), QStringLiteral("ca.pem"));
    QCOMPARE(TestSupport::readAll(folder + "/ca.pem"), QByteArray("new"));

    // A file of that name already there: declined overwrite keeps the field.
    QVERIFY(TestSupport::writeAll(folder + "/ca.pem", "old"));
    // The overwrite question offers Yes, No and Cancel; answering No leaves the field empty and
    // keeps the existing file's "old" content.
    m_messages.answers = {MessageSink::Answer::No};
    child<QPushButton>(d, "Btn_TLS_Client_Cert")->click();
    QCOMPARE(m_messages.texts(),
             QStringList{"This file is already present in Certificates folder. Do you want to "
                         "overwrite?"});
    QCOMPARE(m_messages.shown.first().buttons, MessageSink::Buttons::YesNoCancel);
    QCOMPARE(child<QLineEdit>(d, "RE_TLS_Client_Cert")->text(), QString());
    QCOMPARE(TestSupport::readAll(folder + "/ca.pem"), QByteArray("old"));
    // A file picked from the folder itself is taken as it is.
    d->chooseFile = [&](QWidget *, const QString &, const QString &) { return folder + "/CA.PEM"; };
    // A file picked from inside the folder itself is neither copied nor asked about, and its name
    // is taken with its case as it stands.
    QVERIFY(TestSupport::writeAll(folder + "/CA.PEM", "same"));
    m_messages.clear();
    child<QPushButton>(d, "Btn_TLS_Client_Key")->click();
    QCOMPARE(child<QLineEdit>(d, "RE_TLS_Client_Key")->text(), QStringLiteral("CA.PEM"));
    QVERIFY(m_messages.shown.isEmpty());

    // Unticking TLS hides the TLS controls again and returns the dialog to its first height.
    QTest::mouseClick(child<QCheckBox>(d, "CB_Enable_TLS"), Qt::LeftButton);
    QVERIFY(!child<QWidget>(d, "RE_TLS_Server_Cert")->isVisible());
    QCOMPARE(d->height(), shortHeight);
    d->hide();
}

void TestHttpRestClientGui::modifyDeleteAndCancel()
{
    HttpRestClientConfig config;
    config.Clients_List = {client("a.example.com"), client("b.example.com")};
    // Only the second client has a rule, so the rule grid shows whose rules are current.
    config.Clients_List[1].Rules_List[0] = rule("/b");
    writeConfig(config);
    const QByteArray before = TestSupport::readAll(m_ctx->workspace.File_HTTP_REST_Client);
    openDialog();

    // Enable switched in place updates the client at once.
    StringGridView *grid = clients();
    // One click on the enable cell changes the client in the configuration at once, without any
    // dialog.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      cellCentre(grid, 1, Tables::ClientEnable));
    QVERIFY(!m_dialog->configuration().Clients_List[0].FEnable);
    // The URL cannot be edited in place; it changes only through the Modify dialog.
    QVERIFY(!grid->editCell(1, Tables::ClientURL));

    // Modify the second client: its rules stay and the row stays selected.
    m_dialog->selectClientRow(2);
    // The Modify dialog opens filled with the selected client's URL.
    onNextModal<TFHTTPREST_Client_Add_Modify>([](TFHTTPREST_Client_Add_Modify *d) {
        QCOMPARE(d->windowTitle(), QStringLiteral("HTTP / REST Client Modify Client"));
        auto *url = child<QLineEdit>(d, "E_Client_URL");
        QCOMPARE(url->text(), QStringLiteral("b.example.com"));
        url->setText(QStringLiteral("https://b2.example.com"));
        child<QPushButton>(d, "Btn_OK")->click();
    });
    click("Btn_Modify_Client");
    // After Modify the same row stays selected, and the rule grid still shows that client's /b
    // rule.
    QCOMPARE(grid->currentCellRow(), 2);
    QCOMPARE(grid->tableModel()->cell(2, Tables::ClientURL),
             QStringLiteral("https://b2.example.com"));
    QCOMPARE(rules()->tableModel()->cell(1, Tables::RulePath), QStringLiteral("/b"));

    // Delete asks first; only Yes deletes.
    m_messages.answers = {MessageSink::Answer::Cancel, MessageSink::Answer::Yes};
    // Answers are used in the order queued: Cancel keeps both clients, then Yes deletes one.
    click("Btn_Delete_Client");
    QCOMPARE(m_dialog->configuration().Clients_List.size(), 2);
    click("Btn_Delete_Client");
    QCOMPARE(m_messages.texts(),
             (QStringList{"Do you really want to delete the Selected Client?",
                          "Do you really want to delete the Selected Client?"}));
    QCOMPARE(m_dialog->configuration().Clients_List.size(), 1);
    // Two rows are left: the header row and the remaining client. Row 1 is selected, and the rule
    // grid shows that client's empty rules.
    QCOMPARE(grid->tableModel()->rows(), 2);
    QCOMPARE(grid->currentCellRow(), 1);
    QCOMPARE(rules()->tableModel()->cell(1, Tables::RulePath), QString());

    // Cancel writes nothing; reopening shows the file as it was.
    click("Btn_Cancel");
    // Cancel leaves the file byte for byte as it was when the test began.
    QCOMPARE(TestSupport::readAll(m_ctx->workspace.File_HTTP_REST_Client), before);
    openDialog();
    // The second client is back and the first client's enable switch is back on, so the in-memory
    // changes were discarded.
    QCOMPARE(m_dialog->configuration().Clients_List.size(), 2);
    QCOMPARE(grid->tableModel()->cell(2, Tables::ClientURL), QStringLiteral("b.example.com"));
    QVERIFY(m_dialog->configuration().Clients_List[0].FEnable);
}

void TestHttpRestClientGui::leavingAsksWhenChanged_data()
{
    QTest::addColumn<QString>("path"); // typed into rule 1 ("" types nothing)
    QTest::addColumn<bool>("escape");  // Escape instead of Cancel
    QTest::addColumn<QList<MessageSink::Answer>>("answers");
    QTest::addColumn<int>("questions");
    QTest::addColumn<bool>("closed");
    using A = MessageSink::Answer;
    // With nothing typed, both Cancel and Escape close the dialog without a question.
    QTest::newRow("nothing changed, Cancel") << QString() << false << QList<A>{} << 0 << true;
    QTest::newRow("nothing changed, Escape") << QString() << true << QList<A>{} << 0 << true;
    // Typing the same path again counts as unchanged, so changes are found by comparing content,
    // not by counting edits.
    QTest::newRow("typed back to the same") << "/b" << false << QList<A>{} << 0 << true;
    // After a real change, answering No to the question keeps the dialog open; answering Yes
    // closes it.
    QTest::newRow("changed, Cancel, No") << "/new" << false << QList<A>{A::No} << 1 << false;
    QTest::newRow("changed, Escape, No") << "/new" << true << QList<A>{A::No} << 1 << false;
    QTest::newRow("changed, Escape, Yes") << "/new" << true << QList<A>{A::Yes} << 1 << true;
}

void TestHttpRestClientGui::leavingAsksWhenChanged()
{
    QFETCH(QString, path);
    QFETCH(bool, escape);
    QFETCH(QList<MessageSink::Answer>, answers);
    QFETCH(int, questions);
    QFETCH(bool, closed);
    HttpRestClientConfig config;
    config.Clients_List = {client("a.example.com")};
    config.Clients_List[0].Rules_List[0] = rule("/b");
    writeConfig(config);
    const QByteArray before = TestSupport::readAll(m_ctx->workspace.File_HTTP_REST_Client);
    openDialog();
    // An empty path in the row means nothing is typed.
    if (!path.isEmpty())
        typeCell(rules(), 1, Tables::RulePath, path);
    m_messages.answers = answers;
    if (escape)
        QTest::keyClick(m_dialog, Qt::Key_Escape);
    else
        click("Btn_Cancel");
    // The number of questions shown must equal the row's count, either 0 or 1.
    QCOMPARE(m_messages.shown.size(), questions);
    if (questions)
        QCOMPARE(m_messages.last(),
                 QStringLiteral("Exit without save the HTTP/REST Clients and Rules List?"));
    // The dialog is hidden exactly when the row expects it to be closed.
    QCOMPARE(m_dialog->isVisible(), !closed);
    // Staying keeps the edit; leaving writes nothing either way.
    if (!closed)
        QCOMPARE(m_dialog->configuration().Clients_List[0].Rules_List[0].FPath, path);
    // Whatever the answer, leaving never writes the file.
    QCOMPARE(TestSupport::readAll(m_ctx->workspace.File_HTTP_REST_Client), before);
}

void TestHttpRestClientGui::headersDialogKeepsOpenOnError()
{
    // The sub-dialog is reached directly; edit is given the list by reference and updates it only
    // when OK is accepted.
    TFHTTPREST_Client_Header_Params *d = m_dialog->headerParamsDialog();
    // Row 2 is enabled with an empty value, so the first OK must be refused.
    QList<THeaderParam> list{{true, "Accept", "x", ""}, {true, "Host", "", "no value"}};
    bool stayedOpen = false;
    onNextModal<TFHTTPREST_Client_Header_Params>([&](TFHTTPREST_Client_Header_Params *shown) {
        child<QPushButton>(shown, "Btn_OK")->click();
        stayedOpen = shown->isVisible();
        // Disabling row 2 through the table lets the second OK pass, so the empty-value check
        // applies only to enabled rows.
        shown->table()->setCell(2, Tables::HpEnable, QStringLiteral("N"));
        child<QPushButton>(shown, "Btn_OK")->click();
    });
    QVERIFY(d->edit(list, true));
    QVERIFY(stayedOpen);
    QCOMPARE(m_messages.texts(), QStringList{"Error in Row 2! The Value cannot be Empty"});
    // The accepted list keeps each entry's fourth field and carries the new enable flag of row 2.
    QCOMPARE(list,
             (QList<THeaderParam>{{true, "Accept", "x", ""}, {false, "Host", "", "no value"}}));

    // Cancel leaves the list as it was.
    onNextModal<TFHTTPREST_Client_Header_Params>([](TFHTTPREST_Client_Header_Params *shown) {
        // The cell is set directly through the table, without opening an editor.
        shown->table()->setCell(1, Tables::HpValue, QStringLiteral("changed"));
        child<QPushButton>(shown, "Btn_Cancel")->click();
    });
    // On Cancel edit returns false, and the list keeps "x" even though the table was changed.
    QVERIFY(!d->edit(list, false));
    QCOMPARE(list.first().FValue, QStringLiteral("x"));
}

void TestHttpRestClientGui::brokenFileStillOpens()
{
    // The second client has no URL attribute; the first one is complete.
    QVERIFY(TestSupport::writeAll(
        m_ctx->workspace.File_HTTP_REST_Client,
        "<HTTP_REST_Client><Clients_List>"
        "<Client Enable=\"Y\" URL=\"a.example.com\" EnableTLS=\"N\" ServerCert=\"\" "
        "ClientCert=\"\" ClientKey=\"\" ClientKeyPass=\"\" Mnemonic=\"A\"/>"
        "<Client Enable=\"Y\" EnableTLS=\"N\"/>"
        "</Clients_List></HTTP_REST_Client>"));
    openDialog();
    // Loading reports exactly one message, which mentions the URL, and the editor still opens.
    QCOMPARE(m_messages.shown.size(), 1);
    QVERIFY(m_messages.last().contains(QStringLiteral("URL")));
    QVERIFY(m_dialog->isVisible());
    // The part read before the broken client is shown in the grid.
    QCOMPARE(clients()->tableModel()->cell(1, Tables::ClientMnemonic), QStringLiteral("A"));
    // OK would replace the file with the part read: asked first, No keeps it.
    const QByteArray before = TestSupport::readAll(m_ctx->workspace.File_HTTP_REST_Client);
    m_messages.answers = {MessageSink::Answer::No};
    click("Btn_OK");
    // The question is compared with the text the language table holds for it, not with a literal.
    QCOMPARE(m_messages.last(), m_ctx->language.at(1306));
    QVERIFY(m_dialog->isVisible());
    // Answering No keeps the dialog open and the file unchanged.
    QCOMPARE(TestSupport::readAll(m_ctx->workspace.File_HTTP_REST_Client), before);
    m_messages.answers = {MessageSink::Answer::Yes};
    click("Btn_OK");
    QVERIFY(!m_dialog->isVisible());
    // Answering Yes replaces the file with the part that was read, and that file now loads without
    // an error.
    QVERIFY(Load_HTTP_REST_Client_Configuration(m_ctx->workspace.File_HTTP_REST_Client)
                .error.isEmpty());
}

void TestHttpRestClientGui::screenshots()
{
    const QString folder = qEnvironmentVariable("VELMOR_SCREENSHOT_DIR");
    // Without the screenshot folder variable the test is skipped, so normal runs write no
    // pictures.
    if (folder.isEmpty())
        QSKIP("set VELMOR_SCREENSHOT_DIR to write the dialog pictures");
    HttpRestClientConfig config;
    config.Clients_List = {client("http://127.0.0.1:8080/api"), client("https://127.0.0.1:8443")};
    TClient &tls = config.Clients_List[1];
    // The second client is disabled and uses TLS with all four fields set, so the Modify picture
    // shows the TLS rows.
    tls.FEnable = false;
    tls.FEnableTLS = true;
    tls.FServerCert = "ca.pem";
    tls.FClientCert = "client.pem";
    tls.FClientKey = "client.key";
    tls.FClientKeyPass = "secret";
    tls.FMnemonic = "Secure server";
    TRule r = rule("/values");
    r.FMethod = "POST";
    r.FReadOpt = "Write";
    r.FOnChange = true;
    r.FTemplate = "{\"value\":$VALUE$}";
    r.FMnemonic = "Counter";
    r.Headers_List = {{true, "Content-Type", "application/json", ""}};
    r.Parameters_List = {{true, "id", "7", "device"}};
    config.Clients_List[0].Rules_List[0] = r;
    config.Clients_List[0].Rules_List[1] = rule("/state");
    writeConfig(config);
    // Under Xvfb without a window manager activation may not come; exposed
    // is enough for a picture.
    m_dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_dialog));
    QVERIFY(m_dialog->grab().save(folder + "/rest_client.png"));

    // Each watch is queued before the click that opens its dialog, since that click returns only
    // after the dialog closes; the watch then rejects the dialog it leaves open.
    onNextModal<TFHTTPREST_Client_Add_Modify>([&](TFHTTPREST_Client_Add_Modify *d) {
        QVERIFY(d->grab().save(folder + "/rest_client_add.png"));
        TestSupport::screenPicture(folder + "/screen_rest_client_add.png");
        // TLS ticked while shown: the dialog grows and stays on the screen.
        d->findChild<QCheckBox *>("CB_Enable_TLS")->click();
        QTest::qWait(500);
        QVERIFY(d->grab().save(folder + "/rest_client_add_tls.png"));
        TestSupport::screenPicture(folder + "/screen_rest_client_add_tls.png");
    });
    click("Btn_Add_Client");
    // Selects the TLS client, so the Modify picture shows its certificate fields.
    m_dialog->selectClientRow(2);
    onNextModal<TFHTTPREST_Client_Add_Modify>([&](TFHTTPREST_Client_Add_Modify *d) {
        QVERIFY(d->grab().save(folder + "/rest_client_modify_tls.png"));
    });
    click("Btn_Modify_Client");
    // Goes back to the first client, whose first rule has headers, parameters and a template to
    // show.
    m_dialog->selectClientRow(1);
    onNextModal<TFHTTPREST_Client_Header_Params>([&](TFHTTPREST_Client_Header_Params *d) {
        QVERIFY(d->grab().save(folder + "/rest_headers.png"));
    });
    doubleClickCell(rules(), 1, Tables::RuleHeaders);
    onNextModal<TFHTTPREST_Client_Header_Params>([&](TFHTTPREST_Client_Header_Params *d) {
        QVERIFY(d->grab().save(folder + "/rest_parameters.png"));
    });
    doubleClickCell(rules(), 1, Tables::RuleParameters);
    onNextModal<TFTopicTemplate>(
        [&](TFTopicTemplate *d) { QVERIFY(d->grab().save(folder + "/rest_template.png")); });
    doubleClickCell(rules(), 1, Tables::RuleTemplate);
}

// Creates the application object, runs every private slot as a test, and needs the moc file
// included below because the test class is declared in this file.
QTEST_MAIN(TestHttpRestClientGui)
#include "test_http_rest_client_gui.moc"
