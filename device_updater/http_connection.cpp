/*
 * Gives a blocking HTTP connection over a non-blocking socket, optionally wrapped in TLS. open()
 * resolves the host, tries each address in turn and, for https, completes the handshake. write()
 * and read() then loop over send and receive calls, waiting in short poll ticks that also check
 * the cancel callback, the inactivity limit and, after beginExchange, a minimum average rate. The
 * first failure is kept with its text and stops later writes. hostKey and isOpenFor let a caller
 * reuse an idle connection for the next request to the same scheme, host and port.
 */
#include "http_connection.h"

#include "host_lookup.h"
#include "tls_client.h"

#include <cerrno>
#include <cstring>

#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// How often a wait looks at the cancel check and the clock.
constexpr int tickMs = 50;

const QString closedText = QStringLiteral("The remote host closed the connection");

QString systemText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// The limit is shown in seconds, with one decimal only when it is not whole: 2500 ms gives "2.5"
// and 30000 ms gives "30".
QString stalledText(HttpConnection::Failure failure, int limitMs)
{
    const QString seconds = QString::number(limitMs / 1000.0, 'f', limitMs % 1000 ? 1 : 0);
    switch (failure) {
    case HttpConnection::Failure::ConnectTimeout: return QStringLiteral("Connect timed out.");
    case HttpConnection::Failure::WriteTimeout:
        return QStringLiteral("Write stalled: the device took no data for %1 s").arg(seconds);
    default: return QStringLiteral("Read stalled: nothing arrived for %1 s").arg(seconds);
    }
}

// A zero errno counts as the peer leaving, because the TLS calls start with errno cleared. A
// syscall failure that sets no errno is therefore read as a close.
bool peerWentAway(int error)
{
    return error == 0 || error == ECONNRESET || error == EPIPE || error == ECONNABORTED;
}

} // namespace

HttpConnection::HttpConnection(const HttpTimeouts &timeouts, std::function<bool()> cancelled)
    : m_timeouts(timeouts)
    , m_cancelled(std::move(cancelled))
{
}

HttpConnection::~HttpConnection()
{
    close();
}

QString HttpConnection::hostKey(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    const int port = url.port(scheme == QLatin1String("https") ? 443 : 80);
    return scheme + QLatin1String("://") + url.host().toLower() + QLatin1Char(':')
           + QString::number(port);
}

// The session is freed before its descriptor is closed. Clearing the key makes isOpenFor refuse
// this connection; the recorded failure is left as it is.
void HttpConnection::close()
{
    // Like an abort: no close_notify, nothing more goes out.
    if (m_ssl) {
        SSL_free(m_ssl);
        m_ssl = nullptr;
    }
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    m_key.clear();
}

bool HttpConnection::isOpenFor(const QUrl &url)
{
    if (m_fd < 0 || m_key != hostKey(url) || m_failure != Failure::None)
        return false;
    // An idle connection has nothing to read: anything there (the peer's
    // close, a reset, stray bytes) means it cannot carry the next request.
    if (m_ssl && SSL_has_pending(m_ssl))
        return false;
    // This is a zero-timeout poll retried on EINTR. Any readiness, or a poll error, refuses reuse.
    pollfd idle{m_fd, POLLIN, 0};
    int ready;
    while ((ready = ::poll(&idle, 1, 0)) < 0 && errno == EINTR) {
    }
    return ready == 0;
}

// The first failure wins: a later failure keeps the first reason and text.
void HttpConnection::fail(Failure failure, const QString &text)
{
    if (m_failure != Failure::None)
        return;
    m_failure = failure;
    m_errorText = text;
}

bool HttpConnection::open(const QUrl &url)
{
    close();
    m_failure = Failure::None;
    m_errorText.clear();
    m_received = false;
    // The connect and handshake waits share one timer, so connectMs bounds both together. The host
    // lookup gets its own connectMs.
    const bool tls = url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
    QElapsedTimer since;
    since.start();
    TlsClient::SigpipeBlock quiet;
    if (!connectTcp(url, since) || (tls && !handshake(url.host(), since))) {
        const Failure why = m_failure;
        const QString text = m_errorText;
        close();
        m_failure = why;
        m_errorText = text;
        return false;
    }
    // Inactivity is counted from the moment the connection opened.
    m_sinceActivity.start();
    m_key = hostKey(url);
    return true;
}

