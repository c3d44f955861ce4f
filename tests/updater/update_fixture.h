/*
 * Sets up one update run against local fake servers and keeps every input of TUpdateThread as a
 * public member, so a test edits them between construction and run(). The constructor starts the
 * three servers, points ServerSettings at them, shortens every timing, writes the job and
 * configuration files into a temporary bin folder and installs default handlers. Several handlers
 * read fixture fields when a request arrives, so changing deviceVersion, deviceModel, flashInfos,
 * firmware or chunkedFirmware after construction still takes effect. The upload handler ties the
 * reported version to the online list, which is why setOnlineList records the JSON besides serving
 * it. run() builds a new thread and waits for it.
 */
#pragma once

// One update against fake services on 127.0.0.1: a gateway (HTTPS), the
// maker's download server (HTTPS) and version service (plain HTTP), a
// scripted echo and a recording window, with every wait shortened. A test
// changes the defaults it cares about, then calls run().

#include "fake_http_server.h"
#include "recording_view.h"
#include "test_support.h"
#include "update_thread.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

class UpdateFixture
{
public:
    // Polled for flashing progress; gatewayCalls leaves these requests out so the call list stays
    // comparable.
    static constexpr const char *statusPath = "/api/microcontrollers/0/updateFileProgress";
    static constexpr const char *microPath = "/api/microcontrollers/0/updateFile";
    static constexpr const char *firmwarePath = "/api/firmware/updateFile";
    static constexpr const char *listPath = "/download/filefold/lin/gwfw-am335x/versions.json";
    static constexpr const char *versionQuery = "/home/download/GetversionSW.asp?nomesw=QX222";

