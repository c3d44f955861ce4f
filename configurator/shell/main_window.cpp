/*
 * Builds the main window's fixed-position controls, places them for the current product type, and
 * sends every button click through one name-based handler. The constructor's order matters:
 * buildControls creates the widgets and records each button in m_buttons under its objectName.
 * applyLayout then moves and shows the product's rows, and the texts are applied last. ButtonClick
 * passes the clicked name, the product type, whether a project exists and whether the catalogue
 * indicator shows to MainDispatch::decide. It then opens a shell dialog from ShellDialogs or runs
 * a MainActions callback. Timer_Update first fires after versionCheckFirstMs and then re-arms
 * itself with versionCheckPeriodMs; settings are saved after Options OK and on close.
 */
#include "main_window.h"

#include "about_dialog.h"
#include "app_context.h"
#include "drawn_icon_view.h"
#include "main_actions.h"
#include "main_dispatch.h"
#include "main_layout.h"
#include "new_project_dialog.h"
#include "open_conf_dialog.h"
#include "project_folders.h"
#include "soft_options_dialog.h"
#include "version_check.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QPalette>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

namespace {
// The four spinner frames; the spinner timer's lambda steps through them modulo 4.
const char *const kSpinner[] = {"\u25D0", "\u25D3", "\u25D1", "\u25D2"};

// Creates a child label with an objectName, a fixed position and a fixed size; width and height
// default to 300 by 18.
QLabel *makeLabel(QWidget *parent, const QString &name, const QPoint &pos, int width = 300,
                  int height = 18)
{
    auto *l = new QLabel(parent);
    l->setObjectName(name);
    l->setGeometry(QRect(pos, QSize(width, height)));
    return l;
}

// A pointSize of 0 or less keeps the widget's current size and changes only the weight; bold is
// always set, whether true or false.
void styleFont(QWidget *w, int pointSize, bool bold)
{
    QFont f = w->font();
    if (pointSize > 0)
        f.setPointSize(pointSize);
    f.setBold(bold);
    w->setFont(f);
}

// Builds a rich-text link with both the URL and the visible text HTML-escaped, so an & or < in a
// host name or a language entry does not break the markup.
QString anchor(const QString &url, const QString &text)
{
    return QStringLiteral("<a href=\"%1\">%2</a>").arg(url.toHtmlEscaped(), text.toHtmlEscaped());
}
} // namespace

// applyLayout must follow buildControls, because it looks buttons up in m_buttons by name;
// Set_Lang calls updateProjectLines again, so the project lines end up in the loaded language.
TFQuilloneFirmWare::TFQuilloneFirmWare(AppContext &ctx, MainActions &actions, QWidget *parent)
    : QWidget(parent)
    , m_ctx(ctx)
    , m_actions(actions)
{
    setObjectName(QStringLiteral("TFQuilloneFirmWare"));
    buildControls();
    applyLayout();
    applyVersionTimer();
    setWindowTitle(ctx.product.Window_Title());
    L_SW_Code->setText(ctx.product.Software_Code());
    L_SW_Desc->setText(ctx.product.Software_Description());
    updateProjectLines();
    Set_Lang();
    Set_Files();
}

// Auto-default is off for every push button; the click forwards the button's name, which is also
// its key in m_buttons, so one handler serves them all.
QAbstractButton *TFQuilloneFirmWare::makeButton(const QString &name, const QRect &geometry)
{
    auto *b = new QPushButton(this);
    b->setObjectName(name);
    b->setGeometry(geometry);
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, [this, name] { ButtonClick(name); });
    m_buttons.insert(name, b);
    return b;
}

