// Steps of the update sequence that move files: firmware downloads into the
// cache, the microcontroller job, the main firmware, the reboot wait and the
// configuration files.
#include "update_thread.h"

#include "cache_file_writer.h"
#include "device_access.h"
#include "firmware_cache.h"
#include "status_update.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <cmath>

// A download written under a temporary name; the cached file is replaced
// only by commitDownload(), so a failed transfer never destroys it.
struct TUpdateThread::Download {
    // The cache file name, used again by commitDownload() for its log lines.
    QString fileName;
    // Null when the folder was unusable, the writer could not start or the transfer failed;
    // commitDownload() then does nothing.
    std::unique_ptr<CacheFileWriter> file;
    // Set only after the bytes passed every check in downloadToCache(); commitDownload() requires
    // it.
    bool complete = false;
};

// The list is fetched first and the firmware it names (Last_Firm_Ver) second. If the list is
// abandoned, the firmware is never requested. Neither file replaces its cached copy until both
// transfers have ended.
void TUpdateThread::downloadFirmware()
{
    // No expected size or checksum: downloadToCache() treats this download as a version list and
    // checks its kept bytes instead.
    Download list = downloadToCache(QStringLiteral("versions.json"), nullptr);
    if (abandoned())
        return;
    Download firmware = downloadToCache(Last_Firm_Ver.file_name, &Last_Firm_Ver);
    if (abandoned())
        return;
    // The cached list must never name a firmware file that is not there:
    // it is put in place only after the firmware itself.
    if (commitDownload(firmware))
        commitDownload(list);
}

