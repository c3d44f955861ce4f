// Steps of the update sequence that find out what to do: internet check,
// version lists, device state, download question, configurator version.
#include "update_thread.h"
#include "version_check.h"

#include "bounded_file.h"
#include "device_access.h"
#include "firmware_cache.h"

#include <QFile>
#include <QFileInfo>

// Makes a single echo to internet_check_address. It returns true only for a reply with bytes, and
// false when no factory or transport is there. Ping_Res uses the same codes as in waitReboot().
bool TUpdateThread::checkInternet()
{
    Ping_Res = 0;
    const std::unique_ptr<EchoTransport> PingGoogle = m_echoFactory ? m_echoFactory() : nullptr;
    if (PingGoogle) {
        const int bytes =
            PingGoogle->echo(m_servers.internet_check_address, DeviceAccess::echoPayload,
                             m_timings.internetReplyTimeoutMs);
        Ping_Res = bytes > 0 ? 1 : (bytes == 0 ? 2 : 0);
    }
    return Ping_Res == 1;
}

void TUpdateThread::readOnlineVersions()
{
    const QString prefix = QStringLiteral("Read Last Version of Main Firmware...");
    newLine(prefix);
    const HttpResult answer = server().get(
        DeviceAccess::downloadUrl(m_servers.download_host, QStringLiteral("versions.json")));
    if (answer.ok()) {
        // selectNewest() picks the entry that later steps download, compare and upload, and the
        // line ends with its version.
        Last_Firm_Ver = FirmwareVersions::selectNewest(answer.body);
        rewrite(prefix + Last_Firm_Ver.version);
        return;
    }
    // Cleared on failure so that later steps never act on a version from an earlier read.
    Last_Firm_Ver = TFirmSitaraVersion();
    rewrite(prefix + QStringLiteral("Failed [") + answer.errorText + QLatin1Char(']'));
    // The server answered with an error: the cache decides. No answer at all
    // (name, connection, TLS) ends the update.
    if (answer.kind != HttpResult::Kind::HttpStatus)
        abandon(QStringLiteral("Read Last Version of Main Firmware"));
}

// Reads the cached list, capped at maxListBytes. It returns false when the list is absent or
// unreadable; neither case records a failure.
bool TUpdateThread::readLocalVersions(TFirmSitaraVersion &into)
{
    const QString prefix = QStringLiteral("Read Last Version of Local Main Firmware...");
    newLine(prefix);
    const QString path = cacheFilePath(QStringLiteral("versions.json"));
    if (!QFileInfo::exists(path)) {
        rewrite(prefix + QStringLiteral("Not Present"));
        return false;
    }
    QByteArray bytes;
    QString reason;
    if (!BoundedFile::read(path, FirmwareCache::maxListBytes, &bytes, &reason)) {
        rewrite(prefix + QStringLiteral("Failed [") + reason + QLatin1Char(']'));
        return false;
    }
    into = FirmwareVersions::selectNewest(bytes);
    rewrite(prefix + into.version);
    return true;
}

// Returns false only when the request fails, which abandons the sequence. A body that is not a
// JSON object returns true with an empty version and model, and leaves m_deviceVersion and
// m_deviceModel as they were.
bool TUpdateThread::readDeviceState(QString &version, QString &model)
{
    const QString prefix =
        QStringLiteral("Read Version of Main Firmware from device %1...").arg(Ip_Device);
    newLine(prefix);
    const HttpResult answer =
        device().get(DeviceAccess::deviceUrl(Ip_Device, QStringLiteral("/api/state")));
    if (!answer.ok()) {
        rewrite(prefix + QStringLiteral("Failed [Timeout]"));
        abandon(QStringLiteral("Read Version of Main Firmware from device %1").arg(Ip_Device));
        return false;
    }
    bool isObject = false;
    const QJsonObject state = FirmwareVersions::parseObject(answer.body, &isObject);
    if (!isObject) {
        rewrite(prefix + QStringLiteral("Unable to Read"));
        version.clear();
        model.clear();
        return true;
    }
    version = state.value(QStringLiteral("version")).toString();
    model = state.value(QStringLiteral("model")).toString();
    m_deviceVersion = version;
    m_deviceModel = model;
    rewrite(prefix + version);
    return true;
}

