// configurator-cli gsdml-info: outline, JSON, the reason of a refused file
// and usage errors.
#include "cli_run.h"
#include "test_support.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// Returns the path of a file in the profinet/gsdml test data.
QString sample(const char *name)
{
    return TestSupport::dataPath(QStringLiteral("profinet/gsdml/") + QLatin1String(name));
}
} // namespace

class TestGsdmlInfoCli : public QObject
{
    Q_OBJECT
private slots:
    void outline();
    void json();
    void refusedFileSaysWhy_data();
    void refusedFileSaysWhy();
    void usage_data();
    void usage();
};

void TestGsdmlInfoCli::outline()
{
    const CliRun r = runCli({"gsdml-info", sample("GSDML-V2.35-rtlabs-IODevice-20200603.xml")});
    QCOMPARE(r.exitCode, 0);
    QVERIFY2(r.err.isEmpty(), qPrintable(r.err));
    // The outline must match the stored text file byte for byte, including line ends.
    QCOMPARE(r.out, QString::fromUtf8(TestSupport::readAll(sample("outline_rtlabs.txt"))));
}

// The JSON output is parsed and checked against known values from the Beckhoff sample file.
void TestGsdmlInfoCli::json()
{
    const CliRun r = runCli(
        {"gsdml-info", "--json", sample("GSDML-V2.33-Conf#inspire-pnet-counter-20230105.xml")});
    QCOMPARE(r.exitCode, 0);
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(r.out.toUtf8(), &error);
    QCOMPARE(error.error, QJsonParseError::NoError);
    const QJsonObject o = doc.object();
    QCOMPARE(o.value("vendorId").toInt(), 0x0120);
    QCOMPARE(o.value("deviceId").toInt(), 0x0021);
    const QJsonArray daps = o.value("accessPoints").toArray();
    QCOMPARE(daps.size(), 1);
    // Comparing whole objects means an extra or missing key in the access point also fails.
    QCOMPARE(daps.at(0).toObject(), QJsonObject({{"id", "DAP 2"},
                                                 {"moduleIdentNumber", 2},
                                                 {"name", "TwinCAT Device V2.3, 1 Port"},
                                                 {"dnsCompatibleName", "tcpniodevice"}}));
    const QJsonArray modules = o.value("modules").toArray();
    QCOMPARE(modules.size(), 2);
    const QJsonObject word = modules.at(1).toObject();
    QCOMPARE(word.value("id").toString(), QString("WORD_O"));
    QCOMPARE(word.value("moduleIdentNumber").toInt(), 0x4100);
    QCOMPARE(word.value("name").toString(), QString("1 Word Output"));
    // The single submodule of the word output module has 0 input bytes and 2 output bytes.
    QCOMPARE(word.value("submodules").toArray(),
             QJsonArray({QJsonObject({{"id", "41"},
                                      {"submoduleIdentNumber", 0x4101},
                                      {"inputBytes", 0},
                                      {"outputBytes", 2}})}));
    // Document order: the byte module comes first.
    QCOMPARE(modules.at(0).toObject().value("id").toString(), QString("BIT_I8"));
}

// Each row gives a file's content and a piece of text that must appear in the refusal.
void TestGsdmlInfoCli::refusedFileSaysWhy_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing ModuleInfo Name")
        << QByteArray("<ISO15745Profile><ProfileHeader/><ProfileBody><DeviceIdentity/>"
                      "<DeviceFunction><Family/></DeviceFunction><ApplicationProcess>"
                      "<DeviceAccessPointList><DeviceAccessPointItem ID=\"D\"><ModuleInfo>"
                      "<InfoText TextId=\"i\"/></ModuleInfo><IOConfigData/></DeviceAccessPointItem>"
                      "</DeviceAccessPointList><ExternalTextList/></ApplicationProcess>"
                      "</ProfileBody></ISO15745Profile>")
        << "ModuleInfo (line 1): required element \"Name\" is missing";
    QTest::newRow("not XML") << QByteArray("<ISO15745Profile>") << "not a well-formed XML document";
    // This XML is well formed but has the wrong root element, and the reason quotes that element's
    // name.
    QTest::newRow("other XML") << QByteArray("<html/>") << "\"html\"";
}

void TestGsdmlInfoCli::refusedFileSaysWhy()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString path = dir.filePath("GSDML-bad.xml");
    QVERIFY(TestSupport::writeAll(path, content));
    // Each bad file is refused the same way with and without --json: exit 1, empty stdout, and the
    // reason on stderr.
    for (const QStringList &extra : {QStringList{}, QStringList{"--json"}}) {
        const CliRun r = runCli(QStringList{"gsdml-info", path} + extra);
        QCOMPARE(r.exitCode, 1);
        QVERIFY(r.out.isEmpty());
        QVERIFY2(r.err.contains(reason), qPrintable(r.err));
    }
    // A path that does not exist is also exit 1, with "not found" in the message.
    const CliRun missing = runCli({"gsdml-info", dir.filePath("GSDML-none.xml")});
    QCOMPARE(missing.exitCode, 1);
    QVERIFY2(missing.err.contains("not found"), qPrintable(missing.err));
}

// Exit 2 covers a missing file, "--json" with no file after it, two files, and an option the
// command does not know.
void TestGsdmlInfoCli::usage_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("no file") << QStringList{"gsdml-info"};
    QTest::newRow("only --json") << QStringList{"gsdml-info", "--json"};
    QTest::newRow("two files") << QStringList{"gsdml-info", "a.xml", "b.xml"};
    QTest::newRow("unknown option") << QStringList{"gsdml-info", "--xml", "a.xml"};
}

void TestGsdmlInfoCli::usage()
{
    QFETCH(QStringList, args);
    const CliRun r = runCli(args);
    QCOMPARE(r.exitCode, 2);
    QVERIFY2(r.err.contains("gsdml-info"), qPrintable(r.err));
}

QTEST_GUILESS_MAIN(TestGsdmlInfoCli)
#include "test_gsdml_info_cli.moc"
