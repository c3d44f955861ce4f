/*
 * Reads attributes and child elements from a parsed DOM and builds and writes the bytes of a
 * project file. An error goes into the caller's string only while that string is empty, so a chain
 * of reads keeps the first problem and later ones are silent.
 */
#include "mqtt_xml.h"

#include "safe_file.h"

namespace MqttXml {

QString Attributes::text(const char *name) const
{
    const QString key = QLatin1String(name);
    // Only absence is reported; an attribute that is present but empty returns its empty text
    // without an error.
    if (!m_element.hasAttribute(key)) {
        if (m_error->isEmpty())
            *m_error = QStringLiteral("%1: attribute \"%2\" of element \"%3\" is missing")
                           .arg(m_where, key, m_element.tagName());
        return QString();
    }
    return m_element.attribute(key);
}

QString Attributes::textOr(const char *name, const QString &fallback) const
{
    const QString key = QLatin1String(name);
    return m_element.hasAttribute(key) ? m_element.attribute(key) : fallback;
}

QDomElement requiredChild(const QDomElement &parent, const char *name, QString *error,
                          const QString &where)
{
    const QDomElement child = parent.firstChildElement(QLatin1String(name));
    // The message is set only when no earlier error exists, but the null element is returned
    // either way, so callers still have to test isNull.
    if (child.isNull() && error->isEmpty())
        *error = QStringLiteral("%1: element \"%2\" is missing").arg(where, QLatin1String(name));
    return child;
}

QList<QDomElement> childElements(const QDomElement &parent)
{
    QList<QDomElement> list;
    for (QDomElement e = parent.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        list.append(e);
    return list;
}

QByteArray document(const QString &root, const std::function<void(QXmlStreamWriter &)> &body)
{
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    // With auto-formatting off, the bytes carry no indentation or line breaks between elements.
    xml.setAutoFormatting(false);
    xml.writeStartElement(root);
    body(xml);
    xml.writeEndElement();
    // The version comment is written after the root end tag, so it is the last thing in the file.
    xml.writeComment(QStringLiteral("SW_VERSION = 1.000"));
    return bytes;
}

bool write(const QString &path, const QByteArray &bytes, QString *error)
{
    QString reason;
    if (SafeFile::write(path, bytes, &reason))
        return true;
    // A null error pointer is allowed: the caller then gets only false, and SafeFile's reason is
    // dropped.
    if (error)
        *error = QStringLiteral("Cannot write %1: %2").arg(path, reason);
    return false;
}

} // namespace MqttXml
