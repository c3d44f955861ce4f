#pragma once

#include "bacnet_slave.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

// The BACnet EDE file (engineering data exchange): the object list of a
// BACnet slave gateway as semicolon-separated text for building-management
// tools, built from the project's saved "BACnet_Slave.xml" and ParGen.xml.
//
// Every object line names what the device publishes: the device instance
// bank 1 holds, and each object with its BACnet type and the instance bank 2
// gives it (its row's position in the read and write lists taken together,
// read first, from 1). Rows of a type the device does not know are left out.

// One exported object; all fields are the texts written.
struct TBACnet_EDE_Obj {
    QString Keyname;
    QString DevObjInstance;
    QString ObjectName;
    QString ObjectType;
    QString ObjectInstance;
    QString Description;
    QString UnitCode;
};

namespace BacnetEde {

// BACnet object type number of a Data_Type text as the device matches it
// (upper-cased); -1 for a type the device does not hold.
int objectType(const QString &dataType);

// What the export reads from ParGen.xml.
struct DeviceParameters {
    QString DevObjInstance; // as bank 1 holds it
    bool descLimit = false; // object names of 32 characters, else 16
    QString error;          // ParGen.xml exists but cannot be read
};
DeviceParameters readDeviceParameters(const QString &parGenPath);

// A text as one field of a line: ";" becomes ",", CR, LF and TAB a blank.
QString fieldText(const QString &text);

// Objects of the read list, then the write list, in file order.
QList<TBACnet_EDE_Obj> buildObjects(const BacnetSlaveConfig &config, const QString &devObjInstance,
                                    bool descLimit);

// "HH:MM:SS DD/MM/YYYY".
QString timeStamp(const QDateTime &when);

// The whole file: seven header lines and one line per object, CR LF after
// every line, Windows-1252 without byte-order mark.
QByteArray fileBytes(const QString &hardwareCode, const QString &projectName, const QDateTime &when,
                     const QList<TBACnet_EDE_Obj> &objects);

// The chosen file name with ".csv" appended unless it already ends in
// ".csv" in any case.
QString withCsvExtension(const QString &name);

struct Source {
    QString parGenPath;
    QString bacnetPath;
    QString projectName;
    QString hardwareCode; // "GW009"; empty for a product without BACnet tables
};

// Reads the two project files and writes the EDE file whole and atomically.
// A damaged file, a row lacking an attribute or more objects than bank 2
// has records (1023 with the 32-character option, else 2047) is refused
// with the reason and nothing is written (an earlier export stays as it
// was).
bool Export(const Source &source, const QString &outPath, const QDateTime &when,
            QString *error = nullptr);

} // namespace BacnetEde