void TFQuilloneFirmWare::buildControls()
{
    L_SW_Code = makeLabel(this, QStringLiteral("L_SW_Code"), {16, 8}, 190, 34);
    styleFont(L_SW_Code, 20, true);
    L_SW_Desc = makeLabel(this, QStringLiteral("L_SW_Desc"), {16, 42}, 490, 24);
    styleFont(L_SW_Desc, 12, true);
    L_Begin = makeLabel(this, QStringLiteral("L_Begin"), {16, 84}, 64, 18);
    styleFont(L_Begin, 0, true);
    L_Name_Conf = makeLabel(this, QStringLiteral("L_Name_Conf"), {87, 75}, 430, 14);
    L_Name_Conf_L2 = makeLabel(this, QStringLiteral("L_Name_Conf_L2"), {87, 88}, 430, 18);
    styleFont(L_Name_Conf_L2, 0, true);

    // The three tool buttons of the top row sit 58 px apart (516, 574, 632), carry icons drawn at
    // run time, and never take keyboard focus.
    const struct {
        const char *name;
        int left;
        DrawnIcon icon;
    } top[] = {{"Btn_Info", 516, DrawnIcon::Information},
               {"Btn_Opz", 574, DrawnIcon::Options},
               {"Btn_Close", 632, DrawnIcon::Close}};
    for (const auto &t : top) {
        auto *b = new QToolButton(this);
        const QString name = QLatin1String(t.name);
        b->setObjectName(name);
        b->setGeometry(t.left, 8, 50, 50);
        b->setIcon(drawnIcon(t.icon));
        b->setIconSize(QSize(32, 32));
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QToolButton::clicked, this, [this, name] { ButtonClick(name); });
        m_buttons.insert(name, b);
    }

    // Creates eight step labels named L_Step_1 to L_Step_8 at MainLayout's row tops; all start
    // hidden, and applyLayout shows as many as the product needs.
    for (int n = 0; n < 8; ++n) {
        L_Step[n] = makeLabel(this, QStringLiteral("L_Step_%1").arg(n + 1),
                              {16, MainLayout::stepLabelTop(n + 1)}, 60, 18);
        styleFont(L_Step[n], 0, true);
        L_Step[n]->hide();
    }

    // Link to the product page on the web host; it stays hidden until applyLayout decides, per
    // product, whether it shows.
    L_Velmor = makeLabel(this, QStringLiteral("L_Velmor"), {565, 0}, 125, 18);
    L_Velmor->setTextFormat(Qt::RichText);
    L_Velmor->setText(
        anchor(m_ctx.product.productPageUrl(m_ctx.servers.web_host), m_ctx.servers.web_host));
    connect(L_Velmor, &QLabel::linkActivated, this, &TFQuilloneFirmWare::openLink);
    L_Velmor->hide();

    ILoadCat = makeLabel(this, QStringLiteral("ILoadCat"), {525, 72}, 34, 34);
    styleFont(ILoadCat, 18, false);
    ILoadCat->setAlignment(Qt::AlignCenter);
    LLoadCat = makeLabel(this, QStringLiteral("LLoadCat"), {564, 81}, 120, 18);
    LLoadCat->setText(QStringLiteral("Loading Catalog..."));
    // At 150 ms per frame, one full turn of the four frames takes 600 ms; the timer runs only
    // while setCatalogueLoading(true) is in effect.
    m_spinner = new QTimer(this);
    m_spinner->setInterval(150);
    connect(m_spinner, &QTimer::timeout, this, [this] {
        // The frame index is a function-local static and is kept across ticks; starting from 0,
        // the first tick shows frame 1.
        static int step = 0;
        step = (step + 1) % 4;
        ILoadCat->setText(QString::fromUtf8(kSpinner[step]));
    });
    // Frame 0 is set now, so the indicator has content before the first tick.
    ILoadCat->setText(QString::fromUtf8(kSpinner[0]));
    ILoadCat->hide();
    LLoadCat->hide();

    // Link to the download page; Timer_UpdateTimer fills and shows it only when a newer version is
    // found.
    LL_Update = makeLabel(this, QStringLiteral("LL_Update"), {208, 19}, 300, 18);
    LL_Update->setTextFormat(Qt::RichText);
    connect(LL_Update, &QLabel::linkActivated, this, &TFQuilloneFirmWare::openLink);
    LL_Update->hide();

    // New, Open, parameter generation and Create Bin exist for every product. The product-specific
    // buttons are created at ButtonLeft, y 0 and hidden; applyLayout moves and shows only those
    // the product's description lists.
    makeButton(QStringLiteral("Btn_New"), {80, 112, 170, 36});
    makeButton(QStringLiteral("Btn_Open"), {258, 112, 170, 36});
    makeButton(QStringLiteral("Btn_Prm_Gen"), {80, 156, 348, 36});
    makeButton(QStringLiteral("Btn_CreateBin"), {80, MainLayout::rowTop(6), 348, 36});
    for (const QString &name : MainLayout::productButtons())
        makeButton(name, {MainLayout::ButtonLeft, 0, 348, 36})->hide();
    makeButton(QStringLiteral("Btn_Data_Map"), {MainLayout::DataMapLeft, 0, 150, 36})->hide();

    // A filled band rather than a drawn line: a one-pixel line drawn at 125 %
    // or 150 % falls between device pixels and vanishes, a filled band always
    // covers at least one.
    Shape1 = new QFrame(this);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setFrameShape(QFrame::NoFrame);
    Shape1->setAutoFillBackground(true);
    // The band's background takes the palette's text colour, so the separator matches the
    // foreground of the current style.
    QPalette line = Shape1->palette();
    line.setColor(QPalette::Window, line.color(QPalette::WindowText));
    Shape1->setPalette(line);

    // The first timeout comes after versionCheckFirstMs; whether the timer runs at all is left to
    // applyVersionTimer.
    Timer_Update = new QTimer(this);
    Timer_Update->setObjectName(QStringLiteral("Timer_Update"));
    Timer_Update->setInterval(m_ctx.timings.versionCheckFirstMs);
    connect(Timer_Update, &QTimer::timeout, this, &TFQuilloneFirmWare::Timer_UpdateTimer);
}

