#pragma once

#include "data_map.h"

struct BacnetSlaveConfig;
struct ModbusTcpMasterConfig;
struct MqttSetTopicConfig;

// The rows of each table as the device places them, with the lengths the
// device configuration compiler gives them:
//
// - Modbus requests: only enabled rows; registers take 2 bytes per point
//   from Position (the Start Bit does not apply), coils and inputs one bit
//   per point from Position and Start Bit. A Position or Start Bit that is
//   not a number is byte or bit 0, as the compiler stores it.
// - BACnet objects: binary objects one bit (Position, Start Bit), every
//   other object Length bytes from Position (an empty Length is 0 bytes).
// - MQTT rules: Dimension bytes from Position, whatever the data type.
//
// Blank rows hold nothing. A row whose length, or (BACnet, MQTT) position,
// is not a number is kept unplaced with the reason.
namespace DataMapSources {

QVector<DataSpan> modbus(const ModbusTcpMasterConfig &config);
QVector<DataSpan> bacnet(const BacnetSlaveConfig &config);
QVector<DataSpan> mqtt(const MqttSetTopicConfig &config);

} // namespace DataMapSources
