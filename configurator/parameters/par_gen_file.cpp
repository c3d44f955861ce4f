#include "par_gen.h"

#include "project_xml.h"

#include <QFile>
#include <QHash>
#include <QXmlStreamReader>

namespace ParGenFile {

namespace {

// Texts of the root's child elements, the first element of each name, read
// with a stream reader so that values made of blanks keep their blanks.
bool readChildren(const QByteArray &xml, QHash<QString, QString> &texts, QString &error)
{
    QXmlStreamReader reader(xml);
    bool inRoot = false;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            if (!inRoot) {
                inRoot = true; // the document's first element is the root
                continue;
            }
            const QString name = reader.name().toString();
            const QString text = reader.readElementText(QXmlStreamReader::IncludeChildElements);
            if (!texts.contains(name))
                texts.insert(name, text);
        }
    }
    if (reader.hasError()) {
        error = QStringLiteral("%1 (line %2, column %3)")
                    .arg(reader.errorString())
                    .arg(reader.lineNumber())
                    .arg(reader.columnNumber());
        return false;
    }
    if (!inRoot) {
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

ParGenLoadResult fromXml(const QByteArray &xml, int productType)
{
    ParGenLoadResult r;
    r.fileExists = true;
    QHash<QString, QString> texts;
    if (!readChildren(xml, texts, r.error)) {
        // Nothing trustworthy was read: the editor starts from a new set.
        r.values = ParGenValues::newProject(productType);
        return r;
    }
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
    QFile file(path);
    if (!file.exists()) {
        ParGenLoadResult r;
        r.values = ParGenValues::newProject(productType);
        return r;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        ParGenLoadResult r;
        r.fileExists = true;
        r.values = ParGenValues::newProject(productType);
        r.error = QStringLiteral("Cannot read %1: %2").arg(path, file.errorString());
        return r;
    }
    ParGenLoadResult r = fromXml(file.readAll(), productType);
    if (!r.ok())
        r.error = path + QStringLiteral(": ") + r.error;
    return r;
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
