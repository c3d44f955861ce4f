#pragma once

#include "bacnet_slave.h"
#include "record_table_model.h"

class LanguageTable;

// The two object tables of the BACnet access editor ("BACnet in Read" and
// "BACnet in Write") as record-backed grids: row r is object row r - 1 of
// the shown list, every cell edit lands in its record at once.
namespace BacnetSlaveTables {

enum Column { N, DataType, EngUnit, Position, StartBit, Length, Swap, SwapWord, Mnemonic, Columns };

using Model = RecordTableModel<TBACnetRow>;

// Columns, lists and check boxes of one table; `write` picks the write
// table's Data Type list.
void setup(Model &table, bool write);
// Headers of one table from the language table.
void setTexts(Model &table, const LanguageTable &language, bool write);

// Rows a table shows: those of the description option, or every row of a
// longer list (a file saved before the option was switched on), so that
// nothing is dropped.
int rowsFor(int listSize, bool descLimit);

// Shows `rows` (padded with blank rows) in a table of rowsFor() rows.
void show(Model &table, QVector<TBACnetRow> *rows, bool descLimit);

// A Data Type chosen in a write row proposes its Length; true when the
// Length cell was set.
bool applyDefaultLength(Model &table, int row);

} // namespace BacnetSlaveTables
