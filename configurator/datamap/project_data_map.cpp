/*
 * Assembles the data map of a project. The product decides which tables take part; each table
 * comes either from an editor's unsaved copy or from its file; dataMapOf joins their spans and
 * hands them to buildDataMap. conflictsInvolving then turns the map's conflicts into the message
 * an editor shows before saving.
 */
#include "project_data_map.h"

#include "bacnet_slave.h"
#include "data_map_sources.h"
#include "modbus_tcp_master.h"
#include "mqtt_set_topic.h"
#include "product_catalogue.h"
#include "workspace.h"

#include <QFileInfo>

DataMapTables DataMapTables::of(const ProductIdentity &product)
{
    DataMapTables t;
    t.modbus = product.hasModbusSetAccess();
    t.bacnet = product.hasBacnetSetAccess();
    t.mqtt = product.hasMqttEditors();
    return t;
}

DataMap dataMapOf(const DataMapTables &tables, const ModbusTcpMasterConfig *modbus,
                  const BacnetSlaveConfig *bacnet, const MqttSetTopicConfig *mqtt)
{
    // Spans are appended Modbus, then BACnet, then MQTT, so span indices follow that order; a
    // table that is switched off or passed as null adds nothing.
    QVector<DataSpan> spans;
    if (tables.modbus && modbus)
        spans += DataMapSources::modbus(*modbus);
    if (tables.bacnet && bacnet)
        spans += DataMapSources::bacnet(*bacnet);
    if (tables.mqtt && mqtt)
        spans += DataMapSources::mqtt(*mqtt);
    return buildDataMap(std::move(spans));
}

ProjectDataMap loadProjectDataMap(const ProductIdentity &product, const QString &projectFolder,
                                  const DataMapUnsaved &unsaved)
{
    ProjectDataMap result;
    result.tables = DataMapTables::of(product);
    Workspace files;
    files.Path_Project = projectFolder;
    // Set_Files derives the table file paths from Path_Project, so the folder must be set first.
    files.Set_Files();
    // Only failed loads are noted, by file name without the folder.
    auto note = [&](const QString &path, const QString &error) {
        if (!error.isEmpty())
            result.errors.append(QFileInfo(path).fileName() + QStringLiteral(": ") + error);
    };

    ModbusTcpMasterLoad modbus;
    const ModbusTcpMasterConfig *modbusShown = unsaved.modbus;
    // An unsaved copy wins over the file, which is then not read at all. A loaded table lives in a
    // local, so its pointer stays valid until dataMapOf returns.
    if (result.tables.modbus && !modbusShown) {
        modbus = Load_ModbusTCPM_SetAccess(files.File_ModbusTCPM_SetAccess);
        note(files.File_ModbusTCPM_SetAccess, modbus.error);
        modbusShown = &modbus.config;
    }
    BacnetSlaveLoad bacnet;
    const BacnetSlaveConfig *bacnetShown = unsaved.bacnet;
    if (result.tables.bacnet && !bacnetShown) {
        bacnet = Load_BACnet_Slave(files.File_BACnet_Slave);
        note(files.File_BACnet_Slave, bacnet.error);
        bacnetShown = &bacnet.config;
    }
    MqttSetTopicLoad mqtt;
    const MqttSetTopicConfig *mqttShown = unsaved.mqtt;
    if (result.tables.mqtt && !mqttShown) {
        mqtt = Load_MQTT_Set_Topic_Configuration(files.File_MQTT_Set_Topic);
        note(files.File_MQTT_Set_Topic, mqtt.error);
        mqttShown = &mqtt.config;
    }
    // The map is built even when a load reported an error.
    result.map = dataMapOf(result.tables, modbusShown, bacnetShown, mqttShown);
    return result;
}

QString conflictsInvolving(const DataMap &map, const QList<DataTable> &tables, int maxLines)
{
    QStringList lines;
    int more = 0;
    // A negative span index names no row and counts as not involved.
    auto involved = [&](int span) { return span >= 0 && tables.contains(map.spans[span].table); };
    for (const DataConflict &c : map.conflicts) {
        if (!involved(c.first) && !involved(c.second))
            continue;
        if (lines.size() < maxLines)
            lines.append(describeConflict(map, c));
        else
            ++more;
    }
    // Conflicts the map did not list are added to the count: with maxLines 10 and 13 involved
    // conflicts, the text ends with "... and 3 more".
    more += map.unlistedConflicts;
    // With no listed line the answer is empty, whatever unlistedConflicts holds.
    if (lines.isEmpty())
        return QString();
    if (more > 0)
        lines.append(QStringLiteral("... and %1 more").arg(more));
    return lines.join(QLatin1Char('\n'));
}
