/*
 * Performs one blocking HTTP/1.0 GET over a non-blocking POSIX socket. A single Deadline, created
 * when fetch starts, bounds every step: the name lookup, the connection to each resolved address
 * in turn, the sending, and each wait for data. fetch re-parses the whole received buffer after
 * every read, so parse decides when the answer is complete: at Content-Length, or at the peer's
 * close when there is none. Socket owns the descriptor, so every early return closes it.
 */
#include "plain_http_get.h"

#include "host_lookup.h"

#include <QElapsedTimer>

#include <cerrno>

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace PlainHttpGet {
namespace {

// Room for the status line and headers on top of the body.
constexpr int MaxHeaderBytes = 16 * 1024;

// Time left of one budget that starts at construction; left() never goes below 0, e.g. a 500 ms
// budget with 620 ms elapsed gives 0.
class Deadline
{
public:
    explicit Deadline(int ms)
        : m_ms(ms)
    {
        m_clock.start();
    }
    int left() const { return int(qMax<qint64>(0, m_ms - m_clock.elapsed())); }

private:
    int m_ms;
    QElapsedTimer m_clock;
};

// Move-only owner of a descriptor, where -1 means none; the destructor closes any other value.
class Socket
{
public:
    explicit Socket(int fd = -1)
        : m_fd(fd)
    {
    }
    ~Socket()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Socket(const Socket &) = delete;
    Socket &operator=(const Socket &) = delete;
    Socket(Socket &&other) noexcept
        : m_fd(other.m_fd)
    {
        other.m_fd = -1;
    }
    // The swap hands this object's old descriptor to other, whose destructor then closes it.
    Socket &operator=(Socket &&other) noexcept
    {
        std::swap(m_fd, other.m_fd);
        return *this;
    }
    int fd() const { return m_fd; }

private:
    int m_fd;
};

// A signal restarts poll with the time left recomputed. The result is false on time-out or poll
// error; because revents is not checked, an error or hang-up on the socket also counts as ready.
bool waitFor(int fd, short events, const Deadline &deadline)
{
    for (;;) {
        const int left = deadline.left();
        if (left <= 0)
            return false;
        pollfd entry{fd, events, 0};
        const int ready = ::poll(&entry, 1, left);
        if (ready < 0 && errno == EINTR)
            continue;
        return ready > 0;
    }
}

// A non-blocking connect normally ends with EINPROGRESS: writability marks the end of the attempt,
// and SO_ERROR tells whether it succeeded.
bool connected(int fd, const addrinfo &address, const Deadline &deadline)
{
    if (::connect(fd, address.ai_addr, address.ai_addrlen) == 0)
        return true;
    if (errno != EINPROGRESS || !waitFor(fd, POLLOUT, deadline))
        return false;
    int error = 0;
    socklen_t size = sizeof error;
    return ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
}

Socket connectTo(const QUrl &url, const Deadline &deadline)
{
    HostLookup lookup;
    // A URL without a port uses 80; ports outside 1..65535 are rejected before any lookup, and the
    // lookup gets only the time still left.
    if (url.port(80) <= 0 || url.port(80) > 65535
        || lookup.resolve(url.host(), quint16(url.port(80)), deadline.left(), nullptr)
               != HostLookup::Outcome::Found)
        return Socket();
    // Addresses are tried in the resolver's order until one connects or the time runs out; a
    // failed candidate is closed when the loop moves on.
    for (const addrinfo *a = lookup.addresses(); a && deadline.left() > 0; a = a->ai_next) {
        Socket candidate(
            ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol));
        if (candidate.fd() >= 0 && connected(candidate.fd(), *a, deadline))
            return candidate;
    }
    return Socket();
}

bool sendAll(int fd, const QByteArray &data, const Deadline &deadline)
{
    qsizetype sent = 0;
    while (sent < data.size()) {
        const ssize_t n =
            ::send(fd, data.constData() + sent, size_t(data.size() - sent), MSG_NOSIGNAL);
        if (n > 0)
            sent += n;
        else if (n < 0 && errno == EINTR)
            continue;
        else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!waitFor(fd, POLLOUT, deadline))
                return false;
        } else
            return false;
    }
    return true;
}

