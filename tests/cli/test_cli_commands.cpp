/*
 * Runs the command-line tool through runCli and checks the exit code, standard output and standard
 * error for the options every command shares, for usage errors and for the check command. Each
 * data-driven slot pairs a _data table with one checking body that fetches each row's columns by
 * name. The check test edits a saved REST client file with the same loader, rule check and saver
 * the library offers, so the tool's report can be compared with a message computed in this
 * process.
 */
#include "cli_run.h"
#include "http_rest_client.h"
#include "http_rest_client_checks.h"
#include "language_table.h"
#include "test_support.h"

#include <QTemporaryDir>
#include <QtTest>

// What every command shares: help, version, usage errors, the product and
// folder checks; and the check command over saved project files.
class TestCliCommands : public QObject
{
    Q_OBJECT
private slots:
    void helpAndVersion_data();
    void helpAndVersion();
    void usageErrors_data();
    void usageErrors();
    void checkReportsEachFile();
    void languageFileReadsAsTheBuiltInTexts();
};

void TestCliCommands::helpAndVersion_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("out");
    QTest::newRow("overview") << QStringList{"--help"} << "check";
    QTest::newRow("version") << QStringList{"--version"} << "configurator-cli 1.000";
    // Each of the five commands gets two rows, so every command must answer --help with its own
    // usage line and --version with the shared version string.
    for (const char *command : {"compile", "jobs", "gsdml", "check", "language-file"}) {
        QTest::newRow(command) << QStringList{command, "--help"}
                               << QStringLiteral("Usage: configurator-cli %1").arg(command);
        QTest::newRow(QByteArray(command) + " version")
            << QStringList{command, "--version"} << "configurator-cli 1.000";
    }
}

void TestCliCommands::helpAndVersion()
{
    QFETCH(QStringList, args);
    QFETCH(QString, out);
    const CliRun r = runCli(args);
    QCOMPARE(r.exitCode, 0);
    QVERIFY2(r.out.contains(out), qPrintable(r.out));
    // Help and version write to standard output only, and any text on standard error fails the
    // row.
    QVERIFY(r.err.isEmpty());
}

void TestCliCommands::usageErrors_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("err");
    QTest::newRow("nothing") << QStringList{} << 2 << "Commands:";
    QTest::newRow("unknown command") << QStringList{"frobnicate"} << 2 << "unknown command";
    // Exit code 2 marks a bad command line, and that includes a product number outside the
    // catalogue or one that is not a number. Only the missing-folder row expects 1.
    QTest::newRow("unknown option")
        << QStringList{"check", "--product", "222", "--colour", "red", "@P"} << 2
        << "Unknown option";
    QTest::newRow("product not in catalogue")
        << QStringList{"check", "--product", "9999", "@P"} << 2 << "unknown product type: 9999";
    QTest::newRow("product not a number")
        << QStringList{"check", "--product", "12a", "@P"} << 2 << "unknown product type: 12a";
    QTest::newRow("two folders") << QStringList{"check", "--product", "222", "@P", "@P"} << 2
                                 << "one project folder expected";
    QTest::newRow("language file without a name")
        << QStringList{"language-file"} << 2 << "an output file expected";
    QTest::newRow("folder missing") << QStringList{"check", "--product", "222", "@P/missing"} << 1
                                    << "project folder not found";
}

void TestCliCommands::usageErrors()
{
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, err);
    QTemporaryDir dir;
    // @P stands for the temporary folder. The two-folders row passes the same existing path twice,
    // and the missing row passes a path below it that is never created.
    args.replaceInStrings(QStringLiteral("@P"), dir.path());
    const CliRun r = runCli(args);
    QCOMPARE(r.exitCode, exitCode);
    QVERIFY2(r.err.contains(err), qPrintable(r.err));
    // A usage error writes nothing to standard output, so a script reading it gets no partial
    // result.
    QVERIFY(r.out.isEmpty());
}

void TestCliCommands::checkReportsEachFile()
{
    QTemporaryDir dir;
    const QString restFile = dir.filePath("HTTP_REST_Client.xml");
    QVERIFY(QFile::copy(TestSupport::dataPath("compiler/http_client/project/HTTP_REST_Client.xml"),
                        restFile));
    CliRun r = runCli({"check", "--product", "222", dir.path()});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    QVERIFY2(r.out.contains("OK   HTTP_REST_Client.xml"), qPrintable(r.out));
    // ParGen.xml was never copied into the folder, and the check reports it as not saved instead
    // of failing.
    QVERIFY2(r.out.contains("ParGen.xml (not saved)"), qPrintable(r.out));

    // A rule the editor would refuse: the same message as the editor's OK.
    HttpRestClientLoad loaded = Load_HTTP_REST_Client_Configuration(restFile);
    QVERIFY(loaded.error.isEmpty());
    TRule *rule = nullptr;
    // Takes the first rule that is enabled, has a path and belongs to an enabled client, so the
    // bad timeout lands on a rule the check examines. The !rule test keeps that first match.
    for (TClient &c : loaded.config.Clients_List)
        for (TRule &candidate : c.Rules_List)
            if (!rule && c.FEnable && candidate.FEnable && !candidate.FPath.isEmpty())
                rule = &candidate;
    QVERIFY(rule);
    rule->FTimeOut = QStringLiteral("x");
    // The expected text is computed here from the same edited configuration with a default
    // LanguageTable, so the test does not hard-code the message wording.
    const QString expected = checkClientRules(loaded.config, LanguageTable());
    QVERIFY(!expected.isEmpty());
    QVERIFY(Save_HTTP_REST_Client_Configuration(loaded.config, restFile));
    r = runCli({"check", "--product", "222", dir.path()});
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.out.contains("FAIL HTTP_REST_Client.xml: " + expected), qPrintable(r.out));

    // A damaged file is a failure with the reader's reason.
    QVERIFY(TestSupport::writeAll(restFile, "<HTTP_REST_Client><Clients_List>"));
    r = runCli({"check", "--product", "222", dir.path()});
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.out.contains("FAIL HTTP_REST_Client.xml: "), qPrintable(r.out));
}

void TestCliCommands::languageFileReadsAsTheBuiltInTexts()
{
    // The file the build ships as LANGUAGE/English.lng: loaded as the
    // language "English", it gives the built-in texts, blanks included.
    QTemporaryDir dir;
    // The LANGUAGE subfolder does not exist yet, so the command has to create it.
    const QString file = dir.filePath("LANGUAGE/English.lng");
    const CliRun r = runCli({"language-file", file});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    // On success the tool prints only the path it wrote.
    QCOMPARE(r.out.trimmed(), file);
    LanguageTable loaded;
    for (int i = 0; i < LanguageTable::Size; ++i)
        loaded.set(i, QStringLiteral("x"));
    QVERIFY(loaded.Read_Language_File(file));
    const LanguageTable builtIn;
    int differing = 0;
    for (int i = 0; i < LanguageTable::Size; ++i) {
        // A built-in text that is a single space must come back as x, which shows the reader left
        // that slot alone. Every other slot must equal its built-in text.
        const bool blank = builtIn.at(i) == QLatin1String(" ");
        if (loaded.at(i) != (blank ? QStringLiteral("x") : builtIn.at(i)))
            ++differing;
    }
    QCOMPARE(differing, 0);
    QCOMPARE(loaded.at(9), QStringLiteral("None Configuration Opened "));
}

QTEST_MAIN(TestCliCommands)
#include "test_cli_commands.moc"
