// configurator-cli device-state: the model and firmware version a gateway
// reports, and (with --app-dir) whether the firmware cache holds a newer
// firmware for it, so a script can decide which gateways need an update.
#include "bounded_file.h"
#include "cli_command.h"
#include "cli_device_address.h"
#include "cli_support.h"
#include "device_access.h"
#include "firmware_cache.h"
#include "firmware_versions.h"
#include "sync_http_client.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

namespace {

const QString ipOption = QStringLiteral("ip");
const QString appDirOption = QStringLiteral("app-dir");
const QString jsonOption = QStringLiteral("json");

void declare(QCommandLineParser &parser)
{
    parser.addOption(QCommandLineOption(
        ipOption, QStringLiteral("The device's IPv4 address, and its HTTPS port when not 443."),
        QStringLiteral("ADDRESS[:PORT]")));
    parser.addOption(QCommandLineOption(
        appDirOption,
        QStringLiteral("Also tell whether the firmware cache holds a newer firmware."),
        QStringLiteral("DIR")));
    parser.addOption(QCommandLineOption(jsonOption, QStringLiteral("One JSON object on stdout.")));
}

// A JSON value as text (QJsonObject would sort the keys).
QByteArray encoded(const QJsonValue &value)
{
    // Wrapping the value in a one-element array lets QJsonDocument encode any value, including a
    // bare string or bool; the outer brackets are then cut off, so "abc" gives "\"abc\"" with its
    // quotes.
    const QByteArray array = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

// The newest firmware of the cache, and whether its file is there whole.
struct Cached {
    TFirmSitaraVersion newest;
    bool fileUsable = false;
};

Cached readCache()
{
    // Starts with no version and fileUsable false, which is what is returned when there is no
    // cache folder or the list cannot be read within maxListBytes.
    Cached cached;
    const QString folder = FirmwareCache::defaultFolder();
    QByteArray list;
    if (folder.isEmpty()
        || !BoundedFile::read(folder + QStringLiteral("versions.json"), FirmwareCache::maxListBytes,
                              &list, nullptr))
        return cached;
    cached.newest = FirmwareVersions::selectNewest(list);
    // Only the last path part of the listed name is used, so the file that gets checked always
    // lies directly in the cache folder.
    const QString name = QFileInfo(cached.newest.file_name).fileName();
    cached.fileUsable =
        !name.isEmpty() && FirmwareCache::matches(folder + name, cached.newest, nullptr);
    return cached;
}

int run(const QCommandLineParser &parser)
{
    // An absent --ip gives an empty value and is reported as a usage error, like an address that
    // fails the check.
    const QString device = parser.value(ipOption);
    if (device.isEmpty())
        return CliSupport::usage(parser, QStringLiteral("--ip ADDRESS[:PORT] is required"));
    QString problem;
    if (!CliDeviceAddress::check(device, &problem))
        return CliSupport::usage(parser, problem);
    if (!parser.positionalArguments().isEmpty())
        return CliSupport::usage(parser, QStringLiteral("no arguments expected"));
    const bool json = parser.isSet(jsonOption);

    SyncHttpClient client(DeviceAccess::httpTimeouts(UpdateTimings()));
    client.setBasicAuth(DeviceAccess::user, DeviceAccess::password);
    const HttpResult answer =
        client.get(DeviceAccess::deviceUrl(device, QStringLiteral("/api/state")));
    QString error;
    bool isObject = false;
    // The body is parsed even when the request failed; the transport error is tested first, so its
    // message wins over "not a JSON object".
    const QJsonObject state = FirmwareVersions::parseObject(answer.body, &isObject);
    if (!answer.ok())
        error = QStringLiteral("the device does not answer: %1").arg(answer.errorText);
    else if (!isObject)
        error = QStringLiteral("the device's state is not a JSON object");
    QTextStream out(stdout);
    if (!error.isEmpty()) {
        if (json) {
            QJsonObject o;
            o.insert(QStringLiteral("address"), device);
            o.insert(QStringLiteral("error"), error);
            out << QJsonDocument(o).toJson(QJsonDocument::Compact) << "\n";
            out.flush();
        }
        // In JSON mode the error object is already on stdout when this returns Failure, so a
        // script can read both the object and the exit code.
        return CliSupport::fail(QStringLiteral("%1: %2").arg(device, error));
    }

    // A missing or non-string "model" or "version" turns into an empty string rather than an
    // error.
    const QString model = state.value(QStringLiteral("model")).toString();
    const QString version = state.value(QStringLiteral("version")).toString();
    // In the order a reader expects them: address, model, version, cache.
    QList<QPair<QString, QJsonValue>> fields{
        {QStringLiteral("address"), device},
        {QStringLiteral("model"), model},
        {QStringLiteral("version"), version},
    };
    if (parser.isSet(appDirOption)) {
        const Cached cached = readCache();
        // A newer listed version whose file is missing or does not match still reports false.
        const bool newer =
            cached.fileUsable && FirmwareVersions::isNewer(cached.newest.version, version);
        fields.append({QStringLiteral("cached_version"), cached.newest.version});
        fields.append({QStringLiteral("cache_newer"), newer});
    }
    if (json) {
        // The object is built by hand so that the keys keep the order of fields; each field after
        // the first is preceded by a comma.
        QByteArray text = "{";
        for (int i = 0; i < fields.size(); ++i)
            text +=
                (i ? "," : "") + encoded(fields.at(i).first) + ':' + encoded(fields.at(i).second);
        out << text << "}\n";
    } else {
        // Bools print as yes or no, as in "cache_newer yes", and strings print as they are.
        for (const auto &f : fields)
            out << f.first << " "
                << (f.second.isBool() ? (f.second.toBool() ? "yes" : "no") : f.second.toString())
                << "\n";
    }
    return CliExit::Success;
}

const CliCommand reg({"device-state",
                      "Reads a gateway's model and firmware version (and, with --app-dir, "
                      "whether the cache holds a newer firmware).",
                      declare, run});

} // namespace
