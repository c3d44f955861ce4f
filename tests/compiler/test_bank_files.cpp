/*
 * Tests Write_Parameter_Banks, which writes bank1.bin and, for some product types, bank2.bin into
 * the project's bin folder. Each test makes a temporary project folder, points an AppContext's
 * workspace at it through useProject, builds the call's input with input(), and then checks the
 * result, the error text and the files on disk. Bank contents are checked with
 * BankExpect::compare, which returns an empty string on a match, so each QCOMPARE against
 * QString() prints the differing bytes when it fails. The cases cover which types write one, two
 * or no banks, whole-file replacement, refusal without a project, blocked folders and files, and
 * compile errors that must leave earlier bank files as they were.
 */
#include "app_context.h"
#include "parameter_banks.h"
#include "test_bank_expect.h"

#include <QTemporaryDir>
#include <QtTest>

// Write_Parameter_Banks: the bank files in the project's bin folder.
class TestBankFiles : public QObject
{
    Q_OBJECT

private:
    // A project folder holding copies of a fixture's files (no bin folder).
    static void copyFixture(const QString &fixture, const QString &project)
    {
        // The fixture folder lies under compiler/banks/ in the test data; only plain files are
        // copied, so a fixture's subfolders never reach the project. A failing QVERIFY here
        // returns from this helper only, and the calling test carries on with a failure already
        // recorded.
        const QDir source(BankExpect::dataFile(fixture));
        for (const QString &name : source.entryList(QDir::Files))
            QVERIFY(QFile::copy(source.filePath(name), project + "/" + name));
    }

    // The project name is the folder's last path component. Set_Files is called after both fields
    // are assigned, and the tests call it again whenever they change Path_Project.
    static void useProject(AppContext &ctx, const QString &folder)
    {
        ctx.workspace.Name_Project = QFileInfo(folder).fileName();
        ctx.workspace.Path_Project = folder;
        ctx.workspace.Set_Files();
    }

