#pragma once

#include "echo_transport.h"

#include <QByteArray>
#include <QString>

#include <functional>

class LanguageTable;
class MessageSink;

// The reachability check run before an update: echo requests to the device
// until two have been answered, for at most about five seconds. The
// transport is replaceable, so tests script every outcome without touching
// the network.
class SendPing
{
public:
    struct Limits {
        int requestTimeoutMs = 400; // per request
        int totalMs = 5000;         // since the first request
        int repliesNeeded = 2;
    };

    explicit SendPing(EchoTransport &transport);

    // The 24 ASCII characters every request carries.
    static QByteArray payload();

    // True when the device answered; sets ping_res.
    bool Send_Ping(const QString &address);

    // Reply handler: 1 when the reply carried data, 2 for an empty reply or
    // a time-out.
    void PingReply(int bytesReceived);

    // Outcome of the last request: 0 = no reply was processed, 1 = reply
    // with data, 2 = empty reply or time-out. Not cleared between requests.
    int ping_res = 0;

    Limits limits;
    int requestsSent() const { return m_requests; }

    // Milliseconds on a monotonic clock, and a pause that keeps the user
    // interface alive; tests replace both with a scripted clock.
    std::function<qint64()> now;
    std::function<void(int ms)> pause;

    // After a failed check: the language entry to show, 1236 "Device Not
    // Found!" when the device stayed silent, 1237 "Error!!! Check the Ip
    // Address" otherwise (nothing could be sent).
    int failureEntry() const;
    bool failureIsWarning() const { return ping_res == 2; }
    void reportFailure(MessageSink &messages, const LanguageTable &language) const;

private:
    EchoTransport &m_transport;
    int m_requests = 0;
};
