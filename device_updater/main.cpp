#include "icmp_echo.h"
#include "main_window.h"
#include "server_settings.h"
#include "update_event.h"
#include "updater_command_line.h"

#include <QApplication>
#include <QTextStream>

#include <cstdio>
#include <cstdlib>

#include <malloc.h>

int main(int argc, char *argv[])
{
    // Transfer buffers (a few hundred KiB each, in three threads) are mapped
    // and given back when freed, rather than kept in per-thread heaps that
    // only grow: the program's memory stays flat and small.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    mallopt(M_ARENA_MAX, 2);
    if (UpdaterCommandLine::wantsNoWindow(argc, argv)) {
        QCoreApplication app(argc, argv);
        return UpdaterCommandLine::runNoWindow(QCoreApplication::arguments());
    }
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const int refused = UpdaterCommandLine::checkWindowArguments(arguments);
    if (refused >= 0)
        return refused;
    QApplication app(argc, argv);
    // Ties the window to the installed .desktop file and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("velmor-device-updater"));
    const ServerSettings servers =
        ServerSettings::loadBeside(QCoreApplication::applicationDirPath());
    QString warning;
    const UpdateTimings timings = UpdateTimings::fromEnvironment(&warning);
    if (!warning.isEmpty())
        QTextStream(stderr) << "warning: " << warning << "\n";
    auto echo = [] { return std::unique_ptr<EchoTransport>(std::make_unique<IcmpEcho>()); };
    auto *window = new TFMain(QCoreApplication::arguments(), servers, echo, timings);
    window->show();
    app.exec();
    // Closing the window ends the program and with it any step still in
    // progress: a transfer or wait that does not stop in time is cut off.
    if (!window->stopWorkers(timings.cancelWaitMs)) {
        std::fflush(stdout);
        std::_Exit(UpdateExit::Cancelled);
    }
    const int code = window->exitCode();
    delete window;
    return code;
}
