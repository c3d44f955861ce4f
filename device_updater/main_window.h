#pragma once

#include "manual_reset_event.h"
#include "operation.h"
#include "server_settings.h"
#include "update_log.h"
#include "update_thread.h"
#include "update_timings.h"
#include "update_view.h"

#include <QElapsedTimer>
#include <QStringList>
#include <QWidget>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QTimer;
class QPushButton;

// The updater's window: which product is updated, the log of the update
// steps, a progress bar and OK/Cancel. It reads the update job when it is
// first shown and starts the update sequence when the job was read. The
// sequence and the status poller reach it only through UpdateView; each of
// those calls is carried out here in the user-interface thread.
class TFMain : public QWidget, public UpdateView
{
    Q_OBJECT
public:
    TFMain(const QStringList &arguments, const ServerSettings &servers,
           TUpdateThread::EchoFactory echo, const UpdateTimings &timings,
           QWidget *parent = nullptr);
    ~TFMain() override;

    bool ReadUpdateData();
    // The program is ending: stops the sequence and the poller, waiting at
    // most timeoutMs. False when they are still running after that.
    bool stopWorkers(int timeoutMs);
    // The program's exit code (UpdateExit): the sequence's once it has
    // ended; cancelled when the window closed while it ran; failed when no
    // job could be read.
    int exitCode() const;

    int Diplay_Update(const QString &text, int row) override;
    void Diplay_Progress(int value) override;
    void Show_MessageDLG(const QString &text) override;
    Answer Ask_User_Confirmation(const QString &text) override;
    void Diplay_Button() override;
    void Diplay_TransferProgress(const QString &text, int row, int percent) override;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void FormCreate();
    void FormShow();
    void buildControls();
    // Runs work in the user-interface thread and waits for it; does nothing
    // once the window is closing (nobody is left to see it).
    void inUiThread(const std::function<void()> &work);
    // The log-line rule on the window, in the user-interface thread.
    int showLine(const QString &text, int row);
    void showPendingProgress();
    // Shows the pending progress now, or when a frame has passed since the
    // last one was shown.
    void scheduleProgress();

    QStringList m_arguments;
    ServerSettings m_servers;
    TUpdateThread::EchoFactory m_echo;
    UpdateTimings m_timings;

    OperationList m_operationsKinetis;
    OperationList m_operationsSitara;
    ManualResetEvent m_completion;
    QString m_programFolder;
    std::unique_ptr<TUpdateThread> UTTPS_Update;
    UpdateLog m_log;
    bool m_shown = false;
    std::atomic<bool> m_closing{false};
    struct PendingProgress {
        QString text;
        int row = 0;
        int percent = 0;
        bool queued = false;
    };
    std::mutex m_progressMutex;
    PendingProgress m_progress; // the newest transfer progress not yet shown
    QElapsedTimer m_sinceProgressShown;
    QTimer *m_progressFrame = nullptr;

    QLabel *L_SW_Code = nullptr;
    QLabel *L_SW_Desc = nullptr;
    QLabel *LVer = nullptr;
    QPlainTextEdit *RE_UpdateOutput = nullptr;
    QProgressBar *PB_Update = nullptr;
    QPushButton *Btn_OK = nullptr;
    QPushButton *Btn_Cancel = nullptr;
};
