#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

class QTcpSocket;
class QTimer;

struct HttpTimeouts {
    int connectMs = 15000;
    int inactivityMs = 60000;
};

// One TCP connection, TLS 1.2 for "https" (no certificate check: gateways
// carry self-signed certificates), used from the thread that made it. Every
// wait runs this thread's events in short slices so that a cancel request or
// a silent peer ends it; nothing here sends anything on its own, so a request
// goes out exactly as often as the caller writes it.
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
    // pendingLimit bytes are still waiting to be sent.
    bool write(const char *data, qint64 size, qint64 pendingLimit);
    // Bytes handed over but not yet sent.
    qint64 pending() const;
    // Waits for data and reads up to max bytes: > 0 bytes read, 0 the peer
    // closed the connection, -1 failure().
    qint64 read(char *into, qint64 max);

    Failure failure() const { return m_failure; }
    QString errorText() const { return m_errorText; }
    // Something was received on this connection since the last clear.
    bool received() const { return m_received; }
    void clearReceived() { m_received = false; }

    static QString hostKey(const QUrl &url);

private:
    bool waitFor(const std::function<bool()> &ready, int limitMs);
    void fail(Failure failure, const QString &text);
    void onSocketError();

    HttpTimeouts m_timeouts;
    std::function<bool()> m_cancelled;
    std::unique_ptr<QTcpSocket> m_socket;
    std::unique_ptr<QTimer> m_tick;
    QString m_key;
    bool m_tls = false;
    QElapsedTimer m_sinceActivity;
    Failure m_failure = Failure::None;
    QString m_errorText;
    bool m_received = false;
};
