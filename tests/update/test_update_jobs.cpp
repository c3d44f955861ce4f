/*
 * Writes the two job files of a device update and compares each with a hand-written golden tree,
 * element by element. The microcontroller job goes to the project's bin folder and the update job
 * to the application folder. Further tests cover what the writers draw on: the product code
 * position read from ParGen.xml, the hardware name, the order code lists, the firmware cache
 * folder from PROGRAMDATA, Base64 file content, image names, rewriting and write errors. Each test
 * works in its own numbered subfolder of one temporary folder, so files from one test never leak
 * into the next.
 */
#include "microcontroller_job.h"
#include "model_suffix.h"
#include "order_code.h"
#include "product_catalogue.h"
#include "update_job_writer.h"
#include "update_project_fixture.h"

#include <QTemporaryDir>
#include <QtTest>

// The two job files of a device update, checked element by element against
// hand-written golden trees.
class TestUpdateJobs : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void jobTrees_data();
    void jobTrees();
    void modelSuffix_data();
    void modelSuffix();
    void orderCodeLists();
    void firmwareCache_data();
    void firmwareCache();
    void firmwareCacheWithoutVariable();
    void fileBase64_data();
    void fileBase64();
    void firmwareImageNames_data();
    void firmwareImageNames();
    void rewritesEarlierJobs();
    void reportsWriteFailures();

private:
    // Lives as long as the test object, so init hands each test its own subfolder instead.
    QTemporaryDir m_dir;
    QString m_app;
    QString m_project;
};

void TestUpdateJobs::init()
{
    QVERIFY(m_dir.isValid());
    // Grows with every init call, giving folders 1, 2, 3 and so on, which never repeat within a
    // run.
    static int round = 0;
    const QString base = m_dir.filePath(QString::number(++round));
    m_app = base + QStringLiteral("/app");
    m_project = base + QStringLiteral("/app/PROJECTS/Plant");
    UpdateFixture::writeImages(m_app);
    // A fixed PROGRAMDATA value; the firmware cache tests set their own.
    qputenv("PROGRAMDATA", "/programdata");
}

void TestUpdateJobs::jobTrees_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("ip");
    // A null order code writes no ParGen.xml, while an empty one, as in row "0", writes a file
    // with an empty code.
    QTest::addColumn<QString>("orderCode"); // null: no ParGen.xml
    QTest::addColumn<bool>("bank1");
    QTest::addColumn<bool>("bank2");
    QTest::newRow("222") << 222 << "127.0.0.1"
                         << "GW222-R58-VPN-V3" << true << false;
    // Type 0, with the address as typed, including the blank and leading zero.
    QTest::newRow("0") << 0 << "010. 1.2.3"
                       << "" << false << false;
    QTest::newRow("9") << 9 << "127.0.0.9"
                       << "GW009-IP-R58-V3" << true << true;
    QTest::newRow("103") << 103 << "127.0.0.103" << QString() << true << false;
    QTest::newRow("206") << 206 << "127.0.0.206"
                         << "GW206-MSTP-R58-V3" << false << false;
}

void TestUpdateJobs::jobTrees()
{
    QFETCH(int, type);
    QFETCH(QString, ip);
    QFETCH(QString, orderCode);
    QFETCH(bool, bank1);
    QFETCH(bool, bank2);
    // isNull rather than isEmpty, so the "" row still writes a ParGen.xml.
    if (!orderCode.isNull())
        UpdateFixture::writeParGen(m_project, orderCode);
    UpdateFixture::writeBanks(m_project, bank1, bank2);
    const ProductIdentity product(type);
    const UpdateJobPaths paths = UpdateJobPaths::forFolders(m_app, m_project);

    QString error;
    // Both writers report the reason through error, which is printed on failure.
    QVERIFY2(MicrocontrollerJob::Compile_XML_Parameter_New_Boot(product, paths, ip, &error),
             qPrintable(error));
    QVERIFY2(UpdateJobWriter::Compile_XML_Ethernet_Update_Sitara(product, paths, ip, &error),
             qPrintable(error));

    const struct {
        QString written;
        QString golden;
    } jobs[] = {
        {m_project + QStringLiteral("/bin/Ethernet_Update.xml"),
         QStringLiteral("update/microcontroller_job_%1.xml").arg(type)},
        {m_app + QStringLiteral("/Ethernet_Update_Sitara.xml"),
         QStringLiteral("update/update_job_%1.xml").arg(type)},
    };
    for (const auto &job : jobs) {
        const QByteArray bytes = TestSupport::readAll(job.written);
        // Each file starts with its root element and holds no line breaks: there is no declaration
        // line and no indentation.
        QVERIFY2(bytes.startsWith("<Ethernet_Update"), bytes.left(40).constData());
        QVERIFY(!bytes.contains('\n'));
        QDomDocument written;
        const QDomElement root = UpdateFixture::writtenRoot(job.written, written);
        const QDomDocument expected = UpdateFixture::golden(job.golden, m_project);
        // A null root means the golden file could not be loaded.
        QVERIFY2(!expected.documentElement().isNull(), qPrintable(job.golden));
        // difference returns an empty string when the trees match, otherwise a description printed
        // after the golden file's name.
        const QString diff = UpdateFixture::difference(root, expected.documentElement());
        QVERIFY2(diff.isEmpty(), qPrintable(job.golden + QStringLiteral(": ") + diff));
    }
}