bool HttpConnection::connectTcp(const QUrl &url, const QElapsedTimer &since)
{
    const bool tls = url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
    const quint16 port = quint16(url.port(tls ? 443 : 80));
    HostLookup lookup;
    switch (lookup.resolve(url.host(), port, m_timeouts.connectMs, m_cancelled)) {
    case HostLookup::Outcome::Found: break;
    case HostLookup::Outcome::NotFound:
        fail(Failure::Refused, QStringLiteral("Host not found"));
        return false;
    case HostLookup::Outcome::TimedOut:
        fail(Failure::ConnectTimeout, QStringLiteral("Connect timed out."));
        return false;
    case HostLookup::Outcome::Cancelled:
        fail(Failure::Cancelled, QStringLiteral("Operation cancelled"));
        return false;
    }
    // ECONNREFUSED is the starting value so that an empty address list still gives a reason.
    int lastError = ECONNREFUSED;
    for (const addrinfo *at = lookup.addresses(); at; at = at->ai_next) {
        m_fd = ::socket(at->ai_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (m_fd < 0) {
            lastError = errno;
            continue;
        }
        int error = 0;
        if (::connect(m_fd, at->ai_addr, at->ai_addrlen) < 0) {
            error = errno;
            if (error == EINPROGRESS || error == EINTR) {
                // A timeout or cancel ends the whole attempt without trying the next address; the
                // socket left in m_fd is closed by open().
                if (!waitReady(POLLOUT, since, m_timeouts.connectMs, Failure::ConnectTimeout))
                    return false;
                socklen_t length = sizeof error;
                if (::getsockopt(m_fd, SOL_SOCKET, SO_ERROR, &error, &length) < 0)
                    error = errno;
            }
        }
        if (error == 0) {
            // Requests are written whole and then waited for: nothing gains
            // from holding back their last small segment.
            const int one = 1;
            ::setsockopt(m_fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
            return true;
        }
        // This address failed, so its socket is closed and the next address is tried.
        lastError = error;
        ::close(m_fd);
        m_fd = -1;
    }
    fail(Failure::Refused, systemText(lastError));
    return false;
}

bool HttpConnection::handshake(const QString &host, const QElapsedTimer &since)
{
    m_ssl = TlsClient::newSession(m_fd, host);
    if (!m_ssl) {
        fail(Failure::Tls, TlsClient::errorText("Error creating SSL session: "));
        return false;
    }
    for (;;) {
        ERR_clear_error();
        errno = 0;
        // The outcome is positive when done, 0 when the peer closed, -1 when a failure is already
        // recorded, and -2 when the handshake must wait for m_waitEvents.
        const qint64 outcome = tlsOutcome(SSL_connect(m_ssl), "Error during SSL handshake: ");
        if (outcome > 0 && SSL_is_init_finished(m_ssl))
            return true;
        if (outcome == 0)
            fail(Failure::Closed, closedText);
        if (outcome >= -1 && outcome <= 0)
            return false;
        if (outcome == -2
            && !waitReady(m_waitEvents, since, m_timeouts.connectMs, Failure::ConnectTimeout))
            return false;
    }
}

// Maps an OpenSSL result onto the codes that sendSome and receiveSome use. errno is saved first
// because the OpenSSL calls below may change it.
qint64 HttpConnection::tlsOutcome(int result, const char *during)
{
    const int savedErrno = errno;
    if (result > 0)
        return result;
    switch (SSL_get_error(m_ssl, result)) {
    case SSL_ERROR_WANT_READ: m_waitEvents = POLLIN; return -2;
    case SSL_ERROR_WANT_WRITE: m_waitEvents = POLLOUT; return -2;
    case SSL_ERROR_ZERO_RETURN: return 0;
    case SSL_ERROR_SYSCALL:
        // An empty error queue means the failure came from the system call itself. With queued
        // errors, it falls through to the TLS text.
        if (ERR_peek_error() == 0) {
            if (peerWentAway(savedErrno))
                return 0;
            // It is not known which direction is blocked, so the wait is for both.
            if (savedErrno == EINTR || savedErrno == EAGAIN || savedErrno == EWOULDBLOCK) {
                m_waitEvents = POLLIN | POLLOUT;
                return -2;
            }
            fail(Failure::Closed, systemText(savedErrno));
            return -1;
        }
        break;
    case SSL_ERROR_SSL: break;
    default:
        // The queue is cleared so an unknown error does not leak into the next call's reading.
        ERR_clear_error();
        fail(Failure::Tls, QString::fromLatin1(during) + QStringLiteral("Unknown error"));
        return -1;
    }
    fail(Failure::Tls, TlsClient::errorText(during));
    return -1;
}

bool HttpConnection::waitReady(short events, const QElapsedTimer &since, int limitMs,
                               Failure onTimeout)
{
    for (;;) {
        if (m_cancelled && m_cancelled()) {
            fail(Failure::Cancelled, QStringLiteral("Operation cancelled"));
            return false;
        }
        // The limit is measured from since; write and read pass m_sinceActivity, which restarts on
        // each progress. The limit is therefore a stall limit, not a total.
        const qint64 left = limitMs - since.elapsed();
        if (left <= 0) {
            fail(onTimeout, stalledText(onTimeout, limitMs));
            return false;
        }
        // The rate check is skipped while connecting, before any exchange.
        if (onTimeout != Failure::ConnectTimeout && tooSlow())
            return false;
        // While a request goes out, an answer (or a close) from the peer is
        // watched for too: it means the peer stopped taking the request.
        const bool sending = m_watchPeer && onTimeout == Failure::WriteTimeout && events == POLLOUT;
        pollfd socket{m_fd, short(sending ? POLLOUT | POLLIN : events), 0};
        // Each poll waits at most tickMs, so cancel and the clock are seen within 50 ms.
        const int ready = ::poll(&socket, 1, int(qMin<qint64>(left, tickMs)));
        if (ready > 0 && sending && (socket.revents & (POLLIN | POLLHUP | POLLERR))) {
            fail(Failure::PeerAnswered,
                 QStringLiteral("The device answered before the whole request was sent"));
            return false;
        }
        // An error or hang-up also counts as ready: the next call says what
        // it was.
        if (ready > 0)
            return true;
        // EINTR simply loops; any other poll error records a close.
        if (ready < 0 && errno != EINTR) {
            fail(Failure::Closed, systemText(errno));
            return false;
        }
    }
}

// Starts the rate check for one request: the timer and byte count restart. watchPeer turns on
// early-answer detection while writing.
void HttpConnection::beginExchange(bool watchPeer)
{
    m_exchange.start();
    m_exchangeBytes = 0;
    m_watchPeer = watchPeer;
}

// The allowed time grows with the bytes moved: inactivityMs plus bytes divided by the floor rate.
// With 10000 ms, a floor of 1000 B/s and 5000 bytes, 15 s is allowed, so 16 s fails. The floor is
// at least 1 to avoid dividing by zero.
bool HttpConnection::tooSlow()
{
    if (!m_exchange.isValid())
        return false;
    const qint64 elapsed = m_exchange.elapsed();
    const qint64 floor = qMax(1, m_timeouts.floorBytesPerSecond);
    if (elapsed <= m_timeouts.inactivityMs + m_exchangeBytes * 1000 / floor)
        return false;
    fail(Failure::TooSlow,
         QStringLiteral("Too slow: %1 bytes in %2 s, at least %3 bytes a second are needed")
             .arg(m_exchangeBytes)
             .arg(elapsed / 1000.0, 0, 'f', 1)
             .arg(floor));
    return true;
}

bool HttpConnection::peerSpoke()
{
    // Decrypted bytes already buffered in the session count as the peer speaking, even when the
    // socket itself is idle.
    if (m_ssl && SSL_has_pending(m_ssl))
        return true;
    pollfd socket{m_fd, POLLIN, 0};
    int ready;
    while ((ready = ::poll(&socket, 1, 0)) < 0 && errno == EINTR) {
    }
    return ready > 0;
}

qint64 HttpConnection::sendSome(const char *data, qint64 size)
{
    if (m_ssl) {
        size_t sent = 0;
        errno = 0; // a stale value would be read as the reason of a failure
        const int result = SSL_write_ex(m_ssl, data, size_t(size), &sent);
        return result == 1 ? qint64(sent) : tlsOutcome(result, "Error while writing: ");
    }
    for (;;) {
        // MSG_NOSIGNAL stops a closed peer from raising SIGPIPE; the send fails with EPIPE
        // instead, which counts as the peer going away.
        const ssize_t sent = ::send(m_fd, data, size_t(size), MSG_NOSIGNAL);
        if (sent >= 0)
            return sent;
        if (errno == EINTR)
            continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            m_waitEvents = POLLOUT;
            return -2;
        }
        if (peerWentAway(errno))
            return 0;
        fail(Failure::Closed, systemText(errno));
        return -1;
    }
}

qint64 HttpConnection::receiveSome(char *into, qint64 max)
{
    if (m_ssl) {
        size_t got = 0;
        errno = 0;
        const int result = SSL_read_ex(m_ssl, into, size_t(max), &got);
        return result == 1 ? qint64(got) : tlsOutcome(result, "Error while reading: ");
    }
    for (;;) {
        const ssize_t got = ::recv(m_fd, into, size_t(max), 0);
        if (got >= 0)
            return got;
        if (errno == EINTR)
            continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            m_waitEvents = POLLIN;
            return -2;
        }
        if (peerWentAway(errno))
            return 0;
        fail(Failure::Closed, systemText(errno));
        return -1;
    }
}

