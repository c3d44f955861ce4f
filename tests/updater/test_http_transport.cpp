// The connection under the updater's HTTP client: large bodies through a
// non-blocking socket (partial writes, reads of many records), peers that
// stop reading, cut an answer short, speak no TLS or never end a head.
#include "fake_http_server.h"
#include "sync_http_client.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <functional>
#include <memory>

#include <sys/socket.h>
#include <unistd.h>

namespace {

// The client blocks its thread, so it runs in a worker while the servers
// answer from the test's event loop.
void runInThread(const std::function<void()> &work)
{
    std::unique_ptr<QThread> thread(QThread::create(work));
    thread->start();
    QTRY_VERIFY_WITH_TIMEOUT(thread->isFinished(), 30000);
}

QByteArray pattern(int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        bytes[i] = char((i * 31) ^ (i >> 11));
    return bytes;
}

// A TCP server that answers every connection with fixed bytes as soon as it
// is made, and then either closes or keeps the connection open.
class RawServer : public QTcpServer
{
public:
    RawServer(const QByteArray &greeting, bool closeAfter)
        : m_greeting(greeting)
        , m_closeAfter(closeAfter)
    {
        listen(QHostAddress::LocalHost, 0);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = nextPendingConnection()) {
                socket->write(m_greeting);
                if (m_closeAfter)
                    socket->disconnectFromHost();
            }
        });
    }
    QString url(const QString &scheme) const
    {
        return QStringLiteral("%1://127.0.0.1:%2/x").arg(scheme).arg(serverPort());
    }

private:
    QByteArray m_greeting;
    bool m_closeAfter;
};

// A TCP server that takes connections and never reads from them (no socket
// object that would read into its own buffer).
class DeafServer : public QTcpServer
{
public:
    ~DeafServer() override
    {
        for (const qintptr descriptor : m_taken)
            ::close(int(descriptor));
    }

protected:
    void incomingConnection(qintptr descriptor) override { m_taken.append(descriptor); }

private:
    QList<qintptr> m_taken;
};

} // namespace

