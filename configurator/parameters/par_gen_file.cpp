#include "par_gen.h"

#include "project_xml.h"
#include "safe_file.h"

#include <QFileInfo>
#include <QHash>
#include <QXmlStreamReader>

namespace ParGenFile {

namespace {

// Texts of the root's child elements, the first element of each name, read
// with a stream reader so that values made of blanks keep their blanks. A
// value with elements inside keeps their texts, as a document's text() does.
bool readChildren(const QByteArray &xml, QHash<QString, QString> &texts, QString &error)
{
    QXmlStreamReader reader(xml);
    int depth = 0;
    bool sawRoot = false;
    QString name;
    QString text;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            if (++depth > SafeFile::MaxXmlDepth) {
                reader.raiseError(QStringLiteral("elements nested deeper than %1 levels")
                                      .arg(SafeFile::MaxXmlDepth));
                break;
            }
            sawRoot = true;
            if (depth == 2) {
                name = reader.name().toString();
                text.clear();
            }
            break;
        case QXmlStreamReader::EndElement:
            if (depth == 2 && !texts.contains(name))
                texts.insert(name, text);
            --depth;
            break;
        case QXmlStreamReader::Characters:
            if (depth >= 2)
                text += reader.text();
            break;
        default: break;
        }
    }
    if (reader.hasError()) {
        error = QStringLiteral("%1 (line %2, column %3)")
                    .arg(reader.errorString())
                    .arg(reader.lineNumber())
                    .arg(reader.columnNumber());
        return false;
    }
    if (!sawRoot) {
        error = QStringLiteral("No root element");
        return false;
    }
    return true;
}

// XML 1.0 cannot hold most control characters; writing one would leave a
// file that no longer loads, so they are left out of the document.
QString xmlSafe(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const ushort u = c.unicode();
        if (u >= 0x20 || u == 0x09 || u == 0x0A || u == 0x0D)
            if (u != 0xFFFE && u != 0xFFFF)
                out.append(c);
    }
    return out;
}

} // namespace

ParGenTexts textsFromXml(const QByteArray &xml)
{
    ParGenTexts t;
    t.exists = true;
    if (!readChildren(xml, t.values, t.error))
        t.values.clear();
    return t;
}

ParGenTexts readTexts(const QString &path)
{
    ParGenTexts t;
    if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
        return t;
    QByteArray bytes;
    QString reason;
    if (!SafeFile::readProjectFile(path, &bytes, &reason)) {
        t.exists = true;
        t.error = QStringLiteral("Cannot read %1: %2").arg(path, reason);
        return t;
    }
    t = textsFromXml(bytes);
    if (!t.ok())
        t.error = path + QStringLiteral(": ") + t.error;
    return t;
}

ParGenLoadResult fromXml(const QByteArray &xml, int productType)
{
    return fromTexts(textsFromXml(xml), productType);
}

ParGenLoadResult fromTexts(const ParGenTexts &t, int productType)
{
    ParGenLoadResult r;
    r.fileExists = t.exists;
    r.error = t.error;
    if (!t.exists || !t.ok()) {
        // Nothing trustworthy was read: the editor starts from a new set.
        r.values = ParGenValues::newProject(productType);
        return r;
    }
    const QHash<QString, QString> &texts = t.values;
    r.values = ParGenValues::keyMissing(productType);
    // In file order, through set(), so the ties apply as they do when the
    // values are typed one after the other.
    for (const ParField *f : r.values.fields()) {
        auto it = texts.constFind(f->key);
        if (it != texts.constEnd())
            r.values.set(f->key, *it);
    }
    return r;
}

ParGenLoadResult load(const QString &path, int productType)
{
    return fromTexts(readTexts(path), productType);
}

QDomDocument document(const ParGenValues &values)
{
    QDomDocument doc = ProjectXml::create(QLatin1String(RootName));
    QDomElement root = doc.documentElement();
    for (const ParField *f : values.fields())
        ProjectXml::appendText(root, f->key, xmlSafe(values.value(f->key)));
    return doc;
}

QByteArray toXml(const ParGenValues &values)
{
    return ProjectXml::serialise(document(values));
}

bool save(const ParGenValues &values, const QString &path, QString *error)
{
    return ProjectXml::save(document(values), path, error);
}

} // namespace ParGenFile
