// The updater's requests against peers that misbehave on purpose: a device
// that answers before it took the whole firmware, answers that trickle or
// never end, and answers cut into pieces that would make a buffer grow.
// Every one must end within its bound with words that say what happened.
#include "fake_http_server.h"
#include "hostile_peer.h"
#include "http_response_reader.h"
#include "sync_http_client.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <csignal>
#include <memory>

namespace {

void runInThread(const std::function<void()> &work)
{
    std::unique_ptr<QThread> thread(QThread::create(work));
    thread->start();
    QVERIFY(thread->wait(60000));
}

// Sleeps in short slices until the test ends the peer (at most 20 s).
void holdOpen(HostilePeer::Link &link)
{
    for (int i = 0; i < 400 && !link.stopping(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
}

// A device that takes the request head and 64 KiB of the body, then answers
// 200 and closes, or answers and keeps the connection open without reading.
HostilePeer::Script earlyAnswer(bool closeAfter)
{
    return [closeAfter](HostilePeer::Link &link) {
        if (!link.readHead())
            return;
        link.drain(64 * 1024);
        link.write("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok");
        if (!closeAfter)
            holdOpen(link);
    };
}

enum class Misbehaviour { Trickle, EndlessInterim, EndlessTrailer, SignedStatus, LongStatus };

HostilePeer::Script answerWith(Misbehaviour how)
{
    return [how](HostilePeer::Link &link) {
        if (!link.readHead())
            return;
        switch (how) {
        case Misbehaviour::Trickle: {
            const QByteArray answer =
                "HTTP/1.1 200 OK\r\nContent-Length: 110\r\n\r\n" + QByteArray(110, 'x');
            for (int i = 0; i < answer.size() && link.write(answer.mid(i, 1)); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            break;
        }
        case Misbehaviour::EndlessInterim:
            for (int i = 0; i < 200000 && link.write("HTTP/1.1 100 Continue\r\n\r\n"); ++i) {
            }
            break;
        case Misbehaviour::EndlessTrailer:
            link.write("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nok\r\n0\r\n");
            for (int i = 0; i < 200000 && link.write("X-Trailer: more\r\n"); ++i) {
            }
            break;
        case Misbehaviour::SignedStatus:
            link.write("HTTP/1.1 +200 OK\r\nContent-Length: 0\r\n\r\n");
            break;
        case Misbehaviour::LongStatus:
            link.write("HTTP/1.1 2000 OK\r\nContent-Length: 0\r\n\r\n");
            break;
        }
        holdOpen(link);
    };
}

} // namespace

class TestHostilePeers : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    QString m_cert;
    QString m_key;

private slots:
    void initTestCase()
    {
        // The peer's own TLS writes to a client that has gone raise SIGPIPE
        // (OpenSSL writes without MSG_NOSIGNAL); in this program that is the
        // peer's business, not a reason to end.
        std::signal(SIGPIPE, SIG_IGN);
        QVERIFY(m_dir.isValid());
        QVERIFY(!TestCertificate::generate(m_dir.path()).isNull());
        m_cert = m_dir.filePath(QStringLiteral("cert.pem"));
        m_key = m_dir.filePath(QStringLiteral("key.pem"));
    }

    // The firmware is far larger than both ends' socket buffers. A device
    // that answers "200 OK" after a part of it has not got the firmware:
    // the upload fails at once (not after the silence time) and says so,
    // with the device's answer where it could still be read.
    void answerBeforeTheWholeBodyIsAFailure_data()
    {
        QTest::addColumn<bool>("tls");
        QTest::addColumn<bool>("closeAfter");
        QTest::newRow("https, answers and closes") << true << true;
        QTest::newRow("https, answers and stops reading") << true << false;
        QTest::newRow("http, answers and closes") << false << true;
        QTest::newRow("http, answers and stops reading") << false << false;
    }
    void answerBeforeTheWholeBodyIsAFailure()
    {
        QFETCH(bool, tls);
        QFETCH(bool, closeAfter);
        HostilePeer peer(earlyAnswer(closeAfter), tls ? m_cert : QString(), tls ? m_key : QString(),
                         16 * 1024);
        QByteArray firmware(32 * 1024 * 1024, 'f');
        QBuffer body(&firmware);
        QVERIFY(body.open(QIODevice::ReadOnly));
        HttpResult result;
        QElapsedTimer timer;
        timer.start();
        runInThread([&] {
            SyncHttpClient client(HttpTimeouts{5000, 20000});
            result = client.post(QUrl(peer.url(QStringLiteral("/api/firmware/updateFile"))), body,
                                 "application/octet-stream");
        });
        QVERIFY2(!result.ok(), qPrintable(result.errorText));
        QCOMPARE(result.kind, HttpResult::Kind::Socket);
        QVERIFY2(result.errorText.startsWith(QStringLiteral("The device stopped receiving after ")),
                 qPrintable(result.errorText));
        QVERIFY2(result.errorText.contains(QStringLiteral(" of 33554432 bytes and ")),
                 qPrintable(result.errorText));
        if (!closeAfter)
            QVERIFY2(result.errorText.endsWith(QStringLiteral("answered \"HTTP/1.1 200 OK\" (ok)")),
                     qPrintable(result.errorText));
        QVERIFY(body.pos() < firmware.size());
        QVERIFY2(timer.elapsed() < 10000, qPrintable(QString::number(timer.elapsed())));
        QCOMPARE(peer.connections(), 1); // never sent again
    }

    // Answers that never fall silent long enough for the inactivity time:
    // each is cut off by its own bound, well before the silence time.
    void endlessOrTrickledAnswersEndInTime_data()
    {
        QTest::addColumn<int>("how");
        QTest::addColumn<QString>("errorText");
        QTest::newRow("110 bytes at 10 bytes a second")
            << int(Misbehaviour::Trickle) << QStringLiteral("Too slow: ");
        QTest::newRow("endless 100 Continue")
            << int(Misbehaviour::EndlessInterim)
            << QStringLiteral("Malformed answer: more than 8 interim (1xx) answers");
        QTest::newRow("endless trailer lines")
            << int(Misbehaviour::EndlessTrailer)
            << QStringLiteral("Malformed answer: a trailer of more than 100 lines or 64 KiB");
        QTest::newRow("status +200") << int(Misbehaviour::SignedStatus)
                                     << QStringLiteral("Malformed answer: no HTTP status line");
        QTest::newRow("status 2000") << int(Misbehaviour::LongStatus)
                                     << QStringLiteral("Malformed answer: no HTTP status line");
    }
    void endlessOrTrickledAnswersEndInTime()
    {
        QFETCH(int, how);
        QFETCH(QString, errorText);
        HostilePeer peer(answerWith(Misbehaviour(how)), m_cert, m_key);
        HttpResult result;
        QElapsedTimer timer;
        timer.start();
        runInThread([&] {
            // Silence of 1 s and a floor of 1000 bytes a second: the trickle
            // is 10 bytes a second, never silent for a whole second.
            SyncHttpClient client(HttpTimeouts{5000, 1000, 1000});
            result = client.get(QUrl(peer.url(QStringLiteral("/api/state"))));
        });
        QVERIFY2(!result.ok(), qPrintable(result.errorText));
        QVERIFY2(result.errorText.startsWith(errorText), qPrintable(result.errorText));
        QVERIFY2(timer.elapsed() < 5000, qPrintable(QString::number(timer.elapsed())));
    }

    // A body of one-byte chunks: every read of the answer ends inside a
    // line, so nothing in the buffer is ever used up exactly. The buffer
    // still stays at a line's limit and a read, whatever the body's size.
    void bufferStaysBoundedWhateverThePieces()
    {
        const int bodySize = 1024 * 1024;
        HostilePeer peer([bodySize](HostilePeer::Link &link) {
            if (!link.readHead())
                return;
            QByteArray answer = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
            for (int i = 0; i < bodySize; ++i)
                answer += "1\r\nx\r\n";
            link.write(answer + "0\r\n\r\n");
            holdOpen(link);
        });
        qint64 received = 0;
        qint64 peak = 0;
        HttpResponseReader::Outcome outcome = HttpResponseReader::Outcome::Failed;
        runInThread([&] {
            HttpConnection connection(HttpTimeouts{5000, 10000}, {});
            QUrl url(peer.url(QStringLiteral("/fw.bin")));
            if (!connection.open(url))
                return;
            connection.beginExchange(false);
            const QByteArray request = "GET /fw.bin HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
            if (!connection.write(request.constData(), request.size(), 0))
                return;
            HttpResponseReader reader(connection);
            if (reader.readHead() != HttpResponseReader::Outcome::Complete)
                return;
            outcome = reader.readBody([&](const char *, qint64 size) {
                received += size;
                return true;
            });
            peak = reader.bufferPeak();
        });
        QCOMPARE(outcome, HttpResponseReader::Outcome::Complete);
        QCOMPARE(received, qint64(bodySize));
        QVERIFY2(peak < 256 * 1024, qPrintable(QString::number(peak)));
    }
};

QTEST_MAIN(TestHostilePeers)
#include "test_hostile_peers.moc"
