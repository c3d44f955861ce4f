// configurator-cli never echoes a value whole: a field of megabytes in a
// project file or a CSV cell is quoted in part, with its length, so standard
// error stays a few lines however large the value.
#include "cli_run.h"
#include "test_support.h"

#include <QDir>
#include <QDirIterator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Ten million characters is the size of the value put into a project field; the CSV cells get half
// of it, 5,000,000.
constexpr int Huge = 10'000'000;
// Far above any message of ours, far below any echoed value.
constexpr int MessageBound = 4000;

// Copies every file under the fixture's project folder into target and keeps the subfolder layout:
// file.mid(from.size()) keeps the part after the fixture folder, such as "/sub/a.xml". Each copy
// is made owner-readable and owner-writable so the test can rewrite it afterwards.
void copyFixture(const QString &fixture, const QString &target)
{
    const QString from = TestSupport::dataPath("compiler/" + fixture + "/project");
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString to = target + file.mid(from.size());
        QDir().mkpath(QFileInfo(to).absolutePath());
        QFile::copy(file, to);
        QFile(to).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }
}

// Rewrites the file only when from occurs exactly once. With no match or with several matches it
// returns false and writes nothing, so the caller can fall back to replacing only the first match.
bool replaceOnce(const QString &path, const QByteArray &from, const QByteArray &to)
{
    QByteArray text = TestSupport::readAll(path);
    if (text.count(from) != 1)
        return false;
    return TestSupport::writeAll(path, text.replace(from, to));
}

} // namespace

class TestBoundedMessagesCli : public QObject
{
    Q_OBJECT
private slots:
    void projectValuesAreQuotedInPart_data();
    void projectValuesAreQuotedInPart();
    void csvCellsAreQuotedInPart_data();
    void csvCellsAreQuotedInPart();
};

// Each row gives a compiler fixture, the product type to run it as, one file in it, the bytes to
// find, and the pattern that replaces them.
void TestBoundedMessagesCli::projectValuesAreQuotedInPart_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("product");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("from"); // the attribute, its value replaced by a huge one
    QTest::addColumn<QByteArray>("to");   // "%1" stands for the huge value
    QTest::newRow("REST TimeOut") << "http_client"
                                  << "222"
                                  << "HTTP_REST_Client.xml" << QByteArray(R"(TimeOut="5")")
                                  << QByteArray(R"(TimeOut="%1")");
    // Only the opening of the Position attribute is matched here, so the huge value goes in front
    // of the old digits and the field becomes ten million x's followed by the old value.
    QTest::newRow("MQTT publish position")
        << "mqtt"
        << "0"
        << "MQTT_Set_Topic.xml" << QByteArray(R"(Position=")") << QByteArray(R"(Position="%1)");
}

void TestBoundedMessagesCli::projectValuesAreQuotedInPart()
{
    QFETCH(QString, fixture);
    QFETCH(QString, product);
    QFETCH(QString, file);
    QFETCH(QByteArray, from);
    QFETCH(QByteArray, to);
    QTemporaryDir dir;
    copyFixture(fixture, dir.path());
    const QByteArray huge(Huge, 'x');
    QByteArray replacement = to;
    replacement.replace("%1", huge);
    // When the attribute occurs more than once, indexOf takes the first match. QVERIFY(at >= 0)
    // fails the row if the attribute is missing altogether.
    if (!replaceOnce(dir.filePath(file), from, replacement)) {
        // More than one such attribute: the first one is enough.
        QByteArray text = TestSupport::readAll(dir.filePath(file));
        const qsizetype at = text.indexOf(from);
        QVERIFY(at >= 0);
        QVERIFY(
            TestSupport::writeAll(dir.filePath(file), text.replace(at, from.size(), replacement)));
    }
    // Both commands may pass or fail, exit 0 or 1, but any other exit code fails the row. Together
    // standard output and standard error must stay under MessageBound.
    for (const char *command : {"compile", "check"}) {
        const CliRun r = runCli({command, "--product", product, dir.path()});
        QVERIFY2(r.exitCode == 0 || r.exitCode == 1, command);
        QVERIFY2(r.err.size() + r.out.size() < MessageBound,
                 qPrintable(QStringLiteral("%1: %2 bytes: %3")
                                .arg(command)
                                .arg(r.err.size() + r.out.size())
                                .arg((r.out + r.err).left(300))));
        // Only compile is required to refuse the value and quote it. The pattern needs an "x"
        // right before "... (N characters)", and N must be at least Huge, because in the MQTT row
        // the whole value is the x's plus the old digits.
        if (QByteArray(command) == "compile") {
            // Quoted cut, with the length of the whole value.
            QCOMPARE(r.exitCode, 1);
            static const QRegularExpression length(
                QStringLiteral("x\\.\\.\\. \\((\\d+) characters\\)"));
            const QRegularExpressionMatch m = length.match(r.err);
            QVERIFY2(m.hasMatch() && m.captured(1).toInt() >= Huge, qPrintable(r.err));
        }
    }
}

