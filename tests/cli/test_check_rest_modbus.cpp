/*
 * Tests configurator-cli check on the REST server rules file and the Modbus TCP master table. The
 * compiler's fixtures must be refused with the editors' row messages, and damaged files must fail
 * with the reader's reason. An empty folder shows which products list each file as not saved.
 * Files written through Save_HTTP_REST_Server and Save_ModbusTCPM_SetAccess must pass check, and
 * compile must turn them into httpServerConverter.json and bank2.bin.
 */
#include "cli_run.h"
#include "http_rest_server.h"
#include "language_table.h"
#include "modbus_tcp_master.h"
#include "test_support.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

// configurator-cli check on the REST server rules and the Modbus TCP master
// table; what it accepts, compile makes into the device files.
class TestCheckRestModbus : public QObject
{
    Q_OBJECT
private slots:
    void refusedAsTheEditorsRefuse();
    void damagedFilesFail_data();
    void damagedFilesFail();
    void onlyTheProductsWithTheEditor_data();
    void onlyTheProductsWithTheEditor();
    void savedByTheEditorsCheckedAndCompiled();
};

namespace {
// The compiler's fixtures: files made elsewhere that compile but that the
// editors would refuse.
void copyCompilerFixtures(const QString &folder)
{
    // Both are copied under the names check looks for in the project folder.
    QVERIFY(QFile::copy(TestSupport::dataPath("compiler/http_server/project/HTTP_REST_Server.xml"),
                        folder + "/HTTP_REST_Server.xml"));
    QVERIFY(
        QFile::copy(TestSupport::dataPath("compiler/banks/modbus_master/ModbusTCPM_SetAccess.xml"),
                    folder + "/ModbusTCPM_SetAccess.xml"));
}
} // namespace

void TestCheckRestModbus::refusedAsTheEditorsRefuse()
{
    QTemporaryDir dir;
    copyCompilerFixtures(dir.path());
    // Product 103 has both editors, so both files are checked and both fail.
    const CliRun r = runCli({"check", "--product", "103", dir.path()});
    QCOMPARE(r.exitCode, 1);
    // Row 5 has blanks around its endpoint; read row 3 has no port.
    QVERIFY2(r.out.contains("FAIL HTTP_REST_Server.xml: Error row 5!! Endpoints has invalid "
                            "character\n"),
             qPrintable(r.out));
    QVERIFY2(r.out.contains("FAIL ModbusTCPM_SetAccess.xml: Error row 3!! [Modbus Read] Port "
                            "must be between 0 and 65535\n"),
             qPrintable(r.out));
    QVERIFY2(r.err.contains("2 file(s) would be refused"), qPrintable(r.err));
}

void TestCheckRestModbus::damagedFilesFail_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("reason");
    // The rows cover a missing attribute, a file cut short (where only the file name is required
    // in the message) and a root element that belongs to another file.
    QTest::newRow("rule without method")
        << "HTTP_REST_Server.xml"
        << QByteArray("<HTTP_REST_Server><row Enable=\"N\" Endpoint=\"a\"/></HTTP_REST_Server>")
        << "Missing attribute \"Method\" in row 1";
    QTest::newRow("cut short") << "ModbusTCPM_SetAccess.xml"
                               << QByteArray("<PROFINET_Master_to_Modbus_TCP_Master><Modbus_Read>")
                               << "ModbusTCPM_SetAccess.xml";
    QTest::newRow("another file's root")
        << "ModbusTCPM_SetAccess.xml" << QByteArray("<BACnet_Slave/>")
        << "The root element is \"BACnet_Slave\"";
}

void TestCheckRestModbus::damagedFilesFail()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, content);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QVERIFY(TestSupport::writeAll(dir.filePath(file), content));
    const CliRun r = runCli({"check", "--product", "103", dir.path()});
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.out.contains("FAIL " + file + ": "), qPrintable(r.out));
    QVERIFY2(r.out.contains(reason), qPrintable(r.out));
}

void TestCheckRestModbus::onlyTheProductsWithTheEditor_data()
{
    QTest::addColumn<QString>("product");
    QTest::addColumn<bool>("rest");
    QTest::addColumn<bool>("modbus");
    // rest and modbus say whether an empty folder lists each file as "(not saved)".
    QTest::newRow("103") << "103" << true << true;
    QTest::newRow("101: serial Modbus master") << "101" << true << false;
    QTest::newRow("6: Modbus TCP master with a broker") << "6" << false << true;
    QTest::newRow("222") << "222" << false << false;
}

