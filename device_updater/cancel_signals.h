#pragma once

// SIGINT and SIGTERM ask a run without a window to cancel, as the window's
// Cancel does, instead of ending the process on the spot: the current step
// stops, nothing half-done is left in the cache, and the exit code says
// "cancelled". Installed for the object's lifetime; the previous handlers
// come back afterwards. One object at a time.
class CancelSignals
{
public:
    CancelSignals();
    ~CancelSignals();
    CancelSignals(const CancelSignals &) = delete;
    CancelSignals &operator=(const CancelSignals &) = delete;

    // A signal has arrived since the object was made.
    bool requested() const;
    // What a signal would do (tests, and a cancel from elsewhere).
    static void request();
};
