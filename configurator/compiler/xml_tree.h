#pragma once

#include <QLatin1String>
#include <QList>
#include <QString>
#include <QStringView>

#include <memory>
#include <utility>
#include <vector>

// The texts one parsed file shares among its elements: every attribute
// value lies in one string, and element and attribute names are kept once
// each, so a table of a thousand rows costs a handful of allocations
// instead of several per row.
struct XmlTextStore {
    struct Attribute {
        int name; // index into names
        qsizetype at;
        qsizetype size;
    };
    QString text;
    QList<QString> names;
    std::vector<Attribute> attributes;

    // The index of `name` in names, added when new.
    int nameIndex(QStringView name);
};

// A small read-only element tree for the project files the compiler reads:
// elements with their attributes and child elements, nothing else. It costs
// a fraction of a DOM document, which matters for tables of a thousand rows.
class XmlElement
{
public:
    QString name;
    std::vector<XmlElement> children;

    // The first child element of that name, or nullptr.
    const XmlElement *child(const QString &childName) const
    {
        return child(QStringView(childName));
    }
    const XmlElement *child(QLatin1String childName) const;
    const XmlElement *child(QStringView childName) const;

    bool hasAttribute(const QString &attribute) const { return find(QStringView(attribute)); }
    bool hasAttribute(QLatin1String attribute) const { return find(attribute); }
    // The attribute's text; empty when it is missing.
    QString attribute(const QString &attribute) const
    {
        return view(find(QStringView(attribute))).toString();
    }
    QString attribute(QLatin1String attribute) const { return view(find(attribute)).toString(); }
    // The same without a copy, valid while the element lives; a null view
    // when the attribute is missing (an empty attribute is an empty view
    // that is not null).
    QStringView attributeView(const QString &attribute) const
    {
        return view(find(QStringView(attribute)));
    }
    QStringView attributeView(QLatin1String attribute) const { return view(find(attribute)); }

    // The attributes in file order.
    int attributeCount() const { return int(m_count); }
    QStringView attributeName(int i) const;
    QStringView attributeValue(int i) const;

    // An element built in code (a row taken from a document tree).
    static XmlElement fromAttributes(const QString &name,
                                     const QList<std::pair<QString, QString>> &attributes);

private:
    friend class XmlTreeBuilder;
    const XmlTextStore::Attribute *find(QStringView attribute) const;
    const XmlTextStore::Attribute *find(QLatin1String attribute) const;
    QStringView view(const XmlTextStore::Attribute *a) const;

    std::shared_ptr<const XmlTextStore> m_store;
    qsizetype m_first = 0;
    qsizetype m_count = 0;
};

namespace XmlTree {
// Parses a whole file and returns its document element. Raises
// ProjectReadError ("<label>: <reason> (line L, column C)") when the file
// cannot be read, is not well-formed XML or nests elements deeper than any
// project file does (64 levels).
XmlElement parseFile(const QString &path, const QString &label);
// The same for bytes in memory.
XmlElement parse(const QByteArray &bytes, const QString &label);
// The same through Qt's stream reader alone. parse() reads the plain files
// the editors write with a quick reader of its own and hands everything
// else (declarations, CDATA, unusual characters, any error) to this one, so
// results and messages are the stream reader's.
XmlElement parseWithStreamReader(const QByteArray &bytes, const QString &label);

// What a reader made of some bytes, as one text: the tree with attributes in
// file order, or "refused: " and the message. Two readers of the same bytes
// must give the same text.
enum class Reader { Quick, StreamOnly };
QString outcomeText(const QByteArray &bytes, Reader reader);
} // namespace XmlTree
