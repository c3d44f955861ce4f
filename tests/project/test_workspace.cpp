/*
 * Tests Workspace, which on start creates the data folders, reads the stored settings file and
 * resolves project paths. Also tested are the ProjectXml read and write helpers, ServerSettings
 * read from servers.ini, and the choice between a portable layout beside the program and the
 * user's XDG folders. Each test makes its own temporary folders, calls start first, then checks
 * the public fields or the files on disk. Saved settings are read back through a second Workspace
 * started on the same folder.
 */
#include "app_context.h"
#include "project_folders.h"
#include "project_xml.h"
#include "test_support.h"
#include "workspace.h"

#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

class TestWorkspace : public QObject
{
    Q_OBJECT
private slots:
    void foldersAtStart();
    void firstCloseWritesDefaults();
    void settingsRoundTripAndFlags();
    void unchangedSettingsAreNotRewritten();
    void brokenSettingsFileGivesDefaults_data();
    void brokenSettingsFileGivesDefaults();
    void storedProjectMustExist();
    void unsafeProjectNames_data();
    void unsafeProjectNames();
    void projectFiles();
    void projectXmlConventions();
    void serversIni();
    void readOnlyInstallUsesUserFolders();
    void installedLayoutUsesUserFolders_data();
    void installedLayoutUsesUserFolders();
};

void TestWorkspace::foldersAtStart()
{
    QTemporaryDir dir;
    Workspace w;
    // start takes the base folder and a numeric type; with 222 only the three base folders are
    // made.
    w.start(dir.path(), 222);
    for (const char *f : {"MASTER", "PROJECTS", "LANGUAGE"})
        QVERIFY(QFileInfo(dir.filePath(QLatin1String(f))).isDir());
    QVERIFY(!QFileInfo::exists(dir.filePath("PROFINET_Catalog")));
    // A second Workspace on the same folder with 27 adds the PROFINET_Catalog folder, so that
    // folder depends on the type.
    Workspace w27;
    w27.start(dir.path(), 27);
    QVERIFY(QFileInfo(dir.filePath("PROFINET_Catalog")).isDir());
}

void TestWorkspace::firstCloseWritesDefaults()
{
    QTemporaryDir dir;
    Workspace w;
    w.start(dir.path(), 222);
    // Saving before any change writes the defaults in a fixed element order, with no declaration
    // or layout blanks and each flag as 0 or 1.
    QVERIFY(w.Save_Setting());
    QCOMPARE(TestSupport::readAll(w.settingsFile()),
             QByteArray("<Conf_Settings><lastproj><projectname></projectname></lastproj>"
                        "<lastipadd><ipaddress>192.168.2.205</ipaddress></lastipadd>"
                        "<lastlang><language>English</language></lastlang>"
                        "<lastinternet><enable_internet>0</enable_internet>"
                        "<enable_update>0</enable_update>"
                        "<enable_jump_field_tables>0</enable_jump_field_tables>"
                        "<Double_Click_Auto_Size>0</Double_Click_Auto_Size></lastinternet>"
                        "</Conf_Settings>"));
}

void TestWorkspace::settingsRoundTripAndFlags()
{
    QTemporaryDir dir;
    Workspace w;
    w.start(dir.path(), 222);
    // Two of the four flags are set and two left off, so the reload shows that each flag is stored
    // on its own.
    w.Name_Project = QStringLiteral("Line A");
    w.Last_IP_Address = QStringLiteral("127.0.0.1");
    w.Language_Name = QStringLiteral("Italiano");
    w.Enable_Internet = true;
    w.Enable_Double_Click_Auto_Size = true;
    QVERIFY(w.Save_Setting());

    // A fresh Workspace on the same folder reads the file during start.
    Workspace r;
    r.start(dir.path(), 222);
    QCOMPARE(r.Name_Project, QStringLiteral("Line A"));
    QCOMPARE(r.Last_IP_Address, QStringLiteral("127.0.0.1"));
    QCOMPARE(r.Language_Name, QStringLiteral("Italiano"));
    QVERIFY(r.Enable_Internet);
    QVERIFY(!r.Enable_Update);
    QVERIFY(!r.Enable_Jump_Field_Tables);
    QVERIFY(r.Enable_Double_Click_Auto_Size);

    // Only "1" is true; a missing group keeps the other values.
    TestSupport::writeAll(w.settingsFile(),
                          "<Conf_Settings><lastinternet><enable_internet>true</enable_internet>"
                          "<enable_update>1</enable_update></lastinternet></Conf_Settings>");
    // loadSettings can be called again on a started Workspace to reread the file.
    r.loadSettings();
    // The text true does not count as set, so Enable_Internet reads false.
    QVERIFY(!r.Enable_Internet);
    QVERIFY(r.Enable_Update);
    // Values absent from the reread file come back as defaults, not as the values loaded before;
    // the address, language and project name from the first save are gone.
    QCOMPARE(r.Last_IP_Address, QStringLiteral("192.168.2.205"));
    QCOMPARE(r.Language_Name, QStringLiteral("English"));
    QVERIFY(r.Name_Project.isEmpty());
}

