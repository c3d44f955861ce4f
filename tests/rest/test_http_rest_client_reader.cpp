/*
 * Saves HTTP REST client configurations to a temporary XML file and reads them back two ways:
 * through the streamed Read_HTTP_REST_Client_Clients, which hands each client to a callback, and
 * through the whole-file Load_HTTP_REST_Client_Configuration. Most tests build clients with the
 * local rule and client helpers and save them with Save_HTTP_REST_Client_Configuration before
 * reading. The attribute tests instead write hand-made one-rule files from oneRuleFile. The fault
 * test corrupts saved bytes and uses QXmlStreamReader's own parse of those bytes as the reference
 * for the message, line and column the loader must report.
 */
#include "http_rest_client.h"
#include "test_support.h"

#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

// The reader of HTTP_REST_Client.xml as the editor and the compile use it:
// client by client, one pass over each element's attributes, values that
// repeat from row to row shared between records, the text decoded a block at
// a time.
class TestHttpRestClientReader : public QObject
{
    Q_OBJECT
private slots:
    void clientsHandedOnInFileOrder();
    void takerCanEndTheRead();
    void repeatedValuesStayApart_data();
    void repeatedValuesStayApart();
    void attributesInAnyOrder_data();
    void attributesInAnyOrder();
    void textAcrossBlocks();
    void faultPositionFarIntoTheFile();
};

namespace {
// Builds a GET rule with a 5 second timeout and the $VALUE$ template. The read argument lets a
// data row vary the Read/Write option while every other field stays fixed.
TRule rule(const QString &path, const QString &read = QStringLiteral("Read"))
{
    TRule r;
    r.FReadOpt = read;
    r.FMethod = QStringLiteral("GET");
    r.FPath = path;
    r.FTimeOut = QStringLiteral("5");
    r.FTemplate = QStringLiteral("$VALUE$");
    return r;
}

TClient client(const QString &url, int rules)
{
    TClient c;
    c.FEnable = true;
    c.FURL = url;
    for (int i = 0; i < rules; ++i)
        c.Rules_List[i] = rule(QStringLiteral("%1/%2").arg(url).arg(i));
    return c;
}

// Pairs the clients the callback received with the load result the reader returned, so a test can
// check both the streamed clients and the load's own error and config.
struct Collected {
    QList<TClient> clients;
    HttpRestClientLoad load;
};

// Copies each client into the list as the reader hands it over and ignores the callback's second
// argument. absent is passed through unchanged, with Stop as the default here.
Collected readAllClients(const QString &path, AbsentAttribute absent = AbsentAttribute::Stop)
{
    Collected c;
    c.load = Read_HTTP_REST_Client_Clients(
        path, absent,
        [&c](TClient &client, const HttpRestClientLoad &) { c.clients.append(client); });
    return c;
}

const QByteArray kRuleAttributes = "Enable=\"Y\" Read=\"Read\" Method=\"GET\" Path=\"p\" "
                                   "TimeOut=\"5\" OnChange=\"N\" OnCommand=\"N\" OnTimer=\"N\" "
                                   "Time=\"\" Template=\"t\" Mnemonic=\"\"";

QByteArray oneRuleFile(const QByteArray &ruleAttributes)
{
    return "<HTTP_REST_Client><Clients_List><Client Enable=\"Y\" URL=\"u\" EnableTLS=\"N\" "
           "ServerCert=\"\" ClientCert=\"\" ClientKey=\"\" ClientKeyPass=\"\" Mnemonic=\"\">"
           "<Rules_List><Rule "
           + ruleAttributes + "/></Rules_List></Client></Clients_List></HTTP_REST_Client>";
}
} // namespace

