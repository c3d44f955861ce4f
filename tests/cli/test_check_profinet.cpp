// configurator-cli check on the PROFINET network file of the PROFINET
// controller: a file the network dialog would keep passes; a missing GSDML
// copy, a long name of station, a bad address or a refused update time
// fail with the dialog's message.
#include "cli_run.h"
#include "test_support.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {
// The GSDML file the device names. The "no copy" row leaves it out of the project's GSDML folder.
const QString desoutter = QStringLiteral("GSDML-V2.2-DESOUTTER-PRT-20100408.xml");

// A network of one device with fixed GSDML and device names; each row's attributes are added to
// the Device element.
QByteArray network(const QString &attributes)
{
    return QStringLiteral("<PROFINET_Master_Network><Network><Device GSDML_FileName=\"%1\" "
                          "DeviceName=\"RT\" DeviceNameID=\"T_ID_DAP_V2\" %2/></Network>"
                          "</PROFINET_Master_Network>")
        .arg(desoutter, attributes)
        .toUtf8();
}
} // namespace

class TestCheckProfinet : public QObject
{
    Q_OBJECT
private slots:
    void networkFile_data()
    {
        QTest::addColumn<QString>("attributes");
        QTest::addColumn<bool>("copy");
        QTest::addColumn<QString>("message");
        // Each row gives the extra attributes, whether the GSDML copy is present, and the expected
        // message. An empty message means the file must pass.
        QTest::newRow("fine") << R"(NameOfStation="tool" IPAddress="127.0.0.3")" << true
                              << QString();
        QTest::newRow("no copy") << R"(NameOfStation="tool")" << false
                                 << "cannot be used (no such file in the GSDML folder)";
        // Thirty-two characters, one over the 31 allowed.
        QTest::newRow("long name")
            << QStringLiteral(R"(NameOfStation="%1")").arg(QString(32, 'n')) << true
            << "Device 0: PROFINET Name of Station must have 31 "
               "characters or less";
        // An address with three parts instead of four.
        QTest::newRow("address") << R"(IPAddress="127.0.0")" << true
                                 << "Device 0: IP Address must be Valid (Ex. 192.168.1.112)";
        // With UpdateTime 19, an AnswerTime of 252 is refused with a limit of 1920.
        QTest::newRow("answer") << R"(UpdateTime="19" AnswerTime="252")" << true
                                << "Device 0: Answer Time must be lower or equal to 1920";
    }
    void networkFile()
    {
        QFETCH(QString, attributes);
        QFETCH(bool, copy);
        QFETCH(QString, message);
        QTemporaryDir dir;
        if (copy)
            QVERIFY(
                TestSupport::writeAll(dir.path() + QStringLiteral("/GSDML/") + desoutter,
                                      TestSupport::readAll(TestSupport::dataPath(
                                          QStringLiteral("profinet/network_gsdml/") + desoutter))));
        QVERIFY(TestSupport::writeAll(dir.path() + QStringLiteral("/PROFINET_Master_Network.xml"),
                                      network(attributes)));
        // Product 27 is the PROFINET controller with the network editor.
        const CliRun r = runCli({"check", "--product", "27", dir.path()});
        if (message.isEmpty()) {
            QCOMPARE(r.exitCode, 0);
            // The newline right after the name shows that an OK line carries no message.
            QVERIFY2(r.out.contains("OK   PROFINET_Master_Network.xml\n"), qPrintable(r.out));
        } else {
            QCOMPARE(r.exitCode, 1);
            QVERIFY2(r.out.contains("FAIL PROFINET_Master_Network.xml: "), qPrintable(r.out));
            QVERIFY2(r.out.contains(message), qPrintable(r.out));
        }
    }

    // Products without the network editor do not look at the file.
    void otherProductsIgnoreIt()
    {
        QTemporaryDir dir;
        QVERIFY(TestSupport::writeAll(dir.path() + QStringLiteral("/PROFINET_Master_Network.xml"),
                                      "damaged"));
        // Even a damaged file is not read by product 222, so its name never appears.
        const CliRun r = runCli({"check", "--product", "222", dir.path()});
        QVERIFY(!r.out.contains("PROFINET_Master_Network.xml"));
    }
};

QTEST_GUILESS_MAIN(TestCheckProfinet)
#include "test_check_profinet.moc"
