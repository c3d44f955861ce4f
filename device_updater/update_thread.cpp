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
    , m_view(view)
    , m_echoFactory(std::move(echo))
    , m_servers(servers)
    , m_timings(timings)
    , m_operationsKinetis(operationsKinetis)
    , m_operationsSitara(operationsSitara)
    , m_completion(completion)
{
}

TUpdateThread::~TUpdateThread()
{
    shutDown();
    wait();
    std::lock_guard<std::mutex> lock(m_pollerMutex);
    m_poller.reset();
}

void TUpdateThread::shutDown()
{
    stopWith(Stop::Cancelled);
    requestInterruption();
    std::lock_guard<std::mutex> lock(m_pollerMutex);
    if (m_poller)
        m_poller->requestInterruption();
}

bool TUpdateThread::stopWith(Stop reason)
{
    Stop expected = Stop::No;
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
    DoExit = Stop::No;
    m_step = Step::CheckInternet;
    Int_Con = false;
    Need_Update_Firmware_Sitara = false;
    m_failedSteps.clear();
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
    if (DoExit == Stop::Cancelled) {
        newLine(cancelLine());
    } else if (!m_failedSteps.isEmpty()) {
        newLine(failureLine(m_failedSteps));
    } else {
        newLine(QStringLiteral("... Update Finished"));
        m_view.Diplay_Progress(100);
    }
    m_view.Diplay_Button();
    pause(m_timings.finishPauseMs);
}

QString TUpdateThread::failureLine(const QStringList &steps)
{
    return QStringLiteral("... Update Failed: ") + steps.join(QStringLiteral(", "));
}

void TUpdateThread::failed(const QString &step)
{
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
    switch (m_step) {
    case Step::CheckInternet:
        newLine(QStringLiteral("Check Internet Connection..."));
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
        m_step = Last_Firm_Ver.isEmpty() ? Step::ReadLocalList : Step::CheckDevice;
        break;
    case Step::CheckDevice: checkDeviceAndVersions(); break;
    case Step::ReadLocalList:
        m_step = readLocalVersions(Last_Firm_Ver) ? Step::CheckDevice : Step::StartUploads;
        break;
    case Step::AskForDownload: askForDownload(); break;
    case Step::CheckSoftwareVersion:
        if (checkSoftwareVersion()) {
            m_step = Step::Download;
        } else if (DoExit == Stop::No) {
            m_view.Show_MessageDLG(
                QStringLiteral("Have to download the last version before continue the Update"));
            newLine(QStringLiteral("Download the last version. Go to Options (Button in Main "
                                   "Form) -> Connection Options"));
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
        Index_Ope = 0;
        if (Need_Update_Firmware_Sitara) {
            uploadMainFirmware();
            // A cancelled upload is followed by no reboot wait: no line
            // announces a step that will not run.
            if (isInterruptionRequested() || DoExit != Stop::No)
                break;
            newLine(QStringLiteral("Waiting reboot..."));
            m_step = Step::WaitReboot;
        } else {
            m_step = Step::UploadConfiguration;
        }
        break;
    case Step::WaitReboot:
        if (waitReboot()) {
            rewrite(QStringLiteral("Waiting reboot...ok"));
            m_step = Step::UploadConfiguration;
        } else if (!isInterruptionRequested()) {
            rewrite(QStringLiteral("Waiting reboot...Failed"));
            newLine(QStringLiteral("Something gone wrong"));
            failed(QStringLiteral("Waiting reboot"));
            end();
        }
        break;
    case Step::UploadConfiguration:
        if (Index_Ope < m_operationsSitara.size()) {
            uploadConfiguration(m_operationsSitara.at(Index_Ope));
            ++Index_Ope;
            pause(m_timings.configurationPauseMs);
        } else {
            m_step = Step::Done;
        }
        break;
    case Step::Done: end(); break;
    }
}

int TUpdateThread::newLine(const QString &text)
{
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
    if (!m_device) {
        m_device = std::make_unique<SyncHttpClient>(DeviceAccess::httpTimeouts(m_timings));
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
