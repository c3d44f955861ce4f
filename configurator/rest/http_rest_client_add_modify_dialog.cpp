#include "http_rest_client_add_modify_dialog.h"

#include "app_context.h"
#include "certificate_import.h"
#include "title_panel_widget.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
constexpr int ClientWidth = 400;
constexpr int Margin = 16;
constexpr int FieldWidth = ClientWidth - 2 * Margin;
constexpr int PickWidth = 28;
constexpr int LabelHeight = 18;
constexpr int FieldHeight = 24;
constexpr int CheckHeight = 22;
// Room for the buttons under the last field.
constexpr int BelowMnemonic = 75;
} // namespace

TFHTTPREST_Client_Add_Modify::TFHTTPREST_Client_Add_Modify(AppContext &ctx, QWidget *parent)
    : QDialog(parent)
    , m_ctx(ctx)
{
    setObjectName(QStringLiteral("TFHTTPREST_Client_Add_Modify"));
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
    connect(CB_Enable_TLS, &QCheckBox::toggled, this,
            &TFHTTPREST_Client_Add_Modify::ShowHideFields);

    L_TLS_Server_Cert = label("L_TLS_Server_Cert");
    RE_TLS_Server_Cert = new QLineEdit(this);
    RE_TLS_Server_Cert->setObjectName(QStringLiteral("RE_TLS_Server_Cert"));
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

    Set_Lang();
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
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, [this, b, target] { pickFile(target, b->toolTip()); });
    return b;
}

void TFHTTPREST_Client_Add_Modify::Set_Lang()
{
    const LanguageTable &t = m_ctx.language;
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
    // Controls are stacked top to bottom; the TLS block only while checked.
    int y = TitlePanel::Height + 10;
    auto place = [&y](QWidget *w, int height, int width = FieldWidth) {
        w->setGeometry(Margin, y, width, height);
        w->show();
    };
    place(CB_Enable, CheckHeight);
    y += CheckHeight + 8;
    place(L_Client_URL, LabelHeight);
    y += LabelHeight + 2;
    place(E_Client_URL, FieldHeight);
    y += FieldHeight + 8;
    place(CB_Enable_TLS, CheckHeight);
    y += CheckHeight + 8;

    const bool tls = CB_Enable_TLS->isChecked();
    const struct {
        QLabel *label;
        QLineEdit *field;
        QPushButton *pick;
    } tlsRows[] = {{L_TLS_Server_Cert, RE_TLS_Server_Cert, Btn_TLS_Server_Cert},
                   {L_TLS_Client_Cert, RE_TLS_Client_Cert, Btn_TLS_Client_Cert},
                   {L_TLS_Client_Key, RE_TLS_Client_Key, Btn_TLS_Client_Key},
                   {L_TLS_Client_Key_Pass, E_TLS_Client_Key_Pass, nullptr}};
    for (const auto &row : tlsRows) {
        for (QWidget *w : {static_cast<QWidget *>(row.label), static_cast<QWidget *>(row.field),
                           static_cast<QWidget *>(row.pick)})
            if (w)
                w->setVisible(tls);
        if (!tls)
            continue;
        place(row.label, LabelHeight);
        y += LabelHeight + 2;
        place(row.field, FieldHeight, row.pick ? FieldWidth - PickWidth - 4 : FieldWidth);
        if (row.pick) {
            row.pick->setGeometry(Margin + FieldWidth - PickWidth, y, PickWidth, FieldHeight);
            row.pick->show();
        }
        y += FieldHeight + 8;
    }

    place(L_Mnemonic, LabelHeight);
    y += LabelHeight + 2;
    place(E_Mnemonic, FieldHeight);
    y += FieldHeight;
    const int height = y + BelowMnemonic;
    Btn_Cancel->setGeometry(ClientWidth - Margin - 90, height - 44, 90, 28);
    Btn_OK->setGeometry(ClientWidth - Margin - 2 * 90 - 8, height - 44, 90, 28);
    setFixedSize(ClientWidth, height);
}

void TFHTTPREST_Client_Add_Modify::prepare(const ClientSettings &s, bool addMode)
{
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
    if (exec() != QDialog::Accepted)
        return false;
    s = settings();
    return true;
}

void TFHTTPREST_Client_Add_Modify::pickFile(QLineEdit *target, const QString &caption)
{
    const QString folder = CertificateImport::prepareFolder(m_ctx.workspace.certificatesFolder());
    const QString chosen = chooseFile(this, caption, folder);
    if (chosen.isEmpty())
        return;
    const CertificateImport::Result pick =
        CertificateImport::import(chosen, folder, *m_ctx.messages, m_ctx.language.at(2931));
    if (pick.accepted())
        target->setText(pick.fileName);
}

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
