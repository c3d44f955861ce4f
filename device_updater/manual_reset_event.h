#pragma once

#include <condition_variable>
#include <mutex>

// An event that stays set until reset: the status poller sets it once the
// device reports that flashing is complete, and the update sequence waits on
// it with a time limit.
class ManualResetEvent
{
public:
    void set();
    void reset();
    bool isSet() const;
    // True when the event was set within timeoutMs (or already was).
    bool wait(int timeoutMs) const;

private:
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    bool m_set = false;
};
