#pragma once

#include "server_settings.h"
#include "update_job_reader.h"
#include "update_thread.h"
#include "update_timings.h"

#include <functional>

class HeadlessOutput;

// Runs the update sequence of a job without a window: the same sequence
// the window runs, reported through a HeadlessOutput. A cancel request
// (SIGINT or SIGTERM, see CancelSignals) takes the window's Cancel path:
// the current step is stopped and the sequence ends with "... Update
// Cancelled". Returns the exit code (UpdateExit).
namespace HeadlessUpdate {

struct Setup {
    ServerSettings servers;
    UpdateTimings timings;
    TUpdateThread::EchoFactory echo;
    // Polled while the sequence runs; true cancels it.
    std::function<bool()> cancelRequested;
};

int run(const UpdateJob &job, const Setup &setup, HeadlessOutput &output);

} // namespace HeadlessUpdate
