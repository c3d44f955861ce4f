/*
 * Helpers for project files held as QDomDocument: create a document with its root, write it with a
 * fixed attribute order, save it atomically, load it with a located error, and read or add text
 * children. serialise walks the tree itself, so the same document always gives the same bytes, and
 * save writes those bytes through QSaveFile. load fills a LoadResult that reports whether the file
 * exists separately from whether it parsed, so callers can tell a missing file from a broken one.
 */
#include "project_xml.h"

#include <QFile>
#include <QSaveFile>
#include <QXmlStreamWriter>

#include <algorithm>

namespace ProjectXml {

QDomDocument create(const QString &rootName, bool withVersionComment)
{
    QDomDocument doc;
    doc.appendChild(doc.createElement(rootName));
    // The comment is appended after the root, so in the output it follows the root element.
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
        // For example, an element with b="1" and a="2" is always written with a first, then b.
        QList<QDomAttr> sorted;
        for (int i = 0; i < attributes.count(); ++i)
            sorted.append(attributes.item(i).toAttr());
        std::sort(sorted.begin(), sorted.end(),
                  [](const QDomAttr &a, const QDomAttr &b) { return a.name() < b.name(); });
        for (const QDomAttr &a : sorted)
            out.writeAttribute(a.name(), a.value());
        // Children are written recursively in document order; node kinds not handled above, such
        // as a document type, produce no output.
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
        const QDomProcessingInstruction pi = node.toProcessingInstruction();
        out.writeProcessingInstruction(pi.target(), pi.data());
    }
}
} // namespace

QByteArray serialise(const QDomDocument &doc)
{
    QByteArray bytes;
    QXmlStreamWriter out(&bytes);
    // No indentation is added, so the output's whitespace is only what the text nodes hold, and no
    // XML declaration is written because writeStartDocument is never called.
    out.setAutoFormatting(false);
    for (QDomNode node = doc.firstChild(); !node.isNull(); node = node.nextSibling())
        writeNode(out, node);
    return bytes;
}

bool save(const QDomDocument &doc, const QString &path, QString *error)
{
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failure
    // leaves the previous file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = QStringLiteral("Cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    file.write(serialise(doc));
    // A write error surfaces here, because commit fails when the device reported one.
    if (!file.commit()) {
        if (error)
            *error = QStringLiteral("Cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

LoadResult load(const QString &path)
{
    LoadResult r;
    QFile file(path);
    // exists stays false only for a missing file; an unreadable or malformed file gives exists
    // true with an error.
    if (!file.exists()) {
        r.error = QStringLiteral("File not found: %1").arg(path);
        return r;
    }
    r.exists = true;
    if (!file.open(QIODevice::ReadOnly)) {
        r.error = QStringLiteral("Cannot read %1: %2").arg(path, file.errorString());
        return r;
    }
    QString msg;
    int line = 0;
    int column = 0;
    if (!r.doc.setContent(&file, &msg, &line, &column)) {
        r.error =
            QStringLiteral("%1: %2 (line %3, column %4)").arg(path, msg).arg(line).arg(column);
        // On a parse failure the partly filled document is reset, so the caller gets an empty
        // document and a null root along with the message.
        r.doc = QDomDocument();
        return r;
    }
    r.root = r.doc.documentElement();
    return r;
}

QString childText(const QDomElement &parent, const QString &name, const QString &fallback)
{
    const QDomElement e = parent.firstChildElement(name);
    // A missing child gives the fallback, while a present but empty child gives an empty string.
    return e.isNull() ? fallback : e.text();
}

bool hasChild(const QDomElement &parent, const QString &name)
{
    return !parent.firstChildElement(name).isNull();
}

QDomElement appendText(QDomElement parent, const QString &name, const QString &text)
{
    // The new element comes from the parent's own document, so the parent must already belong to
    // one.
    QDomDocument doc = parent.ownerDocument();
    QDomElement e = doc.createElement(name);
    e.appendChild(doc.createTextNode(text));
    parent.appendChild(e);
    return e;
}

} // namespace ProjectXml