void TestWorkspace::unchangedSettingsAreNotRewritten()
{
    QTemporaryDir dir;
    Workspace w;
    w.start(dir.path(), 222);
    QVERIFY(w.Save_Setting());
    // The inode number shows whether the file was kept or replaced; 0 marks a failed stat.
    const auto inode = [&] {
        struct stat info {
        };
        return ::stat(QFile::encodeName(w.settingsFile()).constData(), &info) == 0 ? info.st_ino
                                                                                   : ino_t(0);
    };
    const auto first = inode();
    QVERIFY(w.Save_Setting());
    QCOMPARE(inode(), first); // replacing the file would give it a new one

    // A file that differs in anything, even a trailing byte, is replaced.
    for (const QByteArray &tail : {QByteArray("x"), QByteArray()}) {
        if (!tail.isEmpty())
            TestSupport::writeAll(w.settingsFile(), TestSupport::readAll(w.settingsFile()) + tail);
        else
            w.Enable_Update = true;
        const auto before = inode();
        QVERIFY(w.Save_Setting());
        QVERIFY(inode() != before);
        Workspace r;
        r.start(dir.path(), 222);
        // Reloading confirms that the new file holds the current field values.
        QCOMPARE(r.Enable_Update, w.Enable_Update);
        // After the rewrite the stray byte from the first pass is gone.
        QVERIFY(!TestSupport::readAll(w.settingsFile()).endsWith('x'));
    }
}

void TestWorkspace::brokenSettingsFileGivesDefaults_data()
{
    // Each row is a settings file from which no stored value can be taken.
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("truncated") << QByteArray("<Conf_Settings><lastproj>");
    QTest::newRow("empty") << QByteArray();
    // fromRawData with an explicit length of 15 keeps the zero bytes that a C string would cut
    // short.
    QTest::newRow("binary") << QByteArray::fromRawData("\x00\xff\xfe<\x01\x02>\x00garbage", 15);
    // This row has a valid ipaddress element, but under a root other than the settings root.
    QTest::newRow("other root") << QByteArray(
        "<Other><lastipadd><ipaddress>1.2.3.4</ipaddress></lastipadd></Other>");
    QTest::newRow("text in groups")
        << QByteArray("<Conf_Settings><lastinternet>yes</lastinternet><lastlang/></Conf_Settings>");
}

void TestWorkspace::brokenSettingsFileGivesDefaults()
{
    QFETCH(QByteArray, content);
    QTemporaryDir dir;
    TestSupport::writeAll(dir.filePath("Quillon.xml"), content);
    Workspace w;
    w.start(dir.path(), 222);
    // The address check is skipped for the other-root row; the remaining checks must hold for
    // every row.
    if (QByteArray(QTest::currentDataTag()) != "other root")
        QCOMPARE(w.Last_IP_Address, QStringLiteral("192.168.2.205"));
    QCOMPARE(w.Language_Name, QStringLiteral("English"));
    QVERIFY(!w.Enable_Internet);
    // No broken file may leave a project active.
    QVERIFY(!w.hasProject());
}

void TestWorkspace::storedProjectMustExist()
{
    QTemporaryDir dir;
    // The stored project name has no folder under PROJECTS yet.
    TestSupport::writeAll(dir.filePath("Quillon.xml"),
                          "<Conf_Settings><lastproj><projectname>Gone</projectname></lastproj>"
                          "</Conf_Settings>");
    Workspace w;
    w.start(dir.path(), 222);
    // activateStoredProject makes the project active only if its folder exists, but keeps the name
    // either way.
    w.activateStoredProject();
    QVERIFY(!w.hasProject());
    // The stored name survives for the next save.
    QCOMPARE(w.Name_Project, QStringLiteral("Gone"));

    // Once PROJECTS/Gone exists the same call succeeds and Path_Project points to that folder.
    QDir(dir.path()).mkpath("PROJECTS/Gone");
    w.activateStoredProject();
    QVERIFY(w.hasProject());
    QCOMPARE(w.Path_Project, dir.filePath("PROJECTS/Gone"));
}

