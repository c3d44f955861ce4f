#pragma once

#include "profinet_device.h"
#include "profinet_gsdml_folder.h"
#include "test_support.h"

#include <QFile>
#include <QFileInfo>
#include <QString>

#include <memory>

// Real vendor GSDML files kept with the tests, and a project folder with
// copies of them in its "GSDML" folder.
namespace ProfinetTestProject {

inline const char *reta = "GSDML-V2.0-ABBdrives-RETA02-20070621.xml";
inline const char *bosch = "GSDML-V2.1-Bosch Rexroth AG-011F-Indradrive_01V01-20110705.xml";
inline const char *desoutter = "GSDML-V2.2-DESOUTTER-PRT-20100408.xml";
inline const char *counter = "GSDML-V2.33-Conf#inspire-pnet-counter-20230105.xml";
inline const char *rtlabs = "GSDML-V2.35-rtlabs-IODevice-20200603.xml";

// The network's own samples live apart from the catalogue samples (whose
// folder other tests load whole); the counter is one of those.
inline QString sample(const QString &name)
{
    const QString own = TestSupport::dataPath(QStringLiteral("profinet/network_gsdml/") + name);
    return QFile::exists(own) ? own
                              : TestSupport::dataPath(QStringLiteral("profinet/gsdml/") + name);
}

// Copies a sample into project/GSDML; false when it cannot.
inline bool addCopy(const QString &project, const QString &name)
{
    QString copied;
    QString error;
    return ProfinetGsdmlFolder::copyIntoProject(project, sample(name), &copied, &error);
}

// A device of the access point whose Name TextId is `nameId` in `folder/file`.
inline std::unique_ptr<TPROFINET_Device> device(const QString &folder, const QString &file,
                                                const QString &nameId)
{
    auto gsdml = std::make_unique<TGSDML>();
    if (!gsdml->Decode_GSDML(folder + QLatin1Char('/'), file))
        return nullptr;
    auto d = std::make_unique<TPROFINET_Device>();
    d->FDeviceNameID = nameId;
    if (const TDeviceAccessPointItem *ap =
            gsdml->accessPoints().Get_DeviceAccessPointItemByID(nameId, QString(), *gsdml))
        d->FDeviceName = gsdml->GetString_ExternalTextList(ap->ModuleInfo.FName);
    d->SetGSDML(std::move(gsdml));
    d->ReadInfoFromGSDML();
    return d;
}

inline std::unique_ptr<TPROFINET_Device> sampleDevice(const QString &file, const QString &nameId)
{
    return device(QFileInfo(sample(file)).absolutePath(), file, nameId);
}

} // namespace ProfinetTestProject
