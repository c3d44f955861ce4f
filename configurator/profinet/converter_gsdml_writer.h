#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

struct AppContext;

// Writes the converter's own GSDML file for the open project: the values of
// "ParGen.xml" go into the fixed document of the product, saved as UTF-8
// with a byte order mark and CR LF line ends.
namespace ConverterGsdmlWriter {

// The vendor name written in both VendorName elements.
QString vendorName();

// The whole file: BOM, then every line followed by CR LF.
QByteArray encode(const QStringList &lines);

// The file's bytes for a product, with the values read from parGenPath.
QByteArray fileContent(int productType, const QString &parGenPath);

// Writes (and replaces) path atomically; false with a message in *error.
bool write(const QString &path, int productType, const QString &parGenPath,
           QString *error = nullptr);

enum class Outcome { Written, Declined, Failed };

// Writes the file named fileName into the folder of chosenPath (the path the
// save dialog returned). An existing file is replaced only after the user
// says Yes to the overwrite question; a write failure is reported as an
// error. Both go through the context's message sink.
Outcome writeToChosenFolder(AppContext &ctx, const QString &chosenPath, const QString &fileName,
                            QString *writtenPath = nullptr);

} // namespace ConverterGsdmlWriter
