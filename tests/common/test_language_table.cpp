/*
 * Exercises the LanguageTable: its built-in English texts, the parsing of single "STRnnnn = text"
 * lines, whole files in several encodings, choosing a language folder with a fallback to English,
 * placeholder formatting, and writing a file that reads back. Most slots start from a fresh table,
 * so any entry the input does not set keeps its built-in default, and tests compare against those
 * defaults. laterLinesWinAndEncodings instead reuses one table across several reads, so each file
 * only overrides the entries it names. Load_Language rebuilds the table and rewrites the language
 * name it is given when it falls back.
 */
#include "language_table.h"
#include "test_support.h"
#include "windows1252.h"

#include <QTemporaryDir>
#include <QtTest>

class TestLanguageTable : public QObject
{
    Q_OBJECT
private slots:
    void defaults();
    void lines_data();
    void lines();
    void laterLinesWinAndEncodings();
    void missingLanguageFallsBackToEnglish();
    void upperCaseExtensionLoads();
    void placeholders();
    void writtenFileReadsBack();
};

void TestLanguageTable::defaults()
{
    LanguageTable t;
    QCOMPARE(t[0], QStringLiteral("Begin"));
    QCOMPARE(t[8], QStringLiteral("Step 8"));
    QCOMPARE(t[9], QStringLiteral("None Configuration Opened "));
    QCOMPARE(t[3173],
             QStringLiteral("Error in Clietn Row %d and in Rule Row %d! Template cannot be empty"));
    QCOMPARE(t[11], QStringLiteral("Opened Configuration of the Converter : "));
    QCOMPARE(t[18], QStringLiteral("Error! Project not Valid"));
    QCOMPARE(t[19], QStringLiteral("New Version Available. Click Here for more Details"));
    QCOMPARE(t[2526],
             QStringLiteral("Error row %d!! Endpoints cannot be start with backslash \"\\\""));
    QCOMPARE(t[3174], QStringLiteral(" "));
    QCOMPARE(t[3199], QStringLiteral(" "));
    // Two different indexes share the same default text.
    QCOMPARE(t[842], t[843]);
    QCOMPARE(t[789], QStringLiteral("Error PROFINET Master!! Name of Station must be used only "
                                    "\"0\"..\"9\", \"a\"..\"z\", \"-\" and \".\" characters"));
    QCOMPARE(t[1726], QString::fromUtf8("Description for the M-Bus meter (defined in the section "
                                        "\u201cM-Bus\u201d)"));
    // Counts the entries whose default is one blank; the lines_data and writtenFileReadsBack rows
    // rely on such entries being placeholders.
    int blanks = 0;
    for (int i = 0; i < LanguageTable::Size; ++i)
        blanks += t[i] == QLatin1String(" ");
    // 1306, 1604, 1605, 1872, 1873 and 1874 carry texts of the MQTT editors.
    QCOMPARE(blanks, 1785); // 2530: duplicate REST server rules
    // Indexes outside the table, below zero or at 3200, give a null string rather than a text.
    QVERIFY(t[-1].isNull());
    QVERIFY(t[3200].isNull());
}

void TestLanguageTable::lines_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("expected");
    // U+00B6 quotes a text, so blanks inside the pilcrows are kept verbatim.
    const QString pilcrow = QString(QChar(0x00B6));
    QTest::newRow("remark") << "STR0012 = Information /#/ remark" << 12 << "Information";
    // With no blank before '=', the digit just before it is not read as part of the index, so
    // "STR12=abc" sets entry 1, not 12.
    QTest::newRow("char before = is not index") << "STR12=abc" << 1 << "abc";
    // Rows whose line is rejected expect the untouched default at that index, here "Information"
    // for 12.
    QTest::newRow("lower-case prefix") << "str0012 = x" << 12 << "Information";
    QTest::newRow("empty text") << "STR0012 =" << 12 << "Information";
    QTest::newRow("only remark") << "STR0012 = /#/ only a remark" << 12 << "Information";
    // 3200 lies past the last entry, so the line is dropped and entry 3199 keeps its blank.
    QTest::newRow("3200 ignored") << "STR3200 = x" << 3199 << " ";
    // Only the text between the first two pilcrows is taken; " rest" after the second one is lost.
    QTest::newRow("second pilcrow ends")
        << "STR0009 = " + pilcrow + "None " + pilcrow + " rest" << 9 << "None ";
    QTest::newRow("keeps trailing blank")
        << "STR0011 = " + pilcrow + "Opened : " + pilcrow << 11 << "Opened : ";
    // Unlike "STR0012 =" above, two adjacent pilcrows set an empty text that does override the
    // default.
    QTest::newRow("two pilcrows") << "STR0013 = " + pilcrow + pilcrow << 13 << "";
    // Unquoted text is trimmed at both ends, and leading blanks and tabs before the prefix are
    // skipped.
    QTest::newRow("leading blanks and tab") << "  \tSTR0014 = Close  " << 14 << "Close";
    QTest::newRow("hex index ignored") << "STR$0E = x" << 14 << "Close Configurator";
}

