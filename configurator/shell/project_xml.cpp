#include "project_xml.h"

#include <QFile>
#include <QSaveFile>

namespace ProjectXml {

QDomDocument create(const QString &rootName, bool withVersionComment)
{
    QDomDocument doc;
    doc.appendChild(doc.createElement(rootName));
    if (withVersionComment)
        doc.appendChild(doc.createComment(QStringLiteral("SW_VERSION = 1.000")));
    return doc;
}

QByteArray serialise(const QDomDocument &doc)
{
    return doc.toByteArray(-1);
}

bool save(const QDomDocument &doc, const QString &path, QString *error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = QStringLiteral("Cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    file.write(serialise(doc));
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
        r.doc = QDomDocument();
        return r;
    }
    r.root = r.doc.documentElement();
    return r;
}

QString childText(const QDomElement &parent, const QString &name, const QString &fallback)
{
    const QDomElement e = parent.firstChildElement(name);
    return e.isNull() ? fallback : e.text();
}

bool hasChild(const QDomElement &parent, const QString &name)
{
    return !parent.firstChildElement(name).isNull();
}

QDomElement appendText(QDomElement parent, const QString &name, const QString &text)
{
    QDomDocument doc = parent.ownerDocument();
    QDomElement e = doc.createElement(name);
    e.appendChild(doc.createTextNode(text));
    parent.appendChild(e);
    return e;
}

} // namespace ProjectXml
