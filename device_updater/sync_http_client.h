#pragma once

#include "http_connection.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

class QIODevice;

// Outcome of one request, sorted the way the update log reports it.
struct HttpResult {
    enum class Kind {
        Success,    // 2xx
        HttpStatus, // the server answered with another status
        Socket,     // connection refused, closed, unreachable, timed out
        Other       // TLS failure, local file error, cancelled, ...
    };
    Kind kind = Kind::Other;
    int status = 0;
    // For HttpStatus the status line ("HTTP/1.1 404 Not Found"), otherwise
    // the error's description.
    QString errorText;
    // Response body; for downloads only the body of an error answer.
    QByteArray body;
    // The answer's Content-Encoding ("gzip", ...), empty when none.
    QByteArray contentEncoding;
    bool ok() const { return kind == Kind::Success; }
};

// Blocking HTTP/1.1 client for the updater's worker threads. HTTPS is TLS
// 1.2 only without certificate verification (the gateways carry self-signed
// certificates). One connection is kept alive per client and reused for the
// same host. Bodies stream between the file and the socket in large blocks in
// the calling thread, never collected whole. A request succeeds only when its
// whole body went out and a whole 2xx answer came back: a peer that answers
// (or closes) before it took the whole body has stopped receiving, whatever
// it answered. Every exchange is bounded by the inactivity time and the floor
// rate of HttpTimeouts. A request is sent once: a POST
// that meets a closed or reset connection is reported, never sent again on
// its own; only a GET on a kept connection that the server had closed while
// idle is sent again once on a new one. Create and use it in one thread.
class SyncHttpClient
{
public:
    // Called for every block received: bytes so far, announced length (-1
    // when none) and whether the answer is sent in chunks.
    using DownloadProgress = std::function<void(qint64 received, qint64 total, bool chunked)>;
    // Called for every block sent: bytes so far and size of the whole body.
    using UploadProgress = std::function<void(qint64 sent, qint64 total)>;

    explicit SyncHttpClient(const HttpTimeouts &timeouts);
    ~SyncHttpClient();
    SyncHttpClient(const SyncHttpClient &) = delete;
    SyncHttpClient &operator=(const SyncHttpClient &) = delete;

    // Basic authentication sent as a header with every request, without
    // waiting for a challenge.
    void setBasicAuth(const QString &user, const QString &password);
    // Polled while a request runs; returning true aborts it.
    void setCancelCheck(std::function<bool()> cancelled);

    HttpResult get(const QUrl &url);
    // GET written block by block into sink, only when the answer is 2xx. The
    // result is a success only when the whole announced body arrived and
    // every block was written.
    HttpResult download(const QUrl &url, QIODevice &sink, const DownloadProgress &progress);
    // POST with the bytes of body (from its position to its end) as they
    // are, the given Content-Type.
    HttpResult post(const QUrl &url, QIODevice &body, const QByteArray &contentType);
    // POST of multipart form data with one file part named partName.
    HttpResult postFile(const QUrl &url, const QString &partName, const QString &filePath,
                        const UploadProgress &progress);

    struct Request;

private:
    HttpResult execute(const Request &request);
    HttpResult attempt(const Request &request, bool *retry);

    HttpTimeouts m_timeouts;
    QByteArray m_authorization;
    std::function<bool()> m_cancelled;
    std::unique_ptr<HttpConnection> m_connection;
};
