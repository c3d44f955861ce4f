#pragma once

#include <QElapsedTimer>
#include <QString>
#include <QUrl>

#include <functional>

struct ssl_st;

struct HttpTimeouts {
    int connectMs = 15000;
    // Longest silence of a running exchange in either direction.
    int inactivityMs = 60000;
    // Slowest average an exchange may keep up: after the inactivity time has
    // passed, at least this many bytes a second must have moved since the
    // request started (4 KiB/s, 32 kbit/s, is met by every cellular link a
    // gateway may sit behind, GPRS included). A trickle that never falls
    // silent is ended by it.
    int floorBytesPerSecond = 4096;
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
        ReadTimeout,    // nothing arrived for longer than the inactivity time
        WriteTimeout,   // the peer took nothing for longer than the inactivity time
        TooSlow,        // the exchange fell below the floor rate
        Cancelled,      // the cancel check said so
        Refused,        // connection refused, host not found, network errors
        Closed,         // the peer closed or reset the connection
        PeerAnswered,   // the peer sent something while the request was still going out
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

    // A new request starts: its floor rate is measured from here. With
    // watchPeer, anything the peer sends before the request is written
    // whole ends the write (a request with a body; a GET's answer may come
    // as early as it likes).
    void beginExchange(bool watchPeer);

    // Hands bytes to the connection, then waits until no more than
    // pendingLimit bytes are still waiting to be sent. Bytes are handed
    // straight to the system, so none are ever left waiting here. Anything
    // the peer sends meanwhile (an early answer, its close) ends the write
    // with PeerAnswered when the exchange watches the peer: a request is
    // whole only when the peer took it all before it answered.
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
    // Whether the peer has sent something (or closed) that is not yet read.
    bool peerSpoke();
    // The exchange has fallen below the floor rate (fails with TooSlow).
    bool tooSlow();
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
    QElapsedTimer m_exchange;
    qint64 m_exchangeBytes = 0;
    bool m_watchPeer = false;
    Failure m_failure = Failure::None;
    QString m_errorText;
    bool m_received = false;
};
