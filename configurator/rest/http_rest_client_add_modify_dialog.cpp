/*
 * Builds the dialog for one REST client's settings. The constructor makes the fields, puts them in
 * a scroll area between the title band and the buttons, then sets the texts and hides the TLS
 * rows. edit() calls prepare() for the mode, texts, values and row visibility, runs the dialog
 * modally and copies settings() back only when it is accepted; OK accepts only when
 * checkClientSettings finds nothing to refuse. Each "..." button imports a chosen file into the
 * certificates folder and writes the returned file name into its field.
 */
#include "http_rest_client_add_modify_dialog.h"

#include "app_context.h"
#include "certificate_import.h"
#include "named_button_widget.h"
#include "screen_fit_widget.h"
#include "title_panel_widget.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
constexpr int ClientWidth = 400;
} // namespace

TFHTTPREST_Client_Add_Modify::TFHTTPREST_Client_Add_Modify(AppContext &ctx, QWidget *parent)
    : QDialog(parent)
    , m_ctx(ctx)
{
    setObjectName(QStringLiteral("TFHTTPREST_Client_Add_Modify"));
    // The default chooser is set before any button exists, so a click always has one to call.
    chooseFile = [](QWidget *owner, const QString &caption, const QString &start) {
        return QFileDialog::getOpenFileName(owner, caption, start);
    };
    m_title = new TitlePanel(this, ClientWidth);
    m_title->setCode(ctx.product.Software_Code());

    CB_Enable = new QCheckBox(this);
    CB_Enable->setObjectName(QStringLiteral("CB_Enable"));
    L_Client_URL = label("L_Client_URL");
    E_Client_URL = new QLineEdit(this);
    E_Client_URL->setObjectName(QStringLiteral("E_Client_URL"));
    CB_Enable_TLS = new QCheckBox(this);
    CB_Enable_TLS->setObjectName(QStringLiteral("CB_Enable_TLS"));
    // Ticking or clearing TLS reruns ShowHideFields, so the TLS rows and the form height follow
    // the box.
    connect(CB_Enable_TLS, &QCheckBox::toggled, this,
            &TFHTTPREST_Client_Add_Modify::ShowHideFields);

    L_TLS_Server_Cert = label("L_TLS_Server_Cert");
    RE_TLS_Server_Cert = new QLineEdit(this);
    RE_TLS_Server_Cert->setObjectName(QStringLiteral("RE_TLS_Server_Cert"));
    // Each pick button fills the line edit it is built with.
    Btn_TLS_Server_Cert = pickButton("Btn_TLS_Server_Cert", RE_TLS_Server_Cert);
    L_TLS_Client_Cert = label("L_TLS_Client_Cert");
    RE_TLS_Client_Cert = new QLineEdit(this);
    RE_TLS_Client_Cert->setObjectName(QStringLiteral("RE_TLS_Client_Cert"));
    Btn_TLS_Client_Cert = pickButton("Btn_TLS_Client_Cert", RE_TLS_Client_Cert);
    L_TLS_Client_Key = label("L_TLS_Client_Key");
    RE_TLS_Client_Key = new QLineEdit(this);
    RE_TLS_Client_Key->setObjectName(QStringLiteral("RE_TLS_Client_Key"));
    Btn_TLS_Client_Key = pickButton("Btn_TLS_Client_Key", RE_TLS_Client_Key);
    L_TLS_Client_Key_Pass = label("L_TLS_Client_Key_Pass");
    E_TLS_Client_Key_Pass = new QLineEdit(this);
    E_TLS_Client_Key_Pass->setObjectName(QStringLiteral("E_TLS_Client_Key_Pass"));
    L_Mnemonic = label("L_Mnemonic");
    E_Mnemonic = new QLineEdit(this);
    E_Mnemonic->setObjectName(QStringLiteral("E_Mnemonic"));

    Btn_OK = new QPushButton(this);
    Btn_OK->setObjectName(QStringLiteral("Btn_OK"));
    connect(Btn_OK, &QPushButton::clicked, this, &TFHTTPREST_Client_Add_Modify::Btn_OKClick);
    Btn_Cancel = new QPushButton(this);
    Btn_Cancel->setObjectName(QStringLiteral("Btn_Cancel"));
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);

    // The fields scroll when the screen is too low for all of them (TLS
    // ticked at 150 %); the title band and the buttons stay in view.
    m_fields = new QWidget;
    m_fields->setObjectName(QStringLiteral("P_Fields"));
    auto *fields = new QVBoxLayout(m_fields);
    fields->setContentsMargins(16, 10, 16, 10);
    fields->addWidget(CB_Enable);
    fields->addWidget(L_Client_URL);
    fields->addWidget(E_Client_URL);
    fields->addWidget(CB_Enable_TLS);
    // The key password row has no pick button, so its field takes the whole line.
    const struct {
        QLabel *label;
        QLineEdit *field;
        QPushButton *pick;
    } rows[] = {{L_TLS_Server_Cert, RE_TLS_Server_Cert, Btn_TLS_Server_Cert},
                {L_TLS_Client_Cert, RE_TLS_Client_Cert, Btn_TLS_Client_Cert},
                {L_TLS_Client_Key, RE_TLS_Client_Key, Btn_TLS_Client_Key},
                {L_TLS_Client_Key_Pass, E_TLS_Client_Key_Pass, nullptr}};
    for (const auto &row : rows) {
        fields->addWidget(row.label);
        auto *line = new QHBoxLayout;
        line->addWidget(row.field, 1);
        if (row.pick) {
            row.pick->setFixedWidth(28);
            line->addWidget(row.pick);
        }
        fields->addLayout(line);
    }
    fields->addWidget(L_Mnemonic);
    fields->addWidget(E_Mnemonic);
    // The stretch keeps the fields at the top when the scroll area is taller than they need.
    fields->addStretch();
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("P_Scroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    // A resizable widget follows the viewport's width; with the horizontal bar off, only vertical
    // scrolling is possible.
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidget(m_fields);

    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(16, 8, 16, 12);
    addOkCancel(buttons, Btn_OK, Btn_Cancel);
    auto *body = new QVBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->addWidget(m_scroll, 1);
    body->addLayout(buttons);
    m_title->setFixedHeight(TitlePanel::Height);
    m_title->placeAbove(body);
    setMinimumWidth(300);
    ScreenFit::keepOnScreen(this);

    // Add_Mode is still true here, so the add texts show until prepare() sets the mode.
    Set_Lang();
    // TLS starts unticked, so the TLS rows start hidden.
    ShowHideFields();
}

