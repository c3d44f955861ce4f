#pragma once

#include "echo_transport.h"

#include <functional>

// Runs each echo request of another transport on a worker thread and calls
// idle() every few milliseconds until it has ended, so the user interface
// keeps processing its events while the check waits for the device. The
// inner transport is used by one request at a time.
class BackgroundEcho : public EchoTransport
{
public:
    BackgroundEcho(EchoTransport &inner, std::function<void()> idle, int idleStepMs = 10)
        : m_inner(inner)
        , m_idle(std::move(idle))
        , m_idleStepMs(idleStepMs)
    {
    }

    int echo(const QString &address, const QByteArray &payload, int timeoutMs) override;

private:
    EchoTransport &m_inner;
    std::function<void()> m_idle;
    int m_idleStepMs;
};
