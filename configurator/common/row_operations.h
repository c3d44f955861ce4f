#pragma once

// The row operations shared by every table editor: delete, insert, copy and
// paste of one record row. They move the texts of the data cells (every
// column from the first data column on, hidden columns included); the row
// number column, the header row and the table's size never change. A row
// outside 1 .. rows()-1 leaves the table untouched.

class StringTableModel;
class LanguageTable;
class MessageSink;
struct RowClipboard;

namespace RowOperations {

// Rows below `row` move up one place; the last row is emptied.
void deleteRow(StringTableModel &table, int row);

// Rows from `row` down move one place down (the last row's content is lost);
// `row` is emptied and, when markEnabled is set, column 1 gets "Y".
void insertRow(StringTableModel &table, int row, bool markEnabled);

// Replaces the clipboard with the data cells of `row`. False (clipboard
// untouched) for a row outside the records.
bool copyRow(const StringTableModel &table, int row, RowClipboard &clipboard);

// Pastes the clipboard into `row`. Refuses with message 1302 without the
// editor's copy flag and with 1301 when the clipboard has another number of
// cells than the table has data columns; asks 1300 (Yes/No) before
// overwriting a row with text outside its check-box columns. True when the
// row was written.
bool pasteRow(StringTableModel &table, int row, bool copyFlag, const RowClipboard &clipboard,
              MessageSink &messages, const LanguageTable &language);

// True when a cell of `row` outside the check-box columns holds text other
// than blanks.
bool rowHasContent(const StringTableModel &table, int row);

} // namespace RowOperations
