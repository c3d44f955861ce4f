// Steps of the update sequence that prove the outcome: after the reboot the
// device must report the firmware that was uploaded, and after the
// configuration files it must still answer.
#include "update_thread.h"

#include "device_access.h"
#include "firmware_versions.h"

#include <QDeadlineTimer>
#include <QJsonObject>

// A device that answers echo requests again may still be starting its HTTPS
// service, and one that has taken a new network configuration may restart
// it: the state is asked for until it comes or the window has passed.
bool TUpdateThread::readStateWithin(QString *version, QString *model, QString *reason)
{
    const QDeadlineTimer window(m_timings.stateWindowMs);
    for (;;) {
        const HttpResult answer =
            device().get(DeviceAccess::deviceUrl(Ip_Device, QStringLiteral("/api/state")));
        if (isInterruptionRequested())
            return false;
        if (answer.ok()) {
            bool isObject = false;
            const QJsonObject state = FirmwareVersions::parseObject(answer.body, &isObject);
            if (isObject) {
                *version = state.value(QStringLiteral("version")).toString();
                *model = state.value(QStringLiteral("model")).toString();
                return true;
            }
            *reason = QStringLiteral("its state is not a JSON object");
        } else {
            *reason = answer.errorText;
            // The next attempt starts on a new connection.
            m_device.reset();
        }
        if (window.hasExpired() || !pause(m_timings.statePauseMs))
            return false;
    }
}

// The step's line ends in "Failed [why]" and the sequence stops there.
void TUpdateThread::failStep(const QString &prefix, const QString &why)
{
    rewrite(prefix + QStringLiteral("Failed [") + why + QLatin1Char(']'));
    abandon(prefix.chopped(3));
}

void TUpdateThread::verifyFirmware()
{
    const QString prefix = QStringLiteral("Verify Main Firmware on device %1...").arg(Ip_Device);
    newLine(prefix);
    QString version;
    QString model;
    QString reason;
    if (!readStateWithin(&version, &model, &reason)) {
        if (isInterruptionRequested())
            return;
        failStep(prefix,
                 QStringLiteral("the device does not answer after the reboot: %1").arg(reason));
        return;
    }
    m_versionAfter = version;
    // Configuration files written for the new firmware are not sent to a
    // device that does not run it.
    const QString expected = Last_Firm_Ver.version.trimmed();
    if (version.trimmed() != expected) {
        failStep(prefix, QStringLiteral("the device reports %1 after the reboot, expected %2")
                             .arg(version.trimmed(), expected));
        return;
    }
    if (model.trimmed() != m_deviceModel.trimmed()) {
        failStep(prefix, QStringLiteral("the device reports model %1 after the reboot, expected %2")
                             .arg(model.trimmed(), m_deviceModel.trimmed()));
        return;
    }
    rewrite(prefix + QStringLiteral("OK (version %1, model %2)").arg(version, model));
}

void TUpdateThread::checkDeviceAfterUpdate()
{
    const QString prefix = QStringLiteral("Check Device %1 after the Update...").arg(Ip_Device);
    newLine(prefix);
    QString version;
    QString model;
    QString reason;
    if (!readStateWithin(&version, &model, &reason)) {
        if (isInterruptionRequested())
            return;
        failStep(prefix, QStringLiteral("the device does not answer: %1").arg(reason));
        return;
    }
    m_versionAfter = version;
    rewrite(prefix + QStringLiteral("OK (version %1, model %2)").arg(version, model));
}
