/*
 * Tests Load_Certificate_Text, which reads a named file from the project's Certificates folder and
 * returns its text with each line ended by a literal backslash-n pair instead of a line break.
 * CompileFixture(222) provides a temporary project, and f.write places files relative to the
 * project folder. The cases cover line-end forms and encodings, how the result is escaped in JSON,
 * names that lead to no readable file (the name itself comes back), and symbolic links, where a
 * link inside Certificates is followed and a link out of the project raises ProjectReadError.
 */
#include "certificate_text.h"
#include "compile_fixture.h"
#include "compile_session.h"

#include <QtTest>

class TestCertificateText : public QObject
{
    Q_OBJECT
private slots:
    void fileContents_data();
    void fileContents();
    void threeLinesGiveThreePairsInJson();
    void nameWhenTheFileIsMissing_data();
    void nameWhenTheFileIsMissing();
    void linkOutOfTheProjectIsRefused();
};

// CR LF, LF and a lone CR all become one pair, a last line without an ending still gets one, and
// an empty file gives empty text. The UTF-8 BOM is dropped, and a lone 0xFC byte, which is not
// valid UTF-8, must decode as the same ü it is in Latin-1.
void TestCertificateText::fileContents_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    // The expected texts hold a backslash followed by an n, not a line break.
    QTest::newRow("CR LF lines") << QByteArray("A\r\nB\r\nC\r\n") << "A\\nB\\nC\\n";
    QTest::newRow("LF lines") << QByteArray("A\nB\nC\n") << "A\\nB\\nC\\n";
    QTest::newRow("no line end at the end") << QByteArray("A\nB\nC") << "A\\nB\\nC\\n";
    QTest::newRow("lone CR") << QByteArray("A\rB") << "A\\nB\\n";
    QTest::newRow("empty line inside") << QByteArray("A\n\nB\n") << "A\\n\\nB\\n";
    QTest::newRow("empty file") << QByteArray() << "";
    QTest::newRow("UTF-8 with BOM") << QByteArray("\xEF\xBB\xBF\xC3\xBC\n") << "\u00fc\\n";
    QTest::newRow("8-bit code page") << QByteArray("\xFC\n") << "\u00fc\\n";
}

void TestCertificateText::fileContents()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    CompileFixture f(222);
    // The name is given without the folder; the loader looks inside Certificates.
    QVERIFY(f.write("Certificates/c.pem", bytes));
    QCOMPARE(Load_Certificate_Text(f.ctx.workspace, "c.pem"), text);
}

void TestCertificateText::threeLinesGiveThreePairsInJson()
{
    CompileFixture f(222);
    QVERIFY(f.write("Certificates/ca.pem",
                    "-----BEGIN CERTIFICATE-----\r\nMIIB+x/y\r\n-----END CERTIFICATE-----\r\n"));
    const QString text = Load_Certificate_Text(f.ctx.workspace, "ca.pem");
    QVERIFY(!text.contains(QLatin1Char('\r')));
    QVERIFY(!text.contains(QLatin1Char('\n')));
    // Three lines give three pairs, the last line's pair included.
    QCOMPARE(text.count(QStringLiteral("\\n")), 3);
    QVERIFY(text.endsWith(QStringLiteral("\\n")));
    // In the device file the pair becomes an escaped backslash and an "n".
    QCOMPARE(JsonWriter::serialise(JsonValue::string(text)),
             QByteArray("\"-----BEGIN CERTIFICATE-----\\\\nMIIB+x\\/y\\\\n-----END "
                        "CERTIFICATE-----\\\\n\""));
}

// In every row the expected text equals the name: a missing file, an empty name, a folder ("sub"
// exists because of the write below), and names that step out of Certificates with / or \.
void TestCertificateText::nameWhenTheFileIsMissing_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::newRow("missing file") << "absent.pem"
                                  << "absent.pem";
    QTest::newRow("empty name") << ""
                                << "";
    QTest::newRow("a folder of that name") << "sub"
                                           << "sub";
    QTest::newRow("path outside the folder") << "../ParGen.xml"
                                             << "../ParGen.xml";
    QTest::newRow("Windows path") << "..\\ParGen.xml"
                                  << "..\\ParGen.xml";
}

void TestCertificateText::nameWhenTheFileIsMissing()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    CompileFixture f(222);
    // ParGen.xml exists, so "../ParGen.xml" leads to a real file, and the loader must still return
    // only the name.
    QVERIFY(f.write("ParGen.xml", "<Par_Gen/>\n"));
    QVERIFY(f.write("Certificates/sub/x.pem", "x\n"));
    QCOMPARE(Load_Certificate_Text(f.ctx.workspace, name), text);
}

// A certificate linked to a secret file elsewhere must never be read into a
// device file that is uploaded to the gateway; the compile says why.
void TestCertificateText::linkOutOfTheProjectIsRefused()
{
    CompileFixture f(222);
    QVERIFY(f.write("outside-secret.key", "SECRET KEY"));
    QVERIFY(f.write("Certificates/inside.pem", "INSIDE"));
    const QString certificates = f.ctx.workspace.certificatesFolder();
    // The fixture's project folder is inside the temporary folder; the
    // secret lies beside it, outside the project.
    const QString secret = f.dir.path() + QStringLiteral("/secret.key");
    QFile::rename(f.ctx.workspace.Path_Project + QStringLiteral("/outside-secret.key"), secret);
    QVERIFY(QFile::link(secret, certificates + QStringLiteral("/client.key")));
    QVERIFY(QFile::link(certificates + QStringLiteral("/inside.pem"),
                        certificates + QStringLiteral("/alias.pem")));
    // A link inside Certificates to a file in the same folder reads like that file.
    QCOMPARE(Load_Certificate_Text(f.ctx.workspace, "alias.pem"), QStringLiteral("INSIDE\\n"));
    // The call must throw; QFAIL runs only if it returns. The message names the link by its path
    // relative to the project.
    try {
        Load_Certificate_Text(f.ctx.workspace, "client.key");
        QFAIL("a link out of the project was read");
    } catch (const ProjectReadError &e) {
        QCOMPARE(e.message,
                 QStringLiteral("Certificates/client.key is a link to a file outside the project"));
    }
}

QTEST_GUILESS_MAIN(TestCertificateText)
#include "test_certificate_text.moc"
