#include "icmp_echo.h"
#include "main_window.h"
#include "server_settings.h"

#include <QApplication>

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
    QApplication app(argc, argv);
    // Ties the window to the installed .desktop file and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("velmor-device-updater"));
    const ServerSettings servers =
        ServerSettings::loadBeside(QCoreApplication::applicationDirPath());
    auto echo = [] { return std::unique_ptr<EchoTransport>(std::make_unique<IcmpEcho>()); };
    auto *window = new TFMain(QCoreApplication::arguments(), servers, echo, UpdateTimings());
    window->show();
    app.exec();
    // Closing the window ends the program and with it any step still in
    // progress: a transfer or wait that does not stop in time is cut off.
    if (!window->stopWorkers(2000)) {
        std::fflush(stdout);
        std::_Exit(0);
    }
    delete window;
    return 0;
}