void TFQuilloneFirmWare::applyLayout()
{
    // Each productRows entry names a button by objectName, so a name in MainLayout must match one
    // given to makeButton. Unlisted product buttons stay hidden. The fixed size is set last, from
    // the product's clientSize.
    const MainLayout::Description d = MainLayout::forProduct(m_ctx.product.type());
    for (const MainLayout::Placement &p : d.productRows) {
        QAbstractButton *b = m_buttons.value(p.button);
        b->move(p.pos);
        b->show();
    }
    // For example, with d.stepLabels equal to 5, L_Step[0] to L_Step[4] show and L_Step[5] to
    // L_Step[7] hide.
    for (int n = 0; n < 8; ++n)
        L_Step[n]->setVisible(n < d.stepLabels);
    L_Velmor->move(d.velmorPos);
    L_Velmor->setVisible(d.velmorVisible);
    m_buttons.value(QStringLiteral("Btn_CreateBin"))->move(d.updatePos);
    QAbstractButton *dataMap = m_buttons.value(QStringLiteral("Btn_Data_Map"));
    dataMap->move(d.dataMapPos);
    dataMap->setVisible(d.dataMapVisible);
    Shape1->setGeometry(d.separator);
    setFixedSize(d.clientSize);
}

// Each factory is called every time its dialog opens; a missing factory or a null result makes
// that button do nothing.
void TFQuilloneFirmWare::setShellDialogs(ShellDialogs dialogs)
{
    m_dialogs = std::move(dialogs);
}

void TFQuilloneFirmWare::Set_Lang()
{
    // Entry 0 is the start label and entries 1 to 8 are the step labels; all eight steps get text,
    // whether shown or not.
    const LanguageTable &t = m_ctx.language;
    L_Begin->setText(t.at(0));
    for (int n = 0; n < 8; ++n)
        L_Step[n]->setText(t.at(n + 1));
    const int type = m_ctx.product.type();
    // A button's caption is replaced only when MainLayout gives it a table entry or a fixed
    // caption, and other buttons keep their current text. Every button gets its tooltip.
    for (auto it = m_buttons.cbegin(); it != m_buttons.cend(); ++it) {
        const MainLayout::ButtonTexts texts = MainLayout::textsFor(it.key(), type);
        if (texts.captionEntry >= 0 || !texts.fixedCaption.isEmpty())
            it.value()->setText(MainLayout::caption(it.key(), type, t));
        it.value()->setToolTip(MainLayout::hint(it.key(), type, t));
    }
    // The project lines are built from the language table, so they are refreshed here too.
    updateProjectLines();
    // The update link is rewritten only when it is already shown, because it gets text only after
    // a newer version was found. isVisibleTo reads the label's own state even while the window is
    // hidden.
    if (LL_Update->isVisibleTo(this))
        LL_Update->setText(anchor(m_ctx.product.downloadPageUrl(m_ctx.servers.web_host), t.at(19)));
}