// Returns a Download whose complete flag tells the caller whether it may be committed. A folder
// that is empty or cannot be created returns at once, with no writer, no log line and no failure
// recorded.
TUpdateThread::Download TUpdateThread::downloadToCache(const QString &fileName,
                                                       const TFirmSitaraVersion *expected)
{
    Download download;
    download.fileName = fileName;
    NameFileDownload = fileName;
    // OldIndexPerCent starts at -1, which differs from every percentage, so the first progress
    // callback is always shown.
    IndexPerCent = 0;
    OldIndexPerCent = -1;
    const QString folder = FirmwareCache::folderOrDefault(PathFirmwareSitara);
    // mkpath() is tried first; the existence check then tells whether the folder is usable at all.
    QDir().mkpath(folder);
    if (folder.isEmpty() || !QDir(folder).exists())
        return download;

    const QString prefix = QStringLiteral("Download file %1...").arg(fileName);
    // The step's name is the prefix without its "...", for example "Download file versions.json";
    // failed() and abandon() record it under that name.
    const QString step = prefix.chopped(3);
    newLine(prefix);
    download.file = std::make_unique<CacheFileWriter>(cacheFilePath(fileName));
    if (!download.file->start()) {
        rewrite(prefix + QStringLiteral("Failed [") + download.file->reason() + QLatin1Char(']'));
        download.file.reset();
        abandon(step);
        return download;
    }
    // For the firmware, verify() later checks the announced size and checksum. The writer is
    // capped at the announced size, or at maxFirmwareBytes when the announced size is negative.
    if (expected) {
        download.file->expect(expected->size, expected->sha256);
        download.file->limitTo(expected->size >= 0 ? expected->size
                                                   : FirmwareCache::maxFirmwareBytes);
    } else {
        // Up to maxListBytes are kept in memory so that versionListFault() can inspect them
        // through kept().
        download.file->keepBytes(FirmwareCache::maxListBytes); // the list is checked below
    }
    const auto progress = [&](qint64 received, qint64 total, bool chunked) {
        // A chunked answer or an unknown total gives no percentage, so nothing is shown.
        if (chunked || total <= 0)
            return;
        // Integer division truncates: 512 of 2048 bytes gives 25, and 100 is reached only when
        // received equals total.
        IndexPerCent = static_cast<int>(received * 100 / total);
        // The view is called only when the whole percentage changes, not on every chunk.
        if (IndexPerCent != OldIndexPerCent) {
            m_view.Diplay_TransferProgress(prefix + QString::number(IndexPerCent)
                                               + QLatin1Char('%'),
                                           Index_OutText, IndexPerCent);
            OldIndexPerCent = IndexPerCent;
        }
    };
    const HttpResult answer = server().download(
        DeviceAccess::downloadUrl(m_servers.download_host, fileName), *download.file, progress);
    if (answer.ok()) {
        // What arrived must be what was announced before it may be kept: the
        // file's own bytes (an encoded answer is not the firmware), the
        // firmware's size and checksum where the list gives them, the list a
        // list (never an empty or cut file in place of a good one).
        QString damage;
        // The checks run in order and the first one that fails names the damage. The encoding
        // check comes first because an encoded body cannot be compared with the announced bytes.
        if (!answer.contentEncoding.isEmpty() && answer.contentEncoding != "identity")
            damage = QStringLiteral("sent with Content-Encoding %1, not as the file itself")
                         .arg(QString::fromLatin1(answer.contentEncoding));
        else if (!download.file->verify())
            damage = download.file->reason();
        else if (expected && download.file->written() == 0)
            damage = QStringLiteral("empty file");
        else if (!expected)
            damage = FirmwareVersions::versionListFault(download.file->kept());
        // For a list, every damage except the encoding one is labelled as not being a version
        // list.
        if (!expected && !damage.isEmpty() && !damage.startsWith(QLatin1String("sent with")))
            damage.prepend(QStringLiteral("not a version list: "));
        // The writer stays alive inside the returned Download so that commitDownload() can still
        // put it in place.
        if (damage.isEmpty()) {
            rewrite(prefix + QStringLiteral("Finished"));
            download.complete = true;
            return download;
        }
        // Dropping the writer makes this Download impossible to commit.
        download.file.reset();
        rewrite(prefix + QStringLiteral("Failed [") + damage + QLatin1Char(']'));
        abandon(step);
        return download;
    }
    download.file.reset();
    // An HTTP status error is recorded as failed, so the sequence goes on. Any other kind of error
    // abandons it.
    if (answer.kind == HttpResult::Kind::HttpStatus) {
        rewrite(QStringLiteral("Read Last Version of Main Firmware...Failed [") + answer.errorText
                + QLatin1Char(']'));
        failed(step);
    } else {
        rewrite(prefix + QStringLiteral("Failed [") + answer.errorText + QLatin1Char(']'));
        abandon(step);
    }
    return download;
}

// An incomplete or dropped Download returns false without a log line. downloadFirmware() relies on
// that false to keep the list out of the cache when the firmware was not committed.
bool TUpdateThread::commitDownload(Download &download)
{
    if (!download.complete || !download.file)
        return false;
    // The "Deleting file" line is logged only when a file already sits at the writer's path, that
    // is, when the commit will replace it.
    if (QFileInfo::exists(download.file->path()))
        newLine(QStringLiteral("Deleting file... %1").arg(download.fileName));
    if (download.file->commit())
        return true;
    // A failed commit is recorded with failed(), not abandon(), so the sequence goes on.
    newLine(QStringLiteral("Download file %1...Failed [%2]")
                .arg(download.fileName, download.file->reason()));
    failed(QStringLiteral("Download file %1").arg(download.fileName));
    return false;
}

