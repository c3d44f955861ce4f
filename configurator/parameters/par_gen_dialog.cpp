#include "par_gen_dialog.h"
#include "named_button_widget.h"

#include "app_context.h"
#include "certificate_import.h"
#include "par_gen_page_widget.h"
#include "screen_fit_widget.h"
#include "title_panel_widget.h"

#include <QFileDialog>
#include <QPushButton>
#include <QResizeEvent>
#include <QShowEvent>
#include <QTabBar>

namespace {
constexpr int TabBarTop = TitlePanel::Height + 4;
constexpr int TabBarHeight = 28;
constexpr int GroupTop = TabBarTop + TabBarHeight;
constexpr int ButtonBand = 46;
// What the field protocol tab reads for a product without a field protocol.
const char *const FieldTabDesignCaption = "Field Protocol";
} // namespace

TFParGen::TFParGen(AppContext &ctx, QWidget *parent)
    : QDialog(parent)
    , m_ctx(ctx)
    , m_editor(ctx)
{
    setObjectName(QStringLiteral("TFParGen"));
    // The panels are laid out for this width; only the height follows the user.
    setMinimumSize(ParGenLayout::ClientWidth, 300);
    setMaximumWidth(ParGenLayout::ClientWidth);
    ScreenFit::resizeWithin(this, {ParGenLayout::ClientWidth, ParGenLayout::InitialHeight});

    m_title = new TitlePanel(this, ParGenLayout::ClientWidth);
    m_title->setCode(ctx.product.Software_Code());

    CT_BusSelection = new QTabBar(this);
    CT_BusSelection->setObjectName(QStringLiteral("CT_BusSelection"));
    CT_BusSelection->setExpanding(false);
    CT_BusSelection->setDrawBase(true);
    CT_BusSelection->addTab(QString());
    CT_BusSelection->addTab(QString::fromLatin1(FieldTabDesignCaption));
    CT_BusSelection->setGeometry(0, TabBarTop, ParGenLayout::ClientWidth, TabBarHeight);

    buildControls();

    Btn_OK = new QPushButton(this);
    Btn_OK->setObjectName(QStringLiteral("Btn_OK"));
    connect(Btn_OK, &QPushButton::clicked, this, &TFParGen::Btn_OKClick);
    Btn_Cancel = new QPushButton(this);
    Btn_Cancel->setObjectName(QStringLiteral("Btn_Cancel"));
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Enter in a field must neither save nor open a file chooser.
    for (QPushButton *b : {Btn_OK, Btn_Cancel})
        b->setAutoDefault(false);

    Set_Lang();
    connect(CT_BusSelection, &QTabBar::currentChanged, this, &TFParGen::CT_BusSelectionChange);
    // Both pages are laid out once before the first showing.
    CT_BusSelection->setCurrentIndex(1);
    CT_BusSelection->setCurrentIndex(0);
}

void TFParGen::buildControls()
{
    const ParGenValues lists(m_ctx.product.type());
    const ParGenLayout::Pages &design = m_editor.pages();
    const char *names[2] = {"CPG_General", "CPG_Field_Protocol"};
    for (int tab = 0; tab < 2; ++tab) {
        auto *page = new ParGenPageWidget(QLatin1String(names[tab]), design.page(tab), lists, this);
        m_pages[tab] = page;
        connect(page, &ParGenPageWidget::edited, this, &TFParGen::controlEdited);
        connect(page, &ParGenPageWidget::certificateRequested, this, &TFParGen::certificateClick);
        connect(page, &ParGenPageWidget::nextOctetRequested, this, &TFParGen::nextOctet);
    }
    showValues(m_editor.values().all().keys());
}

void TFParGen::Set_Lang()
{
    const LanguageTable &t = m_ctx.language;
    setWindowTitle(t.at(ParGenLayout::TitleEntry));
    m_title->setDescription(t.at(ParGenLayout::DescriptionEntry));
    Btn_OK->setText(t.at(ParGenLayout::OkCaptionEntry));
    Btn_Cancel->setText(t.at(ParGenLayout::CancelCaptionEntry));
    Btn_OK->setToolTip(t.at(ParGenLayout::OkHintEntry));
    Btn_Cancel->setToolTip(t.at(ParGenLayout::CancelHintEntry));
    const int type = m_ctx.product.type();
    for (int tab = 0; tab < 2; ++tab)
        if (const int entry = ParGenLayout::tabCaptionEntry(tab, type))
            CT_BusSelection->setTabText(tab, t.at(entry));
    Lay_Out();
}