void TFQuilloneFirmWare::Change_Language()
{
    // The main window is refreshed first, then every form registered in languageForms.
    Set_Lang();
    m_actions.languageForms.applyAll();
}

void TFQuilloneFirmWare::Set_Files()
{
    m_ctx.workspace.Set_Files();
}

void TFQuilloneFirmWare::Save_Setting(bool closing)
{
    // Settings that silently fail to save come back wrong at the next start.
    // A settings folder that could not be made was reported at start; the
    // failed save that follows from it is not news.
    QString error;
    // For example, at close with the settings folder unmade, the failed save stays silent; after
    // Options OK (closing false), the same failure is shown.
    if (!m_ctx.workspace.Save_Setting(&error)
        && !(closing && m_ctx.workspace.settingsFolderUnmade()))
        m_ctx.messages->error(error);
}

void TFQuilloneFirmWare::updateProjectLines()
{
    // MainDispatch builds both lines from the workspace's active project and the language table.
    const MainDispatch::ProjectLines lines =
        MainDispatch::projectLines(m_ctx.workspace, m_ctx.language);
    L_Name_Conf->setText(lines.first);
    L_Name_Conf_L2->setText(lines.second);
}

void TFQuilloneFirmWare::ButtonClick(const QString &button)
{
    using MainDispatch::Action;
    // Skips a MainActions callback that is not set: calling an empty std::function would throw
    // bad_function_call.
    auto run = [](const std::function<void()> &action) {
        if (action)
            action();
    };
    // The decision depends on whether a project exists and whether the catalogue indicator is
    // shown. That is how a step clicked with no project becomes RefuseNoProject (table entry 18),
    // and how a click during loading becomes CatalogueLoading.
    const Action action = MainDispatch::decide(button, m_ctx.product.type(),
                                               m_ctx.workspace.hasProject(), isCatalogueLoading());
    switch (action) {
    case Action::NewProject: Create_New_Project(); break;
    case Action::OpenProject: Open_Project(); break;
    case Action::Close: close(); break;
    case Action::About:
        if (TFAbout *about = m_dialogs.about ? m_dialogs.about() : nullptr)
            about->exec();
        break;
    case Action::Options:
        // The options dialog gets a callback, so a language picked there re-applies the texts here
        // and in every registered form at once. Only OK saves the settings and re-evaluates the
        // version timer, since the internet and update switches may have changed.
        if (TFSoftOptions *options = m_dialogs.options ? m_dialogs.options() : nullptr) {
            options->setChangeLanguage([this] { Change_Language(); });
            if (options->exec() == QDialog::Accepted) {
                Save_Setting();
                applyVersionTimer();
            }
        }
        break;
    case Action::RefuseNoProject: m_ctx.messages->error(m_ctx.language.at(18)); break;
    case Action::CatalogueLoading:
        m_ctx.messages->information(MainDispatch::catalogueLoadingMessage());
        break;
    case Action::ParGen: run(m_actions.openParGen); break;
    case Action::MqttBroker: run(m_actions.openMqttBroker); break;
    case Action::MqttSetTopic: run(m_actions.openMqttSetTopic); break;
    case Action::MqttBridges: run(m_actions.openMqttBridges); break;
    case Action::ProfinetNetwork: run(m_actions.openProfinetNetwork); break;
    case Action::ModbusSetAccess: run(m_actions.openModbusSetAccess); break;
    case Action::BacnetSetAccess: run(m_actions.openBacnetSetAccess); break;
    case Action::BacnetEde: run(m_actions.exportBacnetEde); break;
    case Action::HttpRestClient: run(m_actions.openHttpRestClient); break;
    case Action::HttpRestServer: run(m_actions.openHttpRestServer); break;
    case Action::ProfinetXml: run(m_actions.createProfinetXml); break;
    case Action::UpdateDevice: Update_Device(); break;
    case Action::DataMap: run(m_actions.openDataMap); break;
    case Action::Nothing: break;
    }
}

