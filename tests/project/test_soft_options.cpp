/*
 * Tests the static helpers of SoftOptions behind a language-selection page. They list the .lng
 * files in a folder, split them into pages of six slots with flag pictures, decide when the pager
 * buttons show and where they lead, enable the update controls, and build the shown texts. Each
 * helper gets plain values or a temporary folder, so no window is needed and the suite runs under
 * QTEST_GUILESS_MAIN.
 */
#include "language_table.h"
#include "soft_options.h"
#include "test_support.h"

#include <QTemporaryDir>
#include <QtTest>

class TestSoftOptions : public QObject
{
    Q_OBJECT
private slots:
    void languageFilesSortedRegularOnly();
    void pages_data();
    void pages();
    void flags();
    void enabling_data();
    void enabling();
    void texts();
};

namespace {
// Writes a one-byte file. A failed QVERIFY here returns only from this helper, but the calling
// test is still recorded as failed.
void touch(const QString &path)
{
    QVERIFY(TestSupport::writeAll(path, "x"));
}
} // namespace

void TestSoftOptions::languageFilesSortedRegularOnly()
{
    QTemporaryDir dir;
    // Deutsch.LNG is expected in the list, so the extension match ignores case, while notes.txt
    // and x.lng.bak must be left out.
    for (const char *f : {"italiano.lng", "English.lng", "Deutsch.LNG", "notes.txt", "x.lng.bak"})
        touch(dir.filePath(f));
    // A directory named like a language file must not be listed; only regular files count.
    QDir(dir.path()).mkdir("Folder.lng");
    QCOMPARE(SoftOptions::listLanguageFiles(dir.path()),
             QStringList({"Deutsch.LNG", "English.lng", "italiano.lng"}));
    // A folder that does not exist gives an empty list, not an error.
    QCOMPARE(SoftOptions::listLanguageFiles(dir.filePath("missing")), QStringList());
}

void TestSoftOptions::pages_data()
{
    // Each row gives the file count and current page, then the expected page count, the visible
    // slots on that page, the two pager button states, and the page reached by next and by prev.
    QTest::addColumn<int>("files");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("pages");
    QTest::addColumn<int>("shown");
    QTest::addColumn<bool>("prev");
    QTest::addColumn<bool>("next");
    QTest::addColumn<int>("afterNext");
    QTest::addColumn<int>("afterPrev");
    // With no files pageCount is 0, but the current page stays 1 and neither move leaves it.
    QTest::newRow("empty folder") << 0 << 1 << 0 << 0 << false << false << 1 << 1;
    QTest::newRow("one file") << 1 << 1 << 1 << 1 << false << false << 1 << 1;
    QTest::newRow("six files") << 6 << 1 << 1 << 6 << false << false << 1 << 1;
    // Pages hold six names and the count rounds up: 7 files give 2 pages and 13 give 3.
    QTest::newRow("seven, page 1") << 7 << 1 << 2 << 6 << false << true << 2 << 1;
    // Page 2 of seven files shows only the seventh name, index 6.
    QTest::newRow("seven, page 2") << 7 << 2 << 2 << 1 << true << false << 2 << 1;
    QTest::newRow("thirteen, page 2") << 13 << 2 << 3 << 6 << true << true << 3 << 1;
}

