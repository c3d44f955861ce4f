#pragma once

#include "send_ping.h"

#include <QString>
#include <QStringList>

#include <functional>

struct AppContext;
class EchoTransport;

// What the update dialog's Execute button does, without widgets: check that
// the device answers, remember the address, write the microcontroller job and
// the update job, then start device_updater with the update job and wait for
// it. Every failure is shown through the context's messages and stops the
// hand-over before the updater starts.
class UpdateHandOver
{
public:
    enum class Result {
        NoProject,
        FirmwareMissing, // the image the device needs is not in MASTER, or empty
        Declined,        // the user chose not to send parameters never saved
        PingFailed,
        WriteFailed,
        StartFailed,
        Started
    };

    UpdateHandOver(AppContext &ctx, EchoTransport &transport);

    // The updater beside the configurator:
    // QCoreApplication::applicationDirPath() + "/device_updater".
    static QString defaultUpdaterPath();
    QString updaterPath = defaultUpdaterPath();

    // Called while the check waits for the device, so the window keeps
    // processing its events.
    std::function<void()> idle;

    // Starts the program and waits for it (Start_Program with the context's
    // time limits unless a test replaces it); false when it could not start.
    std::function<bool(const QString &program, const QStringList &arguments)> startProgram;

    // Time-outs of the reachability check (tests shorten them).
    SendPing::Limits pingLimits;

    Result run(const QString &ipAddress);

    // ping_res of the last check, for the dialog and tests.
    int lastPingRes() const { return m_pingRes; }

private:
    AppContext &m_ctx;
    EchoTransport &m_transport;
    int m_pingRes = 0;
};