TFHTTPREST_Client_Add_Modify::~TFHTTPREST_Client_Add_Modify() = default;

QLabel *TFHTTPREST_Client_Add_Modify::label(const char *name)
{
    auto *l = new QLabel(this);
    l->setObjectName(QLatin1String(name));
    return l;
}

QPushButton *TFHTTPREST_Client_Add_Modify::pickButton(const char *name, QLineEdit *target)
{
    auto *b = new QPushButton(QStringLiteral("..."), this);
    b->setObjectName(QLatin1String(name));
    // Without this, a focused "..." button could become the default button and Enter in a field
    // would open a file dialog instead of OK.
    b->setAutoDefault(false);
    // The caption is the button's tooltip read at click time, so it follows the texts that
    // Set_Lang sets later.
    connect(b, &QPushButton::clicked, this, [this, b, target] { pickFile(target, b->toolTip()); });
    return b;
}

void TFHTTPREST_Client_Add_Modify::Set_Lang()
{
    const LanguageTable &t = m_ctx.language;
    // Add_Mode chooses between two text ids for the title and the description.
    setWindowTitle(t.at(Add_Mode ? 2900 : 2901));
    m_title->setDescription(t.at(Add_Mode ? 2902 : 2903));
    Btn_OK->setText(t.at(2904));
    Btn_OK->setToolTip(t.at(2906));
    Btn_Cancel->setText(t.at(2905));
    Btn_Cancel->setToolTip(t.at(2907));
    CB_Enable->setText(t.at(2908));
    CB_Enable->setToolTip(t.at(2909));
    L_Client_URL->setText(t.at(2910));
    E_Client_URL->setToolTip(t.at(2911));
    CB_Enable_TLS->setText(t.at(2912));
    CB_Enable_TLS->setToolTip(t.at(2913));
    L_TLS_Server_Cert->setText(t.at(2914));
    RE_TLS_Server_Cert->setToolTip(t.at(2915));
    Btn_TLS_Server_Cert->setToolTip(t.at(2916));
    L_TLS_Client_Cert->setText(t.at(2917));
    RE_TLS_Client_Cert->setToolTip(t.at(2918));
    Btn_TLS_Client_Cert->setToolTip(t.at(2919));
    L_TLS_Client_Key->setText(t.at(2920));
    RE_TLS_Client_Key->setToolTip(t.at(2921));
    Btn_TLS_Client_Key->setToolTip(t.at(2932));
    L_TLS_Client_Key_Pass->setText(t.at(2922));
    E_TLS_Client_Key_Pass->setToolTip(t.at(2923));
    L_Mnemonic->setText(t.at(2924));
    E_Mnemonic->setToolTip(t.at(2925));
}

