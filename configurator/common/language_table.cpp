/*
 * Holds every shown text by index: built-in defaults first, then one language file on top. The
 * file is found by name with a case-insensitive extension, decoded from its byte-order mark or as
 * Windows-1252, and applied line by line through applyLine. languageFileBytes writes the table in
 * the same line format, so reading it back gives the same entries.
 */
#include "language_table.h"

#include "message_text.h"
#include "safe_file.h"

#include "default_texts.h"
#include "windows1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QVariant>

namespace {
// Far above a real language file (about 3,200 short lines).
constexpr qint64 LanguageFileLimit = qint64(4) * 1024 * 1024;

// Wraps an entry's text in a language file so its outer blanks survive trimming; only the first
// and the next pilcrow count.
const QChar kPilcrow(0x00B6);

// Blanks and control characters at both ends go, as in the files' origin.
QString trimControls(const QString &s)
{
    int begin = 0;
    int end = s.size();
    // Every code point up to 0x20 counts, so tabs and NULs go as well as spaces; an all-blank line
    // gives an empty text.
    while (begin < end && s.at(begin).unicode() <= 0x20)
        ++begin;
    while (end > begin && s.at(end - 1).unicode() <= 0x20)
        --end;
    return s.mid(begin, end - begin);
}

// "<name>.lng" in the folder. The options dialog lists language files whatever
// the case of their extension, so "Deutsch.LNG" must load as "Deutsch" on a
// file system that tells the cases apart; the name itself must match exactly.
QString languageFile(const QString &folder, const QString &name)
{
    const QString exact = folder + QLatin1Char('/') + name + QStringLiteral(".lng");
    // An empty name or an exact match returns at once; the caller checks whether the file exists.
    if (name.isEmpty() || QFileInfo(exact).isFile())
        return exact;
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files, QDir::Name);
    for (const QFileInfo &info : entries) {
        const QString file = info.fileName();
        // With the length test and a case-sensitive startsWith, the name matches exactly and the
        // four characters left are the extension: "Deutsch" (7) needs an 11-character file name.
        if (file.size() == name.size() + 4 && file.startsWith(name)
            && file.endsWith(QLatin1String(".lng"), Qt::CaseInsensitive))
            return info.filePath();
    }
    // No match: the exact path, which the caller then finds missing.
    return exact;
}
} // namespace

LanguageTable::LanguageTable()
{
    resetToDefaults();
}

void LanguageTable::resetToDefaults()
{
    // Each slot starts as a single blank, the mark languageFileBytes treats as unset; the built-in
    // texts then overwrite their own indices.
    m_entries = QStringList();
    m_entries.reserve(Size);
    for (int i = 0; i < Size; ++i)
        m_entries.append(QStringLiteral(" "));
    for (const DefaultText *t = defaultTextsBegin(); t != defaultTextsEnd(); ++t)
        m_entries[t->index] = QString::fromUtf8(t->text);
}

QString LanguageTable::at(int index) const
{
    if (index < 0 || index >= m_entries.size())
        return QString();
    return m_entries.at(index);
}

void LanguageTable::set(int index, const QString &text)
{
    // An index out of range is ignored, so the table keeps its Size entries.
    if (index >= 0 && index < m_entries.size())
        m_entries[index] = text;
}

QString LanguageTable::format(int index, const QList<QVariant> &values) const
{
    // The entries are messages, and a text value may come from a file (a
    // user name of megabytes): it is shown only in part.
    QList<QVariant> shown = values;
    for (QVariant &v : shown)
        if (v.typeId() == QMetaType::QString)
            v = MessageText::quoted(v.toString());
    return formatPlaceholders(at(index), shown);
}

void LanguageTable::Load_Language(const QString &languageFolder, QString &languageName)
{
    // Defaults first, so entries the file omits keep their built-in text and a previous language
    // leaves nothing behind.
    resetToDefaults();
    // The name comes from the settings file: only a bare name inside the
    // language folder, never a path that leads elsewhere.
    const bool bareName = !languageName.isEmpty() && !languageName.contains(QLatin1Char('/'))
                          && !languageName.contains(QLatin1Char('\\'))
                          && !languageName.startsWith(QLatin1Char('.'));
    const QString chosen = languageFile(languageFolder, languageName);
    if (bareName && QFileInfo(chosen).isFile()) {
        Read_Language_File(chosen);
        return;
    }
    // languageName becomes English even when no English file exists; the table then stays at the
    // defaults.
    languageName = QStringLiteral("English");
    const QString english = languageFile(languageFolder, languageName);
    if (QFileInfo(english).isFile())
        Read_Language_File(english);
}

