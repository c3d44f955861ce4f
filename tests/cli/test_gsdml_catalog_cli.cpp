// configurator-cli gsdml-catalog: the catalogue tree of a folder, the
// entries left out with their reasons, and usage errors.
#include "cli_run.h"
#include "test_support.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

class TestGsdmlCatalogCli : public QObject
{
    Q_OBJECT
private slots:
    void printsTheTree();
    void missingFolder();
    void usage_data();
    void usage();
};

// Every sample vendor file is copied into an empty folder, and three entries are added that must
// not reach the tree: a truncated GSDML file, a file without the .xml suffix, and a folder whose
// name looks like a GSDML file.
void TestGsdmlCatalogCli::printsTheTree()
{
    QTemporaryDir dir;
    const QDir samples(TestSupport::dataPath("profinet/gsdml"));
    for (const QString &name : samples.entryList({"*.xml"}, QDir::Files))
        QVERIFY(QFile::copy(samples.filePath(name), dir.filePath(name)));
    QVERIFY(TestSupport::writeAll(dir.filePath("GSDML-broken.xml"), "<ISO15745Profile>"));
    // This file is skipped without any message, because stderr must hold exactly two lines.
    QVERIFY(TestSupport::writeAll(dir.filePath("notes.txt"), "not listed"));
    // A directory with a GSDML-like name must be reported as a folder rather than opened as a
    // file.
    QVERIFY(QDir(dir.path()).mkdir("GSDML-folder.xml"));

    const CliRun r = runCli({"gsdml-catalog", dir.path()});
    QCOMPARE(r.exitCode, 0);
    // Files in ascending name order (case ignored): the Mitsubishi file
    // first, so its family comes first.
    QCOMPARE(
        r.out,
        QString("General\n"
                "  Mitsubishi Electric Corporation\n"
                "    2D-TZ535-PN\n"
                "      2D-TZ535-PN(PROFINET IO) (gsdml-v2.3-mitsubishi-tz535_pn-20140619.xml)\n"
                "I/O\n"
                "  Beckhoff Automation\n"
                "    TwinCAT Profinet I/O\n"
                "      TwinCAT Device V2.3, 1 Port "
                "(GSDML-V2.33-Conf#inspire-pnet-counter-20230105.xml)\n"
                "  rt-labs\n"
                "    rt-labs dev\n"
                "      rt-labs DEMO device, for PNIO controller with PDev "
                "(GSDML-V2.35-rtlabs-IODevice-20200603.xml)\n"));
    // Exactly two refusals are allowed: the broken file and the folder. Any message for notes.txt
    // or for a sample would show up as an extra line.
    const QStringList errors = r.err.split('\n', Qt::SkipEmptyParts);
    QCOMPARE(errors.size(), 2);
    // This only checks the start of the message, so the parser's wording after "not a well-formed"
    // may vary.
    QVERIFY2(errors.filter(QRegularExpression("^GSDML-broken\\.xml: not a well-formed")).size()
                 == 1,
             qPrintable(r.err));
    QVERIFY2(errors.contains("GSDML-folder.xml: a folder"), qPrintable(r.err));
}

// A folder that does not exist is a run-time failure with exit 1, not a usage error. It prints
// nothing on stdout and names the path on stderr.
void TestGsdmlCatalogCli::missingFolder()
{
    const CliRun r = runCli({"gsdml-catalog", "/nonexistent/PROFINET_Catalog"});
    QCOMPARE(r.exitCode, 1);
    QVERIFY(r.out.isEmpty());
    QVERIFY(r.err.contains("/nonexistent/PROFINET_Catalog"));
}

// Every row is a usage error. "--json" counts as one because this command takes no options.
void TestGsdmlCatalogCli::usage_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("no folder") << QStringList{"gsdml-catalog"};
    QTest::newRow("two folders") << QStringList{"gsdml-catalog", "a", "b"};
    QTest::newRow("option") << QStringList{"gsdml-catalog", "--json"};
}

void TestGsdmlCatalogCli::usage()
{
    QFETCH(QStringList, args);
    const CliRun r = runCli(args);
    QCOMPARE(r.exitCode, 2);
    // The usage text must name the command it refers to.
    QVERIFY(r.err.contains("gsdml-catalog"));
}

QTEST_GUILESS_MAIN(TestGsdmlCatalogCli)
#include "test_gsdml_catalog_cli.moc"