void TestUpdateJobs::modelSuffix_data()
{
    QTest::addColumn<int>("type");
    // An empty parGen means no file is written.
    QTest::addColumn<QByteArray>("parGen"); // empty: no file
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("hardwareName");
    // Wraps one order code in the smallest ParGen.xml that holds it.
    const auto code = [](const char *c) {
        return QByteArray("<Par_Gen><Select_Product_Code>") + c
               + "</Select_Product_Code></Par_Gen>";
    };
    // position is the code's index in OrderCode::codesFor(type). The name is the hardware code
    // plus that position's suffix: 0 none, 1 -R58, 2 -R58-E, 3 -R58-VPN, 4 -R58-E-VPN.
    QTest::newRow("position 0") << 222 << code("GW222-V3") << 0 << "GW222";
    QTest::newRow("position 1") << 222 << code("GW222-R58-V3") << 1 << "GW222-R58";
    QTest::newRow("position 2") << 222 << code("GW222-R58-E-V3") << 2 << "GW222-R58-E";
    QTest::newRow("position 3") << 222 << code("GW222-R58-VPN-V3") << 3 << "GW222-R58-VPN";
    QTest::newRow("position 4") << 222 << code("GW222-R58-E-VPN-V3") << 4 << "GW222-R58-E-VPN";
    // An unknown code, another type's code, a missing file, a missing element or broken XML all
    // give position 0 and the bare name.
    QTest::newRow("not in the list") << 222 << code("GW222-R58-X-V3") << 0 << "GW222";
    QTest::newRow("other type's code") << 222 << code("GW103-R58-V3") << 0 << "GW222";
    QTest::newRow("no file") << 222 << QByteArray() << 0 << "GW222";
    QTest::newRow("no element") << 222 << QByteArray("<Par_Gen><Other>1</Other></Par_Gen>") << 0
                                << "GW222";
    QTest::newRow("broken file") << 222 << QByteArray("<Par_Gen><Select_Product_") << 0 << "GW222";
    // Index 4 in the BACnet list gives the same suffix, and the IP part does not appear in the
    // name.
    QTest::newRow("BACnet IP cellular")
        << 9 << code("GW009-IP-R58-E-VPN-V3") << 4 << "GW009-R58-E-VPN";
    // MS/TP R58 sits at index 6, beyond 4, so no suffix is added.
    QTest::newRow("BACnet MS/TP, beyond 4") << 9 << code("GW009-MSTP-R58-V3") << 6 << "GW009";
    // Index 2 gives -R58-E, and the "-2" of the order code is not in the name.
    QTest::newRow("serial variant") << 101 << code("GW101-2-R58-E-V3") << 2 << "GW101-R58-E";
    QTest::newRow("type without codes") << 0 << code("GW000-R58-V3") << 0 << "GW000";
}

void TestUpdateJobs::modelSuffix()
{
    QFETCH(int, type);
    QFETCH(QByteArray, parGen);
    QFETCH(int, position);
    QFETCH(QString, hardwareName);
    const QString parGenFile = m_project + QStringLiteral("/ParGen.xml");
    if (!parGen.isEmpty())
        QVERIFY(TestSupport::writeAll(parGenFile, parGen));
    const ProductIdentity product(type);
    QCOMPARE(ModelSuffix::GetProductCode(parGenFile, type), position);
    QCOMPARE(ModelSuffix::GetModelType(product.hardwareCode(), position), hardwareName);
    // Built in memory only, with an empty last argument; its HardwareName must agree with
    // GetModelType.
    const QDomDocument job = UpdateJobWriter::build(
        product, UpdateJobPaths::forFolders(m_app, m_project), QStringLiteral("127.0.0.1"), {});
    QCOMPARE(job.documentElement().firstChildElement(QStringLiteral("HardwareName")).text(),
             hardwareName);
}

