/*
 * Checks the HTTP/REST server rules without any window: saving and loading the rules file, the row
 * checks, and the table model that edits the rule records. Most cases build a rule table in
 * memory, save it to a temporary folder or check it, and compare the result with expected bytes or
 * language-table messages. The checks are compared through Controllo_dati and
 * checkHttpRestServerFile. HttpRestServerTable is pointed at a live record vector with
 * showRecords, so its edits and the RowOperations calls show up in that vector at once. A load
 * returns the rows it read even when it also reports an error.
 */
#include "http_rest_server.h"
#include "http_rest_server_checks.h"
#include "http_rest_server_table.h"
#include "language_table.h"
#include "message_sink.h"
#include "row_clipboard.h"
#include "row_operations.h"
#include "test_support.h"

#include <QAbstractItemModelTester>
#include <QTemporaryDir>
#include <QtTest>

// The REST server rules without a display: the file, the checks and the
// record-backed table.
class TestHttpRestServer : public QObject
{
    Q_OBJECT
private slots:
    void savesTheHandWrittenFile();
    void roundTrip();
    void missingFileIsAnEmptyTable();
    void brokenFilesKeepWhatWasRead_data();
    void brokenFilesKeepWhatWasRead();
    void rowsBeyondTheTableAreKept();
    void checks_data();
    void checks();
    void blankRowsDoNotEndTheCheck();
    void sameEndpointAndMethodTwice_data();
    void sameEndpointAndMethodTwice();
    void endpointCharacters();
    void fileCheck();
    void tableEditsLandInTheRules();
    void rowOperations();
};

namespace {
// Builds one rule with only Enable, Endpoint and Method set, so the other fields keep their
// TServerRule defaults; by default it is an enabled GET rule.
TServerRule rule(const QString &endpoint, const QString &method = QStringLiteral("GET"),
                 const QString &enable = QStringLiteral("Y"))
{
    TServerRule r;
    r.fEnable = enable;
    r.fEndpoint = endpoint;
    r.fMethod = method;
    return r;
}

// Table rows 1, 2, ... as given, the rest empty.
HttpRestServerRules rulesOf(const QVector<TServerRule> &rows)
{
    HttpRestServerRules rules;
    // Rows past the given ones keep the blank rules a fresh HttpRestServerRules holds.
    for (int i = 0; i < rows.size(); ++i)
        rules.table[i] = rows[i];
    return rules;
}
} // namespace

void TestHttpRestServer::savesTheHandWrittenFile()
{
    TServerRule temperature = rule(QStringLiteral("api/data/temperature"));
    temperature.fTemplate = QStringLiteral("{\"t\":$VALUE$}");
    temperature.fMnemonic = QStringLiteral("Room 1");
    // A row of blanks in between is an empty row: not saved, and the rows
    // after it are.
    TServerRule blank = rule(QStringLiteral("   "));
    blank.fTemplate = QStringLiteral("left over");
    TServerRule set = rule(QStringLiteral("api/set"), QStringLiteral("POST"));
    set.fTemplate = QStringLiteral("a<b&c");
    // The third row is disabled, has no method and an invalid endpoint, so saving writes rows as
    // they are and does not check them; "a<b&c" exercises XML escaping.
    const HttpRestServerRules rules =
        rulesOf({temperature, blank,
                 rule(QStringLiteral(" bad path? "), QString(), QStringLiteral("N")), set});
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("HTTP_REST_Server.xml"));
    // The saved bytes must equal the hand-written reference file exactly, so any change in
    // attribute order, escaping or layout fails here.
    QVERIFY(Save_HTTP_REST_Server(rules, path));
    QCOMPARE(TestSupport::readAll(path),
             TestSupport::readAll(TestSupport::dataPath("rest/http_rest_server.xml")));

    const HttpRestServerLoad load = Load_HTTP_REST_Server(path);
    QVERIFY(load.error.isEmpty());
    QVERIFY(load.exists);
    QCOMPARE(load.rules.table[0], temperature);
    // Because the blank row was dropped when saving, every row after it moves up one index on
    // reload.
    QCOMPARE(load.rules.table[1].fEndpoint, QStringLiteral(" bad path? "));
    QCOMPARE(load.rules.table[2], set);
    QVERIFY(load.rules.table[3].isBlank());
}