QByteArray requestFor(const QUrl &url)
{
    QByteArray target = url.path(QUrl::FullyEncoded).toLatin1();
    if (target.isEmpty())
        target = "/";
    if (url.hasQuery())
        target += '?' + url.query(QUrl::FullyEncoded).toLatin1();
    QByteArray host = url.host(QUrl::FullyEncoded).toLatin1();
    // QUrl returns an IPv6 host without brackets, so they are put back for the Host header.
    if (host.contains(':'))
        host = '[' + host + ']';
    // The port goes into Host only when the URL names one explicitly.
    if (url.port() != -1)
        host += ':' + QByteArray::number(url.port());
    return "GET " + target + " HTTP/1.0\r\nHost: " + host + "\r\nConnection: close\r\n\r\n";
}

// Content-Length of a header block, -1 when absent, -2 when unusable.
qint64 contentLength(const QList<QByteArray> &headerLines)
{
    qint64 length = -1;
    for (const QByteArray &line : headerLines) {
        const int colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        const QByteArray name = line.left(colon).trimmed().toLower();
        if (name != "content-length")
            continue;
        bool ok = false;
        const qint64 value = line.mid(colon + 1).trimmed().toLongLong(&ok);
        // A repeated header is accepted only with the same value: "12" twice gives 12, while "12"
        // then "13" gives -2.
        if (!ok || value < 0 || (length >= 0 && value != length))
            return -2;
        length = value;
    }
    return length;
}

bool chunked(const QList<QByteArray> &headerLines)
{
    for (const QByteArray &line : headerLines) {
        const int colon = line.indexOf(':');
        // Any Transfer-Encoding header counts, whatever its value.
        if (colon > 0 && line.left(colon).trimmed().toLower() == "transfer-encoding")
            return true;
    }
    return false;
}

} // namespace

Answer parse(const QByteArray &raw, bool peerClosed)
{
    Answer answer;
    const int end = raw.indexOf("\r\n\r\n");
    if (end < 0)
        return answer;
    QList<QByteArray> lines = raw.left(end).split('\n');
    for (QByteArray &line : lines)
        if (line.endsWith('\r'))
            line.chop(1);
    const QList<QByteArray> status = lines.takeFirst().split(' ');
    // The code must be exactly three characters, as in "HTTP/1.1 200 OK".
    if (status.size() < 2 || !status.first().startsWith("HTTP/1.") || status.at(1).size() != 3)
        return answer;
    bool ok = false;
    const int code = status.at(1).toInt(&ok);
    if (!ok || code < 100)
        return answer;
    // The status is kept even when the body is still incomplete, so a caller can see it on a
    // partial answer.
    answer.status = code;

    // A chunked body is not allowed in an answer to an HTTP/1.0 request.
    const qint64 length = contentLength(lines);
    if (length == -2 || chunked(lines))
        return answer;
    QByteArray body = raw.mid(end + 4);
    if (length >= 0) {
        if (body.size() < length)
            return answer;
        body.truncate(length);
    } else if (!peerClosed) {
        return answer;
    }
    if (body.size() > MaxAnswerBytes)
        return answer;
    answer.body = body;
    answer.complete = true;
    answer.reached = code >= 200 && code < 300;
    return answer;
}

Answer fetch(const QUrl &url, int timeoutMs)
{
    const Deadline deadline(timeoutMs);
    if (!url.isValid() || url.host().isEmpty() || url.scheme() != QLatin1String("http"))
        return Answer();
    const Socket socket = connectTo(url, deadline);
    if (socket.fd() < 0 || !sendAll(socket.fd(), requestFor(url), deadline))
        return Answer();

    QByteArray raw;
    char buffer[4096];
    for (;;) {
        // The whole buffer is parsed before every read, with peerClosed false.
        const Answer sofar = parse(raw, false);
        // Past MaxAnswerBytes plus MaxHeaderBytes, reading stops and the incomplete answer is
        // returned as it stands.
        if (sofar.complete || raw.size() > MaxAnswerBytes + MaxHeaderBytes)
            return sofar;
        // A time-out gives an empty Answer with status 0, even when a status line had already
        // arrived.
        if (!waitFor(socket.fd(), POLLIN, deadline))
            return Answer();
        const ssize_t n = ::recv(socket.fd(), buffer, sizeof buffer, 0);
        if (n > 0)
            raw.append(buffer, n);
        else if (n == 0)
            return parse(raw, true);
        else if (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK)
            return Answer();
    }
}

} // namespace PlainHttpGet
