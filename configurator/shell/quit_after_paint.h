#pragma once

#include <QObject>

// For start-up benchmarks: with VELMOR_QUIT_AFTER_PAINT set in the
// environment, the program ends as soon as the watched window's first paint
// has reached the screen. Just before, it prints one line on standard
// output: "first-paint monotonic_ns=N cpu_ns=N size=WxH", the system's
// monotonic clock at that moment, the process's CPU time (user + system) up
// to it and the window's size, so that a harness measures what the user
// waits for instead of the whole process with its exit.
class QuitAfterPaint : public QObject
{
public:
    // Watches window when the variable is set; does nothing otherwise.
    static void watch(QObject *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using QObject::QObject;
};