    // The certificate goes to the two HTTPS servers only; the version service is plain HTTP.
    explicit UpdateFixture(const TestCertificate &tls)
        : gateway(tls)
        , downloads(tls)
        , echo(std::make_shared<EchoScript>())
    {
        gateway.start();
        downloads.start();
        versions.start();
        // Both folders end in '/', so file names are appended by plain concatenation.
        cacheFolder = dir.filePath(QStringLiteral("ProgramData/Velmor/SitaraFW/"));
        binFolder = dir.filePath(QStringLiteral("Project/bin/"));
        servers.download_host = downloads.hostAndPort();
        servers.version_host = versions.hostAndPort();
        servers.web_host = QStringLiteral("127.0.0.1");
        servers.internet_check_address = QStringLiteral("127.0.0.1");

        // Waits cut to milliseconds so a run ends far below run()'s 30 s default; connect and
        // inactivity timeouts stay at 10 s.
        timings.internetReplyTimeoutMs = 10;
        timings.completionWaitMs = 5000;
        timings.rebootDelayMs = 20;
        timings.rebootWindowMs = 300;
        timings.rebootReplyTimeoutMs = 10;
        timings.rebootPingPauseMs = 20;
        timings.configurationPauseMs = 10;
        timings.pollStartDelayMs = 10;
        timings.pollPauseMs = 10;
        timings.connectTimeoutMs = 10000;
        timings.inactivityTimeoutMs = 10000;
        timings.finishPauseMs = 0;
        timings.stateWindowMs = 2000;
        timings.statePauseMs = 20;

        // 256 KiB of a varying byte pattern rather than a constant, so misplaced bytes would show
        // up in a comparison.
        firmware = QByteArray(256 * 1024, '\0');
        for (int i = 0; i < firmware.size(); ++i)
            firmware[i] = char((i * 31) >> 3);
        microJob = "<Ethernet_Update><Version>1000</Version></Ethernet_Update>";
        TestSupport::writeAll(binFolder + "Ethernet_Update.xml", microJob);
        TestSupport::writeAll(binFolder + "httpClientConverter.json", "{\"client\":1}");
        TestSupport::writeAll(binFolder + "network.json", "{\"network\":1}");
        // One microcontroller operation: its POST path, the job file, and the status path polled
        // afterwards.
        kinetis.append({QString::fromLatin1(microPath), binFolder + "Ethernet_Update.xml",
                        QString::fromLatin1(statusPath), QString()});
        // Two configuration uploads with no status path; the description is what the outcome
        // reports.
        sitara.append({QStringLiteral("/api/configuration/httpClientConverter"),
                       binFolder + "httpClientConverter.json", QString(), "HTTP Client"});
        sitara.append({QStringLiteral("/api/configuration/network"), binFolder + "network.json",
                       QString(), "Network"});

        // The default download is served as octet-stream from the current firmware and
        // chunkedFirmware at request time.
        setOnlineList(list({{"gwfw-1.2.4.bin", "1.2.4"}}));
        downloads.answerWith("GET", "/download/filefold/lin/gwfw-am335x/gwfw-1.2.4.bin",
                             [this](const RecordedRequest &) {
                                 ScriptedResponse r = ScriptedResponse::json(firmware);
                                 r.contentType = "application/octet-stream";
                                 r.chunked = chunkedFirmware;
                                 return r;
                             });
        versions.answer("GET", versionQuery, ScriptedResponse::json("VER. 1.000"));
        gateway.answerWith("GET", "/api/state", [this](const RecordedRequest &) {
            return ScriptedResponse::json("{\"version\":\"" + deviceVersion.toUtf8()
                                          + "\",\"model\":\"" + deviceModel.toUtf8() + "\"}");
        });
        gateway.answerWith("POST", microPath, [this](const RecordedRequest &) {
            microcontrollerPosted = true;
            return ScriptedResponse::json("{}");
        });
        // "No info" until the job has arrived, then the flashing script; its
        // last text repeats.
        gateway.answerWith("GET", statusPath, [this](const RecordedRequest &) {
            if (!microcontrollerPosted || flashInfos.isEmpty())
                return info("No info");
            // takeFirst consumes the script, e.g. "Erasing", "Writing 40%", "Writing 40%", then
            // "Flash complete" from then on.
            return info(flashInfos.size() > 1 ? flashInfos.takeFirst() : flashInfos.first());
        });
        // The device comes back from its reboot with the firmware uploaded:
        // the version the online list gives for the file's name.
        gateway.answerWith("POST", firmwarePath, [this](const RecordedRequest &r) {
            // The uploaded file's name, looked up in the online list, becomes the version the
            // device reports.
            deviceVersion = listedVersion(r.body);
            return ScriptedResponse::json("{}");
        });
        gateway.answer("POST", "/api/configuration/httpClientConverter",
                       ScriptedResponse::json("{}"));
        gateway.answer("POST", "/api/configuration/network", ScriptedResponse::json("{}"));
    }

    // Skips the 10 characters of filename=" and reads up to the next quote; a name missing from
    // the list leaves the version unchanged.
    QString listedVersion(const QByteArray &multipart) const
    {
        const int at = multipart.indexOf("filename=\"") + 10;
        const QByteArray name = multipart.mid(at, multipart.indexOf('"', at) - at);
        const QJsonArray versions =
            QJsonDocument::fromJson(onlineList).object().value("versions").toArray();
        for (const QJsonValue &v : versions)
            if (v.toObject().value("file_name").toString().toUtf8() == name)
                return v.toObject().value("version").toString();
        return deviceVersion;
    }

    // The text goes in without escaping, so it must not contain quotes or backslashes.
    static ScriptedResponse info(const QByteArray &text)
    {
        return ScriptedResponse::json("{\"info\":\"" + text + "\"}");
    }

    // e.g. {{"a.bin","1.0"}} gives {"versions":[{"file_name":"a.bin","version":"1.0"}]}; a comma
    // precedes the second and later entries only.
    static QByteArray list(const QList<QPair<QByteArray, QByteArray>> &entries)
    {
        QByteArray json = "{\"versions\":[";
        for (int i = 0; i < entries.size(); ++i)
            json += QByteArray(i ? "," : "") + "{\"file_name\":\"" + entries[i].first
                    + "\",\"version\":\"" + entries[i].second + "\"}";
        return json + "]}";
    }