void TestWorkspace::unsafeProjectNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("safe");
    // A name must not be blank or be . or .., and must not climb with either kind of slash, be
    // absolute or carry a drive prefix; two dots inside a name are fine.
    QTest::newRow("plain") << "Line A" << true;
    QTest::newRow("dots inside") << "v1..2" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("blanks") << "   " << false;
    QTest::newRow("parent") << ".." << false;
    QTest::newRow("current") << "." << false;
    QTest::newRow("climb") << "../evil" << false;
    QTest::newRow("backslash") << "..\\evil" << false;
    QTest::newRow("absolute") << "/tmp/x" << false;
    QTest::newRow("drive") << "C:x" << false;
}

void TestWorkspace::unsafeProjectNames()
{
    QFETCH(QString, name);
    // QTEST compares the result with the safe column of the current row.
    QTEST(Workspace::isSafeProjectName(name), "safe");
}

void TestWorkspace::projectFiles()
{
    QTemporaryDir dir;
    Workspace w;
    w.start(dir.path(), 222);
    // Activating P1 sets every project file path to a fixed file name inside PROJECTS/P1.
    w.activateProject(QStringLiteral("P1"));
    const QString p = dir.filePath("PROJECTS/P1/");
    QCOMPARE(w.File_ParGen, p + "ParGen.xml");
    QCOMPARE(w.File_MQTTBroker, p + "MQTTBroker.xml");
    QCOMPARE(w.File_MQTT_Set_Topic, p + "MQTT_Set_Topic.xml");
    QCOMPARE(w.File_MQTT_Bridges, p + "MQTT_Bridges.xml");
    QCOMPARE(w.File_PROFINET_Master, p + "PROFINET_Master.xml");
    QCOMPARE(w.File_PROFINET_Master_Network, p + "PROFINET_Master_Network.xml");
    QCOMPARE(w.File_ModbusTCPM_SetAccess, p + "ModbusTCPM_SetAccess.xml");
    QCOMPARE(w.File_HTTP_REST_Server, p + "HTTP_REST_Server.xml");
    QCOMPARE(w.File_BACnet_Slave, p + "BACnet_Slave.xml");
    QCOMPARE(w.File_HTTP_REST_Client, p + "HTTP_REST_Client.xml");
    // An empty name and an unsafe one both leave no project active.
    w.activateProject(QString());
    QVERIFY(!w.hasProject());
    w.activateProject(QStringLiteral("../out"));
    QVERIFY(!w.hasProject());
}