// The job's status endpoint starts being polled before the job is posted, so the poller watches
// while the post runs. waitMicrocontroller() later waits on the same m_completion event that the
// poller signals.
void TUpdateThread::updateMicrocontroller(const TOperation &operation)
{
    const QString prefix = QStringLiteral("Update Microcontroller...");
    newLine(prefix);
    QFile job(operation.fFileName);
    if (!QFileInfo(operation.fFileName).isFile()) {
        rewrite(prefix + QStringLiteral("File not Find"));
        failed(QStringLiteral("Update Microcontroller"));
        return;
    }
    // The event is reset before the poller starts, so a signal left over from an earlier run
    // cannot count as this job's completion.
    m_completion.reset();
    {
        // Held while the poller is created and started, because shutDown() stops it from another
        // thread.
        std::lock_guard<std::mutex> lock(m_pollerMutex);
        m_poller = std::make_unique<TStatusUpdate>(m_view, m_completion, m_timings);
        m_poller->Index_RichEdit = Index_OutText;
        m_poller->MessageStr = prefix;
        m_poller->EndPoint =
            DeviceAccess::deviceUrl(Ip_Device, operation.fEndPointStatus).toString();
        // Owned (and at the end deleted) by whoever owns this sequence.
        m_poller->moveToThread(thread());
        m_poller->start();
    }
    HttpResult answer;
    // If the job file cannot be opened, nothing is posted and its open error becomes the failure
    // reason.
    if (job.open(QIODevice::ReadOnly))
        answer = device().post(DeviceAccess::deviceUrl(Ip_Device, operation.fEndPoint), job,
                               QByteArrayLiteral("application/xml"));
    else
        answer.errorText = job.errorString();
    if (!answer.ok()) {
        // Say what happened: a refusal, a dropped connection and a silent
        // device are different faults for the user to chase.
        rewrite(prefix + QStringLiteral("Failed [") + answer.errorText + QLatin1Char(']'));
        abandon(QStringLiteral("Update Microcontroller"));
    }
}

// Waits in 50 ms slices, so an interruption request is seen within about 50 ms, for at most
// completionWaitMs in all.
void TUpdateThread::waitMicrocontroller()
{
    const QDeadlineTimer deadline(m_timings.completionWaitMs);
    bool flashed = false;
    // If the interruption check is true first, the wait is skipped and flashed stays false.
    while (!isInterruptionRequested() && !(flashed = m_completion.wait(50))
           && !deadline.hasExpired()) {
    }
    // When interrupted, the step leaves no line and records no failure.
    if (isInterruptionRequested())
        return;
    // On success the poller's "Update Microcontroller..." line is rewritten. On timeout a separate
    // line is added and the failure lets the sequence go on.
    if (flashed)
        rewrite(QStringLiteral("Update Microcontroller...Ok"));
    else {
        newLine(QStringLiteral("Error when try to update the Microcontroller"));
        failed(QStringLiteral("Update Microcontroller"));
    }
}

void TUpdateThread::uploadMainFirmware()
{
    const QString prefix = QStringLiteral("Update Main Firmware to device %1...").arg(Ip_Device);
    newLine(prefix);
    const QString path = cacheFilePath(Last_Firm_Ver.file_name);
    // A missing file and a file that does not match the list are both recorded with failed(), so
    // the sequence goes on.
    if (!QFileInfo(path).isFile()) {
        rewrite(QStringLiteral("Update Main Firmware to device %1...File Not Found (%2)")
                    .arg(Ip_Device, path));
        failed(prefix.chopped(3));
        return;
    }
    // A cached file that is not what the list announced never reaches the
    // device.
    QString damage;
    if (!FirmwareCache::matches(path, Last_Firm_Ver, &damage)) {
        rewrite(prefix + QStringLiteral("Failed [%1: %2]").arg(path, damage));
        failed(prefix.chopped(3));
        return;
    }
    // Reset so that the first percentage, even 0, is shown.
    OldIndexPerCent = -1;
    const auto progress = [&](qint64 sent, qint64 total) {
        if (total <= 0)
            return;
        // Nearest integer, halves to even (the default rounding mode).
        const int percent = static_cast<int>(std::nearbyint(double(sent) / double(total) * 100.0));
        // Only a larger percentage is shown, so the bar never moves back. For example, 1 of 3
        // bytes gives 33 and 2 of 3 gives 67.
        if (percent > OldIndexPerCent) {
            m_view.Diplay_TransferProgress(prefix + QString::number(percent) + QLatin1Char('%'),
                                           Index_OutText, percent);
            OldIndexPerCent = percent;
        }
    };
    // reportUpload() rewrites the line according to the result's kind and records any failure.
    reportUpload(prefix,
                 device().postFile(
                     DeviceAccess::deviceUrl(Ip_Device, QStringLiteral("/api/firmware/updateFile")),
                     QStringLiteral("firmware"), path, progress));
}

