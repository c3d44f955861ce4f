// The updater's readers, built apart from the configurator's: each program
// has headers of the same name (its "main_window.h").
#include "fuzz_input_file.h"
#include "fuzz_readers.h"

#include "firmware_versions.h"
#include "update_job_reader.h"

#include <QJsonObject>

namespace FuzzUpdaterReaders {

void updateJob(const QByteArray &input)
{
    UpdateJob job;
    QString error;
    UpdateJobReader::read(FuzzInput::asFile(input, "Ethernet_Update_Sitara.xml"), job, &error);
}

void versionList(const QByteArray &input)
{
    if (FirmwareVersions::isVersionList(input))
        FirmwareVersions::selectNewest(input);
}

// What the updater takes from the device's state and flashing answers.
void deviceState(const QByteArray &input)
{
    bool isObject = false;
    const QJsonObject state = FirmwareVersions::parseObject(input, &isObject);
    const QString version = state.value(QStringLiteral("version")).toString();
    const bool newer = FirmwareVersions::isNewer(version, QStringLiteral("1.2.3"))
                       || FirmwareVersions::isNewer(QStringLiteral("1.2.3"), version);
    const bool flashed =
        state.value(QStringLiteral("info")).toString().contains(QLatin1String("Flash complete"));
    static_cast<void>(newer || flashed);
}

} // namespace FuzzUpdaterReaders
