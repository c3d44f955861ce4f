#pragma once

#include <QDeadlineTimer>
#include <QThread>

// Waits ms milliseconds in short steps so that a thread asked to stop (the
// program is closing) does not sit out a long pause. True when the whole
// pause passed, false when the thread was asked to stop.
inline bool interruptiblePause(const QThread &thread, int ms)
{
    const QDeadlineTimer deadline(ms < 0 ? 0 : ms);
    while (!thread.isInterruptionRequested()) {
        const qint64 left = deadline.remainingTime();
        if (left <= 0)
            return true;
        QThread::msleep(static_cast<unsigned long>(qMin<qint64>(left, 20)));
    }
    return false;
}
