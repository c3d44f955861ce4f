#include "update_job_reader.h"

#include "bounded_file.h"

#include <QDir>
#include <QFileInfo>
#include <QXmlStreamReader>

#include <memory>
#include <vector>

using namespace UpdateJobFormat;

namespace {

// One element of the job: its name, its text (the text of everything inside
// it, as an XML document's element text reads) and its child elements.
struct Element {
    QString name;
    QString text;
    std::vector<std::unique_ptr<Element>> children;

    const Element *child(const char *wanted) const
    {
        for (const auto &c : children)
            if (c->name == QLatin1String(wanted))
                return c.get();
        return nullptr;
    }
    QString childText(const char *wanted) const
    {
        const Element *c = child(wanted);
        return c ? c->text : QString();
    }
};

// The document's first element with everything below it, or an error. The
// nesting depth is bounded, so a hostile file costs neither the stack nor
// quadratic time.
std::unique_ptr<Element> parse(const QByteArray &bytes, QString *error)
{
    QXmlStreamReader xml(bytes);
    std::unique_ptr<Element> root;
    std::vector<Element *> open;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement: {
            if (int(open.size()) >= MaxDepth) {
                *error = QStringLiteral("elements nested deeper than %1 levels").arg(MaxDepth);
                return nullptr;
            }
            auto element = std::make_unique<Element>();
            element->name = xml.name().toString();
            Element *raw = element.get();
            if (open.empty()) {
                if (root)
                    break; // a second root is refused by the parser below
                root = std::move(element);
            } else {
                open.back()->children.push_back(std::move(element));
            }
            open.push_back(raw);
            break;
        }
        case QXmlStreamReader::EndElement:
            if (!open.empty())
                open.pop_back();
            break;
        case QXmlStreamReader::Characters:
            for (Element *e : open)
                e->text += xml.text();
            break;
        default: break;
        }
    }
    if (xml.hasError()) {
        *error = QStringLiteral("line %1: %2").arg(xml.lineNumber()).arg(xml.errorString());
        return nullptr;
    }
    if (!root)
        *error = QStringLiteral("no root element");
    return root;
}

OperationList readOperations(const Element *list)
{
    OperationList operations;
    if (!list)
        return operations;
    for (const auto &e : list->children) {
        TOperation op;
        op.fEndPoint = e->childText(EndPoint);
        op.fFileName = e->childText(FileName);
        op.fEndPointStatus = e->childText(EndPointStatus);
        op.fDescription = e->childText(Description);
        operations.append(op);
    }
    return operations;
}

} // namespace

namespace UpdateJobReader {

QString jobPath(const QStringList &arguments, const QString &programFolder)
{
    if (arguments.size() > 1)
        return arguments.at(1);
    return QDir(programFolder).filePath(QLatin1String(defaultFileName));
}

bool read(const QString &path, UpdateJob &job, QString *error)
{
    QString reason;
    const auto fail = [&](const QString &why) {
        if (error)
            *error = QStringLiteral("Update job %1 not read: %2").arg(path, why);
        return false;
    };
    if (error)
        error->clear();
    if (!QFileInfo::exists(path))
        return false; // no job: nothing to say
    QByteArray bytes;
    if (!BoundedFile::read(path, MaxBytes, &bytes, &reason))
        return fail(reason);
    const std::unique_ptr<Element> root = parse(bytes, &reason);
    if (!root)
        return fail(reason);
    // The configurator writes the root as the first node; taking the first
    // element also copes with a declaration or comment put in front of it.
    const Element *title = root->child(Title);
    job.hasTitle = title != nullptr;
    job.title = title ? title->text : QString();
    job.ipAddress = root->childText(IpAddress);
    job.pathFirmwareSitara = root->childText(PathFirmware);
    job.softwareName = root->childText(SoftwareName);
    job.softwareVersion = root->childText(SoftwareVersion);
    job.hardwareName = root->childText(HardwareName);
    job.operationsKinetis =
        readOperations(root->child(listElement(OperationKind::Microcontroller)));
    job.operationsSitara = readOperations(root->child(listElement(OperationKind::Configuration)));
    return true;
}

} // namespace UpdateJobReader