void TestHttpRestServer::roundTrip()
{
    HttpRestServerRules rules;
    for (int i = 0; i < HttpRestServerRules::TableRows; ++i) {
        // Odd rows are POST and even rows GET; Enable is "N" when i is a multiple of 3, so rows 0,
        // 3, 6 and so on are disabled.
        TServerRule r =
            rule(QStringLiteral("api/r%1").arg(i), i % 2 ? "POST" : "GET", i % 3 ? "Y" : "N");
        // The template carries CR LF, a tab, quotes and spaces at both ends, and the mnemonic is
        // only blanks, so a round trip must keep whitespace and special characters untrimmed.
        r.fTemplate = QStringLiteral(" line1\r\nline2\t\"%1\" ").arg(i);
        r.fMnemonic = QStringLiteral("  ");
        rules.table[i] = r;
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("HTTP_REST_Server.xml"));
    QVERIFY(Save_HTTP_REST_Server(rules, path));
    const QByteArray first = TestSupport::readAll(path);
    const HttpRestServerLoad load = Load_HTTP_REST_Server(path);
    QVERIFY2(load.error.isEmpty(), qPrintable(load.error));
    // Load must give back every one of the filled rows equal to what was saved, and saving again
    // must reproduce the same bytes.
    QVERIFY(load.rules == rules);
    QVERIFY(Save_HTTP_REST_Server(load.rules, path));
    QCOMPARE(TestSupport::readAll(path), first);
}

void TestHttpRestServer::missingFileIsAnEmptyTable()
{
    QTemporaryDir dir;
    const HttpRestServerLoad load = Load_HTTP_REST_Server(dir.filePath(QStringLiteral("none")));
    QVERIFY(load.error.isEmpty());
    // A missing file is not an error: exists is false and the table is full length, with every row
    // blank and enabled.
    QVERIFY(!load.exists);
    QCOMPARE(load.rules.table.size(), HttpRestServerRules::TableRows);
    for (const TServerRule &r : load.rules.table)
        QVERIFY(r.isBlank() && r.fEnable == QLatin1String("Y"));
}

void TestHttpRestServer::brokenFilesKeepWhatWasRead_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("rowsRead");
    QTest::addColumn<QString>("errorPart");
    QTest::addColumn<QString>("enableOfFirst");
    // The first row has no Enable attribute yet still loads as "Y". Row 2 lacks Template, so
    // reading stops with an error naming row 2; rows 1 and 2 are both counted as read and row 3 is
    // not.
    QTest::newRow("no Template in row 2")
        << QByteArray("<HTTP_REST_Server><row Endpoint=\"a\" Method=\"GET\" Template=\"\" "
                      "Mnemonic=\"\"/><row Enable=\"Y\" Endpoint=\"b\" Method=\"GET\" "
                      "Mnemonic=\"\"/><row Enable=\"Y\" Endpoint=\"c\" Method=\"GET\" "
                      "Template=\"\" Mnemonic=\"\"/></HTTP_REST_Server>")
        << 2 << "\"Template\" in row 2"
        << "Y";
    // An empty errorPart matches any message, so only the fact that an error came back is checked
    // for malformed XML.
    QTest::newRow("not XML") << QByteArray("<HTTP_REST_Server><row") << 0 << ""
                             << "Y";
    // A file with a different root element reads no rows, and the error names that root; the "N"
    // inside it must not reach the first rule.
    QTest::newRow("another root") << QByteArray(
        "<MQTTBroker><row Enable=\"N\" Endpoint=\"a\" Method=\"GET\" Template=\"\" "
        "Mnemonic=\"\"/></MQTTBroker>")
                                  << 0 << "MQTTBroker"
                                  << "Y";
}

