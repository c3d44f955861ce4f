/*
 * Reads the update job XML into an UpdateJob using QDomDocument. jobPath chooses the file, and
 * read parses it and copies named children of the root element. A missing element yields an empty
 * string, because firstChildElement then returns a null element whose text is empty. Each
 * operation list takes every child element of its list element and reads four named fields from
 * each.
 */
#include "update_job.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>

namespace {

QString childText(const QDomElement &parent, const char *name)
{
    return parent.firstChildElement(QLatin1String(name)).text();
}

OperationList readOperations(const QDomElement &list)
{
    OperationList operations;
    // Every child element becomes an operation, whatever its name. A missing list element is null,
    // so the loop does not run and the list stays empty.
    for (QDomElement e = list.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        TOperation op;
        op.fEndPoint = childText(e, "EndPoint");
        op.fFileName = childText(e, "FileName");
        op.fEndPointStatus = childText(e, "EndPointStatus");
        op.fDescription = childText(e, "Description");
        operations.append(op);
    }
    return operations;
}

} // namespace

namespace UpdateJobReader {

QString jobPath(const QStringList &arguments, const QString &programFolder)
{
    // arguments.at(0) is the program name, so a job path given on the command line is the second
    // entry.
    if (arguments.size() > 1)
        return arguments.at(1);
    return QDir(programFolder).filePath(QLatin1String(defaultFileName));
}

bool read(const QString &path, UpdateJob &job)
{
    QFile file(path);
    // A file that cannot be opened and one that is not well-formed XML both give a bare false,
    // with no reason reported.
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QDomDocument doc;
    if (!doc.setContent(&file))
        return false;
    // The configurator writes the root as the first node; taking the first
    // element also copes with a declaration or comment put in front of it.
    const QDomElement root = doc.documentElement();
    const QDomElement title = root.firstChildElement(QStringLiteral("Title"));
    // hasTitle separates a missing Title from a present but empty one.
    job.hasTitle = !title.isNull();
    job.title = title.text();
    job.ipAddress = childText(root, "IP_Address_Dev");
    job.pathFirmwareSitara = childText(root, "PathFirmwareSitara");
    job.softwareName = childText(root, "SoftwareName");
    job.softwareVersion = childText(root, "SoftwareVersion");
    job.hardwareName = childText(root, "HardwareName");
    job.operationsKinetis =
        readOperations(root.firstChildElement(QStringLiteral("OperationsKinetis")));
    job.operationsSitara =
        readOperations(root.firstChildElement(QStringLiteral("OperationsSitara")));
    return true;
}

} // namespace UpdateJobReader
