/*
 * Writes the converter's GSDML file: fileContent reads ParGen.xml afresh, picks the product row,
 * builds the lines and encodes them; write hands the bytes to SafeFile and turns a failure into a
 * message; writeToChosenFolder adds the target path, an overwrite question and the error shown to
 * the user.
 */
#include "converter_gsdml_writer.h"

#include "app_context.h"
#include "converter_gsdml_document.h"
#include "converter_gsdml_file_name.h"
#include "converter_gsdml_product.h"
#include "converter_gsdml_values.h"
#include "safe_file.h"

#include <QFileInfo>

namespace ConverterGsdmlWriter {

QString vendorName()
{
    return QStringLiteral("Velmor");
}

QByteArray encode(const QStringList &lines)
{
    // A UTF-8 byte order mark, then each line followed by CRLF, the last one included: {"a","b"}
    // gives the three mark bytes plus "a\r\nb\r\n", nine bytes in all.
    QByteArray bytes("\xEF\xBB\xBF");
    for (const QString &line : lines) {
        bytes += line.toUtf8();
        bytes += "\r\n";
    }
    return bytes;
}

QByteArray fileContent(int productType, const QString &parGenPath)
{
    return encode(ConverterGsdmlDocument::lines(ConverterGsdmlProduct::forType(productType),
                                                ConverterGsdmlValues::read(parGenPath),
                                                vendorName()));
}

bool write(const QString &path, int productType, const QString &parGenPath, QString *error)
{
    QString reason;
    if (SafeFile::write(path, fileContent(productType, parGenPath), &reason))
        return true;
    if (error)
        *error = QStringLiteral("Cannot write %1: %2").arg(path, reason);
    return false;
}

Outcome writeToChosenFolder(AppContext &ctx, const QString &chosenPath, const QString &fileName,
                            QString *writtenPath)
{
    const QString target = ConverterGsdmlFileName::targetPath(chosenPath, fileName);
    // An existing file is replaced only after a yes to language entry 2811; a no returns Declined
    // without writing.
    if (QFileInfo::exists(target) && !ctx.messages->askYesNo(ctx.language.at(2811)))
        return Outcome::Declined;
    QString error;
    if (!write(target, ctx.product.type(), ctx.workspace.File_ParGen, &error)) {
        ctx.messages->error(error);
        return Outcome::Failed;
    }
    if (writtenPath)
        *writtenPath = target;
    return Outcome::Written;
}

} // namespace ConverterGsdmlWriter
