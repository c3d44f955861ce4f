#include "par_gen_lookup.h"

#include "project_xml.h"

#include <QFileInfo>

bool ParGenLookup::load(const QString &path, QString *error)
{
    m_values.clear();
    m_exists = QFileInfo::exists(path);
    if (!m_exists)
        return true;
    const ProjectXml::LoadResult file = ProjectXml::load(path);
    if (file.root.isNull()) {
        *error =
            file.error.isEmpty() ? QStringLiteral("%1 has no root element").arg(path) : file.error;
        return false;
    }
    // The first element of a name counts, as a lookup by name finds it.
    for (QDomElement e = file.root.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        if (!m_values.contains(e.tagName()))
            m_values.insert(e.tagName(), e.text());
    return true;
}

std::optional<QString> ParGenLookup::value(const QString &key) const
{
    const auto it = m_values.constFind(key);
    if (it == m_values.constEnd())
        return std::nullopt;
    return *it;
}

QString ParGenLookup::value(const QString &key, const QString &fallback) const
{
    return m_values.value(key, fallback);
}

bool ParGenLookup::flag(const QString &key) const
{
    return m_values.value(key) == QLatin1String("1");
}
