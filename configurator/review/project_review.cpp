/*
 * Builds a review of a project by reading each file that the product has, at the path the
 * workspace holds for it, through the editors' own loaders. fileNames fixes which files are read
 * and in what order. build then dispatches ParGen.xml and the PROFINET network to their own
 * builders, and for each other file reads the parts that are not tables (bridges, REST clients,
 * the MQTT option) before every registry table bound to that file. Load errors go to the review's
 * problems, prefixed with the file name. pointFile can point one file's workspace path elsewhere
 * before build is called.
 */
#include "project_review.h"

#include "http_rest_client.h"
#include "mqtt_bridges.h"
#include "mqtt_set_topic.h"
#include "product_catalogue.h"
#include "profinet_gsdml_folder.h"
#include "review_tables.h"
#include "workspace.h"

#include <QFileInfo>

namespace {

const QString ParGenName = QStringLiteral("ParGen.xml");

// Booleans become text so that they compare as field values. Bridges use TRUE/FALSE, while REST
// clients and the MQTT option use Y/N.
QString trueFalse(bool on)
{
    return on ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
}

QString yesNo(bool on)
{
    return on ? QStringLiteral("Y") : QStringLiteral("N");
}

// The bridges themselves (their topics are a table of the registry).
ReviewSection bridges(const QString &path, QString *error)
{
    ReviewSection s;
    s.name = QStringLiteral("mqtt-bridges");
    const MqttBridgesLoad load = Load_MQTT_Bridges_Configuration(path);
    *error = load.error;
    for (const TBridge &b : load.config.Bridge_List) {
        // Bridges without an address are left out, so the numbers in "MQTT bridge N" count only
        // the kept ones. The section is not keyed, so bridges match by content and place.
        if (b.fAddress.trimmed().isEmpty())
            continue; // the file keeps no bridge without an address
        ReviewEntity e;
        e.name = QStringLiteral("MQTT bridge");
        e.numbered = true;
        e.fields = {{"Address", b.fAddress},
                    {"Port", b.fPort},
                    {"Version", b.fVersion},
                    {"CleanSession", trueFalse(b.fCleanSession)},
                    {"KeepAlive", b.fKeepAlive},
                    {"Retain", trueFalse(b.fRetain)},
                    {"Unsecure", trueFalse(b.fUnsecure)},
                    {"RemoteIDClient", b.fRemoteIDClient},
                    {"User", b.fUser},
                    {"Password", b.fPassword},
                    {"EnTLS", trueFalse(b.fEnTLS)},
                    {"CACert", b.fCACert},
                    {"ClientCert", b.fClientCert},
                    {"PrivateKey", b.fPrivateKey},
                    {"Mnemonic", b.fMnemonic}};
        s.entities.append(e);
    }
    return s;
}

// The REST clients themselves (their rules are tables of the registry).
ReviewSection restClients(const QString &path, QString *error)
{
    ReviewSection s;
    s.name = QStringLiteral("rest-clients");
    const HttpRestClientLoad load = Load_HTTP_REST_Client_Configuration(path);
    *error = load.error;
    for (const TClient &c : load.config.Clients_List) {
        ReviewEntity e;
        e.name = QStringLiteral("REST client");
        e.numbered = true;
        e.fields = {{"Enable", yesNo(c.FEnable)},        {"URL", c.FURL},
                    {"EnableTLS", yesNo(c.FEnableTLS)},  {"ServerCert", c.FServerCert},
                    {"ClientCert", c.FClientCert},       {"ClientKey", c.FClientKey},
                    {"ClientKeyPass", c.FClientKeyPass}, {"Mnemonic", c.FMnemonic}};
        s.entities.append(e);
    }
    return s;
}

// One keyed entity with a single unnamed field. A change therefore prints as "MQTT option Allow
// CR/LF: N → Y (Option_Allow_CR_LF)", and the entity is present even when the load reported an
// error.
ReviewSection mqttOptions(const QString &path, QString *error)
{
    ReviewSection s;
    s.name = QStringLiteral("mqtt-options");
    s.keyed = true;
    const MqttSetTopicLoad load = Load_MQTT_Set_Topic_Configuration(path);
    *error = load.error;
    ReviewEntity e;
    e.key = QStringLiteral("Option_Allow_CR_LF");
    e.ref = e.key;
    e.name = QStringLiteral("MQTT option Allow CR/LF");
    e.fields = {{QString(), yesNo(load.config.allowCrLf)}};
    s.entities.append(e);
    return s;
}

// The workspace's path of a project file, by the file's name.
QString *pathOf(Workspace &w, const QString &file)
{
    const QVector<QPair<QString, QString *>> paths{
        {ParGenName, &w.File_ParGen},
        {QStringLiteral("MQTTBroker.xml"), &w.File_MQTTBroker},
        {QStringLiteral("MQTT_Set_Topic.xml"), &w.File_MQTT_Set_Topic},
        {QStringLiteral("MQTT_Bridges.xml"), &w.File_MQTT_Bridges},
        {QStringLiteral("HTTP_REST_Server.xml"), &w.File_HTTP_REST_Server},
        {QStringLiteral("HTTP_REST_Client.xml"), &w.File_HTTP_REST_Client},
        {QStringLiteral("ModbusTCPM_SetAccess.xml"), &w.File_ModbusTCPM_SetAccess},
        {QStringLiteral("BACnet_Slave.xml"), &w.File_BACnet_Slave},
        {QStringLiteral("PROFINET_Master_Network.xml"), &w.File_PROFINET_Master_Network}};
    for (const auto &p : paths)
        if (p.first == file)
            return p.second;
    return nullptr;
}

// Copies the workspace to reuse the table above. An unknown name gives an empty path, which
// QFileInfo does not report as a file, so that file reads as not existing.
QString pathOf(const Workspace &w, const QString &file)
{
    Workspace copy = w;
    const QString *path = pathOf(copy, file);
    return path ? *path : QString();
}

} // namespace