void TestHttpRestClientReader::clientsHandedOnInFileOrder()
{
    HttpRestClientConfig config;
    // Uses three clients with 3, 0 and 512 rules, and the second one is disabled, so empty and
    // full rule lists both pass through the reader.
    config.Clients_List = {client("http://a", 3), client("http://b", 0), client("http://c", 512)};
    config.Clients_List[1].FEnable = false;
    // Appending to the full client makes 513 rules, which checks that rules past the usual slot
    // count are written and read back as well.
    config.Clients_List[2].Rules_List.append(rule("/beyond"));
    QTemporaryDir dir;
    const QString path = dir.filePath("HTTP_REST_Client.xml");
    QVERIFY(Save_HTTP_REST_Client_Configuration(config, path));

    const Collected read = readAllClients(path);
    QVERIFY2(read.load.error.isEmpty(), qPrintable(read.load.error));
    // The streamed read keeps nothing itself and hands on whole clients.
    QVERIFY(read.load.config.Clients_List.isEmpty());
    QCOMPARE(read.clients.size(), 3);
    // List equality also checks order, so the clients must arrive as a, b, c, the order they were
    // saved in.
    QVERIFY(read.clients == config.Clients_List);
    // The streamed read and the whole-file read must agree client for client.
    QVERIFY(read.clients == Load_HTTP_REST_Client_Configuration(path).config.Clients_List);
}

void TestHttpRestClientReader::takerCanEndTheRead()
{
    HttpRestClientConfig config;
    config.Clients_List = {client("http://a", 1), client("http://b", 1), client("http://c", 1)};
    QTemporaryDir dir;
    const QString path = dir.filePath("HTTP_REST_Client.xml");
    QVERIFY(Save_HTTP_REST_Client_Configuration(config, path));

    QStringList seen;
    bool thrown = false;
    try {
        Read_HTTP_REST_Client_Clients(path, AbsentAttribute::GoOn,
                                      [&seen](TClient &c, const HttpRestClientLoad &) {
                                          seen << c.FURL;
                                          // The exception thrown at the second client must leave
                                          // the reader without a third callback. seen then holds
                                          // exactly a and b, and the catch proves the exception
                                          // was passed on rather than swallowed.
                                          if (seen.size() == 2)
                                              throw 2;
                                      });
    } catch (int) {
        thrown = true;
    }
    QVERIFY(thrown);
    QCOMPARE(seen, (QStringList{"http://a", "http://b"}));
}

// Each row mixes strings so that neighbouring rows repeat, alternate, return after a gap, are
// empty, or have the same length with other text. A reader that wrongly keeps an earlier row's
// value would show up here.
void TestHttpRestClientReader::repeatedValuesStayApart_data()
{
    QTest::addColumn<QStringList>("values");
    QTest::newRow("two alternating") << QStringList{"Read", "Write", "Read", "Write", "Read"};
    QTest::newRow("three in turn") << QStringList{"a", "b", "c", "a", "b", "c", "a"};
    QTest::newRow("runs and returns") << QStringList{"5", "5", "50", "5", "500", "50", "5", "5"};
    QTest::newRow("empty among them") << QStringList{"x", "", "x", "", "", "y", "x"};
    QTest::newRow("same length, other text") << QStringList{"GET", "PUT", "GET", "SET", "PUT"};
}