void TestCheckRestModbus::onlyTheProductsWithTheEditor()
{
    QFETCH(QString, product);
    QFETCH(bool, rest);
    QFETCH(bool, modbus);
    QTemporaryDir dir;
    const CliRun r = runCli({"check", "--product", product, dir.path()});
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.out.contains("HTTP_REST_Server.xml (not saved)"), rest);
    QCOMPARE(r.out.contains("ModbusTCPM_SetAccess.xml (not saved)"), modbus);
}

void TestCheckRestModbus::savedByTheEditorsCheckedAndCompiled()
{
    QTemporaryDir dir;
    const QString project = dir.path();
    // What a user enters: rules and requests with empty rows between them
    // and disabled ones.
    HttpRestServerRules rules;
    // Rule 2 is left without an endpoint and rule 1 is disabled. Rule 6 follows empty rows 4 and
    // 5, so the enabled rules with endpoints are 0, 3 and 6.
    const char *endpoints[] = {"api/a", "api/b", "", "api/c"};
    for (int i = 0; i < 4; ++i) {
        rules.table[i].fEndpoint = QLatin1String(endpoints[i]);
        rules.table[i].fMethod = QStringLiteral("GET");
        rules.table[i].fTemplate = QStringLiteral("$VALUE$");
    }
    rules.table[1].fEnable = QStringLiteral("N");
    rules.table[6] = rules.table[0];
    rules.table[6].fEndpoint = QStringLiteral("api/after/gap");
    QVERIFY(Save_HTTP_REST_Server(rules, project + "/HTTP_REST_Server.xml"));

    ModbusTcpMasterConfig config;
    for (int i = 0; i < 5; ++i) {
        // i from 0 to 2 fills read[0], read[2] and read[4]; i of 3 and 4 fills write[3] and
        // write[4]. The address is 127.0.0.(i+1) and the position is 4*i.
        TModbusRequest &r = i < 3 ? config.read[i * 2] : config.write[i];
        r.fIpAddress = QStringLiteral("127.0.0.%1").arg(i + 1);
        r.fPort = QStringLiteral("502");
        r.fSlaveId = QString::number(i + 1);
        r.fType = QStringLiteral("Holding Register");
        r.fAddress = QStringLiteral("0");
        r.fNPoint = QStringLiteral("2");
        r.fPollTime = QStringLiteral("100");
        r.fMaxError = QStringLiteral("0");
        r.fPosition = QString::number(4 * i);
    }
    config.read[2].fEnable = QStringLiteral("N");
    QVERIFY(Save_ModbusTCPM_SetAccess(config, project + "/ModbusTCPM_SetAccess.xml"));

    // Check must pass both saved files and exit 0 before compile runs on them.
    CliRun r = runCli({"check", "--product", "103", project});
    QVERIFY2(r.exitCode == 0, qPrintable(r.out + r.err));
    QVERIFY(r.out.contains("OK   HTTP_REST_Server.xml"));
    QVERIFY(r.out.contains("OK   ModbusTCPM_SetAccess.xml"));

    r = runCli({"compile", "--product", "103", project});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    // Three enabled rules, the one after the empty row included.
    const QByteArray json = TestSupport::readAll(project + "/bin/httpServerConverter.json");
    // Three "endpoint" keys for the three enabled rules with endpoints. The disabled api/b must be
    // absent, and api/after/gap, behind the empty rows, must be present.
    QCOMPARE(json.count("\"endpoint\""), 3);
    QVERIFY(json.contains("api\\/after\\/gap"));
    QVERIFY(!json.contains("api\\/b"));
    // Four enabled requests (two read, two write), then empty records.
    const QByteArray bank2 = TestSupport::readAll(project + "/bin/bank2.bin");
    // 32768 bytes are 1024 records of 32 bytes. A record counts when any of its bytes is not zero.
    QCOMPARE(bank2.size(), 32768);
    int records = 0;
    for (int i = 0; i < 1024; ++i)
        records += bank2.mid(32 * i, 32).count('\0') == 32 ? 0 : 1;
    QCOMPARE(records, 4);
    // The second compiled request is read row 5 (127.0.0.3, stored low
    // byte first).
    QCOMPARE(bank2.mid(32 + 16, 4), QByteArray("\x03\x00\x00\x7f", 4));
}

QTEST_MAIN(TestCheckRestModbus)
#include "test_check_rest_modbus.moc"