    // Use this rather than serving listPath directly, since listedVersion reads onlineList.
    void setOnlineList(const QByteArray &json)
    {
        onlineList = json;
        downloads.answer("GET", listPath, ScriptedResponse::json(json));
    }
    // Unlike the default download, no octet-stream content type is set.
    void serveFirmwareAs(const QByteArray &name)
    {
        downloads.answerWith("GET", "/download/filefold/lin/gwfw-am335x/" + name,
                             [this](const RecordedRequest &) {
                                 ScriptedResponse r = ScriptedResponse::json(firmware);
                                 r.chunked = chunkedFirmware;
                                 return r;
                             });
    }
    // Writes straight into the cache folder, as if an earlier run had filled it.
    void fillCache(const QByteArray &listJson, const QString &fileName, const QByteArray &bytes)
    {
        TestSupport::writeAll(cacheFolder + "versions.json", listJson);
        TestSupport::writeAll(cacheFolder + fileName, bytes);
    }

    // The gateway's address serves as the device address, both in Ip_Device and in the window
    // lines.
    QString device() const { return gateway.hostAndPort(); }

    // Runs the sequence to its end; false when it did not end in time.
    bool run(int timeoutMs = 30000)
    {
        // Each call replaces any earlier thread with a new one built from the current members.
        thread = std::make_unique<TUpdateThread>(
            view, [script = echo] { return std::make_unique<ScriptedEcho>(script); }, servers,
            timings, kinetis, sitara, completion);
        thread->Ip_Device = device();
        thread->PathFirmwareSitara = cacheFolder;
        thread->Soft_Name = QStringLiteral("QX222");
        thread->Version_Soft = QStringLiteral("1.000");
        thread->Hard_Name = hardName;
        // Lets a test change thread fields after the defaults are set and before it starts.
        if (beforeStart)
            beforeStart(*thread);
        thread->start();
        const QDeadlineTimer deadline(timeoutMs);
        // Keeps this thread's event loop running in 20 ms slices while waiting.
        while (!thread->isFinished() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // false after a timeout, with the thread possibly still running.
        return thread->isFinished();
    }

    // Gateway requests other than status polls, as "METHOD path".
    QList<QByteArray> gatewayCalls() const { return gateway.requestLines(statusPath); }
    QStringList cacheFiles() const
    {
        return QDir(cacheFolder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    QTemporaryDir dir;
    FakeHttpServer gateway;
    FakeHttpServer downloads;
    FakeHttpServer versions; // plain HTTP
    // Shared script; each factory call makes a new ScriptedEcho over this same script.
    std::shared_ptr<EchoScript> echo;
    RecordingView view;
    ManualResetEvent completion;
    OperationList kinetis;
    OperationList sitara;
    ServerSettings servers;
    UpdateTimings timings;
    QString cacheFolder;
    QString binFolder;
    QString hardName = QStringLiteral("GW222");
    QString deviceVersion = QStringLiteral("1.2.3");
    QString deviceModel = QStringLiteral("GW222-R58");
    QList<QByteArray> flashInfos{"Erasing", "Writing 40%", "Writing 40%", "Flash complete"};
    // Set by the microcontroller POST; until then status polls answer "No info".
    bool microcontrollerPosted = false;
    bool chunkedFirmware = false;
    QByteArray firmware;
    QByteArray microJob;
    QByteArray onlineList;
    // Called by run() only, just before start.
    std::function<void(TUpdateThread &)> beforeStart;
    // The last member, so it is destroyed first, before the view, servers and settings it was
    // built with.
    std::unique_ptr<TUpdateThread> thread;
};
