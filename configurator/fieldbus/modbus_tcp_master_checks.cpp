/*
 * Validates both access tables the way the OK button requires. It returns the first rule a row
 * breaks as a language-table message, or empty text when every row passes. The read and write
 * tables share one row check, checkRow, which takes each table's differences (message entries,
 * allowed types, array size, minimum poll time) from a TableRules value. Rules are tested in
 * column order, and the first failure ends the whole check, so a row with several faults reports
 * only its leftmost one.
 */
#include "modbus_tcp_master_checks.h"

#include "decimal_number.h"
#include "language_table.h"
#include "validators.h"

namespace {

const QString CoilStatus = QStringLiteral("COIL STATUS");
const QString InputStatus = QStringLiteral("INPUT STATUS");
const QString HoldingRegister = QStringLiteral("HOLDING REGISTER");
const QString InputRegister = QStringLiteral("INPUT REGISTER");

// Every range tested below starts at 0 or higher, so the -1 of a non-number fails each of them.
qint64 cellNumber(const QString &text)
{
    return DecimalNumber::valueOr(text, -1);
}

bool within(qint64 value, qint64 low, qint64 high)
{
    return value >= low && value <= high;
}

// What differs between the two tables: entries, types and limits.
struct TableRules {
    // The int members are language-table entry numbers, one message per rule, listed in the order
    // checkRow tests them.
    bool write;
    int ip, port, slaveId, type, address, nPoint, pollTime, maxError, position, bit, lastByte;
    QStringList types; // upper-case, as the compiler compares them
    int arrayBytes;
    // The read table needs a poll time of at least 1; the write table accepts 0.
    qint64 minPollTime;
};

const TableRules ReadRules{false,
                           2339,
                           2340,
                           2341,
                           2342,
                           2343,
                           2344,
                           2399,
                           2346,
                           2347,
                           2348,
                           2349,
                           {CoilStatus, InputStatus, HoldingRegister, InputRegister},
                           ModbusTcpMasterConfig::NByte_IN,
                           1};
const TableRules WriteRules{true,
                            2350,
                            2351,
                            2352,
                            2353,
                            2354,
                            2355,
                            2356,
                            2357,
                            2358,
                            2359,
                            2360,
                            {CoilStatus, HoldingRegister},
                            ModbusTcpMasterConfig::NByte_OUT,
                            0};

bool isBitType(const QString &type)
{
    const QString t = type.trimmed().toUpper();
    return t == CoilStatus || t == InputStatus;
}

QString checkRow(const TModbusRequest &r, const TableRules &k, const ModbusCheckOptions &options,
                 const LanguageTable &t, const QString &error)
{
    if (!Validators::parseDottedAddress(r.fIpAddress).ok)
        return error + t.at(k.ip);
    if (!within(cellNumber(r.fPort), 0, 65535))
        return error + t.at(k.port);
    if (!within(cellNumber(r.fSlaveId), 1, 247))
        return error + t.at(k.slaveId);
    // The device knows a type only by its exact name in any case: a type
    // outside the list (or with blanks around it) would be compiled as no
    // request at all.
    if (!k.types.contains(r.fType.toUpper()))
        return error + t.at(k.type);
    if (!within(cellNumber(r.fAddress), 0, 65535))
        return error + t.at(k.address);
    const QString type = r.fType.trimmed().toUpper();
    const bool bits = isBitType(type);
    // Point limits are 1968 for write coils, 123 for write registers, 2000 for read coils or
    // inputs and 125 for read registers. The message ends with the limit that applied.
    const qint64 maxPoints = k.write ? (type == CoilStatus ? 1968 : 123) : (bits ? 2000 : 125);
    const qint64 nPoint = cellNumber(r.fNPoint);
    if (!within(nPoint, 1, maxPoints))
        return error + t.at(k.nPoint) + QString::number(maxPoints);
    if (!within(cellNumber(r.fPollTime), k.minPollTime, 100000000))
        return error + t.at(k.pollTime);
    if (!within(cellNumber(r.fMaxError), 0, 100000000))
        return error + t.at(k.maxError);
    if (options.positionShown) {
        const qint64 position = cellNumber(r.fPosition);
        // Example: with 1500 array bytes, Position must be 0 to 1499, and the message quotes 1499.
        if (!within(position, 0, k.arrayBytes - 1))
            return error + t.at(k.position) + QString::number(k.arrayBytes - 1);
        // The bit must name a bit of the byte: an empty or other text would
        // shift the data by a bit the user never chose.
        if (bits && (r.fBit.trimmed().isEmpty() || !within(cellNumber(r.fBit), 0, 7)))
            return error + t.at(k.bit);
        // Register types ignore Start Bit, so any text in that cell passes for them.
        const qint64 bit = bits ? cellNumber(r.fBit) : 0;
        // Example: a Holding Register at Position 1490 with 5 points ends at byte 1499 and passes,
        // while 6 points end at 1501 and fail. A Coil Status at 1499 with 8 points fails from bit
        // 1 on, since (8 + 1 - 1) / 8 = 1.
        if (modbusLastByte(type, position, nPoint, bit) >= k.arrayBytes)
            return error + t.at(k.lastByte);
    }
    // Only the read table has topics, and only a shown Topic column is checked; an index that
    // names no listed topic fails.
    if (!k.write && options.topicShown
        && Get_Topic_From_Index(options.topics, r.fIndexTopic).isEmpty())
        return error + t.at(2398);
    return QString();
}

QString checkTable(const QVector<TModbusRequest> &rows, const TableRules &rules,
                   const ModbusCheckOptions &options, const LanguageTable &t)
{
    // Rows kept beyond the 512 table rows are never checked.
    for (int i = 0; i < rows.size() && i < ModbusTcpMasterConfig::TableRows; ++i) {
        const TModbusRequest &r = rows[i];
        if (r.isBlank() || !r.isEnabled())
            continue;
        // Messages number rows from 1, as the grid does.
        const QString failure = checkRow(r, rules, options, t, t.at(2338) + QString::number(i + 1));
        if (!failure.isEmpty())
            return failure;
    }
    return QString();
}

} // namespace

qint64 modbusLastByte(const QString &type, qint64 position, qint64 nPoint, qint64 startBit)
{
    if (isBitType(type))
        return position + (nPoint + startBit - 1) / 8;
    // Two bytes per register: Position 0 with 3 registers ends at byte 5.
    return position + nPoint * 2 - 1;
}

QString Controllo_dati(const ModbusTcpMasterConfig &config, const LanguageTable &language,
                       const ModbusCheckOptions &options)
{
    // The write table is checked only once the read table passes.
    const QString failure = checkTable(config.read, ReadRules, options, language);
    if (!failure.isEmpty())
        return failure;
    return checkTable(config.write, WriteRules, options, language);
}

QString checkModbusTcpMasterFile(const QString &path, const LanguageTable &language)
{
    const ModbusTcpMasterLoad load = Load_ModbusTCPM_SetAccess(path);
    // A load error is returned instead of any row check. A missing file loads without error, and
    // its empty tables pass.
    if (!load.error.isEmpty())
        return load.error;
    // The default options check Position and Start Bit and leave topics out.
    return Controllo_dati(load.config, language);
}
