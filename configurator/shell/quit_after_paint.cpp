/*
 * Start-up timing hook: an event filter on the watched window catches its first Paint event, then
 * lets the event loop print the clock, CPU time and size, and quit.
 */
#include "quit_after_paint.h"

#include <QCoreApplication>
#include <QEvent>
#include <QSize>
#include <QTimer>
#include <QVariant>

#include <cstdio>
#include <ctime>

#include <sys/resource.h>

namespace {

long long nanoseconds(const timeval &t)
{
    // For example, 2 s and 500 µs give 2 000 500 000 ns.
    return (long long)t.tv_sec * 1000000000LL + (long long)t.tv_usec * 1000LL;
}

void reportAndQuit(const QSize &size)
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    rusage self{};
    getrusage(RUSAGE_SELF, &self);
    std::printf("first-paint monotonic_ns=%lld cpu_ns=%lld size=%dx%d\n",
                (long long)now.tv_sec * 1000000000LL + now.tv_nsec,
                nanoseconds(self.ru_utime) + nanoseconds(self.ru_stime), size.width(),
                size.height());
    std::fflush(stdout);
    QCoreApplication::quit();
}

} // namespace

void QuitAfterPaint::watch(QObject *window)
{
    if (qEnvironmentVariableIsSet("VELMOR_QUIT_AFTER_PAINT"))
        window->installEventFilter(new QuitAfterPaint(window));
}

bool QuitAfterPaint::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Paint) {
        // After the paint has reached the screen, not in the middle of it.
        // The window's "size" property: this file stays free of widgets.
        const QSize size = watched->property("size").toSize();
        // With zero delay, the report runs only after this paint event has been handled. Removing
        // the filter means later paints schedule nothing more, and returning false lets the paint
        // go through.
        QTimer::singleShot(0, qApp, [size] { reportAndQuit(size); });
        watched->removeEventFilter(this);
    }
    return false;
}