void TestLanguageTable::lines()
{
    QFETCH(QString, line);
    QFETCH(int, index);
    LanguageTable t;
    // Only this one line is applied to the fresh table.
    t.applyLine(line);
    QTEST(t[index], "expected");
}

void TestLanguageTable::laterLinesWinAndEncodings()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Test.lng");
    // Windows-1252 without BOM: 0xE8 is e-grave, 0x80 the euro sign; CR only line ends.
    TestSupport::writeAll(path,
                          "[header]\rSTR0000 = Inizio\rSTR0000 = Avvio \xE8\x80\rSTR5000 = x\r");
    // The same table is reused through the whole test, so every read below layers onto what
    // earlier reads set.
    LanguageTable t;
    // The section header is skipped, the second STR0000 wins over the first, and the out-of-range
    // STR5000 is ignored.
    QVERIFY(t.Read_Language_File(path));
    QCOMPARE(t[0], QString::fromUtf8("Avvio \u00e8\u20ac"));

    // A UTF-8 BOM switches decoding, so C3 BC becomes u-umlaut.
    TestSupport::writeAll(path, "\xEF\xBB\xBFSTR0001 = Schritt \xC3\xBC\r\n");
    QVERIFY(t.Read_Language_File(path));
    QCOMPARE(t[1], QString::fromUtf8("Schritt \u00fc"));

    // A little-endian UTF-16 BOM followed by the line's 16-bit units, two bytes per character.
    QByteArray utf16("\xFF\xFE");
    const QString line = QString::fromUtf8("STR0002 = \u00c9tape\n");
    utf16.append(reinterpret_cast<const char *>(line.utf16()), line.size() * 2);
    TestSupport::writeAll(path, utf16);
    QVERIFY(t.Read_Language_File(path));
    QCOMPARE(t[2], QString::fromUtf8("\u00c9tape"));
    // Only a file that cannot be opened makes the read fail.
    QVERIFY(!t.Read_Language_File(dir.filePath("none.lng")));

    // Garbage, an empty file and broken UTF-8 leave every other entry alone.
    TestSupport::writeAll(
        path, QByteArray::fromHex("0001535452fffe3d0a3d3d0a535452203d20780a5354522d31203d20790a"));
    // Success means only that the file was read; no line in it had to be valid.
    QVERIFY(t.Read_Language_File(path));
    TestSupport::writeAll(path, QByteArray());
    QVERIFY(t.Read_Language_File(path));
    TestSupport::writeAll(path, "\xEF\xBB\xBFSTR0003 = a\xC3\n\xFF\xFFSTR0004\n");
    QVERIFY(t.Read_Language_File(path));
    // Entries set by earlier files, and the untouched default at 4, survive all three reads.
    QCOMPARE(t[0], QString::fromUtf8("Avvio \u00e8\u20ac"));
    QCOMPARE(t[1], QString::fromUtf8("Schritt \u00fc"));
    QCOMPARE(t[4], QStringLiteral("Step 4"));
}

void TestLanguageTable::missingLanguageFallsBackToEnglish()
{
    QTemporaryDir dir;
    LanguageTable t;
    QString name = QStringLiteral("Klingon");
    // No Klingon.lng and no English.lng: the name becomes "English" and the defaults stay.
    t.Load_Language(dir.path(), name);
    QCOMPARE(name, QStringLiteral("English"));
    QCOMPARE(t[0], QStringLiteral("Begin"));

    TestSupport::writeAll(dir.filePath("English.lng"), "STR0000 = Start\n");
    name = QStringLiteral("Klingon");
    t.Load_Language(dir.path(), name);
    QCOMPARE(t[0], QStringLiteral("Start"));

    TestSupport::writeAll(dir.filePath("Italiano.lng"), "STR0001 = Passo 1\n");
    name = QStringLiteral("Italiano");
    t.Load_Language(dir.path(), name);
    QCOMPARE(name, QStringLiteral("Italiano"));
    QCOMPARE(t[0], QStringLiteral("Begin")); // the table is rebuilt, not layered
    QCOMPARE(t[1], QStringLiteral("Passo 1"));

    // The name comes from the settings: a path out of the folder is not
    // followed, whatever lies there.
    QDir(dir.path()).mkdir("LANGUAGE");
    TestSupport::writeAll(dir.filePath("Evil.lng"), "STR0000 = Evil\n");
    // Forward-slash, dot-prefixed and backslash forms are all refused; LANGUAGE holds no
    // English.lng, so each fallback leaves the defaults, not "Evil".
    for (const char *hostile : {"../Evil", "./../Evil", "..\\Evil"}) {
        name = QString::fromLatin1(hostile);
        t.Load_Language(dir.filePath("LANGUAGE"), name);
        QCOMPARE(name, QStringLiteral("English"));
        QCOMPARE(t[0], QStringLiteral("Begin"));
    }
}

