/*
 * Parses the updater's two command-line forms and, for the run without a window, carries the whole
 * update out itself. wantsNoWindow looks at the raw argv before any application object exists, and
 * the caller then takes one of two paths. checkWindowArguments only vets the window form and
 * leaves the run to the caller. runNoWindow needs a QCoreApplication already running. It checks
 * its options, reads the job file, gathers timings, servers, an echo factory and a cancel check,
 * and hands them to HeadlessUpdate::run. Every usage error prints the help to standard error and
 * returns UpdateExit::Usage.
 */
#include "updater_command_line.h"

#include "cancel_signals.h"
#include "headless_output.h"
#include "headless_update.h"
#include "icmp_echo.h"
#include "update_event.h"
#include "update_job_reader.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>

#include <cstring>

namespace UpdaterCommandLine {

namespace {

// Prints "error: ", the text, a blank line and the full help to standard error, and returns the
// usage exit code so callers can return it directly.
int usageError(const QString &text)
{
    QTextStream(stderr) << "error: " << text << "\n\n" << helpText();
    return UpdateExit::Usage;
}

} // namespace

QString helpText()
{
    return QStringLiteral(
        "Usage: device_updater [JOB_FILE]\n"
        "       device_updater --no-window [--download yes|no] [--json] JOB_FILE\n\n"
        "Updates a Velmor gateway as the update job says (by default the job\n"
        "Ethernet_Update_Sitara.xml beside the program).\n\n"
        "  --no-window       run without a display; the log goes to standard output\n"
        "  --download yes|no answer to the question whether to download a newer\n"
        "                    firmware (default: no)\n"
        "  --json            one JSON object per event instead of the log lines\n\n"
        "Exit codes: 0 updated and verified, 1 a step failed, 2 wrong command line,\n"
        "3 cancelled (SIGINT or SIGTERM without a window).\n");
}

// A plain strcmp because no Qt object exists yet. Only the exact argument "--no-window" counts, so
// "--no-window=1" does not. argv[0] is skipped.
bool wantsNoWindow(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--no-window") == 0)
            return true;
    return false;
}

int checkWindowArguments(const QStringList &arguments)
{
    // mid(1) drops the program name.
    const QStringList given = arguments.mid(1);
    // The loop stops at the first option it meets. So in "--help --bogus" the help is printed,
    // while in "--bogus --help" the unknown option is reported. Any argument starting with '-' is
    // taken as an option, so a job file name beginning with '-' cannot be given here.
    for (const QString &a : given) {
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            QTextStream(stdout) << helpText();
            return UpdateExit::Success;
        }
        if (a.startsWith(QLatin1Char('-')))
            return usageError(QStringLiteral("unknown option: %1").arg(a));
    }
    if (given.size() > 1)
        return usageError(QStringLiteral("one job file expected"));
    // Zero or one job file: the caller goes on and opens the window.
    return -1;
}

int runNoWindow(const QStringList &arguments)
{
    QCommandLineParser parser;
    const QCommandLineOption noWindow(QStringLiteral("no-window"));
    const QCommandLineOption download(QStringLiteral("download"), QString(),
                                      QStringLiteral("yes|no"));
    const QCommandLineOption json(QStringLiteral("json"));
    // Help is declared by hand rather than with addHelpOption, so that this program's own helpText
    // is what gets printed.
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    parser.addOptions({noWindow, download, json, help});
    parser.addPositionalArgument(QStringLiteral("JOB_FILE"), QString());
    // parse rather than process, so that an unknown option or a missing value comes back as error
    // text instead of ending the program.
    if (!parser.parse(arguments))
        return usageError(parser.errorText());
    if (parser.isSet(help)) {
        QTextStream(stdout) << helpText();
        return UpdateExit::Success;
    }
    if (parser.positionalArguments().size() != 1)
        return usageError(QStringLiteral("--no-window needs one job file"));
    // NotGiven is passed on unchanged when --download is absent; HeadlessOutput decides what that
    // means.
    HeadlessOutput::Download answer = HeadlessOutput::Download::NotGiven;
    if (parser.isSet(download)) {
        const QString value = parser.value(download);
        if (value != QLatin1String("yes") && value != QLatin1String("no"))
            return usageError(QStringLiteral("--download takes yes or no"));
        answer = value == QLatin1String("yes") ? HeadlessOutput::Download::Yes
                                               : HeadlessOutput::Download::No;
    }

    // Lives on this stack frame for the whole run, because the cancelRequested lambda below
    // captures it by reference and is only called inside HeadlessUpdate::run.
    CancelSignals cancelSignals;
    HeadlessOutput output(
        parser.isSet(json) ? HeadlessOutput::Format::Json : HeadlessOutput::Format::Lines, answer);
    const QString path = parser.positionalArguments().first();
    UpdateJob job;
    QString error;
    // An unreadable job is reported as a failed "jobs" step. When the reader gives no reason, the
    // not-found text with the path is used. The run then ends at once with the failure code.
    if (!UpdateJobReader::read(path, job, &error)) {
        output.step(QStringLiteral("jobs"), QStringLiteral("failed"),
                    error.isEmpty() ? QStringLiteral("Job file not found: %1").arg(path) : error);
        return output.finishEarly(UpdateExit::Failed, {QStringLiteral("Read Update Job")});
    }
    QString warning;
    HeadlessUpdate::Setup setup;
    // A bad scale value only produces a warning; the run goes on with the timings fromEnvironment
    // returns.
    setup.timings = UpdateTimings::fromEnvironment(&warning);
    if (!warning.isEmpty())
        QTextStream(stderr) << "warning: " << warning << "\n";
    // Relies on the QCoreApplication for the program's folder.
    setup.servers = ServerSettings::loadBeside(QCoreApplication::applicationDirPath());
    // A factory, so each call makes a fresh IcmpEcho with its own socket and identifier.
    setup.echo = [] { return std::unique_ptr<EchoTransport>(std::make_unique<IcmpEcho>()); };
    setup.cancelRequested = [&cancelSignals] { return cancelSignals.requested(); };
    return HeadlessUpdate::run(job, setup, output);
}

} // namespace UpdaterCommandLine
