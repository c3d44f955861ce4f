#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// Runs the built configurator-cli and keeps what it printed.
struct CliRun {
    int exitCode = -1; // -1 when it crashed or did not end within a minute
    QString out;
    QString err;
};

inline CliRun runCli(const QStringList &args,
                     const QString &program = QStringLiteral(VELMOR_BINARY_DIR "/configurator-cli"))
{
    QProcess p;
    p.start(program, args);
    CliRun r;
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished(5000);
        return r;
    }
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}
