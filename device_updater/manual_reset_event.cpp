/*
 * Keeps one flag under a mutex. set raises it and wakes every waiter, reset only clears it, and
 * wait blocks until the flag is true or the time runs out.
 */
#include "manual_reset_event.h"

#include <chrono>

void ManualResetEvent::set()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_set = true;
    }
    m_changed.notify_all();
}

void ManualResetEvent::reset()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_set = false;
}

bool ManualResetEvent::isSet() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_set;
}

bool ManualResetEvent::wait(int timeoutMs) const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // A negative timeout becomes zero, so the call only reports the flag; the predicate also
    // absorbs spurious wakeups.
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs),
                              [this] { return m_set; });
}
