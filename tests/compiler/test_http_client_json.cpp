/*
 * Tests that Save_HTTP_Client_Converter_JSON turns HTTP_REST_Client.xml, plus the diagnostic
 * settings in ParGen.xml, into httpClientConverter.json. Each test builds a CompileFixture, writes
 * the input files it needs, opens a CompileSession on the fixture's input and runs the compile.
 * Passing cases compare the output byte for byte against a golden file or an inline string.
 * Failing cases check that no output file exists and that one message names the file, the 1-based
 * client, rule, header or parameter, and the field. The last test writes the editor's TClient and
 * TRule records with Save_HTTP_REST_Client_Configuration, so the compile reads exactly what the
 * editor saves.
 */
#include "compile_fixture.h"
#include "http_client_json.h"
#include "http_rest_client.h"

#include <QtTest>

using Pairs = QList<QPair<QString, QString>>;
// Registers Pairs with Qt's meta-type system so it can serve as a QTest data column and be read
// back with QFETCH.
Q_DECLARE_METATYPE(Pairs)

class TestHttpClientJson : public QObject
{
    Q_OBJECT
private slots:
    void golden_data();
    void golden();
    void wholeFile_data();
    void wholeFile();
    void readFlag_data();
    void readFlag();
    void uncompilableFile_data();
    void uncompilableFile();
    void notWellFormed_data();
    void notWellFormed();
    void editorRecordsCompile();
};

namespace {
// Nothing is escaped, so the caller supplies the attribute text verbatim; the "bad attribute" row
// uses this to pass an unquoted value.
QByteArray rule(const QByteArray &attributes)
{
    return "<Rule " + attributes + "><Headers_List/><Parameters_List/></Rule>";
}

// The default attributes give an enabled client with URL "u" and TLS off. Rows pass their own
// attribute text to drop or change these.
QByteArray clientFile(const QByteArray &rules,
                      const QByteArray &clientAttributes = "Enable=\"Y\" URL=\"u\" EnableTLS=\"N\" "
                                                           "ServerCert=\"\" ClientCert=\"\" "
                                                           "ClientKey=\"\" ClientKeyPass=\"\"")
{
    return "<HTTP_REST_Client><Clients_List><Client " + clientAttributes + "><Rules_List>" + rules
           + "</Rules_List></Client></Clients_List></HTTP_REST_Client>";
}

// A rule that compiles cleanly, with timeout 5 and every trigger off. Rows derive faulty variants
// by replacing one attribute. The replaced text must match exactly, because QByteArray::replace
// otherwise leaves the rule unchanged.
const QByteArray kRule = "Enable=\"Y\" Read=\"Read\" Method=\"GET\" Path=\"p\" TimeOut=\"5\" "
                         "OnChange=\"N\" OnCommand=\"N\" OnTimer=\"N\" Time=\"\" Template=\"t\"";
} // namespace

void TestHttpClientJson::golden_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::newRow("clients, rules, headers, TLS, diagnostic") << "http_client";
    QTest::newRow("new project") << "http_client_new";
}

void TestHttpClientJson::golden()
{
    QFETCH(QString, fixture);
    // Only the "http_client" row passes its fixture name. The new-project row passes an empty
    // string, yet its expected file is still read from http_client_new.
    CompileFixture f(222, fixture == "http_client" ? fixture : QString());
    CompileSession session(f.input());
    // On failure, QVERIFY2 prints session.failure() as the reason.
    QVERIFY2(Save_HTTP_Client_Converter_JSON(session), qPrintable(session.failure()));
    QCOMPARE(f.output("httpClientConverter.json"),
             CompileFixture::golden(fixture + "/expected/httpClientConverter.json"));
}

