#pragma once

#include <QDomDocument>
#include <QDomElement>
#include <QString>

// The conventions every project file shares: the root element is the first
// child of the document, followed by the comment "SW_VERSION = 1.000"; no XML
// declaration, no indentation; the file is replaced whole and atomically so a
// crash while saving leaves the old file intact.
namespace ProjectXml {

// A fresh document holding only the root and the version comment.
QDomDocument create(const QString &rootName, bool withVersionComment = true);

// Writes the document; false with a message in *error when it cannot.
// `within` is the project when the file goes into one of its folders (see
// SafeFile::refusalToWrite).
bool save(const QDomDocument &doc, const QString &path, QString *error = nullptr,
          const QString &within = QString());

// Serialised form used by save(): no declaration, no indentation.
QByteArray serialise(const QDomDocument &doc);

struct LoadResult {
    QDomDocument doc;
    QDomElement root; // null when the file is missing or unreadable
    QString error;    // empty when the file was read
    bool exists = false;
};

// Loads a file and takes the document's first child element as its root.
// The file belongs to the folder it is in (a project, the settings' folder):
// one that resolves outside that folder through a link is refused.
LoadResult load(const QString &path);

// Text of the first child element of parent named name, or fallback when
// there is none.
QString childText(const QDomElement &parent, const QString &name, const QString &fallback = {});
bool hasChild(const QDomElement &parent, const QString &name);

// Appends <name>text</name> to parent and returns the new element.
QDomElement appendText(QDomElement parent, const QString &name, const QString &text);

} // namespace ProjectXml
