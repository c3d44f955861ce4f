/*
 * Wraps another UpdateView and forwards every call to it, while turning log-line writes into
 * UpdateEvent reports for Report_Event. Each row appended with -1 becomes a Line in m_lines at the
 * same index. A Line stays open while it is rewritten and is settled, given its final state once,
 * when the next line is appended, before a message or question, and in finish(). The sequence
 * thread and other writers such as the poller both reach these methods, so m_lines and
 * m_currentStep are only touched under m_mutex. The view is called while that lock is held, except
 * during Ask_User_Confirmation.
 */
#include "update_event_tracker.h"

#include "update_line_steps.h"

#include <QThread>

namespace {
const QString resultStep = QStringLiteral("result");
} // namespace

UpdateEventTracker::UpdateEventTracker(UpdateView &view)
    : m_view(view)
{
}

void UpdateEventTracker::setSequenceThread(const QThread *thread)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_sequence = thread;
}

void UpdateEventTracker::setCurrentStep(const QString &step)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_currentStep = step;
}

bool UpdateEventTracker::inSequence() const
{
    // With no sequence thread set, every caller counts as the sequence. Called only from
    // Diplay_Update, which already holds m_mutex.
    return !m_sequence || QThread::currentThread() == m_sequence;
}

void UpdateEventTracker::emitEvent(const QString &step, const QString &state, const QString &text,
                                   int percent)
{
    // percent keeps its default -1 except for transfer progress, which passes the real percentage.
    UpdateEvent event;
    event.step = step;
    event.state = state;
    event.text = text;
    event.percent = percent;
    m_view.Report_Event(event);
}

void UpdateEventTracker::settle(Line &line)
{
    // A line is settled at most once. Later texts on it go through the settled branch of
    // Diplay_Update instead.
    if (line.settled)
        return;
    line.settled = true;
    if (line.step == resultStep)
        return; // reported with the outcome
    // Example: "Check Internet Connection..." opens, and the sequence rewrites it to "Check
    // Internet Connection... OK". outcomeOf(" OK") is empty, and opens, rewritten and fromSequence
    // all hold, so the state is "ok". Rewritten instead to "... Not Available", it would be
    // "skipped".
    QString state = line.failed ? QStringLiteral("failed") : UpdateLineSteps::outcomeOf(line.text);
    // Only the sequence's own rewrite of an opened line says that its step
    // went through; a line left at a transfer's percentage or a poller's
    // text (a cancelled or timed-out step) does not.
    if (state.isEmpty())
        state = line.opens && line.rewritten && line.fromSequence ? QStringLiteral("ok")
                                                                  : QStringLiteral("info");
    emitEvent(line.step, state, line.text);
    line.textReported = true;
}

void UpdateEventTracker::settleAll()
{
    for (Line &line : m_lines)
        settle(line);
}

int UpdateEventTracker::Diplay_Update(const QString &text, int row)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (row == -1) {
        // The previous lines' final states go out before this line's "started", so events keep the
        // log's order.
        settleAll();
        const UpdateLineSteps::LineStep kind = UpdateLineSteps::stepOf(text);
        Line line;
        // A text with no known prefix belongs to the step the sequence last set through
        // setCurrentStep.
        line.step = kind.step.isEmpty() ? m_currentStep : kind.step;
        line.text = text;
        line.opens = kind.opens;
        line.fromSequence = inSequence();
        // The result line gets no "started". Its only event comes from finish() with the outcome.
        if (line.opens && line.step != resultStep) {
            emitEvent(line.step, QStringLiteral("started"), text);
            line.textReported = true;
        }
        m_lines.append(line);
    } else if (row >= 0 && row < m_lines.size()) {
        Line &line = m_lines[row];
        if (line.settled) {
            // Late news on a line already reported (a poller that goes on
            // after its step gave up waiting).
            line.text = text;
            const QString state = UpdateLineSteps::outcomeOf(text);
            emitEvent(line.step, state.isEmpty() ? QStringLiteral("info") : state, text);
        } else {
            // A text overtaken before the line settled was a step on the way.
            if (!line.textReported)
                emitEvent(line.step, QStringLiteral("progress"), line.text);
            line.text = text;
            line.textReported = false;
            // A rewrite from another thread clears fromSequence, so settle reports "info" unless
            // the sequence rewrites the line again. rewritten, once set, stays set.
            line.fromSequence = inSequence();
            if (line.fromSequence)
                line.rewritten = true;
        }
    }
    // The return value is the view's own row number, which callers use for later rewrites.
    return m_view.Diplay_Update(text, row);
}