void TestHttpClientJson::wholeFile_data()
{
    QTest::addColumn<Pairs>("parGen");
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QByteArray>("json");
    QTest::newRow("empty Clients_List")
        << Pairs{} << QByteArray("<HTTP_REST_Client><Clients_List/></HTTP_REST_Client>")
        << QByteArray("{\"clients\":[]}");
    // Replacing "HTTP_REST_Client>" renames both the opening and the closing root tag to Other.
    // The compile then finds no clients, and this is not treated as an error.
    QTest::newRow("other root element")
        << Pairs{} << clientFile(rule(kRule)).replace("HTTP_REST_Client>", "Other>")
        << QByteArray("{\"clients\":[]}");
    // mid(18) strips the 18-byte "<HTTP_REST_Client>" opening. The result is a root holding an
    // empty Clients_List followed by a full one, and the full one is ignored.
    QTest::newRow("only the first Clients_List counts")
        << Pairs{}
        << QByteArray("<HTTP_REST_Client><Clients_List/>") + clientFile(rule(kRule)).mid(18)
        << QByteArray("{\"clients\":[]}");
    QTest::newRow("no Clients_List element")
        << Pairs{} << QByteArray("<HTTP_REST_Client/>") << QByteArray("{\"clients\":[]}");
    // No HTTP_REST_Client.xml is written here. The output then has no clients member at all,
    // unlike the empty Clients_List rows, which give []. A non-numeric position becomes 0.
    QTest::newRow("diagnostic not a number")
        << Pairs{{"HTTP_REST_Client_En_Diagnostic", "1"}, {"HTTP_REST_Client_Diagnostic", "abc"}}
        << QByteArray() << QByteArray("{\"diagnostic_position\":0}");
    QTest::newRow("diagnostic off")
        << Pairs{{"HTTP_REST_Client_En_Diagnostic", "0"}, {"HTTP_REST_Client_Diagnostic", "5"}}
        << QByteArray() << QByteArray("{}");
    // The client carries only Enable and URL. The compile raises no missing-attribute fault,
    // because a disabled client is dropped before its other attributes are checked.
    QTest::newRow("disabled client with enabled rules")
        << Pairs{} << clientFile(rule(kRule), "Enable=\"N\" URL=\"u\"")
        << QByteArray("{\"clients\":[]}");
    // With TLS on, the tls object lists only the non-empty server_certificate. The empty client
    // certificate, key and key password are left out.
    QTest::newRow("TLS with only a server certificate")
        << Pairs{}
        << clientFile(QByteArray(), "Enable=\"Y\" URL=\"u\" EnableTLS=\"Y\" ServerCert=\"s.pem\" "
                                    "ClientCert=\"\" ClientKey=\"\" ClientKeyPass=\"\"")
        << QByteArray("{\"clients\":[{\"url\":\"u\",\"tls\":{\"server_certificate\":\"s.pem\"},"
                      "\"rules\":[]}]}");
    // The TimeOut " 7" with a leading blank is parsed as 7. OnTimer="N" writes send_on_timer 0
    // even though Time is 500. The absent OnChange and OnCommand attributes read as false.
    QTest::newRow("timer off writes 0")
        << Pairs{}
        << clientFile(rule("Enable=\"Y\" Read=\"Write\" Method=\"POST\" Path=\"p\" TimeOut=\" 7\" "
                           "OnTimer=\"N\" Time=\"500\" Template=\"\""))
        << QByteArray("{\"clients\":[{\"url\":\"u\",\"rules\":[{\"read\":false,\"method\":\"POST\","
                      "\"path\":\"p\",\"headers\":{},\"parameters\":{},\"timeout\":7,"
                      "\"send_on_change\":false,\"send_on_command\":false,\"send_on_timer\":0,"
                      "\"template_string\":\"\"}]}]}");
    // Each of the 512 enabled rules has an empty Read, Method, Path and TimeOut. They are skipped
    // rather than reported, whereas an empty TimeOut on an otherwise filled rule is a fault (see
    // the "timeout empty" row).
    QTest::newRow("512 empty slots are not written")
        << Pairs{}
        << clientFile(
               QByteArray("<Rule Enable=\"Y\" Read=\"\" Method=\"\" Path=\"\" TimeOut=\"\" "
                          "OnChange=\"N\" OnCommand=\"N\" OnTimer=\"N\" Time=\"\" Template=\"\" "
                          "Mnemonic=\"\"><Headers_List/><Parameters_List/></Rule>")
                   .repeated(512))
        << QByteArray("{\"clients\":[{\"url\":\"u\",\"rules\":[]}]}");
}

void TestHttpClientJson::wholeFile()
{
    QFETCH(Pairs, parGen);
    QFETCH(QByteArray, xml);
    QFETCH(QByteArray, json);
    CompileFixture f(222);
    // A file is written only when its row supplies one, so each row can also test that file being
    // absent.
    if (!parGen.isEmpty())
        f.write("ParGen.xml", parGenXml(parGen));
    if (!xml.isEmpty())
        f.write("HTTP_REST_Client.xml", xml);
    CompileSession session(f.input());
    QVERIFY2(Save_HTTP_Client_Converter_JSON(session), qPrintable(session.failure()));
    // The compile ends the JSON with CRLF.
    QCOMPARE(f.output("httpClientConverter.json"), json + "\r\n");
}

void TestHttpClientJson::readFlag_data()
{
    // The expected values show that Read is matched case-insensitively after trimming blanks.
    // Every other value, including empty, gives false.
    QTest::addColumn<QString>("read");
    QTest::addColumn<bool>("value");
    QTest::newRow("Read") << "Read" << true;
    QTest::newRow("READ") << "READ" << true;
    QTest::newRow("read with blanks") << " read " << true;
    QTest::newRow("Write") << "Write" << false;
    QTest::newRow("empty") << "" << false;
}

