#pragma once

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
};