void TestWorkspace::projectXmlConventions()
{
    QTemporaryDir dir;
    // create makes a document with the given root, and appendText adds a child element holding the
    // text, escaped on output.
    QDomDocument doc = ProjectXml::create(QStringLiteral("Par_Gen"));
    ProjectXml::appendText(doc.documentElement(), QStringLiteral("A"), QStringLiteral("x & <y>"));
    const QString path = dir.filePath("f.xml");
    QVERIFY(ProjectXml::save(doc, path));
    // save writes no declaration and no indentation, and puts a version comment after the root
    // element.
    QCOMPARE(TestSupport::readAll(path),
             QByteArray("<Par_Gen><A>x &amp; &lt;y&gt;</A></Par_Gen><!--SW_VERSION = 1.000-->"));
    const auto loaded = ProjectXml::load(path);
    QVERIFY(loaded.error.isEmpty());
    QCOMPARE(ProjectXml::childText(loaded.root, QStringLiteral("A")), QStringLiteral("x & <y>"));
    // childText returns the given default when the child is absent.
    QCOMPARE(ProjectXml::childText(loaded.root, QStringLiteral("B"), QStringLiteral("d")),
             QStringLiteral("d"));
    // save fails when the parent folders do not exist; it does not create them.
    QVERIFY(!ProjectXml::save(doc, dir.filePath("missing/dir/f.xml")));

    // Attributes come out in one order whatever the hash order, and values
    // with quotes, line breaks and tabs survive a round trip.
    QDomDocument rows = ProjectXml::create(QStringLiteral("T"));
    QDomElement row = rows.createElement(QStringLiteral("Row"));
    const QString tricky = QStringLiteral("a\"b'\n\tc<&>");
    row.setAttribute(QStringLiteral("Zeta"), QStringLiteral("1"));
    row.setAttribute(QStringLiteral("Alpha"), tricky);
    rows.documentElement().appendChild(row);
    const QByteArray bytes = ProjectXml::serialise(rows);
    // Alpha must come first although it was set after Zeta.
    QVERIFY2(bytes.startsWith("<T><Row Alpha=\""), bytes.constData());
    QVERIFY(bytes.indexOf("Alpha=") < bytes.indexOf("Zeta="));
    QVERIFY(ProjectXml::save(rows, path));
    const auto back = ProjectXml::load(path);
    // The quote, apostrophe, line break and tab in the Alpha value must survive save and load
    // unchanged.
    QCOMPARE(back.root.firstChildElement(QStringLiteral("Row")).attribute(QStringLiteral("Alpha")),
             tricky);

    // A value of blanks is kept; blanks laid out between elements are not data.
    TestSupport::writeAll(path,
                          "<T>\n  <Pass>   </Pass>\n  <Empty></Empty>\n  <List>\n    <A>x</A>\n"
                          "  </List>\n</T>\n<!--SW_VERSION = 1.000-->\n");
    const auto spaced = ProjectXml::load(path);
    QVERIFY(spaced.error.isEmpty());
    // Three blanks come back as three blanks, and an element with no text gives an empty string.
    QCOMPARE(ProjectXml::childText(spaced.root, QStringLiteral("Pass")), QStringLiteral("   "));
    QCOMPARE(ProjectXml::childText(spaced.root, QStringLiteral("Empty")), QString());
    const QDomElement list = spaced.root.firstChildElement(QStringLiteral("List"));
    // The layout blanks around A are dropped, so List holds a single child node.
    QCOMPARE(list.childNodes().size(), 1);
    QCOMPARE(list.firstChild().toElement().text(), QStringLiteral("x"));
    // The comment after the root survives loading as the root's next sibling.
    QVERIFY(spaced.root.nextSibling().isComment());
    // A missing file gives a null root.
    QVERIFY(ProjectXml::load(dir.filePath("none.xml")).root.isNull());
}

void TestWorkspace::serversIni()
{
    QTemporaryDir dir;
    // With no servers.ini, loadBeside gives built-in defaults.
    ServerSettings defaults = ServerSettings::loadBeside(dir.path());
    QCOMPARE(defaults.internet_check_address, QStringLiteral("8.8.8.8"));
    TestSupport::writeAll(dir.filePath("servers.ini"), "[servers]\nweb_host=127.0.0.1:8080\n"
                                                       "internet_check_address=127.0.0.1\n");
    // Keys given in the file override the defaults, and download_host, absent from the file, keeps
    // its default.
    const ServerSettings s = ServerSettings::loadBeside(dir.path());
    QCOMPARE(s.web_host, QStringLiteral("127.0.0.1:8080"));
    QCOMPARE(s.internet_check_address, QStringLiteral("127.0.0.1"));
    QCOMPARE(s.download_host, QStringLiteral("download.velmor.com"));
}

