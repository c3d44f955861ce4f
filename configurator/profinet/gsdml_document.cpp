/*
 * Decodes a GSDML file or byte buffer into TGSDML's element tree, records a readable reason on
 * failure, and answers lookups on the result. Decode_GSDML reads the file within a size limit and
 * passes the bytes to decodeBytes. decodeBytes parses the XML, checks the root and reads
 * ProfileHeader and ProfileBody. indexTexts then maps the primary-language text IDs to their
 * values for GetString_ExternalTextList. The list accessors return a shared empty list when a
 * section is absent, so callers can iterate without null checks.
 */
#include "gsdml_document.h"

#include "gsdml_read_elements.h"
#include "gsdml_xml_node.h"
#include "message_text.h"
#include "safe_file.h"

#include <QFileInfo>

namespace {
// Vendor files reach a few hundred kilobytes; anything past this is not a
// device description and would only exhaust memory.
constexpr qint64 MaxGsdmlFileBytes = qint64(32) * 1024 * 1024;
} // namespace

bool TGSDML::Decode_GSDML(const QString &GSDML_Path, const QString &GSDML_FileName)
{
    // GSDML_Path must end with a separator; the callers shown pass folder paths ending in '/'.
    const QString path = GSDML_Path + GSDML_FileName;
    // Tested first so a missing file gives "file not found" rather than the read's reason.
    if (!QFileInfo::exists(path)) {
        m_error = QStringLiteral("file not found");
        return false;
    }
    QByteArray bytes;
    QString reason;
    FGSDML_Path = GSDML_Path;
    if (!SafeFile::read(path, &bytes, &reason, MaxGsdmlFileBytes)) {
        // Keeps the name on a failed read, as decodeBytes does on a failed decode.
        FGSDML_FileName = GSDML_FileName;
        m_error = reason;
        return false;
    }
    return decodeBytes(bytes, GSDML_FileName);
}

bool TGSDML::decodeBytes(const QByteArray &bytes, const QString &fileName)
{
    // Set before parsing so a document that fails still carries its file name; an error from an
    // earlier decode is cleared.
    FGSDML_FileName = fileName;
    m_error.clear();
    bool ok = false;
    {
        // The parsed document lives only in this block; the tree stays.
        const GsdmlXmlParse xml = parseGsdmlXml(bytes);
        if (!xml.ok) {
            m_error = QStringLiteral("not a well-formed XML document: ") + xml.error;
        } else if (xml.root.name != QLatin1String("ISO15745Profile")) {
            m_error = QStringLiteral("the top element is \"%1\", not \"ISO15745Profile\"")
                          .arg(MessageText::quoted(xml.root.name));
        } else {
            GsdmlReader r;
            const GsdmlNode *header = xml.root.child(QLatin1String("ProfileHeader"));
            const GsdmlNode *body = xml.root.child(QLatin1String("ProfileBody"));
            // ok can only come from reading ProfileBody. A missing ProfileHeader or ProfileBody is
            // recorded on the reader as a missing element.
            if (!header)
                r.missing(xml.root, "ProfileHeader");
            else if (Read_ProfileHeader(*header, ProfileHeader, r) && !body)
                r.missing(xml.root, "ProfileBody");
            else if (body)
                ok = Read_ProfileBody(*body, ProfileBody, r);
            // The reader's own message wins; the generic text is used only when reading failed
            // without one.
            m_error = r.error();
            if (!ok && m_error.isEmpty())
                m_error = QStringLiteral("not a GSDML device profile");
        }
    }
    // Runs after success and failure alike, so the index reflects what ProfileBody holds now and
    // nothing from an earlier decode.
    indexTexts();
    return ok;
}

void TGSDML::indexTexts()
{
    m_primaryTexts.clear();
    const TExternalTextList *list = ProfileBody.ApplicationProcess.ExternalTextList.get();
    if (!list)
        return;
    const auto &texts = list->PrimaryLanguage.TextList;
    m_primaryTexts.reserve(int(texts.size()));
    for (const auto &t : texts)
        if (!m_primaryTexts.contains(t->FTextId)) // the first item of an ID wins
            m_primaryTexts.insert(t->FTextId, t->FValue);
}

// Returns the ID itself when no text has it, e.g. an unknown "T_X" gives "T_X".
QString TGSDML::GetString_ExternalTextList(const QString &TextId) const
{
    if (m_primaryTexts.isEmpty()) {
        // Not decoded from a file (built in code): walk the list itself.
        const TExternalTextList *list = ProfileBody.ApplicationProcess.ExternalTextList.get();
        if (list)
            for (const auto &t : list->PrimaryLanguage.TextList)
                if (t->FTextId == TextId)
                    return t->FValue;
        return TextId;
    }
    const auto it = m_primaryTexts.constFind(TextId);
    return it == m_primaryTexts.constEnd() ? TextId : it.value();
}

// Splits on single blanks and keeps each token whose value is not negative; a token that comes
// back as the fallback -1 is dropped too. For example, "0 5 -2" gives 0 and 5.
QList<qint32> TGSDML::valuesFromValueList(const QString &ValueList)
{
    QList<qint32> values;
    const QStringList tokens = ValueList.split(QLatin1Char(' '));
    for (const QString &token : tokens) {
        const qint64 v = GsdmlValues::integerOr(token.trimmed(), -1);
        const qint32 value = qint32(v);
        if (value >= 0)
            values.append(value);
    }
    return values;
}

bool TGSDML::GetValuesFromValueList(const QString &ValueList)
{
    // The parsed values replace ArrValueList, and the result is always true.
    ArrValueList = valuesFromValueList(ValueList);
    return true;
}

const TDeviceAccessPointList &TGSDML::accessPoints() const
{
    // A function-local static empty list, so the returned reference stays valid when the section
    // is absent.
    static const TDeviceAccessPointList none;
    const auto &p = ProfileBody.ApplicationProcess.DeviceAccessPointList;
    return p ? *p : none;
}

const TModuleList &TGSDML::modules() const
{
    static const TModuleList none;
    const auto &p = ProfileBody.ApplicationProcess.ModuleList;
    return p ? *p : none;
}

const TSubmoduleList &TGSDML::submodules() const
{
    static const TSubmoduleList none;
    const auto &p = ProfileBody.ApplicationProcess.SubmoduleList;
    return p ? *p : none;
}

const TValueList &TGSDML::valueList() const
{
    static const TValueList none;
    const auto &p = ProfileBody.ApplicationProcess.ValueList;
    return p ? *p : none;
}

const TCategoryList &TGSDML::categories() const
{
    static const TCategoryList none;
    const auto &p = ProfileBody.ApplicationProcess.CategoryList;
    return p ? *p : none;
}

// Uses the CategoryItem's text when the reference names an item. Otherwise it returns the text
// lookup of the reference itself, which may be the reference unchanged.
QString TGSDML::categoryText(const QString &categoryRef) const
{
    if (const TCategoryItem *item = categories().Get_CategoryItem(categoryRef))
        return GetString_ExternalTextList(item->FTextId);
    return GetString_ExternalTextList(categoryRef);
}