void TestHttpClientJson::readFlag()
{
    QFETCH(QString, read);
    QFETCH(bool, value);
    CompileFixture f(222);
    // Only the Read attribute of kRule changes, so the check looks just for the read member.
    f.write("HTTP_REST_Client.xml", clientFile(rule(QByteArray(kRule).replace(
                                        "Read=\"Read\"", "Read=\"" + read.toUtf8() + "\""))));
    CompileSession session(f.input());
    QVERIFY(Save_HTTP_Client_Converter_JSON(session));
    QVERIFY(
        f.output("httpClientConverter.json").contains(value ? "\"read\":true" : "\"read\":false"));
}

void TestHttpClientJson::uncompilableFile_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("message");
    // The first rule is valid and the second is not, so the message counts rules from 1 and names
    // "rule 2".
    QTest::newRow("timeout not a number")
        << clientFile(rule(kRule)
                      + rule(QByteArray(kRule).replace("TimeOut=\"5\"", "TimeOut=\"x\"")))
        << "httpClientConverter.json not written: HTTP_REST_Client.xml, client 1, rule 2, field "
           "\"TimeOut\" must be a number but holds \"x\".";
    QTest::newRow("timeout empty")
        << clientFile(rule(QByteArray(kRule).replace("TimeOut=\"5\"", "TimeOut=\"\"")))
        << "httpClientConverter.json not written: HTTP_REST_Client.xml, client 1, rule 1, field "
           "\"TimeOut\" must be a number but is empty.";
    // A taken rule is an enabled rule in an enabled client. Its missing Method is reported with a
    // colon form rather than the field form used for bad numbers.
    QTest::newRow("taken rule without Method")
        << clientFile(rule(QByteArray(kRule).replace("Method=\"GET\" ", "")))
        << "httpClientConverter.json not written: HTTP_REST_Client.xml, client 1, rule 1: "
           "attribute \"Method\" is missing.";
    QTest::newRow("enabled client without URL")
        << clientFile(QByteArray(), "Enable=\"Y\"")
        << "httpClientConverter.json not written: HTTP_REST_Client.xml, client 1: attribute "
           "\"URL\" is missing.";
    // Headers are counted from 1 within their rule.
    QTest::newRow("enabled header without value")
        << clientFile("<Rule " + kRule
                      + "><Headers_List><Header Enable=\"Y\" Key=\"k\"/></Headers_List></Rule>")
        << "httpClientConverter.json not written: HTTP_REST_Client.xml, client 1, rule 1, header "
           "1: attribute \"Value\" is missing.";
    // The disabled header and the first, disabled parameter lack keys and values, yet are not
    // faulted. They are still counted, which is why the faulty parameter is "parameter 2".
    QTest::newRow("enabled parameter without key")
        << clientFile("<Rule " + kRule
                      + "><Headers_List><Header Enable=\"N\"/></Headers_List><Parameters_List>"
                        "<Parameter Enable=\"N\"/><Parameter Enable=\"Y\" Value=\"v\"/>"
                        "</Parameters_List></Rule>")
        << "httpClientConverter.json not written: HTTP_REST_Client.xml, client 1, rule 1, "
           "parameter 2: attribute \"Key\" is missing.";
    // The Note elements are skipped when counting, so the second Rule is "rule 2" although it is
    // the fourth child. The value "5s" is not accepted as a number.
    QTest::newRow("other elements are not counted as rules")
        << clientFile("<Note/>" + rule(kRule) + "<Note/>"
                      + rule(QByteArray(kRule).replace("TimeOut=\"5\"", "TimeOut=\"5s\"")))
        << "httpClientConverter.json not written: HTTP_REST_Client.xml, client 1, rule 2, field "
           "\"TimeOut\" must be a number but holds \"5s\".";
    // The trailing "<x" makes the file not well-formed. The earlier missing Template is still the
    // fault reported, since it comes first in the file.
    QTest::newRow("a fault before broken XML is the one named")
        << clientFile(rule(QByteArray(kRule).replace("Template=\"t\"", ""))) + "<x"
        << "httpClientConverter.json not written: HTTP_REST_Client.xml, client 1, rule 1: "
           "attribute \"Template\" is missing.";
}

void TestHttpClientJson::uncompilableFile()
{
    QFETCH(QByteArray, xml);
    QFETCH(QString, message);
    CompileFixture f(222);
    f.write("HTTP_REST_Client.xml", xml);
    CompileSession session(f.input());
    // On failure the compile returns false, writes no output and leaves exactly one message.
    QVERIFY(!Save_HTTP_Client_Converter_JSON(session));
    QVERIFY(!f.exists("httpClientConverter.json"));
    QCOMPARE(f.messages.texts(), QStringList{message});
}

