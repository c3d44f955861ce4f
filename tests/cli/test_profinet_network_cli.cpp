// configurator-cli profinet-network: the listing of a project's network
// with real vendor files, --resave stable, a device that cannot be built
// reported with exit 1, usage errors with exit 2.
#include "cli_run.h"
#include "test_support.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// These two vendor files are copied from profinet/network_gsdml into a project's GSDML folder by
// copySample().
const QString desoutter = QStringLiteral("GSDML-V2.2-DESOUTTER-PRT-20100408.xml");
const QString reta = QStringLiteral("GSDML-V2.0-ABBdrives-RETA02-20070621.xml");

// Writes the named sample to <project>/GSDML/<name>.
void copySample(const QString &project, const QString &name)
{
    QVERIFY(TestSupport::writeAll(project + QStringLiteral("/GSDML/") + name,
                                  TestSupport::readAll(TestSupport::dataPath(
                                      QStringLiteral("profinet/network_gsdml/") + name))));
}

// Returns the path of the network file that profinet-network reads from the project folder.
QString networkPath(const QTemporaryDir &dir)
{
    return dir.path() + QStringLiteral("/PROFINET_Master_Network.xml");
}

// Two devices; the RETA drive has module ID_DAP_2_MODULE in slot 1 with a
// stop action of 1 ("Freeze" in the file's texts).
QByteArray twoDevices(const QString &missing = QString())
{
    // When a file name is given, a third device is added that holds only that file name and the
    // station name "lost".
    QByteArray extra;
    if (!missing.isEmpty())
        extra = QStringLiteral(R"(<Device GSDML_FileName="%1" NameOfStation="lost"/>)")
                    .arg(missing)
                    .toUtf8();
    // The RETA device has the DAP in slot 0 and the module in slot 1 with four subslots. Only the
    // second subslot has a submodule; its four parameters are 1, unset, 77 and unset.
    return "<PROFINET_Master_Network><Network>"
           R"(<Device GSDML_FileName="GSDML-V2.2-DESOUTTER-PRT-20100408.xml" NameOfStation="tool-1" )"
           R"(DeviceName="RT" DeviceNameID="T_ID_DAP_V2" IPAddress="127.0.0.8" UpdateTime="1"/>)"
           R"(<Device GSDML_FileName="GSDML-V2.0-ABBdrives-RETA02-20070621.xml" NameOfStation="drive" )"
           R"(DeviceNameID="T_ID_RETA_DAP_PRT_V2" UpdateTime="1"><Slots>)"
           R"(<Slot Module_ID="RETA_DAP_V2"/>)"
           R"(<Slot Module_ID="ID_DAP_2_MODULE"><Subslots><Subslot/>)"
           R"(<Subslot Submodule_ID="ID_STD_TGM_1_2" Mnemonic="tgm"><Parameters><ParamGroup>)"
           R"(<Param Value="1"/><Param/><Param Value="77"/><Param/></ParamGroup></Parameters></Subslot>)"
           R"(<Subslot/><Subslot/></Subslots></Slot></Slots></Device>)"
           + extra + "</Network></PROFINET_Master_Network>";
}

} // namespace

class TestProfinetNetworkCli : public QObject
{
    Q_OBJECT
private slots:
    // Devices are numbered from 0 in file order. Names and ranges such as the interface subslot
    // 32768 and "Freeze" are not in the network file, so they must come from the copied vendor
    // files.
    void listsTheDevices()
    {
        QTemporaryDir dir;
        copySample(dir.path(), desoutter);
        copySample(dir.path(), reta);
        QVERIFY(TestSupport::writeAll(networkPath(dir), twoDevices()));
        const CliRun r = runCli({QStringLiteral("profinet-network"), dir.path()});
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(r.err.isEmpty(), qPrintable(r.err));
        QVERIFY(r.out.contains(QStringLiteral("Device 0: tool-1\n")));
        QVERIFY(r.out.contains(QStringLiteral("  IP address: 127.0.0.8\n")));
        QVERIFY(r.out.contains(QStringLiteral("Device 1: drive\n")));
        QVERIFY(
            r.out.contains(QStringLiteral("  Slot 1: Std Tgm 1 + 1 PZD () [ID_DAP_2_MODULE]\n")));
        QVERIFY(r.out.contains(QStringLiteral("    Subslot 32768 X1: Interface []\n")));
        QVERIFY(r.out.contains(QStringLiteral("        Stop Action selection = Freeze (1)\n")));
        // A parameter without a Value prints nothing after "= ".
        QVERIFY(r.out.contains(QStringLiteral("        Fail safe NSOLL_A = \n")));
        QVERIFY(r.out.contains(QStringLiteral("        Fail safe STW1 = 77\n")));
    }