// Every field that may share a recent value reads back what each row holds.
void TestHttpRestClientReader::repeatedValuesStayApart()
{
    QFETCH(QStringList, values);
    TClient c = client("http://a", 0);
    // Each field takes values at a different offset. For "two alternating" at i = 0, FReadOpt is
    // Read, FMethod is values[4] (Read), FTime is values[1] (Write) and FTemplate is values[2]
    // (Read), so one string lands in several fields of the same row and of neighbouring rows.
    for (int i = 0; i < values.size(); ++i) {
        TRule &r = c.Rules_List[i];
        r = rule(QStringLiteral("/%1").arg(i), values[i]);
        r.FMethod = values[values.size() - 1 - i];
        r.FTimeOut = values[i];
        r.FTime = values[(i + 1) % values.size()];
        r.FTemplate = values[(i + 2) % values.size()];
        r.Headers_List = {{true, values[i], values[(i + 1) % values.size()], values[i]}};
        r.Parameters_List = {{false, values[(i + 3) % values.size()], values[i], QString()}};
    }
    HttpRestClientConfig config;
    config.Clients_List = {c};
    QTemporaryDir dir;
    const QString path = dir.filePath("HTTP_REST_Client.xml");
    QVERIFY(Save_HTTP_REST_Client_Configuration(config, path));
    const HttpRestClientLoad loaded = Load_HTTP_REST_Client_Configuration(path);
    QVERIFY2(loaded.error.isEmpty(), qPrintable(loaded.error));
    // Comparing rule by rule makes a failure name the slot that read back wrong.
    for (int i = 0; i < values.size(); ++i)
        QCOMPARE(loaded.config.Clients_List[0].Rules_List[i], c.Rules_List[i]);
}

void TestHttpRestClientReader::attributesInAnyOrder_data()
{
    QTest::addColumn<QByteArray>("attributes");
    QTest::addColumn<QString>("error");
    QTest::newRow("reversed") << QByteArray(
        "Mnemonic=\"m\" Template=\"t\" Time=\"7\" OnTimer=\"Y\" OnCommand=\"N\" "
        "OnChange=\"Y\" TimeOut=\"5\" Path=\"p\" Method=\"GET\" Read=\"Read\" "
        "Enable=\"Y\"") << QString();
    QTest::newRow("unknown ones between")
        << QByteArray("Extra=\"1\" Enable=\"Y\" Read=\"Read\" Path=\"p\" Method=\"GET\" Other=\"\" "
                      "TimeOut=\"5\" OnChange=\"Y\" OnCommand=\"N\" OnTimer=\"Y\" Time=\"7\" "
                      "Template=\"t\" Mnemonic=\"m\"")
        << QString();
    // A prefixed name is another attribute: the rule has no "Path".
    QTest::newRow("prefixed name")
        << QByteArray("xmlns:x=\"urn:x\" Enable=\"Y\" Read=\"Read\" Method=\"GET\" x:Path=\"p\" "
                      "TimeOut=\"5\" OnChange=\"Y\" OnCommand=\"N\" OnTimer=\"Y\" Time=\"7\" "
                      "Template=\"t\" Mnemonic=\"m\"")
        << QStringLiteral("Missing attribute \"Path\" in element \"Rule\" (line 1)");
    // The first missing one in the order of the fields is named, whatever
    // the order in the file.
    QTest::newRow("two missing")
        << QByteArray("Mnemonic=\"m\" Template=\"t\" Enable=\"Y\" Path=\"p\" TimeOut=\"5\"")
        << QStringLiteral("Missing attribute \"Read\" in element \"Rule\" (line 1)");
}

void TestHttpRestClientReader::attributesInAnyOrder()
{
    // An empty expected error means the file must load fully. The fields must then match, whatever
    // order the attributes came in.
    QFETCH(QByteArray, attributes);
    QFETCH(QString, error);
    QTemporaryDir dir;
    const QString path = dir.filePath("f.xml");
    QVERIFY(TestSupport::writeAll(path, oneRuleFile(attributes)));
    const HttpRestClientLoad loaded = Load_HTTP_REST_Client_Configuration(path);
    QCOMPARE(loaded.error, error);
    if (!error.isEmpty())
        return;
    const TRule &r = loaded.config.Clients_List[0].Rules_List[0];
    // "Y" and "N" in the file must map to true and false, whatever position each attribute had.
    QVERIFY(r.FEnable && r.FOnChange && !r.FOnCommand && r.FOnTimer);
    QCOMPARE((QStringList{r.FReadOpt, r.FMethod, r.FPath, r.FTimeOut, r.FTime, r.FTemplate,
                          r.FMnemonic}),
             (QStringList{"Read", "GET", "p", "5", "7", "t", "m"}));
}

