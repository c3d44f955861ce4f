/*
 * Writes an Ethernet update job with UpdateJobWriter into a temporary application folder and reads
 * it back with UpdateJobReader, once per product type in the data rows. Each row gives the product
 * type, the project folder name, the IP address, the expected hardware name and the configuration
 * end points that come before network. After the title, identity fields and both operation lists
 * are compared with the expected values, UpdateJobWriter::operations must give the very lists the
 * reader returned.
 */
#include "product_catalogue.h"
#include "update_job_reader.h"
#include "update_job_writer.h"
#include "update_project_fixture.h"

#include <QTemporaryDir>
#include <QtTest>

// The configurator writes the update job, device_updater reads it: both in
// one program, so a name changed on one side only fails here.
class TestUpdateJobRoundTrip : public QObject
{
    Q_OBJECT
private slots:
    void updaterReadsWhatTheConfiguratorWrites_data();
    void updaterReadsWhatTheConfiguratorWrites();
};

namespace {
using Files = QList<QPair<QString, QString>>; // end point name, description
}
// Registering Files lets addColumn and QFETCH carry the list of pairs.
Q_DECLARE_METATYPE(Files)

void TestUpdateJobRoundTrip::updaterReadsWhatTheConfiguratorWrites_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("project");
    QTest::addColumn<QString>("ip");
    QTest::addColumn<QString>("hardwareName");
    QTest::addColumn<Files>("files"); // before network.json
    QTest::newRow("MQTT broker") << 9 << "Plant"
                                 << "127.0.0.9"
                                 << "GW009"
                                 << Files{{"mqttBroker", "MQTT Broker"},
                                          {"mqttClientConverter", "MQTT Client"}};
    QTest::newRow("REST server") << 103 << "Plant"
                                 << "127.0.0.103"
                                 << "GW103"
                                 << Files{{"httpServerConverter", "HTTP Server"},
                                          {"webserver", "webserver"}};
    // Ampersand, angle brackets and quotes in the folder name end up in every file path of the
    // job, which must still read back unchanged.
    QTest::newRow("REST client, marked-up folder name")
        << 222 << "A&B <\"x\">"
        << "127.0.0.1"
        << "GW222" << Files{{"httpClientConverter", "HTTP Client"}};
}

void TestUpdateJobRoundTrip::updaterReadsWhatTheConfiguratorWrites()
{
    QFETCH(int, type);
    QFETCH(QString, project);
    QFETCH(QString, ip);
    QFETCH(QString, hardwareName);
    QFETCH(Files, files);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString app = dir.filePath("app");
    const QString projectDir = app + QStringLiteral("/PROJECTS/") + project;
    UpdateFixture::writeImages(app);
    UpdateFixture::writeBanks(projectDir, true, false);
    const ProductIdentity product(type);
    // The writer takes every folder from these paths, and the reader is pointed at the same app
    // folder.
    const UpdateJobPaths paths = UpdateJobPaths::forFolders(app, projectDir);

    QString error;
    QVERIFY2(UpdateJobWriter::Compile_XML_Ethernet_Update_Sitara(product, paths, ip, &error),
             qPrintable(error));
    UpdateJob job;
    QVERIFY2(UpdateJobReader::read(UpdateJobReader::jobPath({"device_updater"}, app), job, &error),
             qPrintable(error));

    QVERIFY(job.hasTitle);
    // The type is padded to three digits: 9 gives "QX009", 103 gives "QX103".
    QCOMPARE(job.title,
             QStringLiteral("Velmor - QX%1 Ethernet Update").arg(type, 3, 10, QLatin1Char('0')));
    QCOMPARE(job.ipAddress, ip);
    QCOMPARE(job.softwareName, product.Software_Code());
    QCOMPARE(job.softwareVersion, product.Software_Version());
    QCOMPARE(job.hardwareName, hardwareName);

    const QString bin = projectDir + QStringLiteral("/bin/");
    // One microcontroller operation: upload Ethernet_Update.xml and follow its progress end point,
    // with no description.
    const OperationList microcontroller{{"/api/microcontrollers/0/updateFile",
                                         bin + "Ethernet_Update.xml",
                                         "/api/microcontrollers/0/updateFileProgress", ""}};
    OperationList configuration;
    // Network is always appended last, after the row's own end points.
    files.append(qMakePair(QStringLiteral("network"), QStringLiteral("Network")));
    for (const auto &f : files)
        configuration.append(
            {"/api/configuration/" + f.first, bin + f.first + ".json", "", f.second});
    QCOMPARE(job.operationsKinetis, microcontroller);
    QCOMPARE(job.operationsSitara, configuration);

    // The records the writer starts from are the ones the reader gives back.
    const UpdateJobWriter::Operations written = UpdateJobWriter::operations(product, paths);
    QCOMPARE(written.microcontroller, job.operationsKinetis);
    QCOMPARE(written.configuration, job.operationsSitara);
}

QTEST_GUILESS_MAIN(TestUpdateJobRoundTrip)
#include "test_update_job_round_trip.moc"
