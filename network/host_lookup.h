#pragma once

#include <QString>

#include <functional>
#include <memory>

struct addrinfo;

// The addresses of a host for a TCP connection. An address literal is read at
// once; a name is resolved by the system in a helper thread while the caller
// waits in short slices, so that a slow resolver ends with the connect time
// or a cancel request instead of holding the program.
class HostLookup
{
public:
    enum class Outcome { Found, NotFound, TimedOut, Cancelled };

    HostLookup() = default;
    ~HostLookup();
    HostLookup(const HostLookup &) = delete;
    HostLookup &operator=(const HostLookup &) = delete;

    // Waits at most limitMs; cancelled is looked at every few milliseconds.
    Outcome resolve(const QString &host, quint16 port, int limitMs,
                    const std::function<bool()> &cancelled);
    // The addresses found, in the resolver's order (a list to walk with
    // ai_next), or null.
    const addrinfo *addresses() const { return m_addresses; }

private:
    addrinfo *m_addresses = nullptr;
};