void TestHttpClientJson::notWellFormed_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::newRow("empty file") << QByteArray();
    QTest::newRow("unclosed") << QByteArray("<HTTP_REST_Client><Clients_List>");
    // Garbage after the root and a comment still fails the whole file. Compare the row above,
    // where an earlier rule fault takes precedence.
    QTest::newRow("broken after the clients")
        << clientFile(rule(kRule)) + "<!--SW_VERSION = 1.000--><x";
    QTest::newRow("bad attribute") << clientFile(rule("Enable=Y"));
}

void TestHttpClientJson::notWellFormed()
{
    QFETCH(QByteArray, xml);
    CompileFixture f(222);
    f.write("HTTP_REST_Client.xml", xml);
    CompileSession session(f.input());
    QVERIFY(!Save_HTTP_Client_Converter_JSON(session));
    QVERIFY(!f.exists("httpClientConverter.json"));
    // Exactly one message is shown. It carries the file prefix and a line reference for the XML
    // error.
    QCOMPARE(f.messages.shown.size(), 1);
    QVERIFY2(f.messages.last().startsWith(
                 "httpClientConverter.json not written: HTTP_REST_Client.xml: "),
             qPrintable(f.messages.last()));
    QVERIFY(f.messages.last().contains("line"));
}

// What the REST client editor saves is what the compile takes: the editor's
// records written by its writer, read back by the compile.
void TestHttpClientJson::editorRecordsCompile()
{
    // The rule is enabled with OnChange and OnTimer set. FOnCommand is left at its default, which
    // appears as send_on_command false.
    auto rule = [](const char *path, const char *read, bool enabled = true) {
        TRule r;
        r.FEnable = enabled;
        r.FReadOpt = QLatin1String(read);
        r.FMethod = QStringLiteral("POST");
        r.FPath = QLatin1String(path);
        r.FTimeOut = QStringLiteral("3");
        r.FOnChange = true;
        r.FOnTimer = true;
        r.FTime = QStringLiteral("250");
        r.FTemplate = QStringLiteral("<v>$VALUE$</v>");
        return r;
    };
    TClient on;
    on.FEnable = true;
    on.FURL = QStringLiteral("http://127.0.0.1:8080");
    // The Mnemonic does not reach the output.
    on.FMnemonic = QStringLiteral("not sent");
    on.Rules_List[0] = rule("/a", "Read");
    // The disabled Host header is omitted. In the parameters below, the quotes in "7" are escaped
    // in the JSON.
    on.Rules_List[0].Headers_List = {{true, "Accept", "text/xml", "m"}, {false, "Host", "h", ""}};
    on.Rules_List[0].Parameters_List = {{false, "x", "1", ""}, {true, "id", "\"7\"", ""}};
    // The disabled rule in slot 3 is omitted. The slots left empty between it and slot 0 are
    // skipped, as in the 512-slot row.
    on.Rules_List[3] = rule("/off", "Read", false);
    // The appended 513th slot survives the editor's writer and the compile, and appears as rule
    // /b.
    on.Rules_List.append(rule("/b", "Write")); // a slot past the 512 of the editor
    TClient off;
    off.FURL = QStringLiteral("http://127.0.0.1:9");
    off.Rules_List[0] = rule("/never", "Read");
    HttpRestClientConfig config;
    // The disabled client comes first, so the output holds only the second one.
    config.Clients_List = {off, on};

    CompileFixture f(222);
    QVERIFY(Save_HTTP_REST_Client_Configuration(config, f.ctx.workspace.File_HTTP_REST_Client));
    CompileSession session(f.input());
    QVERIFY2(Save_HTTP_Client_Converter_JSON(session), qPrintable(session.failure()));
    // This is the shared tail of both rules. The output escapes "/" as "\/", as the template
    // "<\/v>" shows.
    const QByteArray rest = "\"timeout\":3,\"send_on_change\":true,\"send_on_command\":false,"
                            "\"send_on_timer\":250,\"template_string\":\"<v>$VALUE$<\\/v>\"}";
    QCOMPARE(f.output("httpClientConverter.json"),
             "{\"clients\":[{\"url\":\"http:\\/\\/127.0.0.1:8080\",\"rules\":["
             "{\"read\":true,\"method\":\"POST\",\"path\":\"\\/a\",\"headers\":{\"Accept\":"
             "\"text\\/xml\"},\"parameters\":{\"id\":\"\\\"7\\\"\"},"
                 + rest
                 + ",{\"read\":false,\"method\":\"POST\",\"path\":\"\\/b\",\"headers\":{},"
                   "\"parameters\":{},"
                 + rest + "]}]}\r\n");
}

QTEST_GUILESS_MAIN(TestHttpClientJson)
#include "test_http_client_json.moc"