namespace ProjectReviewBuilder {

QStringList fileNames(const ProductIdentity &product)
{
    // ParGen.xml is always listed first; the other files follow only when the product has the
    // matching editors.
    QStringList names{ParGenName};
    if (product.hasMqttEditors())
        names << QStringLiteral("MQTTBroker.xml") << QStringLiteral("MQTT_Set_Topic.xml")
              << QStringLiteral("MQTT_Bridges.xml");
    if (product.isRestServerFamily())
        names << QStringLiteral("HTTP_REST_Server.xml");
    if (product.isRestClientFamily())
        names << QStringLiteral("HTTP_REST_Client.xml");
    if (product.hasModbusSetAccess())
        names << QStringLiteral("ModbusTCPM_SetAccess.xml");
    if (product.hasBacnetSetAccess())
        names << QStringLiteral("BACnet_Slave.xml");
    if (product.hasProfinetNetwork())
        names << QStringLiteral("PROFINET_Master_Network.xml");
    return names;
}

bool pointFile(Workspace &workspace, const QString &name, const QString &path)
{
    QString *field = pathOf(workspace, name);
    if (!field)
        return false;
    *field = path;
    return true;
}

ProjectReview build(const Workspace &workspace, const ProductIdentity &product,
                    const LanguageTable &language, const QVector<CsvTableHandle> &tables,
                    const QString &onlyFile)
{
    ProjectReview review;
    for (const QString &name : fileNames(product)) {
        if (!onlyFile.isEmpty() && name != onlyFile)
            continue;
        const QString path = pathOf(workspace, name);
        ReviewFile file;
        file.name = name;
        file.exists = QFileInfo(path).isFile();
        QString error;
        // Prefixes the file name unless the error already starts with it, then clears the error so
        // that the next loader starts with an empty one.
        const auto note = [&review, &error, &name] {
            if (!error.isEmpty())
                review.problems.append(
                    error.startsWith(name) ? error : name + QStringLiteral(": ") + error);
            error.clear();
        };
        if (name == ParGenName) {
            bool exists = false;
            // The parameters builder's own existence flag is not used here; file.exists comes from
            // the isFile check above.
            file.sections.append(parameters(path, product.type(), language, &exists, &error));
            note();
        } else if (name == QLatin1String("PROFINET_Master_Network.xml")) {
            bool exists = false;
            // The PROFINET builder writes its problems and notes straight into the review, so no
            // note() call follows it.
            file.sections.append(
                profinetDevices(path, ProfinetGsdmlFolder::folder(workspace.Path_Project), &exists,
                                &review.problems, &review.notes));
        } else {
            if (name == QLatin1String("MQTT_Bridges.xml")) {
                file.sections.append(bridges(path, &error));
                note();
            } else if (name == QLatin1String("HTTP_REST_Client.xml")) {
                file.sections.append(restClients(path, &error));
                note();
            } else if (name == QLatin1String("MQTT_Set_Topic.xml")) {
                file.sections.append(mqttOptions(path, &error));
                note();
            }
            for (const CsvTableHandle &t : tables) {
                // Only tables bound to this file that can export CSV are read.
                if (ReviewTables::fileOf(t.name) != name || !t.exportCsv)
                    continue;
                const QByteArray csv = t.exportCsv(&error);
                ReviewSection section;
                section.name = t.name;
                // The CSV is parsed only when the export succeeded. The section is appended in
                // either case, so the table keeps its place in the file.
                if (error.isEmpty())
                    ReviewTables::section(t.name, t.title, csv, &section, &error);
                note();
                file.sections.append(section);
            }
        }
        review.files.append(file);
    }
    // Repeated lines from several loaders collapse to one, and the first occurrence keeps its
    // place.
    review.problems.removeDuplicates();
    return review;
}

} // namespace ProjectReviewBuilder
