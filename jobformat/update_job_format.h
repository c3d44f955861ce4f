#pragma once

#include <QtGlobal>

// The update job "Ethernet_Update_Sitara.xml": written by the configurator,
// read by device_updater. Both programs take every name and limit from here,
// so the writer and the reader cannot drift apart.
//
// The root element holds one element per value (its text is the value) and
// two operation lists; each "Operation" holds one element per field.
namespace UpdateJobFormat {

inline constexpr const char *JobFileName = "Ethernet_Update_Sitara.xml";

inline constexpr const char *Root = "Ethernet_Update_Sitara";
inline constexpr const char *Version = "Version";
inline constexpr const char *VersionValue = "1000";
inline constexpr const char *Title = "Title";
inline constexpr const char *IpAddress = "IP_Address_Dev";
inline constexpr const char *PathFirmware = "PathFirmwareSitara";
inline constexpr const char *SoftwareName = "SoftwareName";
inline constexpr const char *SoftwareVersion = "SoftwareVersion";
inline constexpr const char *HardwareName = "HardwareName";

// The window title when the job names none.
inline constexpr const char *DefaultTitle = "Velmor - Ethernet Update";

// The two kinds of operation, each in its own list, run in this order.
enum class OperationKind {
    Microcontroller, // the microcontroller job, sent through its own end point
    Configuration    // the device files of the project's bin folder
};

inline constexpr const char *listElement(OperationKind kind)
{
    return kind == OperationKind::Microcontroller ? "OperationsKinetis" : "OperationsSitara";
}

inline constexpr const char *Operation = "Operation";
inline constexpr const char *EndPoint = "EndPoint";
inline constexpr const char *FileName = "FileName";
inline constexpr const char *EndPointStatus = "EndPointStatus";
inline constexpr const char *Description = "Description";

// The microcontroller job's end point and the one reporting its progress.
inline constexpr const char *MicrocontrollerEndPoint = "/api/microcontrollers/0/updateFile";
inline constexpr const char *MicrocontrollerStatus = "/api/microcontrollers/0/updateFileProgress";
// A configuration file goes to this prefix followed by its name.
inline constexpr const char *ConfigurationEndPoint = "/api/configuration/";

// Limits of the reader. A job is a few kilobytes nested four levels deep;
// these leave room for long paths and many operations while a hostile file
// costs neither the stack nor the memory.
inline constexpr qint64 MaxBytes = qint64(4) * 1024 * 1024;
inline constexpr int MaxDepth = 64;

} // namespace UpdateJobFormat