void TestHttpRestServer::brokenFilesKeepWhatWasRead()
{
    QFETCH(QByteArray, content);
    QFETCH(int, rowsRead);
    QFETCH(QString, errorPart);
    QFETCH(QString, enableOfFirst);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("HTTP_REST_Server.xml"));
    QVERIFY(TestSupport::writeAll(path, content));
    const HttpRestServerLoad load = Load_HTTP_REST_Server(path);
    QVERIFY(!load.error.isEmpty());
    QVERIFY2(load.error.contains(errorPart), qPrintable(load.error));
    int read = 0;
    // Counts the rows that are not blank, so partial reads are measured whatever row they landed
    // in.
    for (const TServerRule &r : load.rules.table)
        read += r.isBlank() ? 0 : 1;
    QCOMPARE(read, rowsRead);
    QCOMPARE(load.rules.table[0].fEnable, enableOfFirst);
    // The file check reports the load error before any rule.
    LanguageTable language;
    // The file check must return exactly the load error text, so a broken file is reported before
    // any row check runs.
    QCOMPARE(checkHttpRestServerFile(path, language), load.error);
}

void TestHttpRestServer::rowsBeyondTheTableAreKept()
{
    QByteArray content("<HTTP_REST_Server>");
    // With 512 table rows this writes rows e1 to e515; the three rows past e512 must end up in
    // beyond, not be dropped.
    for (int i = 1; i <= HttpRestServerRules::TableRows + 3; ++i)
        content += QStringLiteral("<row Enable=\"Y\" Endpoint=\"e%1\" Method=\"GET\" "
                                  "Template=\"\" Mnemonic=\"\"/>")
                       .arg(i)
                       .toUtf8();
    // The trailing comment after the root must come back unchanged, because the resave is compared
    // byte for byte with this content.
    content += "</HTTP_REST_Server><!--SW_VERSION = 1.000-->";
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("HTTP_REST_Server.xml"));
    QVERIFY(TestSupport::writeAll(path, content));
    const HttpRestServerLoad load = Load_HTTP_REST_Server(path);
    QVERIFY(load.error.isEmpty());
    QCOMPARE(load.rules.table.size(), HttpRestServerRules::TableRows);
    QCOMPARE(load.rules.table.last().fEndpoint, QStringLiteral("e512"));
    QCOMPARE(load.rules.beyond.size(), 3);
    QCOMPARE(load.rules.beyond.last().fEndpoint, QStringLiteral("e515"));
    QVERIFY(Save_HTTP_REST_Server(load.rules, path));
    QCOMPARE(TestSupport::readAll(path), content);
}