bool HttpConnection::write(const char *data, qint64 size, qint64 pendingLimit)
{
    Q_UNUSED(pendingLimit); // nothing is ever left pending
    // No write goes out after any recorded failure.
    if (m_fd < 0 || m_failure != Failure::None)
        return false;
    if (size <= 0)
        return true;
    if (m_cancelled && m_cancelled()) {
        fail(Failure::Cancelled, QStringLiteral("Operation cancelled"));
        return false;
    }
    if (tooSlow())
        return false;
    if (m_watchPeer && peerSpoke()) {
        fail(Failure::PeerAnswered,
             QStringLiteral("The device answered before the whole request was sent"));
        return false;
    }
    TlsClient::SigpipeBlock quiet;
    // OpenSSL tells what a failed call means from this thread's error queue,
    // which must be empty before the calls (once per block is enough: every
    // failure read from it below also empties it).
    ERR_clear_error();
    while (size > 0) {
        // The loop sends until the whole block is out, adding each piece to the exchange's bytes.
        // On -2 it waits with a timeout named by direction; a TLS write that needs to read reports
        // a read stall.
        const qint64 sent = sendSome(data, size);
        if (sent > 0) {
            data += sent;
            size -= sent;
            m_exchangeBytes += sent;
            m_sinceActivity.restart();
            continue;
        }
        if (sent == 0)
            fail(Failure::Closed, closedText);
        // This covers 0, after the close was recorded above, and -1, whose failure sendSome
        // already recorded.
        if (sent >= -1
            || !waitReady(m_waitEvents, m_sinceActivity, m_timeouts.inactivityMs,
                          m_waitEvents == POLLOUT ? Failure::WriteTimeout : Failure::ReadTimeout))
            return false;
    }
    return true;
}

