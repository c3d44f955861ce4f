#pragma once

#include <QString>

#include <csignal>

struct ssl_st;

// The client side of TLS for the updater's connections, straight on
// OpenSSL: TLS 1.2 only, no certificate check (gateways carry self-signed
// certificates), the host name sent for servers that serve several names.
namespace TlsClient {

// A new session on the connected, non-blocking socket fd, not yet shaken
// hands; null when OpenSSL could not make one. Freed with SSL_free.
ssl_st *newSession(int fd, const QString &host);

// prefix followed by OpenSSL's reasons for the last failure of this thread.
QString errorText(const char *prefix);

// OpenSSL writes to the socket itself, and a write to a connection the peer
// has reset raises SIGPIPE, which would end the program. While one of these
// lives, SIGPIPE is held back in this thread and one raised meanwhile is
// taken away again; the write itself then fails with EPIPE.
class SigpipeBlock
{
public:
    SigpipeBlock();
    ~SigpipeBlock();
    SigpipeBlock(const SigpipeBlock &) = delete;
    SigpipeBlock &operator=(const SigpipeBlock &) = delete;

private:
    sigset_t m_previous;
    bool m_wasPending = false;
};

} // namespace TlsClient
