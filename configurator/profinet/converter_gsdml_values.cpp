#include "converter_gsdml_values.h"

#include "project_xml.h"

ConverterGsdmlValues ConverterGsdmlValues::read(const QString &parGenPath)
{
    ConverterGsdmlValues v;
    const ProjectXml::LoadResult file = ProjectXml::load(parGenPath);
    if (file.root.isNull())
        return v;

    const QDomElement &root = file.root;
    if (ProjectXml::hasChild(root, QStringLiteral("PROFINET_NAME_STA"))) {
        const QString name = ProjectXml::childText(root, QStringLiteral("PROFINET_NAME_STA"));
        // The station name is used as it stands; only a blank one falls back.
        if (!name.trimmed().isEmpty())
            v.nameOfStation = name;
    }
    v.inputBytes =
        parseByteCount(ProjectXml::childText(root, QStringLiteral("PROFINET_NB_IN")), v.inputBytes);
    v.outputBytes = parseByteCount(ProjectXml::childText(root, QStringLiteral("PROFINET_NB_OUT")),
                                   v.outputBytes);
    return v;
}

int ConverterGsdmlValues::parseByteCount(const QString &text, int fallback)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    // A negative or oversized length would give a description no engineering
    // tool accepts; treat it like any other unreadable number.
    if (!ok || n < 0 || n > 65535)
        return fallback;
    return n;
}
