/*
 * Runs the update as a step machine on its own thread. Execute resets the state and calls runStep
 * until DoExit leaves No. finish then writes the result line and hands the outcome to the event
 * tracker. Every view call goes through m_events, which wraps the given view and turns log lines
 * into events. A failing step records its name in m_failedSteps and marks the current log line
 * failed. stopWith sets the stop reason only once, so the first reason wins. shutDown may come
 * from another thread. The HTTP clients are created lazily by the steps and freed at the end of
 * run.
 */
#include "update_thread.h"

#include "device_access.h"
#include "firmware_cache.h"
#include "interruptible_pause.h"
#include "status_update.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>

TUpdateThread::TUpdateThread(UpdateView &view, EchoFactory echo, const ServerSettings &servers,
                             const UpdateTimings &timings, const OperationList &operationsKinetis,
                             const OperationList &operationsSitara, ManualResetEvent &completion,
                             QObject *parent)
    : QThread(parent)
    , m_events(view)
    , m_view(m_events)
    , m_echoFactory(std::move(echo))
    , m_servers(servers)
    , m_timings(timings)
    , m_operationsKinetis(operationsKinetis)
    , m_operationsSitara(operationsSitara)
    , m_completion(completion)
{
    // Lines written from any other thread, such as the poller, then count as progress rather than
    // as a step's outcome.
    m_events.setSequenceThread(this);
}

TUpdateThread::~TUpdateThread()
{
    // The thread must have returned from run before the poller is released.
    shutDown();
    wait();
    std::lock_guard<std::mutex> lock(m_pollerMutex);
    m_poller.reset();
}

void TUpdateThread::shutDown()
{
    // Recorded only if no reason was set before. The interruption requests below still go out
    // either way.
    stopWith(Stop::Cancelled);
    requestInterruption();
    std::lock_guard<std::mutex> lock(m_pollerMutex);
    if (m_poller)
        m_poller->requestInterruption();
}

bool TUpdateThread::stopWith(Stop reason)
{
    Stop expected = Stop::No;
    // Succeeds only from No. Example: abandon sets Failed, and a later shutDown's Cancelled is
    // refused.
    return DoExit.compare_exchange_strong(expected, reason);
}

void TUpdateThread::run()
{
    Execute();
    // Clients belong to this thread: free them here, not in the destructor.
    m_device.reset();
    m_server.reset();
}

void TUpdateThread::Execute()
{
    newLine(QStringLiteral("Init Update..."));
    // Clears the stop reason and per-run results, so each run starts without earlier failures.
    DoExit = Stop::No;
    m_step = Step::CheckInternet;
    Int_Con = false;
    Need_Update_Firmware_Sitara = false;
    m_failedSteps.clear();
    m_firmwareUploaded = false;
    m_userCancelled = false;
    m_versionAfter.clear();
    m_configurationStates = QStringList();
    // Each configuration file stays "skipped" unless its upload step runs.
    for (int i = 0; i < m_operationsSitara.size(); ++i)
        m_configurationStates.append(QStringLiteral("skipped"));
    while (DoExit == Stop::No) {
        runStep();
        QThread::yieldCurrentThread();
    }
    finish();
}

// Every way the sequence ends leaves a last line that says how it went and
// lets the user close the window: only an update without a failed step
// reads "... Update Finished".
void TUpdateThread::finish()
{
    // A cancel, whether from shutDown or the user, takes precedence over recorded failures.
    const int code = exitCode();
    // The final line is attributed to "result" even when its text has no known prefix.
    m_events.setCurrentStep(QStringLiteral("result"));
    if (code == UpdateExit::Cancelled) {
        newLine(cancelLine());
    } else if (code != UpdateExit::Success) {
        newLine(failureLine(m_failedSteps));
    } else {
        newLine(QStringLiteral("... Update Finished"));
        // The bar is set to 100 only on success.
        m_view.Diplay_Progress(100);
    }
    // Called after the final line is written, so the result event carries that line's text.
    m_events.finish(outcome());
    m_view.Diplay_Button();
    pause(m_timings.finishPauseMs);
}

int TUpdateThread::exitCode() const
{
    if (DoExit == Stop::Cancelled || m_userCancelled)
        return UpdateExit::Cancelled;
    // Success requires that no step failed.
    return m_failedSteps.isEmpty() ? UpdateExit::Success : UpdateExit::Failed;
}

