/*
 * Options dialog with three tabs: language choice, internet and update switches, and editing
 * preferences. FormShow reloads every control from the workspace on each showing. A language
 * picked on the first tab loads the new table at once and re-applies texts through the callback
 * from setChangeLanguage. The chosen language and the check boxes reach the workspace only in
 * Btn_OKClick. The language list is shown SlotsPerPage slots at a time, paged with Prev and Next,
 * and clicks on a slot's flag or name arrive through eventFilter.
 */
#include "soft_options_dialog.h"
#include "named_button_widget.h"

#include "app_context.h"
#include "soft_options.h"
#include "title_panel_widget.h"
#include "version_check.h"

#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>

namespace {
QString anchor(const QString &url, const QString &text)
{
    // Same escaping as the main window: both the URL and the text are HTML-escaped before they go
    // into the rich-text label.
    return QStringLiteral("<a href=\"%1\">%2</a>").arg(url.toHtmlEscaped(), text.toHtmlEscaped());
}
} // namespace

TFSoftOptions::TFSoftOptions(AppContext &ctx, QWidget *parent)
    : QDialog(parent)
    , m_ctx(ctx)
{
    setObjectName(QStringLiteral("TFSoftOptions"));
    setFixedSize(509, 373);
    m_title = new TitlePanel(this, width());
    m_title->setCode(ctx.product.Software_Code());

    PC_Options = new QTabWidget(this);
    PC_Options->setObjectName(QStringLiteral("PC_Options"));
    PC_Options->setGeometry(8, 64, 493, 262);
    // The pages are created without a parent; addTab reparents them to the tab widget.
    TS_Language = new QWidget;
    TS_Language->setObjectName(QStringLiteral("TS_Language"));
    TS_Con_Options = new QWidget;
    TS_Con_Options->setObjectName(QStringLiteral("TS_Con_Options"));
    TS_Soft_Settings = new QWidget;
    TS_Soft_Settings->setObjectName(QStringLiteral("TS_Soft_Settings"));
    PC_Options->addTab(TS_Language, QString());
    PC_Options->addTab(TS_Con_Options, QString());
    PC_Options->addTab(TS_Soft_Settings, QString());
    buildLanguagePage(TS_Language);
    buildConnectionPage(TS_Con_Options);
    buildSettingsPage(TS_Soft_Settings);

    Btn_OK = new QPushButton(this);
    Btn_OK->setObjectName(QStringLiteral("Btn_OK"));
    Btn_OK->setGeometry(336, 336, 80, 28);
    connect(Btn_OK, &QPushButton::clicked, this, &TFSoftOptions::Btn_OKClick);
    Btn_Cancel = new QPushButton(this);
    Btn_Cancel->setObjectName(QStringLiteral("Btn_Cancel"));
    Btn_Cancel->setGeometry(421, 336, 80, 28);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    orderOkCancel(Btn_OK, Btn_Cancel);

    // This start tab is overridden on every showing, since FormShow switches to the language tab.
    PC_Options->setCurrentWidget(TS_Con_Options);
    Set_Lang();
}

