/*
 * Builds a fixed-size dialog for the device address: a title panel, four address fields and a row
 * with Update and Cancel, stacked top to bottom. Every showing re-applies the language texts and
 * refills the fields from the last address the workspace keeps. Update hands the joined address to
 * UpdateHandOver, which runs synchronously while its idle callback keeps processing window events.
 * m_busy blocks a second run and any closing until that call returns.
 */
#include "boot_dialog.h"

#include "app_context.h"
#include "icmp_echo.h"
#include "title_panel_widget.h"
#include "update_hand_over.h"
#include "validators.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
constexpr int ClientWidth = 449;
constexpr int AddressPanelHeight = 72;
constexpr int ButtonPanelHeight = 48;
constexpr int FieldWidth = 48;
constexpr int FieldStep = 64;
} // namespace

TFBoot::TFBoot(AppContext &ctx, QWidget *parent, EchoTransport *transport)
    : QDialog(parent)
    , m_ctx(ctx)
{
    setObjectName(QStringLiteral("TFBoot"));
    if (!transport) {
        // Without a given transport the dialog owns an IcmpEcho. The hand-over keeps a reference
        // to it, and m_ownTransport is declared before m_handOver, so it is destroyed after the
        // hand-over.
        m_ownTransport = std::make_unique<IcmpEcho>();
        transport = m_ownTransport.get();
    }
    m_handOver = std::make_unique<UpdateHandOver>(ctx, *transport);
    // Processing events here keeps the window painting during the check; clicks and closes that
    // arrive meanwhile meet m_busy.
    m_handOver->idle = [] { QCoreApplication::processEvents(); };

    m_title = new TitlePanel(this, ClientWidth);
    m_title->setCode(ctx.product.Software_Code());

    P_IP = new QFrame(this);
    P_IP->setObjectName(QStringLiteral("P_IP"));
    L_IP_Address = new QLabel(P_IP);
    L_IP_Address->setObjectName(QStringLiteral("L_IP_Address"));
    L_IP_Address->setGeometry(16, 10, ClientWidth - 32, 18);
    QLineEdit **fields[] = {&E_IP1, &E_IP2, &E_IP3, &E_IP4};
    for (int i = 0; i < 4; ++i) {
        QLineEdit *e = new QLineEdit(QStringLiteral("0"), P_IP);
        e->setObjectName(QStringLiteral("E_IP%1").arg(i + 1));
        // Fields start at x = 16, 80, 144 and 208 and are 48 wide, so the 16-pixel gap after each
        // of the first three holds a centred dot label.
        e->setGeometry(16 + i * FieldStep, 34, FieldWidth, 24);
        e->setMaxLength(3);
        e->setAlignment(Qt::AlignCenter);
        // Routes each field's key presses through eventFilter for the dot jump.
        e->installEventFilter(this);
        *fields[i] = e;
        if (i < 3) {
            QLabel *dot = new QLabel(QStringLiteral("."), P_IP);
            dot->setGeometry(16 + i * FieldStep + FieldWidth, 34, FieldStep - FieldWidth, 24);
            dot->setAlignment(Qt::AlignCenter);
        }
    }

    P_Buttons = new QFrame(this);
    P_Buttons->setObjectName(QStringLiteral("P_Buttons"));
    Btn_Update = new QPushButton(P_Buttons);
    Btn_Update->setObjectName(QStringLiteral("Btn_Update"));
    // Right-aligned with a 16-pixel margin: x = 449 - 16 - 180 = 253. Cancel ends 8 pixels to its
    // left, at x = 145.
    Btn_Update->setGeometry(ClientWidth - 16 - 180, 10, 180, 28);
    connect(Btn_Update, &QPushButton::clicked, this, &TFBoot::Btn_UpdateClick);
    Btn_Cancel = new QPushButton(P_Buttons);
    Btn_Cancel->setObjectName(QStringLiteral("Btn_Cancel"));
    Btn_Cancel->setGeometry(ClientWidth - 16 - 180 - 8 - 100, 10, 100, 28);
    // Goes through the reject override, so Cancel does nothing while an update runs.
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Enter in an address field must not start an update by itself.
    for (QPushButton *b : {Btn_Update, Btn_Cancel}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }

    layoutForType();
    Set_Lang();
}

