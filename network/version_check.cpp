#include "version_check.h"

#include "plain_http_get.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <atomic>
#include <memory>
#include <thread>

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

    // The request blocks, so it runs on its own thread while this one keeps
    // the window painted; the thread owns what it writes, so it may outlive
    // this call by the few milliseconds of its last wait.
    struct Pending {
        std::atomic<bool> done{false};
        PlainHttpGet::Answer answer;
    };
    const auto pending = std::make_shared<Pending>();
    std::thread([pending, url, timeoutMs] {
        pending->answer = PlainHttpGet::fetch(url, timeoutMs);
        pending->done.store(true, std::memory_order_release);
    }).detach();

    QElapsedTimer clock;
    clock.start();
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (pending->done.load(std::memory_order_acquire) || clock.elapsed() >= timeoutMs)
            loop.quit();
    });
    poll.start();
    // The user waits for the answer: the window repaints but takes no input.
    if (!pending->done.load(std::memory_order_acquire))
        loop.exec(QEventLoop::ExcludeUserInputEvents);

    if (!pending->done.load(std::memory_order_acquire) || !pending->answer.reached)
        return QString();
    if (reached)
        *reached = true;
    return QString::fromLatin1(pending->answer.body);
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
