/*
 * Builds, writes and reads the XML documents that project and settings files are made of. save()
 * turns a document into bytes through serialise(), which walks the tree itself so that attributes
 * come out sorted by name, and hands the bytes to SafeFile for writing. load() reads the file into
 * memory through SafeFile, then parseInto() rebuilds it node by node with a stream reader, keeping
 * blank element text and capping the nesting depth. The root is taken only after a successful
 * parse. childText(), hasChild() and appendText() are the small helpers callers use to read and
 * build elements.
 */
#include "project_xml.h"

#include "safe_file.h"

#include <QBuffer>
#include <QFileInfo>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>

namespace ProjectXml {

QDomDocument create(const QString &rootName, bool withVersionComment)
{
    QDomDocument doc;
    doc.appendChild(doc.createElement(rootName));
    // With false, as for the settings file, the document holds the root alone.
    if (withVersionComment)
        doc.appendChild(doc.createComment(QStringLiteral("SW_VERSION = 1.000")));
    return doc;
}

namespace {
// QDomDocument keeps attributes in a hash, so its own serialisation changes
// the attribute order from one run to the next. Files written here list
// attributes by name instead: the same data always gives the same bytes.
void writeNode(QXmlStreamWriter &out, const QDomNode &node)
{
    if (node.isElement()) {
        const QDomElement e = node.toElement();
        out.writeStartElement(e.tagName());
        const QDomNamedNodeMap attributes = e.attributes();
        // Attributes are copied out of the map and sorted by name, so b="2" a="1" is always
        // written as a="1" b="2".
        QList<QDomAttr> sorted;
        for (int i = 0; i < attributes.count(); ++i)
            sorted.append(attributes.item(i).toAttr());
        std::sort(sorted.begin(), sorted.end(),
                  [](const QDomAttr &a, const QDomAttr &b) { return a.name() < b.name(); });
        for (const QDomAttr &a : sorted)
            out.writeAttribute(a.name(), a.value());
        // Children are written depth first in document order; only attributes are reordered.
        for (QDomNode child = e.firstChild(); !child.isNull(); child = child.nextSibling())
            writeNode(out, child);
        out.writeEndElement();
    } else if (node.isCDATASection()) {
        out.writeCDATA(node.toCDATASection().data());
    } else if (node.isText()) {
        out.writeCharacters(node.toText().data());
    } else if (node.isComment()) {
        out.writeComment(node.toComment().data());
    } else if (node.isProcessingInstruction()) {
        // Node kinds not handled in this chain, such as a document type, produce no output.
        const QDomProcessingInstruction pi = node.toProcessingInstruction();
        out.writeProcessingInstruction(pi.target(), pi.data());
    }
}
} // namespace

QByteArray serialise(const QDomDocument &doc)
{
    QByteArray bytes;
    // The writer appends straight into bytes, and writeStartDocument() is never called, so no XML
    // declaration is emitted.
    QXmlStreamWriter out(&bytes);
    out.setAutoFormatting(false);
    // Every top-level node is walked, so the version comment that follows the root is written too.
    for (QDomNode node = doc.firstChild(); !node.isNull(); node = node.nextSibling())
        writeNode(out, node);
    return bytes;
}

bool save(const QDomDocument &doc, const QString &path, QString *error, const QString &within)
{
    QString reason;
    if (SafeFile::write(path, serialise(doc), &reason, within))
        return true;
    // On success *error is left untouched; on failure the message names the path and the reason
    // SafeFile gave.
    if (error)
        *error = QStringLiteral("Cannot write %1: %2").arg(path, reason);
    return false;
}

namespace {
// Builds the document from a stream so that an element holding only blanks
// keeps them (a password of spaces stays what the user typed); QDomDocument's
// own parser drops such text in Qt 6.4. Blanks between elements are layout,
// not data, and are left out.
bool parseInto(QDomDocument &doc, QIODevice &input, QString *error, int *line, int *column)
{
    // error, line and column are written without a null check, so callers must pass all three.
    QXmlStreamReader xml(&input);
    // Null while at document level: a default QDomDocument gets its storage
    // only when the first node is created, so it cannot be held here yet.
    QDomNode current;
    auto append = [&doc, &current](const QDomNode &node) {
        if (current.isNull())
            doc.appendChild(node);
        else
            current.appendChild(node);
    };
    // Holds one entry per open element, which becomes true once that element receives a child
    // element; its size is the current depth.
    QList<bool> hasChildElement;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement: {
            // At the depth limit the reader is put into its error state; atEnd() then becomes
            // true, so the loop stops and the error is reported below.
            if (hasChildElement.size() >= SafeFile::MaxXmlDepth) {
                xml.raiseError(QStringLiteral("elements nested deeper than %1 levels")
                                   .arg(SafeFile::MaxXmlDepth));
                break;
            }
            // Marks the parent as holding elements, so its blank text is pruned when it closes.
            if (!hasChildElement.isEmpty())
                hasChildElement.last() = true;
            QDomElement e = doc.createElement(xml.name().toString());
            for (const QXmlStreamAttribute &a : xml.attributes())
                e.setAttribute(a.qualifiedName().toString(), a.value().toString());
            append(e);
            // The new element becomes the parent of everything read until its end tag.
            current = e;
            hasChildElement.append(false);
            break;
        }
        case QXmlStreamReader::EndElement: {
            // Only elements that had child elements are pruned: <a> </a> keeps its space, while in
            // <a> <b/> </a> both blank text nodes go.
            if (hasChildElement.takeLast()) {
                // Drop the layout blanks around the child elements.
                QDomNode child = current.firstChild();
                while (!child.isNull()) {
                    // The next sibling is taken first, because removing child unlinks it from the
                    // list.
                    QDomNode next = child.nextSibling();
                    if (child.isText() && child.toText().data().trimmed().isEmpty())
                        current.removeChild(child);
                    child = next;
                }
            }
            // The root's parent is the document itself; current goes back to null so that later
            // comments land at document level through append().
            current = current.parentNode();
            if (current.isDocument())
                current = QDomNode();
            break;
        }
        case QXmlStreamReader::Characters:
            // Text outside the root, such as line breaks around the version comment, is dropped.
            if (current.isElement()) {
                if (xml.isCDATA())
                    current.appendChild(doc.createCDATASection(xml.text().toString()));
                else
                    current.appendChild(doc.createTextNode(xml.text().toString()));
            }
            break;
        // Comments keep their place: inside the open element, or at document level beside the
        // root.
        case QXmlStreamReader::Comment: append(doc.createComment(xml.text().toString())); break;
        case QXmlStreamReader::ProcessingInstruction:
            // Processing instructions are kept only inside elements; those at document level are
            // dropped.
            if (current.isElement())
                current.appendChild(
                    doc.createProcessingInstruction(xml.processingInstructionTarget().toString(),
                                                    xml.processingInstructionData().toString()));
            break;
        // The document start, a DTD and any other token kind add nothing to the tree.
        default: break;
        }
    }
    if (xml.hasError()) {
        *error = xml.errorString();
        *line = int(xml.lineNumber());
        *column = int(xml.columnNumber());
        return false;
    }
    // Catches a parse that ended without creating any element.
    if (doc.documentElement().isNull()) {
        *error = QStringLiteral("no root element");
        *line = int(xml.lineNumber());
        *column = int(xml.columnNumber());
        return false;
    }
    return true;
}
} // namespace

