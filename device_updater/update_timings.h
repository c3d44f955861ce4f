#pragma once

#include <QString>

// Every wait of the updater in one place. The defaults are the program's;
// tests shorten them.
struct UpdateTimings {
    // Internet check: reply time-out of the echo request.
    int internetReplyTimeoutMs = 1000;
    // Wait for the device to report that its microcontroller is flashed.
    int completionWaitMs = 120000;
    // Reboot wait after the main firmware: first pause, then echo requests
    // for at most rebootWindowMs, each with its reply time-out and a pause.
    int rebootDelayMs = 10000;
    int rebootWindowMs = 40000;
    int rebootReplyTimeoutMs = 200;
    int rebootPingPauseMs = 300;
    // Pause after each configuration file, so the device can apply it.
    int configurationPauseMs = 500;
    // Status poller: pause before the first request and between requests
    // (so the device is not flooded while it flashes).
    int pollStartDelayMs = 200;
    int pollPauseMs = 500;
    // HTTP: time allowed to connect (TCP and TLS, until the request is on its
    // way) and longest silence of a running transfer in either direction.
    int connectTimeoutMs = 15000;
    int inactivityTimeoutMs = 60000;
    // Pause after "... Update Finished".
    int finishPauseMs = 100;
    // After the reboot and after the configuration files: how long the
    // device may take to answer its state again (it may answer echo requests
    // before its HTTPS service is back), and the pause between attempts.
    int stateWindowMs = 60000;
    int statePauseMs = 500;
    // How long a cancelled update may take to stop its current step before
    // the program ends anyway.
    int cancelWaitMs = 2000;

    // The environment variable that shortens the long waits (the reboot
    // delay and ping window, the microcontroller wait, the state window) for
    // rehearsals against a simulated gateway: a number in (0, 1].
    static constexpr const char *waitScaleVariable = "VELMOR_UPDATE_WAIT_SCALE";
    // The scale written in text; false when it is not a number in (0, 1].
    static bool parseWaitScale(const QString &text, double *scale);
    // These timings with the long waits multiplied by scale.
    UpdateTimings scaled(double scale) const;
    // The program's timings, scaled when the variable is set. A value that
    // is not a number in (0, 1] is ignored and *warning says so.
    static UpdateTimings fromEnvironment(QString *warning = nullptr);
};
