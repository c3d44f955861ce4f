/*
 * Turns the update sequence's view calls into text on two streams. Row texts are kept in an
 * UpdateLog, and only events print: in Lines format one plain line per settled event, in Json
 * format one object per event. Failures and cancellation are repeated on the error stream. One
 * mutex serialises the log and the writes, and every write is flushed at once so a reader of a
 * pipe sees each line as it happens. finishEarly builds a result event with an outcome, so a run
 * that stops before the sequence still ends with a result line carrying its exit code.
 */
#include "headless_output.h"

#include "update_thread.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>

namespace {

// A JSON string with its quotes, escaped as JSON requires.
QByteArray quoted(const QString &text)
{
    // QJsonDocument does the escaping when the text is wrapped in a one-element array. The compact
    // form is ["..."], so cutting the first and last byte leaves the quoted string: a"b gives
    // ["a\"b"] and then "a\"b".
    const QByteArray array =
        QJsonDocument(QJsonArray{QJsonValue(text)}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

// The array is built by hand from quoted items; an empty list gives [].
QByteArray quotedList(const QStringList &texts)
{
    QByteArray out = "[";
    for (int i = 0; i < texts.size(); ++i)
        out += (i ? "," : "") + quoted(texts.at(i));
    return out + ']';
}

const char *boolean(bool value)
{
    return value ? "true" : "false";
}

} // namespace

HeadlessOutput::HeadlessOutput(Format format, Download download, std::FILE *out, std::FILE *err)
    : m_format(format)
    , m_download(download)
    , m_out(out)
    , m_err(err)
{
    m_clock.start();
}

// Only the row bookkeeping happens here; nothing is printed until Report_Event.
int HeadlessOutput::Diplay_Update(const QString &text, int row)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_log.update(text, row);
}

// The percent is ignored: a transfer only updates the row's text.
void HeadlessOutput::Diplay_TransferProgress(const QString &text, int row, int)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_log.update(text, row);
}

// The question's text is ignored and the command line decides. Download::No answers No quietly,
// while NotGiven also reports a step saying why.
UpdateView::Answer HeadlessOutput::Ask_User_Confirmation(const QString &)
{
    if (m_download == Download::Yes)
        return Answer::Yes;
    if (m_download == Download::NotGiven) {
        step(QStringLiteral("download-question"), QStringLiteral("info"),
             QStringLiteral("No download without --download yes: answering No"));
    }
    return Answer::No;
}

// The key order is fixed and seconds has three decimals. "percent" appears only when it is not
// negative. The outcome fields appear only on an event that carries an outcome.
QByteArray HeadlessOutput::jsonLine(const UpdateEvent &event, double seconds)
{
    QByteArray line = "{\"seconds\":" + QByteArray::number(seconds, 'f', 3)
                      + ",\"step\":" + quoted(event.step) + ",\"state\":" + quoted(event.state)
                      + ",\"text\":" + quoted(event.text);
    if (event.percent >= 0)
        line += ",\"percent\":" + QByteArray::number(event.percent);
    // The outcome is only pointed to; finishEarly points it at a local that outlives this call.
    if (const UpdateOutcome *o = event.outcome) {
        line += ",\"exit_code\":" + QByteArray::number(o->exitCode) + ",\"failed_steps\":"
                + quotedList(o->failedSteps) + ",\"model\":" + quoted(o->model)
                + ",\"version_before\":" + quoted(o->versionBefore) + ",\"version_after\":"
                + quoted(o->versionAfter) + ",\"firmware_uploaded\":" + boolean(o->firmwareUploaded)
                + ",\"configuration_files\":[";
        for (int i = 0; i < o->configurationFiles.size(); ++i) {
            const UpdateOutcome::ConfigurationFile &f = o->configurationFiles.at(i);
            line += QByteArray(i ? "," : "") + "{\"description\":" + quoted(f.description)
                    + ",\"file\":" + quoted(f.file) + ",\"state\":" + quoted(f.state) + '}';
        }
        line += ']';
    }
    return line + '}';
}

void HeadlessOutput::Report_Event(const UpdateEvent &event)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const double seconds = double(m_clock.nsecsElapsed()) / 1e9;
    // "started" and "progress" are intermediate states. In Lines format they print nothing, so
    // each step gives one line with its final text, while Json prints every event.
    const bool settled =
        event.state != QLatin1String("started") && event.state != QLatin1String("progress");
    if (m_format == Format::Json)
        write(m_out, jsonLine(event, seconds) + '\n');
    else if (settled)
        write(m_out, event.text.toUtf8() + '\n');
    // Whoever reads only the errors learns which step failed and why.
    if (event.outcome) {
        // A Cancelled outcome writes a "cancelled:" line, any other non-success code an "error:"
        // line, and Success writes nothing to the error stream.
        if (event.outcome->exitCode == UpdateExit::Cancelled)
            write(m_err, "cancelled: " + event.text.toUtf8() + '\n');
        else if (event.outcome->exitCode != UpdateExit::Success)
            write(m_err, "error: " + event.text.toUtf8() + '\n');
    } else if (event.state == QLatin1String("failed")) {
        write(m_err, "error: " + event.text.toUtf8() + '\n');
    }
}

void HeadlessOutput::step(const QString &step, const QString &state, const QString &text)
{
    UpdateEvent event;
    event.step = step;
    event.state = state;
    event.text = text;
    Report_Event(event);
}

// The event's state is "cancelled" only for UpdateExit::Cancelled; every other code is reported as
// "failed".
int HeadlessOutput::finishEarly(int exitCode, const QStringList &failedSteps)
{
    UpdateOutcome outcome;
    outcome.exitCode = exitCode;
    outcome.failedSteps = failedSteps;
    UpdateEvent event;
    event.step = QStringLiteral("result");
    event.state =
        exitCode == UpdateExit::Cancelled ? QStringLiteral("cancelled") : QStringLiteral("failed");
    event.text = exitCode == UpdateExit::Cancelled ? TUpdateThread::cancelLine()
                                                   : TUpdateThread::failureLine(failedSteps);
    event.outcome = &outcome;
    Report_Event(event);
    return exitCode;
}

void HeadlessOutput::write(std::FILE *to, const QByteArray &bytes)
{
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), to);
    std::fflush(to);
}
