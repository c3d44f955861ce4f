#pragma once

#include "bacnet_slave.h"
#include "csv_table_handle.h"
#include "modbus_tcp_master.h"
#include "modbus_tcp_master_checks.h"

class LanguageTable;
class ProductIdentity;
class Workspace;

// The field-protocol access tables as CSV files, keyed by the attribute
// names of their project files, validated by the editors' own OK checks.
//
// "modbus-read", "modbus-write": the request attributes of the file (the
// read table's topic index is left out: no topic list exists, every read
// row is saved with "-1").
// "bacnet-read", "bacnet-write": Data_Type, Eng_Unit, Position, Bit,
// Length, Swap, SwapWord, Mnemonic.
namespace FieldbusCsvTables {

QVector<CsvTableOps<ModbusTcpMasterConfig>> modbus(const LanguageTable &language,
                                                   const ModbusCheckOptions &options = {});
// `descLimit`: the 32-character description option of ParGen.xml.
QVector<CsvTableOps<BacnetSlaveConfig>> bacnet(const LanguageTable &language, bool descLimit);
// The option as it stands when a file is imported (an editor reads it on
// each showing).
QVector<CsvTableOps<BacnetSlaveConfig>> bacnet(const LanguageTable &language,
                                               std::function<bool()> descLimit);

QVector<CsvTableHandle> projectTables(const Workspace &workspace, const ProductIdentity &product,
                                      const LanguageTable &language);

} // namespace FieldbusCsvTables
