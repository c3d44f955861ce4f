/*
 * Tests Save_HTTP_Server_Converter_JSON and Save_Webserver_JSON. Together they build
 * httpServerConverter.json and webserver.json from ParGen.xml settings, HTTP_REST_Server.xml rows
 * and files in the fixture's Certificates folder. Every test follows the same pattern: write the
 * inputs into a CompileFixture, open a CompileSession, run the compile and compare the output
 * bytes or the single message.
 */
#include "compile_fixture.h"
#include "http_server_json.h"

#include <QtTest>

using Pairs = QList<QPair<QString, QString>>;
Q_DECLARE_METATYPE(Pairs)

class TestHttpServerJson : public QObject
{
    Q_OBJECT
private slots:
    void golden_data();
    void golden();
    void serverParameters_data();
    void serverParameters();
    void webserverCertificate_data();
    void webserverCertificate();
    void unreadableRules_data();
    void unreadableRules();
};

void TestHttpServerJson::golden_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::newRow("rules, authentication, custom certificate") << "http_server";
    QTest::newRow("new project") << "http_server_new";
}

void TestHttpServerJson::golden()
{
    QFETCH(QString, fixture);
    // Only the "http_server" row passes its fixture name; the new-project row passes an empty
    // string.
    CompileFixture f(103, fixture == "http_server" ? fixture : QString());
    CompileSession session(f.input());
    QVERIFY(Save_HTTP_Server_Converter_JSON(session));
    QVERIFY(Save_Webserver_JSON(session));
    QCOMPARE(f.output("httpServerConverter.json"),
             CompileFixture::golden(fixture + "/expected/httpServerConverter.json"));
    QCOMPARE(f.output("webserver.json"),
             CompileFixture::golden(fixture + "/expected/webserver.json"));
    // The session records both written paths in the order the two calls ran.
    QCOMPARE(session.written(),
             (QStringList{f.bin("httpServerConverter.json"), f.bin("webserver.json")}));
}

void TestHttpServerJson::serverParameters_data()
{
    QTest::addColumn<Pairs>("pairs");
    QTest::addColumn<QByteArray>("json");
    // With authentication on but no username or password, both are written as empty strings.
    // Protocol "HTTPS" sets https_only.
    QTest::newRow("authentication with empty texts")
        << Pairs{{"HTTP_REST_En_User_Pass", "1"}, {"HTTP_REST_Protocol", "HTTPS"}}
        << QByteArray("{\"basic_auth\":{\"username\":\"\",\"password\":\"\"},\"https_only\":true,"
                      "\"rules\":[]}");
    QTest::newRow("authentication with user and password")
        << Pairs{{"HTTP_REST_En_User_Pass", "1"},
                 {"HTTP_REST_Username", "admin"},
                 {"HTTP_REST_Password", "p\u00e4ss"}}
        << QByteArray("{\"basic_auth\":{\"username\":\"admin\",\"password\":\"p\\u00E4ss\"},"
                      "\"https_only\":false,\"rules\":[]}");
    // With authentication off, the basic_auth object is dropped entirely, whatever texts are set.
    QTest::newRow("authentication off hides the texts")
        << Pairs{{"HTTP_REST_En_User_Pass", "0"},
                 {"HTTP_REST_Username", "admin"},
                 {"HTTP_REST_Password", "pw"},
                 {"HTTP_REST_Protocol", "HTTPS"}}
        << QByteArray("{\"https_only\":true,\"rules\":[]}");
    // Only the exact text "HTTPS" sets https_only. Mixed "HTTP + HTTPS" gives false.
    QTest::newRow("HTTP + HTTPS") << Pairs{{"HTTP_REST_Protocol", "HTTP + HTTPS"}}
                                  << QByteArray("{\"https_only\":false,\"rules\":[]}");
    // The protocol match is case-sensitive, so "https" gives false.
    QTest::newRow("protocol in lower case") << Pairs{{"HTTP_REST_Protocol", "https"}}
                                            << QByteArray("{\"https_only\":false,\"rules\":[]}");
    // An empty ParGen gives https_only false and an empty rule list.
    QTest::newRow("nothing set") << Pairs{} << QByteArray("{\"https_only\":false,\"rules\":[]}");
}

void TestHttpServerJson::serverParameters()
{
    QFETCH(Pairs, pairs);
    QFETCH(QByteArray, json);
    CompileFixture f(103);
    f.write("ParGen.xml", parGenXml(pairs));
    CompileSession session(f.input());
    QVERIFY(Save_HTTP_Server_Converter_JSON(session));
    QCOMPARE(f.output("httpServerConverter.json"), json + "\r\n");
}

