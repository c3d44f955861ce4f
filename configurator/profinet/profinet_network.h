#pragma once

#include "gsdml_xml_node.h"
#include "profinet_device.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// The PROFINET network of a project, "PROFINET_Master_Network.xml": the IO
// devices with the user's choices. Slots, modules, submodules and parameters
// always come from each device's GSDML copy in the project's "GSDML" folder;
// the file keeps only what the user chose. A device whose copy is missing or
// does not decode is not dropped: its element is kept and written back as it
// was, at its place among the devices, and the load reports it. Devices of
// one GSDML file share the file, decoded once per load.
// What the catalogue hands over when the user takes an access point.
struct ProfinetCatalogueChoice {
    QString gsdmlPath; // the catalogue's GSDML file
    QString deviceNameId;
    QString deviceName;
    QString categoryRef;
};

class TPROFINET_Network
{
public:
    static constexpr int MaxDevices = 10;

    std::vector<std::unique_ptr<TPROFINET_Device>> List_PROFINET_Device;
    // "Device" elements whose GSDML copy could not be used, as read, with
    // their place in the file's list of devices (ascending). save() puts
    // each back at that place; the built devices fill the other places in
    // their order.
    struct KeptDevice {
        int position = 0;
        GsdmlNode element;
    };
    std::vector<KeptDevice> keptDevices;

    struct LoadResult {
        bool ok = true;       // false: the file itself could not be read
        QString error;        // why, when !ok
        QStringList problems; // devices kept without their GSDML, one line each
    };

    // Load_PROFINET_Network_Project: replaces the devices with those of the
    // file (none when it does not exist). GSDML copies are looked up in
    // gsdmlFolder.
    LoadResult load(const QString &path, const QString &gsdmlFolder);
    // Save_PROFINET_Netword_Project: the file rewritten whole and atomically.
    bool save(const QString &path, QString *error) const;
    // save(), but when the file on disk could not be read (oldUnreadable) it
    // is first kept as "<path>.unreadable", so what could not be shown is
    // not lost.
    bool saveOver(const QString &path, bool oldUnreadable, QString *error) const;
    // Adds a device for an access point of the catalogue: its GSDML copied
    // into the project's GSDML folder, decoded and built. False, with the
    // file and the reason in *error, when the copy or the decode fails;
    // nothing is added then.
    bool addFromCatalogue(const QString &projectFolder, const ProfinetCatalogueChoice &choice,
                          QString *error);
    // The bytes save() writes.
    QByteArray serialise() const;

    void clear()
    {
        List_PROFINET_Device.clear();
        keptDevices.clear();
    }
    // Every device in the file's order: the built ones (index into
    // List_PROFINET_Device) in their order, each kept one (index into
    // keptDevices) at its place, or after the others when its place lies
    // past the end.
    struct Place {
        bool kept = false;
        size_t index = 0;
    };
    std::vector<Place> order() const;
    // Deletes built device `index`; the kept devices after it move up one
    // place with the others.
    void removeDevice(size_t index);

    // Devices shown and kept, as they count against MaxDevices.
    int deviceCount() const { return int(List_PROFINET_Device.size() + keptDevices.size()); }

    // Applies the user's choices of one "Device" element to a device just
    // built from its GSDML.
    static void applyDeviceElement(TPROFINET_Device &device, const GsdmlNode &e);
};
