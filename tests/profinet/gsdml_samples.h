#pragma once

#include <QDir>
#include <QString>

// The folder of real vendor GSDML files shared beside the checkout (or named
// by VELMOR_GSDML_SAMPLES); empty when this machine has none.
inline QString gsdmlSamplesFolder()
{
    const QString fromEnv = qEnvironmentVariable("VELMOR_GSDML_SAMPLES");
    if (!fromEnv.isEmpty())
        return fromEnv;
    // A checkout in /work/main or in a worktree /work/wt/NAME.
    for (const char *relative : {"/../shared/gsdml/samples", "/../../shared/gsdml/samples"}) {
        const QString path = QDir::cleanPath(QStringLiteral(VELMOR_SOURCE_DIR) + relative);
        if (QDir(path).exists())
            return path;
    }
    return QString();
}
