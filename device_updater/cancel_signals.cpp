/*
 * Turns SIGINT and SIGTERM into a flag that the workers poll. The constructor clears the flag,
 * installs one handler for both signals and saves the previous actions. The destructor puts those
 * actions back. The handler only stores into a volatile sig_atomic_t.
 */
#include "cancel_signals.h"

#include <csignal>

#include <signal.h>

namespace {

volatile std::sig_atomic_t cancelRequested = 0;
struct sigaction previousInt;
struct sigaction previousTerm;

extern "C" void onCancelSignal(int)
{
    cancelRequested = 1;
}

} // namespace

CancelSignals::CancelSignals()
{
    // Cleared so that a request made before this object was created does not cancel this run.
    cancelRequested = 0;
    struct sigaction action = {};
    action.sa_handler = onCancelSignal;
    sigemptyset(&action.sa_mask);
    // Blocking calls (a socket read) are restarted; the workers poll for
    // the cancel request themselves.
    action.sa_flags = SA_RESTART;
    // The old actions are kept for the destructor; a second object would overwrite them.
    sigaction(SIGINT, &action, &previousInt);
    sigaction(SIGTERM, &action, &previousTerm);
}

CancelSignals::~CancelSignals()
{
    sigaction(SIGINT, &previousInt, nullptr);
    sigaction(SIGTERM, &previousTerm, nullptr);
}

bool CancelSignals::requested() const
{
    return cancelRequested != 0;
}

void CancelSignals::request()
{
    cancelRequested = 1;
}
