/*
 * Tests the HTTP REST client configuration. Clients are saved and loaded as XML with a fixed 512
 * rule slots each, and broken files or absent attributes are reported while keeping what was read.
 * Also tested are the text form of header lists, the checks on rules, client settings and header
 * or parameter rows, and inserting and deleting rule slots. The rule and client helpers build a
 * minimal entry that each test changes in one place, so each expected message can be tied to that
 * change.
 */
#include "http_rest_client.h"
#include "http_rest_client_checks.h"
#include "language_table.h"
#include "project_xml.h"
#include "test_support.h"

#include <QTemporaryDir>
#include <QtTest>

class TestHttpRestClient : public QObject
{
    Q_OBJECT
private slots:
    void emptyConfigurationFile();
    void roundTripKeepsEverySlot();
    void extraSlotsAreKept();
    void brokenFilesKeepWhatWasRead_data();
    void brokenFilesKeepWhatWasRead();
    void absentAttributesNotedWhenGoingOn();
    void textForm();
    void ruleChecks_data();
    void ruleChecks();
    void clientSettingsChecks_data();
    void clientSettingsChecks();
    void headerParamRows();
    void slotOperations();
};

namespace {
// Fills the fields the rule checks look at: the read option, GET, the given path, the given
// timeout (5 unless stated) and a template.
TRule rule(const QString &path, const QString &timeout = QStringLiteral("5"))
{
    TRule r;
    r.FReadOpt = QStringLiteral("Read");
    r.FMethod = QStringLiteral("GET");
    r.FPath = path;
    r.FTimeOut = timeout;
    r.FTemplate = QStringLiteral("$VALUE$");
    return r;
}

// Builds a client with a URL and the given enable flag. Its Rules_List already holds 512 empty
// slots, since tests index into it without appending.
TClient client(bool enabled = true)
{
    TClient c;
    c.FEnable = enabled;
    c.FURL = QStringLiteral("http://plant.example.com");
    return c;
}
} // namespace

void TestHttpRestClient::emptyConfigurationFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("HTTP_REST_Client.xml");
    // An empty configuration still writes an empty Clients_List element and the version comment.
    QVERIFY(Save_HTTP_REST_Client_Configuration(HttpRestClientConfig(), path));
    QCOMPARE(TestSupport::readAll(path),
             QByteArray("<HTTP_REST_Client><Clients_List/></HTTP_REST_Client>"
                        "<!--SW_VERSION = 1.000-->"));
    // A file that does not exist loads as an empty list with no error.
    const HttpRestClientLoad missing = Load_HTTP_REST_Client_Configuration(dir.filePath("none"));
    QVERIFY(missing.error.isEmpty());
    QVERIFY(missing.config.Clients_List.isEmpty());
}

void TestHttpRestClient::roundTripKeepsEverySlot()
{
    HttpRestClientConfig config;
    TClient c = client();
    c.FEnableTLS = true;
    c.FServerCert = QStringLiteral("ca.pem");
    // The key password holds a quote and XML special characters to test escaping inside an
    // attribute.
    c.FClientKeyPass = QStringLiteral("p\"w<&>");
    c.FMnemonic = QStringLiteral("Plant");
    TRule r = rule(QStringLiteral("/api/v1"));
    r.FOnCommand = true; // hidden for type 222 but kept
    r.FOnTimer = true;
    r.FTime = QStringLiteral("1000");
    // Header and parameter entries are given as enable, key, value, mnemonic.
    r.Headers_List = {
        {true, QStringLiteral("Accept"), QStringLiteral("text/plain"), QStringLiteral("m")}};
    r.Parameters_List = {{false, QStringLiteral("id"), QStringLiteral("7"), QString()}};
    // Only slot 2 of the first client is filled; its other 511 slots stay default.
    c.Rules_List[2] = r;
    config.Clients_List = {c, client(false)};

    QTemporaryDir dir;
    const QString path = dir.filePath("HTTP_REST_Client.xml");
    QVERIFY(Save_HTTP_REST_Client_Configuration(config, path));
    const auto loaded = Load_HTTP_REST_Client_Configuration(path);
    QVERIFY2(loaded.error.isEmpty(), qPrintable(loaded.error));
    QCOMPARE(loaded.config.Clients_List.size(), 2);
    const TClient &back = loaded.config.Clients_List[0];
    QCOMPARE(back.FServerCert, QStringLiteral("ca.pem"));
    QCOMPARE(back.FClientKeyPass, QStringLiteral("p\"w<&>"));
    QVERIFY(back.FEnableTLS);
    // The loaded client has all 512 slots again, with the filled rule back at index 2.
    QCOMPARE(back.Rules_List.size(), 512);
    QVERIFY(back.Rules_List[2] == r);
    QVERIFY(back.Rules_List[0] == TRule());
    QVERIFY(!loaded.config.Clients_List[1].FEnable);

    // Every client carries 512 Rule elements; empty slots are enabled with
    // empty texts.
    const auto file = ProjectXml::load(path);
    const QDomElement rules = file.root.firstChildElement("Clients_List")
                                  .firstChildElement("Client")
                                  .firstChildElement("Rules_List");
    QCOMPARE(rules.elementsByTagName("Rule").size(), 512);
    const QDomElement empty = rules.firstChildElement("Rule");
    QCOMPARE(empty.attribute("Enable"), QStringLiteral("Y"));
    QCOMPARE(empty.attribute("OnTimer"), QStringLiteral("N"));
    QVERIFY(empty.hasAttribute("Path") && empty.attribute("Path").isEmpty());
    // A Headers_List element is written even for a slot with no headers.
    QVERIFY(!empty.firstChildElement("Headers_List").isNull());
}

