#pragma once

#include <QVector>

// Keyboard and mouse conveniences of the table editors, as pure functions so
// they are tested without a display. Cells use the editors' addressing (row 0
// the header, column 0 the row number).
namespace GridNavigation {

struct Cell {
    int row = -1;
    int column = -1;
    bool operator==(const Cell &o) const { return row == o.row && column == o.column; }
};

struct EnterResult {
    bool swallow = false; // the Enter key is consumed
    bool moved = false;   // `next` differs from the current cell
    Cell next;
};

// Enter with the "jump" option on: from a data cell move one column right,
// from the last column to the first data column of the next row and from the
// last row back to row 1. Hidden columns are stepped over. With the option
// on, Enter is swallowed even when the cursor cannot move; with the option
// off, or for another key, nothing happens.
EnterResult onEnter(bool jumpOption, bool isEnterKey, Cell current, int rowCount, int columnCount,
                    const QVector<bool> &hiddenColumns = {}, int firstDataColumn = 1);

// A double click autosizes a column only with the option on and only on the
// header row.
inline bool autosizeOnDoubleClick(bool autosizeOption, int row)
{
    return autosizeOption && row == 0;
}

} // namespace GridNavigation
