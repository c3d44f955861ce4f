#include "start_program.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QThread>

bool Start_Program(const QString &NomeSW, const QStringList &Parameter, bool tipo, int limitMs,
                   int pollMs)
{
    // "tipo" asks for the started program's console window to be hidden; a
    // program started here has no console window, so there is nothing to do.
    Q_UNUSED(tipo);
    auto *process = new QProcess;
    process->setProgram(NomeSW);
    process->setArguments(Parameter);
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->start();
    if (!process->waitForStarted(5000)) {
        delete process;
        return false;
    }
    QElapsedTimer clock;
    clock.start();
    while (process->state() != QProcess::NotRunning && clock.elapsed() < limitMs) {
        process->waitForFinished(pollMs);
        // Windows keep repainting, but no click reaches them while the
        // other program runs (the caller waits for it to end).
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    if (process->state() == QProcess::NotRunning) {
        delete process;
    } else {
        // Still running after the limit: let it go on without us.
        process->closeReadChannel(QProcess::StandardOutput);
        QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
    }
    return true;
}