void TestHttpRestClient::extraSlotsAreKept()
{
    HttpRestClientConfig config;
    TClient c = client();
    // The extra rule makes 513 slots, and save and load must keep the one past 512 instead of
    // cutting at the fixed count.
    c.Rules_List.append(rule(QStringLiteral("/extra")));
    config.Clients_List = {c};
    QTemporaryDir dir;
    const QString path = dir.filePath("f.xml");
    QVERIFY(Save_HTTP_REST_Client_Configuration(config, path));
    const auto loaded = Load_HTTP_REST_Client_Configuration(path);
    QCOMPARE(loaded.config.Clients_List[0].Rules_List.size(), 513);
    QCOMPARE(loaded.config.Clients_List[0].Rules_List[512].FPath, QStringLiteral("/extra"));
}

void TestHttpRestClient::brokenFilesKeepWhatWasRead_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("clients");
    QTest::addColumn<bool>("error");
    // A client element with every attribute present, reused in the rows below.
    const QByteArray good = "<Client Enable=\"Y\" URL=\"a.bc\" EnableTLS=\"N\" ServerCert=\"\" "
                            "ClientCert=\"\" ClientKey=\"\" ClientKeyPass=\"\" Mnemonic=\"\"/>";
    // Broken XML gives an error and no clients.
    QTest::newRow("not well-formed") << QByteArray("<HTTP_REST_Client><Clients_List>") << 0 << true;
    // A different root is not an error but gives no clients, even with a valid client inside.
    QTest::newRow("other root") << QByteArray("<Other><Clients_List>" + good
                                              + "</Clients_List></Other>")
                                << 0 << false;
    QTest::newRow("no list") << QByteArray("<HTTP_REST_Client/>") << 0 << false;
    // The bare middle client lacks URL. It is kept and the load stops there, so the third is never
    // read: 2 clients and an error.
    QTest::newRow("missing URL") << QByteArray("<HTTP_REST_Client><Clients_List>" + good
                                               + "<Client Enable=\"Y\"/>" + good
                                               + "</Clients_List></HTTP_REST_Client>")
                                 << 2 << true;
}

void TestHttpRestClient::brokenFilesKeepWhatWasRead()
{
    QFETCH(QByteArray, content);
    QTemporaryDir dir;
    TestSupport::writeAll(dir.filePath("f.xml"), content);
    const auto loaded = Load_HTTP_REST_Client_Configuration(dir.filePath("f.xml"));
    QTEST(int(loaded.config.Clients_List.size()), "clients");
    QTEST(!loaded.error.isEmpty(), "error");
}

