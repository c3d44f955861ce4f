// Benchmark (not a test) of opening the REST client editor on a given
// HTTP_REST_Client.xml: the time from the start of the dialog's creation
// until it has painted its rules table with the file's data, offscreen, over
// a window already shown as the main window would be.
// scripts/bench-rest-client.py runs it beside `xmllint --noout` of the same
// file; build it with `cmake --build BUILD --target bench_rest_client_editor`.
//
//   bench_rest_client_editor FILE
//   bench_rest_client_editor --load FILE   (only the file's loader, no dialog)
//
// Prints one line: "open_ms=... cpu_ms=... create_ms=... shown_ms=... rss_before_kib=...
// rss_peak_kib=... clients=... first_path=...".

#include "app_context.h"
#include "http_rest_client.h"
#include "http_rest_client_dialog.h"
#include "message_sink.h"
#include "string_grid_view.h"
#include "string_table_model.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <ctime>

namespace {
double cpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// A line of /proc/self/status in KiB ("VmRSS", "VmHWM").
long statusKib(const char *key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray prefix = QByteArray(key) + ':';
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toLong();
    return -1;
}

// Ends the event loop once the watched widget has painted (after the paint,
// not inside it).
class PaintWatch : public QObject
{
public:
    using QObject::QObject;
    bool painted = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !painted) {
            painted = true;
            watched->removeEventFilter(this);
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
        return false;
    }
};
} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc == 3 && QByteArray(argv[1]) == "--load") {
        QElapsedTimer wall;
        wall.start();
        const double cpu0 = cpuMs();
        const HttpRestClientLoad load =
            Load_HTTP_REST_Client_Configuration(QString::fromLocal8Bit(argv[2]));
        std::printf("load_ms=%.1f cpu_ms=%.1f rss_peak_kib=%ld clients=%d error=%s\n",
                    double(wall.nsecsElapsed()) / 1e6, cpuMs() - cpu0, statusKib("VmHWM"),
                    int(load.config.Clients_List.size()), qPrintable(load.error));
        return 0;
    }
    if (argc != 2) {
        std::fprintf(stderr, "usage: bench_rest_client_editor [--load] HTTP_REST_Client.xml\n");
        return 2;
    }
    QTemporaryDir appDir;
    RecordingMessages messages;
    AppContext ctx(222, messages);
    ctx.start(appDir.path());
    const QString project = QStringLiteral("Bench");
    QDir().mkpath(ctx.workspace.projectFolder(project));
    ctx.workspace.activateProject(project);
    if (!QFile::copy(QString::fromLocal8Bit(argv[1]), ctx.workspace.File_HTTP_REST_Client)) {
        std::fprintf(stderr, "cannot copy %s\n", argv[1]);
        return 1;
    }
    // The editor is opened from the main window: a window is on screen
    // already, so Qt's one-time set-up (fonts, style) is done before the
    // timing starts.
    QWidget mainWindow;
    mainWindow.resize(400, 300);
    PaintWatch mainPainted;
    mainWindow.installEventFilter(&mainPainted);
    mainWindow.show();
    QTimer::singleShot(10000, &app, &QCoreApplication::quit);
    app.exec();
    const long rssBefore = statusKib("VmRSS");

    QElapsedTimer wall;
    wall.start();
    const double cpu0 = cpuMs();
    auto *dialog = new TFHTTPREST_Client(ctx, &mainWindow);
    const qint64 createdMs = wall.elapsed();
    auto *rules = dialog->findChild<StringGridView *>(QStringLiteral("ACG_Rules"));
    PaintWatch watch;
    rules->viewport()->installEventFilter(&watch);
    dialog->show();
    const qint64 shownMs = wall.elapsed();
    // A bound on the wait: a dialog that never paints is a failed run.
    QTimer::singleShot(60000, &app, &QCoreApplication::quit);
    app.exec();
    const double openMs = double(wall.nsecsElapsed()) / 1e6;
    const double cpu = cpuMs() - cpu0;

    if (!watch.painted || !messages.shown.isEmpty()) {
        std::fprintf(stderr, "the editor did not open cleanly: %s\n",
                     qPrintable(messages.texts().join(QLatin1Char('\n'))));
        return 1;
    }
    const StringTableModel *table = rules->tableModel();
    std::printf(
        "open_ms=%.1f cpu_ms=%.1f create_ms=%lld shown_ms=%lld rss_before_kib=%ld rss_peak_kib=%ld "
        "clients=%d first_path=%s\n",
        openMs, cpu, createdMs, shownMs, rssBefore, statusKib("VmHWM"),
        int(dialog->configuration().Clients_List.size()), qPrintable(table->cell(1, 4)));
    delete dialog;
    return 0;
}
