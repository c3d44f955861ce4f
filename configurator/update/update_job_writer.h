#pragma once

#include "operation.h"
#include "update_job_paths.h"

#include <QDomDocument>
#include <QString>

class ProductIdentity;

// Writes the update job "Ethernet_Update_Sitara.xml" read by device_updater:
// which device and product, the main-firmware cache, and the files to send
// to which device endpoints. The root is the document's first node; values
// are element texts only. Names and limits: update_job_format.h, shared with
// the updater's reader.
namespace UpdateJobWriter {

// The job's operations, in the records the updater reads them into.
struct Operations {
    OperationList microcontroller; // "OperationsKinetis"
    OperationList configuration;   // "OperationsSitara", in upload order
};
Operations operations(const ProductIdentity &product, const UpdateJobPaths &paths);

// The job tree. firmwareCache is the PathFirmwareSitara text (may be empty).
QDomDocument build(const ProductIdentity &product, const UpdateJobPaths &paths,
                   const QString &ipAddress, const QString &firmwareCache);

// Writes the job into the data folder (paths.pathApp), with the cache
// folder of this machine; false with the reason in *error on failure.
bool Compile_XML_Ethernet_Update_Sitara(const ProductIdentity &product, const UpdateJobPaths &paths,
                                        const QString &ipAddress, QString *error = nullptr);

} // namespace UpdateJobWriter