    // The first --resave may rewrite the file. The second must leave the bytes unchanged and print
    // the same listing, with the subslot's Mnemonic kept.
    void resaveIsStable()
    {
        QTemporaryDir dir;
        copySample(dir.path(), desoutter);
        copySample(dir.path(), reta);
        QVERIFY(TestSupport::writeAll(networkPath(dir), twoDevices()));
        const CliRun first =
            runCli({QStringLiteral("profinet-network"), dir.path(), QStringLiteral("--resave")});
        QCOMPARE(first.exitCode, 0);
        const QByteArray once = TestSupport::readAll(networkPath(dir));
        QVERIFY(once.contains(R"(Mnemonic="tgm")"));
        const CliRun second =
            runCli({QStringLiteral("profinet-network"), dir.path(), QStringLiteral("--resave")});
        QCOMPARE(second.exitCode, 0);
        QCOMPARE(TestSupport::readAll(networkPath(dir)), once);
        QCOMPARE(second.out, first.out);
    }

    // A third device names a vendor file the project lacks. The run exits 1 and names that file,
    // yet the other devices are still listed.
    void deviceWithoutItsGsdmlFails()
    {
        QTemporaryDir dir;
        copySample(dir.path(), desoutter);
        copySample(dir.path(), reta);
        QVERIFY(TestSupport::writeAll(networkPath(dir),
                                      twoDevices(QStringLiteral("GSDML-absent.xml"))));
        const CliRun r =
            runCli({QStringLiteral("profinet-network"), dir.path(), QStringLiteral("--resave")});
        QCOMPARE(r.exitCode, 1);
        QVERIFY(r.err.contains(QStringLiteral("GSDML-absent.xml")));
        QVERIFY(r.out.contains(QStringLiteral("Device 1: drive")));
        // Resaving keeps the device it could not build.
        QVERIFY(
            TestSupport::readAll(networkPath(dir))
                .contains(R"(<Device GSDML_FileName="GSDML-absent.xml" NameOfStation="lost"/>)"));
    }

    // A device whose DeviceNameID is not an access point in its vendor file fails with exit 1, and
    // the error names that ID.
    void accessPointGoneFails()
    {
        QTemporaryDir dir;
        copySample(dir.path(), desoutter);
        QVERIFY(TestSupport::writeAll(
            networkPath(dir),
            "<PROFINET_Master_Network><Network><Device "
            R"(GSDML_FileName="GSDML-V2.2-DESOUTTER-PRT-20100408.xml" DeviceNameID="T_GONE"/>)"
            "</Network></PROFINET_Master_Network>"));
        const CliRun r = runCli({QStringLiteral("profinet-network"), dir.path()});
        QCOMPARE(r.exitCode, 1);
        QVERIFY(r.err.contains(QStringLiteral("T_GONE")));
    }

    // A project with no network file exits 0 and prints nothing.
    void emptyProjectIsFine()
    {
        QTemporaryDir dir;
        const CliRun r = runCli({QStringLiteral("profinet-network"), dir.path()});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, QString());
    }

    // A truncated network file exits 1, with stderr starting "error: ".
    void damagedFileFails()
    {
        QTemporaryDir dir;
        QVERIFY(TestSupport::writeAll(networkPath(dir), "<PROFINET_Master_Network><Network>"));
        const CliRun r = runCli({QStringLiteral("profinet-network"), dir.path()});
        QCOMPARE(r.exitCode, 1);
        QVERIFY(r.err.startsWith(QStringLiteral("error: ")));
    }

    // Here a path that does not exist is a usage error with exit 2, unlike gsdml-catalog, where a
    // missing folder gives exit 1.
    void usageErrors_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("no folder") << QStringList{QStringLiteral("profinet-network")};
        QTest::newRow("two folders") << QStringList{QStringLiteral("profinet-network"),
                                                    QStringLiteral("/tmp"), QStringLiteral("/tmp")};
        QTest::newRow("not a folder")
            << QStringList{QStringLiteral("profinet-network"), QStringLiteral("/nonexistent/x")};
        QTest::newRow("unknown option") << QStringList{
            QStringLiteral("profinet-network"), QStringLiteral("--bogus"), QStringLiteral("/tmp")};
    }
    void usageErrors()
    {
        QFETCH(QStringList, args);
        QCOMPARE(runCli(args).exitCode, 2);
    }
};

QTEST_GUILESS_MAIN(TestProfinetNetworkCli)
#include "test_profinet_network_cli.moc"