void TestUpdateJobs::orderCodeLists()
{
    QCOMPARE(OrderCode::codesFor(222), QStringList({"GW222-V3", "GW222-R58-V3", "GW222-R58-E-V3",
                                                    "GW222-R58-VPN-V3", "GW222-R58-E-VPN-V3"}));
    const QStringList bacnet = OrderCode::codesFor(9);
    // Ten BACnet codes: IP at indexes 0 to 4, MS/TP at 5 to 9.
    QCOMPARE(bacnet.size(), 10);
    QCOMPARE(bacnet.first(), QStringLiteral("GW009-IP-V3"));
    QCOMPARE(bacnet.at(5), QStringLiteral("GW009-MSTP-V3"));
    QCOMPARE(bacnet.last(), QStringLiteral("GW009-MSTP-R58-E-VPN-V3"));
    // The list for type 217 holds more than five codes.
    QCOMPARE(OrderCode::codesFor(217).at(5), QStringLiteral("GW217-5-V3"));
    QCOMPARE(OrderCode::codesFor(7).size(), 5);
    // Types 0 and 23 have no codes, which is why type 0 always gets position 0.
    QVERIFY(OrderCode::codesFor(0).isEmpty());
    QVERIFY(OrderCode::codesFor(23).isEmpty());
}

void TestUpdateJobs::firmwareCache_data()
{
    QTest::addColumn<QByteArray>("programData");
    QTest::addColumn<QString>("expected");
    // A PROGRAMDATA of fewer than two characters gives an empty path.
    QTest::newRow("empty") << QByteArray("") << "";
    QTest::newRow("one character") << QByteArray("C") << "";
    QTest::newRow("folder") << QByteArray("/srv/data") << "/srv/data/Velmor/SitaraFW/";
    // A trailing separator is not doubled.
    QTest::newRow("trailing separator") << QByteArray("/srv/data/") << "/srv/data/Velmor/SitaraFW/";
}

void TestUpdateJobs::firmwareCache()
{
    QFETCH(QByteArray, programData);
    QFETCH(QString, expected);
    qputenv("PROGRAMDATA", programData);
    QCOMPARE(UpdateJobNames::GetPathToTestExe(), expected);
    const UpdateJobPaths paths = UpdateJobPaths::forFolders(m_app, m_project);
    QVERIFY(UpdateJobWriter::Compile_XML_Ethernet_Update_Sitara(ProductIdentity(222), paths,
                                                                QStringLiteral("127.0.0.1")));
    QDomDocument doc;
    const QDomElement root = UpdateFixture::writtenRoot(paths.updateJobFile(), doc);
    const QDomElement cache = root.firstChildElement(QStringLiteral("PathFirmwareSitara"));
    QVERIFY(!cache.isNull()); // present even when empty
    QCOMPARE(cache.text(), expected);
}

void TestUpdateJobs::firmwareCacheWithoutVariable()
{
    // With the variable unset, the path is still absolute and ends in the same subfolder.
    qunsetenv("PROGRAMDATA");
    const QString path = UpdateJobNames::GetPathToTestExe();
    QVERIFY2(path.endsWith(QStringLiteral("/Velmor/SitaraFW/")), qPrintable(path));
    QVERIFY(QDir::isAbsolutePath(path));
}

