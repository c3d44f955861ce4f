#pragma once

#include "csv_table_handle.h"
#include "mqtt_bridges.h"
#include "mqtt_broker.h"
#include "mqtt_set_topic.h"

class LanguageTable;
class ProductIdentity;
class Workspace;

// The MQTT editors' tables as CSV files, keyed by the attribute names of
// their project files, validated by the editors' own OK checks.
//
// "mqtt-broker-users": Enable, UserName, Password, Mnemonic (the anonymous
// user is fixed and not listed); a user named in the file keeps its topics.
// "mqtt-broker-topics": User (empty for the anonymous user), Enable, Topic,
// AccessType, Mnemonic.
// "mqtt-publish", "mqtt-subscribe": the rule attributes of the file.
// "mqtt-bridge-topics": Bridge (its number in the bridges table), Enable,
// LocalTopic, RemoteTopic, Direction, QoS, Mnemonic.
namespace MqttCsvTables {

QVector<CsvTableOps<MqttBrokerConfig>> broker(const LanguageTable &language);
QVector<CsvTableOps<MqttSetTopicConfig>> setTopic(const LanguageTable &language);
QVector<CsvTableOps<MqttBridgesConfig>> bridges(const LanguageTable &language);

QVector<CsvTableHandle> projectTables(const Workspace &workspace, const ProductIdentity &product,
                                      const LanguageTable &language);

} // namespace MqttCsvTables
