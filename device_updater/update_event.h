#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Exit codes of an update run, the same for device_updater and
// configurator-cli update.
namespace UpdateExit {
constexpr int Success = 0;   // every step went through and the result was verified
constexpr int Failed = 1;    // a step failed
constexpr int Usage = 2;     // the command line is wrong
constexpr int Cancelled = 3; // the user or a signal cancelled it
} // namespace UpdateExit

// How an update ended, for the last event of a run without a window.
struct UpdateOutcome {
    int exitCode = UpdateExit::Success;
    QStringList failedSteps; // as the last line names them
    QString model;           // the device's model, as read before the update
    QString versionBefore;   // the device's firmware version before the update
    QString versionAfter;    // read after the update; empty when not read
    bool firmwareUploaded = false;
    struct ConfigurationFile {
        QString description;
        QString file;
        QString state; // "ok", "failed" or "skipped"
    };
    QList<ConfigurationFile> configurationFiles;
};

// One thing that happened in an update, as a program reading the run sees
// it: a step ("internet", "firmware", ...), its state ("started",
// "progress", "ok", "failed", "skipped", "info"), the log line as the window
// shows it and, for a transfer's progress, the percentage. The last event of
// a run has the step "result", the state "finished", "failed" or
// "cancelled" and the outcome.
struct UpdateEvent {
    QString step;
    QString state;
    QString text;
    int percent = -1; // -1: none
    const UpdateOutcome *outcome = nullptr;
};
