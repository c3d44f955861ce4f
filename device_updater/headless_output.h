#pragma once

#include "update_log.h"
#include "update_view.h"

#include <QElapsedTimer>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <mutex>

// The update's view without a window: the log lines that have settled, one
// per line on standard output (each line once, with its final text), or with
// Format::Json one JSON object per event. The download question is answered
// by what the command line said. Failed steps go to standard error as well.
// Steps run before the sequence (the command's own checks) report through
// step() and, when one of them ends the run, finishEarly().
class HeadlessOutput : public UpdateView
{
public:
    enum class Format { Lines, Json };
    // How the download question is answered; NotGiven answers No and says
    // why in the log.
    enum class Download { Yes, No, NotGiven };

    HeadlessOutput(Format format, Download download, std::FILE *out = stdout,
                   std::FILE *err = stderr);

    int Diplay_Update(const QString &text, int row) override;
    void Diplay_Progress(int) override {}
    void Show_MessageDLG(const QString &) override {}
    Answer Ask_User_Confirmation(const QString &text) override;
    void Diplay_Button() override {}
    void Diplay_TransferProgress(const QString &text, int row, int percent) override;
    void Report_Event(const UpdateEvent &event) override;

    // One event of a step of the command itself.
    void step(const QString &step, const QString &state, const QString &text);
    // Ends a run that stopped before the sequence: the last line and the
    // result event; returns the exit code.
    int finishEarly(int exitCode, const QStringList &failedSteps);

    // One JSON object for an event (without the line end); public for tests.
    static QByteArray jsonLine(const UpdateEvent &event, double seconds);

private:
    void write(std::FILE *to, const QByteArray &bytes);

    Format m_format;
    Download m_download;
    std::FILE *m_out;
    std::FILE *m_err;
    QElapsedTimer m_clock;
    std::mutex m_mutex;
    UpdateLog m_log; // the rows, as the sequence numbers them
};
