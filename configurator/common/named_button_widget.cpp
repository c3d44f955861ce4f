#include "named_button_widget.h"

#include <QPushButton>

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
