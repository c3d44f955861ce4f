#include "octet_edit_widget.h"

#include <QKeyEvent>

void OctetEdit::keyPressEvent(QKeyEvent *event)
{
    // The keypad's decimal key arrives as Key_Period too; some layouts only
    // give the text.
    if (event->key() == Qt::Key_Period || event->text() == QLatin1String(".")) {
        event->accept();
        emit nextOctetRequested();
        return;
    }
    QLineEdit::keyPressEvent(event);
}