void TestHttpRestClient::absentAttributesNotedWhenGoingOn()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("f.xml");
    // The first client lacks a URL and the second has only a URL. The rules, headers and
    // parameters miss most attributes, and a Skip element sits among the rules.
    TestSupport::writeAll(path, "<HTTP_REST_Client><Clients_List><Client Enable=\"Y\"><Rules_List>"
                                "<Skip/><Rule Path=\"\"/><Rule Path=\"/p\" Read=\"Read\">"
                                "<Headers_List><Header Key=\"k\"/></Headers_List>"
                                "<Parameters_List><Parameter/><Parameter Value=\"v\"/>"
                                "</Parameters_List></Rule></Rules_List></Client>"
                                "<Client URL=\"u\"/></Clients_List></HTTP_REST_Client>");
    // By default the first absent attribute ends the load with an error naming it and its line,
    // and the client being read is kept.
    const HttpRestClientLoad stop = Load_HTTP_REST_Client_Configuration(path);
    QCOMPARE(stop.error,
             QStringLiteral("Missing attribute \"URL\" in element \"Client\" (line 1)"));
    QCOMPARE(stop.config.Clients_List.size(), 1);

    // With GoOn, absent attributes are not errors and both clients are read. Skip takes no slot,
    // so the rule with path /p lands in slot 1, and the slots still total 512.
    const HttpRestClientLoad on = Load_HTTP_REST_Client_Configuration(path, AbsentAttribute::GoOn);
    QVERIFY2(on.error.isEmpty(), qPrintable(on.error));
    QCOMPARE(on.config.Clients_List.size(), 2);
    const TClient &first = on.config.Clients_List[0];
    QCOMPARE(first.Rules_List.size(), 512);
    QCOMPARE(first.Rules_List[1].FPath, QStringLiteral("/p"));
    QCOMPARE(first.Rules_List[1].Parameters_List.size(), 2);
    QCOMPARE(first.Rules_List[1].Parameters_List[1].FValue, QStringLiteral("v"));

    // Each place gives client, rule, header and parameter numbers counted from 1, with 0 for a
    // level not used, and whether lacks must report the attribute there.
    const struct {
        HttpRestClientPlace at;
        const char *attribute;
        bool absent;
    } places[] = {
        {{1, 0, 0, 0}, "URL", true},      {{2, 0, 0, 0}, "URL", false},
        {{2, 0, 0, 0}, "Mnemonic", true}, {{1, 1, 0, 0}, "Path", false},
        {{1, 1, 0, 0}, "Read", true},     {{1, 2, 0, 0}, "Read", false},
        {{1, 2, 0, 0}, "Method", true},   {{1, 2, 1, 0}, "Key", false},
        {{1, 2, 1, 0}, "Value", true},    {{1, 2, 0, 1}, "Key", true},
        {{1, 2, 0, 2}, "Value", false},   {{1, 3, 0, 0}, "Path", false},
    };
    // A rule that was never read, such as rule 3 of client 1, is not reported as lacking anything.
    for (const auto &p : places)
        QVERIFY2(on.lacks(p.at, p.attribute) == p.absent,
                 qPrintable(QStringLiteral("%1/%2/%3/%4 %5")
                                .arg(p.at.client)
                                .arg(p.at.rule)
                                .arg(p.at.header)
                                .arg(p.at.parameter)
                                .arg(QLatin1String(p.attribute))));

    // Broken XML ends the load with its line and column, keeping what came
    // before it.
    TestSupport::writeAll(path, "<HTTP_REST_Client><Clients_List><Client Enable=\"Y\"/>\n<Client");
    const HttpRestClientLoad broken =
        Load_HTTP_REST_Client_Configuration(path, AbsentAttribute::GoOn);
    QCOMPARE(broken.config.Clients_List.size(), 1);
    QVERIFY(!broken.malformed.isEmpty());
    // line holds the line where the XML broke, 2 here.
    QCOMPARE(broken.line, 2);
    // The error text starts with the file path and a colon.
    QVERIFY(broken.error.startsWith(path + QStringLiteral(": ")));
}

void TestHttpRestClient::textForm()
{
    // No rows give an empty string. Rows are joined by commas inside braces, and the mnemonic is
    // left out.
    QCOMPARE(TRule::textForm({}), QString());
    QCOMPARE(TRule::textForm({{true, "Accept", "x", ""}}),
             QStringLiteral("{[En=1, Key=Accept, Value=x]}"));
    QCOMPARE(TRule::textForm({{true, "Accept", "text/plain", ""}, {false, "Host", "x", "m"}}),
             QStringLiteral("{[En=1, Key=Accept, Value=text/plain],[En=0, Key=Host, Value=x]}"));
}

