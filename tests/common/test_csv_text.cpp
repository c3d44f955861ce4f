/*
 * Tests of CsvText. `parse` turns bytes into a header, rows and the file line each row starts on,
 * or it sets an error string. `decode` turns bytes into text, and `write` makes bytes that `parse`
 * reads back. Each `_data` function fills a table that its QFETCH-based test function runs once
 * per row.
 */
#include "csv_text.h"
#include "windows1252.h"

#include <QtTest>

// The CSV reader and writer against files as spreadsheets write them.
class TestCsvText : public QObject
{
    Q_OBJECT
private slots:
    void parsesFiles_data();
    void parsesFiles();
    void refusesBrokenQuoting_data();
    void refusesBrokenQuoting();
    void decodesEncodings_data();
    void decodesEncodings();
    void writtenFilesReadBack();
};

void TestCsvText::parsesFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("header");
    QTest::addColumn<QList<QStringList>>("rows");
    QTest::addColumn<QList<int>>("lines");

    QTest::newRow("semicolons, CRLF")
        << QByteArray("A;B\r\n1;2\r\n3;4\r\n") << QStringList{"A", "B"}
        << QList<QStringList>{{"1", "2"}, {"3", "4"}} << QList<int>{2, 3};
    // The last line has no line break and ends on a separator, which still yields a trailing empty
    // field.
    QTest::newRow("commas, LF, no final break")
        << QByteArray("A,B\n1,2\n3,") << QStringList{"A", "B"}
        << QList<QStringList>{{"1", "2"}, {"3", ""}} << QList<int>{2, 3};
    // A semicolon file whose cells hold commas: the header decides.
    QTest::newRow("sniffed from the header")
        << QByteArray("Topic;Note\na,b;c,d,e\n") << QStringList{"Topic", "Note"}
        << QList<QStringList>{{"a,b", "c,d,e"}} << QList<int>{2};
    // Separators inside quotes do not count when sniffing.
    QTest::newRow("quoted header commas")
        << QByteArray("\"a,b,c\";d\n1;2\n") << QStringList{"a,b,c", "d"}
        << QList<QStringList>{{"1", "2"}} << QList<int>{2};
    QTest::newRow("quotes, doubled quotes, line break in a field")
        << QByteArray("A;B\n\"x;y\";\"say \"\"hi\"\"\"\n\"two\nlines\";z\nlast;row\n")
        << QStringList{"A", "B"}
        << QList<QStringList>{{"x;y", "say \"hi\""}, {"two\nlines", "z"}, {"last", "row"}}
        << QList<int>{2, 3, 5};
    QTest::newRow("empty lines skipped, blanks kept")
        << QByteArray("A;B\n\n  1 ; 2\n\r\n;\n") << QStringList{"A", "B"}
        << QList<QStringList>{{"  1 ", " 2"}, {"", ""}} << QList<int>{3, 5};
    // A quoted empty field reads the same as a bare empty one.
    QTest::newRow("empty quoted field") << QByteArray("A;B\n\"\";\"\"\n") << QStringList{"A", "B"}
                                        << QList<QStringList>{{"", ""}} << QList<int>{2};
}

void TestCsvText::parsesFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, header);
    QFETCH(QList<QStringList>, rows);
    QFETCH(QList<int>, lines);
    const CsvText::ReadResult r = CsvText::parse(bytes);
    // An empty `error` means the parse succeeded; otherwise it is shown as the failure message.
    QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
    QCOMPARE(r.table.header, header);
    // `rows` and `lines` are copied into QLists so they compare against the fetched columns.
    QCOMPARE(QList<QStringList>(r.table.rows.begin(), r.table.rows.end()), rows);
    QCOMPARE(QList<int>(r.table.lines.begin(), r.table.lines.end()), lines);
}

void TestCsvText::refusesBrokenQuoting_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("error");
    QTest::newRow("unclosed") << QByteArray("A;B\n1;\"open\n2;3\n")
                              << "line 2: a quoted field is not closed";
    QTest::newRow("quote inside a bare field")
        << QByteArray("A;B\n1;ab\"c\n") << "line 2: a quote inside a field that is not quoted";
    QTest::newRow("text after the closing quote") << QByteArray("A;B\nx;y\n\"1\"2;3\n")
                                                  << "line 3: text after the closing quote of a "
                                                     "field";
    // Empty input is refused rather than read as an empty table.
    QTest::newRow("empty file") << QByteArray("") << "the file is empty: a header line is expected";
}

void TestCsvText::refusesBrokenQuoting()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, error);
    QCOMPARE(CsvText::parse(bytes).error, error);
}

void TestCsvText::decodesEncodings_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    const QString umlauts = QStringLiteral("Temp\u00e9rature \u00b0C \u20ac");
    // The byte-order mark is dropped from the decoded text.
    QTest::newRow("UTF-8 with BOM") << QByteArray("\xEF\xBB\xBF") + umlauts.toUtf8() << umlauts;
    QTest::newRow("UTF-8 without BOM") << umlauts.toUtf8() << umlauts;
    // 0xE9 (e acute), 0xB0 (degree) and 0x80 (euro) are not valid UTF-8.
    QTest::newRow("Windows-1252") << QByteArray("Temp\xE9rature \xB0"
                                                "C \x80")
                                  << umlauts;
    // Plain ASCII is valid both as UTF-8 and as Windows-1252, so it decodes to the same text
    // either way.
    QTest::newRow("ASCII") << QByteArray("a;b") << QStringLiteral("a;b");
}

void TestCsvText::decodesEncodings()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(CsvText::decode(bytes), text);
}

void TestCsvText::writtenFilesReadBack()
{
    const QStringList header{"Topic", "Template", "Mnemonic"};
    // These fields hold quotes, semicolons, edge spaces, a CRLF and non-ASCII text, so they
    // exercise quoting and encoding together.
    const QVector<QStringList> rows{{"a/b", "{\"v\": $VALUE$; \"u\": 1}", " padded "},
                                    {"", "two\r\nlines", "\u00e9\u20ac"}};
    // With no separator given, `write` uses semicolons, as the expected bytes show.
    const QByteArray bytes = CsvText::write(header, rows);
    // Byte-order mark, semicolons, CRLF, quotes only where needed.
    QVERIFY(bytes.startsWith("\xEF\xBB\xBFTopic;Template;Mnemonic\r\na/b;\"{\"\"v\"\": $VALUE$; "
                             "\"\"u\"\": 1}\";\" padded \"\r\n"));
    const CsvText::ReadResult r = CsvText::parse(bytes);
    QVERIFY(r.error.isEmpty());
    QCOMPARE(r.table.header, header);
    // The round trip keeps every field exactly, including the CRLF inside a field and the padded
    // spaces.
    QCOMPARE(r.table.rows, rows);
    // Written with commas, read the same.
    QCOMPARE(CsvText::parse(CsvText::write(header, rows, QLatin1Char(','))).table.rows, rows);
}

// Runs the slots with a core application and no GUI.
QTEST_GUILESS_MAIN(TestCsvText)
#include "test_csv_text.moc"
