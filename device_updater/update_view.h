#pragma once

#include "update_event.h"

#include <QString>

// What the update sequence and the status poller may do to the window. They
// run in their own threads and call these methods from there; the window
// carries each call out in its user-interface thread and returns when it is
// done. Tests use a recording stand-in.
class UpdateView
{
public:
    enum class Answer { Yes, No, Cancel };

    virtual ~UpdateView() = default;
    // row -1 appends text as a new log line and returns its index; a row of
    // an existing line replaces that line and returns the row; any other row
    // does nothing and returns 0.
    virtual int Diplay_Update(const QString &text, int row) = 0;
    // Progress bar 0..100; values outside are clamped.
    virtual void Diplay_Progress(int value) = 0;
    // Error message with an OK button.
    virtual void Show_MessageDLG(const QString &text) = 0;
    // Question with Yes, No and Cancel; closing the box counts as Cancel.
    virtual Answer Ask_User_Confirmation(const QString &text) = 0;
    // The sequence has ended: OK replaces Cancel.
    virtual void Diplay_Button() = 0;
    // A transfer's progress: its line rewritten (an existing row) and the
    // bar set. The window may show it without making the transfer wait for
    // the repaint; later calls are still shown after it.
    virtual void Diplay_TransferProgress(const QString &text, int row, int percent)
    {
        Diplay_Update(text, row);
        Diplay_Progress(percent);
    }
    // What the log lines mean, step by step, for a view that reports them
    // to a program (the run without a window); the window has the lines.
    virtual void Report_Event(const UpdateEvent &event) { Q_UNUSED(event); }
};
