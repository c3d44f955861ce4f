/*
 * Builds a folding panel: a tool-button header band across the top and a body widget below it.
 * Both are placed by hand, with no layout. A click on the header toggles the folded state.
 * updateHeight then fixes the frame's height and shows or hides the body, and resizeEvent keeps
 * the header and body as wide as the frame.
 */
#include "collapsible_panel_widget.h"

#include <QToolButton>

CollapsiblePanel::CollapsiblePanel(const QString &name, QWidget *parent)
    : QFrame(parent)
{
    setObjectName(name);
    setFrameShape(QFrame::StyledPanel);
    // The height is always fixed by updateHeight, so only the width follows the parent.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    m_header = new QToolButton(this);
    m_header->setObjectName(name + QStringLiteral("_Header"));
    m_header->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_header->setArrowType(Qt::DownArrow);
    m_header->setAutoRaise(true);
    m_header->setFocusPolicy(Qt::NoFocus);
    m_header->setAutoFillBackground(true);
    QPalette pal = m_header->palette();
    pal.setColor(QPalette::Button, QColor(214, 226, 240));
    pal.setColor(QPalette::Window, QColor(214, 226, 240));
    pal.setColor(QPalette::ButtonText, QColor(0, 51, 102));
    m_header->setPalette(pal);
    m_header->setBackgroundRole(QPalette::Button);
    QFont bold = m_header->font();
    bold.setBold(true);
    m_header->setFont(bold);
    // The toggle goes through setCollapsed, which emits collapsedChanged only when the state
    // really changes.
    connect(m_header, &QToolButton::clicked, this, [this] { setCollapsed(!m_collapsed); });

    m_body = new QWidget(this);
    m_body->setObjectName(name + QStringLiteral("_Body"));
    updateHeight();
}

QString CollapsiblePanel::caption() const
{
    return m_header->text();
}

void CollapsiblePanel::setCaption(const QString &caption)
{
    m_header->setText(caption);
}

void CollapsiblePanel::setBodyHeight(int height)
{
    m_bodyHeight = height;
    updateHeight();
}

void CollapsiblePanel::setCollapsed(bool collapsed)
{
    // Setting the current state again returns early: no arrow change, no height update, no signal.
    if (m_collapsed == collapsed)
        return;
    m_collapsed = collapsed;
    m_header->setArrowType(collapsed ? Qt::RightArrow : Qt::DownArrow);
    updateHeight();
    emit collapsedChanged(collapsed);
}

void CollapsiblePanel::updateHeight()
{
    m_body->setVisible(!m_collapsed);
    // Example: a body height of 120 gives a panel 146 pixels tall when open and 26 when folded.
    setFixedHeight(HeaderHeight + (m_collapsed ? 0 : m_bodyHeight));
    // The body's width is taken from width() at this moment; resizeEvent sets it again whenever
    // the frame is resized.
    m_body->setGeometry(0, HeaderHeight, width(), m_bodyHeight);
}

void CollapsiblePanel::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    m_header->setGeometry(0, 0, width(), HeaderHeight);
    m_body->setGeometry(0, HeaderHeight, width(), m_bodyHeight);
}
