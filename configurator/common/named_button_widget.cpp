#include "named_button_widget.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QStyle>

QPushButton *namedButton(const char *name, QWidget *parent, int minimumWidth)
{
    auto *b = new QPushButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    b->setDefault(false);
    if (minimumWidth > 0)
        b->setMinimumWidth(minimumWidth);
    return b;
}

namespace {
bool cancelFirst()
{
    const int layout = QApplication::style()->styleHint(QStyle::SH_DialogButtonLayout);
    return layout == QDialogButtonBox::GnomeLayout || layout == QDialogButtonBox::MacLayout;
}
} // namespace

void addOkCancel(QBoxLayout *row, QPushButton *ok, QPushButton *cancel)
{
    // Not a QDialogButtonBox: that makes OK the default button, and Enter
    // in a table would then close the editor.
    const bool cancelFirst = ::cancelFirst();
    row->addStretch();
    row->addWidget(cancelFirst ? cancel : ok);
    row->addWidget(cancelFirst ? ok : cancel);
}

void orderOkCancel(QPushButton *ok, QPushButton *cancel)
{
    if (!cancelFirst() || ok->x() > cancel->x())
        return;
    const QRect left = ok->geometry();
    const QRect right = cancel->geometry();
    // Each keeps its own width; the pair keeps its outer edges.
    cancel->setGeometry(left.x(), right.y(), right.width(), right.height());
    ok->setGeometry(right.right() + 1 - left.width(), left.y(), left.width(), left.height());
}
