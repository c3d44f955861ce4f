#pragma once

#include <QString>
#include <QStringList>

// device_updater's command line:
//   device_updater [JOB_FILE]
//       the window; the job beside the program when none is named
//   device_updater --no-window [--download yes|no] [--json] JOB_FILE
//       the same update without a display, its log on standard output
// Exit codes as UpdateExit; 2 for a command line that is not one of these.
namespace UpdaterCommandLine {

// Whether the run is without a window: known before any application object
// exists (a window needs a display, a run without one must not ask for it).
bool wantsNoWindow(int argc, char **argv);

// For the window: -1 when the arguments are fine, otherwise the exit code
// after printing the help or the error.
int checkWindowArguments(const QStringList &arguments);

// Runs the job without a window; needs a QCoreApplication. Returns the exit
// code.
int runNoWindow(const QStringList &arguments);

QString helpText();

} // namespace UpdaterCommandLine
