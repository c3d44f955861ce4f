/*
 * Reads and writes BACnet_Slave.xml, a root holding a read list and a write list of row elements.
 * kAttributes drives both directions through member pointers, so load and save name the same
 * attributes in the same order. Loading keeps every row and reports the first missing required
 * attribute; saving drops blank rows and writes through SafeFile.
 */
#include "bacnet_slave.h"

#include "message_text.h"
#include "project_xml.h"
#include "safe_file.h"

#include <QDomElement>
#include <QFileInfo>
#include <QXmlStreamWriter>

namespace {

const QString kRoot = QStringLiteral("BACnet_to_Modbus");
const QString kReadList = QStringLiteral("BACnet_in_Read");
const QString kWriteList = QStringLiteral("BACnet_in_Write");
const QString kRow = QStringLiteral("row");

// An attribute name with the TBACnetRow field it fills; required decides whether its absence is
// reported.
struct Attribute {
    const char *name;
    QString TBACnetRow::*field;
    bool required;
};

// File order of the attributes. The compiler needs all but the two swap
// flags, which it takes as not set when missing.
const Attribute kAttributes[] = {
    {"Data_Type", &TBACnetRow::Data_Type, true}, {"Eng_Unit", &TBACnetRow::Eng_Unit, true},
    {"Position", &TBACnetRow::Position, true},   {"Bit", &TBACnetRow::Bit, true},
    {"Length", &TBACnetRow::Length, true},       {"Swap", &TBACnetRow::Swap, false},
    {"SwapWord", &TBACnetRow::SwapWord, false},  {"Mnemonic", &TBACnetRow::Mnemonic, true},
};

void readList(const QDomElement &root, const QString &name, QVector<TBACnetRow> *rows,
              QString *error)
{
    // A missing list gives a null element, and the loop over it adds no rows.
    const QDomElement list = root.firstChildElement(name);
    int number = 0;
    for (QDomElement e = list.firstChildElement(kRow); !e.isNull();
         e = e.nextSiblingElement(kRow)) {
        // Rows count from 1 in file order, blank ones included: the third row element is row 3.
        ++number;
        TBACnetRow row;
        for (const Attribute &a : kAttributes) {
            const QString key = QLatin1String(a.name);
            if (e.hasAttribute(key))
                row.*a.field = e.attribute(key);
            else if (a.required && error->isEmpty())
                *error =
                    QStringLiteral("\"%1\" is missing in %2 row %3").arg(key, name).arg(number);
        }
        rows->append(row);
    }
}

void writeList(QXmlStreamWriter &xml, const QString &name, const QVector<TBACnetRow> &rows)
{
    xml.writeStartElement(name);
    for (const TBACnetRow &row : rows) {
        // Each row written carries all eight attributes, empty ones included.
        if (row.isBlank())
            continue;
        xml.writeStartElement(kRow);
        for (const Attribute &a : kAttributes)
            xml.writeAttribute(QLatin1String(a.name), row.*a.field);
        xml.writeEndElement();
    }
    xml.writeEndElement();
}

} // namespace

namespace BacnetSlave {

QStringList readDataTypes()
{
    return {QStringLiteral("Analog Input"),
            QStringLiteral("Analog Value"),
            QStringLiteral("Binary Input"),
            QStringLiteral("Binary Value"),
            QStringLiteral("Positive Integer Value"),
            QStringLiteral("Large Analog Value"),
            QStringLiteral("Integer Value"),
            QStringLiteral("Multi State Input"),
            QStringLiteral("Multi State Value"),
            QStringLiteral("Life Safety Point"),
            QStringLiteral("Life Safety Zone"),
            QStringLiteral("Access Door"),
            QStringLiteral("Accumulator")};
}

QStringList writeDataTypes()
{
    return {QStringLiteral("Analog Out"),
            QStringLiteral("Analog Value"),
            QStringLiteral("Binary Out"),
            QStringLiteral("Binary Value"),
            QStringLiteral("Positive Integer Value"),
            QStringLiteral("Large Analog Value"),
            QStringLiteral("Integer Value"),
            QStringLiteral("Multi State Output"),
            QStringLiteral("Multi State Value"),
            QStringLiteral("Access Door")};
}

QString defaultWriteLength(const QString &dataType)
{
    // Matching uses an upper-cased copy, so case does not matter: "Binary Value" gives "1", "Large
    // Analog Value" gives "8", and a read-only type such as "Analog Input" gives empty.
    const QString t = dataType.toUpper();
    for (const char *four : {"ANALOG OUT", "ANALOG VALUE", "POSITIVE INTEGER VALUE",
                             "INTEGER VALUE", "MULTI STATE OUTPUT", "MULTI STATE VALUE"})
        if (t == QLatin1String(four))
            return QStringLiteral("4");
    for (const char *one : {"BINARY OUT", "BINARY VALUE", "ACCESS DOOR", "OCTET STRING"})
        if (t == QLatin1String(one))
            return QStringLiteral("1");
    if (t == QLatin1String("LARGE ANALOG VALUE"))
        return QStringLiteral("8");
    return QString();
}

bool descCharsLimit(const QString &parGenPath)
{
    // A missing or unreadable file gives false; a load error is not reported.
    if (!QFileInfo::exists(parGenPath))
        return false;
    const ProjectXml::LoadResult file = ProjectXml::load(parGenPath);
    return !file.root.isNull()
           && ProjectXml::childText(file.root, QStringLiteral("BACnet_Desc_Chars_Limit"))
                  == QLatin1String("1");
}

} // namespace BacnetSlave

BacnetSlaveLoad Load_BACnet_Slave(const QString &path)
{
    BacnetSlaveLoad result;
    // A dangling symlink does not count as missing: it goes on to the load instead of giving empty
    // lists.
    if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
        return result;
    result.exists = true;
    const ProjectXml::LoadResult file = ProjectXml::load(path);
    if (file.root.isNull()) {
        result.error = file.error;
        return result;
    }
    // A file with another root is refused with both lists empty.
    if (file.root.tagName() != kRoot) {
        result.error = QStringLiteral("%1: the root element is \"%2\", not \"%3\"")
                           .arg(path, MessageText::quoted(file.root.tagName()), kRoot);
        return result;
    }
    QString rowError;
    readList(file.root, kReadList, &result.config.read, &rowError);
    // Both lists share rowError, so a missing attribute in the read list is the one reported; both
    // lists are still read whole.
    readList(file.root, kWriteList, &result.config.write, &rowError);
    if (!rowError.isEmpty())
        result.error = QStringLiteral("%1: %2").arg(path, rowError);
    return result;
}

QByteArray BACnetSlaveFileBytes(const BacnetSlaveConfig &config)
{
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.writeStartElement(kRoot);
    writeList(xml, kReadList, config.read);
    writeList(xml, kWriteList, config.write);
    xml.writeEndElement();
    // No XML declaration is written, and the version comment follows the root's end tag.
    xml.writeComment(QStringLiteral("SW_VERSION = 1.000"));
    return bytes;
}

bool Save_BACnet_Slave(const BacnetSlaveConfig &config, const QString &path, QString *error)
{
    QString reason;
    if (SafeFile::write(path, BACnetSlaveFileBytes(config), &reason))
        return true;
    // With a null error pointer the reason is dropped, and only the false result tells of the
    // failure.
    if (error)
        *error = QStringLiteral("Cannot write %1: %2").arg(path, reason);
    return false;
}
