/*
 * Checks SyncHttpClient, a blocking HTTP/1.1 client, against FakeHttpServer, which serves a
 * generated certificate, answers scripted responses per method and path, and records every request
 * with its TLS protocol, headers, body and connection number. Each test runs the client in a
 * worker thread through runInThread, while the server answers from the test's event loop, and then
 * checks the HttpResult kind, error text and body. The kinds sort failures: HttpStatus for an
 * answer with an error code, Socket for refused, dropped or silent connections and connect
 * timeouts, and Other for handshake refusals and cancellation. The other tests cover keep-alive
 * reuse, downloads into a device, posts, multipart uploads and the rule that a body goes out at
 * most once per call.
 */
#include "fake_http_server.h"
#include "sync_http_client.h"
#include "test_support.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <functional>

// The client blocks its thread until the answer is complete, so it runs in a
// worker thread while the fake server answers from the test's event loop.
static void runInThread(const std::function<void()> &work)
{
    // The QTRY wait keeps the test's event loop turning, which is what lets the server living on
    // this thread answer the client at all.
    std::unique_ptr<QThread> thread(QThread::create(work));
    thread->start();
    QTRY_VERIFY_WITH_TIMEOUT(thread->isFinished(), 20000);
}

class TestSyncHttpClient : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    // Generated once in initTestCase and reused by every server in the file.
    TestCertificate m_tls;
    // The first value is the connect limit and the second the read silence, as
    // silentHandshakeHitsTheConnectTimeout shows; the silent row below expects this 1.5 s in its
    // error text.
    const HttpTimeouts m_timeouts{2000, 1500};

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_tls = TestCertificate::generate(m_dir.path());
        QVERIFY2(!m_tls.isNull(), "openssl could not make a certificate");
    }

    // Two GETs on one client must both go out over TLS 1.2 and HTTP/1.1 with credentials and
    // keep-alive, using a single connection.
    void getSendsTls12AuthAndKeepAlive()
    {
        FakeHttpServer server(m_tls);
        server.start();
        server.answer("GET", "/api/state", ScriptedResponse::json(R"({"version":"1.0.0"})"));
        HttpResult first, second;
        runInThread([&] {
            SyncHttpClient client(m_timeouts);
            client.setBasicAuth(QStringLiteral("admin"), QStringLiteral("vorqa"));
            const QUrl url(QStringLiteral("https://%1/api/state").arg(server.hostAndPort()));
            first = client.get(url);
            second = client.get(url);
        });
        QVERIFY(first.ok());
        QCOMPARE(first.body, QByteArray(R"({"version":"1.0.0"})"));
        QVERIFY(second.ok());
        QCOMPARE(server.requests.size(), 2);
        for (const RecordedRequest &r : server.requests) {
            // Checked on both requests, so the second one on the kept connection keeps the same
            // protocol.
            QCOMPARE(r.protocol, QSsl::TlsV1_2);
            QCOMPARE(r.version, QByteArray("HTTP/1.1"));
            // admin:vorqa, sent with the very first request.
            QCOMPARE(r.header("Authorization"), QByteArray("Basic YWRtaW46dm9ycWE="));
            QCOMPARE(r.header("Connection").toLower(), QByteArray("keep-alive"));
        }
        QCOMPARE(server.connections, 1); // the connection was kept
    }

    void serverWithoutTls12IsRefused()
    {
        // The server accepts only TLS 1.3, so the handshake cannot succeed with a client that
        // offers TLS 1.2.
        FakeHttpServer server(m_tls, QSsl::TlsV1_3);
        server.start();
        HttpResult result;
        runInThread([&] {
            SyncHttpClient client(m_timeouts);
            result = client.get(QUrl(QStringLiteral("https://%1/x").arg(server.hostAndPort())));
        });
        QCOMPARE(result.kind, HttpResult::Kind::Other);
        // The handshake fails before any HTTP request is read.
        QVERIFY(server.requests.isEmpty());
    }

    void failuresAreSorted_data()
    {
        QTest::addColumn<ScriptedResponse>("response");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("errorText");
        QTest::addColumn<QByteArray>("body");
        // An error status keeps the answer body in result.body and puts the status line into
        // errorText.
        QTest::newRow("404") << ScriptedResponse::error(404, "Not Found", "nothing here")
                             << int(HttpResult::Kind::HttpStatus)
                             << QStringLiteral("HTTP/1.1 404 Not Found")
                             << QByteArray("nothing here");
        QTest::newRow("500") << ScriptedResponse::error(500, "Internal Server Error", "boom")
                             << int(HttpResult::Kind::HttpStatus)
                             << QStringLiteral("HTTP/1.1 500 Internal Server Error")
                             << QByteArray("boom");
        // A dropped connection has no fixed text, so only the check below that it is not empty
        // applies.
        QTest::newRow("dropped") << ScriptedResponse::dropped() << int(HttpResult::Kind::Socket)
                                 << QString() << QByteArray();
        // The server never answers, so only the 1.5 s silence limit can end the read.
        QTest::newRow("silent") << ScriptedResponse::silent() << int(HttpResult::Kind::Socket)
                                << QStringLiteral("Read stalled: nothing arrived for 1.5 s")
                                << QByteArray();
    }
    void failuresAreSorted()
    {
        QFETCH(ScriptedResponse, response);
        QFETCH(int, kind);
        QFETCH(QString, errorText);
        QFETCH(QByteArray, body);
        FakeHttpServer server(m_tls);
        server.start();
        server.answer("GET", "/x", response);
        HttpResult result;
        QElapsedTimer timer;
        timer.start();
        runInThread([&] {
            SyncHttpClient client(m_timeouts);
            result = client.get(QUrl(QStringLiteral("https://%1/x").arg(server.hostAndPort())));
        });
        QCOMPARE(int(result.kind), kind);
        // Rows with an empty expected text skip the exact comparison, but every failure must still
        // carry some text.
        if (!errorText.isEmpty())
            QCOMPARE(result.errorText, errorText);
        QVERIFY(!result.errorText.isEmpty());
        QCOMPARE(result.body, body);
        // The silent row has to end through the silence limit, well inside 10 s.
        QVERIFY(timer.elapsed() < 10000);
    }

    void refusedConnectionIsSocketError()
    {
        // Listening and then closing leaves a loopback port with nothing behind it, so the
        // connection is refused.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
        const quint16 port = closed.serverPort();
        closed.close();
        HttpResult result;
        runInThread([&] {
            SyncHttpClient client(m_timeouts);
            result = client.get(QUrl(QStringLiteral("https://127.0.0.1:%1/x").arg(port)));
        });
        QCOMPARE(result.kind, HttpResult::Kind::Socket);
    }

    void silentHandshakeHitsTheConnectTimeout()
    {
        QTcpServer mute; // accepts TCP, never speaks TLS
        QVERIFY(mute.listen(QHostAddress::LocalHost, 0));
        HttpResult result;
        QElapsedTimer timer;
        timer.start();
        runInThread([&] {
            // 500 ms to connect and 60 s of allowed silence: only the connect limit can end this
            // call, which shows that it covers the TLS handshake.
            SyncHttpClient client(HttpTimeouts{500, 60000});
            result =
                client.get(QUrl(QStringLiteral("https://127.0.0.1:%1/x").arg(mute.serverPort())));
        });
        QCOMPARE(result.kind, HttpResult::Kind::Socket);
        QCOMPARE(result.errorText, QStringLiteral("Connect timed out."));
        // Far below the 60 s silence limit, so the connect timeout ended the wait.
        QVERIFY(timer.elapsed() < 5000);
    }

    void downloadWritesOnlySuccessfulBodies_data()
    {
        QTest::addColumn<bool>("chunked");
        QTest::newRow("length") << false;
        QTest::newRow("chunked") << true;
    }
    void downloadWritesOnlySuccessfulBodies()
    {
        QFETCH(bool, chunked);
        FakeHttpServer server(m_tls);
        server.start();
        // 300000 bytes following i*7, zeros included, so any byte that is lost, repeated or moved
        // changes the comparison.
        QByteArray payload(300000, '\0');
        for (int i = 0; i < payload.size(); ++i)
            payload[i] = char(i * 7);
        ScriptedResponse file = ScriptedResponse::json(payload);
        file.chunked = chunked;
        server.answer("GET", "/fw.bin", file);
        server.answer("GET", "/missing.bin", ScriptedResponse::error(404, "Not Found", "nope"));
        QBuffer sink, errorSink;
        sink.open(QIODevice::WriteOnly);
        errorSink.open(QIODevice::WriteOnly);
        HttpResult ok, missing;
        QList<qint64> totals;
        bool sawChunked = false;
        qint64 lastReceived = 0;
        runInThread([&] {
            SyncHttpClient client(m_timeouts);
            ok =
                client.download(QUrl(QStringLiteral("https://%1/fw.bin").arg(server.hostAndPort())),
                                sink, [&](qint64 received, qint64 total, bool isChunked) {
                                    totals.append(total);
                                    sawChunked = isChunked;
                                    lastReceived = received;
                                });
            // A second download on the same client, this time to a path that answers 404.
            missing = client.download(
                QUrl(QStringLiteral("https://%1/missing.bin").arg(server.hostAndPort())), errorSink,
                {});
        });
        QVERIFY(ok.ok());
        QCOMPARE(sink.data(), payload);
        QCOMPARE(lastReceived, qint64(payload.size()));
        QCOMPARE(sawChunked, chunked);
        QVERIFY(!totals.isEmpty());
        // A chunked answer announces no length, so its total is -1; otherwise the total is the
        // Content-Length.
        QCOMPARE(totals.last(), chunked ? qint64(-1) : qint64(payload.size()));
        QCOMPARE(missing.kind, HttpResult::Kind::HttpStatus);
        QCOMPARE(missing.body, QByteArray("nope"));
        // The 404 body goes to missing.body only, and nothing is written to the device.
        QVERIFY(errorSink.data().isEmpty());
    }

    void postSendsBodyAndContentType()
    {
        FakeHttpServer server(m_tls);
        server.start();
        server.answer("POST", "/api/configuration/network", ScriptedResponse::json("{}"));
        QBuffer body;
        body.setData("{\"ip\":\"1.2.3.4\"}");
        body.open(QIODevice::ReadOnly);
        HttpResult result;
        runInThread([&] {
            SyncHttpClient client(m_timeouts);
            result = client.post(QUrl(QStringLiteral("https://%1/api/configuration/network")
                                          .arg(server.hostAndPort())),
                                 body, "application/json");
        });
        QVERIFY(result.ok());
        QCOMPARE(server.requests.size(), 1);
        QCOMPARE(server.requests[0].body, QByteArray("{\"ip\":\"1.2.3.4\"}"));
        // The content type given to post is sent unchanged as the header.
        QCOMPARE(server.requests[0].header("Content-Type"), QByteArray("application/json"));
    }

    void multipartCarriesTheFileAsOnePart()
    {
        FakeHttpServer server(m_tls);
        server.start();
        server.answer("POST", "/api/firmware/updateFile", ScriptedResponse::json("{}"));
        const QString path = m_dir.filePath(QStringLiteral("gwfw-1.2.4.bin"));
        QByteArray bytes(200000, 'f');
        // One carriage return inside the file checks that its bytes reach the body unchanged.
        bytes[100] = '\r';
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        HttpResult result;
        qint64 lastSent = 0, lastTotal = 0;
        runInThread([&] {
            SyncHttpClient client(m_timeouts);
            result = client.postFile(
                QUrl(
                    QStringLiteral("https://%1/api/firmware/updateFile").arg(server.hostAndPort())),
                QStringLiteral("firmware"), path, [&](qint64 sent, qint64 total) {
                    lastSent = sent;
                    lastTotal = total;
                });
        });
        QVERIFY(result.ok());
        // value(0) gives an empty request rather than crashing when none was recorded.
        const RecordedRequest &r = server.requests.value(0);
        const QByteArray type = r.header("Content-Type");
        QVERIFY(type.startsWith("multipart/form-data; boundary="));
        // The boundary may be quoted in the header, so the quotes are stripped before searching
        // for it in the body.
        const QByteArray boundary = type.mid(type.indexOf('=') + 1).replace("\"", "");
        // Progress counts the whole multipart body, part header and boundaries included, not just
        // the file.
        QCOMPARE(lastTotal, qint64(r.body.size()));
        QCOMPARE(lastSent, lastTotal);
        // The part header ends at the first blank line, and the file starts 4 bytes after it.
        const int headerEnd = r.body.indexOf("\r\n\r\n");
        const QByteArray partHeader = r.body.left(headerEnd);
        QVERIFY(partHeader.startsWith("--" + boundary));
        QVERIFY(partHeader.contains("name=\"firmware\""));
        QVERIFY(partHeader.contains("filename=\"gwfw-1.2.4.bin\""));
        const QByteArray content = r.body.mid(headerEnd + 4, bytes.size());
        QCOMPARE(content, bytes);
        // After the file come CRLF and the closing delimiter, which ends with two dashes.
        QVERIFY(r.body.mid(headerEnd + 4 + bytes.size()).startsWith("\r\n--" + boundary + "--"));
    }

    // A reset connection is reported where it happens: the body goes out once
    // per call, never again behind the caller's back.
    void postIsSentOncePerCall_data()
    {
        QTest::addColumn<bool>("multipart");
        QTest::addColumn<bool>("beforeTheBody");
        QTest::addColumn<bool>("reusedConnection");
        QTest::newRow("post, reset after the body") << false << false << false;
        QTest::newRow("post, reset before the body") << false << true << false;
        QTest::newRow("post on a kept connection, reset") << false << false << true;
        QTest::newRow("multipart, reset after the body") << true << false << false;
        QTest::newRow("multipart, reset before the body") << true << true << false;
    }
    void postIsSentOncePerCall()
    {
        QFETCH(bool, multipart);
        QFETCH(bool, beforeTheBody);
        QFETCH(bool, reusedConnection);
        FakeHttpServer server(m_tls);
        server.start();
        server.answer("GET", "/api/state", ScriptedResponse::json("{}"));
        // The server answers POST /up by dropping the connection.
        server.answer("POST", "/up", ScriptedResponse::dropped());
        // resetOnHead makes the reset come as soon as the head is read, before any body arrives.
        if (beforeTheBody)
            server.resetOnHead.append("/up");
        const QString path = m_dir.filePath(QStringLiteral("body.bin"));
        // 3 MiB plus 17 bytes, far more than a single write sends, so the reset can land partway
        // through the body.
        const QByteArray bytes(3 * 1024 * 1024 + 17, 'b');
        QVERIFY(TestSupport::writeAll(path, bytes));
        HttpResult result;
        runInThread([&] {
            SyncHttpClient client(m_timeouts);
            const QString base = QStringLiteral("https://%1").arg(server.hostAndPort());
            // A GET first leaves a kept connection, so the POST goes out on a reused connection.
            if (reusedConnection)
                QVERIFY(client.get(QUrl(base + "/api/state")).ok());
            const QUrl url(base + "/up");
            if (multipart) {
                result = client.postFile(url, QStringLiteral("firmware"), path, {});
            } else {
                QFile file(path);
                QVERIFY(file.open(QIODevice::ReadOnly));
                // Plain post streams from the open file; the multipart branch above opens the path
                // itself.
                result = client.post(url, file, "application/json");
            }
        });
        QCOMPARE(result.kind, HttpResult::Kind::Socket);
        QVERIFY(!result.errorText.isEmpty());
        // Exactly one POST reached the server: after the reset, the client did not resend the
        // body, whether on a new connection or the same one.
        QCOMPARE(server.requestsTo("POST", "/up").size(), 1);
    }

    // A kept connection that the server closed while it was idle is not an
    // error: the next GET goes out on a new connection.
    void getAfterTheServerClosedAnIdleConnection()
    {
        FakeHttpServer server(m_tls);
        server.start();
        ScriptedResponse closing = ScriptedResponse::json("{\"info\":\"No info\"}");
        // Every answer closes its connection, so each later GET finds its kept connection already
        // closed by the server.
        closing.closeAfterAnswer = true;
        server.answer("GET", "/status", closing);
        QList<HttpResult> results;
        runInThread([&] {
            SyncHttpClient client(m_timeouts);
            const QUrl url(QStringLiteral("https://%1/status").arg(server.hostAndPort()));
            for (int i = 0; i < 3; ++i) {
                results.append(client.get(url));
                // 50 ms gives the close time to reach the client before the next GET.
                QThread::msleep(50);
            }
        });
        QCOMPARE(results.size(), 3);
        for (const HttpResult &r : results)
            QVERIFY2(r.ok(), qPrintable(r.errorText));
        QCOMPARE(server.requests.size(), 3);
        // One connection per GET and no error: the client opened a new connection each time
        // instead of failing.
        QCOMPARE(server.connections, 3);
    }

    void cancelCheckAbortsATransfer()
    {
        FakeHttpServer server(m_tls);
        server.start();
        server.answer("GET", "/x", ScriptedResponse::silent());
        HttpResult result;
        QElapsedTimer timer;
        timer.start();
        runInThread([&] {
            // Both limits are 60 s, so only the cancel check can end the call within the 5 s
            // allowed below.
            SyncHttpClient client(HttpTimeouts{60000, 60000});
            QElapsedTimer since;
            since.start();
            // Returns true once 300 ms have passed since the client was built.
            client.setCancelCheck([&since] { return since.elapsed() > 300; });
            result = client.get(QUrl(QStringLiteral("https://%1/x").arg(server.hostAndPort())));
        });
        // Cancellation is reported as Other, the same as a handshake failure, and not as Socket.
        QCOMPARE(result.kind, HttpResult::Kind::Other);
        QVERIFY(timer.elapsed() < 5000);
    }
};

QTEST_MAIN(TestSyncHttpClient)
#include "test_sync_http_client.moc"
