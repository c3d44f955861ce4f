/*
 * Writes the BACnet EDE export, a semicolon-separated text describing the device's objects. Export
 * reads the device instance and the name limit from ParGen.xml through readDeviceParameters, loads
 * the BACnet slave table, and turns its read rows and then its write rows into objects with
 * buildObjects. It then checks the count against what the device holds and writes the result of
 * fileBytes through SafeFile. fieldText keeps every value free of the characters that separate
 * fields and records.
 */
#include "bacnet_ede_export.h"

#include "project_xml.h"
#include "safe_file.h"
#include "windows1252.h"

#include <QFileInfo>

#include <limits>
#include <optional>

namespace BacnetEde {

namespace {

// A type name as the table writes it, and its BACnet number.
struct TypeNumber {
    const char *name;
    int number;
};

// The object types the device holds and their BACnet numbers. The editor
// never offers the last three; a hand-edited file may hold them.
const TypeNumber kTypes[] = {
    {"ANALOG INPUT", 0},        {"ANALOG OUT", 1},
    {"ANALOG VALUE", 2},        {"BINARY INPUT", 3},
    {"BINARY OUT", 4},          {"BINARY VALUE", 5},
    {"MULTI STATE INPUT", 13},  {"MULTI STATE OUTPUT", 14},
    {"MULTI STATE VALUE", 19},  {"LIFE SAFETY POINT", 21},
    {"LIFE SAFETY ZONE", 22},   {"ACCUMULATOR", 23},
    {"ACCESS DOOR", 30},        {"CHARACTERSTRING VALUE", 40},
    {"DATETIME VALUE", 44},     {"INTEGER VALUE", 45},
    {"LARGE ANALOG VALUE", 46}, {"POSITIVE INTEGER VALUE", 48},
    {"OCTET STRING", 47},
};

// Every line of the file ends in CR LF.
const QString kCrLf = QStringLiteral("\r\n");

// A number of ParGen.xml as the bank compiler reads it: blanks around it
// ignored, an optional sign and digits within 32 bits, else the default;
// stored in 32 bits.
quint32 bankNumber(const QDomElement &root, const char *key, quint32 fallback)
{
    const QDomElement e = root.firstChildElement(QLatin1String(key));
    if (e.isNull())
        return fallback;
    const QString t = e.text().trimmed();
    int i = 0;
    // " -1 " trims to "-1", passes the checks and is stored as 4294967295. "+" alone, "12a" or a
    // value beyond 32 bits gives the fallback.
    if (i < t.size() && (t.at(i) == QLatin1Char('+') || t.at(i) == QLatin1Char('-')))
        ++i;
    if (i == t.size())
        return fallback;
    for (int k = i; k < t.size(); ++k)
        if (t.at(k) < QLatin1Char('0') || t.at(k) > QLatin1Char('9'))
            return fallback;
    bool ok = false;
    const qint64 v = t.toLongLong(&ok, 10);
    if (!ok || v < std::numeric_limits<qint32>::min() || v > std::numeric_limits<qint32>::max())
        return fallback;
    return quint32(v);
}

void appendList(QList<TBACnet_EDE_Obj> *objects, const QVector<TBACnetRow> &rows, int firstInstance,
                const QString &device, int nameLength)
{
    for (int i = 0; i < rows.size(); ++i) {
        const TBACnetRow &row = rows[i];
        // A row of unknown type is skipped but still uses up its instance number, because the
        // instance is firstInstance + i.
        const int type = objectType(row.Data_Type);
        if (type < 0)
            continue; // the device holds no such object
        const QString mnemonic = fieldText(row.Mnemonic);
        const QString instance = QString::number(firstInstance + i);
        TBACnet_EDE_Obj o;
        o.DevObjInstance = device;
        // Name and description are cut to nameLength characters, while the key name keeps the
        // whole mnemonic.
        o.ObjectName = mnemonic.left(nameLength);
        o.Description = o.ObjectName;
        o.ObjectType = QString::number(type);
        o.ObjectInstance = instance;
        o.UnitCode = fieldText(row.Eng_Unit);
        o.Keyname = device + QLatin1Char('_') + mnemonic + QLatin1Char('_') + instance;
        objects->append(o);
    }
}

} // namespace

int objectType(const QString &dataType)
{
    // Upper-casing lets "Analog Input" match "ANALOG INPUT"; a name with no match gives -1.
    const QString t = dataType.toUpper();
    for (const TypeNumber &type : kTypes)
        if (t == QLatin1String(type.name))
            return type.number;
    return -1;
}

DeviceParameters readDeviceParameters(const QString &parGenPath)
{
    DeviceParameters p;
    // Without ParGen.xml bank 1 keeps its reset record: instance 0.
    p.DevObjInstance = QStringLiteral("0");
    // Only a path that neither exists nor is a symbolic link counts as missing; a dangling link
    // goes on to the loader and reports its error.
    if (!QFileInfo::exists(parGenPath) && !QFileInfo(parGenPath).isSymLink())
        return p;
    const ProjectXml::LoadResult file = ProjectXml::load(parGenPath);
    if (file.root.isNull()) {
        // A file that does not parse returns its error with instance "0".
        p.error = file.error;
        return p;
    }
    // BACnet/IP or MS/TP as bank 1 decides it: by the order code, a missing
    // code meaning BACnet/IP.
    const QDomElement code = file.root.firstChildElement(QStringLiteral("Select_Product_Code"));
    // An order code without "-IP-" counts as MS/TP.
    const bool ip = code.isNull() || code.text().contains(QLatin1String("-IP-"));
    const quint32 device = ip ? bankNumber(file.root, "BACnet_DEV_IDE", 1)
                              : bankNumber(file.root, "BACnet_Ser_DEV_IDE", 0);
    p.DevObjInstance = QString::number(device);
    // Only the exact text "1" turns the name limit on.
    p.descLimit = ProjectXml::childText(file.root, QStringLiteral("BACnet_Desc_Chars_Limit"))
                  == QLatin1String("1");
    return p;
}

QString fieldText(const QString &text)
{
    QString t = text;
    // Semicolons separate fields, and CR, LF or tab would break a record, so they become commas
    // and spaces.
    t.replace(QLatin1Char(';'), QLatin1Char(','));
    for (QChar c : {QChar(u'\r'), QChar(u'\n'), QChar(u'\t')})
        t.replace(c, QLatin1Char(' '));
    return t;
}

QList<TBACnet_EDE_Obj> buildObjects(const BacnetSlaveConfig &config, const QString &devObjInstance,
                                    bool descLimit)
{
    QList<TBACnet_EDE_Obj> objects;
    const int nameLength = descLimit ? 32 : 16;
    appendList(&objects, config.read, 1, devObjInstance, nameLength);
    // Write objects follow the read objects: with 3 read rows the reads get instances 1 to 3 and
    // the writes start at 4.
    appendList(&objects, config.write, int(config.read.size()) + 1, devObjInstance, nameLength);
    return objects;
}

QString timeStamp(const QDateTime &when)
{
    const QTime t = when.time();
    const QDate d = when.date();
    const QLatin1Char zero('0');
    // Time, then day, month and year; every part except the year is zero-padded to two digits, so
    // 9:05:03 gives "09:05:03".
    return QStringLiteral("%1:%2:%3 %4/%5/%6")
        .arg(t.hour(), 2, 10, zero)
        .arg(t.minute(), 2, 10, zero)
        .arg(t.second(), 2, 10, zero)
        .arg(d.day(), 2, 10, zero)
        .arg(d.month(), 2, 10, zero)
        .arg(d.year());
}

QByteArray fileBytes(const QString &hardwareCode, const QString &projectName, const QDateTime &when,
                     const QList<TBACnet_EDE_Obj> &objects)
{
    QString text;
    // Header lines are padded with semicolons to the seven columns of the object lines, and the
    // project name goes through fieldText like every field.
    text += QStringLiteral("PROJECT_NAME; Velmor-") + hardwareCode + QLatin1Char('-')
            + fieldText(projectName) + QStringLiteral(";;;;;;") + kCrLf;
    text += QStringLiteral("VERSION_OF_REFERENCEFILE;1.0;;;;;;") + kCrLf;
    text += QStringLiteral("TIMESTAMP_OF_LAST_CHANGE;") + timeStamp(when) + QStringLiteral(";;;;;;")
            + kCrLf;
    text += QStringLiteral("AUTHOR_OF_LAST_CHANGE;Velmor;;;;;;") + kCrLf;
    text += QStringLiteral("VERSION_OF_LAYOUT;2;;;;;;") + kCrLf;
    text += QStringLiteral("# mandatory;mandatory;mandatory;mandatory;mandatory;optional;optional;")
            + kCrLf;
    text += QStringLiteral("# keyname;device obj.-instance;object-name;object-type;"
                           "object-instance;description;unit-code;")
            + kCrLf;
    for (const TBACnet_EDE_Obj &o : objects) {
        // The seven fields follow the column order of the header comment, each followed by a
        // semicolon, the last one too.
        for (const QString *field : {&o.Keyname, &o.DevObjInstance, &o.ObjectName, &o.ObjectType,
                                     &o.ObjectInstance, &o.Description, &o.UnitCode})
            text += *field + QLatin1Char(';');
        text += kCrLf;
    }
    // The text is encoded as Windows-1252.
    return Windows1252::encode(text);
}

QString withCsvExtension(const QString &name)
{
    // The extension test ignores case: "map.CSV" stays as it is, while "map" and "map.txt" get
    // ".csv" appended.
    if (name.right(4).toUpper() == QLatin1String(".CSV"))
        return name;
    return name + QStringLiteral(".csv");
}

bool Export(const Source &source, const QString &outPath, const QDateTime &when, QString *error)
{
    auto fail = [error](const QString &text) {
        if (error)
            *error = text;
        return false;
    };
    // Each step stops the export at its first failure, whose message goes to error when error is
    // not null; nothing is written unless every earlier step passed.
    const DeviceParameters device = readDeviceParameters(source.parGenPath);
    if (!device.error.isEmpty())
        return fail(device.error);
    const BacnetSlaveLoad bacnet = Load_BACnet_Slave(source.bacnetPath);
    if (!bacnet.error.isEmpty())
        return fail(bacnet.error);
    const QList<TBACnet_EDE_Obj> objects =
        buildObjects(bacnet.config, device.DevObjInstance, device.descLimit);
    // The compile refuses more objects than bank 2 has records; a list of
    // objects no device can hold is refused here too.
    const int deviceRecords = device.descLimit ? 1023 : 2047;
    if (objects.size() > deviceRecords)
        return fail(QStringLiteral("%1: %2 objects are defined, the device holds at most %3")
                        .arg(source.bacnetPath)
                        .arg(objects.size())
                        .arg(deviceRecords));
    QString reason;
    // SafeFile gives the reason for a failed write, and it is passed on together with the output
    // path.
    if (!SafeFile::write(outPath, fileBytes(source.hardwareCode, source.projectName, when, objects),
                         &reason))
        return fail(QStringLiteral("Cannot write %1: %2").arg(outPath, reason));
    return true;
}

} // namespace BacnetEde
