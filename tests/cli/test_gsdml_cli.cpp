/*
 * Runs the gsdml command of configurator-cli on a minimal project whose ParGen.xml holds a station
 * name and input and output counts. It then checks the file written: its name carries the product
 * number and the current date, it lands in a nested output folder that did not exist before, and
 * its content carries the project's values. The bad-argument rows expect exit 2 for usage errors
 * and 1 for a missing project, and none of them may create the output folder.
 */
#include "cli_run.h"
#include "project_xml.h"
#include "test_support.h"

#include <QDate>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

} // namespace

class TestGsdmlCli : public QObject
{
    Q_OBJECT
private slots:
    void writesTheProjectFile();
    void badArguments_data();
    void badArguments();
};

void TestGsdmlCli::writesTheProjectFile()
{
    QTemporaryDir dir;
    const QString project = dir.filePath(QStringLiteral("proj"));
    QVERIFY(QDir().mkpath(project));
    QDomDocument doc = ProjectXml::create(QStringLiteral("Par_Gen"));
    ProjectXml::appendText(doc.documentElement(), QStringLiteral("PROFINET_NAME_STA"), "gw-a");
    ProjectXml::appendText(doc.documentElement(), QStringLiteral("PROFINET_NB_IN"), "10");
    ProjectXml::appendText(doc.documentElement(), QStringLiteral("PROFINET_NB_OUT"), "20");
    QVERIFY(ProjectXml::save(doc, project + QStringLiteral("/ParGen.xml")));
    // "out/sub" does not exist yet, so the command must create both levels.
    const QString out = dir.filePath(QStringLiteral("out/sub"));

    // The date is read both before and after the run, so a run that crosses midnight still matches
    // one of the two names.
    const QString before = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    const CliRun r = runCli({"gsdml", "--product", "122", project, out});
    const QString after = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    QCOMPARE(r.exitCode, 0);
    QVERIFY2(r.err.isEmpty(), qPrintable(r.err));

    const QString written = r.out.trimmed();
    const QString name = QFileInfo(written).fileName();
    QVERIFY2(name == QStringLiteral("GSDML-V2.31-Velmor-GW122-%1.xml").arg(before)
                 || name == QStringLiteral("GSDML-V2.31-Velmor-GW122-%1.xml").arg(after),
             qPrintable(name));
    // The written file sits directly in the requested output folder.
    QCOMPARE(QFileInfo(written).absolutePath(), QFileInfo(out).absoluteFilePath());
    const QByteArray bytes = TestSupport::readAll(written);
    // The file starts with the UTF-8 byte order mark, then the XML declaration.
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF<?xml"));
    // This is the device ID expected for product 122.
    QVERIFY(bytes.contains("DeviceID=\"0x0A72\""));
    QVERIFY(bytes.contains("DNS_CompatibleName=\"gw-a\""));
    // The project's PROFINET_NB_OUT of 20 becomes the length of Input_1, and its PROFINET_NB_IN of
    // 10 the length of Output_1.
    QVERIFY(bytes.contains("Length=\"20\" TextId=\"IDT_Input_1\""));
    QVERIFY(bytes.contains("Length=\"10\" TextId=\"IDT_Output_1\""));

    // A second run replaces the file without asking.
    QVERIFY(TestSupport::writeAll(written, "old"));
    QCOMPARE(runCli({"gsdml", "--product", "122", project, out}).exitCode, 0);
    QVERIFY(TestSupport::readAll(written).contains("0x0A72"));
}

void TestGsdmlCli::badArguments_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::newRow("no folders") << QStringList{"gsdml", "--product", "222"} << 2;
    QTest::newRow("no product") << QStringList{"gsdml", "@P", "@O"} << 2;
    QTest::newRow("product not a number")
        << QStringList{"gsdml", "--product", "x", "@P", "@O"} << 2;
    QTest::newRow("missing project")
        << QStringList{"gsdml", "--product", "222", "@P/missing", "@O"} << 1;
}

void TestGsdmlCli::badArguments()
{
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QTemporaryDir dir;
    // "@P" becomes the temporary folder, used as the project, and "@O" its "out" child. So
    // "@P/missing" is a project folder that does not exist.
    for (QString &a : args) {
        a.replace(QStringLiteral("@P"), dir.path());
        a.replace(QStringLiteral("@O"), dir.filePath(QStringLiteral("out")));
    }
    const CliRun r = runCli(args);
    QCOMPARE(r.exitCode, exitCode);
    QVERIFY(!r.err.isEmpty());
    // No row may leave an output folder behind, not even the missing-project row, whose arguments
    // do parse.
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("out"))));
}

QTEST_GUILESS_MAIN(TestGsdmlCli)
#include "test_gsdml_cli.moc"
