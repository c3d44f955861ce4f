/*
 * Builds a fixed-size About dialog from absolutely placed labels. It shows a painted logo, a
 * heading, the product's description, code, version and document code taken from the application
 * context, the web host and an OK button. The dialog's event filter watches the logo and web
 * labels. Releasing a mouse button on either opens the product page through the context's openUrl
 * callback.
 */
#include "about_dialog.h"

#include "app_context.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace {
// The maker's mark: a white V on the company blue.
QPixmap logo(int size)
{
    QPixmap pixmap(size, size);
    // Filled transparent first so the corners outside the rounded square stay clear; the radius is
    // an eighth of the side and the letter two thirds, e.g. 88 gives 11 and 58 pixels.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0, 51, 102));
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(0, 0, size, size), size / 8.0, size / 8.0);
    QFont font = p.font();
    font.setBold(true);
    font.setPixelSize(size * 2 / 3);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, size, size), Qt::AlignCenter, QStringLiteral("V"));
    return pixmap;
}

// Creates a label parented to parent, so Qt deletes it with the dialog, with the given object name
// and absolute geometry.
QLabel *label(QWidget *parent, const char *name, const QString &text, const QRect &geometry)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->setGeometry(geometry);
    return l;
}
} // namespace

TFAbout::TFAbout(AppContext &ctx, QWidget *parent)
    : QDialog(parent)
    , m_ctx(ctx)
{
    setObjectName(QStringLiteral("TFAbout"));
    setWindowTitle(QStringLiteral("About..."));
    setFixedSize(425, 148);

    I_Logo = label(this, "I_Logo", QString(), QRect(12, 12, 88, 88));
    I_Logo->setPixmap(logo(88));
    I_Logo->setCursor(Qt::PointingHandCursor);
    // Filtered so that clicks reach eventFilter, since a QLabel emits no click signal of its own.
    I_Logo->installEventFilter(this);

    QLabel *heading =
        label(this, "L_Title", QStringLiteral("Software Quillon "), QRect(116, 8, 300, 24));
    QFont headingFont = heading->font();
    headingFont.setPointSize(13);
    headingFont.setBold(true);
    heading->setFont(headingFont);
    label(this, "L_SW_Desc", ctx.product.Software_Description(), QRect(116, 32, 300, 18));

    label(this, "L_Code_Caption", QStringLiteral("Software Code : "), QRect(116, 54, 110, 18));
    label(this, "L_SW_Code", ctx.product.Software_Code(), QRect(226, 54, 120, 18));
    label(this, "L_Version_Caption", QStringLiteral("Version :"), QRect(116, 72, 110, 18));
    label(this, "L_Version", ctx.product.Software_Version(), QRect(226, 72, 120, 18));
    label(this, "L_Doc_Caption", QStringLiteral("Document Code :"), QRect(116, 90, 110, 18));
    label(this, "L_Doc_Code", ctx.product.documentCode(), QRect(226, 90, 120, 18));

    // The host text doubles as the link; it is coloured and underlined by hand because it is a
    // plain label.
    L_Web = label(this, "L_Web", ctx.servers.web_host, QRect(12, 116, 250, 22));
    QPalette pal = L_Web->palette();
    pal.setColor(QPalette::WindowText, QColor(0, 0, 192));
    L_Web->setPalette(pal);
    QFont webFont = L_Web->font();
    webFont.setUnderline(true);
    L_Web->setFont(webFont);
    L_Web->setCursor(Qt::PointingHandCursor);
    L_Web->installEventFilter(this);

    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("Btn_OK"));
    ok->setGeometry(333, 112, 80, 28);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

bool TFAbout::eventFilter(QObject *watched, QEvent *event)
{
    // The release, not the press, opens the page; returning true consumes the event so the label
    // does nothing else with it.
    if ((watched == I_Logo || watched == L_Web) && event->type() == QEvent::MouseButtonRelease) {
        openProductPage();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TFAbout::openProductPage()
{
    // openUrl may be unset, and then the click does nothing; the URL comes from the product for
    // the current web host.
    if (m_ctx.openUrl)
        m_ctx.openUrl(m_ctx.product.productPageUrl(m_ctx.servers.web_host));
}
