/*
 * Resolves a host and port into TCP addresses with getaddrinfo, bounded in time and open to
 * cancelling. A numeric address is read at once with a numeric-only lookup. A name goes to a
 * detached thread, which shares a PendingLookup with the caller through a shared_ptr. The caller
 * waits on it in 50 ms slices. On time-out or cancel the caller marks the lookup abandoned and
 * returns, and the thread then frees any late result itself. A found list is owned by m_addresses
 * until the next resolve or the destructor.
 */
#include "host_lookup.h"

#include <QElapsedTimer>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

#include <netdb.h>
#include <sys/socket.h>

namespace {

// How often a wait for the resolver looks at the cancel check and the clock.
constexpr int sliceMs = 50;

// Shared by the waiting caller and the resolving thread; whichever lets go
// last frees it (and the addresses when the caller has gone).
struct PendingLookup {
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    int status = EAI_FAIL;
    addrinfo *found = nullptr;
    // Written by the caller under the mutex; tells the thread that no one will take its result.
    bool abandoned = false;
};

addrinfo hints(bool numericOnly)
{
    addrinfo wanted;
    std::memset(&wanted, 0, sizeof wanted);
    wanted.ai_family = AF_UNSPEC;
    wanted.ai_socktype = SOCK_STREAM;
    // The service is always the port in digits, so it is numeric in both passes. The first pass
    // also forbids name lookup; the second asks only for address families the host has configured.
    wanted.ai_flags = AI_NUMERICSERV | (numericOnly ? AI_NUMERICHOST : AI_ADDRCONFIG);
    return wanted;
}

} // namespace

HostLookup::~HostLookup()
{
    if (m_addresses)
        freeaddrinfo(m_addresses);
}

HostLookup::Outcome HostLookup::resolve(const QString &host, quint16 port, int limitMs,
                                        const std::function<bool()> &cancelled)
{
    // Freed first, so a failed resolve leaves addresses() null instead of showing the previous
    // host's list.
    if (m_addresses) {
        freeaddrinfo(m_addresses);
        m_addresses = nullptr;
    }
    const std::string name = host.toStdString();
    const std::string service = std::to_string(port);
    // An embedded NUL would silently cut the name short in c_str(), so it is refused together with
    // the empty name.
    if (name.empty() || name.find('\0') != std::string::npos)
        return Outcome::NotFound;

    // "127.0.0.1" and "::1" need no resolver and no thread.
    const addrinfo literal = hints(true);
    if (getaddrinfo(name.c_str(), service.c_str(), &literal, &m_addresses) == 0)
        return Outcome::Found;
    m_addresses = nullptr;

    auto pending = std::make_shared<PendingLookup>();
    // The thread holds copies of name and service and its own reference to pending, so it needs
    // nothing from this stack frame after detach.
    std::thread([pending, name, service] {
        const addrinfo wanted = hints(false);
        addrinfo *found = nullptr;
        const int status = getaddrinfo(name.c_str(), service.c_str(), &wanted, &found);
        std::lock_guard<std::mutex> lock(pending->mutex);
        pending->status = status;
        pending->finished = true;
        // Decided under the lock, so each result is either handed to the caller or freed here,
        // never both.
        if (pending->abandoned) {
            if (status == 0)
                freeaddrinfo(found);
        } else {
            pending->found = status == 0 ? found : nullptr;
        }
        pending->done.notify_all();
    }).detach();

    QElapsedTimer since;
    since.start();
    std::unique_lock<std::mutex> lock(pending->mutex);
    // wait_for wakes on notify or after one slice, so the cancel check and the clock are seen
    // about every 50 ms. A limitMs of 120 ends after roughly three slices. A limitMs of 0 or less
    // times out on the first pass.
    while (!pending->finished) {
        const bool stop = cancelled && cancelled();
        if (stop || since.elapsed() >= limitMs) {
            pending->abandoned = true;
            return stop ? Outcome::Cancelled : Outcome::TimedOut;
        }
        pending->done.wait_for(lock, std::chrono::milliseconds(sliceMs));
    }
    // Resolver errors and an empty result both count as NotFound.
    if (pending->status != 0 || !pending->found)
        return Outcome::NotFound;
    m_addresses = pending->found;
    // Cleared so that ownership passes to m_addresses alone.
    pending->found = nullptr;
    return Outcome::Found;
}