void TFSoftOptions::buildLanguagePage(QWidget *page)
{
    L_Sel_Lang = new QLabel(page);
    L_Sel_Lang->setObjectName(QStringLiteral("L_Sel_Lang"));
    L_Sel_Lang->setGeometry(12, 8, 460, 20);
    QFont bold = L_Sel_Lang->font();
    bold.setBold(true);
    L_Sel_Lang->setFont(bold);
    for (int n = 0; n < SoftOptions::SlotsPerPage; ++n) {
        // Slots 1-3 in the left column, 4-6 in the right one.
        const int x = n < 3 ? 16 : 248;
        // Rows are 56 px apart from y 36: slots 1 and 4 sit at 36, 2 and 5 at 92, and 3 and 6 at
        // 148.
        const int y = 36 + 56 * (n % 3);
        I_L[n] = new QLabel(page);
        I_L[n]->setObjectName(QStringLiteral("I_L%1").arg(n + 1));
        I_L[n]->setGeometry(x, y, 48, 48);
        I_L[n]->setScaledContents(true);
        L_L[n] = new QLabel(page);
        L_L[n]->setObjectName(QStringLiteral("L_L%1").arg(n + 1));
        L_L[n]->setGeometry(x + 58, y + 14, 160, 20);
        // Both the flag and the name take clicks; eventFilter maps either one to the same slot
        // number.
        for (QLabel *l : {I_L[n], L_L[n]}) {
            l->setCursor(Qt::PointingHandCursor);
            l->installEventFilter(this);
        }
    }
    L_Page_Lang = new QLabel(page);
    L_Page_Lang->setObjectName(QStringLiteral("L_Page_Lang"));
    L_Page_Lang->setGeometry(16, 206, 200, 20);
    Btn_Prev = new QPushButton(page);
    Btn_Prev->setObjectName(QStringLiteral("Btn_Prev"));
    Btn_Prev->setGeometry(288, 202, 88, 28);
    connect(Btn_Prev, &QPushButton::clicked, this, &TFSoftOptions::Btn_PrevClick);
    Btn_Next = new QPushButton(page);
    Btn_Next->setObjectName(QStringLiteral("Btn_Next"));
    Btn_Next->setGeometry(384, 202, 88, 28);
    connect(Btn_Next, &QPushButton::clicked, this, &TFSoftOptions::Btn_NextClick);
}

void TFSoftOptions::buildConnectionPage(QWidget *page)
{
    CB_En_Con = new QCheckBox(page);
    CB_En_Con->setObjectName(QStringLiteral("CB_En_Con"));
    CB_En_Con->setGeometry(16, 16, 450, 22);
    CB_Update = new QCheckBox(page);
    CB_Update->setObjectName(QStringLiteral("CB_Update"));
    CB_Update->setGeometry(16, 46, 450, 22);
    // Any click re-evaluates the rule, so the dependent controls follow at once.
    for (QCheckBox *box : {CB_En_Con, CB_Update})
        connect(box, &QCheckBox::clicked, this, &TFSoftOptions::Enable_Rule);
    Btn_Check_Update = new QPushButton(page);
    Btn_Check_Update->setObjectName(QStringLiteral("Btn_Check_Update"));
    Btn_Check_Update->setGeometry(16, 84, 220, 30);
    connect(Btn_Check_Update, &QPushButton::clicked, this, &TFSoftOptions::Btn_Check_UpdateClick);
    LL_Check_Update = new QLabel(page);
    LL_Check_Update->setObjectName(QStringLiteral("LL_Check_Update"));
    LL_Check_Update->setGeometry(16, 124, 450, 22);
    LL_Check_Update->setTextFormat(Qt::RichText);
    connect(LL_Check_Update, &QLabel::linkActivated, this, &TFSoftOptions::openLink);
    LL_Check_Update->hide();
}

void TFSoftOptions::buildSettingsPage(QWidget *page)
{
    CB_Soft_Set_Jump_Table = new QCheckBox(page);
    CB_Soft_Set_Jump_Table->setObjectName(QStringLiteral("CB_Soft_Set_Jump_Table"));
    CB_Soft_Set_Jump_Table->setGeometry(16, 16, 450, 22);
    CB_DoubleClick_Auto_Size = new QCheckBox(page);
    CB_DoubleClick_Auto_Size->setObjectName(QStringLiteral("CB_DoubleClick_Auto_Size"));
    CB_DoubleClick_Auto_Size->setGeometry(16, 46, 450, 22);
    // These boxes also trigger Enable_Rule, though the rule reads only the two connection boxes.
    for (QCheckBox *box : {CB_Soft_Set_Jump_Table, CB_DoubleClick_Auto_Size})
        connect(box, &QCheckBox::clicked, this, &TFSoftOptions::Enable_Rule);
}

void TFSoftOptions::setChangeLanguage(std::function<void()> changeLanguage)
{
    m_changeLanguage = std::move(changeLanguage);
}

