/*
 * Holds the general parameter values of one product type as strings, keyed by field key and built
 * from the fields ParGenFields gives for that type. Every write goes through normalised, which
 * maps the text to a form the field's encoding allows. It then goes through store, which records
 * each key whose value really changed. set also keeps the physical SIM and eSIM flags from being
 * set together. The public constructor and newProject start from the new-project defaults;
 * keyMissing starts from the defaults for keys that a file lacks.
 */
#include "par_gen.h"

#include "par_gen_keys.h"
#include "par_gen_validation.h"

ParGenValues::ParGenValues(int productType)
    : ParGenValues(productType, Column::NewProject)
{
}

ParGenValues ParGenValues::newProject(int productType)
{
    return ParGenValues(productType, Column::NewProject);
}

ParGenValues ParGenValues::keyMissing(int productType)
{
    return ParGenValues(productType, Column::KeyMissing);
}

ParGenValues::ParGenValues(int productType, Column column)
    : m_type(productType)
    , m_fields(ParGenFields::forType(productType))
{
    // Each field's starting value is normalised like any later write, and the map holds exactly
    // the type's field keys, so set and store ignore any other key.
    for (const ParField *f : m_fields) {
        const QString &v = column == Column::NewProject ? f->newProject : f->keyMissing;
        m_values.insert(f->key, normalised(*f, v));
    }
    // Both columns leave the SIM boxes clear, so no tie has to be applied.
}

int ParGenValues::number(const QString &key) const
{
    return ParGenValidation::readNumber(value(key));
}

QString ParGenValues::address(const QString &groupPrefix) const
{
    QStringList parts;
    for (const QString &k : ParGenFields::groupKeys(groupPrefix))
        parts.append(value(k));
    return parts.join(QLatin1Char('.'));
}

QStringList ParGenValues::items(const QString &key) const
{
    // The product code list comes from OrderCode, because it depends on the product type and not
    // on the field table.
    if (key == QLatin1String(ParGenKey::Select_Product_Code))
        return OrderCode::codesFor(m_type);
    const ParField *f = ParGenFields::find(key);
    return f ? f->items : QStringList();
}

int ParGenValues::itemIndex(const QString &key) const
{
    const ParField *f = ParGenFields::find(key);
    if (!f || !has(key))
        return -1;
    // ItemIndex fields store the position itself; ItemText fields store the item's text, which is
    // looked up here. The result is -1 for an unknown key, a key this type lacks, or text that is
    // not in the list.
    if (f->encoding == ParEncoding::ItemIndex)
        return value(key).toInt();
    if (f->encoding == ParEncoding::ItemText)
        return items(key).indexOf(value(key));
    return -1;
}

QString ParGenValues::normalised(const ParField &f, const QString &text) const
{
    switch (f.encoding) {
    case ParEncoding::Text:
    case ParEncoding::Octet: return text;
    case ParEncoding::Flag:
        // The Wi-Fi DHCP box is disabled and always clear.
        if (f.key == QLatin1String(ParGenKey::Eth_Conn_DHCP_WiFi))
            return QStringLiteral("0");
        // Only the exact text "1" sets a flag. Example: "true" or " 1" both give "0".
        return text == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("0");
    case ParEncoding::ItemText: {
        const QStringList list = items(f.key);
        for (const QString &item : list)
            if (item.compare(text, Qt::CaseInsensitive) == 0)
                return item;
        // Text that matches no item, ignoring case, falls back to the first item, or to an empty
        // string when the list is empty.
        return list.value(0);
    }
    case ParEncoding::ItemIndex: {
        bool ok = false;
        const int i = text.trimmed().toInt(&ok);
        // A position the list does not have would leave nothing selected
        // and be written back as "-1"; the default entry is taken instead.
        if (ok && i >= 0 && i < f.items.size())
            return QString::number(i);
        // Example: with three items, "5" or "x" yields the field's keyMissing default instead of
        // an index.
        return f.keyMissing;
    }
    }
    return text;
}

void ParGenValues::store(const QString &key, const QString &text, QStringList &changed)
{
    auto it = m_values.find(key);
    // Unknown keys and unchanged values are skipped, so changed lists only real changes.
    if (it == m_values.end() || *it == text)
        return;
    *it = text;
    changed.append(key);
}

QStringList ParGenValues::set(const QString &key, const QString &text)
{
    QStringList changed;
    const ParField *f = ParGenFields::find(key);
    if (!f || !has(key))
        return changed;
    const QString v = normalised(*f, text);
    store(key, v, changed);
    // A physical SIM and the eSIM are never enabled together.
    if (v == QLatin1String("1")) {
        if (key == QLatin1String(ParGenKey::GSM_GPRS_ENABLE_PHYSICAL_SIM))
            store(QLatin1String(ParGenKey::GSM_GPRS_ENABLE_E_SIM), QStringLiteral("0"), changed);
        else if (key == QLatin1String(ParGenKey::GSM_GPRS_ENABLE_E_SIM))
            store(QLatin1String(ParGenKey::GSM_GPRS_ENABLE_PHYSICAL_SIM), QStringLiteral("0"),
                  changed);
    }
    return changed;
}

QStringList ParGenValues::setFlag(const QString &key, bool checked)
{
    return set(key, checked ? QStringLiteral("1") : QStringLiteral("0"));
}

QStringList ParGenValues::setAddress(const QString &groupPrefix, const QString &dotted)
{
    const QStringList parts = dotted.split(QLatin1Char('.'));
    const QStringList keys = ParGenFields::groupKeys(groupPrefix);
    QStringList changed;
    // Missing parts become empty strings and extra parts are ignored; the group must have at least
    // four keys.
    for (int i = 0; i < 4; ++i)
        changed += set(keys[i], parts.value(i));
    return changed;
}

QString ParGenValues::productCode() const
{
    return value(QLatin1String(ParGenKey::Select_Product_Code));
}

bool ParGenValues::separateInterfaces() const
{
    // Only this exact text counts as separate interfaces; any other value, including the same
    // words in different case, counts as not separate.
    return value(QLatin1String(ParGenKey::Ethernet_Interfaces_Configuration))
           == QLatin1String("Separate Ethernet Interfaces");
}