UpdateOutcome TUpdateThread::outcome() const
{
    UpdateOutcome o;
    o.exitCode = exitCode();
    o.failedSteps = m_failedSteps;
    o.model = m_deviceModel;
    o.versionBefore = m_deviceVersion;
    o.versionAfter = m_versionAfter;
    o.firmwareUploaded = m_firmwareUploaded;
    for (int i = 0; i < m_operationsSitara.size(); ++i)
        o.configurationFiles.append({m_operationsSitara.at(i).fDescription,
                                     m_operationsSitara.at(i).fFileName,
                                     m_configurationStates.value(i, QStringLiteral("skipped"))});
    return o;
}

QString TUpdateThread::stepId(Step step)
{
    switch (step) {
    case Step::CheckInternet: return QStringLiteral("internet");
    case Step::ReadOnlineList: return QStringLiteral("online-list");
    case Step::CheckDevice: return QStringLiteral("device-state");
    case Step::ReadLocalList: return QStringLiteral("local-list");
    case Step::AskForDownload: return QStringLiteral("download-question");
    case Step::CheckSoftwareVersion: return QStringLiteral("software-version");
    case Step::Download: return QStringLiteral("download");
    // Several internal steps share one id, so their lines group under the step names that
    // update_line_steps uses.
    case Step::StartUploads:
    case Step::UpdateMicrocontroller:
    case Step::WaitMicrocontroller: return QStringLiteral("microcontroller");
    case Step::UploadFirmware: return QStringLiteral("firmware");
    case Step::WaitReboot: return QStringLiteral("reboot");
    case Step::VerifyFirmware:
    case Step::CheckDeviceAfterUpdate: return QStringLiteral("verify");
    case Step::UploadConfiguration: return QStringLiteral("configuration");
    case Step::Done: break;
    }
    // Done, and any value not listed above, maps to "result".
    return QStringLiteral("result");
}

QString TUpdateThread::failureLine(const QStringList &steps)
{
    // Example: ["Waiting reboot"] gives "... Update Failed: Waiting reboot", which stepOf places
    // under "result" through its "... Update " prefix.
    return QStringLiteral("... Update Failed: ") + steps.join(QStringLiteral(", "));
}

void TUpdateThread::failed(const QString &step)
{
    // Marks the most recently written line failed. A step name already recorded is not added
    // twice.
    m_events.markFailed(Index_OutText);
    if (!m_failedSteps.contains(step))
        m_failedSteps.append(step);
}

void TUpdateThread::abandon(const QString &step)
{
    failed(step);
    stopWith(Stop::Failed);
}

