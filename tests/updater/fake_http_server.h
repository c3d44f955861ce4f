#pragma once

#include <QMetaType>

// In-process HTTP/1.1 server on 127.0.0.1 standing in for a gateway, the
// maker's download server or its version service. HTTPS uses a self-signed
// certificate made at test time. It records every request and answers from
// scripts: fixed answers, sequences (last one repeats) or handlers, with
// chunked bodies, dropped connections or no answer at all.
// Header-only so every test program of the area can include it.

#include <QDir>
#include <QHash>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QProcess>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>

#include <functional>
#include <memory>

struct TestCertificate {
    QSslCertificate certificate;
    QSslKey key;
    bool isNull() const { return certificate.isNull() || key.isNull(); }

    // A throw-away self-signed certificate for 127.0.0.1, made by openssl in dir.
    static TestCertificate generate(const QString &dir)
    {
        const QString keyPath = QDir(dir).filePath(QStringLiteral("key.pem"));
        const QString certPath = QDir(dir).filePath(QStringLiteral("cert.pem"));
        QProcess openssl;
        openssl.start(QStringLiteral("openssl"),
                      {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", keyPath, "-out",
                       certPath, "-days", "2", "-subj", "/CN=127.0.0.1"});
        TestCertificate made;
        if (!openssl.waitForFinished(60000) || openssl.exitCode() != 0)
            return made;
        QFile certFile(certPath);
        QFile keyFile(keyPath);
        if (certFile.open(QIODevice::ReadOnly))
            made.certificate = QSslCertificate(&certFile, QSsl::Pem);
        if (keyFile.open(QIODevice::ReadOnly))
            made.key = QSslKey(&keyFile, QSsl::Rsa, QSsl::Pem);
        return made;
    }
};

struct RecordedRequest {
    int connection = 0; // which connection carried it (1, 2, ...)
    QSsl::SslProtocol protocol = QSsl::UnknownProtocol;
    QByteArray method;
    QByteArray target; // path and query
    QByteArray version;
    QMap<QByteArray, QByteArray> headers; // names in lower case
    QByteArray body;

    QByteArray header(const QByteArray &name) const { return headers.value(name.toLower()); }
    QByteArray line() const { return method + ' ' + target; }
};

struct ScriptedResponse {
    int status = 200;
    QByteArray reason = "OK";
    QByteArray body;
    QByteArray contentType = "application/json";
    bool chunked = false;
    bool dropConnection = false;   // close without answering
    bool noAnswer = false;         // keep the connection open and say nothing
    int cutAfter = -1;             // send only this many body bytes, then close
    bool closeAfterAnswer = false; // answer (announcing keep-alive), then close
    QByteArray extraHeaders = {};  // more header lines, each ending in "\r\n"

    static ScriptedResponse json(const QByteArray &body) { return {200, "OK", body}; }
    static ScriptedResponse error(int status, const QByteArray &reason, const QByteArray &body)
    {
        return {status, reason, body, "text/plain"};
    }
    static ScriptedResponse dropped()
    {
        ScriptedResponse r;
        r.dropConnection = true;
        return r;
    }
    static ScriptedResponse silent()
    {
        ScriptedResponse r;
        r.noAnswer = true;
        return r;
    }
};
// Declared where the type is, before any test table uses it: declared later,
// GCC's optimiser sees two different metatype instantiations.
Q_DECLARE_METATYPE(ScriptedResponse)

class FakeHttpServer : public QTcpServer
{
public:
    using Handler = std::function<ScriptedResponse(const RecordedRequest &)>;

    // Plain HTTP when the certificate is null. protocol limits the TLS
    // versions the server accepts.
    explicit FakeHttpServer(const TestCertificate &tls = TestCertificate(),
                            QSsl::SslProtocol protocol = QSsl::TlsV1_2OrLater)
        : m_tls(tls)
        , m_protocol(protocol)
    {
    }

    quint16 start()
    {
        listen(QHostAddress::LocalHost, 0);
        return serverPort();
    }
    QString hostAndPort() const { return QStringLiteral("127.0.0.1:%1").arg(serverPort()); }

    // Scripts, looked up by method and path (query included).
    void answer(const QByteArray &method, const QByteArray &target, const ScriptedResponse &r)
    {
        answerWith(method, target, [r](const RecordedRequest &) { return r; });
    }
    void answerSequence(const QByteArray &method, const QByteArray &target,
                        QList<ScriptedResponse> sequence)
    {
        auto queue = std::make_shared<QList<ScriptedResponse>>(std::move(sequence));
        answerWith(method, target, [queue](const RecordedRequest &) {
            return queue->size() > 1 ? queue->takeFirst() : queue->value(0);
        });
    }
    void answerWith(const QByteArray &method, const QByteArray &target, Handler handler)
    {
        m_handlers.insert(method + ' ' + target, std::move(handler));
    }