// Each row gives the product type, the table name passed to table-import, the data file that
// receives the import, and the CSV text.
void TestBoundedMessagesCli::csvCellsAreQuotedInPart_data()
{
    QTest::addColumn<QString>("product");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("csv"); // "%1" stands for the huge cell
    QTest::newRow("REST client number")
        << "222"
        << "rest-client-rules"
        << "tables/HTTP_REST_Client.xml"
        << QByteArray("Client;Rule;Enable;Read;Method;Path;TimeOut;OnChange;OnCommand;OnTimer;"
                      "Time;Template;Mnemonic\n%1;;Y;Read;GET;/a;5;N;N;N;;$VALUE$;\n");
    QTest::newRow("fixed list") << "103"
                                << "rest-server-rules"
                                << "rest/http_rest_server.xml"
                                << QByteArray(
                                       "Enable;Endpoint;Method;Template;Mnemonic\nY;a;%1;x;\n");
    QTest::newRow("MQTT user") << "9"
                               << "mqtt-broker-topics"
                               << "mqtt/MQTTBroker.xml"
                               << QByteArray("User;Enable;Topic;AccessType;Mnemonic\n%1;TRUE;a;"
                                             "Read;\n");
    // Here the huge value is a column name in the header, not a cell.
    QTest::newRow("column name") << "103"
                                 << "rest-server-rules"
                                 << "rest/http_rest_server.xml" << QByteArray("Enable;%1\nY\n");
}

void TestBoundedMessagesCli::csvCellsAreQuotedInPart()
{
    QFETCH(QString, product);
    QFETCH(QString, table);
    QFETCH(QString, file);
    QFETCH(QByteArray, csv);
    QTemporaryDir dir;
    // The REST server data file is copied under the name HTTP_REST_Server.xml; the other files
    // keep their own names.
    const QString target = dir.filePath(QFileInfo(file).fileName() == "http_rest_server.xml"
                                            ? QStringLiteral("HTTP_REST_Server.xml")
                                            : QFileInfo(file).fileName());
    QVERIFY(QFile::copy(TestSupport::dataPath(file), target));
    QFile(target).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    const QByteArray before = TestSupport::readAll(target);
    const QString csvPath = dir.filePath(QStringLiteral("table.csv"));
    // QByteArray::replace changes csv in place, and the file gets 5,000,000 'y' characters where
    // "%1" stood.
    QVERIFY(TestSupport::writeAll(csvPath, csv.replace("%1", QByteArray(Huge / 2, 'y'))));
    const CliRun r = runCli({"table-import", "--product", product, dir.path(), table, csvPath});
    QCOMPARE(r.exitCode, 1);
    // Standard error must be short and must still give the exact length, "(5000000 characters)".
    QVERIFY2(r.err.size() < MessageBound, qPrintable(r.err.left(300)));
    QVERIFY2(r.err.contains(QStringLiteral("(%1 characters)").arg(Huge / 2)), qPrintable(r.err));
    // A refused import leaves the table file byte for byte as it was.
    QCOMPARE(TestSupport::readAll(target), before);
}

QTEST_GUILESS_MAIN(TestBoundedMessagesCli)
#include "test_bounded_messages_cli.moc"