// Returns true only once an echo comes back with bytes. Returns false when a pause ends early (see
// pause()) or when the window passes without a reply.
bool TUpdateThread::waitReboot()
{
    if (!pause(m_timings.rebootDelayMs))
        return false;
    // Without a factory or transport, every attempt counts as -1, so the loop runs until
    // rebootWindowMs and then returns false.
    const std::unique_ptr<EchoTransport> ping = m_echoFactory ? m_echoFactory() : nullptr;
    const QString host = DeviceAccess::echoHost(Ip_Device);
    // Started after the initial reboot delay, so the window counts from the first echo attempt.
    QElapsedTimer sinceFirst; // monotonic: no wrap to handle
    sinceFirst.start();
    Ping_Res = 0;
    // At least one attempt is made. Each attempt waits up to rebootReplyTimeoutMs and is followed
    // by rebootPingPauseMs, even after a reply.
    do {
        const int bytes =
            ping ? ping->echo(host, DeviceAccess::echoPayload, m_timings.rebootReplyTimeoutMs) : -1;
        // Ping_Res is 1 for a reply with bytes, 2 for a zero-byte reply and 0 for anything
        // negative.
        Ping_Res = bytes > 0 ? 1 : (bytes == 0 ? 2 : 0);
        if (!pause(m_timings.rebootPingPauseMs))
            return false;
    } while (Ping_Res != 1 && sinceFirst.elapsed() < m_timings.rebootWindowMs);
    return Ping_Res == 1;
}

void TUpdateThread::uploadConfiguration(const TOperation &operation)
{
    const QString prefix = QStringLiteral("Update Configuration %1...").arg(operation.fDescription);
    newLine(prefix);
    if (!QFileInfo(operation.fFileName).isFile()) {
        rewrite(QStringLiteral("Update Configuration %1...File Not Found (%2)")
                    .arg(operation.fDescription, operation.fFileName));
        failed(prefix.chopped(3));
        return;
    }
    QFile file(operation.fFileName);
    // An unreadable file goes through reportUpload() like a failed upload, carrying the file's
    // error text.
    if (!file.open(QIODevice::ReadOnly)) {
        HttpResult unreadable;
        unreadable.errorText = file.errorString();
        reportUpload(prefix, unreadable);
        return;
    }
    reportUpload(prefix, device().post(DeviceAccess::deviceUrl(Ip_Device, operation.fEndPoint),
                                       file, QByteArrayLiteral("application/json")));
}

// Every result that is not ok is first recorded as failed, under the prefix without its "...". The
// switch then rewrites the line by kind, and an HTTP error also shows the answer's body.
void TUpdateThread::reportUpload(const QString &prefix, const HttpResult &result)
{
    if (!result.ok())
        failed(prefix.chopped(3));
    switch (result.kind) {
    case HttpResult::Kind::Success: rewrite(prefix + QStringLiteral("OK")); break;
    case HttpResult::Kind::HttpStatus:
        rewrite(prefix
                + QStringLiteral("HTTP Error: %1 (%2)")
                      .arg(result.errorText, QString::fromUtf8(result.body)));
        break;
    case HttpResult::Kind::Socket:
        rewrite(prefix + QStringLiteral("Socket Error: %1").arg(result.errorText));
        break;
    case HttpResult::Kind::Other:
        rewrite(prefix + QStringLiteral("General Errore: %1").arg(result.errorText));
        break;
    }
}
