#include "background_echo.h"

#include <chrono>
#include <future>

int BackgroundEcho::echo(const QString &address, const QByteArray &payload, int timeoutMs)
{
    // Copies: the worker must not read the caller's objects while the
    // caller's event processing could change them.
    const QString to = address;
    const QByteArray data = payload;
    std::future<int> reply = std::async(std::launch::async, [this, to, data, timeoutMs] {
        return m_inner.echo(to, data, timeoutMs);
    });
    while (reply.wait_for(std::chrono::milliseconds(m_idleStepMs)) != std::future_status::ready) {
        if (m_idle)
            m_idle();
    }
    return reply.get();
}
