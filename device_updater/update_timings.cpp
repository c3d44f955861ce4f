/*
 * Reads an optional wait scale from the environment and shortens the reboot, completion and state
 * waits by it. A missing variable leaves the defaults, and an invalid one leaves them too but
 * reports a warning.
 */
#include "update_timings.h"

#include <QtGlobal>

#include <cmath>

// Accepts only finite values with 0 < value <= 1, such as "0.5". Zero, negatives, values above 1
// and non-numbers are rejected, and *scale is left untouched.
bool UpdateTimings::parseWaitScale(const QString &text, double *scale)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value) || value <= 0.0 || value > 1.0)
        return false;
    *scale = value;
    return true;
}

UpdateTimings UpdateTimings::scaled(double scale) const
{
    // Rounds to the nearest millisecond with a floor of 1: 30000 ms at 0.001 gives 30, and 1 ms at
    // 0.1 gives 1. Only these four waits are scaled; every other timing is copied unchanged.
    const auto times = [scale](int ms) { return qMax(1, int(std::lround(ms * scale))); };
    UpdateTimings t = *this;
    t.rebootDelayMs = times(rebootDelayMs);
    t.rebootWindowMs = times(rebootWindowMs);
    t.completionWaitMs = times(completionWaitMs);
    t.stateWindowMs = times(stateWindowMs);
    return t;
}

UpdateTimings UpdateTimings::fromEnvironment(QString *warning)
{
    const UpdateTimings defaults;
    if (!qEnvironmentVariableIsSet(waitScaleVariable))
        return defaults;
    const QString text = qEnvironmentVariable(waitScaleVariable);
    double scale = 1.0;
    if (parseWaitScale(text, &scale))
        return defaults.scaled(scale);
    // The warning is optional, so a null pointer just drops the message.
    if (warning)
        *warning = QStringLiteral("%1=%2 ignored: a number greater than 0 and at most 1 expected")
                       .arg(QLatin1String(waitScaleVariable), text);
    return defaults;
}