void TFQuilloneFirmWare::Create_New_Project()
{
    // The dialog activates the project it creates.
    TFNew_Project *newProject = m_dialogs.newProject ? m_dialogs.newProject() : nullptr;
    // The project lines are refreshed only on OK; a cancel leaves them as they were.
    if (newProject && newProject->exec() == QDialog::Accepted)
        updateProjectLines();
}

void TFQuilloneFirmWare::Open_Project()
{
    TFOpenConf *openConf = m_dialogs.openConf ? m_dialogs.openConf() : nullptr;
    if (!openConf || openConf->exec() != QDialog::Accepted)
        return;
    // Name_Conf is read from the dialog after it closes with OK, and the project is activated in
    // the workspace before the lines are refreshed.
    ProjectFolders::openProject(m_ctx.workspace, openConf->Name_Conf);
    updateProjectLines();
}

void TFQuilloneFirmWare::Update_Device()
{
    // A failed compile has already told the user why; nothing more here.
    if (!m_actions.compileDevice || !m_actions.compileDevice())
        return;
    // The update dialog opens only after compileDevice returned true, and only if the callback is
    // set.
    if (m_actions.showUpdateDialog)
        m_actions.showUpdateDialog();
}

void TFQuilloneFirmWare::setCatalogueLoading(bool loading)
{
    // The icon and the text show and hide together, and the spinner runs only while they are
    // shown.
    ILoadCat->setVisible(loading);
    LLoadCat->setVisible(loading);
    if (loading)
        m_spinner->start();
    else
        m_spinner->stop();
}

bool TFQuilloneFirmWare::isCatalogueLoading() const
{
    // The state is read from the icon's own hidden flag instead of a separate bool, so it always
    // matches setCatalogueLoading. isHidden gives the right answer even before the window is first
    // shown, where isVisible would not.
    return !ILoadCat->isHidden();
}

void TFQuilloneFirmWare::applyVersionTimer()
{
    // For example, when checks are allowed and the timer is already running it is left alone, so
    // its remaining time and its current interval, first or periodic, are kept.
    if (!MainDispatch::versionTimerEnabled(m_ctx.workspace))
        Timer_Update->stop();
    else if (!Timer_Update->isActive())
        Timer_Update->start();
}

void TFQuilloneFirmWare::Timer_UpdateTimer()
{
    // The timer is stopped for the check and restarted below only if checks are still allowed.
    Timer_Update->stop();
    const bool newer = VersionCheck::Check_Version(
        m_ctx.servers.version_host, m_ctx.product.Software_Code(), m_ctx.product.Software_Version(),
        m_ctx.timings.versionCheckTimeoutMs);
    if (newer) {
        LL_Update->setText(
            anchor(m_ctx.product.downloadPageUrl(m_ctx.servers.web_host), m_ctx.language.at(19)));
        LL_Update->show();
    } else {
        LL_Update->hide();
    }
    // From now on the timer repeats at the periodic interval instead of the first-check delay.
    Timer_Update->setInterval(m_ctx.timings.versionCheckPeriodMs);
    // Options may have switched the check off while the request waited.
    if (MainDispatch::versionTimerEnabled(m_ctx.workspace))
        Timer_Update->start();
}

void TFQuilloneFirmWare::openLink(const QString &url)
{
    // Links open through the context's opener; with none set, a click does nothing.
    if (m_ctx.openUrl)
        m_ctx.openUrl(url);
}

void TFQuilloneFirmWare::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The catalogue loader starts only on the first show; later show events return here.
    if (m_shown)
        return;
    m_shown = true;
    if (m_actions.startCatalogueLoader) {
        // The loader's callback is queued onto qApp's thread, so the loader may report from any
        // thread. The QPointer turns the call into a no-op once the window has been destroyed.
        QPointer<TFQuilloneFirmWare> self(this);
        m_actions.startCatalogueLoader([self](bool loading) {
            QMetaObject::invokeMethod(
                qApp,
                [self, loading] {
                    if (self)
                        self->setCatalogueLoading(loading);
                },
                Qt::QueuedConnection);
        });
    }
}

void TFQuilloneFirmWare::closeEvent(QCloseEvent *event)
{
    // Passing closing=true keeps the already-reported folder error quiet; the close is accepted
    // even when saving failed.
    Save_Setting(true);
    event->accept();
}