void TFParGen::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Showing again after the window was minimised is no new showing.
    if (!event->spontaneous())
        FormShow();
}

void TFParGen::FormShow()
{
    const QString error = m_editor.load();
    showValues(m_editor.values().all().keys());
    keepShownTexts();
    Lay_Out();
    for (ParGenPageWidget *page : m_pages)
        page->ensureVisible(0, 0);
    // An unreadable file shows new-project values like a missing one, but
    // the user is told: OK would replace the file with what is shown.
    if (!error.isEmpty())
        m_ctx.messages->error(m_ctx.workspace.File_ParGen + QStringLiteral("\n") + error);
}

// A stored text longer than its field allows is shown cut; what is saved
// must be what the field shows.
void TFParGen::keepShownTexts()
{
    for (ParGenPageWidget *page : m_pages)
        for (const QString &key : page->keys()) {
            const QString shown = page->shownValue(key);
            if (shown != m_editor.values().value(key))
                m_editor.set(key, shown);
        }
}

void TFParGen::showValues(const QStringList &keys)
{
    for (const QString &key : keys) {
        const QString value = m_editor.values().value(key);
        if (!m_pages[0]->showValue(key, value))
            m_pages[1]->showValue(key, value);
    }
}

void TFParGen::CT_BusSelectionChange(int)
{
    m_editor.relayout();
    Lay_Out();
}

void TFParGen::Lay_Out()
{
    const int tab = CT_BusSelection->currentIndex() == 1 ? 1 : 0;
    const ParGenLayout::Pages &pages = m_editor.pages();
    m_pages[tab]->apply(pages.page(tab), m_ctx.language);
    m_pages[1 - tab]->apply(pages.page(1 - tab), m_ctx.language);
    m_pages[1 - tab]->hide();
    m_pages[tab]->show();
}

void TFParGen::controlEdited(const QString &key, const QString &text)
{
    const ParGenEditor::Edit e = m_editor.set(key, text);
    // Ties may have changed other parameters; the edited field keeps what the
    // user typed (and its cursor) unless the value was normalised.
    showValues(e.changed);
    if (e.relaidOut)
        Lay_Out();
}

void TFParGen::certificateClick(const QString &button)
{
    const QString folder = m_editor.certificateFolder();
    if (folder.isEmpty())
        return;
    const QString chosen =
        chooseCertificateFile ? chooseCertificateFile(folder) : defaultChooser(folder);
    if (chosen.isEmpty())
        return;
    if (m_editor.pickCertificate(button, chosen))
        showValues({ParGenEditor::certificateKey(button)});
}

QString TFParGen::defaultChooser(const QString &folder)
{
    return QFileDialog::getOpenFileName(this, QString(), folder,
                                        QString::fromLatin1(CertificateImport::FileFilter));
}

void TFParGen::nextOctet(const QString &control)
{
    const QString next = ParGenLayout::nextOctet(m_editor.pages(), control);
    ParGenPageWidget *page = pageOf(next);
    QWidget *w = page ? page->control(next) : nullptr;
    // Only a field that can take the focus: shown, enabled, in an open panel.
    if (!w || !w->isVisible() || !w->isEnabled())
        return;
    w->setFocus(Qt::TabFocusReason);
    page->ensureWidgetVisible(w);
}

ParGenPageWidget *TFParGen::pageOf(const QString &control) const
{
    for (ParGenPageWidget *page : m_pages)
        if (page->control(control))
            return page;
    return nullptr;
}

void TFParGen::Btn_OKClick()
{
    // A failed check has shown its message; the page and focus stay where
    // the user left them.
    if (m_editor.accept())
        accept();
}

void TFParGen::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    const int w = ParGenLayout::ClientWidth;
    const int h = height();
    for (ParGenPageWidget *page : m_pages)
        page->setGeometry(0, GroupTop, w, h - GroupTop - ButtonBand);
    Btn_OK->setGeometry(w - 2 * (90 + 8), h - ButtonBand + 8, 90, 30);
    Btn_Cancel->setGeometry(w - (90 + 8), h - ButtonBand + 8, 90, 30);
    orderOkCancel(Btn_OK, Btn_Cancel);
}

void TFParGen::reject()
{
    if (isVisible() && m_editor.isChanged()
        && !m_ctx.messages->askYesNo(Btn_Cancel->toolTip() + QLatin1Char('?')))
        return;
    QDialog::reject();
}
