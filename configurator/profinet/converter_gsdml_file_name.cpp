/*
 * Builds the parts of the converter's GSDML file name and the path it is saved to: callers join
 * fixedPart, the user's text and datePart with build, then place the result with targetPath.
 */
#include "converter_gsdml_file_name.h"

#include "converter_gsdml_product.h"

#include <QDir>
#include <QFileInfo>

namespace ConverterGsdmlFileName {

QString fixedPart(int productType)
{
    return QString::fromLatin1(ConverterGsdmlProduct::forType(productType).fileNamePrefix);
}

QString datePart(const QDate &date)
{
    return QLatin1Char('-') + date.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".xml");
}

QString build(const QString &fixed, const QString &userPart, const QString &datePart)
{
    if (userPart.trimmed().isEmpty())
        return fixed + datePart;
    if (userPart.startsWith(QLatin1Char('_')))
        return fixed + userPart + datePart;
    // A non-blank user part is used untrimmed: " A" gives fixed + "_ A" + date part.
    return fixed + QLatin1Char('_') + userPart + datePart;
}

QString targetPath(const QString &chosenPath, const QString &fileName)
{
    return QDir(QFileInfo(chosenPath).absolutePath()).filePath(fileName);
}

} // namespace ConverterGsdmlFileName
