/*
 * Runs a polling loop on its own thread. After a start delay it GETs the status end point, shows
 * each new info text through the view, and sets the shared completion event once the device
 * reports a finished flash. The HTTP client is created on first need and dropped after any
 * failure, so the next round builds a new connection. Interruption, which the destructor requests,
 * ends the loop at the next check or pause.
 */
#include "status_update.h"

#include <openssl/crypto.h>

#include "device_access.h"
#include "firmware_versions.h"
#include "interruptible_pause.h"
#include "sync_http_client.h"

#include <QDeadlineTimer>
#include <QJsonObject>

#include <memory>

TStatusUpdate::TStatusUpdate(UpdateView &view, ManualResetEvent &completion,
                             const UpdateTimings &timings, QObject *parent)
    : QThread(parent)
    , m_view(view)
    , m_completion(completion)
    , m_timings(timings)
{
}

TStatusUpdate::~TStatusUpdate()
{
    // The interruption request is made before waiting so that the loop and its pauses end;
    // otherwise the wait could block until the device reports completion.
    requestInterruption();
    wait();
}

bool TStatusUpdate::pause(int ms)
{
    return interruptiblePause(*this, ms);
}

void TStatusUpdate::run()
{
    poll();
    // OpenSSL's state of this thread goes with it (see TUpdateThread::run).
    OPENSSL_thread_stop();
}

void TStatusUpdate::poll()
{
    QString lastShown = initialMarker;
    if (!pause(m_timings.pollStartDelayMs))
        return;
    std::unique_ptr<SyncHttpClient> client;
    bool done = false;
    while (!done && !isInterruptionRequested()) {
        if (!client) {
            client = std::make_unique<SyncHttpClient>(DeviceAccess::httpTimeouts(m_timings));
            client->setBasicAuth(DeviceAccess::user, DeviceAccess::password);
            client->setCancelCheck([this] { return isInterruptionRequested(); });
        }
        const HttpResult answer = client->get(QUrl(EndPoint));
        bool failed = !answer.ok();
        bool isObject = false;
        const QJsonObject status = FirmwareVersions::parseObject(answer.body, &isObject);
        if (!failed && isObject) {
            const QJsonValue infoValue = status.value(QStringLiteral("info"));
            // A missing info field counts as a failed request and drops the client, while an empty
            // or "No info" text only waits for the next round.
            failed = infoValue.isUndefined();
            const QString info = infoValue.toString();
            if (failed || info.isEmpty() || info.contains(QLatin1String("No info"))) {
                // nothing to report yet
            } else if (info.contains(QLatin1String("Flash complete"))) {
                m_view.Diplay_Update(MessageStr + QStringLiteral("Update Microcontroller Complete"),
                                     Index_RichEdit);
                done = true;
            } else if (MessageStr + info != lastShown) {
                lastShown = MessageStr + info;
                m_view.Diplay_Update(lastShown, Index_RichEdit);
            }
        }
        if (failed)
            client.reset();
        if (!done)
            pause(m_timings.pollPauseMs);
    }
    client.reset();
    if (done)
        m_completion.set();
}
