#pragma once

#include <QString>

// What a line of the update log says, read from its text: the step it
// belongs to and how it ended. The sequence's texts are fixed, so one table
// serves the window's log, the run without a window and its tests.
namespace UpdateLineSteps {

struct LineStep {
    QString step;      // "internet", "firmware", ...; empty when unknown
    bool opens = true; // the line announces a step that rewrites it with its outcome
};

// The step a log line belongs to, by the text it was first written with.
// The last line of the update ("... Update Finished", "... Update Failed:
// ...", "... Update Cancelled") belongs to "result".
LineStep stepOf(const QString &firstText);

// The state of a line that will not change any more: "failed" when the
// outcome after its "..." reports a failure, "skipped" when it reports a
// step left out, otherwise empty (the caller decides between "ok" and
// "info").
QString outcomeOf(const QString &text);

} // namespace UpdateLineSteps
