#pragma once

#include <QObject>

// For start-up benchmarks: with VELMOR_QUIT_AFTER_PAINT set in the
// environment, the program ends as soon as the watched window has painted
// once, so that a timer around the whole process measures the start.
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