void TestHttpRestServer::checks_data()
{
    QTest::addColumn<QString>("endpoint");
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("enable");
    QTest::addColumn<int>("entry"); // 0: passes
    // A column holding 0 means no error is expected; any other number is the language entry whose
    // text, formatted with the row number, Controllo_dati must return.
    QTest::newRow("plain path") << "api/data/temperature"
                                << "GET"
                                << "Y" << 0;
    // Lists each sign the endpoint check accepts, together with letters and digits.
    QTest::newRow("every allowed sign") << "aZ09!$%&'()*+,-./:;=@_~"
                                        << "POST"
                                        << "Y" << 0;
    QTest::newRow("question mark") << "api/data?id=1"
                                   << "GET"
                                   << "Y" << 2527;
    QTest::newRow("leading backslash") << "\\api"
                                       << "GET"
                                       << "Y" << 2526;
    QTest::newRow("backslash inside") << "api\\x"
                                      << "GET"
                                      << "Y" << 2527;
    QTest::newRow("blank inside") << "api/da ta"
                                  << "GET"
                                  << "Y" << 2527;
    // Endpoints are not trimmed before the check, so blanks at either end are invalid characters.
    QTest::newRow("blanks around, checked as typed") << " api/data "
                                                     << "GET"
                                                     << "Y" << 2527;
    QTest::newRow("tab") << "api\t"
                         << "GET"
                         << "Y" << 2527;
    QTest::newRow("hash") << "api#x"
                          << "GET"
                          << "Y" << 2527;
    QTest::newRow("non-ASCII letter") << QString::fromUtf8("caf\u00e9") << "GET"
                                      << "Y" << 2527;
    QTest::newRow("no method") << "api/data"
                               << ""
                               << "Y" << 2528;
    // A method of blanks counts as missing and gets the same message as an empty one.
    QTest::newRow("method of blanks") << "api/data"
                                      << "  "
                                      << "Y" << 2528;
    // When both endpoint and method are wrong, the endpoint message is the one returned.
    QTest::newRow("endpoint before method") << "a?b"
                                            << ""
                                            << "Y" << 2527;
    // Disabled rows are skipped by the checks, and only "Y" enables a rule: a lower-case "y"
    // disables it too.
    QTest::newRow("disabled, invalid") << "a?b"
                                       << ""
                                       << "N" << 0;
    QTest::newRow("lower-case y is not enabled") << "a?b"
                                                 << ""
                                                 << "y" << 0;
    // " Y " still counts as enabled, so Enable is compared after trimming even though the endpoint
    // is not.
    QTest::newRow("enable with blanks") << "a?b"
                                        << "GET"
                                        << " Y " << 2527;
}

void TestHttpRestServer::checks()
{
    QFETCH(QString, endpoint);
    QFETCH(QString, method);
    QFETCH(QString, enable);
    QFETCH(int, entry);
    LanguageTable language;
    // In row 4, behind three good rows.
    const HttpRestServerRules rules =
        rulesOf({rule("a"), rule("b"), rule("c"), rule(endpoint, method, enable)});
    // Rows are 1-based in the messages, so the rule at index 3 is reported as row 4.
    const QString expected = entry ? language.format(entry, {4}) : QString();
    QCOMPARE(Controllo_dati(rules, language), expected);
}

void TestHttpRestServer::blankRowsDoNotEndTheCheck()
{
    LanguageTable language;
    HttpRestServerRules rules = rulesOf({rule("a"), rule("b")});
    // Rows 3 to 9 are blank, and the check still reaches the invalid rule at index 9, reported as
    // row 10.
    rules.table[9] = rule("bad?");
    QCOMPARE(Controllo_dati(rules, language), language.format(2527, {10}));
    QCOMPARE(language.format(2527, {10}),
             QStringLiteral("Error row 10!! Endpoints has invalid character"));
    rules.table[9] = rule("good");
    // Index 511 is the last table row, reported as 512, so the check covers the whole table.
    rules.table[511] = rule("\\last");
    QCOMPARE(Controllo_dati(rules, language),
             QStringLiteral("Error row 512!! Endpoints cannot be start with backslash \"\\\""));
    // Rows beyond the table are not the user's to mend here.
    rules.table[511] = rule("last");
    // Rows kept beyond the table are not checked, so an invalid one there still gives an empty
    // result.
    rules.beyond.append(rule("bad?"));
    QCOMPARE(Controllo_dati(rules, language), QString());
}

