/*
 * Checks how ProjectFolders creates, lists, preselects and opens project folders against a
 * Workspace started in a fresh temporary folder. init runs before every test, so each one begins
 * with a single project folder "Plant1" and no active project. The refusal rows confirm that a
 * rejected name changes nothing on disk or in the workspace. The other tests check that a
 * successful create or open fills the workspace paths, that listing keeps only visible folders,
 * and how preselect chooses a row.
 */
#include "project_folders.h"
#include "workspace.h"

#include <QTemporaryDir>
#include <QtTest>

class TestProjectDialogs : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void createRefusals_data();
    void createRefusals();
    void createActivatesWithBin();
    void nameUsedAsTyped();
    void missingProjectsFolderIsMadeAgain();
    void listLeavesOutFilesAndHidden();
    void preselection_data();
    void preselection();
    void activeNameFromPath();
    void openProject();

private:
    // Replaced in every init, so the previous test's temporary folder is deleted along with
    // everything created in it.
    QScopedPointer<QTemporaryDir> m_dir;
    // Reassigned in init so that no active project from an earlier test carries over.
    Workspace m_ws;
};

void TestProjectDialogs::init()
{
    m_dir.reset(new QTemporaryDir);
    m_ws = Workspace();
    m_ws.start(m_dir->path(), 222);
    // "Plant1" is the existing project that the "exists" row and openProject rely on.
    QDir(m_ws.Path_Projects).mkdir("Plant1");
}

void TestProjectDialogs::createRefusals_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("entry");
    // The expected codes read straight off the rows: 107 for an empty name, 106 for an existing
    // one, and 105 for every dot, separator, absolute or blank-only name.
    QTest::newRow("empty") << "" << 107;
    QTest::newRow("exists") << "Plant1" << 106;
    QTest::newRow("dot dot") << ".." << 105;
    QTest::newRow("dot") << "." << 105;
    QTest::newRow("separator") << "a/b" << 105;
    QTest::newRow("climbs out") << "../Outside" << 105;
    QTest::newRow("backslash") << "..\\Outside" << 105;
    QTest::newRow("absolute") << "/tmp/Outside" << 105;
    QTest::newRow("blank only") << "   " << 105;
}

void TestProjectDialogs::createRefusals()
{
    QFETCH(QString, name);
    QFETCH(int, entry);
    // The snapshot covers the whole temporary root, hidden entries included, so a folder made
    // beside PROJECTS would fail the check as surely as one made inside it.
    const QStringList before = QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::Hidden);
    QCOMPARE(ProjectFolders::createProject(m_ws, name), entry);
    QVERIFY(!m_ws.hasProject());
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::Hidden), before);
    // PROJECTS must still hold only the project made by init.
    QCOMPARE(ProjectFolders::listProjects(m_ws.Path_Projects), QStringList{"Plant1"});
}

void TestProjectDialogs::createActivatesWithBin()
{
    QCOMPARE(ProjectFolders::createProject(m_ws, "Line 2"), 0);
    QVERIFY(QFileInfo(m_ws.Path_Projects + "/Line 2/bin").isDir());
    QCOMPARE(m_ws.Name_Project, QString("Line 2"));
    QCOMPARE(m_ws.Path_Project, m_ws.Path_Projects + "/Line 2");
    QCOMPARE(m_ws.File_ParGen, m_ws.Path_Projects + "/Line 2/ParGen.xml");
    QCOMPARE(m_ws.binFolder(), m_ws.Path_Projects + "/Line 2/bin");
    // Creating the same name again is refused and keeps the project active.
    QCOMPARE(ProjectFolders::createProject(m_ws, "Line 2"), 106);
    QCOMPARE(m_ws.Name_Project, QString("Line 2"));
}

void TestProjectDialogs::nameUsedAsTyped()
{
    // Names are not trimmed: "Plant1 " with a trailing space is a new folder distinct from
    // "Plant1", while "   " alone is refused in createRefusals.
    QCOMPARE(ProjectFolders::createProject(m_ws, "Plant1 "), 0);
    QVERIFY(QFileInfo(m_ws.Path_Projects + "/Plant1 ").isDir());
    QCOMPARE(m_ws.Name_Project, QString("Plant1 "));
    QCOMPARE(ProjectFolders::createProject(m_ws, "What?"), 0); // allowed on this file system
}

