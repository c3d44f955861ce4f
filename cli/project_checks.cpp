/*
 * Runs, on a project's saved files, the validation each table editor applies on OK, for the
 * editors the product has. A static list of FileCheck entries pairs a file's path in the Workspace
 * with a product test and a check function. runProjectChecks fills a Workspace from the project
 * folder and skips entries whose test fails. It marks a missing file NotSaved and otherwise turns
 * the check's message into Passed when empty or Refused when not. The CheckInput handed to each
 * check refers to runProjectChecks' locals, so it is valid only during that call.
 */
#include "project_checks.h"

#include "bacnet_slave_checks.h"
#include "http_rest_client.h"
#include "http_rest_client_checks.h"
#include "http_rest_server_checks.h"
#include "language_table.h"
#include "modbus_tcp_master_checks.h"
#include "mqtt_bridges_checks.h"
#include "mqtt_broker_editor.h"
#include "mqtt_set_topic_checks.h"
#include "par_gen.h"
#include "par_gen_saved_check.h"
#include "profinet_gsdml_folder.h"
#include "profinet_network_check.h"
#include "workspace.h"

#include <QFileInfo>

#include <functional>

namespace {

// What a check needs: the project's file paths, the product and the texts.
struct CheckInput {
    // References, not copies: a CheckInput must not outlive the Workspace, product and
    // LanguageTable it was built from.
    const Workspace &workspace;
    const ProductIdentity &product;
    const LanguageTable &language;
};

// One saved file and the validation its editor runs on OK. `check` returns
// the first failing message (a load error included), empty when the file
// passes.
struct FileCheck {
    // path reads the location from a Workspace on which Set_Files has run. runProjectChecks calls
    // applies first and calls check only when that file exists.
    std::function<QString(const Workspace &)> path;
    std::function<bool(const ProductIdentity &)> applies;
    std::function<QString(const QString &path, const CheckInput &)> check;
};

// A load failure returns the loader's error, so the file is Refused with that text instead of
// being validated. The product's type is passed to the loader.
QString checkParGen(const QString &path, const CheckInput &in)
{
    const ParGenLoadResult loaded = ParGenFile::load(path, in.product.type());
    if (!loaded.ok())
        return loaded.error;
    return ParGenValidation::checkSaved(loaded.values, in.language).message;
}

QString checkHttpRestClient(const QString &path, const CheckInput &in)
{
    const HttpRestClientLoad loaded = Load_HTTP_REST_Client_Configuration(path);
    if (!loaded.error.isEmpty())
        return loaded.error;
    return checkClientRules(loaded.config, in.language);
}

// Reads ParGen.xml from the workspace as well as the BACnet file, so the verdict can change when
// either file changes.
QString checkBacnetSlave(const QString &path, const CheckInput &in)
{
    // The object limit follows the description option of ParGen.xml.
    return BacnetSlaveChecks::checkBacnetSlaveFile(path, in.workspace.File_ParGen, in.language);
}

// Every editor's file, in the order of the main window's steps.
const QList<FileCheck> &fileChecks()
{
    // Built once, on first use, and shared by every call. No lambda captures anything, so the list
    // holds no per-project state; the project reaches a check only through its arguments.
    static const QList<FileCheck> checks{
        {[](const Workspace &w) { return w.File_ParGen; },
         [](const ProductIdentity &) { return true; }, checkParGen},
        {[](const Workspace &w) { return w.File_MQTTBroker; },
         [](const ProductIdentity &p) { return p.hasMqttEditors(); },
         [](const QString &path, const CheckInput &in) {
             return checkMqttBrokerFile(path, in.language);
         }},
        {[](const Workspace &w) { return w.File_MQTT_Set_Topic; },
         [](const ProductIdentity &p) { return p.hasMqttEditors(); },
         [](const QString &path, const CheckInput &in) {
             return checkMqttSetTopicFile(path, in.language);
         }},
        {[](const Workspace &w) { return w.File_MQTT_Bridges; },
         [](const ProductIdentity &p) { return p.hasMqttEditors(); },
         [](const QString &path, const CheckInput &in) {
             return checkMqttBridgesFile(path, in.language);
         }},
        {[](const Workspace &w) { return w.File_BACnet_Slave; },
         [](const ProductIdentity &p) { return p.hasBacnetSetAccess(); }, checkBacnetSlave},
        {[](const Workspace &w) { return w.File_HTTP_REST_Client; },
         [](const ProductIdentity &p) { return p.isRestClientFamily(); }, checkHttpRestClient},
        {[](const Workspace &w) { return w.File_ModbusTCPM_SetAccess; },
         [](const ProductIdentity &p) { return p.hasModbusSetAccess(); },
         [](const QString &path, const CheckInput &in) {
             return checkModbusTcpMasterFile(path, in.language);
         }},
        {[](const Workspace &w) { return w.File_HTTP_REST_Server; },
         [](const ProductIdentity &p) { return p.isRestServerFamily(); },
         [](const QString &path, const CheckInput &in) {
             return checkHttpRestServerFile(path, in.language);
         }},
        {[](const Workspace &w) { return w.File_PROFINET_Master_Network; },
         [](const ProductIdentity &p) { return p.hasProfinetNetwork(); },
         [](const QString &path, const CheckInput &in) {
             // The GSDML folder comes from the project folder, so the network is checked against
             // that project's own GSDML copies.
             return checkProfinetNetworkFile(
                 path, ProfinetGsdmlFolder::folder(in.workspace.Path_Project), in.language);
         }},
    };
    return checks;
}

} // namespace

QList<ProjectCheck> runProjectChecks(const ProductIdentity &product, const QString &projectDir)
{
    Workspace workspace;
    workspace.Path_Project = projectDir;
    workspace.Set_Files();
    const LanguageTable language;
    const CheckInput input{workspace, product, language};
    QList<ProjectCheck> results;
    // Results keep the list's order. An entry whose applies test fails gives no result at all, not
    // even NotSaved.
    for (const FileCheck &c : fileChecks()) {
        if (!c.applies(product))
            continue;
        ProjectCheck result;
        const QString path = c.path(workspace);
        result.name = QFileInfo(path).fileName();
        // The existence test here is why no check function ever sees a missing file. A file that
        // exists but cannot be read is left to the check's own load error, which makes it Refused.
        if (!QFileInfo::exists(path)) {
            result.state = ProjectCheck::NotSaved;
        } else {
            result.message = c.check(path, input);
            result.state = result.message.isEmpty() ? ProjectCheck::Passed : ProjectCheck::Refused;
        }
        results.append(result);
    }
    return results;
}
