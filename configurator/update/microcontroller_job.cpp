/*
 * Builds the Ethernet_Update XML job: header elements with the device address and ports, then an
 * Operations element holding one Operation per file, with each file embedded as Base64. Every
 * Operation has the same fixed element order; most values are constants and a few come from the
 * Operation struct. Compile_XML_Parameter_New_Boot first checks that the job may be written inside
 * the project and that its bin folder exists, and only then builds and saves the tree.
 */
#include "microcontroller_job.h"

#include "product_catalogue.h"
#include "project_xml.h"
#include "safe_file.h"

#include <QDir>
#include <QFile>

namespace MicrocontrollerJob {

namespace {

// One operation's values, in the element order the device expects.
struct Operation {
    // Base64 of the file, empty when it could not be read; the other members point to string
    // literals that are written as text.
    QString fileData;
    const char *startAddress;
    const char *bankType;
    const char *writeCss;
    const char *goToAppAfter;
};

// A QDomElement is a handle into its document, so the copy passed by value still appends to the
// shared tree.
void appendOperation(QDomElement operations, const Operation &op)
{
    using ProjectXml::appendText;
    QDomElement e = operations.ownerDocument().createElement(QStringLiteral("Operation"));
    operations.appendChild(e);
    const auto text = [&e](const char *name, const QString &value) {
        appendText(e, QLatin1String(name), value);
    };
    const auto fixed = [&text](const char *name, const char *value) {
        text(name, QLatin1String(value));
    };
    fixed("Ope_GoToBoot_Before", "0");
    fixed("Ope_GoToApp_Before", "0");
    // Written empty in every operation; the device address appears only in the header's
    // IP_Address_Dev.
    text("Ope_IP_Address", QString());
    fixed("Ope_Port", "2008");
    fixed("Ope_Port_Sec", "2007");
    fixed("Ope_Erase_Memory", "0");
    text("Ope_FileData", op.fileData);
    fixed("Ope_Start_Address", op.startAddress);
    fixed("Ope_Memory_Type", "0");
    fixed("Ope_Bank_Type", op.bankType);
    fixed("Ope_Read_Back", "1");
    fixed("Ope_Write_CSS", op.writeCss);
    fixed("Ope_Address_CSS", "0x07A00");
    fixed("Ope_Command_CSS", "0x02");
    fixed("Ope_Write_Internal_Data", "0");
    fixed("Ope_WID_Address", "0x07810");
    fixed("Ope_WID_Command", "0x02");
    fixed("Ope_WID_Data", "0x00, 0x00, 0x00, 0x01");
    fixed("Ope_GoToApp_After", op.goToAppAfter);
}

} // namespace

QString fileBase64(const QString &path, const QString &projectFolder)
{
    QByteArray bytes;
    const bool read = projectFolder.isEmpty()
                          ? SafeFile::read(path, &bytes)
                          : SafeFile::readProjectFile(path, &bytes, nullptr,
                                                      SafeFile::DefaultReadLimit, projectFolder);
    // Any read failure, including a path that resolves outside projectFolder, yields an empty
    // string rather than an error.
    if (!read)
        return QString();
    // Base64 output is plain ASCII, so Latin-1 decoding keeps it unchanged.
    return QString::fromLatin1(bytes.toBase64());
}

QDomDocument build(const ProductIdentity &product, const UpdateJobPaths &paths,
                   const QString &ipAddress)
{
    using ProjectXml::appendText;
    QDomDocument doc = ProjectXml::create(QStringLiteral("Ethernet_Update"), false);
    QDomElement root = doc.documentElement();
    appendText(root, QStringLiteral("Version"), QStringLiteral("1000"));
    appendText(root, QStringLiteral("Title"),
               QStringLiteral("Velmor - %1 Ethernet Update").arg(product.hardwareCode()));
    appendText(root, QStringLiteral("IP_Address_Dev"), ipAddress);
    appendText(root, QStringLiteral("Application_Port"), QStringLiteral("10000"));
    appendText(root, QStringLiteral("Boot_Port"), QStringLiteral("2008"));
    appendText(root, QStringLiteral("Boot_Port_Sec"), QStringLiteral("2007"));
    QDomElement operations = doc.createElement(QStringLiteral("Operations"));
    root.appendChild(operations);

    const bool twoBanks = product.hasSecondBank();
    const QString image =
        paths.pathMaster + QLatin1Char('/') + UpdateJobNames::firmwareImage(product.type());
    appendOperation(operations, {fileBase64(image), "0x8000", "1", "1", "0"});
    // With a second bank to follow, the device stays in its boot loader
    // after bank 1 and starts the application after bank 2.
    const QString project = paths.pathProject;
    // Only the last operation has Ope_GoToApp_After "1". With one bank the firmware gets "0" and
    // bank 1 gets "1"; with two banks the firmware and bank 1 get "0" and bank 2 gets "1".
    appendOperation(operations, {fileBase64(paths.binFile(QStringLiteral("bank1.bin")), project),
                                 "0x07000", "2", "0", twoBanks ? "0" : "1"});
    if (twoBanks)
        appendOperation(operations,
                        {fileBase64(paths.binFile(QStringLiteral("bank2.bin")), project), "0x80000",
                         "2", "0", "1"});
    return doc;
}

bool Compile_XML_Parameter_New_Boot(const ProductIdentity &product, const UpdateJobPaths &paths,
                                    const QString &ipAddress, QString *error)
{
    // The job goes into the project's bin folder: a bin folder that is a link
    // out of the project is refused as the compile refuses it.
    const QString job = paths.microcontrollerJobFile();
    QString reason = SafeFile::refusalToWrite(job, paths.pathProject);
    // An empty reason means writing is allowed; only then is the bin folder created, and a failure
    // there also fills reason.
    if (reason.isEmpty())
        SafeFile::makeFolder(paths.binFolder(), &reason, paths.pathProject);
    if (!reason.isEmpty()) {
        if (error)
            *error = QStringLiteral("Cannot write %1: %2").arg(job, reason);
        return false;
    }
    // The tree, and with it every Base64 file read, is built only after the path checks pass.
    return ProjectXml::save(build(product, paths, ipAddress), job, error, paths.pathProject);
}

} // namespace MicrocontrollerJob