void TestHttpRestClient::ruleChecks_data()
{
    QTest::addColumn<HttpRestClientConfig>("config");
    QTest::addColumn<QString>("message");
    HttpRestClientConfig ok;
    ok.Clients_List = {client()};
    ok.Clients_List[0].Rules_List[0] = rule("/a");
    // The valid row expects an empty message.
    QTest::newRow("valid") << ok << "";

    // Builds two clients with three filled rules each and applies one change. The message names
    // that client and rule counted from 1, so with(0, 1) gives Client Row 1 and Rule Row 2.
    auto with = [&](int c, int r, const std::function<void(TRule &)> &change) {
        HttpRestClientConfig cfg;
        cfg.Clients_List = {client(), client()};
        for (TClient &cl : cfg.Clients_List)
            for (int i = 0; i < 3; ++i)
                cl.Rules_List[i] = rule(QStringLiteral("/p%1").arg(i));
        change(cfg.Clients_List[c].Rules_List[r]);
        return cfg;
    };
    // A read option of one blank counts as empty, so the value is trimmed before the check.
    QTest::newRow("read") << with(0, 1, [](TRule &r) { r.FReadOpt = " "; })
                          << "Error in Clietn Row 1 and in Rule Row 2! Read cannot be empty";
    QTest::newRow("method") << with(1, 0, [](TRule &r) { r.FMethod.clear(); })
                            << "Error in Clietn Row 2 and in Rule Row 1! Method cannot be empty";
    const QString timeout =
        "Error in Clietn Row 1 and in Rule Row 3! Timeout must between 1 and 100000 seconds";
    // Timeouts must be whole numbers from 1 to 100000: 0, 100001 and 5s fail, while 100000 passes.
    QTest::newRow("timeout 0") << with(0, 2, [](TRule &r) { r.FTimeOut = "0"; }) << timeout;
    QTest::newRow("timeout 100001")
        << with(0, 2, [](TRule &r) { r.FTimeOut = "100001"; }) << timeout;
    QTest::newRow("timeout text") << with(0, 2, [](TRule &r) { r.FTimeOut = "5s"; }) << timeout;
    QTest::newRow("timeout 100000") << with(0, 2, [](TRule &r) { r.FTimeOut = "100000"; }) << "";
    // The time is checked when OnTimer is set and must be from 1 to 10000000.
    QTest::newRow("time") << with(0, 0,
                                  [](TRule &r) {
                                      r.FOnTimer = true;
                                      r.FTime = "10000001";
                                  })
                          << "Error in Clietn Row 1 and in Rule Row 1! Time must between 1 and "
                             "10000000 milliseconds";
    // With OnTimer off, an empty time passes.
    QTest::newRow("no timer, empty time") << with(0, 0, [](TRule &r) { r.FTime.clear(); }) << "";
    QTest::newRow("template") << with(1, 2, [](TRule &r) {
        r.FTemplate = "  ";
    }) << "Error in Clietn Row 2 and in Rule Row 3! Template cannot be empty";
    // A disabled rule is not checked, even with an empty method.
    QTest::newRow("disabled rule skipped") << with(0, 1, [](TRule &r) {
        r.FEnable = false;
        r.FMethod.clear();
    }) << "";

    // An enabled rule without a path ends the check of its client only.
    HttpRestClientConfig stop = with(1, 0, [](TRule &r) { r.FMethod.clear(); });
    // Client 1's third rule loses its path. Its fourth rule, with timeout 0, is never checked, and
    // the check moves on to client 2, whose empty method gives the message.
    stop.Clients_List[0].Rules_List[2].FPath.clear();
    stop.Clients_List[0].Rules_List[3] = rule("/late", "0");
    QTest::newRow("empty path ends client")
        << stop << "Error in Clietn Row 2 and in Rule Row 1! Method cannot be empty";
    HttpRestClientConfig disabledClient = with(0, 0, [](TRule &r) { r.FMethod.clear(); });
    // A disabled client is skipped whole.
    disabledClient.Clients_List[0].FEnable = false;
    QTest::newRow("disabled client skipped") << disabledClient << "";
}

void TestHttpRestClient::ruleChecks()
{
    QFETCH(HttpRestClientConfig, config);
    LanguageTable t;
    // checkClientRules returns the first message found, or an empty string.
    QTEST(checkClientRules(config, t), "message");
}