void TFHTTPREST_Client_Add_Modify::ShowHideFields()
{
    const bool tls = CB_Enable_TLS->isChecked();
    for (QWidget *w : std::initializer_list<QWidget *>{
             L_TLS_Server_Cert, RE_TLS_Server_Cert, Btn_TLS_Server_Cert, L_TLS_Client_Cert,
             RE_TLS_Client_Cert, Btn_TLS_Client_Cert, L_TLS_Client_Key, RE_TLS_Client_Key,
             Btn_TLS_Client_Key, L_TLS_Client_Key_Pass, E_TLS_Client_Key_Pass})
        w->setVisible(tls);
    // The form's height follows the fields shown; where the screen is too
    // low it stays on the screen and the fields scroll.
    m_fields->adjustSize();
    // The height that shows every visible field: with fields 300 and a button 30 pixels high,
    // TitlePanel::Height + 350.
    const int wanted =
        TitlePanel::Height + m_fields->sizeHint().height() + Btn_OK->sizeHint().height() + 20;
    // The fields may shrink to at most 120 pixels before the form stops getting smaller: fields
    // 300 give a minimum of Height + button + 140, while fields 90 keep all 90, so a short form
    // never scrolls.
    setMinimumHeight(TitlePanel::Height + Btn_OK->sizeHint().height() + 20
                     + qMin(m_fields->sizeHint().height(), 120));
    ScreenFit::fitGrown(this, QSize(ClientWidth, wanted));
}

void TFHTTPREST_Client_Add_Modify::prepare(const ClientSettings &s, bool addMode)
{
    // The mode is set before Set_Lang so the title and description match it.
    Add_Mode = addMode;
    Set_Lang();
    CB_Enable->setChecked(s.enable);
    E_Client_URL->setText(s.url);
    CB_Enable_TLS->setChecked(s.enableTls);
    RE_TLS_Server_Cert->setText(s.serverCert);
    RE_TLS_Client_Cert->setText(s.clientCert);
    RE_TLS_Client_Key->setText(s.clientKey);
    E_TLS_Client_Key_Pass->setText(s.clientKeyPass);
    E_Mnemonic->setText(s.mnemonic);
    // setChecked emits toggled only when the value changes, so the rows are laid out here for the
    // case where TLS keeps its state.
    ShowHideFields();
    E_Client_URL->setFocus();
}

ClientSettings TFHTTPREST_Client_Add_Modify::settings() const
{
    ClientSettings s;
    s.enable = CB_Enable->isChecked();
    s.url = E_Client_URL->text();
    s.enableTls = CB_Enable_TLS->isChecked();
    s.serverCert = RE_TLS_Server_Cert->text();
    s.clientCert = RE_TLS_Client_Cert->text();
    s.clientKey = RE_TLS_Client_Key->text();
    s.clientKeyPass = E_TLS_Client_Key_Pass->text();
    s.mnemonic = E_Mnemonic->text();
    return s;
}

bool TFHTTPREST_Client_Add_Modify::edit(ClientSettings &s, bool addMode)
{
    prepare(s, addMode);
    // On cancel the caller's settings stay untouched.
    if (exec() != QDialog::Accepted)
        return false;
    s = settings();
    return true;
}

void TFHTTPREST_Client_Add_Modify::pickFile(QLineEdit *target, const QString &caption)
{
    // The certificates folder is both where the chooser starts and where the file is imported to.
    const QString folder = CertificateImport::prepareFolder(m_ctx.workspace.certificatesFolder());
    const QString chosen = chooseFile(this, caption, folder);
    // A cancelled chooser leaves the field as it was.
    if (chosen.isEmpty())
        return;
    const CertificateImport::Result pick =
        CertificateImport::import(chosen, folder, *m_ctx.messages, m_ctx.language.at(2931));
    // Only an accepted import changes the field, and it receives the file name the import returns,
    // not the chosen path.
    if (pick.accepted())
        target->setText(pick.fileName);
}

// The first failing message is shown as an error and the dialog stays open.
bool TFHTTPREST_Client_Add_Modify::Check_Data()
{
    const QString failure = checkClientSettings(settings(), m_ctx.language);
    if (failure.isEmpty())
        return true;
    m_ctx.messages->error(failure);
    return false;
}

void TFHTTPREST_Client_Add_Modify::Btn_OKClick()
{
    if (Check_Data())
        accept();
}
