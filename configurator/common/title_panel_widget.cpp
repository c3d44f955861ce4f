/*
 * A fixed-height white header band holding two bold labels placed by absolute geometry, dark blue
 * text on white. placeAbove then gives the parent a vertical layout with the band at the top and
 * the body filling the rest.
 */
#include "title_panel_widget.h"

#include <QLabel>
#include <QVBoxLayout>

TitlePanel::TitlePanel(QWidget *parent, int width)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("P_Title"));
    // Placed at the parent's top-left corner, at the width given and the fixed Height of 56
    // pixels.
    setGeometry(0, 0, width, Height);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    pal.setColor(QPalette::WindowText, QColor(0, 51, 102));
    setPalette(pal);
    setFrameShape(QFrame::NoFrame);

    m_code = new QLabel(this);
    m_code->setObjectName(QStringLiteral("L_SW_Code"));
    QFont codeFont = m_code->font();
    codeFont.setPointSize(16);
    codeFont.setBold(true);
    m_code->setFont(codeFont);
    // Both labels are inset 12 pixels on each side. The code takes rows 2 to 32 of the band and
    // the description rows 32 to 52.
    m_code->setGeometry(12, 2, width - 24, 30);

    m_description = new QLabel(this);
    m_description->setObjectName(QStringLiteral("L_SW_Desc"));
    QFont descFont = m_description->font();
    descFont.setBold(true);
    m_description->setFont(descFont);
    m_description->setGeometry(12, 32, width - 24, 20);
}

void TitlePanel::setCode(const QString &code)
{
    m_code->setText(code);
}

void TitlePanel::setDescription(const QString &text)
{
    m_description->setText(text);
}

// Builds the layout on parentWidget(), so the parent must not have a layout yet. The body gets
// stretch 1, so it takes all height left over by the band.
void TitlePanel::placeAbove(QLayout *body)
{
    auto *outer = new QVBoxLayout(parentWidget());
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(this);
    outer->addLayout(body, 1);
}
