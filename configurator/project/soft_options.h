#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class LanguageTable;

// The rules of the Software Options dialog, without widgets: the pages of
// language files (six per page), the flag picture of each, the enabling of
// the connection check boxes and the texts built from several entries.
namespace SoftOptions {

constexpr int SlotsPerPage = 6;

// Regular files of the folder whose name ends in ".lng", sorted by name
// without regard to case.
QStringList listLanguageFiles(const QString &languageFolder);

// (files + 5) div 6: an empty folder has no page at all.
int pageCount(int fileCount);

struct LanguageSlot {
    bool visible = false;
    QString language; // file name without ".lng"
    QString picture;  // flag file to show; empty hides the picture
};

// Slots 1..6 of page (from 1).
QList<LanguageSlot> slotsOfPage(const QStringList &files, int page, const QString &languageFolder);

// "<language>.bmp" when present, else "DefaultFlag.bmp" when present, else
// empty (no picture).
QString flagPicture(const QString &languageFolder, const QString &language);

bool prevVisible(int page);
bool nextVisible(int page, int pages);
// The page line and its buttons show only when there is a page: an empty
// folder would read "Page 1 / 0".
bool pagerVisible(int pages);
// The page a press on Next / Previous leads to (the same page at the ends).
int nextPage(int page, int pages);
int prevPage(int page);

struct Enabling {
    bool updateEnabled;      // CB_Update
    bool checkButtonEnabled; // Btn_Check_Update
};
// CB_Update follows "Enable Internet Connection"; the check button needs
// CB_Update enabled and checked. Disabled boxes keep their marks.
Enabling enablingRule(bool internetChecked, bool updateChecked);

QString selectedLanguageText(const LanguageTable &language, const QString &inUse);
QString pageText(const LanguageTable &language, int page, int pages);
QString changeLanguageQuestion(const LanguageTable &language, const QString &from,
                               const QString &to);

} // namespace SoftOptions
