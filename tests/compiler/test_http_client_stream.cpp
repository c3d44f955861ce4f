/*
 * Tests that Save_HTTP_Client_Converter_JSON writes the client list correctly while streaming it:
 * commas only between taken clients, the diagnostic member placed before them, editor-sized files,
 * and a fault deep in the file. The helpers clientXml and clientJson give matching input and
 * expected text for client n, so the expected output is simply the comma-join of clientJson over
 * the enabled clients. The large cases write through Save_HTTP_REST_Client_Configuration, so the
 * compile reads the editor's own output.
 */
#include "compile_fixture.h"
#include "http_client_json.h"
#include "http_rest_client.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

// The HTTP client file is written client by client while the clients are
// read: the separators between the clients that are taken, the diagnostic
// member before them, and files of the editor's full size.
class TestHttpClientStream : public QObject
{
    Q_OBJECT
private slots:
    void clientsAroundDisabledOnes_data();
    void clientsAroundDisabledOnes();
    void fullSizeFile();
    void faultInALaterClient();
};

namespace {
// Every attribute is present, so only Enable varies between clients. Each client has a timed GET
// read rule and a POST write rule that fires on change and carries one Accept header.
QByteArray clientXml(int n, bool enabled)
{
    const QByteArray c = QByteArray::number(n);
    return "<Client Enable=\"" + QByteArray(enabled ? "Y" : "N") + "\" URL=\"http://c" + c
           + "\" EnableTLS=\"N\" ServerCert=\"\" ClientCert=\"\" ClientKey=\"\" "
             "ClientKeyPass=\"\" Mnemonic=\"\"><Rules_List>"
             "<Rule Enable=\"Y\" Read=\"Read\" Method=\"GET\" Path=\"/"
           + c
           + "/r\" TimeOut=\"5\" OnChange=\"N\" OnCommand=\"N\" OnTimer=\"Y\" Time=\"100\" "
             "Template=\"t\" Mnemonic=\"\"><Headers_List/><Parameters_List/></Rule>"
             "<Rule Enable=\"Y\" Read=\"Write\" Method=\"POST\" Path=\"/"
           + c
           + "/w\" TimeOut=\"7\" OnChange=\"Y\" OnCommand=\"N\" OnTimer=\"N\" Time=\"\" "
             "Template=\"$VALUE$\" Mnemonic=\"\"><Headers_List><Header Enable=\"Y\" Key=\"Accept\" "
             "Value=\"a\" Mnemonic=\"\"/></Headers_List><Parameters_List/></Rule>"
             "</Rules_List></Client>";
}

// The device file's text of client n as the rules of the file give it.
QByteArray clientJson(int n)
{
    // Slashes are escaped as "\/". The write rule has OnTimer="N" with an empty Time, so it shows
    // send_on_timer 0, while the timed rule shows 100.
    const QByteArray c = QByteArray::number(n);
    return "{\"url\":\"http:\\/\\/c" + c
           + "\",\"rules\":[{\"read\":true,\"method\":\"GET\",\"path\":\"\\/" + c
           + "\\/r\",\"headers\":{},\"parameters\":{},\"timeout\":5,\"send_on_change\":false,"
             "\"send_on_command\":false,\"send_on_timer\":100,\"template_string\":\"t\"},"
             "{\"read\":false,\"method\":\"POST\",\"path\":\"\\/"
           + c
           + "\\/w\",\"headers\":{\"Accept\":\"a\"},\"parameters\":{},\"timeout\":7,"
             "\"send_on_change\":true,\"send_on_command\":false,\"send_on_timer\":0,"
             "\"template_string\":\"$VALUE$\"}]}";
}
} // namespace

void TestHttpClientStream::clientsAroundDisabledOnes_data()
{
    QTest::addColumn<QString>("enabled"); // one letter per client
    QTest::addColumn<bool>("diagnostic");
    // The patterns place disabled clients first, last, consecutively and everywhere ("NNN"). A
    // stray or missing comma in any position would therefore change the output.
    for (const char *pattern : {"Y", "N", "YY", "NY", "YN", "YNY", "NNY", "NYNYN", "NNN"}) {
        QTest::addRow("%s", pattern) << QString::fromLatin1(pattern) << false;
        QTest::addRow("%s with diagnostic", pattern) << QString::fromLatin1(pattern) << true;
    }
}

void TestHttpClientStream::clientsAroundDisabledOnes()
{
    QFETCH(QString, enabled);
    QFETCH(bool, diagnostic);
    QByteArray xml = "<HTTP_REST_Client><Clients_List>";
    QByteArrayList taken;
    for (int i = 0; i < enabled.size(); ++i) {
        xml += clientXml(i + 1, enabled[i] == QLatin1Char('Y'));
        if (enabled[i] == QLatin1Char('Y'))
            taken << clientJson(i + 1);
    }
    // The comment after the root must be accepted.
    xml += "</Clients_List></HTTP_REST_Client><!--SW_VERSION = 1.000-->";
    CompileFixture f(222);
    if (diagnostic)
        f.write("ParGen.xml", parGenXml({{"HTTP_REST_Client_En_Diagnostic", "1"},
                                         {"HTTP_REST_Client_Diagnostic", "42"}}));
    f.write("HTTP_REST_Client.xml", xml);
    CompileSession session(f.input());
    QVERIFY2(Save_HTTP_Client_Converter_JSON(session), qPrintable(session.failure()));
    // The diagnostic member comes first and is followed by a comma even when no client is taken.
    // For example, "NNN" gives {"diagnostic_position":42,"clients":[]}.
    QCOMPARE(f.output("httpClientConverter.json"),
             "{" + QByteArray(diagnostic ? "\"diagnostic_position\":42," : "") + "\"clients\":["
                 + taken.join(',') + "]}\r\n");
}

