/*
 * Turns each call into a Request record and passes it to attempt. attempt writes the head, streams
 * the body over one kept HttpConnection, then reads the answer into memory or into a sink. execute
 * allows a second attempt only when attempt flags one. The connection is kept while isOpenFor
 * accepts the next URL and the answer allowed keep-alive; any failure drops it, so the next call
 * opens a new one.
 */
#include "sync_http_client.h"

#include "http_response_reader.h"

#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QRandomGenerator>

namespace {

// Small answers (state, version lists, error pages) are kept in memory; a
// server that sends more than this is cut off rather than filling memory.
constexpr qint64 maxBodyInMemory = 16 * 1024 * 1024;
// Upload bodies are read from their file and handed to the connection in
// blocks of this size; at most this much waits to be sent at any time.
constexpr qint64 uploadBlockBytes = 256 * 1024;

HttpResult failure(HttpResult::Kind kind, const QString &text)
{
    HttpResult result;
    result.kind = kind;
    result.errorText = text;
    return result;
}

// Timeouts, slow transfers, early answers, refusals and closes count as socket errors, while
// cancellation and TLS failures count as other. With no failure recorded, the answer was cut short
// and is reported as a closed connection.
HttpResult connectionFailure(const HttpConnection &connection)
{
    switch (connection.failure()) {
    case HttpConnection::Failure::ConnectTimeout:
    case HttpConnection::Failure::ReadTimeout:
    case HttpConnection::Failure::WriteTimeout:
    case HttpConnection::Failure::TooSlow:
    case HttpConnection::Failure::PeerAnswered:
        return failure(HttpResult::Kind::Socket, connection.errorText());
    case HttpConnection::Failure::Cancelled:
        return failure(HttpResult::Kind::Other, QStringLiteral("Operation cancelled"));
    case HttpConnection::Failure::Tls:
        return failure(HttpResult::Kind::Other, connection.errorText());
    case HttpConnection::Failure::Refused:
    case HttpConnection::Failure::Closed:
        return failure(HttpResult::Kind::Socket, connection.errorText());
    case HttpConnection::Failure::None: break;
    }
    return failure(HttpResult::Kind::Socket,
                   QStringLiteral("Connection closed before the whole answer arrived"));
}

// Most of an early answer's body that is kept for the log.
constexpr qint64 earlyAnswerBodyBytes = 4096;

// The request's body did not all go out because the peer answered, closed
// or reset the connection first. What it answered, if anything, is read for
// the log; the request has failed either way.
HttpResult stoppedReceiving(HttpConnection &connection, qint64 sent, qint64 total)
{
    // Starts as a socket failure with no text; the text is filled in at the end whatever the peer
    // sent.
    HttpResult result = failure(HttpResult::Kind::Socket, QString());
    QString answered = QStringLiteral("closed the connection");
    HttpResponseReader response(connection);
    if (response.readHead() == HttpResponseReader::Outcome::Complete) {
        result.status = response.status;
        response.readBody([&](const char *data, qint64 size) {
            // Appends only up to the 4096-byte limit. For example, with 4000 bytes kept and a
            // 500-byte block, 96 bytes are appended, and returning false stops the reading.
            result.body.append(data, int(qMin(size, earlyAnswerBodyBytes - result.body.size())));
            return result.body.size() < earlyAnswerBodyBytes;
        });
        answered = QStringLiteral("answered \"%1\"").arg(QString::fromLatin1(response.statusLine));
        if (!result.body.isEmpty())
            answered += QStringLiteral(" (%1)").arg(QString::fromUtf8(result.body).simplified());
    }
    result.errorText = QStringLiteral("The device stopped receiving after %1 of %2 bytes and %3")
                           .arg(sent)
                           .arg(total)
                           .arg(answered);
    return result;
}

} // namespace

// One request: its head, and a body made of bytes before a device, the
// device's remaining bytes and bytes after it.
struct SyncHttpClient::Request {
    QByteArray method;
    QUrl url;
    QByteArray contentType;
    QByteArray bodyBefore;
    QIODevice *bodyDevice = nullptr;
    QByteArray bodyAfter;
    QIODevice *sink = nullptr;
    DownloadProgress down;
    UploadProgress up;

    bool hasBody() const { return method == "POST"; }
    qint64 bodySize() const
    {
        // Counts the device's bytes only from its current position, matching what the upload loop
        // reads. For example, a 1000-byte file at position 0 with 150 bytes before and 40 after
        // gives 1190.
        const qint64 device = bodyDevice ? bodyDevice->size() - bodyDevice->pos() : 0;
        return bodyBefore.size() + device + bodyAfter.size();
    }
};

SyncHttpClient::SyncHttpClient(const HttpTimeouts &timeouts)
    : m_timeouts(timeouts)
{
}

SyncHttpClient::~SyncHttpClient() = default;

