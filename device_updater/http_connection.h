#pragma once

#include <QElapsedTimer>
#include <QString>
#include <QUrl>

#include <functional>

struct ssl_st;

struct HttpTimeouts {
    int connectMs = 15000;
    int inactivityMs = 60000;
};

// One TCP connection, TLS 1.2 for "https" (no certificate check: gateways
// carry self-signed certificates), used from the thread that made it. The
// socket is non-blocking and every wait polls it in short slices, so that a
// cancel request or a silent peer ends it; bytes go between the caller's
// buffers and the socket (through OpenSSL for TLS) in the caller's thread,
// without further copies or hand-overs. Nothing here sends anything on its
// own, so a request goes out exactly as often as the caller writes it.
class HttpConnection
{
public:
    enum class Failure {
        None,
        ConnectTimeout, // no connection (TCP and TLS) within the connect time
        ReadTimeout,    // the peer fell silent longer than the inactivity time
        Cancelled,      // the cancel check said so
        Refused,        // connection refused, host not found, network errors
        Closed,         // the peer closed or reset the connection
        Tls             // the TLS handshake or layer failed
    };

    HttpConnection(const HttpTimeouts &timeouts, std::function<bool()> cancelled);
    ~HttpConnection();
    HttpConnection(const HttpConnection &) = delete;
    HttpConnection &operator=(const HttpConnection &) = delete;

    // Connects to the scheme, host and port of url; false with failure().
    bool open(const QUrl &url);
    // Still connected to the same place (a peer that closed an idle
    // connection is noticed here).
    bool isOpenFor(const QUrl &url);
    void close();

    // Hands bytes to the connection, then waits until no more than
    // pendingLimit bytes are still waiting to be sent. Bytes are handed
    // straight to the system, so none are ever left waiting here.
    bool write(const char *data, qint64 size, qint64 pendingLimit);
    // Bytes handed over but not yet sent (always 0, see write()).
    qint64 pending() const { return 0; }
    // Waits for data and reads up to max bytes, taking whatever more has
    // already arrived without waiting again: > 0 bytes read, 0 the peer
    // closed the connection, -1 failure().
    qint64 read(char *into, qint64 max);

    Failure failure() const { return m_failure; }
    QString errorText() const { return m_errorText; }
    // Something was received on this connection since the last clear.
    bool received() const { return m_received; }
    void clearReceived() { m_received = false; }

    static QString hostKey(const QUrl &url);

private:
    bool connectTcp(const QUrl &url, const QElapsedTimer &since);
    bool handshake(const QString &host, const QElapsedTimer &since);
    // Waits until the socket is ready for events (POLLIN, POLLOUT), at most
    // until limitMs after since; false with failure().
    bool waitReady(short events, const QElapsedTimer &since, int limitMs, Failure onTimeout);
    // One read or write of the socket: > 0 bytes moved, 0 the peer closed,
    // -1 failure(), -2 it would block (m_waitEvents says for what).
    qint64 receiveSome(char *into, qint64 max);
    qint64 sendSome(const char *data, qint64 size);
    qint64 tlsOutcome(int result, const char *during);
    void fail(Failure failure, const QString &text);

    HttpTimeouts m_timeouts;
    std::function<bool()> m_cancelled;
    int m_fd = -1;
    ssl_st *m_ssl = nullptr;
    short m_waitEvents = 0;
    QString m_key;
    QElapsedTimer m_sinceActivity;
    Failure m_failure = Failure::None;
    QString m_errorText;
    bool m_received = false;
};
