#include "gsdml_xml_node.h"

#include "safe_file.h"
#include "windows1252.h"

#include <QRegularExpression>
#include <QXmlStreamReader>

const QString *GsdmlNode::attribute(QLatin1String attributeName) const
{
    for (const auto &a : attributes)
        if (a.first == attributeName)
            return &a.second;
    return nullptr;
}

const GsdmlNode *GsdmlNode::child(QLatin1String childName) const
{
    for (const GsdmlNode &c : children)
        if (c.name == childName)
            return &c;
    return nullptr;
}

namespace {

// Internal entities may expand to at most this many characters in total:
// enough for any real file (they use none), far too little for a
// "billion laughs" document.
constexpr int EntityExpansionLimit = 4096;

// QXmlStreamReader knows UTF-8/16/32 and ISO-8859-1 only. Files written on
// Windows sometimes declare its code page; decode those ourselves so they
// are read as the vendor meant rather than refused.
bool declaresWindows1252(const QByteArray &bytes)
{
    const QByteArray head = bytes.left(200).toLower();
    if (!head.startsWith("<?xml"))
        return false;
    const int end = head.indexOf("?>");
    const QByteArray decl = end < 0 ? head : head.left(end);
    return decl.contains("windows-1252") || decl.contains("cp1252");
}

struct Builder {
    QXmlStreamReader reader;
    QString error;

    bool run(GsdmlNode &root)
    {
        // Stack of open elements; the vectors of children only grow at
        // their back, so pointers to the open path stay valid while the
        // children of the innermost are appended.
        std::vector<GsdmlNode *> open;
        bool haveRoot = false;
        while (!reader.atEnd()) {
            switch (reader.readNext()) {
            case QXmlStreamReader::StartElement: {
                if (int(open.size()) >= SafeFile::MaxXmlDepth) {
                    error = QStringLiteral("line %1: elements nested deeper than %2")
                                .arg(reader.lineNumber())
                                .arg(SafeFile::MaxXmlDepth);
                    return false;
                }
                GsdmlNode *node;
                if (open.empty()) {
                    if (haveRoot) // the reader reports this too; be explicit
                        break;
                    haveRoot = true;
                    node = &root;
                } else {
                    open.back()->children.emplace_back();
                    node = &open.back()->children.back();
                }
                node->name = reader.qualifiedName().toString();
                node->line = reader.lineNumber();
                const QXmlStreamAttributes attrs = reader.attributes();
                node->attributes.reserve(attrs.size());
                for (const QXmlStreamAttribute &a : attrs)
                    node->attributes.emplace_back(a.qualifiedName().toString(),
                                                  a.value().toString());
                open.push_back(node);
                break;
            }
            case QXmlStreamReader::EndElement:
                if (!open.empty())
                    open.pop_back();
                break;
            case QXmlStreamReader::Characters:
                if (!open.empty() && !reader.isWhitespace())
                    open.back()->text += reader.text();
                break;
            case QXmlStreamReader::EntityReference:
                // An entity the reader could not resolve (declared outside
                // the document): never fetched, refused.
                error = QStringLiteral("line %1: unresolved entity \"%2\"")
                            .arg(reader.lineNumber())
                            .arg(reader.name());
                return false;
            default: break;
            }
        }
        if (reader.hasError()) {
            error =
                QStringLiteral("line %1: %2").arg(reader.lineNumber()).arg(reader.errorString());
            return false;
        }
        if (!haveRoot) {
            error = QStringLiteral("no root element");
            return false;
        }
        return true;
    }
};

} // namespace

GsdmlXmlParse parseGsdmlXml(const QByteArray &bytes)
{
    GsdmlXmlParse result;
    Builder b;
    b.reader.setNamespaceProcessing(false);
    b.reader.setEntityExpansionLimit(EntityExpansionLimit);
    if (declaresWindows1252(bytes)) {
        // Our decoded text replaces the declared encoding.
        b.reader.addData(Windows1252::decode(bytes));
    } else {
        b.reader.addData(bytes);
    }
    result.ok = b.run(result.root);
    result.error = b.error;
    return result;
}
