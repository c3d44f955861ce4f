#pragma once

#include "echo_transport.h"

#include <QList>
#include <QStringList>

#include <atomic>

// Echo transport that plays a script instead of touching the network and
// advances a scripted clock by the time each answer takes. Script steps:
// a positive number is a reply with that many data bytes after 1 ms, 0 is a
// time-out (the whole request time-out passes), -1 a send error, -2 an empty
// reply after 1 ms. The last step repeats once the script is used up.
class ScriptedEcho : public EchoTransport
{
public:
    enum Step { TimeOut = 0, SendError = -1, EmptyReply = -2 };

    explicit ScriptedEcho(QList<int> script = {})
        : script(std::move(script))
    {
    }

    int echo(const QString &address, const QByteArray &payload, int timeoutMs) override
    {
        addresses.append(address);
        payloads.append(payload);
        timeouts.append(timeoutMs);
        const int step = script.isEmpty()         ? TimeOut
                         : m_next < script.size() ? script.at(m_next)
                                                  : script.last();
        ++m_next;
        switch (step) {
        case SendError: return -1;
        case TimeOut: clockMs += timeoutMs; return 0;
        case EmptyReply: clockMs += 1; return 0;
        default: clockMs += 1; return step;
        }
    }

    QList<int> script;
    QStringList addresses;
    QList<QByteArray> payloads;
    QList<int> timeouts;
    std::atomic<qint64> clockMs{0};

private:
    int m_next = 0;
};
