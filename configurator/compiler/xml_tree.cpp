/*
 * Holds the tree that project XML files are read into, together with the readers that fill it.
 * Every element of one tree shares an XmlTextStore: names are interned into its name list,
 * attribute values are appended to one text, and each element keeps a first index and a count into
 * the store's attribute list. parse tries the quick reader first; when that gives up,
 * QXmlStreamReader reads the same bytes again and reports failures as ProjectReadError.
 * outcomeText renders either reader's tree, or its refusal, as one line of text.
 */
#include "xml_tree.h"

#include "compile_session.h"
#include "safe_file.h"
#include "xml_tree_builder.h"

#include <QXmlStreamReader>

// A linear search returns the first index of a name. Names are only ever appended, so an index
// stays valid for the life of the store.
int XmlTextStore::nameIndex(QStringView name)
{
    for (int i = 0; i < names.size(); ++i)
        if (names.at(i) == name)
            return i;
    names.append(name.toString());
    return int(names.size() - 1);
}

// Returns the first child of that name, or null; later children with the same name are reached
// only through children.
const XmlElement *XmlElement::child(QStringView childName) const
{
    for (const XmlElement &c : children)
        if (c.name == childName)
            return &c;
    return nullptr;
}

const XmlElement *XmlElement::child(QLatin1String childName) const
{
    for (const XmlElement &c : children)
        if (c.name == childName)
            return &c;
    return nullptr;
}

const XmlTextStore::Attribute *XmlElement::find(QStringView attribute) const
{
    // An element's attributes lie next to each other in the store, from m_first up to m_first +
    // m_count, and the first match wins.
    for (qsizetype i = m_first; i < m_first + m_count; ++i) {
        const XmlTextStore::Attribute &a = m_store->attributes[size_t(i)];
        if (m_store->names.at(a.name) == attribute)
            return &a;
    }
    return nullptr;
}

const XmlTextStore::Attribute *XmlElement::find(QLatin1String attribute) const
{
    for (qsizetype i = m_first; i < m_first + m_count; ++i) {
        const XmlTextStore::Attribute &a = m_store->attributes[size_t(i)];
        if (m_store->names.at(a.name) == attribute)
            return &a;
    }
    return nullptr;
}

QStringView XmlElement::view(const XmlTextStore::Attribute *a) const
{
    // An absent attribute gives a null view, which lets callers tell an absent attribute from an
    // empty one.
    if (!a)
        return {};
    // A text that is empty still has to read as present.
    static const char16_t none = 0;
    if (a->size == 0)
        return QStringView(&none, qsizetype(0));
    return QStringView(m_store->text).mid(a->at, a->size);
}

QStringView XmlElement::attributeName(int i) const
{
    // i counts from 0 within this element and is not checked against m_count, so it must stay
    // below attributeCount().
    return m_store->names.at(m_store->attributes[size_t(m_first + i)].name);
}

QStringView XmlElement::attributeValue(int i) const
{
    return view(&m_store->attributes[size_t(m_first + i)]);
}

XmlElement XmlElement::fromAttributes(const QString &name,
                                      const QList<std::pair<QString, QString>> &attributes)
{
    // Each call gets a store of its own, so the element shares no text with any parsed tree.
    XmlTreeBuilder builder(std::make_shared<XmlTextStore>());
    XmlTextStore &store = builder.store();
    XmlElement e;
    builder.begin(e, store.nameIndex(name));
    for (const auto &[key, value] : attributes) {
        // at is the value's offset in the text before it is appended; for example, the values "ab"
        // then "c" get at 0 size 2 and at 2 size 1.
        const qsizetype at = store.text.size();
        store.text.append(value);
        builder.addAttribute(e, store.nameIndex(key), at, value.size());
    }
    return e;
}

namespace XmlTree {

namespace {
const int kMaxDepth = 64;

void start(XmlTreeBuilder &builder, QXmlStreamReader &xml, XmlElement &e)
{
    XmlTextStore &store = builder.store();
    // The element is interned by its local name while attributes use qualifiedName, so a prefixed
    // attribute keeps its prefix.
    builder.begin(e, store.nameIndex(xml.name()));
    for (const QXmlStreamAttribute &a : xml.attributes()) {
        const qsizetype at = store.text.size();
        store.text.append(a.value());
        builder.addAttribute(e, store.nameIndex(a.qualifiedName()), at, a.value().size());
    }
}

// False when the nesting is too deep (the reader is left mid-document).
bool readChildren(XmlTreeBuilder &builder, QXmlStreamReader &xml, XmlElement &parent, int depth)
{
    while (xml.readNextStartElement()) {
        // The root is depth 1, so 64 levels are read and a 65th is refused, the same bound the
        // quick reader keeps.
        if (depth == kMaxDepth)
            return false;
        XmlElement &e = parent.children.emplace_back();
        start(builder, xml, e);
        if (!readChildren(builder, xml, e, depth + 1))
            return false;
    }
    return true;
}
} // namespace

XmlElement parseWithStreamReader(const QByteArray &bytes, const QString &label)
{
    QXmlStreamReader xml(bytes);
    XmlTreeBuilder builder(std::make_shared<XmlTextStore>());
    XmlElement root;
    bool deepEnough = true;
    // With no root, hasRoot is false. The error check below comes first, so malformed input is
    // reported with its position rather than as having no root element.
    const bool hasRoot = xml.readNextStartElement();
    if (hasRoot) {
        start(builder, xml, root);
        deepEnough = readChildren(builder, xml, root, 1);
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

XmlElement parse(const QByteArray &bytes, const QString &label)
{
    XmlElement root;
    // The quick reader assigns root only on success; on failure, the stream reader reads the bytes
    // from the start.
    if (XmlQuickReader::read(bytes, &root))
        return root;
    return parseWithStreamReader(bytes, label);
}

XmlElement parseFile(const QString &path, const QString &label)
{
    // A FIFO or a link to a device would block or never end: only a regular
    // file under the size bound is read.
    QByteArray bytes;
    QString reason;
    if (!SafeFile::readProjectFile(path, &bytes, &reason))
        throw ProjectReadError{QStringLiteral("%1 cannot be read: %2").arg(label, reason)};
    return parse(bytes, label);
}

namespace {
QString describe(const XmlElement &e)
{
    // Values are shown in brackets so that empty ones stay visible; for example, <a k="x"><b/></a>
    // gives <a k=[x]><b></></>.
    QString out = QLatin1Char('<') + e.name;
    for (int i = 0; i < e.attributeCount(); ++i)
        out += QStringLiteral(" %1=[%2]").arg(e.attributeName(i), e.attributeValue(i));
    out += QLatin1Char('>');
    for (const XmlElement &c : e.children)
        out += describe(c);
    return out + QStringLiteral("</>");
}
} // namespace

QString outcomeText(const QByteArray &bytes, Reader reader)
{
    const QString label = QStringLiteral("f.xml");
    try {
        // Reader::Quick goes through parse and so may still end in the stream reader; any other
        // value uses the stream reader alone.
        return describe(reader == Reader::Quick ? parse(bytes, label)
                                                : parseWithStreamReader(bytes, label));
    } catch (const ProjectReadError &e) {
        // Only ProjectReadError is caught, and its message is given after the "refused: " prefix.
        return QStringLiteral("refused: ") + e.message;
    }
}

} // namespace XmlTree