void TFSoftOptions::Set_Lang()
{
    const LanguageTable &t = m_ctx.language;
    setWindowTitle(t.at(300));
    m_title->setDescription(t.at(301));
    PC_Options->setTabText(0, t.at(302));
    PC_Options->setTabText(1, t.at(303));
    // The third tab's text is entry 319, not the entry after 303.
    PC_Options->setTabText(2, t.at(319));
    // These two labels depend on Language_In_Use and the language list, which stay empty until the
    // first FormShow.
    L_Sel_Lang->setText(SoftOptions::selectedLanguageText(t, Language_In_Use));
    L_Page_Lang->setText(
        SoftOptions::pageText(t, Show_Page, SoftOptions::pageCount(SL_Languages.size())));
    Btn_Prev->setText(t.at(307));
    Btn_Next->setText(t.at(308));
    CB_En_Con->setText(t.at(309));
    CB_Update->setText(t.at(310));
    Btn_Check_Update->setText(t.at(311));
    Btn_OK->setText(t.at(312));
    Btn_Cancel->setText(t.at(313));
    CB_Soft_Set_Jump_Table->setText(t.at(320));
    CB_DoubleClick_Auto_Size->setText(t.at(321));
}

void TFSoftOptions::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TFSoftOptions::FormShow()
{
    const Workspace &w = m_ctx.workspace;
    // The pending choices are reset from the workspace on every showing, so a cancelled choice
    // does not carry over.
    Language_In_Use = w.Language_Name;
    SL_Languages = SoftOptions::listLanguageFiles(w.Path_Language);
    Show_Page = 1;
    Show_Language_Page(Show_Page);
    CB_En_Con->setChecked(w.Enable_Internet);
    CB_Update->setChecked(w.Enable_Update);
    CB_Soft_Set_Jump_Table->setChecked(w.Enable_Jump_Field_Tables);
    CB_DoubleClick_Auto_Size->setChecked(w.Enable_Double_Click_Auto_Size);
    // Enable_Rule is called by hand here, because setChecked does not emit clicked.
    Enable_Rule();
    LL_Check_Update->hide();
    PC_Options->setCurrentWidget(TS_Language);
}

void TFSoftOptions::Show_Language_Page(int page)
{
    const int pages = SoftOptions::pageCount(SL_Languages.size());
    const LanguageTable &t = m_ctx.language;
    L_Sel_Lang->setText(SoftOptions::selectedLanguageText(t, Language_In_Use));
    L_Page_Lang->setText(SoftOptions::pageText(t, page, pages));
    L_Page_Lang->setVisible(SoftOptions::pagerVisible(pages));
    Btn_Prev->setVisible(SoftOptions::prevVisible(page));
    Btn_Next->setVisible(SoftOptions::nextVisible(page, pages));
    const QList<SoftOptions::LanguageSlot> shown =
        SoftOptions::slotsOfPage(SL_Languages, page, m_ctx.workspace.Path_Language);
    // m_slotLanguages lists the shown slots in order, so Language_Click can map slot n to its
    // language name.
    m_slotLanguages.clear();
    for (int n = 0; n < shown.size(); ++n) {
        const SoftOptions::LanguageSlot &slot = shown.at(n);
        m_slotLanguages.append(slot.language);
        L_L[n]->setVisible(slot.visible);
        L_L[n]->setText(slot.language);
        // An empty path gives a null pixmap, and so does a file that fails to load; either way the
        // flag label is hidden.
        const QPixmap flag = slot.picture.isEmpty() ? QPixmap() : QPixmap(slot.picture);
        I_L[n]->setPixmap(flag);
        I_L[n]->setVisible(slot.visible && !flag.isNull());
    }
}

void TFSoftOptions::Btn_NextClick()
{
    // nextPage returns the same page at the last page, and the view is rebuilt only on a real
    // change.
    const int next = SoftOptions::nextPage(Show_Page, SoftOptions::pageCount(SL_Languages.size()));
    if (next == Show_Page)
        return;
    Show_Page = next;
    Show_Language_Page(Show_Page);
}