void TestSoftOptions::pages()
{
    QFETCH(int, files);
    QFETCH(int, page);
    QFETCH(int, pages);
    QFETCH(int, shown);
    QFETCH(bool, prev);
    QFETCH(bool, next);
    QFETCH(int, afterNext);
    QFETCH(int, afterPrev);
    QStringList names;
    for (int i = 0; i < files; ++i)
        names.append(QStringLiteral("L%1.lng").arg(i, 2, 10, QLatin1Char('0')));
    QCOMPARE(SoftOptions::pageCount(files), pages);
    const QList<SoftOptions::LanguageSlot> pageSlots =
        SoftOptions::slotsOfPage(names, page, QStringLiteral("/nonexistent"));
    // slotsOfPage always returns six slots; those past the last file are present but not visible.
    QCOMPARE(pageSlots.size(), 6);
    for (int n = 0; n < 6; ++n) {
        QCOMPARE(pageSlots.at(n).visible, n < shown);
        if (n < shown)
            QCOMPARE(pageSlots.at(n).language,
                     QStringLiteral("L%1").arg(6 * (page - 1) + n, 2, 10, QLatin1Char('0')));
    }
    QCOMPARE(SoftOptions::prevVisible(page), prev);
    QCOMPARE(SoftOptions::nextVisible(page, pages), next);
    // The pager shows whenever there is at least one page, which here is whenever files > 0.
    QCOMPARE(SoftOptions::pagerVisible(pages), files > 0);
    // nextPage stops at the last page and prevPage at page 1: with 13 files on page 2, next gives
    // 3 and prev gives 1.
    QCOMPARE(SoftOptions::nextPage(page, pages), afterNext);
    QCOMPARE(SoftOptions::prevPage(page), afterPrev);
}

void TestSoftOptions::flags()
{
    QTemporaryDir dir;
    touch(dir.filePath("Italiano.lng"));
    touch(dir.filePath("English.lng"));
    touch(dir.filePath("English.bmp"));
    const QStringList files = SoftOptions::listLanguageFiles(dir.path());
    // The flag folder is the language folder itself, so English.bmp beside English.lng becomes
    // English's picture.
    QList<SoftOptions::LanguageSlot> pageSlots = SoftOptions::slotsOfPage(files, 1, dir.path());
    QCOMPARE(pageSlots.at(0).language, QString("English"));
    QCOMPARE(pageSlots.at(0).picture, dir.filePath("English.bmp"));
    QCOMPARE(pageSlots.at(1).language, QString("Italiano"));
    QCOMPARE(pageSlots.at(1).picture, QString()); // no flag and no default: hidden
    // Once DefaultFlag.bmp exists it serves a language with no picture of its own; the slots are
    // rebuilt to pick it up.
    touch(dir.filePath("DefaultFlag.bmp"));
    pageSlots = SoftOptions::slotsOfPage(files, 1, dir.path());
    QCOMPARE(pageSlots.at(1).picture, dir.filePath("DefaultFlag.bmp"));
}

void TestSoftOptions::enabling_data()
{
    // Rows pair the two stored switches with the expected enabled state of the update option and
    // of the check button.
    QTest::addColumn<bool>("internet");
    QTest::addColumn<bool>("update");
    QTest::addColumn<bool>("updateEnabled");
    QTest::addColumn<bool>("buttonEnabled");
    QTest::newRow("both off") << false << false << false << false;
    // The update switch alone enables nothing: with internet off both controls stay disabled.
    QTest::newRow("update kept, internet off") << false << true << false << false;
    QTest::newRow("internet only") << true << false << true << false;
    // The check button needs both switches on.
    QTest::newRow("both on") << true << true << true << true;
}

void TestSoftOptions::enabling()
{
    QFETCH(bool, internet);
    QFETCH(bool, update);
    QFETCH(bool, updateEnabled);
    QFETCH(bool, buttonEnabled);
    const SoftOptions::Enabling e = SoftOptions::enablingRule(internet, update);
    QCOMPARE(e.updateEnabled, updateEnabled);
    QCOMPARE(e.checkButtonEnabled, buttonEnabled);
}

void TestSoftOptions::texts()
{
    // A default-built LanguageTable is expected to yield these English texts.
    LanguageTable language;
    QCOMPARE(SoftOptions::selectedLanguageText(language, "Italiano"),
             QString("Selected Language : Italiano"));
    // The page text is formatted as given, even with a page count of 0 below the page number.
    QCOMPARE(SoftOptions::pageText(language, 1, 0), QString("Page 1 / 0"));
    QCOMPARE(SoftOptions::changeLanguageQuestion(language, "English", "Italiano"),
             QString("Do you want to change the Language from English to Italiano?"));
}

QTEST_GUILESS_MAIN(TestSoftOptions)
#include "test_soft_options.moc"
