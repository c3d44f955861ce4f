#pragma once

#include "modbus_tcp_master.h"

class LanguageTable;

// The OK validation of the Modbus TCP master access table. Returns the first
// failing message ("Error row " + row + the rule's text), or an empty text
// when both tables may be saved.
//
// The read table is checked first, then the write table, each from row 1 to
// 512; blank rows and rows not enabled are skipped (a blank row does not end
// the check). Numbers are read as the compiler reads them
// (DecimalNumber), a text that is not one counting as -1.
struct ModbusCheckOptions {
    bool positionShown = true; // the Position and Start Bit columns
    bool topicShown = false;   // the read table's Topic column
    QStringList topics;        // what the Topic column offers
};
QString Controllo_dati(const ModbusTcpMasterConfig &config, const LanguageTable &language,
                       const ModbusCheckOptions &options = {});

// The last byte of the internal array a request fills or reads: registers
// Position + NPoint x 2 - 1, coils and inputs Position + (NPoint + Start Bit
// - 1) div 8. `type` is compared trimmed and upper-cased.
qint64 modbusLastByte(const QString &type, qint64 position, qint64 nPoint, qint64 startBit);

// The saved file as OK would see it: the load error, else the first failing
// check. A missing file passes.
QString checkModbusTcpMasterFile(const QString &path, const LanguageTable &language);
