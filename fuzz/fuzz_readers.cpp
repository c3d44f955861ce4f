/*
 * Maps reader names to small wrappers that feed one fuzz input to one of the programs' file
 * readers and discard whatever the reader returns. Most wrappers first write the input with
 * FuzzInput::asFile under the file name the reader expects, because those readers take a path.
 * gsdml and compileXml hand over the bytes directly. The entries table is the only registry, and
 * find and names both walk it in its order. Only compileXml judges a result itself: it aborts when
 * its two XML readers disagree.
 */
#include "fuzz_readers.h"

#include "fuzz_input_file.h"

#include "bacnet_slave.h"
#include "gsdml_document.h"
#include "http_rest_client.h"
#include "http_rest_server.h"
#include "language_table.h"
#include "modbus_tcp_master.h"
#include "mqtt_bridges.h"
#include "mqtt_broker.h"
#include "mqtt_set_topic.h"
#include "par_gen.h"
#include "product_catalogue.h"
#include "workspace.h"
#include "xml_tree.h"

#include <QFileInfo>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

void parGen(const QByteArray &input)
{
    // The file is read once; only the per-type step below is repeated.
    const ParGenTexts texts = ParGenFile::readTexts(FuzzInput::asFile(input, "ParGen.xml"));
    // One type per compile path keeps a run short; the file itself is read
    // the same way for every type.
    bool seen[4] = {};
    for (const ProductEntry *e = ProductIdentity::catalogueBegin();
         e != ProductIdentity::catalogueEnd(); ++e) {
        // Indexed by the entry's compile path value.
        bool &pathSeen = seen[static_cast<int>(e->compile)];
        if (!pathSeen)
            ParGenFile::fromTexts(texts, e->id);
        // Set after the call, so only the first entry of each compile path is built. For catalogue
        // paths 0, 0, 1, fromTexts runs for the first and third entries only.
        pathSeen = true;
    }
}

void mqttBroker(const QByteArray &input)
{
    Load_MQTT_Broker_Configuration(FuzzInput::asFile(input, "MQTTBroker.xml"));
}

void mqttSetTopic(const QByteArray &input)
{
    Load_MQTT_Set_Topic_Configuration(FuzzInput::asFile(input, "MQTT_Set_Topic.xml"));
}

void mqttBridges(const QByteArray &input)
{
    Load_MQTT_Bridges_Configuration(FuzzInput::asFile(input, "MQTT_Bridges.xml"));
}

void restClient(const QByteArray &input)
{
    Load_HTTP_REST_Client_Configuration(FuzzInput::asFile(input, "HTTP_REST_Client.xml"));
}

void restServer(const QByteArray &input)
{
    Load_HTTP_REST_Server(FuzzInput::asFile(input, "HTTP_REST_Server.xml"));
}

void modbus(const QByteArray &input)
{
    Load_ModbusTCPM_SetAccess(FuzzInput::asFile(input, "ModbusTCPM_SetAccess.xml"));
}

void bacnet(const QByteArray &input)
{
    Load_BACnet_Slave(FuzzInput::asFile(input, "BACnet_Slave.xml"));
}

void settings(const QByteArray &input)
{
    Workspace workspace;
    // loadSettings works from a folder, so it is given the folder that holds the written
    // Quillon.xml, which is the run's temporary folder.
    workspace.Path_Config = QFileInfo(FuzzInput::asFile(input, "Quillon.xml")).path();
    workspace.loadSettings();
}

void language(const QByteArray &input)
{
    LanguageTable table;
    table.Read_Language_File(FuzzInput::asFile(input, "Fuzz.lng"));
}

void gsdml(const QByteArray &input)
{
    TGSDML document;
    // The bytes are decoded in memory, with a file name in the GSDML naming form passed alongside.
    document.decodeBytes(input, QStringLiteral("GSDML-V2.35-Fuzz-Device-20260101.xml"));
}

// The compiler's quick XML reader must give exactly the tree, or the
// refusal, that Qt's stream reader alone gives; any difference is a finding.
void compileXml(const QByteArray &input)
{
    const QString quick = XmlTree::outcomeText(input, XmlTree::Reader::Quick);
    const QString stream = XmlTree::outcomeText(input, XmlTree::Reader::StreamOnly);
    // The outcomes are compared as text, which covers both the tree and the refusal message.
    // Printing both before aborting makes a finding readable from the crash log.
    if (quick != stream) {
        std::fprintf(stderr, "quick reader: %s\nstream reader: %s\n", qPrintable(quick),
                     qPrintable(stream));
        std::abort();
    }
}

// Pairs a name that can be set in the environment with the wrapper it selects.
struct Entry {
    const char *name;
    FuzzReaders::Reader reader;
};

// Names must be unique, because find returns the first match.
const Entry entries[] = {
    {"par_gen", parGen},
    {"mqtt_broker", mqttBroker},
    {"mqtt_set_topic", mqttSetTopic},
    {"mqtt_bridges", mqttBridges},
    {"rest_client", restClient},
    {"rest_server", restServer},
    {"modbus", modbus},
    {"bacnet", bacnet},
    {"compile_xml", compileXml},
    {"settings", settings},
    {"language", language},
    {"update_job", FuzzUpdaterReaders::updateJob},
    {"version_list", FuzzUpdaterReaders::versionList},
    {"device_state", FuzzUpdaterReaders::deviceState},
    {"gsdml", gsdml},
};

} // namespace

namespace FuzzReaders {

// A linear strcmp over the table. name must not be null, which the fuzz entry point checks before
// calling.
Reader find(const char *name)
{
    for (const Entry &entry : entries)
        if (std::strcmp(entry.name, name) == 0)
            return entry.reader;
    return nullptr;
}

// The names in table order, as printed by "list".
std::vector<const char *> names()
{
    std::vector<const char *> all;
    for (const Entry &entry : entries)
        all.push_back(entry.name);
    return all;
}

} // namespace FuzzReaders
