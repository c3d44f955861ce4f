// The reference of the start-up benchmark: a main window of the same Qt and
// the same size as the configurator's (given as WIDTH HEIGHT), showing one
// line of text so that it pays Qt's font set-up as every window with text
// does. Under VELMOR_QUIT_AFTER_PAINT it reports its first paint and ends
// like the configurator does.
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QMainWindow>
#include <QTimer>

#include <cstdio>
#include <ctime>

#include <sys/resource.h>

namespace {
long long nanoseconds(const timeval &t)
{
    return (long long)t.tv_sec * 1000000000LL + (long long)t.tv_usec * 1000LL;
}

class QuitOnPaint : public QObject
{
protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            QTimer::singleShot(0, qApp, [] {
                timespec now{};
                clock_gettime(CLOCK_MONOTONIC, &now);
                rusage self{};
                getrusage(RUSAGE_SELF, &self);
                std::printf("first-paint monotonic_ns=%lld cpu_ns=%lld\n",
                            (long long)now.tv_sec * 1000000000LL + now.tv_nsec,
                            nanoseconds(self.ru_utime) + nanoseconds(self.ru_stime));
                std::fflush(stdout);
                QCoreApplication::quit();
            });
            watched->removeEventFilter(this);
        }
        return false;
    }
};
} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.resize(argc > 2 ? atoi(argv[1]) : 800, argc > 2 ? atoi(argv[2]) : 600);
    window.setCentralWidget(new QLabel(QStringLiteral("Velmor converter configurator")));
    QuitOnPaint quit;
    window.installEventFilter(&quit);
    window.show();
    return app.exec();
}