void SyncHttpClient::setBasicAuth(const QString &user, const QString &password)
{
    // The header value is built once: user and password are joined by a colon, encoded as UTF-8,
    // then encoded as base64.
    m_authorization = "Basic " + (user + QLatin1Char(':') + password).toUtf8().toBase64();
}

void SyncHttpClient::setCancelCheck(std::function<bool()> cancelled)
{
    m_cancelled = std::move(cancelled);
    // The kept connection was made with the old check, so it is dropped and the next request opens
    // one with the new check.
    m_connection.reset();
}

HttpResult SyncHttpClient::get(const QUrl &url)
{
    Request request;
    request.method = "GET";
    request.url = url;
    return execute(request);
}

HttpResult SyncHttpClient::download(const QUrl &url, QIODevice &sink,
                                    const DownloadProgress &progress)
{
    Request request;
    request.method = "GET";
    request.url = url;
    request.sink = &sink;
    request.down = progress;
    return execute(request);
}

HttpResult SyncHttpClient::post(const QUrl &url, QIODevice &body, const QByteArray &contentType)
{
    Request request;
    request.method = "POST";
    request.url = url;
    request.contentType = contentType;
    request.bodyDevice = &body;
    return execute(request);
}

HttpResult SyncHttpClient::postFile(const QUrl &url, const QString &partName,
                                    const QString &filePath, const UploadProgress &progress)
{
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        return failure(HttpResult::Kind::Other, file.errorString());
    QString fileName = QFileInfo(filePath).fileName();
    // A quote in the file name would end the quoted filename parameter early, so each one becomes
    // an underscore.
    fileName.replace(QLatin1Char('"'), QLatin1Char('_'));
    // Two random 64-bit numbers in hex make a boundary that is unlikely to appear inside the
    // file's bytes.
    const QByteArray boundary = "velmor-"
                                + QByteArray::number(QRandomGenerator::global()->generate64(), 16)
                                + QByteArray::number(QRandomGenerator::global()->generate64(), 16);
    Request request;
    request.method = "POST";
    request.url = url;
    request.contentType = "multipart/form-data; boundary=\"" + boundary + '"';
    request.bodyBefore = "--" + boundary
                         + "\r\nContent-Type: application/octet-stream\r\n"
                           "Content-Disposition: form-data; name=\""
                         + partName.toUtf8() + "\"; filename=\"" + fileName.toUtf8() + "\"\r\n\r\n";
    request.bodyDevice = &file;
    request.bodyAfter = "\r\n--" + boundary + "--\r\n";
    request.up = progress;
    return execute(request);
}

HttpResult SyncHttpClient::execute(const Request &request)
{
    // attempt sets retry only after a first failure that qualifies. On the second call retry is
    // already true, so mayRetry is false and no third attempt can happen.
    bool retry = false;
    HttpResult result = attempt(request, &retry);
    if (retry)
        result = attempt(request, &retry);
    return result;
}