// Characters of two to four bytes land on every block boundary of the
// decoding somewhere in a file of this size.
void TestHttpRestClientReader::textAcrossBlocks()
{
    TClient c = client("http://a", 0);
    // The texts hold a two-byte, a three-byte and a four-byte UTF-8 character, plus the five
    // characters that have predefined XML entities.
    const QString texts[] = {QStringLiteral("é"), QStringLiteral("€uro"),
                             QString::fromUtf8("\xF0\x9F\x98\x80"), QStringLiteral("a&<\">'b")};
    for (int i = 0; i < TClient::RuleSlots; ++i) {
        // Text cycles with i % 4 and the repeat count with 1 + i % 7, which shifts where each
        // multi-byte character falls in the file. For i = 9, the path is "/9/" followed by "€uro"
        // three times.
        c.Rules_List[i] = rule(QStringLiteral("/%1/").arg(i) + texts[i % 4].repeated(1 + i % 7));
        c.Rules_List[i].FMnemonic = texts[(i + 1) % 4];
    }
    HttpRestClientConfig config;
    // Two copies of a client with every slot filled keep the file above 64 KiB.
    config.Clients_List = {c, c};
    QTemporaryDir dir;
    const QString path = dir.filePath("HTTP_REST_Client.xml");
    QVERIFY(Save_HTTP_REST_Client_Configuration(config, path));
    QVERIFY(QFileInfo(path).size() > 64 * 1024);
    const HttpRestClientLoad loaded = Load_HTTP_REST_Client_Configuration(path);
    QVERIFY2(loaded.error.isEmpty(), qPrintable(loaded.error));
    // Equality of the whole configuration checks both the escaped characters and the multi-byte
    // characters.
    QVERIFY(loaded.config == config);
}

// A fault deep in a large file is placed where the XML parser places it.
void TestHttpRestClientReader::faultPositionFarIntoTheFile()
{
    HttpRestClientConfig config;
    config.Clients_List = {client("http://a", 300)};
    QTemporaryDir dir;
    const QString path = dir.filePath("HTTP_REST_Client.xml");
    QVERIFY(Save_HTTP_REST_Client_Configuration(config, path));
    QByteArray bytes = TestSupport::readAll(path);
    // Before the 151st rule, past the first blocks of the text.
    qsizetype at = -1;
    // Each step searches from just past the previous hit. After 151 steps, at is the start of the
    // rule at index 150.
    for (int rule = 0; rule <= 150; ++rule)
        at = bytes.indexOf("<Rule ", at + 1);
    QVERIFY(at > 16 * 1024);
    // Inserts a two-byte character between line breaks, then an unmatched end tag. The loader's
    // line and column must match the parser's even after the multi-byte character.
    bytes.insert(at, "\n\xC3\xA9\n<Broken></Rule>");
    QVERIFY(TestSupport::writeAll(path, bytes));

    // The reference parse runs over the same bytes and sets the message, line and column the
    // loader must report.
    QXmlStreamReader parser(bytes);
    while (!parser.atEnd())
        parser.readNext();
    QVERIFY(parser.hasError());
    const HttpRestClientLoad loaded = Load_HTTP_REST_Client_Configuration(path);
    QCOMPARE(loaded.malformed, parser.errorString());
    QCOMPARE(loaded.line, parser.lineNumber());
    QCOMPARE(loaded.column, parser.columnNumber());
    QCOMPARE(loaded.line, 3);
    // The client read up to the fault is kept with the rules before it.
    QCOMPARE(loaded.config.Clients_List.size(), 1);
    const QList<TRule> &rules = loaded.config.Clients_List[0].Rules_List;
    QCOMPARE(rules[149].FPath, QStringLiteral("http://a/149"));
    // Slot 150, where the fault sits, stays empty.
    QVERIFY(rules[150].isEmptySlot());
}

QTEST_GUILESS_MAIN(TestHttpRestClientReader)
#include "test_http_rest_client_reader.moc"
