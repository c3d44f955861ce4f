#include "quit_after_paint.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <ctime>

#include <sys/resource.h>

namespace {

long long nanoseconds(const timeval &t)
{
    return (long long)t.tv_sec * 1000000000LL + (long long)t.tv_usec * 1000LL;
}

void reportAndQuit(const QWidget *window)
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    rusage self{};
    getrusage(RUSAGE_SELF, &self);
    std::printf("first-paint monotonic_ns=%lld cpu_ns=%lld size=%dx%d\n",
                (long long)now.tv_sec * 1000000000LL + now.tv_nsec,
                nanoseconds(self.ru_utime) + nanoseconds(self.ru_stime), window->width(),
                window->height());
    std::fflush(stdout);
    QCoreApplication::quit();
}

} // namespace

void QuitAfterPaint::watch(QWidget *window)
{
    if (qEnvironmentVariableIsSet("VELMOR_QUIT_AFTER_PAINT"))
        window->installEventFilter(new QuitAfterPaint(window));
}

bool QuitAfterPaint::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Paint) {
        // After the paint has reached the screen, not in the middle of it.
        const QWidget *window = static_cast<QWidget *>(watched);
        QTimer::singleShot(0, qApp, [window] { reportAndQuit(window); });
        watched->removeEventFilter(this);
    }
    return false;
}
