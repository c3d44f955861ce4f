#include "headless_update.h"

#include "headless_output.h"
#include "manual_reset_event.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <cstdio>
#include <cstdlib>

namespace HeadlessUpdate {

int run(const UpdateJob &job, const Setup &setup, HeadlessOutput &output)
{
    const OperationList kinetis = job.operationsKinetis;
    const OperationList sitara = job.operationsSitara;
    ManualResetEvent completion;
    auto sequence = std::make_unique<TUpdateThread>(output, setup.echo, setup.servers,
                                                    setup.timings, kinetis, sitara, completion);
    sequence->Ip_Device = job.ipAddress;
    sequence->PathFirmwareSitara = job.pathFirmwareSitara;
    sequence->Soft_Name = job.softwareName;
    sequence->Version_Soft = job.softwareVersion;
    sequence->Hard_Name = job.hardwareName;
    sequence->start();

    bool cancelling = false;
    QDeadlineTimer cancelDeadline;
    while (!sequence->wait(20)) {
        if (QCoreApplication::instance())
            QCoreApplication::processEvents();
        if (!cancelling && setup.cancelRequested && setup.cancelRequested()) {
            cancelling = true;
            cancelDeadline.setRemainingTime(setup.timings.cancelWaitMs);
            sequence->shutDown();
        }
        if (cancelling && cancelDeadline.hasExpired()) {
            // A step that does not stop in time is cut off with the process,
            // as when the window closes. Cache files are written under
            // temporary names, so what is in the cache stays whole.
            output.finishEarly(UpdateExit::Cancelled, {});
            std::fflush(nullptr);
            std::_Exit(UpdateExit::Cancelled);
        }
    }
    const int code = sequence->exitCode();
    sequence.reset();
    return code;
}

} // namespace HeadlessUpdate
