#pragma once

#include <QByteArray>
#include <QString>

// One ICMP echo exchange: sends payload to address and waits up to timeoutMs
// for the matching reply. Returns the number of bytes of the reply's data, or
// 0 (no reply) / -1 (could not send). Tests replace it with a scripted
// transport so that "no reply" never needs an address that does not answer.
class EchoTransport
{
public:
    virtual ~EchoTransport() = default;
    virtual int echo(const QString &address, const QByteArray &payload, int timeoutMs) = 0;
};