TFBoot::~TFBoot() = default;

void TFBoot::Set_Lang()
{
    const LanguageTable &t = m_ctx.language;
    setWindowTitle(t.at(1202));
    m_title->setDescription(t.at(1203));
    L_IP_Address->setText(t.at(1206));
    E_IP1->setToolTip(t.at(1221));
    E_IP2->setToolTip(t.at(1222));
    E_IP3->setToolTip(t.at(1223));
    E_IP4->setToolTip(t.at(1224));
    Btn_Cancel->setText(t.at(1219));
    Btn_Cancel->setToolTip(t.at(1234));
    Btn_Update->setText(t.at(1220));
    Btn_Update->setToolTip(t.at(1235));
}

void TFBoot::layoutForType()
{
    // Form_Type 1: title area, address panel and button row, stacked.
    int top = TitlePanel::Height;
    // The height comes to TitlePanel::Height + 72 + 48 and the width stays 449; the size is fixed,
    // so the panels never move.
    P_IP->setGeometry(0, top, ClientWidth, AddressPanelHeight);
    top += AddressPanelHeight;
    P_Buttons->setGeometry(0, top, ClientWidth, ButtonPanelHeight);
    top += ButtonPanelHeight;
    setFixedSize(ClientWidth, top);
}

void TFBoot::FormShow()
{
    Set_Lang();
    m_title->setCode(m_ctx.product.Software_Code());
    layoutForType();
    // Fields are overwritten only when the saved address parses; otherwise they keep their
    // previous texts, "0" on a first showing.
    const QString last = m_ctx.workspace.Last_IP_Address;
    if (!last.isEmpty()) {
        const Validators::DottedAddress address = Validators::parseDottedAddress(last);
        if (address.ok) {
            E_IP1->setText(address.parts.at(0));
            E_IP2->setText(address.parts.at(1));
            E_IP3->setText(address.parts.at(2));
            E_IP4->setText(address.parts.at(3));
        }
    }
    E_IP1->setFocus(Qt::TabFocusReason);
}

void TFBoot::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShow();
}

bool TFBoot::eventFilter(QObject *watched, QEvent *event)
{
    // A dot in the fourth field is swallowed without moving focus; dots for any other watched
    // object go to the base filter.
    if (event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->text() == QLatin1String(".")) {
        // "." jumps to the next address field and is never typed.
        if (watched == E_IP1)
            E_IP2->setFocus(Qt::TabFocusReason);
        else if (watched == E_IP2)
            E_IP3->setFocus(Qt::TabFocusReason);
        else if (watched == E_IP3)
            E_IP4->setFocus(Qt::TabFocusReason);
        else if (watched != E_IP4)
            return QDialog::eventFilter(watched, event);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

QString TFBoot::ipAddress() const
{
    // The fields are not checked here: "10", "", "0", "7" gives "10..0.7".
    return E_IP1->text() + QLatin1Char('.') + E_IP2->text() + QLatin1Char('.') + E_IP3->text()
           + QLatin1Char('.') + E_IP4->text();
}

void TFBoot::Btn_UpdateClick()
{
    if (m_busy)
        return;
    // The window keeps processing events during the check: a second click
    // or a close must not start a parallel hand-over or tear the dialog down
    // under it.
    m_busy = true;
    P_Buttons->setEnabled(false);
    P_IP->setEnabled(false);
    // run returns only after the whole hand-over. Its result is not used here, since it reports
    // its own messages, and the dialog stays open.
    m_handOver->run(ipAddress());
    P_IP->setEnabled(true);
    P_Buttons->setEnabled(true);
    m_busy = false;
}

// Escape and the window's close button also arrive here, so neither closes the dialog while m_busy
// is set.
void TFBoot::reject()
{
    if (m_busy)
        return;
    QDialog::reject();
}