void TestUpdateJobs::fileBase64_data()
{
    QTest::addColumn<QByteArray>("content"); // null: no file
    QTest::addColumn<QString>("expected");
    // RFC 4648 section 10 vectors, then bytes outside ASCII and a file long
    // enough that a wrapping encoder would break the line.
    QTest::newRow("empty file") << QByteArray("") << "";
    QTest::newRow("f") << QByteArray("f") << "Zg==";
    QTest::newRow("fo") << QByteArray("fo") << "Zm8=";
    QTest::newRow("foo") << QByteArray("foo") << "Zm9v";
    QTest::newRow("foob") << QByteArray("foob") << "Zm9vYg==";
    QTest::newRow("fooba") << QByteArray("fooba") << "Zm9vYmE=";
    QTest::newRow("foobar") << QByteArray("foobar") << "Zm9vYmFy";
    QTest::newRow("binary") << QByteArray("\x00\x01\x02\xff\xfe", 5) << "AAEC//4=";
    // 100 bytes are 33 groups of three, each "dnZ2", plus one byte "dg==": 136 characters on one
    // line.
    QTest::newRow("100 bytes") << QByteArray(100, 'v')
                               << QString(QStringLiteral("dnZ2").repeated(33) + "dg==");
    // A null array writes no file, and a missing file gives an empty string.
    QTest::newRow("missing") << QByteArray() << "";
}

void TestUpdateJobs::fileBase64()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, expected);
    // The file is named after the data tag, so rows never share a file.
    const QString path = m_dir.filePath(QStringLiteral("b64-%1").arg(QTest::currentDataTag()));
    if (!content.isNull())
        QVERIFY(TestSupport::writeAll(path, content));
    QCOMPARE(MicrocontrollerJob::fileBase64(path), expected);
}

void TestUpdateJobs::firmwareImageNames_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("image");
    // The image name is SimQX plus the type in three digits; types 0 and 206 use another type's
    // image.
    QTest::newRow("0 takes type 1's") << 0 << "SimQX001.sim";
    QTest::newRow("206 takes type 105's") << 206 << "SimQX105.sim";
    QTest::newRow("1") << 1 << "SimQX001.sim";
    QTest::newRow("7") << 7 << "SimQX007.sim";
    QTest::newRow("105") << 105 << "SimQX105.sim";
    QTest::newRow("222") << 222 << "SimQX222.sim";
}

void TestUpdateJobs::firmwareImageNames()
{
    QFETCH(int, type);
    QFETCH(QString, image);
    QCOMPARE(UpdateJobNames::firmwareImage(type), image);
}

void TestUpdateJobs::rewritesEarlierJobs()
{
    const ProductIdentity product(222);
    const UpdateJobPaths paths = UpdateJobPaths::forFolders(m_app, m_project);
    // An earlier update job that must be overwritten, not kept.
    TestSupport::writeAll(paths.updateJobFile(), "<old/>");
    // No bin folder yet: the microcontroller job creates it.
    for (const char *ip : {"127.0.0.1", "127.0.0.2"}) {
        QVERIFY(
            MicrocontrollerJob::Compile_XML_Parameter_New_Boot(product, paths, QLatin1String(ip)));
        QVERIFY(
            UpdateJobWriter::Compile_XML_Ethernet_Update_Sitara(product, paths, QLatin1String(ip)));
    }
    // After two rounds, both files hold the second address.
    for (const QString &file : {paths.updateJobFile(), paths.microcontrollerJobFile()}) {
        QDomDocument doc;
        QCOMPARE(UpdateFixture::writtenRoot(file, doc)
                     .firstChildElement(QStringLiteral("IP_Address_Dev"))
                     .text(),
                 QStringLiteral("127.0.0.2"));
    }
}

void TestUpdateJobs::reportsWriteFailures()
{
    const ProductIdentity product(222);
    // A plain file where a folder should be makes both writes fail, whoever
    // runs the test (root ignores permissions).
    const QString blocker = m_dir.filePath(QStringLiteral("blocker"));
    QVERIFY(TestSupport::writeAll(blocker, "x"));
    // Both folders lie under a regular file, so neither can be created.
    const UpdateJobPaths paths = UpdateJobPaths::forFolders(blocker + QStringLiteral("/app"),
                                                            blocker + QStringLiteral("/project"));
    QString error;
    QVERIFY(!MicrocontrollerJob::Compile_XML_Parameter_New_Boot(
        product, paths, QStringLiteral("127.0.0.1"), &error));
    // Each error message names the file that could not be written.
    QVERIFY(error.contains(QStringLiteral("Ethernet_Update.xml")));
    error.clear();
    QVERIFY(!UpdateJobWriter::Compile_XML_Ethernet_Update_Sitara(
        product, paths, QStringLiteral("127.0.0.1"), &error));
    QVERIFY(error.contains(QStringLiteral("Ethernet_Update_Sitara.xml")));
}

QTEST_GUILESS_MAIN(TestUpdateJobs)
#include "test_update_jobs.moc"
