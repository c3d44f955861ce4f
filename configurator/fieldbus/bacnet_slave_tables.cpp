/*
 * Sets up and fills the two object grids over TBACnetRow records. setup binds every column except
 * N to a record field and adds the pick lists and check boxes; setTexts sets the headers. show
 * sizes a table and fills it from a list, and applyDefaultLength fills Length from the chosen Data
 * Type.
 */
#include "bacnet_slave_tables.h"

#include "language_table.h"

namespace BacnetSlaveTables {

namespace {
// The texts "0" to count - 1; numbers(8) gives "0" to "7" for the start bit.
QStringList numbers(int count)
{
    QStringList list;
    list.reserve(count);
    for (int i = 0; i < count; ++i)
        list << QString::number(i);
    return list;
}
} // namespace

void setup(Model &table, bool write)
{
    table.setColumnCount(Columns);
    table.bindColumn(DataType, &TBACnetRow::Data_Type);
    table.bindColumn(EngUnit, &TBACnetRow::Eng_Unit);
    table.bindColumn(Position, &TBACnetRow::Position);
    table.bindColumn(StartBit, &TBACnetRow::Bit);
    table.bindColumn(Length, &TBACnetRow::Length);
    table.bindColumn(Swap, &TBACnetRow::Swap);
    table.bindColumn(SwapWord, &TBACnetRow::SwapWord);
    table.bindColumn(Mnemonic, &TBACnetRow::Mnemonic);
    table.setColumnList(DataType,
                        write ? BacnetSlave::writeDataTypes() : BacnetSlave::readDataTypes());
    // Positions run from 0 to one less than the byte count of the direction.
    table.setColumnList(Position, numbers(write ? BacnetSlave::NByte_OUT : BacnetSlave::NByte_IN));
    table.setColumnList(StartBit, numbers(8));
    table.setCheckBoxColumn(Swap);
    table.setCheckBoxColumn(SwapWord);
}

void setTexts(Model &table, const LanguageTable &t, bool write)
{
    // Read headers 2616 to 2623, write 2624 to 2631; "Swap Word" came later.
    const int first = write ? 2624 : 2616;
    // Nine headers in column order; Swap Word takes 2661 or 2662, and Mnemonic takes first + 7.
    table.setHeaders({t.at(first), t.at(first + 1), t.at(first + 2), t.at(first + 3),
                      t.at(first + 4), t.at(first + 5), t.at(first + 6), t.at(write ? 2662 : 2661),
                      t.at(first + 7)});
}

// For example, a 120-row list in a table of 100 rows gives 120 rows.
int rowsFor(int listSize, bool descLimit)
{
    return qMax(BacnetSlave::tableRows(descLimit), listSize);
}

void show(Model &table, QVector<TBACnetRow> *rows, bool descLimit)
{
    table.beginUpdate();
    // The size first, on the model's own list: showing a list cuts it to
    // the table.
    table.showRecords(nullptr);
    table.setRecordRows(rowsFor(int(rows->size()), descLimit));
    table.showRecords(rows);
    table.numberRows();
    table.endUpdate();
}

bool applyDefaultLength(Model &table, int row)
{
    // The header row and rows past the end are refused.
    if (row < 1 || row >= table.rows())
        return false;
    const QString length = BacnetSlave::defaultWriteLength(table.cell(row, DataType));
    // A type without a default leaves Length as typed.
    if (length.isEmpty())
        return false;
    table.setCell(row, Length, length);
    return true;
}

} // namespace BacnetSlaveTables
