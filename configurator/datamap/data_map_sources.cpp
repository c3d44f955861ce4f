/*
 * Reads the Modbus, BACnet and MQTT table configurations and turns each usable row into a
 * DataSpan. A span gives the row's table, row number, mnemonic and type text, and the bits it
 * takes in its array. Each table family has a span builder and an add loop that numbers the rows,
 * and the public functions run read tables before write tables. A row whose numbers cannot be read
 * is still returned, marked unplaced with a reason and zero bits. That way the data map can list
 * it instead of dropping it.
 */
#include "data_map_sources.h"

#include "bacnet_slave.h"
#include "decimal_number.h"
#include "modbus_tcp_master.h"
#include "mqtt_set_topic.h"

#include <optional>

// The data map uses one array size for every table. This build fails if the Modbus or BACnet array
// sizes ever differ from it.
static_assert(DataMap::ArrayBytes == ModbusTcpMasterConfig::NByte_IN
                  && DataMap::ArrayBytes == ModbusTcpMasterConfig::NByte_OUT
                  && DataMap::ArrayBytes == BacnetSlave::NByte_IN
                  && DataMap::ArrayBytes == BacnetSlave::NByte_OUT,
              "one array size for every table");

namespace {

DataSpan unplaced(DataSpan span, const QString &problem)
{
    // The bit range is reset to zero, so an unplaced span never carries a partial position.
    span.placed = false;
    span.problem = problem;
    span.firstBit = 0;
    span.bitCount = 0;
    return span;
}

// A length: a number of zero or more, else why not.
std::optional<qint64> count(const QString &text, const char *field, QString *problem)
{
    const std::optional<qint64> n = DecimalNumber::parse(text);
    // A problem is written only on failure; on success, problem is left as it was.
    if (!n)
        *problem = QStringLiteral("%1 \"%2\" is not a number").arg(QLatin1String(field), text);
    else if (*n < 0)
        *problem = QStringLiteral("%1 %2 is negative").arg(QLatin1String(field)).arg(*n);
    else
        return n;
    return std::nullopt;
}

DataSpan modbusSpan(const TModbusRequest &r, DataTable table, int row)
{
    DataSpan s;
    s.table = table;
    s.row = row;
    s.mnemonic = r.fMnemonic;
    s.kind = r.fType.trimmed();
    QString problem;
    const std::optional<qint64> points = count(r.fNPoint, "NPoint", &problem);
    if (!points)
        return unplaced(s, problem);
    // Position and Bit are read with valueOr and a default of 0, while NPoint must parse or the
    // row is unplaced.
    const qint64 position = DecimalNumber::valueOr(r.fPosition, 0);
    const QString type = r.fType.trimmed().toUpper();
    // Coil and input status count single bits, starting at bit Bit of byte Position. Every other
    // type counts 16-bit registers from the start of byte Position; for example, Position 10 with
    // NPoint 3 gives bits 80 to 127.
    if (type == QLatin1String("COIL STATUS") || type == QLatin1String("INPUT STATUS")) {
        s.firstBit = position * 8 + DecimalNumber::valueOr(r.fBit, 0);
        s.bitCount = *points;
    } else {
        s.firstBit = position * 8;
        s.bitCount = *points * 16;
    }
    return s;
}

void addModbus(QVector<DataSpan> &out, const QVector<TModbusRequest> &rows, DataTable table,
               int firstRow)
{
    for (int i = 0; i < rows.size(); ++i)
        if (!rows[i].isBlank() && rows[i].isEnabled())
            out.append(modbusSpan(rows[i], table, firstRow + i));
}

bool isBinaryObject(const QString &dataType)
{
    const QString type = dataType.trimmed().toUpper();
    return type == QLatin1String("BINARY INPUT") || type == QLatin1String("BINARY VALUE")
           || type == QLatin1String("BINARY OUT");
}

DataSpan bacnetSpan(const TBACnetRow &r, DataTable table, int row)
{
    DataSpan s;
    s.table = table;
    s.row = row;
    s.mnemonic = r.Mnemonic;
    s.kind = r.Data_Type.trimmed();
    const std::optional<qint64> position = DecimalNumber::parse(r.Position);
    if (!position)
        return unplaced(s, QStringLiteral("Position \"%1\" is not a number").arg(r.Position));
    // A binary object takes exactly one bit, and its Length field is ignored.
    if (isBinaryObject(r.Data_Type)) {
        s.firstBit = *position * 8 + DecimalNumber::valueOr(r.Bit, 0);
        s.bitCount = 1;
        return s;
    }
    qint64 length = 0;
    // An empty Length gives a placed span of zero bits. A Length that is present must be a count
    // of zero or more. For example, Position 4 with Length 2 covers bits 32 to 47.
    if (!r.Length.trimmed().isEmpty()) {
        QString problem;
        const std::optional<qint64> n = count(r.Length, "Length", &problem);
        if (!n)
            return unplaced(s, problem);
        length = *n;
    }
    s.firstBit = *position * 8;
    s.bitCount = length * 8;
    return s;
}

void addBacnet(QVector<DataSpan> &out, const QVector<TBACnetRow> &rows, DataTable table)
{
    for (int i = 0; i < rows.size(); ++i)
        if (!rows[i].isBlank())
            out.append(bacnetSpan(rows[i], table, i + 1));
}

void addMqtt(QVector<DataSpan> &out, const MqttRuleTable &rules, DataTable table, int typeColumn,
             int dimensionColumn, int positionColumn, int mnemonicColumn)
{
    QVector<int> rowNumbers;
    const QVector<TMqttRule> list = rules.rules(&rowNumbers);
    for (int i = 0; i < list.size(); ++i) {
        const TMqttRule &r = list[i];
        DataSpan s;
        s.table = table;
        // QVector::value yields 0 when rules() gives fewer row numbers than rules.
        s.row = rowNumbers.value(i);
        s.mnemonic = r.cell(mnemonicColumn);
        s.kind = r.cell(typeColumn).trimmed();
        const std::optional<qint64> position = DecimalNumber::parse(r.cell(positionColumn));
        QString problem;
        // Dimension is parsed even when Position fails, but the Position problem is the one
        // reported.
        const std::optional<qint64> size = count(r.cell(dimensionColumn), "Dimension", &problem);
        if (!position)
            s = unplaced(
                s, QStringLiteral("Position \"%1\" is not a number").arg(r.cell(positionColumn)));
        else if (!size)
            s = unplaced(s, problem);
        else {
            s.firstBit = *position * 8;
            s.bitCount = *size * 8;
        }
        out.append(s);
    }
}

} // namespace

