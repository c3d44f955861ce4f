/*
 * Computes where Enter moves the cursor when the jump option is on, as a pure function of the
 * grid's size and its hidden columns; the caller makes the move itself.
 */
#include "string_grid_navigation.h"

namespace GridNavigation {

namespace {

bool isHidden(const QVector<bool> &hidden, int column)
{
    return column >= 0 && column < hidden.size() && hidden[column];
}

// First visible column at or after `from`, -1 when there is none.
int visibleFrom(const QVector<bool> &hidden, int from, int columnCount)
{
    for (int c = from; c < columnCount; ++c)
        if (!isHidden(hidden, c))
            return c;
    return -1;
}

} // namespace

EnterResult onEnter(bool jumpOption, bool isEnterKey, Cell current, int rowCount, int columnCount,
                    const QVector<bool> &hiddenColumns, int firstDataColumn)
{
    EnterResult result;
    result.next = current;
    if (!jumpOption || !isEnterKey)
        return result;
    result.swallow = true;

    // Row 0 and the columns before firstDataColumn are headers. From a header, Enter is swallowed
    // but the cursor stays put.
    const bool inData = current.row > 0 && current.row < rowCount
                        && current.column >= firstDataColumn && current.column < columnCount;
    const int firstVisible = visibleFrom(hiddenColumns, firstDataColumn, columnCount);
    if (!inData || firstVisible < 0)
        return result;

    const int right = visibleFrom(hiddenColumns, current.column + 1, columnCount);
    if (right >= 0) {
        result.next = {current.row, right};
    } else {
        // Example: with 5 rows, from row 4 in the last shown column the cursor goes to row 1 at
        // the first shown data column.
        const int nextRow = current.row + 1 < rowCount ? current.row + 1 : 1;
        result.next = {nextRow, firstVisible};
    }
    // Wrapping can land on the same cell, for example with one data row and one shown column.
    result.moved = !(result.next == current);
    return result;
}

} // namespace GridNavigation
