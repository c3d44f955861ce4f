#include "xml_tree.h"

#include "safe_file.h"

#include "compile_session.h"

#include <QXmlStreamReader>

const XmlElement *XmlElement::child(const QString &childName) const
{
    for (const XmlElement &c : children)
        if (c.name == childName)
            return &c;
    return nullptr;
}

namespace XmlTree {

namespace {
const int kMaxDepth = 64;

// False when the nesting is too deep (the reader is left mid-document).
bool readChildren(QXmlStreamReader &xml, XmlElement &parent, int depth)
{
    while (xml.readNextStartElement()) {
        if (depth == kMaxDepth)
            return false;
        XmlElement &e = parent.children.emplace_back();
        e.name = xml.name().toString();
        e.attributes = xml.attributes();
        if (!readChildren(xml, e, depth + 1))
            return false;
    }
    return true;
}
} // namespace

XmlElement parse(const QByteArray &bytes, const QString &label)
{
    QXmlStreamReader xml(bytes);
    XmlElement root;
    bool deepEnough = true;
    const bool hasRoot = xml.readNextStartElement();
    if (hasRoot) {
        root.name = xml.name().toString();
        root.attributes = xml.attributes();
        deepEnough = readChildren(xml, root, 1);
    }
    if (!deepEnough)
        throw ProjectReadError{QStringLiteral("%1: elements nested too deeply (line %2)")
                                   .arg(label)
                                   .arg(xml.lineNumber())};
    // Whatever follows the root (the version comment) must be well-formed too.
    while (!xml.atEnd())
        xml.readNext();
    if (xml.hasError())
        throw ProjectReadError{QStringLiteral("%1: %2 (line %3, column %4)")
                                   .arg(label, xml.errorString())
                                   .arg(xml.lineNumber())
                                   .arg(xml.columnNumber())};
    if (!hasRoot)
        throw ProjectReadError{QStringLiteral("%1: no root element").arg(label)};
    return root;
}

XmlElement parseFile(const QString &path, const QString &label)
{
    // A FIFO or a link to a device would block or never end: only a regular
    // file under the size bound is read.
    QByteArray bytes;
    QString reason;
    if (!SafeFile::read(path, &bytes, &reason))
        throw ProjectReadError{QStringLiteral("%1 cannot be read: %2").arg(label, reason)};
    return parse(bytes, label);
}

} // namespace XmlTree
