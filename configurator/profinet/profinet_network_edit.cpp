/*
 * Edits a network's devices on disk and in memory: an overwrite that first preserves an unreadable
 * old file, and adding a catalogue device after copying its GSDML file into the project.
 */
#include "gsdml_document.h"
#include "profinet_gsdml_folder.h"
#include "profinet_network.h"
#include "safe_file.h"

bool TPROFINET_Network::saveOver(const QString &path, bool oldUnreadable, QString *error) const
{
    // The old bytes go to "<path>.unreadable" before being overwritten.
    if (oldUnreadable) {
        const QString kept = path + QStringLiteral(".unreadable");
        QByteArray old;
        QString reason;
        // Only a failed write stops the save; if the old file cannot be read now, nothing is kept
        // and the save goes ahead.
        if (SafeFile::readProjectFile(path, &old, &reason)
            && !SafeFile::write(kept, old, &reason)) {
            if (error)
                *error = QStringLiteral("Cannot write %1: %2").arg(kept, reason);
            return false;
        }
    }
    return save(path, error);
}

bool TPROFINET_Network::addFromCatalogue(const QString &projectFolder,
                                         const ProfinetCatalogueChoice &choice, QString *error)
{
    QString copied;
    // The device is decoded from the project's copy, not from the catalogue path, so the network
    // refers only to files inside the project.
    if (!ProfinetGsdmlFolder::copyIntoProject(projectFolder, choice.gsdmlPath, &copied, error))
        return false;
    auto gsdml = std::make_unique<TGSDML>();
    if (!gsdml->Decode_GSDML(ProfinetGsdmlFolder::folder(projectFolder) + QLatin1Char('/'),
                             copied)) {
        if (error)
            *error = QStringLiteral("Cannot use %1: %2").arg(copied, gsdml->DecodeError());
        return false;
    }
    auto device = std::make_unique<TPROFINET_Device>();
    device->FDeviceNameID = choice.deviceNameId;
    device->FDeviceName = choice.deviceName;
    device->FDeviceCategoryRef = choice.categoryRef;
    device->SetGSDML(std::move(gsdml));
    device->ReadInfoFromGSDML();
    // New devices go to the end of the list.
    List_PROFINET_Device.push_back(std::move(device));
    return true;
}