void TestLanguageTable::upperCaseExtensionLoads()
{
    // The options dialog lists "Deutsch.LNG" as Deutsch; choosing it must
    // load that file, not fall back to English.
    QTemporaryDir dir;
    TestSupport::writeAll(dir.filePath("Deutsch.LNG"), "STR0000 = Anfang\n");
    TestSupport::writeAll(dir.filePath("English.lng"), "STR0000 = Start\n");
    LanguageTable t;
    QString name = QStringLiteral("Deutsch");
    t.Load_Language(dir.path(), name);
    QCOMPARE(name, QStringLiteral("Deutsch"));
    QCOMPARE(t[0], QStringLiteral("Anfang"));

    // Only the extension's case is free: the language name must match.
    name = QStringLiteral("deutsch");
    // Fails even where file names ignore case, and falls back to English.lng, hence "Start".
    t.Load_Language(dir.path(), name);
    QCOMPARE(name, QStringLiteral("English"));
    QCOMPARE(t[0], QStringLiteral("Start"));
}

void TestLanguageTable::placeholders()
{
    LanguageTable t;
    // Each %d takes the next number in order: 3, 7, 1 and 60.
    QCOMPARE(t.format(3171, {3, 7, 1, 60}),
             QStringLiteral("Error in Clietn Row 3 and in Rule Row 7! Timeout must between 1 "
                            "and 60 seconds"));
    // %s takes the next string, and %% gives one literal percent sign.
    QCOMPARE(formatPlaceholders(QStringLiteral("%s is 100%%"), {QStringLiteral("x")}),
             QStringLiteral("x is 100%"));
    // Characters with a Windows-1252 byte map to it; any other character becomes '?'.
    QCOMPARE(Windows1252::encode(QString::fromUtf8("\u20ac\u00e8\u4e00")), QByteArray("\x80\xE8?"));
}

void TestLanguageTable::writtenFileReadsBack()
{
    LanguageTable english;
    // The pilcrows keep both outer blank pairs through the round trip.
    english.set(12, QStringLiteral("  two outer blanks  "));
    english.set(13, QString());
    english.set(14, QStringLiteral("line\nbreak")); // cannot be carried
    // The written form is UTF-8 with a BOM and CR LF line ends.
    const QByteArray bytes = english.languageFileBytes();
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    // The line format by hand: index in four digits, the text between pilcrows.
    QVERIFY(bytes.contains("\r\nSTR0000 = \xC2\xB6"
                           "Begin\xC2\xB6\r\n"));
    QVERIFY(bytes.contains("\r\nSTR0009 = \xC2\xB6None Configuration Opened \xC2\xB6\r\n"));
    // An entry holding a line break is left out of the file entirely.
    QVERIFY(!bytes.contains("STR0014"));

    QTemporaryDir dir;
    QVERIFY(TestSupport::writeAll(dir.filePath("English.lng"), bytes));
    LanguageTable other;
    for (int i = 0; i < LanguageTable::Size; ++i)
        other.set(i, QStringLiteral("x"));
    QVERIFY(other.Read_Language_File(dir.filePath("English.lng")));
    int differing = 0;
    for (int i = 0; i < LanguageTable::Size; ++i) {
        // Entries whose text is one blank are not written, so they keep "x" like entry 14.
        if (i == 14 || english.at(i) == QLatin1String(" "))
            QCOMPARE(other.at(i), QStringLiteral("x")); // left out: not overridden
        else if (other.at(i) != english.at(i))
            ++differing;
    }
    QCOMPARE(differing, 0);
    QCOMPARE(other.at(12), QStringLiteral("  two outer blanks  "));
    // The null text written at 13 reads back equal to an empty string.
    QCOMPARE(other.at(13), QString());
}

QTEST_GUILESS_MAIN(TestLanguageTable)
#include "test_language_table.moc"