LoadResult load(const QString &path)
{
    LoadResult r;
    // A link whose target is missing still counts as present, so it reaches readProjectFile() and
    // is reported with that function's reason rather than as not found.
    if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink()) {
        r.error = QStringLiteral("File not found: %1").arg(path);
        return r;
    }
    // exists is set before reading, so a file that is present but unreadable or malformed reports
    // exists true with a null root.
    r.exists = true;
    QByteArray bytes;
    QString reason;
    if (!SafeFile::readProjectFile(path, &bytes, &reason)) {
        r.error = QStringLiteral("Cannot read %1: %2").arg(path, reason);
        return r;
    }
    // The bytes that were read are parsed from memory instead of opening the file a second time.
    QBuffer file(&bytes);
    file.open(QIODevice::ReadOnly);
    QString msg;
    int line = 0;
    int column = 0;
    if (!parseInto(r.doc, file, &msg, &line, &column)) {
        r.error =
            QStringLiteral("%1: %2 (line %3, column %4)").arg(path, msg).arg(line).arg(column);
        // The partly built tree is discarded so callers never see a half-read document; root stays
        // null.
        r.doc = QDomDocument();
        return r;
    }
    r.root = r.doc.documentElement();
    return r;
}

QString childText(const QDomElement &parent, const QString &name, const QString &fallback)
{
    const QDomElement e = parent.firstChildElement(name);
    // text() joins the text of all descendants, so <a>x<b>y</b></a> gives "xy".
    return e.isNull() ? fallback : e.text();
}

bool hasChild(const QDomElement &parent, const QString &name)
{
    return !parent.firstChildElement(name).isNull();
}

// parent is taken by value, but DOM handles share their node, so the new element is added to the
// caller's tree.
QDomElement appendText(QDomElement parent, const QString &name, const QString &text)
{
    QDomDocument doc = parent.ownerDocument();
    QDomElement e = doc.createElement(name);
    e.appendChild(doc.createTextNode(text));
    parent.appendChild(e);
    return e;
}

} // namespace ProjectXml
