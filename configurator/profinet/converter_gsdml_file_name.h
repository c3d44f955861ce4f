#pragma once

#include <QDate>
#include <QString>

// Naming of the converter's GSDML file: fixed prefix of the product, the
// user's optional part and a date suffix, for example
// "GSDML-V2.31-Velmor-GW222_LineA-20240305.xml".
namespace ConverterGsdmlFileName {

// First fixed part: the product's prefix ("GSDML-V2.31-Velmor-GW222").
QString fixedPart(int productType);

// Second fixed part: "-" + yyyyMMdd + ".xml".
QString datePart(const QDate &date);

// The whole name. A user part that is blank gives prefix + date part; one
// that starts with "_" is put in as typed; any other gets a "_" before it.
// The characters of the user part are not checked.
QString build(const QString &fixed, const QString &userPart, const QString &datePart);

// Where the file goes: the folder of the path chosen in the save dialog,
// under the generated name, whatever file name the user typed there.
QString targetPath(const QString &chosenPath, const QString &fileName);

} // namespace ConverterGsdmlFileName
