#pragma once

#include "operation.h"
#include "update_job_format.h"

#include <QString>
#include <QStringList>

// The values of the update job file written by the configurator beside both
// programs ("Ethernet_Update_Sitara.xml").
struct UpdateJob {
    bool hasTitle = false;
    QString title;
    QString ipAddress;
    QString pathFirmwareSitara;
    QString softwareName;
    QString softwareVersion;
    QString hardwareName;
    OperationList operationsKinetis; // microcontroller job(s)
    OperationList operationsSitara;  // configuration files, in upload order
};

namespace UpdateJobReader {

inline constexpr const char *defaultFileName = UpdateJobFormat::JobFileName;
inline constexpr const char *defaultTitle = UpdateJobFormat::DefaultTitle;

// The job path: the first command-line argument after the program name, or
// the job file in the program folder when there is none.
QString jobPath(const QStringList &arguments, const QString &programFolder);

// Deepest element nesting accepted in a job (the configurator writes four).
inline constexpr int maxDepth = UpdateJobFormat::MaxDepth;

// Reads the job at path into job. Elements are found by name among the
// root's children in any order; a missing element leaves its value empty.
// False when the file does not exist (error left empty) or cannot be used:
// not a regular file, too large, not well-formed XML, nested too deeply;
// then *error names the file and the reason.
bool read(const QString &path, UpdateJob &job, QString *error = nullptr);

} // namespace UpdateJobReader
