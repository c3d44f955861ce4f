/*
 * Describes each field-protocol access table as a RecordCsv. Each CSV column is bound to a record
 * field, some with a list of allowed values. A rows function gives the records to export, a place
 * function writes imported records into the configuration or refuses them, and a check runs the
 * editor's validation. modbus and bacnet return the read and write operations; projectTables binds
 * them to the project files for the products that have each editor.
 */
#include "fieldbus_csv_tables.h"

#include "bacnet_slave_checks.h"
#include "product_catalogue.h"
#include "saved_records.h"
#include "workspace.h"

namespace {

// The empty text is allowed, so a blank cell imports.
const QStringList YesNoEmpty{QStringLiteral("Y"), QStringLiteral("N"), QString()};

// --- Modbus TCP master ---

RecordCsv<ModbusTcpMasterConfig, TModbusRequest>
modbusTable(bool write, const LanguageTable *language, ModbusCheckOptions options)
{
    using R = TModbusRequest;
    RecordCsv<ModbusTcpMasterConfig, R> csv;
    csv.name = write ? QStringLiteral("modbus-write") : QStringLiteral("modbus-read");
    csv.title = write ? QStringLiteral("Modbus write table") : QStringLiteral("Modbus read table");
    // Read requests allow four types and write requests two, each plus an empty one.
    QStringList types{"Coil Status", "Input Status", "Holding Register", "Input Register", ""};
    if (write)
        types = QStringList{"Coil Status", "Holding Register", ""};
    csv.columns = {csvText("Enable", &R::fEnable, YesNoEmpty),
                   csvText("IP_Address", &R::fIpAddress),
                   csvText("Port", &R::fPort),
                   csvText("Slave_ID", &R::fSlaveId),
                   csvText("Type", &R::fType, types),
                   csvText("Address", &R::fAddress),
                   csvText("NPoint", &R::fNPoint),
                   csvText("PollTime", &R::fPollTime)};
    // OnChange and OnCMD sit between PollTime and MaxError, so the read and write files have
    // different column orders.
    if (write)
        csv.columns += {csvText("OnChange", &R::fOnChange, YesNoEmpty),
                        csvText("OnCMD", &R::fOnCMD, YesNoEmpty)};
    csv.columns += {csvText("MaxError", &R::fMaxError),
                    csvText("Position", &R::fPosition),
                    csvText("Bit", &R::fBit),
                    csvText("Swap", &R::fSwap, YesNoEmpty),
                    csvText("SwapWord", &R::fSwapWord, YesNoEmpty),
                    csvText("Mnemonic", &R::fMnemonic)};
    csv.rows = [write](const ModbusTcpMasterConfig &c) {
        return write ? savedRecords(c.write, c.writeBeyond, ModbusTcpMasterConfig::TableRows)
                     : savedRecords(c.read, c.readBeyond, ModbusTcpMasterConfig::TableRows);
    };
    csv.place = [write](ModbusTcpMasterConfig &c, const QVector<R> &rows) {
        QVector<R> list = rows;
        // A request of the other kind leaves these fields empty.
        for (R &r : list) {
            if (write)
                r.fIndexTopic.clear();
            else {
                r.fOnChange.clear();
                r.fOnCMD.clear();
                r.fIndexTopic = QStringLiteral("-1");
            }
        }
        if (write)
            fillTable(c.write, &c.writeBeyond, list, ModbusTcpMasterConfig::TableRows);
        else
            fillTable(c.read, &c.readBeyond, list, ModbusTcpMasterConfig::TableRows);
        // An empty refusal means the rows were accepted.
        return CsvRowRefusal{};
    };
    // Captures the LanguageTable by pointer, so it must outlive the returned operations.
    csv.check = [language, options](const ModbusTcpMasterConfig &c) {
        return Controllo_dati(c, *language, options);
    };
    return csv;
}

// --- BACnet slave ---

RecordCsv<BacnetSlaveConfig, TBACnetRow> bacnetTable(bool write, const LanguageTable *language,
                                                     std::function<bool()> descLimit)
{
    using R = TBACnetRow;
    RecordCsv<BacnetSlaveConfig, R> csv;
    csv.name = write ? QStringLiteral("bacnet-write") : QStringLiteral("bacnet-read");
    csv.title = write ? QStringLiteral("BACnet write table") : QStringLiteral("BACnet read table");
    QStringList types = write ? BacnetSlave::writeDataTypes() : BacnetSlave::readDataTypes();
    // The empty type is added so blank Data Type cells import.
    types << QString();
    csv.columns = {csvText("Data_Type", &R::Data_Type, types),
                   csvText("Eng_Unit", &R::Eng_Unit),
                   csvText("Position", &R::Position),
                   csvText("Bit", &R::Bit),
                   csvText("Length", &R::Length),
                   csvText("Swap", &R::Swap, YesNoEmpty),
                   csvText("SwapWord", &R::SwapWord, YesNoEmpty),
                   csvText("Mnemonic", &R::Mnemonic)};
    // Blank rows are left out wherever they stand, so gaps close up: with rows 1 and 3 filled, the
    // export has two lines.
    csv.rows = [write](const BacnetSlaveConfig &c) {
        QVector<R> rows;
        for (const R &r : write ? c.write : c.read)
            if (!r.isBlank())
                rows.append(r);
        return rows;
    };
    csv.place = [write, descLimit](BacnetSlaveConfig &c, const QVector<R> &rows) {
        // The table shows this many rows; a longer list would only be
        // refused by the object limit with a less useful row.
        const int limit = BacnetSlave::tableRows(descLimit());
        // With a limit of 100, a file of 101 rows is refused as a whole with "the table holds 100
        // rows", and nothing is placed.
        if (rows.size() > limit)
            return CsvRowRefusal{limit, QString(),
                                 QStringLiteral("the table holds %1 rows").arg(limit)};
        (write ? c.write : c.read) = rows;
        return CsvRowRefusal{};
    };
    csv.check = [language, descLimit](const BacnetSlaveConfig &c) {
        return BacnetSlaveChecks::Controllo_dati(c, descLimit(), *language);
    };
    return csv;
}

} // namespace

