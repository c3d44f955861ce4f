#pragma once

#include "bacnet_slave.h"

#include <optional>

class LanguageTable;

// The OK validation of the BACnet access editor. Each function returns the
// first failing message, or an empty text when the data may be saved.
namespace BacnetSlaveChecks {

// Decimal integer as both the editor and the compiler read a cell: blanks
// around it ignored, an optional sign, digits, within 32 bits.
std::optional<qint64> number(const QString &text);

// Both tables (read first), every non-blank row from the top, then the
// number of objects against the limit of the description option. Row
// numbers in the messages are table rows, from 1.
QString Controllo_dati(const BacnetSlaveConfig &config, bool descLimit,
                       const LanguageTable &language);

// The check of a saved project: the file's load error, else the editor's
// validation with the option read from ParGen.xml. A missing file passes.
QString checkBacnetSlaveFile(const QString &bacnetPath, const QString &parGenPath,
                             const LanguageTable &language);

} // namespace BacnetSlaveChecks
