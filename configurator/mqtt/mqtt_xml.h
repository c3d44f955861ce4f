#pragma once

#include <QByteArray>
#include <QDomElement>
#include <QString>
#include <QXmlStreamWriter>

#include <functional>

// Reading and writing the MQTT editors' project files. Reading goes through
// ProjectXml::load (regular file, size bound, nesting limit); writing
// through SafeFile::write with the attributes in the order the file format
// lists them (a DOM document would reorder them).
namespace MqttXml {

// Reads the attributes of one element; the first missing one records an
// error naming it, the element and its position, and later reads give
// empty texts. An empty attribute is not missing.
class Attributes
{
public:
    Attributes(const QDomElement &element, QString *error, const QString &where)
        : m_element(element)
        , m_error(error)
        , m_where(where)
    {
    }
    QString text(const char *name) const;
    // Missing: `fallback`, without an error.
    QString textOr(const char *name, const QString &fallback) const;
    bool has(const char *name) const { return m_element.hasAttribute(QLatin1String(name)); }

private:
    QDomElement m_element;
    QString *m_error;
    QString m_where;
};

// The child element `name` of `parent`; null and an error when missing.
QDomElement requiredChild(const QDomElement &parent, const char *name, QString *error,
                          const QString &where);

// Element children of `parent`, in order.
QList<QDomElement> childElements(const QDomElement &parent);

// The bytes of a project file: `root` first, then the comment
// "SW_VERSION = 1.000", no declaration, no indentation. `body` writes the
// root's content.
QByteArray document(const QString &root, const std::function<void(QXmlStreamWriter &)> &body);

// Writes the bytes atomically; false with "Cannot write <path>: <reason>".
bool write(const QString &path, const QByteArray &bytes, QString *error);

} // namespace MqttXml