void TestHttpServerJson::webserverCertificate_data()
{
    QTest::addColumn<Pairs>("pairs");
    QTest::addColumn<QByteArray>("json");
    // The ports and bind_local are the same in every row, and the JSON ends with CRLF.
    const QByteArray tail = "\"port\":443,\"insecure_port\":80,\"bind_local\":false}\r\n";
    // With the custom certificate off, certificate and key are empty even though file names are
    // set.
    QTest::newRow("custom certificate off") << Pairs{{"HTTP_REST_Use_Custom_Cert", "0"},
                                                     {"HTTP_REST_TLS_Certificate", "c.pem"},
                                                     {"HTTP_REST_TLS_Key", "k.pem"}}
                                            << "{\"certificate\":\"\",\"key\":\"\"," + tail;
    // The file contents are embedded, not the names. The expected JSON holds each line end, CRLF
    // and LF alike, as an escaped backslash followed by n.
    QTest::newRow("files in the Certificates folder")
        << Pairs{{"HTTP_REST_Use_Custom_Cert", "1"},
                 {"HTTP_REST_TLS_Certificate", "c.pem"},
                 {"HTTP_REST_TLS_Key", "k.pem"}}
        << "{\"certificate\":\"C1\\\\nC2\\\\n\",\"key\":\"K\\\\n\"," + tail;
    // A certificate name with no such file is written as the name itself. A missing key name gives
    // "".
    QTest::newRow("key name missing")
        << Pairs{{"HTTP_REST_Use_Custom_Cert", "1"}, {"HTTP_REST_TLS_Certificate", "none.pem"}}
        << "{\"certificate\":\"none.pem\",\"key\":\"\"," + tail;
}

void TestHttpServerJson::webserverCertificate()
{
    QFETCH(Pairs, pairs);
    QFETCH(QByteArray, json);
    CompileFixture f(103);
    // One file ends its lines with CRLF and the other with LF, to check that both become the same
    // sequence.
    f.write("Certificates/c.pem", "C1\r\nC2\r\n");
    f.write("Certificates/k.pem", "K\n");
    f.write("ParGen.xml", parGenXml(pairs));
    CompileSession session(f.input());
    QVERIFY(Save_Webserver_JSON(session));
    QCOMPARE(f.output("webserver.json"), json);
}

void TestHttpServerJson::unreadableRules_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("message");
    // Row 1 is disabled and lacks Method and Template, yet is not checked. Rows are counted from 1
    // with disabled ones included, so the fault is "row 2".
    QTest::newRow("kept rule without Template")
        << QByteArray("<HTTP_REST_Server><row Enable=\"N\" Endpoint=\"x\"/>"
                      "<row Enable=\"Y\" Endpoint=\"a\" Method=\"GET\" Mnemonic=\"\"/>"
                      "</HTTP_REST_Server>")
        << "httpServerConverter.json not written: HTTP_REST_Server.xml, row 2: attribute "
           "\"Template\" is missing.";
    // An enabled row without Endpoint fails, even when Method and Template are present.
    QTest::newRow("kept rule without Endpoint")
        << QByteArray("<HTTP_REST_Server><row Enable=\"Y\" Method=\"GET\" Template=\"\"/>"
                      "</HTTP_REST_Server>")
        << "httpServerConverter.json not written: HTTP_REST_Server.xml, row 1: attribute "
           "\"Endpoint\" is missing.";
}

void TestHttpServerJson::unreadableRules()
{
    QFETCH(QByteArray, xml);
    QFETCH(QString, message);
    CompileFixture f(103);
    f.write("HTTP_REST_Server.xml", xml);
    CompileSession session(f.input());
    QVERIFY(!Save_HTTP_Server_Converter_JSON(session));
    QVERIFY(!f.exists("httpServerConverter.json"));
    QCOMPARE(f.messages.texts(), QStringList{message});
    // Not well-formed at all.
    CompileFixture g(103);
    g.write("HTTP_REST_Server.xml", "<HTTP_REST_Server><row");
    CompileSession broken(g.input());
    QVERIFY(!Save_HTTP_Server_Converter_JSON(broken));
    QVERIFY(broken.failure().contains("HTTP_REST_Server.xml"));
}

QTEST_GUILESS_MAIN(TestHttpServerJson)
#include "test_http_server_json.moc"