HttpResult SyncHttpClient::attempt(const Request &request, bool *retry)
{
    // A request already being retried, or one with a body, may not be sent again.
    const bool mayRetry = !*retry && !request.hasBody();
    *retry = false;
    // reused records whether a kept connection is used; only then can a failure with nothing
    // received be the idle close that permits a retry.
    const bool reused = m_connection && m_connection->isOpenFor(request.url);
    if (!reused) {
        m_connection = std::make_unique<HttpConnection>(m_timeouts, m_cancelled);
        if (!m_connection->open(request.url)) {
            HttpResult failed = connectionFailure(*m_connection);
            m_connection.reset();
            return failed;
        }
    }
    HttpConnection &connection = *m_connection;
    connection.clearReceived();
    connection.beginExchange(request.hasBody());
    const auto dropConnection = [this](const HttpResult &result) {
        m_connection.reset();
        return result;
    };

    // Head, then the body in large blocks from this thread.
    QByteArray head =
        request.method + ' '
        + request.url.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority | QUrl::RemoveFragment);
    // A URL with no path still needs a request target, so a slash is inserted right after the
    // method and its space; for example, "GET ?x" becomes "GET /?x".
    if (request.url.path().isEmpty())
        head.insert(request.method.size() + 1, '/');
    head += " HTTP/1.1\r\nHost: " + request.url.authority().toUtf8() + "\r\n";
    if (!m_authorization.isEmpty())
        head += "Authorization: " + m_authorization + "\r\n";
    head += "Connection: keep-alive\r\n";
    const qint64 total = request.bodySize();
    if (request.hasBody()) {
        head += "Content-Type: " + request.contentType + "\r\n";
        head += "Content-Length: " + QByteArray::number(total) + "\r\n";
    }
    head += "\r\n";
    bool sent = connection.write(head.constData(), head.size(), uploadBlockBytes);
    qint64 handed = 0;
    if (request.hasBody() && sent) {
        const auto hand = [&](const char *data, qint64 size) {
            if (!connection.write(data, size, uploadBlockBytes))
                return false;
            handed += size;
            // Bytes still pending in the connection are not counted as sent, so progress lags what
            // was handed over. For example, 512 KiB handed with 256 KiB pending reports 256 KiB.
            const qint64 sent = handed - connection.pending();
            if (request.up && total > 0 && sent > 0)
                request.up(sent, total);
            return true;
        };
        sent = hand(request.bodyBefore.constData(), request.bodyBefore.size());
        if (sent && request.bodyDevice) {
            QByteArray block(uploadBlockBytes, Qt::Uninitialized);
            while (sent && !request.bodyDevice->atEnd()) {
                const qint64 got = request.bodyDevice->read(block.data(), block.size());
                // A read error drops the connection, since the Content-Length already declared in
                // the head can no longer be met.
                if (got < 0)
                    return dropConnection(
                        failure(HttpResult::Kind::Other, request.bodyDevice->errorString()));
                if (got == 0)
                    break;
                sent = hand(block.constData(), got);
            }
        }
        // Success needs the closing part and a last empty write to go through; only then is full
        // progress reported.
        sent = sent && hand(request.bodyAfter.constData(), request.bodyAfter.size())
               && connection.write(nullptr, 0, 0);
        if (sent && request.up && total > 0)
            request.up(total, total);
    }
    if (!sent) {
        const HttpConnection::Failure why = connection.failure();
        // For a body request, an early answer or a close means the device stopped receiving, and
        // what it sent is read for the log.
        if (request.hasBody()
            && (why == HttpConnection::Failure::PeerAnswered
                || why == HttpConnection::Failure::Closed))
            return dropConnection(stoppedReceiving(connection, handed, total));
        // Any other write failure ends the request. A GET whose head met a closed connection falls
        // through to reading, where the retry is decided.
        if (request.hasBody() || why != HttpConnection::Failure::Closed)
            return dropConnection(connectionFailure(connection));
        // A GET on a kept connection the server closed while idle: its
        // answer is read below, and it goes out again once when none came.
    }

    // The answer.
    HttpResponseReader response(connection);
    HttpResponseReader::Outcome outcome = response.readHead();
    if (outcome != HttpResponseReader::Outcome::Complete) {
        // A kept connection the server had closed while idle: nothing was
        // received, and a GET may go out again once on a new connection.
        *retry = reused && mayRetry && !connection.received()
                 && connection.failure() != HttpConnection::Failure::Cancelled;
        if (outcome == HttpResponseReader::Outcome::Malformed)
            return dropConnection(failure(HttpResult::Kind::Other,
                                          QStringLiteral("Malformed answer: ") + response.fault));
        return dropConnection(connectionFailure(connection));
    }

    HttpResult result;
    result.status = response.status;
    result.contentEncoding = response.headers.value("content-encoding").trimmed().toLower();
    const bool success = response.status >= 200 && response.status < 300;
    // An error answer is never written to the sink; its body is kept in memory for the result
    // instead.
    const bool toSink = success && request.sink;
    qint64 received = 0;
    QString writeError;
    bool tooLarge = false;
    outcome = response.readBody([&](const char *data, qint64 size) {
        if (toSink) {
            if (request.sink->write(data, size) != size) {
                writeError = request.sink->errorString();
                return false;
            }
            received += size;
            if (request.down)
                request.down(received, response.contentLength, response.chunked);
            return true;
        }
        // The memory cap counts the whole body. For example, with 16 MiB already kept, any further
        // block stops the reading and marks the answer too large.
        if (result.body.size() + size > maxBodyInMemory) {
            tooLarge = true;
            return false;
        }
        result.body.append(data, int(size));
        return true;
    });
    // The failure is captured before the connection may be reset below, because the connection
    // reference would dangle after that.
    const HttpResult cut = connectionFailure(connection);
    // A cut, malformed or closing answer leaves the connection unusable, so it is not kept for the
    // next request.
    if (outcome != HttpResponseReader::Outcome::Complete || !response.keepAlive)
        m_connection.reset(); // connection is gone from here on
    // Local failures come first: a write error or an oversize answer is reported as Other, even
    // though the reading also stopped.
    if (!writeError.isNull() || tooLarge) {
        result.kind = HttpResult::Kind::Other;
        result.errorText = tooLarge ? QStringLiteral("Answer too large")
                                    : QStringLiteral("Could not write the file: ") + writeError;
        return result;
    }
    if (outcome == HttpResponseReader::Outcome::Malformed) {
        result.errorText = QStringLiteral("Malformed answer: ") + response.fault;
        return result;
    }
    // A cut answer takes the socket result but keeps the status and whatever body arrived before
    // the cut.
    if (outcome != HttpResponseReader::Outcome::Complete) {
        HttpResult failed = cut;
        failed.status = result.status;
        failed.body = result.body;
        return failed;
    }
    if (success) {
        result.kind = HttpResult::Kind::Success;
    } else {
        result.kind = HttpResult::Kind::HttpStatus;
        result.errorText = QString::fromLatin1(response.statusLine);
    }
    return result;
}
