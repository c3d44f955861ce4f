/*
 * Computes, without widgets, what the Software Options dialog shows: the sorted language files,
 * their split into pages of SlotsPerPage slots each with a flag picture, the Previous and Next
 * state, the enabling of the update controls, and texts joined from language-table entries. A
 * caller lists the files once, derives the page count from how many there are, and asks
 * slotsOfPage() for the page on screen.
 */
#include "soft_options.h"

#include "language_table.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace SoftOptions {

QStringList listLanguageFiles(const QString &languageFolder)
{
    QStringList names;
    const QFileInfoList entries =
        QDir(languageFolder).entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::NoSort);
    for (const QFileInfo &info : entries)
        if (info.isFile() && info.fileName().endsWith(QLatin1String(".lng"), Qt::CaseInsensitive)
            && info.fileName().size() > 4)
            names.append(info.fileName());
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        const int c = QString::compare(a, b, Qt::CaseInsensitive);
        // Names that are equal without regard to case fall back to a case-sensitive comparison, so
        // the order is fixed: "Deutsch.lng" comes before "deutsch.lng".
        return c != 0 ? c < 0 : a < b;
    });
    return names;
}

int pageCount(int fileCount)
{
    // Rounds up: 6 files give 1 page, 7 give (7 + 5) / 6 = 2, and none give 0.
    return (fileCount + SlotsPerPage - 1) / SlotsPerPage;
}

QString flagPicture(const QString &languageFolder, const QString &language)
{
    const QString own = languageFolder + QLatin1Char('/') + language + QStringLiteral(".bmp");
    if (QFileInfo(own).isFile())
        return own;
    const QString fallback = languageFolder + QStringLiteral("/DefaultFlag.bmp");
    if (QFileInfo(fallback).isFile())
        return fallback;
    return QString();
}

QList<LanguageSlot> slotsOfPage(const QStringList &files, int page, const QString &languageFolder)
{
    QList<LanguageSlot> result;
    // Always returns SlotsPerPage slots; with 7 files, page 2 covers positions 6 to 11 and only
    // the first of them is visible.
    for (int n = 0; n < SlotsPerPage; ++n) {
        LanguageSlot slot;
        const int position = SlotsPerPage * (page - 1) + n;
        if (page >= 1 && position < files.size()) {
            slot.visible = true;
            // chopped(4) removes the suffix whatever its case, so "Italiano.LNG" shows as
            // "Italiano".
            slot.language = files.at(position).chopped(4);
            slot.picture = flagPicture(languageFolder, slot.language);
        }
        result.append(slot);
    }
    return result;
}

bool prevVisible(int page)
{
    return page != 1;
}

bool nextVisible(int page, int pages)
{
    // Without any language file there is no page to go to.
    return page < pages;
}

bool pagerVisible(int pages)
{
    return pages > 0;
}

int nextPage(int page, int pages)
{
    // Clamped at the last page: with 2 pages, Next on page 2 stays on page 2.
    return page + 1 <= pages ? page + 1 : page;
}

int prevPage(int page)
{
    return page - 1 >= 1 ? page - 1 : page;
}

Enabling enablingRule(bool internetChecked, bool updateChecked)
{
    const bool updateEnabled = internetChecked;
    // The button needs both boxes: update checked with internet unchecked gives (false, false).
    return {updateEnabled, updateEnabled && updateChecked};
}

QString selectedLanguageText(const LanguageTable &language, const QString &inUse)
{
    return language.at(304) + inUse;
}

QString pageText(const LanguageTable &language, int page, int pages)
{
    return language.at(305) + QString::number(page) + language.at(306) + QString::number(pages);
}

QString changeLanguageQuestion(const LanguageTable &language, const QString &from,
                               const QString &to)
{
    return language.at(316) + from + language.at(317) + to + language.at(318);
}

} // namespace SoftOptions