class TestHttpTransport : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    TestCertificate m_tls;
    const HttpTimeouts m_timeouts{5000, 5000};

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_tls = TestCertificate::generate(m_dir.path());
        QVERIFY2(!m_tls.isNull(), "openssl could not make a certificate");
    }

    // Several MiB fill the socket buffers, so writes end part-way and reads
    // take many records at a time: every byte must still arrive once, in
    // order.
    void largeBodiesArriveWholeAndInOrder_data()
    {
        QTest::addColumn<bool>("tls");
        QTest::addColumn<bool>("upload");
        QTest::addColumn<bool>("chunked");
        QTest::newRow("https upload") << true << true << false;
        QTest::newRow("http upload") << false << true << false;
        QTest::newRow("https download, length") << true << false << false;
        QTest::newRow("https download, chunked") << true << false << true;
        QTest::newRow("http download, length") << false << false << false;
    }
    void largeBodiesArriveWholeAndInOrder()
    {
        QFETCH(bool, tls);
        QFETCH(bool, upload);
        QFETCH(bool, chunked);
        FakeHttpServer server(tls ? m_tls : TestCertificate());
        server.start();
        QByteArray payload = pattern(6 * 1024 * 1024 + 4321);
        ScriptedResponse file = ScriptedResponse::json(upload ? QByteArray("{}") : payload);
        file.chunked = chunked;
        server.answer(upload ? "POST" : "GET", "/big", file);
        const QString url =
            QStringLiteral("%1://%2/big")
                .arg(tls ? QStringLiteral("https") : QStringLiteral("http"), server.hostAndPort());
        QBuffer body(&payload);
        QBuffer sink;
        QVERIFY(body.open(QIODevice::ReadOnly));
        QVERIFY(sink.open(QIODevice::WriteOnly));
        HttpResult result;
        runInThread([&] {
            SyncHttpClient client(m_timeouts);
            result = upload ? client.post(QUrl(url), body, "application/octet-stream")
                            : client.download(QUrl(url), sink, {});
        });
        QVERIFY2(result.ok(), qPrintable(result.errorText));
        QCOMPARE(server.requests.size(), 1);
        if (upload)
            QVERIFY(server.requests[0].body == payload);
        else
            QVERIFY(sink.data() == payload);
    }

    // A peer that stops reading in the middle of a body: the upload ends
    // after the silence allowed, or as soon as the cancel check says so.
    void stalledUploadEnds_data()
    {
        QTest::addColumn<int>("silenceMs");
        QTest::addColumn<int>("cancelAfterMs");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("errorText");
        QTest::newRow("silence") << 700 << -1 << int(HttpResult::Kind::Socket)
                                 << QStringLiteral(
                                        "Write stalled: the device took no data for 0.7 s");
        QTest::newRow("cancel") << 60000 << 300 << int(HttpResult::Kind::Other)
                                << QStringLiteral("Operation cancelled");
    }
    void stalledUploadEnds()
    {
        QFETCH(int, silenceMs);
        QFETCH(int, cancelAfterMs);
        QFETCH(int, kind);
        QFETCH(QString, errorText);
        DeafServer deaf;
        QVERIFY(deaf.listen(QHostAddress::LocalHost, 0));
        // A small receive buffer (taken over by the accepted connection), so
        // that the body is far more than both ends can hold.
        const int small = 16 * 1024;
        QCOMPARE(
            ::setsockopt(int(deaf.socketDescriptor()), SOL_SOCKET, SO_RCVBUF, &small, sizeof small),
            0);
        QByteArray bytes(32 * 1024 * 1024, 'u');
        QBuffer body(&bytes);
        QVERIFY(body.open(QIODevice::ReadOnly));
        HttpResult result;
        QElapsedTimer timer;
        timer.start();
        runInThread([&] {
            SyncHttpClient client(HttpTimeouts{2000, silenceMs});
            QElapsedTimer since;
            since.start();
            if (cancelAfterMs >= 0)
                client.setCancelCheck([&] { return since.elapsed() > cancelAfterMs; });
            result =
                client.post(QUrl(QStringLiteral("http://127.0.0.1:%1/up").arg(deaf.serverPort())),
                            body, "application/octet-stream");
        });
        QCOMPARE(int(result.kind), kind);
        QCOMPARE(result.errorText, errorText);
        QVERIFY(body.pos() < bytes.size());
        QVERIFY(timer.elapsed() < 15000);
    }

    // An answer that stops before its announced length is never a success,
    // and what arrived is all that reaches the file.
    void answerCutShortIsNotASuccess_data()
    {
        QTest::addColumn<bool>("tls");
        QTest::newRow("https") << true;
        QTest::newRow("http") << false;
    }
    void answerCutShortIsNotASuccess()
    {
        QFETCH(bool, tls);
        FakeHttpServer server(tls ? m_tls : TestCertificate());
        server.start();
        ScriptedResponse cut = ScriptedResponse::json(pattern(1024 * 1024));
        cut.cutAfter = 300000;
        server.answer("GET", "/fw.bin", cut);
        QBuffer sink;
        QVERIFY(sink.open(QIODevice::WriteOnly));
        HttpResult result;
        runInThread([&] {
            SyncHttpClient client(m_timeouts);
            result = client.download(
                QUrl(QStringLiteral("%1://%2/fw.bin")
                         .arg(tls ? QStringLiteral("https") : QStringLiteral("http"),
                              server.hostAndPort())),
                sink, {});
        });
        QCOMPARE(result.kind, HttpResult::Kind::Socket);
        QVERIFY(!result.errorText.isEmpty());
        QVERIFY(sink.data().size() <= 300000);
        QVERIFY(sink.data() == pattern(1024 * 1024).left(sink.data().size()));
    }

    // A peer that answers a TLS hello with plain text fails the handshake,
    // with OpenSSL's reason spelled out.
    void plainAnswerToTlsFailsTheHandshake()
    {
        RawServer plain("HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\n\r\n", true);
        HttpResult result;
        QElapsedTimer timer;
        timer.start();
        runInThread([&] {
            SyncHttpClient client(m_timeouts);
            result = client.get(QUrl(plain.url(QStringLiteral("https"))));
        });
        QCOMPARE(result.kind, HttpResult::Kind::Other);
        QVERIFY2(result.errorText.startsWith(QStringLiteral("Error during SSL handshake: ")),
                 qPrintable(result.errorText));
        QVERIFY2(!result.errorText.contains(QStringLiteral("reason(")),
                 qPrintable(result.errorText));
        QVERIFY(timer.elapsed() < 4000);
    }

    // Heads without end, or far too long, are refused without waiting for
    // the silence time and without holding them in memory.
    void endlessHeadIsRefused_data()
    {
        QTest::addColumn<QByteArray>("greeting");
        QTest::addColumn<QString>("fault");
        QTest::newRow("endless header line")
            << QByteArray("HTTP/1.1 200 OK\r\nX-Long: " + QByteArray(1024 * 1024, 'a'))
            << QStringLiteral("a line longer than 64 KiB");
        QTest::newRow("endless header lines")
            << QByteArray("HTTP/1.1 200 OK\r\n" + QByteArray("X-Many: 1\r\n").repeated(100000))
            << QStringLiteral("a head of more than 100 lines or 64 KiB");
    }
    void endlessHeadIsRefused()
    {
        QFETCH(QByteArray, greeting);
        QFETCH(QString, fault);
        RawServer server(greeting, false);
        HttpResult result;
        QElapsedTimer timer;
        timer.start();
        runInThread([&] {
            SyncHttpClient client(HttpTimeouts{5000, 20000});
            result = client.get(QUrl(server.url(QStringLiteral("http"))));
        });
        QCOMPARE(result.kind, HttpResult::Kind::Other);
        QCOMPARE(result.errorText, QStringLiteral("Malformed answer: ") + fault);
        QVERIFY(timer.elapsed() < 10000);
    }

    // A host given by name ("localhost", from the hosts file) is resolved
    // and reached like an address.
    void hostNameIsResolved()
    {
        FakeHttpServer server(m_tls);
        server.start();
        server.answer("GET", "/api/state", ScriptedResponse::json("{}"));
        HttpResult result;
        runInThread([&] {
            SyncHttpClient client(m_timeouts);
            result = client.get(
                QUrl(QStringLiteral("https://localhost:%1/api/state").arg(server.serverPort())));
        });
        QVERIFY2(result.ok(), qPrintable(result.errorText));
        QCOMPARE(server.requests.value(0).header("Host"),
                 QByteArray("localhost:") + QByteArray::number(server.serverPort()));
    }
};

QTEST_MAIN(TestHttpTransport)
#include "test_http_transport.moc"