void TestHttpRestClient::clientSettingsChecks_data()
{
    QTest::addColumn<ClientSettings>("settings");
    QTest::addColumn<int>("entry");
    ClientSettings s;
    // The URL check accepts an upper-case scheme with a port and a path.
    s.url = QStringLiteral("HTTPS://plant.example.com:8443/api");
    QTest::newRow("valid") << s << -1;
    ClientSettings e = s;
    e.url = "   ";
    // Each failing row gives the index of the expected LanguageTable entry; -1 means no message.
    QTest::newRow("empty url") << e << 2926;
    e.url = "plant";
    QTest::newRow("bad url") << e << 2933;
    e.url = s.url + " ";
    // Blanks at either end make the URL invalid instead of being trimmed away, while a URL of
    // blanks only counts as empty.
    QTest::newRow("url with trailing blank") << e << 2933;
    e.url = " " + s.url;
    QTest::newRow("url with leading blank") << e << 2933;
    ClientSettings tls = s;
    tls.enableTls = true;
    // With TLS on, a server certificate is required. A client key needs a certificate, a
    // certificate needs a key, and a key password without a certificate is refused.
    QTest::newRow("no server cert") << tls << 2927;
    tls.serverCert = "ca.pem";
    QTest::newRow("server cert only") << tls << -1;
    ClientSettings key = tls;
    key.clientKey = "k.pem";
    QTest::newRow("key without cert") << key << 2928;
    ClientSettings cert = tls;
    cert.clientCert = "c.pem";
    QTest::newRow("cert without key") << cert << 2929;
    ClientSettings pass = tls;
    pass.clientKeyPass = "x";
    QTest::newRow("password without cert") << pass << 2930;
    ClientSettings noTls = pass;
    noTls.enableTls = false;
    // With TLS off the TLS fields are not checked at all.
    QTest::newRow("TLS fields ignored without TLS") << noTls << -1;
}

void TestHttpRestClient::clientSettingsChecks()
{
    QFETCH(ClientSettings, settings);
    QFETCH(int, entry);
    LanguageTable t;
    QCOMPARE(checkClientSettings(settings, t), entry < 0 ? QString() : t[entry]);
}

void TestHttpRestClient::headerParamRows()
{
    LanguageTable t;
    // Rows are plain text: enable, key, value, mnemonic.
    const QList<HeaderParamRow> rows = {{"Y", "Accept", "x", "m"},
                                        {" y ", "Host", " ", ""},
                                        {"Y", "", "", ""},
                                        {"Y", "Late", "", ""}};
    // The check stops at the first error: row 2's " y " counts as enabled, so its blank value
    // fails.
    QCOMPARE(checkHeaderParamRows(rows, t),
             QStringLiteral("Error in Row 2! The Value cannot be Empty"));
    const QList<HeaderParamRow> ok = {{"Y", "Accept", "x", "m"},
                                      {"N", "Host", "", ""},
                                      {"Y", " ", "", ""},
                                      {"Y", "Late", "", ""}};
    // The row with a blank key ends the rows, so Late, though enabled with an empty value, is
    // never checked.
    QVERIFY(checkHeaderParamRows(ok, t).isEmpty());
    const auto list = headerParamsFromRows(ok);
    // headerParamsFromRows stops at the same row and keeps two entries; the N row is kept but
    // disabled.
    QCOMPARE(list.size(), 2);
    QVERIFY(list[0].FEnable);
    QVERIFY(!list[1].FEnable);
    QCOMPARE(list[0].FMnemonic, QStringLiteral("m"));
}

void TestHttpRestClient::slotOperations()
{
    TClient c = client();
    // Each slot's path is its index, so any shift can be read from the paths.
    for (int i = 0; i < 512; ++i)
        c.Rules_List[i].FPath = QString::number(i);
    // Inserting keeps 512 slots: a default slot enters at the index and the last shown slot is
    // dropped.
    insertRuleSlot(c, 0);
    QCOMPARE(c.Rules_List.size(), 512);
    QVERIFY(c.Rules_List[0] == TRule());
    QCOMPARE(c.Rules_List[1].FPath, QStringLiteral("0"));
    QCOMPARE(c.Rules_List[511].FPath, QStringLiteral("510")); // "511" dropped
    // Deleting shifts the later slots down and puts a default slot at 511.
    deleteRuleSlot(c, 0);
    QCOMPARE(c.Rules_List.size(), 512);
    QCOMPARE(c.Rules_List[0].FPath, QStringLiteral("0"));
    QVERIFY(c.Rules_List[511] == TRule());
    // An index of 600 or -1 leaves the count at 512.
    deleteRuleSlot(c, 600);
    insertRuleSlot(c, -1);
    QCOMPARE(c.Rules_List.size(), 512);

    // A slot kept from a longer file stays behind the shown ones.
    c.Rules_List.append(rule(QStringLiteral("/extra")));
    c.Rules_List[511].FPath = QStringLiteral("last shown");
    // Inserting in the shown range drops slot 511 and leaves the slot past 512 where it was.
    insertRuleSlot(c, 3);
    QCOMPARE(c.Rules_List.size(), 513);
    QCOMPARE(c.Rules_List[511].FPath, QStringLiteral("510")); // "last shown" dropped
    QCOMPARE(c.Rules_List[512].FPath, QStringLiteral("/extra"));
}

QTEST_GUILESS_MAIN(TestHttpRestClient)
#include "test_http_rest_client.moc"
