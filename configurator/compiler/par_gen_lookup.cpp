/*
 * Answers ParGenLookup's queries from the key-to-text map that ParGenFile::readTexts fills. load
 * keeps that result even when it failed, and it passes the error text out only when a pointer is
 * given.
 */
#include "par_gen_lookup.h"

bool ParGenLookup::load(const QString &path, QString *error)
{
    m_texts = ParGenFile::readTexts(path);
    if (m_texts.ok())
        return true;
    if (error)
        *error = m_texts.error;
    return false;
}

std::optional<QString> ParGenLookup::value(const QString &key) const
{
    const auto it = m_texts.values.constFind(key);
    if (it == m_texts.values.constEnd())
        return std::nullopt;
    return *it;
}

QString ParGenLookup::value(const QString &key, const QString &fallback) const
{
    return m_texts.values.value(key, fallback);
}

bool ParGenLookup::flag(const QString &key) const
{
    // A missing key reads as an empty text and so as false, the same as "0", "true" or " 1".
    return m_texts.values.value(key) == QLatin1String("1");
}