void UpdateEventTracker::Diplay_TransferProgress(const QString &text, int row, int percent)
{
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        // Settled or unknown rows produce no event. The call is still forwarded to the view below.
        if (row >= 0 && row < m_lines.size() && !m_lines[row].settled) {
            Line &line = m_lines[row];
            line.text = text;
            line.textReported = true;
            line.fromSequence = false; // a percentage is not the step's outcome
            emitEvent(line.step, QStringLiteral("progress"), text, percent);
        }
    }
    m_view.Diplay_TransferProgress(text, row, percent);
}

void UpdateEventTracker::Diplay_Progress(int value)
{
    m_view.Diplay_Progress(value);
}

void UpdateEventTracker::Show_MessageDLG(const QString &text)
{
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        // Pending lines settle first, so their outcomes precede the message's "info" event.
        settleAll();
        const QString step = UpdateLineSteps::stepOf(text).step;
        emitEvent(step.isEmpty() ? m_currentStep : step, QStringLiteral("info"), text);
    }
    m_view.Show_MessageDLG(text);
}

UpdateView::Answer UpdateEventTracker::Ask_User_Confirmation(const QString &text)
{
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        settleAll();
    }
    // Not locked while the user thinks: nothing else may wait for that.
    const Answer answer = m_view.Ask_User_Confirmation(text);
    // The lock is taken again only after the answer, for the event alone.
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    const QString step = UpdateLineSteps::stepOf(text).step;
    const char *word = answer == Answer::Yes ? "Yes" : answer == Answer::No ? "No" : "Cancel";
    // Example: a question starting "A New Main Firmware Version is Available." answered No gives
    // step "download-question", state "skipped", and the text followed by " No". Any answer other
    // than Yes or No is reported as "Cancel" with state "info".
    const char *state = answer == Answer::Yes ? "ok" : answer == Answer::No ? "skipped" : "info";
    emitEvent(step.isEmpty() ? m_currentStep : step, QLatin1String(state),
              text + QLatin1Char(' ') + QLatin1String(word));
    return answer;
}

void UpdateEventTracker::Diplay_Button()
{
    m_view.Diplay_Button();
}

void UpdateEventTracker::Report_Event(const UpdateEvent &event)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // Outside events are reported under the same lock, so they cannot interleave with the
    // tracker's own.
    m_view.Report_Event(event);
}

void UpdateEventTracker::markFailed(int row)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (row < 0 || row >= m_lines.size())
        return;
    Line &line = m_lines[row];
    // Repeated marks on one row emit nothing more.
    if (line.failed)
        return;
    line.failed = true;
    // An unsettled line only gets the flag, and settle then reports "failed". A line already
    // settled gets a second event correcting its state.
    if (line.settled && line.step != resultStep)
        emitEvent(line.step, QStringLiteral("failed"), line.text);
}

void UpdateEventTracker::finish(const UpdateOutcome &outcome)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    settleAll();
    QString last;
    // The text of the last line belonging to "result" is used, or an empty text if there is none.
    for (const Line &line : m_lines)
        if (line.step == resultStep)
            last = line.text;
    UpdateEvent event;
    event.step = resultStep;
    event.state = outcome.exitCode == UpdateExit::Success     ? QStringLiteral("finished")
                  : outcome.exitCode == UpdateExit::Cancelled ? QStringLiteral("cancelled")
                                                              : QStringLiteral("failed");
    event.text = last;
    // Points at the caller's object, so the view can use it only during this call.
    event.outcome = &outcome;
    m_view.Report_Event(event);
}
