#pragma once

// A peer on 127.0.0.1 that misbehaves byte by byte: it runs a script against
// each connection in a thread of its own, on a plain blocking socket or
// through OpenSSL's server side, so that it can stop reading, answer early,
// trickle or stream without end while the client under test blocks its own
// thread. Every read and write of the script is bounded by a short socket
// time-out, and the peer stops at once when the test ends.

#include <QByteArray>
#include <QString>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

class HostilePeer
{
public:
    // One accepted connection, as the script sees it.
    class Link
    {
    public:
        Link(int fd, SSL *ssl, const std::atomic<bool> &stopping)
            : m_fd(fd)
            , m_ssl(ssl)
            , m_stopping(stopping)
        {
        }
        // Up to max bytes; empty when the client closed, failed or the peer
        // is stopping.
        QByteArray read(int max = 16 * 1024)
        {
            QByteArray bytes(max, Qt::Uninitialized);
            for (int tries = 0; tries < 200 && !m_stopping; ++tries) {
                const int got = m_ssl ? SSL_read(m_ssl, bytes.data(), max)
                                      : int(::recv(m_fd, bytes.data(), size_t(max), 0));
                if (got > 0)
                    return bytes.left(got);
                if (!m_ssl && got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                    continue;
                if (m_ssl && got < 0 && SSL_get_error(m_ssl, got) == SSL_ERROR_WANT_READ)
                    continue;
                break;
            }
            return QByteArray();
        }
        // Reads up to the end of the request head ("\r\n\r\n"); false when
        // it did not come.
        bool readHead()
        {
            QByteArray seen;
            while (!seen.contains("\r\n\r\n") && seen.size() < 64 * 1024) {
                const QByteArray more = read(1);
                if (more.isEmpty())
                    return false;
                seen += more;
            }
            return seen.contains("\r\n\r\n");
        }
        // Reads and drops at least count bytes (fewer when the client stops).
        qint64 drain(qint64 count)
        {
            qint64 taken = 0;
            while (taken < count) {
                const QByteArray more = read(int(qMin<qint64>(count - taken, 64 * 1024)));
                if (more.isEmpty())
                    break;
                taken += more.size();
            }
            return taken;
        }
        bool write(const QByteArray &bytes)
        {
            qint64 at = 0;
            for (int tries = 0; at < bytes.size() && tries < 1000 && !m_stopping; ++tries) {
                const int size = int(bytes.size() - at);
                const int sent =
                    m_ssl ? SSL_write(m_ssl, bytes.constData() + at, size)
                          : int(::send(m_fd, bytes.constData() + at, size_t(size), MSG_NOSIGNAL));
                if (sent > 0)
                    at += sent;
                else if (m_ssl || (errno != EAGAIN && errno != EWOULDBLOCK))
                    return false;
            }
            return at == bytes.size();
        }
        bool stopping() const { return m_stopping; }

    private:
        int m_fd;
        SSL *m_ssl;
        const std::atomic<bool> &m_stopping;
    };
    using Script = std::function<void(Link &)>;

    // tls: certificate and key files (PEM) for an https peer, empty for http.
    // receiveBuffer: the accepted connections' receive buffer (0 keeps the
    // system's), small so that a large body cannot vanish into it.
    HostilePeer(Script script, const QString &certFile = QString(),
                const QString &keyFile = QString(), int receiveBuffer = 0)
        : m_script(std::move(script))
    {
        if (!certFile.isEmpty()) {
            m_context = SSL_CTX_new(TLS_server_method());
            SSL_CTX_use_certificate_file(m_context, certFile.toLocal8Bit().constData(),
                                         SSL_FILETYPE_PEM);
            SSL_CTX_use_PrivateKey_file(m_context, keyFile.toLocal8Bit().constData(),
                                        SSL_FILETYPE_PEM);
        }
        m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const int one = 1;
        ::setsockopt(m_listener, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        if (receiveBuffer > 0)
            ::setsockopt(m_listener, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(m_listener, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0
            && ::listen(m_listener, 4) == 0
            && ::getsockname(m_listener, reinterpret_cast<sockaddr *>(&address), &length) == 0)
            m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { serve(); });
    }
    ~HostilePeer()
    {
        m_stopping = true;
        ::shutdown(m_listener, SHUT_RDWR);
        m_thread.join();
        ::close(m_listener);
        if (m_context)
            SSL_CTX_free(m_context);
    }
    HostilePeer(const HostilePeer &) = delete;
    HostilePeer &operator=(const HostilePeer &) = delete;

    quint16 port() const { return m_port; }
    QString url(const QString &path) const
    {
        return QStringLiteral("%1://127.0.0.1:%2%3")
            .arg(m_context ? QStringLiteral("https") : QStringLiteral("http"))
            .arg(m_port)
            .arg(path);
    }
    int connections() const { return m_connections; }

private:
    void serve()
    {
        // Connections one after the other, at most a few per test.
        for (int served = 0; served < 8 && !m_stopping; ++served) {
            const int fd = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0)
                return;
            ++m_connections;
            timeval slice{0, 100 * 1000}; // reads and writes give up in slices
            ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &slice, sizeof slice);
            ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &slice, sizeof slice);
            SSL *ssl = nullptr;
            bool ready = true;
            if (m_context) {
                ssl = SSL_new(m_context);
                SSL_set_fd(ssl, fd);
                int result = 0;
                for (int tries = 0; tries < 100 && !m_stopping; ++tries) {
                    result = SSL_accept(ssl);
                    if (result == 1 || SSL_get_error(ssl, result) != SSL_ERROR_WANT_READ)
                        break;
                }
                ready = result == 1;
            }
            if (ready) {
                Link link(fd, ssl, m_stopping);
                m_script(link);
            }
            if (ssl)
                SSL_free(ssl);
            ::close(fd);
        }
    }

    Script m_script;
    SSL_CTX *m_context = nullptr;
    int m_listener = -1;
    quint16 m_port = 0;
    std::atomic<bool> m_stopping{false};
    std::atomic<int> m_connections{0};
    std::thread m_thread;
};
