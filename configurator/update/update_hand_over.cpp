#include "update_hand_over.h"

#include "app_context.h"
#include "background_echo.h"
#include "microcontroller_job.h"
#include "send_ping.h"
#include "start_program.h"
#include "update_job_writer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QThread>

namespace {

// A device reached through a forwarded port ("A.B.C.D:PORT", as the command
// line allows) answers echo requests at its address.
QString echoAddress(const QString &device)
{
    const int colon = device.indexOf(QLatin1Char(':'));
    return colon > 0 ? device.left(colon) : device;
}

} // namespace

UpdateHandOver::UpdateHandOver(AppContext &ctx, EchoTransport &transport)
    : m_ctx(ctx)
    , m_transport(transport)
{
    startProgram = [this](const QString &program, const QStringList &arguments) {
        return Start_Program(program, arguments, false, m_ctx.timings.startProgramLimitMs,
                             m_ctx.timings.startProgramPollMs);
    };
}

QString UpdateHandOver::defaultUpdaterPath()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/device_updater");
}

UpdateHandOver::Result UpdateHandOver::run(const QString &ipAddress)
{
    // Without a project the job paths would point outside any project folder.
    if (!m_ctx.workspace.hasProject()) {
        m_ctx.messages->error(m_ctx.language.at(18));
        return Result::NoProject;
    }

    // What the device would receive is checked before anything is sent: an
    // empty image would be flashed as "Ok", and a project whose parameters
    // were never saved would push the defaults (another device address).
    const UpdateJobPaths jobPaths = UpdateJobPaths::fromWorkspace(m_ctx.workspace);
    const QFileInfo image(jobPaths.pathMaster + QLatin1Char('/')
                          + UpdateJobNames::firmwareImage(m_ctx.product.type()));
    if (!image.isFile() || image.size() == 0) {
        m_ctx.messages->error(
            QStringLiteral("The firmware image %1 is missing or empty: the update cannot start.")
                .arg(QDir::toNativeSeparators(image.filePath())));
        return Result::FirmwareMissing;
    }
    if (!QFileInfo::exists(m_ctx.workspace.File_ParGen)
        && !m_ctx.messages->askYesNo(
            QStringLiteral("The communication parameters of this project were never saved: the "
                           "device would receive the default values, its IP address included. "
                           "Send them anyway?")))
        return Result::Declined;

    // The requests run on a worker thread while idle() keeps the window alive.
    BackgroundEcho background(m_transport, [this] {
        if (idle)
            idle();
    });
    SendPing ping(idle ? static_cast<EchoTransport &>(background) : m_transport);
    ping.limits = pingLimits;
    ping.pause = [this](int ms) {
        if (idle)
            idle();
        QThread::msleep(ulong(ms));
    };
    const bool reached = ping.Send_Ping(echoAddress(ipAddress));
    m_pingRes = ping.ping_res;
    if (!reached) {
        ping.reportFailure(*m_ctx.messages, m_ctx.language);
        return Result::PingFailed;
    }

    // Saved to the settings file with the other settings when the program
    // closes.
    m_ctx.workspace.Last_IP_Address = ipAddress;

    const UpdateJobPaths paths = UpdateJobPaths::fromWorkspace(m_ctx.workspace);
    QString error;
    if (!MicrocontrollerJob::Compile_XML_Parameter_New_Boot(m_ctx.product, paths, ipAddress, &error)
        || !UpdateJobWriter::Compile_XML_Ethernet_Update_Sitara(m_ctx.product, paths, ipAddress,
                                                                &error)) {
        m_ctx.messages->error(error);
        return Result::WriteFailed;
    }

    // The updater is told where the job is, so it does not depend on
    // sharing a folder with the configurator.
    if (!startProgram(updaterPath, {paths.updateJobFile()})) {
        m_ctx.messages->error(QStringLiteral("Cannot start %1").arg(updaterPath));
        return Result::StartFailed;
    }
    return Result::Started;
}
