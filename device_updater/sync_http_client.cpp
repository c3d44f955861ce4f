#include "sync_http_client.h"

#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSslConfiguration>
#include <QTimer>

namespace {

// Small answers (state, version lists, error pages) are kept in memory; a
// server that sends more than this is cut off rather than filling memory.
constexpr qint64 maxBodyInMemory = 16 * 1024 * 1024;

bool isSocketError(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TimeoutError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError: return true;
    default: return false;
    }
}

enum class Stop { None, ConnectTimeout, ReadTimeout, Cancelled, WriteFailed, TooLarge };

} // namespace

SyncHttpClient::SyncHttpClient(const HttpTimeouts &timeouts)
    : m_timeouts(timeouts)
    , m_manager(std::make_unique<QNetworkAccessManager>())
{
    m_manager->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

SyncHttpClient::~SyncHttpClient() = default;

void SyncHttpClient::setBasicAuth(const QString &user, const QString &password)
{
    m_authorization = "Basic " + (user + QLatin1Char(':') + password).toUtf8().toBase64();
}

void SyncHttpClient::setCancelCheck(std::function<bool()> cancelled)
{
    m_cancelled = std::move(cancelled);
}

QNetworkRequest SyncHttpClient::request(const QUrl &url) const
{
    QNetworkRequest req(url);
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setProtocol(QSsl::TlsV1_2);
    tls.setPeerVerifyMode(QSslSocket::VerifyNone);
    req.setSslConfiguration(tls);
    req.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    req.setRawHeader("Connection", "keep-alive");
    if (!m_authorization.isEmpty())
        req.setRawHeader("Authorization", m_authorization);
    return req;
}

HttpResult SyncHttpClient::get(const QUrl &url)
{
    return execute(m_manager->get(request(url)), nullptr, {}, {});
}

HttpResult SyncHttpClient::download(const QUrl &url, QIODevice &sink,
                                    const DownloadProgress &progress)
{
    return execute(m_manager->get(request(url)), &sink, progress, {});
}

HttpResult SyncHttpClient::post(const QUrl &url, QIODevice &body, const QByteArray &contentType)
{
    QNetworkRequest req = request(url);
    req.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
    return execute(m_manager->post(req, &body), nullptr, {}, {});
}

HttpResult SyncHttpClient::postFile(const QUrl &url, const QString &partName,
                                    const QString &filePath, const UploadProgress &progress)
{
    auto multiPart = std::make_unique<QHttpMultiPart>(QHttpMultiPart::FormDataType);
    auto *file = new QFile(filePath, multiPart.get());
    if (!file->open(QIODevice::ReadOnly)) {
        HttpResult failed;
        failed.errorText = file->errorString();
        return failed;
    }
    QString fileName = QFileInfo(filePath).fileName();
    fileName.replace(QLatin1Char('"'), QLatin1Char('_'));
    QHttpPart part;
    part.setHeader(
        QNetworkRequest::ContentDispositionHeader,
        QStringLiteral("form-data; name=\"%1\"; filename=\"%2\"").arg(partName, fileName));
    part.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/octet-stream"));
    part.setBodyDevice(file);
    multiPart->append(part);
    // The reply is deleted inside execute(), before the multipart body.
    return execute(m_manager->post(request(url), multiPart.get()), nullptr, {}, progress);
}

HttpResult SyncHttpClient::execute(QNetworkReply *reply, QIODevice *sink,
                                   const DownloadProgress &down, const UploadProgress &up)
{
    const std::unique_ptr<QNetworkReply> owner(reply);
    reply->setReadBufferSize(4 * 1024 * 1024);
    QEventLoop loop;
    Stop stop = Stop::None;
    bool connected = false;
    qint64 received = 0;
    QByteArray body;
    QString writeError;

    QTimer silence;
    silence.setSingleShot(true);
    const auto activity = [&] {
        connected = true;
        silence.start(m_timeouts.inactivityMs);
    };
    const auto halt = [&](Stop why) {
        if (stop == Stop::None)
            stop = why;
        reply->abort();
    };
    QObject::connect(&silence, &QTimer::timeout, &loop,
                     [&] { halt(connected ? Stop::ReadTimeout : Stop::ConnectTimeout); });
    QObject::connect(reply, &QNetworkReply::encrypted, &loop, activity);
    QObject::connect(reply, &QNetworkReply::requestSent, &loop, activity);
    QObject::connect(reply, &QNetworkReply::metaDataChanged, &loop, activity);
    QObject::connect(reply, &QNetworkReply::uploadProgress, &loop, [&](qint64 sent, qint64 total) {
        activity();
        if (up && sent > 0)
            up(sent, total);
    });
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, [&] {
        activity();
        const QByteArray block = reply->readAll();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (sink && status >= 200 && status < 300) {
            if (sink->write(block) != block.size()) {
                writeError = sink->errorString();
                halt(Stop::WriteFailed);
                return;
            }
            received += block.size();
            if (down) {
                const bool chunked =
                    reply->rawHeader("Transfer-Encoding").toLower().contains("chunked");
                const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
                down(received, length.isValid() ? length.toLongLong() : -1, chunked);
            }
        } else if (body.size() + block.size() <= maxBodyInMemory) {
            body += block;
        } else {
            halt(Stop::TooLarge);
        }
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer cancelPoll;
    if (m_cancelled) {
        QObject::connect(&cancelPoll, &QTimer::timeout, &loop, [&] {
            if (m_cancelled())
                halt(Stop::Cancelled);
        });
        cancelPoll.start(50);
    }
    silence.start(m_timeouts.connectMs);
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    silence.stop();
    cancelPoll.stop();
    if (stop == Stop::None && reply->bytesAvailable() > 0)
        body += reply->readAll();

    HttpResult result;
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result.body = body;
    switch (stop) {
    case Stop::ConnectTimeout:
        result.kind = HttpResult::Kind::Socket;
        result.errorText = QStringLiteral("Connect timed out.");
        return result;
    case Stop::ReadTimeout:
        result.kind = HttpResult::Kind::Socket;
        result.errorText = QStringLiteral("Read timed out.");
        return result;
    case Stop::Cancelled: result.errorText = QStringLiteral("Operation cancelled"); return result;
    case Stop::WriteFailed:
        result.errorText = QStringLiteral("Could not write the file: ") + writeError;
        return result;
    case Stop::TooLarge: result.errorText = QStringLiteral("Answer too large"); return result;
    case Stop::None: break;
    }
    if (result.status >= 200 && result.status < 300 && reply->error() == QNetworkReply::NoError) {
        result.kind = HttpResult::Kind::Success;
    } else if (result.status > 0 && (result.status < 200 || result.status >= 300)) {
        result.kind = HttpResult::Kind::HttpStatus;
        const QString reason =
            reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
        result.errorText = QStringLiteral("HTTP/1.1 %1 %2").arg(result.status).arg(reason);
    } else {
        result.kind =
            isSocketError(reply->error()) ? HttpResult::Kind::Socket : HttpResult::Kind::Other;
        result.errorText = reply->errorString();
    }
    return result;
}
