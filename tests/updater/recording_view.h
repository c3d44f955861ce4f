/*
 * Records what the updater shows and asks, and scripts the echo client's replies. RecordingView
 * keeps each display call, progress value, message and question in lists under one mutex, passes
 * row text to an UpdateLog so lines() gives the final screen, and hands out answers queued by
 * scriptAnswers. ScriptedEcho shares an EchoScript with the test, logging each address and payload
 * under the script's mutex and returning what its reply function gives for that address.
 */
#pragma once

// Test stand-ins for the updater window and the ICMP echo client. Both are
// called from the sequence's and the poller's threads, so they lock.

#include "echo_transport.h"
#include "update_log.h"
#include "update_view.h"

#include <QList>
#include <QMutex>
#include <QMutexLocker>
#include <QStringList>

#include <functional>
#include <memory>

class RecordingView : public UpdateView
{
public:
    struct Call {
        int row;      // row given (-1 new line)
        QString text; // text written
    };

    // Keeps the raw call and returns whatever the UpdateLog's update gives back, under the same
    // lock so calls and log stay in step.
    int Diplay_Update(const QString &text, int row) override
    {
        QMutexLocker lock(&m_mutex);
        m_calls.append({row, text});
        return m_log.update(text, row);
    }
    void Diplay_Progress(int value) override
    {
        QMutexLocker lock(&m_mutex);
        m_progress.append(clampProgress(value));
    }
    void Show_MessageDLG(const QString &text) override
    {
        QMutexLocker lock(&m_mutex);
        m_messages.append(text);
    }
    Answer Ask_User_Confirmation(const QString &text) override
    {
        QMutexLocker lock(&m_mutex);
        m_questions.append(text);
        // Queued answers are used in order, one per question; once they run out, or if none were
        // scripted, every question gets Yes.
        return m_answers.isEmpty() ? Answer::Yes : m_answers.takeFirst();
    }
    void Diplay_Button() override
    {
        QMutexLocker lock(&m_mutex);
        m_buttonShown = true;
    }

    void scriptAnswers(const QList<Answer> &answers)
    {
        QMutexLocker lock(&m_mutex);
        m_answers = answers;
    }
    QStringList lines() const
    {
        QMutexLocker lock(&m_mutex);
        return m_log.lines();
    }
    QList<Call> calls() const
    {
        QMutexLocker lock(&m_mutex);
        return m_calls;
    }
    // Every text written to one row, in order (the first is the new line).
    QStringList textsOfRow(int row) const
    {
        QMutexLocker lock(&m_mutex);
        QStringList texts;
        int appended = 0;
        for (const Call &c : m_calls) {
            const int target = c.row == -1 ? appended++ : c.row;
            if (target == row)
                texts.append(c.text);
        }
        return texts;
    }
    // -1 when no final line has exactly this text; with duplicates, the first such row.
    int rowOf(const QString &finalText) const { return lines().indexOf(finalText); }
    QStringList messages() const
    {
        QMutexLocker lock(&m_mutex);
        return m_messages;
    }
    QStringList questions() const
    {
        QMutexLocker lock(&m_mutex);
        return m_questions;
    }
    QList<int> progress() const
    {
        QMutexLocker lock(&m_mutex);
        return m_progress;
    }
    bool buttonShown() const
    {
        QMutexLocker lock(&m_mutex);
        return m_buttonShown;
    }

private:
    mutable QMutex m_mutex;
    UpdateLog m_log;
    QList<Call> m_calls;
    QList<int> m_progress;
    QStringList m_messages;
    QStringList m_questions;
    QList<Answer> m_answers;
    bool m_buttonShown = false;
};

// Echo answers decided per address by the test; every request is recorded.
struct EchoScript {
    QMutex mutex;
    std::function<int(const QString &address)> reply = [](const QString &) { return 24; };
    QStringList addresses;
    QList<QByteArray> payloads;
};

class ScriptedEcho : public EchoTransport
{
public:
    explicit ScriptedEcho(std::shared_ptr<EchoScript> script)
        : m_script(std::move(script))
    {
    }
    // The third argument is not used; the reply comes from the shared script, which gives 24 for
    // every address unless the test replaces it.
    int echo(const QString &address, const QByteArray &payload, int) override
    {
        QMutexLocker lock(&m_script->mutex);
        m_script->addresses.append(address);
        m_script->payloads.append(payload);
        return m_script->reply(address);
    }

private:
    std::shared_ptr<EchoScript> m_script;
};
