#pragma once

#include "update_event.h"
#include "update_view.h"

#include <QList>
#include <QString>

#include <mutex>

class QThread;

// Stands between the update sequence (and its status poller) and the view:
// every call goes on to the view unchanged, and the log lines are turned
// into events for Report_Event. A line opens its step when it is written
// ("started"), a transfer reports "progress" with its percentage, and a line
// is reported with its outcome once it has settled: when the next line is
// written, before a question or message, and at the end. The sequence marks
// the lines of the steps that failed; the last event carries the outcome.
class UpdateEventTracker : public UpdateView
{
public:
    explicit UpdateEventTracker(UpdateView &view);

    // Lines written from other threads (the status poller) are progress:
    // only the sequence writes a step's outcome.
    void setSequenceThread(const QThread *thread);
    // The step of lines whose text names none.
    void setCurrentStep(const QString &step);
    // The step of this line failed, whatever its text says.
    void markFailed(int row);
    // Settles every line and reports the outcome with the last line's text.
    void finish(const UpdateOutcome &outcome);

    int Diplay_Update(const QString &text, int row) override;
    void Diplay_Progress(int value) override;
    void Show_MessageDLG(const QString &text) override;
    Answer Ask_User_Confirmation(const QString &text) override;
    void Diplay_Button() override;
    void Diplay_TransferProgress(const QString &text, int row, int percent) override;
    void Report_Event(const UpdateEvent &event) override;

private:
    struct Line {
        QString step;
        QString text;
        bool opens = false;
        bool rewritten = false;    // by the sequence, after it was first written
        bool fromSequence = true;  // the last text came from the sequence
        bool textReported = false; // the last text went out as an event
        bool failed = false;
        bool settled = false;
    };

    void settleAll();
    void settle(Line &line);
    void emitEvent(const QString &step, const QString &state, const QString &text,
                   int percent = -1);
    bool inSequence() const;

    UpdateView &m_view;
    std::recursive_mutex m_mutex;
    const QThread *m_sequence = nullptr;
    QString m_currentStep;
    QList<Line> m_lines; // by row, as the view numbers them
};