    // The brace list fills CompileInput in its member order: product, project path, language,
    // message sink.
    static CompileInput input(const AppContext &ctx)
    {
        return {ctx.product, ctx.workspace.Path_Project, ctx.language, ctx.messages};
    }

private slots:
    // Each row gives the product type, the fixture folder, the expectation file for bank 1, and
    // the one for bank 2, or an empty string when that type must not write bank2.bin. Types 7, 23
    // and 222 write one bank; 103 and 9 write two. Rows 23 and 222 use the same profinet fixture
    // but expect different bank 1 images.
    void writesBankFiles_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QString>("bank1");
        QTest::addColumn<QString>("bank2");
        QTest::newRow("7") << 7 << "modbus_slave"
                           << "modbus_slave_7.expect"
                           << "";
        QTest::newRow("23") << 23 << "profinet"
                            << "profinet_23.expect"
                            << "";
        QTest::newRow("222") << 222 << "profinet"
                             << "profinet_222.expect"
                             << "";
        QTest::newRow("103") << 103 << "modbus_master"
                             << "modbus_master_bank1.expect"
                             << "modbus_master_bank2.expect";
        QTest::newRow("9") << 9 << "bacnet_ip"
                           << "bacnet_ip_bank1.expect"
                           << "bacnet_ip_bank2.expect";
    }

    // The bin folder is created when missing (a project checked out of
    // version control has none).
    void writesBankFiles()
    {
        QFETCH(int, type);
        QFETCH(QString, fixture);
        QFETCH(QString, bank1);
        QFETCH(QString, bank2);
        QTemporaryDir dir;
        // No bin folder is copied, so the call itself has to create it.
        copyFixture(fixture, dir.path());
        RecordingMessages sink;
        AppContext ctx(type, sink);
        useProject(ctx, dir.path());
        QString error;
        QVERIFY2(Write_Parameter_Banks(input(ctx), &error), qPrintable(error));
        const QString bin = dir.path() + "/bin";
        QCOMPARE(BankExpect::compare(TestSupport::readAll(bin + "/bank1.bin"),
                                     BankExpect::dataFile(bank1)),
                 QString());
        // An empty bank2 column means the type writes one bank, so bank2.bin must not exist
        // afterwards.
        if (bank2.isEmpty())
            QVERIFY(!QFile::exists(bin + "/bank2.bin"));
        else
            QCOMPARE(BankExpect::compare(TestSupport::readAll(bin + "/bank2.bin"),
                                         BankExpect::dataFile(bank2)),
                     QString());
        // A successful write shows the user no message.
        QVERIFY(sink.shown.isEmpty());
    }

    // Files are replaced whole; a bank the type does not produce is left as
    // it is.
    void replacesOldFilesWhole()
    {
        QTemporaryDir dir;
        // The old bank1.bin is 5000 bytes, longer than the new image, so a write that only
        // overwrote its start would leave a tail and fail the size check in compare.
        QVERIFY(TestSupport::writeAll(dir.path() + "/bin/bank1.bin", QByteArray(5000, 'x')));
        // Type 222 writes no bank 2, so this file must survive untouched.
        QVERIFY(TestSupport::writeAll(dir.path() + "/bin/bank2.bin", "other"));
        RecordingMessages sink;
        AppContext ctx(222, sink);
        useProject(ctx, dir.path());
        QString error;
        QVERIFY(Write_Parameter_Banks(input(ctx), &error));
        // With no project files copied, the bank 1 image for type 222 must match reset.expect.
        QCOMPARE(BankExpect::compare(TestSupport::readAll(dir.path() + "/bin/bank1.bin"),
                                     BankExpect::dataFile("reset.expect")),
                 QString());
        QCOMPARE(TestSupport::readAll(dir.path() + "/bin/bank2.bin"), QByteArray("other"));
    }

    // Type 0 writes no banks: the call still succeeds, and it does not even create the bin folder.
    void typeWithoutBanksWritesNothing()
    {
        QTemporaryDir dir;
        RecordingMessages sink;
        AppContext ctx(0, sink);
        useProject(ctx, dir.path());
        QString error;
        QVERIFY(Write_Parameter_Banks(input(ctx), &error));
        QVERIFY(!QFileInfo::exists(dir.path() + "/bin"));
    }

    void noProjectIsRefused()
    {
        RecordingMessages sink;
        AppContext ctx(222, sink);
        // Clearing the path and rerunning Set_Files gives a workspace with no project; the refusal
        // text is compared exactly.
        ctx.workspace.Path_Project.clear();
        ctx.workspace.Set_Files();
        QString error;
        QVERIFY(!Write_Parameter_Banks(input(ctx), &error));
        QCOMPARE(error,
                 QStringLiteral("No project is open: the parameter banks cannot be written"));
    }

    void binFolderCannotBeCreated()
    {
        QTemporaryDir dir;
        // A plain file named bin sits where the folder has to go; the error names the folder and
        // the reason.
        QVERIFY(TestSupport::writeAll(dir.path() + "/bin", "a file, not a folder"));
        RecordingMessages sink;
        AppContext ctx(222, sink);
        useProject(ctx, dir.path());
        QString error;
        QVERIFY(!Write_Parameter_Banks(input(ctx), &error));
        QCOMPARE(error, "Cannot create the folder " + dir.path() + "/bin: a file has its name");
    }

    // A bank file that cannot be written fails the compile with a message
    // naming it; bank 2 is not attempted after a failed bank 1.
    void bankFileCannotBeWritten_data()
    {
        // "blocked" names the bank file that a folder replaces; "bank1Written" says whether
        // bank1.bin must be a file afterwards. Blocking bank1.bin leaves no bank written, while
        // blocking bank2.bin still leaves bank 1 written.
        QTest::addColumn<QString>("blocked");
        QTest::addColumn<bool>("bank1Written");
        QTest::newRow("bank1.bin") << "bank1.bin" << false;
        QTest::newRow("bank2.bin") << "bank2.bin" << true;
    }

    void bankFileCannotBeWritten()
    {
        QFETCH(QString, blocked);
        QFETCH(bool, bank1Written);
        QTemporaryDir dir;
        const QString bin = dir.path() + "/bin";
        // A folder in the place of the file cannot be replaced by a file.
        QVERIFY(QDir().mkpath(bin + "/" + blocked + "/inside"));
        RecordingMessages sink;
        // Type 103 writes both banks, so either file can be blocked.
        AppContext ctx(103, sink);
        useProject(ctx, dir.path());
        QString error;
        QVERIFY(!Write_Parameter_Banks(input(ctx), &error));
        // Only the prefix is fixed; the reason after the colon is not compared.
        QVERIFY2(error.startsWith("Cannot write " + bin + "/" + blocked + ": "), qPrintable(error));
        QCOMPARE(QFileInfo(bin + "/bank1.bin").isFile(), bank1Written);
        // bank2.bin is never a file: in one row it is the blocking folder, and in the other bank 2
        // is not attempted.
        QVERIFY(!QFileInfo(bin + "/bank2.bin").isFile());
    }

    // A project file that cannot be compiled stops before any bank file is
    // written: the files of an earlier compile stay as they were.
    void compileErrorKeepsEarlierFiles_data()
    {
        // Each row writes one project file that the compiler cannot read and gives the exact error
        // expected: the Modbus row has an empty Slave_ID, and the BACnet row has no Position
        // attribute.
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("message");
        QTest::newRow("Modbus") << 103 << "ModbusTCPM_SetAccess.xml"
                                << QByteArray("<M><Modbus_Read><row IP_Address=\"1.2.3.4\" "
                                              "Slave_ID=\"\"/></Modbus_Read></M>")
                                << "Error in ModbusTCPM_SetAccess.xml, Modbus_Read row 1: "
                                   "\"Slave_ID\" is not a number (\"\")";
        QTest::newRow("BACnet") << 9 << "BACnet_Slave.xml"
                                << QByteArray("<B><BACnet_in_Write><row Data_Type=\"Analog Out\" "
                                              "Eng_Unit=\"1\"/></BACnet_in_Write></B>")
                                << "Error in BACnet_Slave.xml, BACnet_in_Write row 1: "
                                   "\"Position\" is missing";
    }

    void compileErrorKeepsEarlierFiles()
    {
        QFETCH(int, type);
        QFETCH(QString, file);
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        QTemporaryDir dir;
        // Placeholder contents let the test see that the earlier bank files are still in place
        // after the failed compile.
        QVERIFY(TestSupport::writeAll(dir.path() + "/bin/bank1.bin", "old bank 1"));
        QVERIFY(TestSupport::writeAll(dir.path() + "/bin/bank2.bin", "old bank 2"));
        QVERIFY(TestSupport::writeAll(dir.path() + "/" + file, content));
        RecordingMessages sink;
        AppContext ctx(type, sink);
        useProject(ctx, dir.path());
        QString error;
        QVERIFY(!Write_Parameter_Banks(input(ctx), &error));
        // The error names the file, the section, the row number from 1, and the field.
        QCOMPARE(error, message);
        QCOMPARE(TestSupport::readAll(dir.path() + "/bin/bank1.bin"), QByteArray("old bank 1"));
        QCOMPARE(TestSupport::readAll(dir.path() + "/bin/bank2.bin"), QByteArray("old bank 2"));
    }
};

QTEST_GUILESS_MAIN(TestBankFiles)
#include "test_bank_files.moc"
