// configurator-cli update: the whole Update Device flow without a display,
// in the button's order and with its checks: the editors' OK checks on the
// saved files, the compile, the reachability check and the two job files
// (the update dialog's hand-over), then the updater's sequence run in this
// process. The log lines are the window's; --json makes them events.
#include "app_context.h"
#include "cancel_signals.h"
#include "cli_command.h"
#include "cli_device_address.h"
#include "cli_support.h"
#include "device_compiler.h"
#include "headless_output.h"
#include "headless_update.h"
#include "icmp_echo.h"
#include "project_checks.h"
#include "update_hand_over.h"
#include "update_job_reader.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

namespace {

const QString ipOption = QStringLiteral("ip");
const QString appDirOption = QStringLiteral("app-dir");
const QString downloadOption = QStringLiteral("download");
const QString jsonOption = QStringLiteral("json");

// Nobody can answer a question here: every one is declined, and what would
// have been shown is kept for the log.
class DecliningMessages : public MessageSink
{
public:
    // Records every text and answers Ok only when Ok is the sole button. Any question with a
    // choice gets No, so each of the hand-over's questions is declined. The title is ignored.
    Answer show(Icon, Buttons buttons, const QString &text, const QString &) override
    {
        texts.append(text);
        return buttons == Buttons::Ok ? Answer::Ok : Answer::No;
    }
    // An empty string when nothing was shown, so a failed step with no message logs "Failed []".
    QString last() const { return texts.isEmpty() ? QString() : texts.last(); }
    QStringList texts;
};

// Announces the reachability check when its first request goes out.
class AnnouncedEcho : public EchoTransport
{
public:
    // Wraps a transport and calls announce on the first echo only. The ping step's "started" line
    // therefore appears only when a request is really sent; a hand-over that fails before pinging
    // logs no ping start.
    AnnouncedEcho(EchoTransport &echo, std::function<void()> announce)
        : m_echo(echo)
        , m_announce(std::move(announce))
    {
    }
    int echo(const QString &address, const QByteArray &payload, int timeoutMs) override
    {
        // Cleared after the first call so that later echoes, such as retries, do not log the line
        // again.
        if (m_announce) {
            m_announce();
            m_announce = nullptr;
        }
        return m_echo.echo(address, payload, timeoutMs);
    }

private:
    EchoTransport &m_echo;
    std::function<void()> m_announce;
};

void declare(QCommandLineParser &parser)
{
    CliSupport::addProductOption(parser);
    parser.addOption(QCommandLineOption(
        ipOption, QStringLiteral("The device's IPv4 address, and its HTTPS port when not 443."),
        QStringLiteral("ADDRESS[:PORT]")));
    parser.addOption(QCommandLineOption(
        appDirOption,
        QStringLiteral("Program folder: MASTER images, servers.ini, the update job "
                       "(default: this program's)."),
        QStringLiteral("DIR")));
    parser.addOption(QCommandLineOption(
        downloadOption,
        QStringLiteral("Answer to the question whether to download a newer main firmware "
                       "(default: no)."),
        QStringLiteral("yes|no")));
    parser.addOption(
        QCommandLineOption(jsonOption, QStringLiteral("One JSON object per event on stdout.")));
    CliSupport::addProjectFolderArgument(parser);
}

struct Line {
    QString step;
    QString prefix; // "Check Project Files..."
    // prefix ends in "...", which chopped(3) removes: "Check Project Files..." becomes "Check
    // Project Files", the name given to finishEarly when the step fails.
    QString name() const { return prefix.chopped(3); }
};

// The command's own steps, before the updater's sequence. Returns -1 when
// they went through (jobFile then names the update job), else the exit code.
int prepare(const ProductIdentity &product, const QString &projectDir, const QString &appDir,
            const QString &device, const CancelSignals &cancel, HeadlessOutput &out,
            QString *jobFile, ServerSettings *servers)
{
    // Logs the step as failed with the reason in brackets, e.g. "Compile Device Files...Failed
    // [reason]", then ends the run naming that step. finishEarly's code is what prepare returns.
    const auto failed = [&out](const Line &line, const QString &reason) {
        out.step(line.step, QStringLiteral("failed"),
                 line.prefix + QStringLiteral("Failed [%1]").arg(reason));
        return out.finishEarly(UpdateExit::Failed, {line.name()});
    };
    // -1 while no cancel was requested. Callers that see a value of 0 or above return
    // UpdateExit::Cancelled.
    const auto cancelled = [&] {
        return cancel.requested() ? out.finishEarly(UpdateExit::Cancelled, {}) : -1;
    };

    const Line check{QStringLiteral("check"), QStringLiteral("Check Project Files...")};
    out.step(check.step, QStringLiteral("started"), check.prefix);
    QStringList refused;
    // Only Refused files stop the update. A NotSaved file passes here, and all refusals are joined
    // with "; " into one reason, so the log lists every refused file, not just the first.
    for (const ProjectCheck &c : runProjectChecks(product, projectDir))
        if (c.state == ProjectCheck::Refused)
            refused.append(c.name + QStringLiteral(": ") + c.message);
    if (!refused.isEmpty())
        return failed(check, refused.join(QStringLiteral("; ")));
    out.step(check.step, QStringLiteral("ok"), check.prefix + QStringLiteral("OK"));
    if (cancelled() >= 0)
        return UpdateExit::Cancelled;

    const Line compile{QStringLiteral("compile"), QStringLiteral("Compile Device Files...")};
    out.step(compile.step, QStringLiteral("started"), compile.prefix);
    DecliningMessages messages;
    // The context gets the declining sink, so any question asked during the compile and the
    // hand-over is answered No and its text kept.
    AppContext ctx(product.type(), messages);
    const CompileResult compiled =
        Compile_Device_Files({product, projectDir, ctx.language, &messages});
    // When the compiler gives no message, the texts it would have shown become the reason instead.
    if (!compiled.ok)
        return failed(compile, compiled.message.isEmpty()
                                   ? messages.texts.join(QStringLiteral("; "))
                                   : compiled.message);
    out.step(compile.step, QStringLiteral("ok"),
             compile.prefix + QStringLiteral("OK (%1 files)").arg(compiled.written.size()));
    if (cancelled() >= 0)
        return UpdateExit::Cancelled;

    // The update dialog's hand-over, with this process as the updater.
    ctx.workspace.Path_App = appDir;
    ctx.workspace.Path_Master = appDir + QStringLiteral("/MASTER");
    ctx.workspace.Path_Project = projectDir;
    ctx.workspace.Set_Files();
    ctx.servers = ServerSettings::loadBeside(appDir);
    *servers = ctx.servers;
    const Line ping{QStringLiteral("ping"),
                    QStringLiteral("Ping Device %1...").arg(CliDeviceAddress::host(device))};
    const Line jobs{QStringLiteral("jobs"), QStringLiteral("Write Update Jobs...")};
    IcmpEcho icmp;
    AnnouncedEcho echo(icmp, [&] { out.step(ping.step, QStringLiteral("started"), ping.prefix); });
    UpdateHandOver handOver(ctx, echo);
    // Replaces launching the updater. The job file path it would have passed as first argument is
    // kept in jobFile and success is reported, so the update continues in this process.
    handOver.startProgram = [jobFile](const QString &, const QStringList &arguments) {
        *jobFile = arguments.value(0);
        return true;
    };
    const UpdateHandOver::Result result = handOver.run(device);
    // Each failure is logged on the step it belongs to. A write or start failure follows a
    // successful ping, so ping is logged OK first. The other failures are logged on the jobs step
    // with no ping result.
    switch (result) {
    case UpdateHandOver::Result::PingFailed: return failed(ping, messages.last());
    case UpdateHandOver::Result::WriteFailed:
    case UpdateHandOver::Result::StartFailed:
        out.step(ping.step, QStringLiteral("ok"), ping.prefix + QStringLiteral("OK"));
        return failed(jobs, messages.last());
    case UpdateHandOver::Result::NoProject:
    case UpdateHandOver::Result::FirmwareMissing:
    case UpdateHandOver::Result::Declined: return failed(jobs, messages.last());
    case UpdateHandOver::Result::Started: break;
    }
    out.step(ping.step, QStringLiteral("ok"), ping.prefix + QStringLiteral("OK"));
    out.step(jobs.step, QStringLiteral("ok"),
             jobs.prefix + QStringLiteral("OK (%1)").arg(QDir::toNativeSeparators(*jobFile)));
    // -1 when no cancel came, so run goes on to read the job; otherwise a finished exit code.
    return cancelled();
}

int run(const QCommandLineParser &parser)
{
    ProductIdentity product;
    if (!CliSupport::readProduct(parser, &product))
        return CliSupport::usage(parser, {});
    const QString device = parser.value(ipOption);
    if (device.isEmpty())
        return CliSupport::usage(parser, QStringLiteral("--ip ADDRESS[:PORT] is required"));
    QString problem;
    // Checked before any step output, so a malformed address is a usage error, not a failed
    // update.
    if (!CliDeviceAddress::check(device, &problem))
        return CliSupport::usage(parser, problem);
    if (parser.positionalArguments().size() != 1)
        return CliSupport::usage(parser, QStringLiteral("one project folder expected"));
    // Without --download the answer stays NotGiven, which HeadlessOutput keeps apart from an
    // explicit no.
    HeadlessOutput::Download download = HeadlessOutput::Download::NotGiven;
    if (parser.isSet(downloadOption)) {
        const QString answer = parser.value(downloadOption);
        if (answer != QLatin1String("yes") && answer != QLatin1String("no"))
            return CliSupport::usage(parser, QStringLiteral("--download takes yes or no"));
        download = answer == QLatin1String("yes") ? HeadlessOutput::Download::Yes
                                                  : HeadlessOutput::Download::No;
    }
    HeadlessOutput out(parser.isSet(jsonOption) ? HeadlessOutput::Format::Json
                                                : HeadlessOutput::Format::Lines,
                       download);
    QString projectDir;
    // From here on, failures go through finishEarly like the later steps, in the format chosen
    // with --json.
    if (!CliSupport::readProjectFolder(parser.positionalArguments().first(), &projectDir))
        return out.finishEarly(UpdateExit::Failed, {QStringLiteral("Project Folder")});
    // cleanPath removes a trailing separator, so appending "/MASTER" in prepare gives one
    // separator, not two.
    const QString appDir = QDir::cleanPath(QFileInfo(parser.isSet(appDirOption)
                                                         ? parser.value(appDirOption)
                                                         : QCoreApplication::applicationDirPath())
                                               .absoluteFilePath());
    QString warning;
    HeadlessUpdate::Setup setup;
    // A bad environment setting only warns on stderr; the timings returned are used anyway.
    setup.timings = UpdateTimings::fromEnvironment(&warning);
    if (!warning.isEmpty())
        QTextStream(stderr) << "warning: " << warning << "\n";

    // From here a signal cancels the update instead of ending the process.
    CancelSignals cancel;
    QString jobFile;
    const int prepared =
        prepare(product, projectDir, appDir, device, cancel, out, &jobFile, &setup.servers);
    // prepare returns -1 on success, so any value of 0 or above is a finished exit code.
    if (prepared >= 0)
        return prepared;
    UpdateJob job;
    QString error;
    // The job is read back from the file the hand-over wrote, so the sequence runs on what a
    // separate updater would have read.
    if (!UpdateJobReader::read(jobFile, job, &error)) {
        out.step(QStringLiteral("jobs"), QStringLiteral("failed"), error);
        return out.finishEarly(UpdateExit::Failed, {QStringLiteral("Read Update Job")});
    }
    // Each call makes a new IcmpEcho, so the sequence does not reuse the transport of the
    // hand-over's ping.
    setup.echo = [] { return std::unique_ptr<EchoTransport>(std::make_unique<IcmpEcho>()); };
    // cancel is captured by reference; it stays valid because run waits for HeadlessUpdate::run to
    // return before cancel goes out of scope.
    setup.cancelRequested = [&cancel] { return cancel.requested(); };
    return HeadlessUpdate::run(job, setup, out);
}

const CliCommand reg({"update",
                      "Updates a gateway without a display: checks, compile, jobs, ping and the "
                      "updater's sequence, verified.",
                      declare, run});

} // namespace