void TUpdateThread::runStep()
{
    // Set before each step, so lines whose text names no step are attributed to this one.
    m_events.setCurrentStep(stepId(m_step));
    switch (m_step) {
    case Step::CheckInternet:
        newLine(QStringLiteral("Check Internet Connection..."));
        // The result is only shown in the next step, which rewrites this line with it.
        Int_Con = checkInternet();
        m_step = Step::ReadOnlineList;
        break;
    case Step::ReadOnlineList:
        if (Int_Con) {
            rewrite(QStringLiteral("Check Internet Connection... OK"));
            readOnlineVersions();
        } else {
            rewrite(QStringLiteral("Check Internet Connection... Not Available"));
        }
        // With no online version, the local list is read instead.
        m_step = Last_Firm_Ver.isEmpty() ? Step::ReadLocalList : Step::CheckDevice;
        break;
    case Step::CheckDevice:
        checkDeviceAndVersions();
        // A device of another model is left alone: the update did not happen.
        if (DoExit == Stop::Ended)
            failed(QStringLiteral("Device Model is not Equal"));
        break;
    case Step::ReadLocalList:
        // If a local version is found, the device is checked. Otherwise the sequence goes straight
        // to the uploads.
        m_step = readLocalVersions(Last_Firm_Ver) ? Step::CheckDevice : Step::StartUploads;
        break;
    case Step::AskForDownload:
        askForDownload();
        // The question step ending the run counts as a cancel by the user.
        m_userCancelled = DoExit == Stop::Ended;
        break;
    case Step::CheckSoftwareVersion:
        if (checkSoftwareVersion()) {
            m_step = Step::Download;
        } else if (DoExit == Stop::No) {
            m_view.Show_MessageDLG(
                QStringLiteral("Have to download the last version before continue the Update"));
            newLine(QStringLiteral("Download the last version. Go to Options (Button in Main "
                                   "Form) -> Connection Options"));
            // The device was not updated.
            failed(QStringLiteral("Check Software Version %1").arg(Soft_Name));
            end();
        }
        break;
    case Step::Download:
        downloadFirmware();
        m_step = Step::StartUploads;
        break;
    case Step::StartUploads:
        Index_Ope = 0;
        m_step = Step::UpdateMicrocontroller;
        break;
    case Step::UpdateMicrocontroller:
        if (Index_Ope < m_operationsKinetis.size()) {
            updateMicrocontroller(m_operationsKinetis.at(Index_Ope));
            ++Index_Ope;
            m_step = Step::WaitMicrocontroller;
        } else {
            m_step = Step::UploadFirmware;
        }
        break;
    case Step::WaitMicrocontroller:
        waitMicrocontroller();
        m_step = Step::UploadFirmware;
        break;
    case Step::UploadFirmware:
        // Index_Ope is reused here as the index of the configuration files.
        Index_Ope = 0;
        if (Need_Update_Firmware_Sitara) {
            const int failuresBefore = m_failedSteps.size();
            uploadMainFirmware();
            // The firmware counts as uploaded only if uploadMainFirmware added no failed step.
            m_firmwareUploaded = m_failedSteps.size() == failuresBefore;
            // A cancelled upload is followed by no reboot wait.
            if (DoExit != Stop::No || isInterruptionRequested())
                break;
            newLine(QStringLiteral("Waiting reboot..."));
            m_step = Step::WaitReboot;
        } else {
            m_step = Step::UploadConfiguration;
        }
        break;
    case Step::WaitReboot:
        // On an interrupted wait the line is left as it is, and the loop goes on until the stop
        // reason is set.
        if (waitReboot()) {
            rewrite(QStringLiteral("Waiting reboot...ok"));
            // Only an uploaded firmware can be asked for.
            m_step = m_firmwareUploaded ? Step::VerifyFirmware : Step::UploadConfiguration;
        } else if (!isInterruptionRequested()) {
            rewrite(QStringLiteral("Waiting reboot...Failed"));
            newLine(QStringLiteral("Something gone wrong"));
            failed(QStringLiteral("Waiting reboot"));
            end();
        }
        break;
    case Step::VerifyFirmware:
        verifyFirmware();
        m_step = Step::UploadConfiguration;
        break;
    case Step::UploadConfiguration:
        if (Index_Ope < m_operationsSitara.size()) {
            const int failuresBefore = m_failedSteps.size();
            uploadConfiguration(m_operationsSitara.at(Index_Ope));
            // Example: with 2 failures before and 3 after, this file is marked "failed".
            m_configurationStates[Index_Ope] = m_failedSteps.size() == failuresBefore
                                                   ? QStringLiteral("ok")
                                                   : QStringLiteral("failed");
            ++Index_Ope;
            pause(m_timings.configurationPauseMs);
        } else {
            m_step = Step::CheckDeviceAfterUpdate;
        }
        break;
    case Step::CheckDeviceAfterUpdate:
        checkDeviceAfterUpdate();
        m_step = Step::Done;
        break;
    case Step::Done: end(); break;
    }
}

int TUpdateThread::newLine(const QString &text)
{
    // Index_OutText tracks the line last appended, so rewrite() and failed() act on it.
    Index_OutText = m_view.Diplay_Update(text, -1);
    return Index_OutText;
}

void TUpdateThread::rewrite(const QString &text)
{
    m_view.Diplay_Update(text, Index_OutText);
}

bool TUpdateThread::pause(int ms)
{
    return interruptiblePause(*this, ms);
}

SyncHttpClient &TUpdateThread::device()
{
    // Created on first use by the calling thread, with a cancel check that reads this thread's
    // interruption request.
    if (!m_device) {
        m_device = std::make_unique<SyncHttpClient>(DeviceAccess::httpTimeouts(m_timings));
        // Only the device client carries the basic-auth credentials. The server client has none.
        m_device->setBasicAuth(DeviceAccess::user, DeviceAccess::password);
        m_device->setCancelCheck([this] { return isInterruptionRequested(); });
    }
    return *m_device;
}

SyncHttpClient &TUpdateThread::server()
{
    if (!m_server) {
        m_server = std::make_unique<SyncHttpClient>(DeviceAccess::httpTimeouts(m_timings));
        m_server->setCancelCheck([this] { return isInterruptionRequested(); });
    }
    return *m_server;
}

QString TUpdateThread::cacheFilePath(const QString &fileName) const
{
    // Only the file's own name is used: a list naming "../x" or "a/b" cannot
    // make the updater write or read outside its cache folder.
    const QString name =
        QFileInfo(QString(fileName).replace(QLatin1Char('\\'), QLatin1Char('/'))).fileName();
    return FirmwareCache::folderOrDefault(PathFirmwareSitara) + name;
}