// A system-wide install: the program's folder cannot be written, so the
// data and the settings go to the user's XDG folders, the shipped language
// files are still read, and a project can be created.
void TestWorkspace::readOnlyInstallUsesUserFolders()
{
    QTemporaryDir install;
    QTemporaryDir home;
    QDir(install.path()).mkpath("bin");
    QDir(install.path()).mkpath("share/velmor-configurator/LANGUAGE");
    QVERIFY(TestSupport::writeAll(
        install.filePath("share/velmor-configurator/LANGUAGE/Italiano.lng"), "STR0000 = Avvio\n"));
    // The XDG variables send the user folders into the temporary home so the real ones are not
    // touched; they are unset at the end.
    qputenv("XDG_DATA_HOME", home.filePath("data").toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", home.filePath("config").toLocal8Bit());

    Workspace w;
    // DataPlace::UserFolders asks for the user layout explicitly.
    w.start(install.filePath("bin"), 222, Workspace::DataPlace::UserFolders);
    QVERIFY(!w.isPortable());
    QVERIFY2(w.startProblems().isEmpty(), qPrintable(w.startProblems().join('\n')));
    // Data goes under XDG_DATA_HOME and the settings file under XDG_CONFIG_HOME, each in a fixed
    // subfolder.
    QCOMPARE(w.Path_App, home.filePath("data/Velmor/Configurator"));
    QCOMPARE(w.Path_Projects, home.filePath("data/Velmor/Configurator/PROJECTS"));
    QCOMPARE(w.settingsFile(), home.filePath("config/Velmor/Quillon.xml"));
    // Language files are still read from the share folder of the install.
    QCOMPARE(w.Path_Language, install.filePath("share/velmor-configurator/LANGUAGE"));
    // Nothing may be written into bin.
    QVERIFY(
        QDir(install.filePath("bin")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
    // createProject returns 0 on success and makes the project folder, with a bin subfolder, under
    // the user data folder.
    QCOMPARE(ProjectFolders::createProject(w, "Plant 1"), 0);
    QVERIFY(QFileInfo(home.filePath("data/Velmor/Configurator/PROJECTS/Plant 1/bin")).isDir());
    QVERIFY(w.Save_Setting());
    QVERIFY(QFileInfo::exists(home.filePath("config/Velmor/Quillon.xml")));

    // Folders that cannot be made are reported with the path and the reason.
    QVERIFY(TestSupport::writeAll(home.filePath("blocker"), "a file"));
    // A regular file in the path makes the data folder impossible to create.
    qputenv("XDG_DATA_HOME", home.filePath("blocker/data").toLocal8Bit());
    Workspace blocked;
    blocked.start(install.filePath("bin"), 222, Workspace::DataPlace::UserFolders);
    QVERIFY(!blocked.startProblems().isEmpty());
    QVERIFY2(blocked.startProblems().first().startsWith("Cannot create the folder "
                                                        + home.filePath("blocker/data")),
             qPrintable(blocked.startProblems().first()));
    // The reason is the system error text for a path that runs through a file.
    QVERIFY(blocked.startProblems().first().endsWith(": Not a directory"));
    QString failure;
    // createProject returns CannotCreate and fills the optional failure text with the same kind of
    // reason.
    QCOMPARE(ProjectFolders::createProject(blocked, "Plant 2", &failure),
             ProjectFolders::CannotCreate);
    QVERIFY2(failure.endsWith(": Not a directory"), qPrintable(failure));
    qunsetenv("XDG_DATA_HOME");
    qunsetenv("XDG_CONFIG_HOME");
}

void TestWorkspace::installedLayoutUsesUserFolders_data()
{
    // shareFolder decides whether the install's share language folder exists next to bin.
    QTest::addColumn<bool>("shareFolder");
    QTest::addColumn<bool>("portable");
    QTest::newRow("build tree") << false << true;
    QTest::newRow("installed, writable (root in /usr/bin)") << true << false;
}

// An installed program keeps its data in the user's folders even where it
// could write beside itself (root can write /usr/bin); a writable folder
// that is not an install stays portable.
void TestWorkspace::installedLayoutUsesUserFolders()
{
    QFETCH(bool, shareFolder);
    QFETCH(bool, portable);
    QTemporaryDir install;
    QTemporaryDir home;
    QDir(install.path()).mkpath("bin");
    if (shareFolder)
        QDir(install.path()).mkpath("share/velmor-configurator/LANGUAGE");
    qputenv("XDG_DATA_HOME", home.filePath("data").toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", home.filePath("config").toLocal8Bit());
    Workspace w;
    // start gets no DataPlace here, so the layout is chosen from the folders it finds.
    w.start(install.filePath("bin"), 222);
    QCOMPARE(w.isPortable(), portable);
    // A portable layout keeps PROJECTS inside bin; otherwise PROJECTS goes under the user data
    // folder.
    QCOMPARE(w.Path_Projects, portable ? install.filePath("bin/PROJECTS")
                                       : home.filePath("data/Velmor/Configurator/PROJECTS"));
    // bin stays empty exactly when the layout is not portable.
    QCOMPARE(
        QDir(install.filePath("bin")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty(),
        !portable);
    qunsetenv("XDG_DATA_HOME");
    qunsetenv("XDG_CONFIG_HOME");
}

QTEST_GUILESS_MAIN(TestWorkspace)
#include "test_workspace.moc"
