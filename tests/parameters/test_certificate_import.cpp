/*
 * Tests importing a certificate file into a project's certificates folder. import takes the chosen
 * path, the target folder, a message sink, and either the question text or a language table. It
 * reports an outcome and the file name kept. RecordingMessages records every shown message and
 * feeds back queued answers. Each test gets a fresh temporary directory from init, with the source
 * file under elsewhere/ and a folder path under Project/ that init does not create.
 */
#include "certificate_import.h"
#include "language_table.h"
#include "message_sink.h"
#include "test_support.h"
#include "workspace.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace CertificateImport;

class TestCertificateImport : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void copiesNewFile();
    void overwriteQuestion_data();
    void overwriteQuestion();
    void fileAlreadyInFolder();
    void nothingChosen();
    void copyFailureIsReported();
    void preparesFolderOfActiveProject();

private:
    QScopedPointer<QTemporaryDir> m_dir;
    QString m_folder;
    QString m_source;
};

void TestCertificateImport::init()
{
    // init runs before every test function, so each test starts from an empty directory; resetting
    // the pointer removes the previous one.
    m_dir.reset(new QTemporaryDir);
    m_folder = m_dir->filePath("Project/Certificates");
    m_source = m_dir->filePath("elsewhere/server.pem");
    QVERIFY(TestSupport::writeAll(m_source, "NEW CERT"));
}

void TestCertificateImport::copiesNewFile()
{
    RecordingMessages messages;
    const Result r = import(m_source, m_folder, messages, "overwrite?");
    // The folder did not exist before this call, so a Copied outcome also shows that it gets
    // created.
    QCOMPARE(r.outcome, Outcome::Copied);
    QVERIFY(r.accepted());
    QCOMPARE(r.fileName, QString("server.pem"));
    QCOMPARE(TestSupport::readAll(m_folder + "/server.pem"), QByteArray("NEW CERT"));
    QVERIFY(messages.shown.isEmpty());
    // No partial copy is left behind under the .part name.
    QVERIFY(!QFileInfo::exists(m_folder + "/server.pem.part"));
}

void TestCertificateImport::overwriteQuestion_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("yes") << int(MessageSink::Answer::Yes) << int(Outcome::Copied)
                         << QByteArray("NEW CERT");
    QTest::newRow("no") << int(MessageSink::Answer::No) << int(Outcome::Declined)
                        << QByteArray("OLD");
    QTest::newRow("cancel") << int(MessageSink::Answer::Cancel) << int(Outcome::Declined)
                            << QByteArray("OLD");
}

void TestCertificateImport::overwriteQuestion()
{
    QFETCH(int, answer);
    QFETCH(int, outcome);
    QVERIFY(TestSupport::writeAll(m_folder + "/server.pem", "OLD"));
    RecordingMessages messages;
    // The one queued answer replies to the overwrite question: Yes replaces the old file, while No
    // and Cancel both keep it.
    messages.answers = {MessageSink::Answer(answer)};
    const LanguageTable language;
    Workspace workspace;
    workspace.Path_Project = m_dir->filePath("Project");
    // This time the folder comes from the workspace and the question text from the language table.
    const Result r = import(m_source, workspace.certificatesFolder(), messages, language);
    QCOMPARE(int(r.outcome), outcome);
    QCOMPARE(r.fileName, r.accepted() ? QString("server.pem") : QString());
    QTEST(TestSupport::readAll(m_folder + "/server.pem"), "content");
    QCOMPARE(messages.shown.size(), 1);
    QCOMPARE(messages.shown[0].buttons, MessageSink::Buttons::YesNoCancel);
    QCOMPARE(messages.last(),
             QString("This file is already present in Certificates folder. Do you want to "
                     "overwrite?"));
}

void TestCertificateImport::fileAlreadyInFolder()
{
    const QString inside = m_folder + "/ca.pem";
    QVERIFY(TestSupport::writeAll(inside, "CA"));
    RecordingMessages messages;
    // The same file reached through .. is still recognised as inside the folder, so nothing is
    // copied or asked.
    for (const QString &path : {inside, m_folder + "/../Certificates/ca.pem"}) {
        const Result r = import(path, m_folder, messages, "overwrite?");
        QCOMPARE(r.outcome, Outcome::AlreadyInFolder);
        QCOMPARE(r.fileName, QString("ca.pem"));
    }
    QVERIFY(messages.shown.isEmpty());
    QCOMPARE(TestSupport::readAll(inside), QByteArray("CA"));
}

void TestCertificateImport::nothingChosen()
{
    RecordingMessages messages;
    // An empty path, a missing file and a directory all give NoFile without any message.
    QCOMPARE(import(QString(), m_folder, messages, "q").outcome, Outcome::NoFile);
    const Result r = import(m_dir->filePath("missing.pem"), m_folder, messages, "q");
    QCOMPARE(r.outcome, Outcome::NoFile);
    QVERIFY(!r.accepted());
    QVERIFY(r.fileName.isEmpty());
    QCOMPARE(import(m_dir->path(), m_folder, messages, "q").outcome, Outcome::NoFile);
    QVERIFY(messages.shown.isEmpty());
}

void TestCertificateImport::copyFailureIsReported()
{
    // A file where the folder should be: nothing can be copied into it.
    const QString blocked = m_dir->filePath("Blocked");
    QVERIFY(TestSupport::writeAll(blocked, "not a folder"));
    RecordingMessages messages;
    // Copying into a path that is a plain file fails, and one error message names the source file.
    const Result r = import(m_source, blocked, messages, "q");
    QCOMPARE(r.outcome, Outcome::CopyFailed);
    QVERIFY(!r.accepted());
    QVERIFY(r.fileName.isEmpty());
    QCOMPARE(messages.shown.size(), 1);
    QCOMPARE(messages.shown[0].icon, MessageSink::Icon::Error);
    QVERIFY(messages.last().contains("server.pem"));
}

void TestCertificateImport::preparesFolderOfActiveProject()
{
    Workspace workspace;
    // Without a project path there is no certificates folder: prepareFolder returns an empty path,
    // and import gives NoFile even for an existing source.
    QVERIFY(prepareFolder(workspace.certificatesFolder()).isEmpty());
    RecordingMessages messages;
    QCOMPARE(import(m_source, workspace.certificatesFolder(), messages, LanguageTable()).outcome,
             Outcome::NoFile);
    workspace.Path_Project = m_dir->filePath("Project");
    // With a project path, prepareFolder creates the folder and returns its path.
    const QString folder = prepareFolder(workspace.certificatesFolder());
    QCOMPARE(folder, workspace.certificatesFolder());
    QVERIFY(QFileInfo(folder).isDir());
}

QTEST_APPLESS_MAIN(TestCertificateImport)
#include "test_certificate_import.moc"
