#pragma once

#include "echo_transport.h"
#include "firmware_versions.h"
#include "manual_reset_event.h"
#include "operation.h"
#include "server_settings.h"
#include "sync_http_client.h"
#include "update_event_tracker.h"
#include "update_timings.h"
#include "update_view.h"

#include <QStringList>
#include <QThread>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

class QSaveFile;
class TStatusUpdate;

// The update sequence: checks the internet, finds the newest main firmware
// online or in the cache, reads the device's version and model, sends the
// microcontroller job and the main firmware, checks that the device runs the
// uploaded version after its reboot, sends the configuration files and
// checks that the device still answers. Every step is a log line through the
// view (and an event, through the view's Report_Event). It runs once, step
// by step; DoExit stops it after the current step. The window and the run
// without a window both run this one sequence.
class TUpdateThread : public QThread
{
    Q_OBJECT
public:
    using EchoFactory = std::function<std::unique_ptr<EchoTransport>()>;

    TUpdateThread(UpdateView &view, EchoFactory echo, const ServerSettings &servers,
                  const UpdateTimings &timings, const OperationList &operationsKinetis,
                  const OperationList &operationsSitara, ManualResetEvent &completion,
                  QObject *parent = nullptr);
    // Ends the thread and its status poller (the program is closing).
    ~TUpdateThread() override;

    // Values of the job, set before the thread starts.
    QString Ip_Device;
    QString PathFirmwareSitara;
    QString Soft_Name;
    QString Version_Soft;
    QString Hard_Name;

    // The steps, numbered as in the update's description; each action sets
    // the next one itself.
    enum class Step {
        CheckInternet = 1,
        ReadOnlineList = 2,
        CheckDevice = 3,
        ReadLocalList = 4,
        AskForDownload = 5,
        CheckSoftwareVersion = 6,
        Download = 7,
        StartUploads = 8,
        UpdateMicrocontroller = 9,
        WaitMicrocontroller = 10,
        UploadFirmware = 11,
        WaitReboot = 12,
        UploadConfiguration = 13,
        Done = 14,
        // After the reboot: the device must run the uploaded version.
        VerifyFirmware = 15,
        // After the configuration files: the device must still answer.
        CheckDeviceAfterUpdate = 16
    };
    // The step's name in events ("internet", "firmware", ...).
    static QString stepId(Step step);
    // Why the sequence stops; the loop runs while it is No. Set once: the
    // first reason wins.
    enum class Stop {
        No,
        Ended,    // a step decided the update is over (normal end, abort, user's choice)
        Failed,   // a step failed in a way the sequence cannot go on from
        Cancelled // the window is closing
    };
    // The one stop flag, read by the loop between steps.
    std::atomic<Stop> DoExit{Stop::No};

    // The window is closing: stop after the current step.
    void cancel() { stopWith(Stop::Cancelled); }
    // Stops everything now, transfers and waits included: the program ends.
    void shutDown();
    // True when the sequence stopped on a failure it does not handle.
    bool abandoned() const { return DoExit == Stop::Failed; }
    // Steps that failed, in order, as their log lines name them.
    QStringList failedSteps() const { return m_failedSteps; }
    // The last line of an update that did not go through.
    static QString failureLine(const QStringList &steps);
    static QString cancelLine() { return QStringLiteral("... Update Cancelled"); }
    // UpdateExit: 0 every step went through and was verified, 1 a step
    // failed, 3 cancelled (the window closed, a signal, or the user's Cancel
    // to the download question).
    int exitCode() const;
    // How it went, for the last event; complete once the thread has ended.
    UpdateOutcome outcome() const;

protected:
    void run() override;

private:
    void Execute();
    void runStep();
    bool stopWith(Stop reason);
    void end() { stopWith(Stop::Ended); }
    // step failed; the sequence goes on.
    void failed(const QString &step);
    // step failed; the sequence stops.
    void abandon(const QString &step);
    // prefix's line ends in "Failed [why]" and the sequence stops.
    void failStep(const QString &prefix, const QString &why);
    void finish();

    int newLine(const QString &text);
    void rewrite(const QString &text);
    bool pause(int ms);
    SyncHttpClient &device();
    SyncHttpClient &server();
    QString cacheFilePath(const QString &fileName) const;

    // Steps (update_thread_versions.cpp)
    bool checkInternet();
    void readOnlineVersions();
    bool readLocalVersions(TFirmSitaraVersion &into);
    bool readDeviceState(QString &version, QString &model);
    void checkDeviceAndVersions();
    bool cachedFileMatches(const TFirmSitaraVersion &local) const;
    void askForDownload();
    bool checkSoftwareVersion();

    // Steps (update_thread_transfers.cpp)
    struct Download;
    void downloadFirmware();
    Download downloadToCache(const QString &fileName, const TFirmSitaraVersion *expected);
    bool commitDownload(Download &download);
    void updateMicrocontroller(const TOperation &operation);
    void waitMicrocontroller();
    void uploadMainFirmware();
    bool waitReboot();
    void uploadConfiguration(const TOperation &operation);
    void reportUpload(const QString &prefix, const HttpResult &result);

    // Steps (update_thread_verify.cpp)
    void verifyFirmware();
    void checkDeviceAfterUpdate();
    bool readStateWithin(QString *version, QString *model, QString *reason);

    // Every view call goes through the tracker, which makes the events.
    UpdateEventTracker m_events;
    UpdateView &m_view;
    EchoFactory m_echoFactory;
    ServerSettings m_servers;
    UpdateTimings m_timings;
    const OperationList &m_operationsKinetis;
    const OperationList &m_operationsSitara;
    ManualResetEvent &m_completion;
    std::unique_ptr<SyncHttpClient> m_device;
    std::unique_ptr<SyncHttpClient> m_server;
    std::mutex m_pollerMutex; // the poller is created in run() and stopped from outside
    std::unique_ptr<TStatusUpdate> m_poller;
    QStringList m_failedSteps;

    Step m_step = Step::CheckInternet;
    bool Int_Con = false;
    TFirmSitaraVersion Last_Firm_Ver;
    bool Need_Update_Firmware_Sitara = false;
    int Index_Ope = 0;
    int Index_OutText = 0;
    int IndexPerCent = 0;
    int OldIndexPerCent = -1;
    QString NameFileDownload;
    int Ping_Res = 0;

    // What the outcome reports.
    QString m_deviceModel;   // read before the update
    QString m_deviceVersion; // read before the update
    QString m_versionAfter;
    bool m_firmwareUploaded = false;
    bool m_userCancelled = false;
    QStringList m_configurationStates; // per configuration operation
};