namespace DataMapSources {

QVector<DataSpan> modbus(const ModbusTcpMasterConfig &config)
{
    QVector<DataSpan> out;
    // The second Modbus tables continue the numbering. Their first row is TableRows + 1, so their
    // numbers follow the first table's.
    const int past = ModbusTcpMasterConfig::TableRows + 1;
    addModbus(out, config.read, DataTable::ModbusRead, 1);
    addModbus(out, config.readBeyond, DataTable::ModbusRead, past);
    addModbus(out, config.write, DataTable::ModbusWrite, 1);
    addModbus(out, config.writeBeyond, DataTable::ModbusWrite, past);
    return out;
}

QVector<DataSpan> bacnet(const BacnetSlaveConfig &config)
{
    QVector<DataSpan> out;
    addBacnet(out, config.read, DataTable::BacnetRead);
    addBacnet(out, config.write, DataTable::BacnetWrite);
    return out;
}

QVector<DataSpan> mqtt(const MqttSetTopicConfig &config)
{
    QVector<DataSpan> out;
    addMqtt(out, config.publish, DataTable::MqttPublish, PubDataType, PubDimension, PubPosition,
            PubMnemonic);
    addMqtt(out, config.subscribe, DataTable::MqttSubscribe, SubDataType, SubDimension, SubPosition,
            SubMnemonic);
    return out;
}

} // namespace DataMapSources
