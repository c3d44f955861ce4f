#pragma once

#include "par_gen.h"

#include <QString>

#include <optional>

// The parameters of ParGen.xml as the device file writers read them: each
// parameter is a child element of the root, named by its key, whose text is
// the value. A key that is absent is reported as missing so that every
// writer can apply its own default.
class ParGenLookup
{
public:
    ParGenLookup() = default;
    explicit ParGenLookup(const ParGenTexts &texts)
        : m_texts(texts)
    {
    }

    // Reads the file. A missing file is no error (exists() is false then);
    // a file that cannot be read or parsed gives false and a message.
    bool load(const QString &path, QString *error);

    bool exists() const { return m_texts.exists; }
    const ParGenTexts &texts() const { return m_texts; }
    std::optional<QString> value(const QString &key) const;
    QString value(const QString &key, const QString &fallback) const;
    bool has(const QString &key) const { return m_texts.values.contains(key); }
    // True when the key's text is exactly "1" (a check box).
    bool flag(const QString &key) const;

private:
    ParGenTexts m_texts;
};