// Four clients of 512 rules each, one of them disabled, as the editor
// writes them.
void TestHttpClientStream::fullSizeFile()
{
    HttpRestClientConfig config;
    for (int c = 0; c < 4; ++c) {
        TClient client;
        // Client index 1 is the disabled one.
        client.FEnable = c != 1;
        client.FURL = QStringLiteral("http://127.0.0.1:%1").arg(8000 + c);
        for (int r = 0; r < TClient::RuleSlots; ++r) {
            TRule &rule = client.Rules_List[r];
            // Odd slots read and even slots write, so the check below expects read == (r % 2 ==
            // 1).
            rule.FReadOpt = r % 2 ? QStringLiteral("Read") : QStringLiteral("Write");
            rule.FMethod = QStringLiteral("GET");
            rule.FPath = QStringLiteral("/%1/%2").arg(c).arg(r);
            // Timeouts cycle through 1, 2, 3. For example, slot 511 gives 1 + 511 % 3 = 2.
            rule.FTimeOut = QString::number(1 + r % 3);
            rule.FOnTimer = true;
            rule.FTime = QStringLiteral("1000");
            rule.FTemplate = QStringLiteral("$VALUE$");
            rule.Parameters_List = {{true, QStringLiteral("id"), QString::number(r), QString()}};
        }
        config.Clients_List.append(client);
    }
    CompileFixture f(222);
    QVERIFY(Save_HTTP_REST_Client_Configuration(config, f.ctx.workspace.File_HTTP_REST_Client));
    CompileSession session(f.input());
    QVERIFY2(Save_HTTP_Client_Converter_JSON(session), qPrintable(session.failure()));

    QJsonParseError error;
    // The output is parsed rather than compared as bytes, since it holds thousands of rules.
    const QJsonDocument doc = QJsonDocument::fromJson(f.output("httpClientConverter.json"), &error);
    QCOMPARE(error.error, QJsonParseError::NoError);
    const QJsonArray clients = doc.object().value("clients").toArray();
    QCOMPARE(clients.size(), 3);
    // This maps each output position to its source client, skipping the disabled index 1. For
    // example, output 1 should carry port 8002.
    const int shown[] = {0, 2, 3};
    for (int i = 0; i < 3; ++i) {
        const QJsonObject client = clients[i].toObject();
        QCOMPARE(client.value("url").toString(),
                 QStringLiteral("http://127.0.0.1:%1").arg(8000 + shown[i]));
        const QJsonArray rules = client.value("rules").toArray();
        // FEnable is never set on these rules, yet all RuleSlots rules are expected in the output.
        QCOMPARE(rules.size(), TClient::RuleSlots);
        // Samples the first, second, middle and last slot.
        for (int r : {0, 1, 255, 511}) {
            const QJsonObject rule = rules[r].toObject();
            QCOMPARE(rule.value("path").toString(), QStringLiteral("/%1/%2").arg(shown[i]).arg(r));
            QCOMPARE(rule.value("read").toBool(), r % 2 == 1);
            QCOMPARE(rule.value("timeout").toInt(), 1 + r % 3);
            QCOMPARE(rule.value("parameters").toObject().value("id").toString(),
                     QString::number(r));
        }
    }
}

// A fault far into the file stops the compile and names its place; nothing
// of the clients before it is written.
void TestHttpClientStream::faultInALaterClient()
{
    HttpRestClientConfig config;
    for (int c = 0; c < 3; ++c) {
        TClient client;
        client.FEnable = true;
        client.FURL = QStringLiteral("http://127.0.0.1");
        for (int r = 0; r < TClient::RuleSlots; ++r) {
            TRule &rule = client.Rules_List[r];
            rule.FReadOpt = QStringLiteral("Read");
            rule.FMethod = QStringLiteral("GET");
            rule.FPath = QStringLiteral("/p");
            rule.FTimeOut = QStringLiteral("5");
            rule.FTemplate = QStringLiteral("t");
        }
        config.Clients_List.append(client);
    }
    // Zero-based client 1, slot 299 is reported below as "client 2, rule 300", because the message
    // counts from 1.
    config.Clients_List[1].Rules_List[299].FTimeOut = QStringLiteral("five");
    CompileFixture f(222);
    QVERIFY(Save_HTTP_REST_Client_Configuration(config, f.ctx.workspace.File_HTTP_REST_Client));
    CompileSession session(f.input());
    QVERIFY(!Save_HTTP_Client_Converter_JSON(session));
    QVERIFY(!f.exists("httpClientConverter.json"));
    // Only the fault's message appears, with nothing before it.
    QCOMPARE(f.messages.texts(),
             QStringList{"httpClientConverter.json not written: HTTP_REST_Client.xml, client 2, "
                         "rule 300, field \"TimeOut\" must be a number but holds \"five\"."});
}

QTEST_GUILESS_MAIN(TestHttpClientStream)
#include "test_http_client_stream.moc"
