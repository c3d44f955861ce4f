#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

class QIODevice;
class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;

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
    bool ok() const { return kind == Kind::Success; }
};

struct HttpTimeouts {
    int connectMs = 15000;
    int inactivityMs = 60000;
};

// Blocking HTTP(S) client for the updater's worker threads: each call runs
// its own event loop until the answer is complete. HTTPS is TLS 1.2 only
// without certificate verification (the gateways carry self-signed
// certificates); requests stay HTTP/1.1. Bodies are streamed from and to
// devices, never collected whole. Create and use it in one thread.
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
    // GET written block by block into sink, only when the answer is 2xx.
    HttpResult download(const QUrl &url, QIODevice &sink, const DownloadProgress &progress);
    // POST with the bytes of body as they are, the given Content-Type.
    HttpResult post(const QUrl &url, QIODevice &body, const QByteArray &contentType);
    // POST of multipart form data with one file part named partName.
    HttpResult postFile(const QUrl &url, const QString &partName, const QString &filePath,
                        const UploadProgress &progress);

private:
    QNetworkRequest request(const QUrl &url) const;
    HttpResult execute(QNetworkReply *reply, QIODevice *sink, const DownloadProgress &down,
                       const UploadProgress &up);

    HttpTimeouts m_timeouts;
    QByteArray m_authorization;
    std::function<bool()> m_cancelled;
    std::unique_ptr<QNetworkAccessManager> m_manager;
};