void TestHttpRestServer::sameEndpointAndMethodTwice_data()
{
    // Rows 1 to 4: "a" GET, "b" POST, then the two rows under test in rows
    // 5 and 7 (row 6 blank).
    QTest::addColumn<QString>("endpoint5");
    QTest::addColumn<QString>("method5");
    QTest::addColumn<QString>("enable5");
    QTest::addColumn<QString>("endpoint7");
    QTest::addColumn<QString>("method7");
    QTest::addColumn<int>("first"); // 0: passes
    QTest::addColumn<int>("second");
    QTest::newRow("distinct") << "c"
                              << "GET"
                              << "Y"
                              << "d"
                              << "GET" << 0 << 0;
    QTest::newRow("same endpoint, other method") << "c"
                                                 << "GET"
                                                 << "Y"
                                                 << "c"
                                                 << "POST" << 0 << 0;
    // The duplicate message names the earlier row first and the later row second.
    QTest::newRow("same pair") << "c"
                               << "GET"
                               << "Y"
                               << "c"
                               << "GET" << 5 << 7;
    // Row 5 holds "x" while row 7 repeats row 1's "a" GET, so the pair reported is rows 1 and 7.
    QTest::newRow("same as row 1") << "x"
                                   << "GET"
                                   << "Y"
                                   << "a"
                                   << "GET" << 1 << 7;
    // Methods are compared without regard to case, so "post" and "POST" collide; endpoints are
    // compared with case, so "C" and "c" do not.
    QTest::newRow("method in another case") << "c"
                                            << "post"
                                            << "Y"
                                            << "c"
                                            << "POST" << 5 << 7;
    QTest::newRow("endpoints differ in case") << "C"
                                              << "GET"
                                              << "Y"
                                              << "c"
                                              << "GET" << 0 << 0;
    // Only enabled rules take part in the duplicate check.
    QTest::newRow("the first one disabled") << "c"
                                            << "GET"
                                            << "N"
                                            << "c"
                                            << "GET" << 0 << 0;
}

void TestHttpRestServer::sameEndpointAndMethodTwice()
{
    QFETCH(QString, endpoint5);
    QFETCH(QString, method5);
    QFETCH(QString, enable5);
    QFETCH(QString, endpoint7);
    QFETCH(QString, method7);
    QFETCH(int, first);
    QFETCH(int, second);
    LanguageTable language;
    HttpRestServerRules rules = rulesOf(
        {rule("a"), rule("b", "POST"), rule("y"), rule("z"), rule(endpoint5, method5, enable5)});
    // Index 6 is row 7; index 5, row 6, stays blank between the two rules under test.
    rules.table[6] = rule(endpoint7, method7);
    const QString expected = first ? language.format(2530, {first, second}) : QString();
    QCOMPARE(Controllo_dati(rules, language), expected);
    if (first)
        QCOMPARE(expected, QStringLiteral("Error rows %1 and %2!! Two enabled rules have the same "
                                          "Endpoint and Method")
                               .arg(first)
                               .arg(second));
    // A row that fails its own checks is named first.
    rules.table[8] = rule("bad?");
    QCOMPARE(Controllo_dati(rules, language), language.format(2527, {9}));
}

void TestHttpRestServer::endpointCharacters()
{
    int allowed = 0;
    // Scans the first 0x3000 code points: 52 ASCII letters, 10 digits and 19 signs give 81. No
    // non-ASCII code point in that range is allowed.
    for (int u = 0; u < 0x3000; ++u)
        allowed += isEndpointCharacter(QChar(u)) ? 1 : 0;
    QCOMPARE(allowed, 81);
    // Blank, quote, hash, angle brackets, question mark, square brackets, backslash, caret,
    // backquote, braces, bar, DEL and a control code must all be refused.
    for (const char c : QByteArray(" \"#<>?[\\]^`{|}\x7f\x01"))
        QVERIFY2(!isEndpointCharacter(QLatin1Char(c)), &c);
}

void TestHttpRestServer::fileCheck()
{
    QTemporaryDir dir;
    LanguageTable language;
    const QString path = dir.filePath(QStringLiteral("HTTP_REST_Server.xml"));
    // A file that does not exist checks as fine, matching the empty table a missing file loads as.
    QCOMPARE(checkHttpRestServerFile(path, language), QString());
    // The second rule has an empty method, so the file check must name row 2 with the
    // missing-method message.
    QVERIFY(Save_HTTP_REST_Server(rulesOf({rule("ok"), rule("ok2", "")}), path));
    QCOMPARE(checkHttpRestServerFile(path, language), language.format(2528, {2}));
}

