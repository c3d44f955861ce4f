#include "version_check.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace VersionCheck {

int Conv_Version(const QString &text)
{
    const int blank = text.indexOf(QLatin1Char(' '));
    const QString version = (blank < 0 ? text : text.mid(blank + 1)).trimmed();
    // The number needs characters 1, 3, 4 and 5 ("1.000"); anything shorter
    // cannot be compared and counts as unknown.
    if (version.size() < 5)
        return -1;
    const QString digits = QString(version.at(0)) + version.at(2) + version.at(3) + version.at(4);
    for (const QChar c : digits)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
    return digits.toInt();
}

QString normaliseAnswer(const QString &answer)
{
    return answer.toUpper().trimmed();
}

bool isNewer(const QString &localVersion, const QString &answer)
{
    const QString normalised = normaliseAnswer(answer);
    if (normalised.isEmpty() || normalised == QLatin1String("VER. 0.000"))
        return false;
    const int local = Conv_Version(localVersion);
    const int server = Conv_Version(answer.trimmed());
    return local != -1 && server != -1 && local < server;
}

QUrl requestUrl(const QString &host, const QString &softwareCode)
{
    return QUrl(QStringLiteral("http://") + host
                + QStringLiteral("/home/download/GetversionSW.asp?nomesw=") + softwareCode);
}

QString fetchAnswer(const QUrl &url, int timeoutMs, bool *reached)
{
    if (reached)
        *reached = false;
    if (!url.isValid() || url.host().isEmpty())
        return QString();
    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    request.setRawHeader("Connection", "close");
    request.setTransferTimeout(timeoutMs);
    QNetworkReply *reply = manager.get(request);

    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, reply, &QNetworkReply::abort);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    limit.start(timeoutMs);
    // The user waits for the answer: the window repaints but takes no input.
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);

    QString answer;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() == QNetworkReply::NoError && status >= 200 && status < 300) {
        answer = QString::fromLatin1(reply->readAll());
        if (reached)
            *reached = true;
    }
    delete reply;
    return answer;
}

bool Check_Version(const QString &host, const QString &softwareCode, const QString &localVersion,
                   int timeoutMs)
{
    return isNewer(localVersion, fetchAnswer(requestUrl(host, softwareCode), timeoutMs));
}

Outcome checkForUpdate(const QString &host, const QString &softwareCode,
                       const QString &localVersion, int timeoutMs)
{
    bool reached = false;
    const QString answer = fetchAnswer(requestUrl(host, softwareCode), timeoutMs, &reached);
    if (!reached)
        return Outcome::NotReached;
    return isNewer(localVersion, answer) ? Outcome::Newer : Outcome::NotNewer;
}

} // namespace VersionCheck
