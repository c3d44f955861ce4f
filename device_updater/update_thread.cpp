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
    DoExit = true;
    requestInterruption();
    std::lock_guard<std::mutex> lock(m_pollerMutex);
    if (m_poller)
        m_poller->requestInterruption();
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
    DoExit = false;
    Step = 1;
    Int_Con = false;
    Need_Update_Firmware_Sitara = false;
    while (!DoExit && !m_abandoned && !isInterruptionRequested()) {
        runStep();
        QThread::yieldCurrentThread();
    }
    if (m_abandoned || isInterruptionRequested())
        return;
    newLine(QStringLiteral("... Update Finished"));
    m_view.Diplay_Button();
    pause(m_timings.finishPauseMs);
}

void TUpdateThread::runStep()
{
    switch (Step) {
    case 1:
        newLine(QStringLiteral("Check Internet Connection..."));
        Int_Con = checkInternet();
        Step = 2;
        break;
    case 2:
        if (Int_Con) {
            rewrite(QStringLiteral("Check Internet Connection... OK"));
            readOnlineVersions();
        } else {
            rewrite(QStringLiteral("Check Internet Connection... Not Available"));
        }
        Step = Last_Firm_Ver.isEmpty() ? 4 : 3;
        break;
    case 3: checkDeviceAndVersions(); break;
    case 4: Step = readLocalVersions(Last_Firm_Ver) ? 3 : 8; break;
    case 5: askForDownload(); break;
    case 6:
        if (checkSoftwareVersion()) {
            Step = 7;
        } else if (!m_abandoned) {
            m_view.Show_MessageDLG(
                QStringLiteral("Have to download the last version before continue the Update"));
            newLine(QStringLiteral("Download the last version. Go to Options (Button in Main "
                                   "Form) -> Connection Options"));
            end();
        }
        break;
    case 7:
        downloadFirmware();
        Step = 8;
        break;
    case 8:
        Index_Ope = 0;
        Step = 9;
        break;
    case 9:
        if (Index_Ope < m_operationsKinetis.size()) {
            updateMicrocontroller(m_operationsKinetis.at(Index_Ope));
            ++Index_Ope;
            Step = 10;
        } else {
            Step = 11;
        }
        break;
    case 10:
        waitMicrocontroller();
        Step = 11;
        break;
    case 11:
        Index_Ope = 0;
        if (Need_Update_Firmware_Sitara) {
            uploadMainFirmware();
            newLine(QStringLiteral("Waiting reboot..."));
            Step = 12;
        } else {
            Step = 13;
        }
        break;
    case 12:
        if (waitReboot()) {
            rewrite(QStringLiteral("Waiting reboot...ok"));
            Step = 13;
        } else if (!isInterruptionRequested()) {
            rewrite(QStringLiteral("Waiting reboot...Failed"));
            newLine(QStringLiteral("Something gone wrong"));
            end();
        }
        break;
    case 13:
        if (Index_Ope < m_operationsSitara.size()) {
            uploadConfiguration(m_operationsSitara.at(Index_Ope));
            ++Index_Ope;
            pause(m_timings.configurationPauseMs);
        } else {
            Step = 14;
        }
        break;
    default: end(); break;
    }
}

void TUpdateThread::abandon()
{
    m_abandoned = true;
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
