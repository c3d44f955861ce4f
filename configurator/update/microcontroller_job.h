#pragma once

#include "update_job_paths.h"

#include <QDomDocument>
#include <QString>

class ProductIdentity;

// The microcontroller job "Ethernet_Update.xml": firmware image and parameter
// banks of the gateway's microcontroller packed into one XML document, which
// device_updater sends to the device unchanged.
namespace MicrocontrollerJob {

// The whole file as Base64 (standard alphabet, "=" padding, no line breaks);
// empty when the file is missing or cannot be read. With `projectFolder`
// the file is one of that project's and is not read when it resolves
// outside it.
QString fileBase64(const QString &path, const QString &projectFolder = QString());

// The job tree: header elements, then the firmware operation, bank 1 and,
// for product types 9 and 103, bank 2.
QDomDocument build(const ProductIdentity &product, const UpdateJobPaths &paths,
                   const QString &ipAddress);

// Writes the job into the project's bin folder (created when missing);
// false with the reason in *error when the file cannot be written.
bool Compile_XML_Parameter_New_Boot(const ProductIdentity &product, const UpdateJobPaths &paths,
                                    const QString &ipAddress, QString *error = nullptr);

} // namespace MicrocontrollerJob
