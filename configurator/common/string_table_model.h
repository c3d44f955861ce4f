#pragma once

// The table behind every table editor: a fixed grid of text cells addressed
// as the editors think of it, row 0 the header and column 0 the row number,
// row 1 the first record. The cells live in one flat vector, so a 1024 x 19
// table costs one allocation. Shown by StringGridView, which renders row 0 as
// the frozen horizontal header and column 0 as the vertical header (so both
// stay in place while scrolling); the Qt model indexes therefore count data
// rows and columns only: index(r - 1, c - 1) is cell(r, c).
//
// Setting up an editor's table (once, in the dialog's constructor), here a
// rules table of 512 records with N + 13 columns:
//
//     StringTableModel rules(513, 14);
//     QStringList headers;                       // row 0, column 0 first
//     for (int c = 0; c < 14; ++c)
//         headers << ctx.language.at(3131 + c);
//     rules.setHeaders(headers);
//     rules.setCheckBoxColumn(1);                // "Y"/"N" (or "TRUE", "FALSE")
//     rules.setColumnList(2, {"Read", "Write"}); // fixed drop-down list
//     rules.setColumnList(12, {"$VALUE$"}, StringTableModel::Editor::TextWithList);
//     rules.setColumnReadOnly(5, true);          // shown, never edited in place
//     rules.setColumnHidden(9, true);            // still moved by the row operations
//     rules.setHeaderTip(4, ctx.language.at(3156));   // tooltip of the header cell
//     rules.setColumnColor(4, StringTableModel::rgbFromBgr(11075583));
//     rules.setColumnDefault(1, "Y");            // what resetRows() writes
//     rules.resetRows();                         // numbers in column 0, defaults elsewhere
//
//     rules.setCell(1, 4, "/api/v1");            // programmatic: no cellEdited
//     bool on = rules.isChecked(1, 1);
//     rules.setCellReadOnly(1, 1, true);         // per-cell settings win over the column
//     rules.setCellList(2, 3, {"", "GET"});      // a drop-down for one cell only
//     rules.setSpan(3, 1, 1, 4);                 // one cell over four columns
//     rules.beginUpdate(); /* fill 512 rows */ rules.endUpdate();   // one repaint
//
//     auto *grid = new StringGridView(this);     // string_grid_view.h
//     grid->setObjectName("ACG_Rules");
//     grid->setTableModel(&rules);
//     grid->setOptionFlags(&jump, &autosize);    // Enter and autosize options
//     grid->setCellColumnWidths({40, 50, 80, 60, 200});
//     grid->setDoubleClickEdits(12, false);      // the double click opens a dialog
//     connect(grid, &StringGridView::cellDoubleClicked, ...); // (row, column), 0 = header
//     connect(&rules, &StringTableModel::cellEdited, ...);    // the user changed a cell
//
//     RowOperations::insertRow(rules, grid->currentCellRow(), true);  // row_operations.h
//     if (RowOperations::copyRow(rules, grid->currentCellRow(), clipboard))
//         Do_Copy = true;
//     RowOperations::pasteRow(rules, grid->currentCellRow(), Do_Copy, clipboard, messages, texts);
//
// Table editors keep their rows as records: RecordTableModel (record_table_model.h)
// is this model with the record cells read from and written to a list of
// records, so there is nothing to copy back.
//
// Edits made by the user through the view (typing, combo choice, check box)
// emit cellEdited(row, column); programmatic setCell() does not. Tables whose
// column 0 is data (no row number) call setNumberColumn(false) and are then
// shown without a vertical header.

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QStringList>
#include <QVector>

class StringTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum class Editor {
        Text,         // free text
        List,         // drop-down list, only its entries can be chosen
        TextWithList, // free text with a drop-down of suggestions
        CheckBox,     // check box; the cell holds the column's true/false text
        None          // never edited in place (like read-only)
    };

    // Extra data roles read by the delegate.
    enum Role {
        EditorRole = Qt::UserRole + 1, // int(Editor) of the cell
        ListRole,                      // QStringList of the cell's combo
        ColorRole,                     // uint 0xRRGGBB, absent when no colour is set
        CellRowRole,                   // the cell row / column of an index
        CellColumnRole
    };

    struct Span {
        int row, column, rowSpan, columnSpan;
        bool operator==(const Span &o) const
        {
            return row == o.row && column == o.column && rowSpan == o.rowSpan
                   && columnSpan == o.columnSpan;
        }
    };

    StringTableModel(int rowCount, int columnCount, QObject *parent = nullptr);
    explicit StringTableModel(QObject *parent = nullptr)
        : StringTableModel(2, 2, parent)
    {
    }

    // --- Shape (cell addressing: row 0 header, column 0 row number) ---
    int rows() const { return m_rows; }
    int columns() const { return m_columns; }
    // Keeps the overlapping cells; new rows get their number and empty cells.
    void setRowCount(int rowCount);
    void setColumnCount(int columnCount);
    // Data columns shown in the view: 1 when column 0 holds row numbers.
    int firstDataColumn() const { return m_numberColumn ? 1 : 0; }
    bool hasNumberColumn() const { return m_numberColumn; }
    void setNumberColumn(bool on);

    // --- Cells ---
    QString cell(int row, int column) const;
    void setCell(int row, int column, const QString &text);
    // Cells of one row from column `from` on (default -1: every data column).
    QStringList rowCells(int row, int from = -1) const;
    void setRowCells(int row, const QStringList &cells, int from = -1);
    // Header texts, column 0 first.
    void setHeaders(const QStringList &texts);
    // Column 0 := "1", "2", ... for every record row.
    void numberRows();
    // Every data cell of the row := its column default; column 0 := number.
    void resetRow(int row);
    void resetRows();
    // Every data cell of the row emptied (the number column untouched).
    void clearRow(int row);

    // Many programmatic changes with one repaint: signals are held back
    // until the outermost endUpdate().
    void beginUpdate() { ++m_batch; }
    void endUpdate();

    // --- Check boxes ---
    bool isCheckBox(int row, int column) const { return editorAt(row, column) == Editor::CheckBox; }
    bool isChecked(int row, int column) const;
    void setChecked(int row, int column, bool checked);
    // A cell reads as checked when its text, trimmed, equals the true text
    // without regard to case; empty or anything else is unchecked.
    bool isTrueText(int column, const QString &text) const;

    // --- Columns ---
    void setColumnEditor(int column, Editor editor);
    void setColumnList(int column, const QStringList &list, Editor editor = Editor::List);
    void setCheckBoxColumn(int column, const QString &trueText = QStringLiteral("Y"),
                           const QString &falseText = QStringLiteral("N"));
    QString trueText(int column) const;
    QString falseText(int column) const;
    void setColumnReadOnly(int column, bool readOnly);
    void setColumnHidden(int column, bool hidden);
    bool isColumnHidden(int column) const;
    QVector<bool> hiddenColumns() const;
    void setHeaderTip(int column, const QString &tip);
    QString headerTip(int column) const;
    void setColumnColor(int column, quint32 rgb);
    void clearColumnColor(int column);
    void setColumnAlignment(int column, Qt::Alignment alignment);
    void setColumnDefault(int column, const QString &text);
    QString columnDefault(int column) const;

    // --- Per-cell overrides (win over the column) ---
    void setCellEditor(int row, int column, Editor editor);
    void setCellList(int row, int column, const QStringList &list, Editor editor = Editor::List);
    void setCellReadOnly(int row, int column, bool readOnly);
    void setCellColor(int row, int column, quint32 rgb);
    void clearCellColor(int row, int column);
    void setCellTip(int row, int column, const QString &tip);
    // Drops every per-cell override (editors, lists, read-only, colours, tips).
    void clearCellAttributes();

    Editor editorAt(int row, int column) const;
    QStringList listAt(int row, int column) const;
    bool isReadOnly(int row, int column) const;
    // -1 when the cell has no colour.
    qint64 colorAt(int row, int column) const;

    // --- Spans (cell addressing; never over row 0 or the number column) ---
    void setSpan(int row, int column, int rowSpan, int columnSpan);
    void clearSpans();
    QList<Span> spans() const { return m_spans; }

    // Colours are given as 0x00BBGGRR values (blue in the high byte).
    static quint32 rgbFromBgr(quint32 bgr);

    // --- Qt model ---
    QModelIndex indexOf(int row, int column) const;
    int cellRow(const QModelIndex &index) const { return index.row() + 1; }
    int cellColumn(const QModelIndex &index) const { return index.column() + firstDataColumn(); }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

signals:
    // The user changed a cell through the view.
    void cellEdited(int row, int column);
    // Hidden columns, spans or the number column changed: views re-apply.
    void viewAttributesChanged();

protected:
    // Where a cell's text lives. The base keeps every cell in its own grid;
    // a record-backed table (record_table_model.h) answers for its record
    // cells from the records, so edits land in the records at once.
    virtual QString storedText(int row, int column) const { return m_cells[flat(row, column)]; }
    virtual void storeText(int row, int column, const QString &text)
    {
        m_cells[flat(row, column)] = text;
    }
    // Every record cell changed behind the model's back: one repaint.
    void allRecordCellsChanged()
    {
        if (rowCount() > 0 && columnCount() > 0)
            emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    }

private:
    struct ColumnSpec {
        Editor editor = Editor::Text;
        QStringList list;
        bool readOnly = false;
        bool hidden = false;
        QString tip;
        QString trueText = QStringLiteral("Y");
        QString falseText = QStringLiteral("N");
        qint64 color = -1;
        Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
        bool alignmentSet = false;
        QString defaultText;
    };
    struct CellSpec {
        bool hasEditor = false;
        Editor editor = Editor::Text;
        bool hasList = false;
        QStringList list;
        int readOnly = -1; // -1 unset, 0 editable, 1 read-only
        qint64 color = -1;
        QString tip;
    };

    bool valid(int row, int column) const
    {
        return row >= 0 && row < m_rows && column >= 0 && column < m_columns;
    }
    int flat(int row, int column) const { return row * m_columns + column; }
    static quint64 cellKey(int row, int column) { return (quint64(row) << 32) | quint32(column); }
    const CellSpec *cellSpec(int row, int column) const;
    CellSpec &cellSpecRef(int row, int column);
    void cellChanged(int row, int column);
    void attributesChanged(int row, int column);
    void rebuild(int rowCount, int columnCount);

    int m_rows = 0;
    int m_columns = 0;
    bool m_numberColumn = true;
    int m_batch = 0;
    bool m_batchDirty = false;
    QVector<QString> m_cells;
    QVector<ColumnSpec> m_columnSpecs;
    QHash<quint64, CellSpec> m_cellSpecs; // key: cellKey(row, column)
    QList<Span> m_spans;
};
