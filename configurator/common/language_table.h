#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

// Every text the configurator shows, addressed by a fixed index. Filled with
// the built-in English texts, then overridden entry by entry from a language
// file ("<name>.lng" in the LANGUAGE folder).
class LanguageTable
{
public:
    static constexpr int Size = 3200;

    LanguageTable();

    // Entry N; an index outside the table gives an empty text.
    QString operator[](int index) const { return at(index); }
    QString at(int index) const;
    // Entry N with its "%d"/"%s" placeholders filled in order.
    QString format(int index, const QList<QVariant> &values) const;

    void set(int index, const QString &text);

    // Rebuilds the table: defaults, then "<languageName>.lng"; when that file
    // is missing languageName becomes "English" and "English.lng" applies if
    // present.
    void Load_Language(const QString &languageFolder, QString &languageName);
    void resetToDefaults();

    // Applies one language file; false when it cannot be read.
    bool Read_Language_File(const QString &path);
    // Applies one line of a language file; false when the line is ignored.
    bool applyLine(const QString &line);

    // Decodes a language file: BOM selects UTF-8/UTF-16, else Windows-1252.
    static QString decodeFile(const QByteArray &bytes);

    // The table as a language file that reads back to it: UTF-8 with a
    // byte-order mark, one "STR<index> = ¶<text>¶" line per entry that is not
    // a single blank (the pilcrows keep outer blanks). Entries the line
    // format cannot carry (a line break, "/#/" or a pilcrow) are left out.
    QByteArray languageFileBytes() const;

private:
    QStringList m_entries;
};

// Fills "%d", "%s" (and "%.Nf"-free) printf placeholders in order. "%%" gives "%".
QString formatPlaceholders(const QString &pattern, const QList<QVariant> &values);
