#pragma once

#include <QString>
#include <QXmlStreamAttributes>

#include <vector>

// A small read-only element tree for the project files the compiler reads:
// elements with their attributes and child elements, nothing else. It costs
// a fraction of a DOM document, which matters for tables of a thousand rows.
struct XmlElement {
    QString name;
    QXmlStreamAttributes attributes;
    std::vector<XmlElement> children;

    // The first child element of that name, or nullptr.
    const XmlElement *child(const QString &childName) const;
    bool hasAttribute(const QString &attribute) const { return attributes.hasAttribute(attribute); }
    // The attribute's text; empty when it is missing.
    QString attribute(const QString &attribute) const
    {
        return attributes.value(attribute).toString();
    }
};

namespace XmlTree {
// Parses a whole file and returns its document element. Raises
// ProjectReadError ("<label>: <reason> (line L, column C)") when the file
// cannot be read, is not well-formed XML or nests elements deeper than any
// project file does (64 levels).
XmlElement parseFile(const QString &path, const QString &label);
// The same for bytes in memory.
XmlElement parse(const QByteArray &bytes, const QString &label);
} // namespace XmlTree
