#include "quit_after_paint.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>

void QuitAfterPaint::watch(QObject *window)
{
    if (qEnvironmentVariableIsSet("VELMOR_QUIT_AFTER_PAINT"))
        window->installEventFilter(new QuitAfterPaint(window));
}

bool QuitAfterPaint::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Paint) {
        // After the paint has reached the screen, not in the middle of it.
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        watched->removeEventFilter(this);
    }
    return false;
}
