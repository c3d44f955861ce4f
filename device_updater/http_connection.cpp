#include "http_connection.h"

#include <QEventLoop>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTcpSocket>
#include <QTimer>

namespace {

// Bytes the socket keeps decrypted and unread: large enough for whole TLS
// records in bulk, small enough to keep memory flat.
constexpr qint64 readBufferBytes = 256 * 1024;

// How often a wait looks at the cancel check and the clock.
constexpr int tickMs = 50;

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

void HttpConnection::close()
{
    if (m_socket) {
        m_socket->disconnect();
        m_socket->abort();
        m_socket.reset();
    }
    m_key.clear();
}

bool HttpConnection::isOpenFor(const QUrl &url)
{
    if (!m_socket || m_key != hostKey(url) || m_failure != Failure::None)
        return false;
    // Lets the socket see a close that arrived while the connection was idle.
    QEventLoop().processEvents(QEventLoop::ExcludeUserInputEvents);
    return m_socket && m_socket->state() == QAbstractSocket::ConnectedState
           && m_failure == Failure::None;
}

void HttpConnection::fail(Failure failure, const QString &text)
{
    if (m_failure != Failure::None)
        return;
    m_failure = failure;
    m_errorText = text;
}

void HttpConnection::onSocketError()
{
    const QAbstractSocket::SocketError error = m_socket->error();
    switch (error) {
    case QAbstractSocket::RemoteHostClosedError:
        // A close is the end of the data, not yet a failure: read() reports
        // it as 0 and the caller decides whether the answer was whole.
        return;
    case QAbstractSocket::SslHandshakeFailedError:
    case QAbstractSocket::SslInternalError:
    case QAbstractSocket::SslInvalidUserDataError:
        fail(Failure::Tls, m_socket->errorString());
        return;
    case QAbstractSocket::ConnectionRefusedError:
    case QAbstractSocket::HostNotFoundError:
    case QAbstractSocket::NetworkError:
    case QAbstractSocket::SocketAccessError:
    case QAbstractSocket::SocketResourceError:
    case QAbstractSocket::UnsupportedSocketOperationError:
    case QAbstractSocket::ProxyConnectionRefusedError:
    case QAbstractSocket::ProxyNotFoundError:
        fail(Failure::Refused, m_socket->errorString());
        return;
    default: fail(Failure::Closed, m_socket->errorString()); return;
    }
}

bool HttpConnection::open(const QUrl &url)
{
    close();
    m_failure = Failure::None;
    m_errorText.clear();
    m_received = false;
    m_tls = url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
    if (!m_tick) {
        // Wakes the waits so that they look at the cancel check and the clock.
        m_tick = std::make_unique<QTimer>();
        m_tick->setInterval(tickMs);
    }
    if (m_tls) {
        auto ssl = std::make_unique<QSslSocket>();
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setProtocol(QSsl::TlsV1_2);
        tls.setPeerVerifyMode(QSslSocket::VerifyNone);
        ssl->setSslConfiguration(tls);
        QObject::connect(ssl.get(), &QSslSocket::sslErrors, ssl.get(),
                         [s = ssl.get()](const QList<QSslError> &) { s->ignoreSslErrors(); });
        QObject::connect(ssl.get(), &QSslSocket::encrypted, ssl.get(),
                         [this] { m_sinceActivity.restart(); });
        QObject::connect(ssl.get(), &QSslSocket::encryptedBytesWritten, ssl.get(),
                         [this] { m_sinceActivity.restart(); });
        m_socket = std::move(ssl);
    } else {
        m_socket = std::make_unique<QTcpSocket>();
    }
    QTcpSocket *socket = m_socket.get();
    socket->setReadBufferSize(readBufferBytes);
    QObject::connect(socket, &QAbstractSocket::errorOccurred, socket, [this] { onSocketError(); });
    QObject::connect(socket, &QIODevice::readyRead, socket, [this] {
        m_sinceActivity.restart();
        m_received = true;
    });
    QObject::connect(socket, &QIODevice::bytesWritten, socket,
                     [this] { m_sinceActivity.restart(); });
    QObject::connect(socket, &QAbstractSocket::connected, socket, [socket] {
        // Requests are written whole and then waited for: nothing gains
        // from holding back their last small segment.
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    });

    const quint16 port = quint16(url.port(m_tls ? 443 : 80));
    m_sinceActivity.start();
    if (m_tls)
        static_cast<QSslSocket *>(socket)->connectToHostEncrypted(url.host(), port);
    else
        socket->connectToHost(url.host(), port);
    const bool ready = waitFor(
        [this, socket] {
            return m_tls ? static_cast<QSslSocket *>(socket)->isEncrypted()
                         : socket->state() == QAbstractSocket::ConnectedState;
        },
        m_timeouts.connectMs);
    if (!ready) {
        if (m_failure == Failure::ReadTimeout)
            m_failure = Failure::ConnectTimeout;
        const Failure why = m_failure;
        const QString text = m_errorText;
        close();
        m_failure = why;
        m_errorText = text;
        return false;
    }
    m_key = hostKey(url);
    return true;
}

bool HttpConnection::waitFor(const std::function<bool()> &ready, int limitMs)
{
    QEventLoop events;
    m_tick->start();
    bool done = false;
    while (!(done = ready())) {
        if (m_failure != Failure::None)
            break;
        if (m_socket->state() == QAbstractSocket::UnconnectedState) {
            fail(Failure::Closed, m_socket->errorString());
            break;
        }
        if (m_cancelled && m_cancelled()) {
            fail(Failure::Cancelled, QStringLiteral("Operation cancelled"));
            break;
        }
        if (m_sinceActivity.elapsed() > limitMs) {
            fail(Failure::ReadTimeout, QStringLiteral("Read timed out."));
            break;
        }
        events.processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::ExcludeUserInputEvents);
    }
    m_tick->stop();
    return done;
}

qint64 HttpConnection::pending() const
{
    if (!m_socket)
        return 0;
    qint64 bytes = m_socket->bytesToWrite();
    if (m_tls)
        bytes += static_cast<QSslSocket *>(m_socket.get())->encryptedBytesToWrite();
    return bytes;
}

bool HttpConnection::write(const char *data, qint64 size, qint64 pendingLimit)
{
    if (!m_socket || m_failure != Failure::None)
        return false;
    if (size > 0 && m_socket->write(data, size) != size) {
        fail(Failure::Closed, m_socket->errorString());
        return false;
    }
    // Encrypt and send now, in this thread, rather than on a later pass of
    // the event loop.
    m_socket->flush();
    return waitFor([this, pendingLimit] { return pending() <= pendingLimit; },
                   m_timeouts.inactivityMs);
}

qint64 HttpConnection::read(char *into, qint64 max)
{
    if (!m_socket)
        return -1;
    if (m_socket->bytesAvailable() == 0) {
        const bool ready = waitFor(
            [this] {
                return m_socket->bytesAvailable() > 0
                       || m_socket->state() != QAbstractSocket::ConnectedState;
            },
            m_timeouts.inactivityMs);
        if (!ready && m_failure != Failure::Closed)
            return -1;
    }
    // A socket the peer closed is no longer open; what it had buffered was
    // read before.
    const qint64 got = m_socket->isOpen() ? m_socket->read(into, max) : 0;
    if (got > 0) {
        m_failure = m_failure == Failure::Closed ? Failure::None : m_failure;
        return got;
    }
    if (m_failure == Failure::None || m_failure == Failure::Closed) {
        // The peer closed the connection: the end of the data.
        m_failure = Failure::None;
        m_key.clear();
        return 0;
    }
    return -1;
}