// Chooses the next step itself. A model mismatch ends the update. A device that is not behind, a
// newer firmware with no internet, or a cache that already holds the newest file all go to
// StartUploads. Only a newer firmware that must be fetched goes to AskForDownload.
void TUpdateThread::checkDeviceAndVersions()
{
    QString version;
    QString model;
    if (!readDeviceState(version, model))
        return;
    // A base model in the job ("GW222") matches every variant of it.
    if (!model.contains(Hard_Name)) {
        newLine(QStringLiteral("Aborting Update, Device Model is not Equal (Hardware Quillon : "
                               "%1, Device Model : %2")
                    .arg(Hard_Name, model));
        end();
        return;
    }
    if (!FirmwareVersions::isNewer(Last_Firm_Ver.version, version)) {
        m_step = Step::StartUploads;
        return;
    }
    // Set before the internet check, so that without internet the uploads still try the cached
    // firmware.
    Need_Update_Firmware_Sitara = true;
    if (!Int_Con) {
        m_step = Step::StartUploads; // the cached file is what there is
        return;
    }
    // The cache already holds the newest firmware when its list names that
    // version and the file is really there.
    TFirmSitaraVersion local;
    // cachedFileMatches() runs only when the cached list names the same version as the online
    // list.
    if (readLocalVersions(local) && local.version.trimmed() == Last_Firm_Ver.version.trimmed()
        && cachedFileMatches(local)) {
        m_step = Step::StartUploads;
        return;
    }
    m_step = Step::AskForDownload;
}

// The cached firmware is whole: of the size and checksum that the cached
// list and the online list give for it (where they give them).
bool TUpdateThread::cachedFileMatches(const TFirmSitaraVersion &local) const
{
    const QString path = cacheFilePath(Last_Firm_Ver.file_name);
    if (!FirmwareCache::matches(path, local, nullptr))
        return false;
    // When both lists give the same size and checksum, a second check would only repeat the first.
    // Otherwise the file must also match the online values.
    const bool sameChecks =
        local.size == Last_Firm_Ver.size && local.sha256 == Last_Firm_Ver.sha256;
    return sameChecks || FirmwareCache::matches(path, Last_Firm_Ver, nullptr);
}

void TUpdateThread::askForDownload()
{
    switch (m_view.Ask_User_Confirmation(QStringLiteral(
        "A New Main Firmware Version is Available. Do you Want to Download it (About 100Mb)?"))) {
    // Yes goes on to the configurator check, No keeps the device's firmware and goes straight to
    // the uploads, and Cancel ends the update.
    case UpdateView::Answer::Yes: m_step = Step::CheckSoftwareVersion; break;
    case UpdateView::Answer::No:
        newLine(QStringLiteral("Aborting Download New Version of Main Firmware"));
        Need_Update_Firmware_Sitara = false;
        m_step = Step::StartUploads;
        break;
    case UpdateView::Answer::Cancel:
        newLine(QStringLiteral("Aborting Update"));
        end();
        break;
    }
}

// Returns false when the request fails, which also abandons the sequence, or when the server's
// version is higher than Version_Soft. An empty answer, "VER. 0.000" or an unparsable number on
// either side is reported as not available and returns true.
bool TUpdateThread::checkSoftwareVersion()
{
    const QString prefix = QStringLiteral("Check Software Version %1...").arg(Soft_Name);
    newLine(prefix);
    const HttpResult answer =
        server().get(VersionCheck::requestUrl(m_servers.version_host, Soft_Name));
    if (!answer.ok()) {
        rewrite(prefix + QStringLiteral("Failed"));
        abandon(QStringLiteral("Check Software Version %1").arg(Soft_Name));
        return false;
    }
    // Upper-casing and trimming let the sentinel comparison and Conv_Version() see one spelling.
    const QString text = FirmwareVersions::decodeText(answer.body).toUpper().trimmed();
    const QString notAvailable = prefix + QStringLiteral(" Not Available");
    if (text.isEmpty() || text == QLatin1String("VER. 0.000")) {
        rewrite(notAvailable);
        return true;
    }
    const int serverNumber = VersionCheck::Conv_Version(text);
    const int localNumber = VersionCheck::Conv_Version(Version_Soft.trimmed());
    if (serverNumber == -1 || localNumber == -1) {
        rewrite(notAvailable);
        return true;
    }
    if (serverNumber > localNumber) {
        rewrite(prefix + QStringLiteral(" Not Last Version Installed"));
        return false;
    }
    rewrite(prefix + QStringLiteral(" Last Version Already Available"));
    return true;
}