namespace FieldbusCsvTables {

QVector<CsvTableOps<ModbusTcpMasterConfig>> modbus(const LanguageTable &language,
                                                   const ModbusCheckOptions &options)
{
    return {modbusTable(false, &language, options).ops(),
            modbusTable(true, &language, options).ops()};
}

QVector<CsvTableOps<BacnetSlaveConfig>> bacnet(const LanguageTable &language, bool descLimit)
{
    // Wraps the fixed option in a lambda that always returns it.
    return bacnet(language, [descLimit] { return descLimit; });
}

QVector<CsvTableOps<BacnetSlaveConfig>> bacnet(const LanguageTable &language,
                                               std::function<bool()> descLimit)
{
    return {bacnetTable(false, &language, descLimit).ops(),
            bacnetTable(true, &language, descLimit).ops()};
}

QVector<CsvTableHandle> projectTables(const Workspace &workspace, const ProductIdentity &product,
                                      const LanguageTable &language)
{
    QVector<CsvTableHandle> tables;
    // Each loader copies the configuration even when the load reports an error, and returns that
    // error text.
    if (product.hasModbusSetAccess())
        tables += bindCsvFileTables<ModbusTcpMasterConfig>(
            workspace.File_ModbusTCPM_SetAccess, modbus(language),
            [](const QString &path, ModbusTcpMasterConfig *config) {
                ModbusTcpMasterLoad load = Load_ModbusTCPM_SetAccess(path);
                *config = load.config;
                return load.error;
            },
            [](const ModbusTcpMasterConfig &config, const QString &path, QString *error) {
                return Save_ModbusTCPM_SetAccess(config, path, error);
            });
    if (product.hasBacnetSetAccess())
        tables += bindCsvFileTables<BacnetSlaveConfig>(
            workspace.File_BACnet_Slave,
            bacnet(language, BacnetSlave::descCharsLimit(workspace.File_ParGen)),
            [](const QString &path, BacnetSlaveConfig *config) {
                BacnetSlaveLoad load = Load_BACnet_Slave(path);
                *config = load.config;
                return load.error;
            },
            [](const BacnetSlaveConfig &config, const QString &path, QString *error) {
                return Save_BACnet_Slave(config, path, error);
            });
    return tables;
}

} // namespace FieldbusCsvTables
