#pragma once

#include <QByteArray>
#include <QString>

#include <utility>
#include <vector>

// One element of a parsed GSDML file: its qualified name as written (no
// namespace processing), its attributes, its child elements in document
// order and its character data. Comments and processing instructions are
// not kept: no reader looks at them.
struct GsdmlNode {
    QString name;
    std::vector<std::pair<QString, QString>> attributes;
    std::vector<GsdmlNode> children;
    QString text;
    qint64 line = 0;

    // The attribute's value, or nullptr when the element has none of that name.
    const QString *attribute(QLatin1String attributeName) const;
    // The first direct child element of that name, or nullptr.
    const GsdmlNode *child(QLatin1String childName) const;
};

// Parses a whole file's bytes into a node tree. Vendor files are untrusted:
// no external entity or DTD is ever fetched, entity expansion is bounded,
// element nesting is bounded (SafeFile::MaxXmlDepth), and a file that
// declares an 8-bit Windows code page is decoded by our own table.
struct GsdmlXmlParse {
    bool ok = false;
    GsdmlNode root; // the document's top element
    QString error;  // why the bytes are not a well-formed document, with the line
};
GsdmlXmlParse parseGsdmlXml(const QByteArray &bytes);