    QList<RecordedRequest> requests;
    int connections = 0;
    // Targets whose requests are answered by resetting the connection as
    // soon as their head has arrived, before any of the body.
    QList<QByteArray> resetOnHead;

    QList<RecordedRequest> requestsTo(const QByteArray &method, const QByteArray &target) const
    {
        QList<RecordedRequest> found;
        for (const RecordedRequest &r : requests)
            if (r.method == method && r.target == target)
                found.append(r);
        return found;
    }
    QList<QByteArray> requestLines(const QByteArray &skipTarget = QByteArray()) const
    {
        QList<QByteArray> lines;
        for (const RecordedRequest &r : requests)
            if (skipTarget.isEmpty() || r.target != skipTarget)
                lines.append(r.line());
        return lines;
    }

protected:
    void incomingConnection(qintptr descriptor) override
    {
        const int id = ++connections;
        QTcpSocket *socket = nullptr;
        if (m_tls.isNull()) {
            socket = new QTcpSocket(this);
            socket->setSocketDescriptor(descriptor);
        } else {
            auto *ssl = new QSslSocket(this);
            ssl->setSocketDescriptor(descriptor);
            ssl->setLocalCertificate(m_tls.certificate);
            ssl->setPrivateKey(m_tls.key);
            ssl->setProtocol(m_protocol);
            ssl->setPeerVerifyMode(QSslSocket::VerifyNone);
            QObject::connect(ssl, &QSslSocket::sslErrors, ssl,
                             [ssl](const QList<QSslError> &) { ssl->ignoreSslErrors(); });
            ssl->startServerEncryption();
            socket = ssl;
        }
        auto buffer = std::make_shared<QByteArray>();
        QObject::connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer, id] {
            buffer->append(socket->readAll());
            serve(socket, *buffer, id);
        });
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }

private:
    // Answers every complete request in buffer (keep-alive: several may
    // follow one another on a connection).
    void serve(QTcpSocket *socket, QByteArray &buffer, int id)
    {
        for (;;) {
            const int headerEnd = buffer.indexOf("\r\n\r\n");
            if (headerEnd < 0)
                return;
            RecordedRequest request;
            request.connection = id;
            if (auto *ssl = qobject_cast<QSslSocket *>(socket))
                request.protocol = ssl->sessionProtocol();
            const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
            const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
            request.method = first.value(0);
            request.target = first.value(1);
            request.version = first.value(2);
            for (int i = 1; i < lines.size(); ++i) {
                const int colon = lines[i].indexOf(':');
                if (colon > 0)
                    request.headers.insert(lines[i].left(colon).trimmed().toLower(),
                                           lines[i].mid(colon + 1).trimmed());
            }
            const qint64 length = request.header("content-length").toLongLong();
            if (resetOnHead.contains(request.target)) {
                requests.append(request);
                buffer.clear();
                socket->abort();
                return;
            }
            if (buffer.size() < headerEnd + 4 + length)
                return;
            request.body = buffer.mid(headerEnd + 4, length);
            buffer.remove(0, headerEnd + 4 + length);
            requests.append(request);
            respond(socket, request);
        }
    }

    void respond(QTcpSocket *socket, const RecordedRequest &request)
    {
        const Handler handler = m_handlers.value(request.method + ' ' + request.target);
        const ScriptedResponse r =
            handler ? handler(request) : ScriptedResponse::error(404, "Not Found", "no such page");
        if (r.noAnswer)
            return;
        if (r.dropConnection) {
            socket->abort();
            return;
        }
        QByteArray out = "HTTP/1.1 " + QByteArray::number(r.status) + ' ' + r.reason + "\r\n";
        out += "Content-Type: " + r.contentType + "\r\nConnection: keep-alive\r\n";
        out += r.extraHeaders;
        if (r.chunked) {
            out += "Transfer-Encoding: chunked\r\n\r\n";
            for (int at = 0; at < r.body.size(); at += 4096) {
                const QByteArray piece = r.body.mid(at, 4096);
                out += QByteArray::number(piece.size(), 16) + "\r\n" + piece + "\r\n";
            }
            out += "0\r\n\r\n";
        } else {
            out += "Content-Length: " + QByteArray::number(r.body.size()) + "\r\n\r\n" + r.body;
        }
        if (r.cutAfter >= 0) {
            out.chop(r.body.size() - r.cutAfter);
            socket->write(out);
            socket->disconnectFromHost();
            return;
        }
        socket->write(out);
        if (r.closeAfterAnswer)
            socket->disconnectFromHost();
    }

    TestCertificate m_tls;
    QSsl::SslProtocol m_protocol;
    QHash<QByteArray, Handler> m_handlers;
};