void TFSoftOptions::Btn_PrevClick()
{
    const int prev = SoftOptions::prevPage(Show_Page);
    if (prev == Show_Page)
        return;
    Show_Page = prev;
    Show_Language_Page(Show_Page);
}

bool TFSoftOptions::eventFilter(QObject *watched, QEvent *event)
{
    // Acts on release, as a normal click does, and returning true consumes the event so the label
    // does not see it.
    if (event->type() == QEvent::MouseButtonRelease) {
        for (int n = 0; n < SoftOptions::SlotsPerPage; ++n) {
            if (watched == I_L[n] || watched == L_L[n]) {
                Language_Click(n + 1);
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFSoftOptions::Language_Click(int slot)
{
    // The slot number is 1-based: slot 2 reads m_slotLanguages[1]. Out-of-range or blank slots
    // ignore the click.
    if (slot < 1 || slot > m_slotLanguages.size() || m_slotLanguages.at(slot - 1).isEmpty())
        return;
    const QString language = m_slotLanguages.at(slot - 1);
    if (!m_ctx.messages->askYesNo(
            SoftOptions::changeLanguageQuestion(m_ctx.language, Language_In_Use, language)))
        return;
    Language_In_Use = language;
    // The texts switch now; the stored language changes only with OK.
    QString name = language;
    m_ctx.language.Load_Language(m_ctx.workspace.Path_Language, name);
    // With no callback set, only this dialog's texts are refreshed.
    if (m_changeLanguage)
        m_changeLanguage();
    else
        Set_Lang();
    // Written again with the newly loaded table, whichever way the texts were refreshed.
    L_Sel_Lang->setText(SoftOptions::selectedLanguageText(m_ctx.language, Language_In_Use));
}

void TFSoftOptions::Enable_Rule()
{
    const SoftOptions::Enabling e =
        SoftOptions::enablingRule(CB_En_Con->isChecked(), CB_Update->isChecked());
    CB_Update->setEnabled(e.updateEnabled);
    Btn_Check_Update->setEnabled(e.checkButtonEnabled);
}

void TFSoftOptions::Btn_Check_UpdateClick()
{
    // The check runs when the button is clicked and waits up to versionCheckTimeoutMs. Each of the
    // three outcomes gives the label a different text, and only the newer case is a link to the
    // download page.
    const VersionCheck::Outcome outcome = VersionCheck::checkForUpdate(
        m_ctx.servers.version_host, m_ctx.product.Software_Code(), m_ctx.product.Software_Version(),
        m_ctx.timings.versionCheckTimeoutMs);
    switch (outcome) {
    case VersionCheck::Outcome::Newer:
        LL_Check_Update->setText(
            anchor(m_ctx.product.downloadPageUrl(m_ctx.servers.web_host), m_ctx.language.at(314)));
        break;
    case VersionCheck::Outcome::NotNewer:
        // Plain messages are escaped too, because the label renders rich text.
        LL_Check_Update->setText(m_ctx.language.at(315).toHtmlEscaped());
        break;
    case VersionCheck::Outcome::NotReached:
        LL_Check_Update->setText(
            QStringLiteral("The check could not be made: the version server cannot be reached.")
                .toHtmlEscaped());
        break;
    }
    LL_Check_Update->show();
}

void TFSoftOptions::openLink(const QString &url)
{
    if (m_ctx.openUrl)
        m_ctx.openUrl(url);
}

void TFSoftOptions::Btn_OKClick()
{
    Workspace &w = m_ctx.workspace;
    // Only here do the pending choices reach the workspace; the main window then saves them after
    // the dialog returns Accepted.
    w.Language_Name = Language_In_Use;
    w.Enable_Internet = CB_En_Con->isChecked();
    w.Enable_Update = CB_Update->isChecked();
    w.Enable_Jump_Field_Tables = CB_Soft_Set_Jump_Table->isChecked();
    w.Enable_Double_Click_Auto_Size = CB_DoubleClick_Auto_Size->isChecked();
    accept();
}