// PROJECTS removed while the program runs is made again: a valid name is
// never refused as invalid because of the folder around it.
void TestProjectDialogs::missingProjectsFolderIsMadeAgain()
{
    QVERIFY(QDir(m_ws.Path_Projects).removeRecursively());
    // Listing a folder that does not exist gives an empty list, not a failure.
    QCOMPARE(ProjectFolders::listProjects(m_ws.Path_Projects), QStringList());
    QCOMPARE(ProjectFolders::createProject(m_ws, "New"), 0);
    QVERIFY(QFileInfo(m_ws.Path_Projects + "/New/bin").isDir());
    QCOMPARE(ProjectFolders::listProjects(m_ws.Path_Projects), QStringList{"New"});
}

void TestProjectDialogs::listLeavesOutFilesAndHidden()
{
    QDir projects(m_ws.Path_Projects);
    projects.mkdir("alpha");
    projects.mkdir("Beta");
    projects.mkdir(".hidden");
    QFile file(projects.filePath("notes.txt"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    // The order is case-insensitive: in plain byte order "Beta" and "Plant1" would come before
    // "alpha". The hidden folder and the file are both left out.
    QCOMPARE(ProjectFolders::listProjects(m_ws.Path_Projects),
             QStringList({"alpha", "Beta", "Plant1"}));
}

void TestProjectDialogs::preselection_data()
{
    QTest::addColumn<QStringList>("list");
    QTest::addColumn<QString>("active");
    QTest::addColumn<QString>("previous");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("name");
    const QStringList list{"Alpha", "PLANT1", "Zeta"};
    // The active name matches "PLANT1" regardless of case, so row 1 is chosen and the name is
    // reported as it is listed. The previous name is ignored.
    QTest::newRow("active, other case") << list << "Plant1"
                                        << "Zeta" << 1 << "PLANT1";
    // With no active project the first entry is chosen, even though "Zeta" was selected before.
    QTest::newRow("no active project") << list << ""
                                       << "Zeta" << 0 << "Alpha";
    QTest::newRow("active not listed") << list << "Gone"
                                       << "" << 0 << "Alpha";
    // An empty list gives row -1 but keeps the previous name, so a dialog with nothing to list
    // still remembers the old choice.
    QTest::newRow("empty list keeps previous") << QStringList() << ""
                                               << "Old" << -1 << "Old";
    QTest::newRow("empty list, nothing before") << QStringList() << ""
                                                << "" << -1 << "";
}

void TestProjectDialogs::preselection()
{
    QFETCH(QStringList, list);
    QFETCH(QString, active);
    QFETCH(QString, previous);
    QFETCH(int, row);
    QFETCH(QString, name);
    const ProjectFolders::Preselection p = ProjectFolders::preselect(list, active, previous);
    QCOMPARE(p.row, row);
    QCOMPARE(p.name, name);
}

void TestProjectDialogs::activeNameFromPath()
{
    // Before any activation the name is a null QString, not merely empty text.
    QCOMPARE(ProjectFolders::activeProjectName(m_ws), QString());
    m_ws.activateProject("Plant1");
    QCOMPARE(ProjectFolders::activeProjectName(m_ws), QString("Plant1"));
}

void TestProjectDialogs::openProject()
{
    // Opening "Plant1" fills the project paths and the per-file paths under it.
    QVERIFY(ProjectFolders::openProject(m_ws, "Plant1"));
    QCOMPARE(m_ws.Path_Project, m_ws.Path_Projects + "/Plant1");
    QCOMPARE(m_ws.File_HTTP_REST_Client, m_ws.Path_Projects + "/Plant1/HTTP_REST_Client.xml");
    // An empty choice, or a folder deleted since it was chosen, leaves none.
    QVERIFY(!ProjectFolders::openProject(m_ws, ""));
    QVERIFY(m_ws.Name_Project.isEmpty());
    QVERIFY(m_ws.Path_Project.isEmpty());
    QVERIFY(!ProjectFolders::openProject(m_ws, "Deleted"));
    QVERIFY(!m_ws.hasProject());
    // ".." is refused like a missing folder, and no project is active afterwards.
    QVERIFY(!ProjectFolders::openProject(m_ws, ".."));
    QVERIFY(!m_ws.hasProject());
}

// No widgets are used, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestProjectDialogs)
#include "test_project_dialogs.moc"