void TestHttpRestServer::tableEditsLandInTheRules()
{
    HttpRestServerRules rules;
    HttpRestServerTable table;
    QAbstractItemModelTester tester(&table);
    table.showRecords(&rules.table);
    LanguageTable language;
    table.setTexts(language);
    // Row 0 is the header row, so 512 rule rows show as 513 table rows.
    QCOMPARE(table.rows(), 513);
    QCOMPARE(table.cell(0, HttpRestServerTable::Endpoint), QStringLiteral("Endpoint"));
    QCOMPARE(table.headerTip(HttpRestServerTable::Enable),
             QStringLiteral("Enable or Disable the HTTP/REST Rule"));
    QCOMPARE(table.headerTip(HttpRestServerTable::Mnemonic),
             QStringLiteral("Insert the Description of HTTP/REST request"));
    // Column 0 holds the row numbers and has no header tip.
    QCOMPARE(table.headerTip(0), QString());
    QCOMPARE(table.listAt(1, HttpRestServerTable::Method), QStringList({"GET", "POST"}));
    QCOMPARE(table.colorAt(1, HttpRestServerTable::Template), qint64(0xFFFFA8));
    // The last table row shows its number, 512, in column 0.
    QCOMPARE(table.cell(512, 0), QStringLiteral("512"));
    QVERIFY(table.isChecked(1, HttpRestServerTable::Enable));

    // What the user types is in the record at once.
    QVERIFY(table.setData(table.indexOf(3, HttpRestServerTable::Endpoint), "api/x"));
    QCOMPARE(rules.table[2].fEndpoint, QStringLiteral("api/x"));
    // Unchecking the Enable check box stores "N" in the record.
    QVERIFY(table.setData(table.indexOf(3, HttpRestServerTable::Enable), Qt::Unchecked,
                          Qt::CheckStateRole));
    QCOMPARE(rules.table[2].fEnable, QStringLiteral("N"));
}

void TestHttpRestServer::rowOperations()
{
    HttpRestServerRules rules = rulesOf({rule("a"), rule("b"), rule("c")});
    rules.table[511] = rule("last");
    HttpRestServerTable table;
    table.showRecords(&rules.table);
    LanguageTable language;
    RecordingMessages messages;
    RowClipboard clipboard;

    // Insert makes an empty enabled row; the last row falls off.
    RowOperations::insertRow(table, 2, true);
    QCOMPARE(rules.table[1], TServerRule());
    QCOMPARE(rules.table[2].fEndpoint, QStringLiteral("b"));
    QVERIFY(rules.table[511].isBlank());
    // Delete moves the rows up and empties the last one.
    RowOperations::deleteRow(table, 1);
    QCOMPARE(rules.table[0], TServerRule());
    QCOMPARE(rules.table[1].fEndpoint, QStringLiteral("b"));
    QCOMPARE(rules.table[511].fEnable, QString());
    // Copy and paste over a row with content asks first.
    QVERIFY(RowOperations::copyRow(table, 2, clipboard));
    // Pasting over a row with content asks with entry 1300; the recorded No makes pasteRow return
    // false and leave the row.
    messages.answers = {MessageSink::Answer::No};
    QVERIFY(!RowOperations::pasteRow(table, 3, true, clipboard, messages, language));
    QCOMPARE(messages.last(), language.at(1300));
    // Row 1 is empty, so the paste asks nothing and the copied row 2 lands there.
    QVERIFY(RowOperations::pasteRow(table, 1, true, clipboard, messages, language));
    QCOMPARE(rules.table[0], rules.table[1]);
}

QTEST_MAIN(TestHttpRestServer)
#include "test_http_rest_server.moc"
