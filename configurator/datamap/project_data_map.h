#pragma once

#include "data_map.h"

#include <QStringList>

class ProductIdentity;
struct BacnetSlaveConfig;
struct ModbusTcpMasterConfig;
struct MqttSetTopicConfig;

// Which of the tables that place data in the internal arrays a product has:
// the Modbus TCP master requests, the BACnet slave objects, the MQTT publish
// and subscribe rules.
struct DataMapTables {
    bool modbus = false;
    bool bacnet = false;
    bool mqtt = false;

    static DataMapTables of(const ProductIdentity &product);
    bool any() const { return modbus || bacnet || mqtt; }
};

// Tables an open editor holds with unsaved edits: they stand in for the
// saved file of the same table. The pointers outlive the call.
struct DataMapUnsaved {
    const ModbusTcpMasterConfig *modbus = nullptr;
    const BacnetSlaveConfig *bacnet = nullptr;
    const MqttSetTopicConfig *mqtt = nullptr;
};

struct ProjectDataMap {
    DataMapTables tables;
    DataMap map;
    // A file that could not be read whole: "<file name>: <reason>". The map
    // still shows what was read before the fault.
    QStringList errors;
};

// The data map of a project folder, each table read through its editor's
// loader (a missing file is an empty table).
ProjectDataMap loadProjectDataMap(const ProductIdentity &product, const QString &projectFolder,
                                  const DataMapUnsaved &unsaved = {});

// The map of the given tables alone, without reading anything.
DataMap dataMapOf(const DataMapTables &tables, const ModbusTcpMasterConfig *modbus,
                  const BacnetSlaveConfig *bacnet, const MqttSetTopicConfig *mqtt);

// What an editor asks before saving: the conflicts that involve a row of the
// given tables ("modbus-read", ...), one line each, at most `maxLines`, then
// how many more. Empty when none does.
QString conflictsInvolving(const DataMap &map, const QList<DataTable> &tables, int maxLines = 10);
