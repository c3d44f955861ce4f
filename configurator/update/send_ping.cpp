/*
 * Sends echo requests through the transport in a loop paced by the replaceable now and pause
 * functions. Each outcome is recorded in ping_res, and a failed check is mapped to a language
 * entry shown as a warning or an error.
 */
#include "send_ping.h"

#include "language_table.h"
#include "message_sink.h"

#include <QElapsedTimer>
#include <QThread>

namespace {
constexpr int PacingStepMs = 10;
}

SendPing::SendPing(EchoTransport &transport)
    : m_transport(transport)
{
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    // The shared_ptr keeps the timer alive inside the lambda after the constructor returns.
    now = [clock] { return clock->elapsed(); };
    pause = [](int ms) { QThread::msleep(ulong(ms)); };
}

QByteArray SendPing::payload()
{
    return QByteArrayLiteral("abcdefghijklmnopqrstuvwa");
}

void SendPing::PingReply(int bytesReceived)
{
    ping_res = bytesReceived > 0 ? 1 : 2;
}

bool SendPing::Send_Ping(const QString &address)
{
    ping_res = 0;
    m_requests = 0;
    const qint64 start = now();
    int answered = 0;
    // With the default limits and every request timing out after 400 ms, the elapsed time passes
    // 5000 only after the 13th request (5200 ms). The returned result follows the last request's
    // outcome.
    do {
        const qint64 sentAt = now();
        const int received = m_transport.echo(address, payload(), limits.requestTimeoutMs);
        ++m_requests;
        if (received < 0)
            return false; // could not send: ping_res keeps the last outcome
        PingReply(received);
        if (ping_res == 1) {
            ++answered;
        } else {
            // A request that failed before its time-out (an empty reply)
            // still takes its whole slot, so the device is never flooded.
            while (now() - sentAt < limits.requestTimeoutMs)
                pause(PacingStepMs);
        }
    } while (answered < limits.repliesNeeded && now() - start <= limits.totalMs);
    return ping_res == 1;
}

int SendPing::failureEntry() const
{
    return ping_res == 2 ? 1236 : 1237;
}

void SendPing::reportFailure(MessageSink &messages, const LanguageTable &language) const
{
    const QString text = language.at(failureEntry());
    if (failureIsWarning())
        messages.warning(text);
    else
        messages.error(text);
}
