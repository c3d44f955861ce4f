/*
 * Table-driven QtTest checks of the update building blocks: firmware version comparison,
 * newest-entry selection from JSON lists, VersionCheck's number conversion, UpdateJobReader on two
 * XML job files and its default path, UpdateLog's line indexing, clampProgress, ManualResetEvent
 * across threads, and FirmwareCache folder rules driven by PROGRAMDATA. Each _data slot's rows
 * reach the slot of the same stem through QFETCH.
 */
#include "firmware_cache.h"
#include "firmware_versions.h"
#include "manual_reset_event.h"
#include "test_support.h"
#include "update_job_reader.h"
#include "update_log.h"
#include "version_check.h"

#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <memory>

// Version rules, version lists, the job reader, the log-line rule and the
// completion event: the pieces the update sequence is built from.
class TestUpdatePrimitives : public QObject
{
    Q_OBJECT

private slots:
    // Parts are compared left to right as three dot-separated integers. A suffix after the patch
    // is ignored and blanks are trimmed. Too few parts, letters, a minus sign or a part that
    // overflows int makes the version unreadable, and then isNewer is false.
    void versionComparison_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("newer");
        QTest::newRow("patch 10 vs 9") << "1.2.10"
                                       << "1.2.9" << true;
        QTest::newRow("patch 9 vs 10") << "1.2.9"
                                       << "1.2.10" << false;
        QTest::newRow("equal") << "1.2.3"
                               << "1.2.3" << false;
        QTest::newRow("minor wins over patch") << "1.3.0"
                                               << "1.2.99" << true;
        QTest::newRow("major") << "2.0.0"
                               << "1.65535.65535" << true;
        // 2.0.0 and 2.0.0-rc compare equal, so neither is newer.
        QTest::newRow("suffix ignored") << "2.0.0"
                                        << "2.0.0-rc" << false;
        QTest::newRow("suffix ignored other way") << "2.0.1-rc"
                                                  << "2.0.0" << true;
        QTest::newRow("blanks trimmed") << " 1 . 2 . 4 "
                                        << "1.2.3" << true;
        QTest::newRow("one dot") << "1.3"
                                 << "1.2.3" << false;
        QTest::newRow("letters") << "1.x.3"
                                 << "1.0.0" << false;
        QTest::newRow("other malformed") << "9.9.9"
                                         << "abc" << false;
        QTest::newRow("negative") << "1.-2.3"
                                  << "0.0.0" << false;
        QTest::newRow("empty") << ""
                               << "" << false;
        // Compared part by part: a wide minor does not spill into the major.
        QTest::newRow("wide minor") << "1.65536.0"
                                    << "2.0.0" << false;
        QTest::newRow("wider minor") << "1.65537.0"
                                     << "2.0.0" << false;
        // A major of 2147483647 is still in range, and it wins even with a minor of 65536.
        QTest::newRow("largest int major") << "2147483647.65536.0"
                                           << "1.2.3" << true;
        QTest::newRow("older than the largest") << "1.2.3"
                                                << "2147483647.65536.0" << false;
        // A part that does not fit is an unreadable version, either side.
        QTest::newRow("major past int") << "2147483648.0.0"
                                        << "1.0.0" << false;
        QTest::newRow("device major past int") << "1.0.0"
                                               << "99999999999999999999.0.0" << false;
        // 4294967296 does not fit an int, so the whole version is unreadable and is not newer.
        QTest::newRow("patch past int") << "1.0.4294967296"
                                        << "1.0.0" << false;
    }
    void versionComparison()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, newer);
        QCOMPARE(FirmwareVersions::isNewer(a, b), newer);
    }

    // Each row gives a version-list document and the entry selectNewest must pick. A later entry
    // wins only when it is strictly newer, so equal or unreadable versions keep the earlier entry.
    // Entries without file_name are passed over, and documents that are not an object yield empty
    // fields.
    void newestEntry_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("version");
        QTest::newRow("1.2.10 before 1.2.9")
            << QByteArray(R"({"versions":[{"file_name":"a.bin","version":"1.2.10"},)"
                          R"({"file_name":"b.bin","version":"1.2.9"}]})")
            << "a.bin"
            << "1.2.10";
        QTest::newRow("1.2.9 before 1.2.10")
            << QByteArray(R"({"versions":[{"file_name":"b.bin","version":"1.2.9"},)"
                          R"({"file_name":"a.bin","version":"1.2.10"}]})")
            << "a.bin"
            << "1.2.10";
        QTest::newRow("2.0.0-rc before 2.0.0 keeps the first")
            << QByteArray(R"({"versions":[{"file_name":"rc.bin","version":"2.0.0-rc"},)"
                          R"({"file_name":"final.bin","version":"2.0.0"}]})")
            << "rc.bin"
            << "2.0.0-rc";
        QTest::newRow("entry without name is skipped") << QByteArray(
            R"({"versions":[{"version":"9.9.9"},{"file_name":"x.bin","version":"1.0.0"}]})")
                                                       << "x.bin"
                                                       << "1.0.0";
        QTest::newRow("malformed later version never wins")
            << QByteArray(R"({"versions":[{"file_name":"x.bin","version":"1.0.0"},)"
                          R"({"file_name":"y.bin","version":"beta"}]})")
            << "x.bin"
            << "1.0.0";
        QTest::newRow("not an object") << QByteArray("[1,2]") << ""
                                       << "";
        QTest::newRow("not json") << QByteArray("<html>") << ""
                                  << "";
        // A UTF-8 byte-order mark before the object must not stop the parse.
        QTest::newRow("utf-8 bom") << QByteArray(
            "\xEF\xBB\xBF{\"versions\":[{\"file_name\":\"u.bin\",\"version\":\"3.0.0\"}]}")
                                   << "u.bin"
                                   << "3.0.0";
        // The same kind of list sent as UTF-16LE: the two BOM bytes, then the string's UTF-16 code
        // units at two bytes each.
        const QString wide =
            QStringLiteral(R"({"versions":[{"file_name":"w.bin","version":"4.0.0"}]})");
        QTest::newRow("utf-16le bom")
            << QByteArray("\xFF\xFE", 2)
                   + QByteArray(reinterpret_cast<const char *>(wide.utf16()), wide.size() * 2)
            << "w.bin"
            << "4.0.0";
    }
    // The chosen entry keeps its numeric size and its sha256, trimmed and lowercased, so " AB12 "
    // becomes "ab12". A size given as a string reads as -1, and a missing sha256 reads as empty.
    // isVersionList accepts an object whose versions value is an array, even an empty one.
    void newestEntryCarriesItsChecks()
    {
        const TFirmSitaraVersion newest = FirmwareVersions::selectNewest(
            R"({"versions":[{"file_name":"a.bin","version":"1.0.0","size":5,"sha256":" AB12 "},)"
            R"({"file_name":"b.bin","version":"0.9.0","size":7}]})");
        QCOMPARE(newest.file_name, QStringLiteral("a.bin"));
        QCOMPARE(newest.size, qint64(5));
        QCOMPARE(newest.sha256, QByteArray("ab12"));
        const TFirmSitaraVersion plain = FirmwareVersions::selectNewest(
            R"({"versions":[{"file_name":"a.bin","version":"1.0.0","size":"5"}]})");
        QCOMPARE(plain.size, qint64(-1));
        QVERIFY(plain.sha256.isEmpty());
        QVERIFY(FirmwareVersions::isVersionList(R"({"versions":[]})"));
        QVERIFY(!FirmwareVersions::isVersionList(""));
        QVERIFY(!FirmwareVersions::isVersionList(R"({"versions":{}})"));
    }

    void newestEntry()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, fileName);
        QFETCH(QString, version);
        const TFirmSitaraVersion newest = FirmwareVersions::selectNewest(json);
        QCOMPARE(newest.file_name, fileName);
        QCOMPARE(newest.version, version);
    }

    // Conv_Version takes one digit, a dot and three digits, with or without the "VER. " prefix,
    // and joins the digits, so 1.234 gives 1234. Shorter or non-digit text gives -1.
    void softwareVersionNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("number");
        QTest::newRow("server answer") << "VER. 1.234" << 1234;
        QTest::newRow("local version") << "1.000" << 1000;
        QTest::newRow("zero") << "VER. 0.000" << 0;
        QTest::newRow("too short") << "VER. 1.2" << -1;
        QTest::newRow("letters") << "VER. A.BCD" << -1;
        QTest::newRow("empty") << "" << -1;
    }
    void softwareVersionNumber()
    {
        QFETCH(QString, text);
        QFETCH(int, number);
        QCOMPARE(VersionCheck::Conv_Version(text), number);
    }

    // Reads the sample job from the test data folder and checks every field. The one
    // operationsKinetis entry has an empty description. Of the two operationsSitara entries, the
    // second has no status end point.
    void jobReaderTakesEveryValue()
    {
        UpdateJob job;
        QVERIFY(UpdateJobReader::read(TestSupport::dataPath("updater/Ethernet_Update_Sitara.xml"),
                                      job));
        QVERIFY(job.hasTitle);
        QCOMPARE(job.title, QStringLiteral("Velmor - QX222 Ethernet Update"));
        QCOMPARE(job.ipAddress, QStringLiteral("192.168.2.205"));
        QCOMPARE(job.pathFirmwareSitara, QStringLiteral("/var/lib/Velmor/SitaraFW/"));
        QCOMPARE(job.softwareName, QStringLiteral("QX222"));
        QCOMPARE(job.softwareVersion, QStringLiteral("1.000"));
        QCOMPARE(job.hardwareName, QStringLiteral("GW222-R58-VPN"));
        QCOMPARE(job.operationsKinetis.size(), 1);
        const TOperation &uc = job.operationsKinetis[0];
        QCOMPARE(uc.fEndPoint, QStringLiteral("/api/microcontrollers/0/updateFile"));
        QCOMPARE(uc.fFileName, QStringLiteral("/home/u/Projects/P1/bin/Ethernet_Update.xml"));
        QCOMPARE(uc.fEndPointStatus, QStringLiteral("/api/microcontrollers/0/updateFileProgress"));
        QCOMPARE(uc.fDescription, QString());
        QCOMPARE(job.operationsSitara.size(), 2);
        QCOMPARE(job.operationsSitara[0].fDescription, QStringLiteral("HTTP Client"));
        QCOMPARE(job.operationsSitara[0].fEndPoint,
                 QStringLiteral("/api/configuration/httpClientConverter"));
        QCOMPARE(job.operationsSitara[1].fFileName,
                 QStringLiteral("/home/u/Projects/P1/bin/network.json"));
        QCOMPARE(job.operationsSitara[1].fEndPointStatus, QString());
    }

    // Elements may come in any order. Without a title, hasTitle is false, and a missing path or
    // configuration stays empty. The address is kept exactly as written, blanks and leading zero
    // included.
    void jobReaderAnyOrderNoTitleNoConfiguration()
    {
        UpdateJob job;
        QVERIFY(UpdateJobReader::read(TestSupport::dataPath("updater/job_reordered_no_title.xml"),
                                      job));
        QVERIFY(!job.hasTitle);
        QCOMPARE(job.ipAddress, QStringLiteral("010. 1.2.3")); // taken as it stands
        QCOMPARE(job.pathFirmwareSitara, QString());
        QCOMPARE(job.hardwareName, QStringLiteral("GW222"));
        QVERIFY(job.operationsSitara.isEmpty());
        QCOMPARE(job.operationsKinetis.size(), 1);
        QCOMPARE(job.operationsKinetis[0].fEndPoint, QStringLiteral("/e"));
        QCOMPARE(job.operationsKinetis[0].fDescription, QStringLiteral("uC"));
    }

    // A file that does not exist makes read return false.
    void jobReaderMissingFile()
    {
        UpdateJob job;
        QVERIFY(
            !UpdateJobReader::read(QStringLiteral("/nonexistent/Ethernet_Update_Sitara.xml"), job));
    }

    // With only the program name, the default folder plus Ethernet_Update_Sitara.xml is used.
    // Otherwise the first argument is the path and later arguments are ignored.
    void jobPathFromCommandLine()
    {
        QCOMPARE(UpdateJobReader::jobPath({"device_updater"}, "/opt/velmor/"),
                 QStringLiteral("/opt/velmor/Ethernet_Update_Sitara.xml"));
        QCOMPARE(UpdateJobReader::jobPath({"device_updater", "/tmp/job.xml", "x"}, "/opt/velmor/"),
                 QStringLiteral("/tmp/job.xml"));
    }

    // update with -1 appends a line and returns its index, and an existing index rewrites that
    // line and returns it. An index past the end (2 here, with two lines) or below -1 changes
    // nothing and returns 0. Only accepted calls are echoed to the callback, once each.
    void logLineRule()
    {
        QStringList echoed;
        UpdateLog log([&echoed](const QString &line) { echoed.append(line); });
        QCOMPARE(log.update("first", -1), 0);
        QCOMPARE(log.update("second", -1), 1);
        QCOMPARE(log.update("first...OK", 0), 0);
        QCOMPARE(log.update("ignored", 2), 0);
        QCOMPARE(log.update("ignored", -2), 0);
        QCOMPARE(log.lines(), QStringList({"first...OK", "second"}));
        QCOMPARE(echoed, QStringList({"first", "second", "first...OK"}));
        // clampProgress keeps values within 0 to 100: -5 becomes 0, 57 stays, and 140 becomes 100.
        QCOMPARE(clampProgress(-5), 0);
        QCOMPARE(clampProgress(57), 57);
        QCOMPARE(clampProgress(140), 100);
    }

    // While unset, wait returns false at its time-out. A second thread sets the event after 50 ms,
    // which wakes a waiter allowed 5 s. Once set, the event stays set until reset.
    void manualResetEvent()
    {
        ManualResetEvent event;
        QVERIFY(!event.isSet());
        QVERIFY(!event.wait(20));
        // The lambda captures the event by reference, so the thread is joined with wait before the
        // event goes out of scope.
        std::unique_ptr<QThread> setter(QThread::create([&event] {
            QThread::msleep(50);
            event.set();
        }));
        setter->start();
        QVERIFY(event.wait(5000));
        QVERIFY(event.wait(0)); // stays set
        event.reset();
        QVERIFY(!event.isSet());
        setter->wait();
    }

    // defaultFolder is built from PROGRAMDATA when it is set. folderOrDefault falls back to that
    // folder for an empty argument and adds a trailing slash only when one is missing. After the
    // variable is unset, the default still ends in the same subfolder.
    void cacheFolder()
    {
        QTemporaryDir dir;
        // The variable is process-wide, so it is unset before the test returns.
        qputenv("PROGRAMDATA", dir.path().toUtf8());
        QCOMPARE(FirmwareCache::defaultFolder(), dir.path() + QStringLiteral("/Velmor/SitaraFW/"));
        QCOMPARE(FirmwareCache::folderOrDefault(QString()), FirmwareCache::defaultFolder());
        QCOMPARE(FirmwareCache::folderOrDefault(QStringLiteral("/x/y")), QStringLiteral("/x/y/"));
        QCOMPARE(FirmwareCache::folderOrDefault(QStringLiteral("/x/y/")), QStringLiteral("/x/y/"));
        qunsetenv("PROGRAMDATA");
        QVERIFY(FirmwareCache::defaultFolder().endsWith(QStringLiteral("/Velmor/SitaraFW/")));
    }
};

// Creates the application object and runs each private slot in declaration order.
QTEST_MAIN(TestUpdatePrimitives)
#include "test_update_primitives.moc"
