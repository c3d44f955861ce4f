/*
 * Carries out delete, insert, copy and paste of one record row on a StringTableModel, reading and
 * writing whole rows of data cells through rowCells() and setRowCells(). Delete and insert shift
 * rows between beginUpdate() and endUpdate(). Paste checks the editor's copy flag, the clipboard's
 * cell count and the user's consent through the MessageSink before it writes.
 */
#include "row_operations.h"

#include "language_table.h"
#include "message_sink.h"
#include "row_clipboard.h"
#include "string_table_model.h"

namespace RowOperations {

namespace {

bool isRecordRow(const StringTableModel &table, int row)
{
    // Row 0 is the header row, so with 513 rows the records are rows 1 to 512.
    return row >= 1 && row < table.rows();
}

void emptyRow(StringTableModel &table, int row)
{
    for (int c = table.firstDataColumn(); c < table.columns(); ++c)
        table.setCell(row, c, QString());
}

} // namespace

void deleteRow(StringTableModel &table, int row)
{
    if (!isRecordRow(table, row))
        return;
    table.beginUpdate();
    const int last = table.rows() - 1;
    // Top down, so each row is read before it is overwritten: deleting row 3 of 5 rows copies row
    // 4 into 3, then empties row 4.
    for (int r = row; r < last; ++r)
        table.setRowCells(r, table.rowCells(r + 1));
    emptyRow(table, last);
    table.endUpdate();
}

void insertRow(StringTableModel &table, int row, bool markEnabled)
{
    if (!isRecordRow(table, row))
        return;
    table.beginUpdate();
    // Bottom up, so each row is copied before the row above lands on it; the last row's old cells
    // are overwritten and lost.
    for (int r = table.rows() - 2; r >= row; --r)
        table.setRowCells(r + 1, table.rowCells(r));
    emptyRow(table, row);
    if (markEnabled)
        table.setCell(row, 1, QStringLiteral("Y"));
    table.endUpdate();
}

bool copyRow(const StringTableModel &table, int row, RowClipboard &clipboard)
{
    if (!isRecordRow(table, row))
        return false;
    clipboard.cells = table.rowCells(row);
    return true;
}

bool rowHasContent(const StringTableModel &table, int row)
{
    for (int c = table.firstDataColumn(); c < table.columns(); ++c) {
        // Check-box cells are ignored, so a row whose only text is in check boxes is overwritten
        // without asking.
        if (table.isCheckBox(row, c))
            continue;
        if (!table.cell(row, c).trimmed().isEmpty())
            return true;
    }
    return false;
}

bool pasteRow(StringTableModel &table, int row, bool copyFlag, const RowClipboard &clipboard,
              MessageSink &messages, const LanguageTable &language)
{
    if (!isRecordRow(table, row))
        return false;
    if (!copyFlag) {
        messages.error(language.at(1302));
        return false;
    }
    const int dataColumns = table.columns() - table.firstDataColumn();
    // The clipboard holds the cells from the first data column on, so a row copied from a table
    // with another column count is refused.
    if (clipboard.cells.size() != dataColumns) {
        messages.error(language.at(1301));
        return false;
    }
    // The question is asked only for a row with content; answering No leaves the row as it was.
    if (rowHasContent(table, row) && !messages.askYesNo(language.at(1300)))
        return false;
    table.setRowCells(row, clipboard.cells);
    return true;
}

} // namespace RowOperations