qint64 HttpConnection::read(char *into, qint64 max)
{
    if (m_fd < 0 || max <= 0)
        return -1;
    // A write the peer cut short (it answered, closed or reset the
    // connection) still lets its answer be read, for the log; the failure
    // stays, so the request is never taken as whole. Any other failure ends
    // here.
    const bool afterCut = m_failure == Failure::Closed || m_failure == Failure::PeerAnswered;
    if (m_failure != Failure::None && !afterCut)
        return -1;
    if (m_cancelled && m_cancelled()) {
        fail(Failure::Cancelled, QStringLiteral("Operation cancelled"));
        return -1;
    }
    TlsClient::SigpipeBlock quiet;
    ERR_clear_error();
    for (;;) {
        qint64 got = receiveSome(into, max);
        if (got > 0) {
            // Whatever else is already here, without waiting: large blocks
            // for the caller, fewer calls for everyone.
            while (got < max) {
                // A -2 here only ends the extra reads; the next call waits again if needed.
                const qint64 more = receiveSome(into + got, max - got);
                if (more <= 0)
                    break; // a close or failure shows again on the next call
                got += more;
            }
            m_received = true;
            m_exchangeBytes += got;
            m_sinceActivity.restart();
            return got;
        }
        // A recv error recorded as Closed is also taken as the end of the data. The key is cleared
        // so the connection is not reused.
        if (got == 0 || m_failure == Failure::Closed) {
            // The peer closed (or reset) the connection: the end of the
            // data; the caller decides whether the answer was whole.
            if (!afterCut)
                m_failure = Failure::None;
            m_key.clear();
            return 0;
        }
        // On -1 the failure is already recorded; on -2 it waits for the direction TLS asked for.
        if (got == -1
            || !waitReady(m_waitEvents, m_sinceActivity, m_timeouts.inactivityMs,
                          Failure::ReadTimeout))
            return -1;
    }
}
