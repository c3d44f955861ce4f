#pragma once

#include <QSet>
#include <QTableView>

class StringGridDelegate;
class StringTableModel;

// The editable string grid of every table editor: a QTableView over a
// StringTableModel. Row 0 of the model is the frozen horizontal header and
// column 0 (the row number) the frozen vertical header; the corner shows
// cell (0, 0). Every method and signal uses the model's cell addressing
// (row 1 = first record, column 1 = first data column).
//
// Drop-down cells open with their list showing: on a double click, on a
// click on the cell that is already current, on F2, F4 and Alt+Down. Delete
// empties the selected cells that can be typed in (one undo step, as every
// change of one user action).
//
// Two user options are read at each key press and double click (they may
// change while a dialog is open): "jump field tables" moves the cursor on
// Enter (also out of an open cell editor), "double-click auto size" fits a
// column to its widest text when its header is double-clicked.
class StringGridView : public QTableView
{
    Q_OBJECT
public:
    explicit StringGridView(QWidget *parent = nullptr);
    ~StringGridView() override;

    void setTableModel(StringTableModel *model);
    StringTableModel *tableModel() const { return m_model; }
    // The option flags that apply, read where they live; null switches one off.
    void setOptionFlags(const bool *jumpFieldTables, const bool *doubleClickAutoSize)
    {
        m_jumpFieldTables = jumpFieldTables;
        m_doubleClickAutoSize = doubleClickAutoSize;
    }

    // --- Cursor and selection ---
    // Cell row / column of the cursor; 0 when there is none (so editors can
    // test "row >= 1").
    int currentCellRow() const;
    int currentCellColumn() const;
    void setCurrentCell(int row, int column);
    // Cursor to `row` (keeping its column) and the whole row selected; what
    // a click on the row number does.
    void selectCellRow(int row);
    // Whole-row selection for read-only lists.
    void setRowSelection(bool wholeRows);

    // --- Columns ---
    // Width in pixels; column 0 sets the width of the row-number header.
    void setCellColumnWidth(int column, int width);
    void setCellColumnWidths(const QList<int> &widths);
    int cellColumnWidth(int column) const;
    // Fits the column to its header and the widest text of every row.
    void autosizeColumn(int column);
    // Widens every shown column that is narrower than its header or its
    // widest text (never narrows one, never past maxWidth).
    void widenColumnsToTexts(int maxWidth = 480);
    // A double click on a cell of this column only emits cellDoubleClicked
    // (the editor opens a dialog), without starting the in-place editor.
    void setDoubleClickEdits(int column, bool edits);

    // Opens the in-place editor of a cell (cursor moved there); false for a
    // cell without one (read-only, check box).
    bool editCell(int row, int column);
    // Writes back and closes an open cell editor.
    void commitEdit();
    // Empties the selected cells that can be typed in or chosen (not check
    // boxes, not read-only cells); the number of cells emptied.
    int clearSelectedCells();
    // A cell with a drop-down list (fixed or with free text).
    bool isListCell(const QModelIndex &index) const;
    bool isEditing() const { return state() == EditingState; }
    using QTableView::edit;

    StringGridDelegate *gridDelegate() const { return m_delegate; }

    // The Enter-key behaviour; true when the key was used. A table can leave
    // it out (then Enter keeps Qt's meaning: open or close the cell editor).
    bool enterPressed();
    void setEnterNavigation(bool on) { m_enterNavigation = on; }

signals:
    void cellClicked(int row, int column);
    // Row 0 for a double click on the header, column 0 on a row number.
    void cellDoubleClicked(int row, int column);
    void currentCellChanged(int row, int column);
    // The focus left the grid and its cell editors (the moment an editor
    // copies the table back into its records).
    void exited();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    bool eventFilter(QObject *object, QEvent *event) override;

private:
    void applyViewAttributes();
    void onHorizontalDoubleClick(int section);
    void onRowHeaderPressed(int section);
    void onFocusChanged(QWidget *old, QWidget *now);
    bool jumpOption() const;
    bool autosizeOption() const;
    bool owns(const QWidget *widget) const;
    void openList(const QModelIndex &index);

    StringTableModel *m_model = nullptr;
    StringGridDelegate *m_delegate = nullptr;
    const bool *m_jumpFieldTables = nullptr;
    const bool *m_doubleClickAutoSize = nullptr;
    QSet<int> m_noDoubleClickEdit;
    bool m_enterNavigation = true;
    bool m_listOnDelayedEdit = false;
    QMetaObject::Connection m_attributesConnection;
};