QString LanguageTable::decodeFile(const QByteArray &bytes)
{
    // Only a byte-order mark chooses a Unicode decoding, and the mark itself is stripped.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        const bool little = bytes.startsWith("\xFF\xFE");
        QStringDecoder decoder(little ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
        return decoder(bytes.mid(2));
    }
    return Windows1252::decode(bytes);
}

bool LanguageTable::Read_Language_File(const QString &path)
{
    QByteArray bytes;
    // On a failed read false is returned and no line is applied.
    if (!SafeFile::read(path, &bytes, nullptr, LanguageFileLimit))
        return false;
    const QString content = decodeFile(bytes);
    QString normalised = content;
    // CRLF is folded first so it does not turn into two breaks when lone CRs are replaced next.
    normalised.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    normalised.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringList lines = normalised.split(QLatin1Char('\n'));
    // Lines apply in order, so a later line for the same index wins.
    for (const QString &line : lines)
        applyLine(line);
    return true;
}

bool LanguageTable::applyLine(const QString &rawLine)
{
    const QString line = trimControls(rawLine);
    if (!line.startsWith(QLatin1String("STR")))
        return false;
    const int eq = line.indexOf(QLatin1Char('='));
    if (eq < 0)
        return false;
    // The character just before "=" never belongs to the index (files put a
    // blank there), so "STR12=x" addresses entry 1.
    const QString indexText = trimControls(line.mid(3, eq - 1 - 3));
    if (indexText.isEmpty())
        return false;
    // Only ASCII digits pass; isDigit alone would also accept digits of other scripts.
    for (QChar c : indexText)
        if (!c.isDigit() || c.unicode() > '9')
            return false;
    bool ok = false;
    const int index = indexText.toInt(&ok);
    // Leading zeros are allowed ("0042" reads as 42); an index at or past Size is dropped.
    if (!ok || index < 0 || index >= Size)
        return false;

    QString text = trimControls(line.mid(eq + 1));
    if (text.isEmpty())
        return false;
    // Text from "/#/" on is a remark; a line that is only a remark changes nothing.
    const int remark = text.indexOf(QStringLiteral("/#/"));
    if (remark >= 0) {
        text = trimControls(text.left(remark));
        if (text.isEmpty())
            return false;
    }
    // For "STR0042 = ¶Hello ¶" the text here is "¶Hello ¶": the opening pilcrow goes, the closing
    // one and all after it are cut, leaving "Hello ".
    if (text.startsWith(kPilcrow))
        text.remove(0, 1);
    const int closing = text.indexOf(kPilcrow);
    if (closing >= 0)
        text.truncate(closing);
    m_entries[index] = text;
    return true;
}

QString formatPlaceholders(const QString &pattern, const QList<QVariant> &values)
{
    QString out;
    out.reserve(pattern.size() + 16);
    int next = 0;
    // A "%" is a placeholder only with d, s, u or i right after it; "%5d" or a trailing "%" is
    // copied as it stands.
    for (int i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (c != QLatin1Char('%') || i + 1 >= pattern.size()) {
            out.append(c);
            continue;
        }
        const QChar kind = pattern.at(i + 1);
        if (kind == QLatin1Char('%')) {
            out.append(QLatin1Char('%'));
            ++i;
        } else if (kind == QLatin1Char('d') || kind == QLatin1Char('s') || kind == QLatin1Char('u')
                   || kind == QLatin1Char('i')) {
            // Values are taken in order whatever the letter; a placeholder without a value becomes
            // empty and surplus values are ignored.
            out.append(next < values.size() ? values.at(next).toString() : QString());
            ++next;
            ++i;
        } else {
            out.append(c);
        }
    }
    return out;
}

QByteArray LanguageTable::languageFileBytes() const
{
    QString text = QStringLiteral("Language file of the Velmor configurator\r\n"
                                  "Lines: STR<index> = <text>; the pilcrows keep outer blanks\r\n");
    for (int i = 0; i < m_entries.size(); ++i) {
        const QString &entry = m_entries.at(i);
        // Left out are the unset blank and texts applyLine could not read back intact.
        if (entry == QLatin1String(" ") || entry.contains(QLatin1Char('\n'))
            || entry.contains(QLatin1Char('\r')) || entry.contains(QLatin1String("/#/"))
            || entry.contains(kPilcrow))
            continue;
        // The index is padded to four digits, so entry 42 gives "STR0042 = "; the blank before "="
        // is the character applyLine drops.
        text += QStringLiteral("STR%1 = ").arg(i, 4, 10, QLatin1Char('0')) + kPilcrow + entry
                + kPilcrow + QStringLiteral("\r\n");
    }
    // The UTF-8 byte-order mark makes decodeFile read the file back as UTF-8.
    return QByteArrayLiteral("\xEF\xBB\xBF") + text.toUtf8();
}
