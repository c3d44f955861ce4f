/*
 * Keeps a grid of text cells in one row-major vector and exposes it to Qt views. Cell row 0 is the
 * horizontal header and, when the number column is on, cell column 0 is the vertical header, so
 * view index (r, c) is cell (r + 1, c + firstDataColumn()). Shape changes go through rebuild(),
 * wrapped in the matching begin/end insert or remove calls so views never see stale counts. Text
 * changes funnel through setCell() into cellChanged(), which picks the header or data signal;
 * between beginUpdate() and the outermost endUpdate() those signals collapse into one full
 * repaint. data(), setData() and flags() resolve each cell's editor, list, colour and read-only
 * state through the attribute lookups, and user edits also emit cellEdited().
 */
#include "string_table_model.h"

#include <algorithm>

StringTableModel::StringTableModel(int rowCount, int columnCount, QObject *parent)
    : QAbstractTableModel(parent)
{
    // Both counts are raised to at least 1 so the header row and column 0 always exist. rebuild()
    // starts from m_rows = m_columns = 0, so nothing is copied, and with the number column on by
    // default rows 1 and up are numbered there.
    rebuild(std::max(rowCount, 1), std::max(columnCount, 1));
    // Goes through setCell(), which finds the numbers already written by rebuild() and emits
    // nothing.
    numberRows();
}

void StringTableModel::rebuild(int rowCount, int columnCount)
{
    // The new grid is filled before any member changes because flat() still uses the old
    // m_columns: the overlap is read with the old stride and written with the new one. For
    // example, growing 3 x 4 to 3 x 6 copies cell (1, 2) from old index 6 to new index 8.
    QVector<QString> cells(rowCount * columnCount);
    const int keepRows = std::min(rowCount, m_rows);
    const int keepColumns = std::min(columnCount, m_columns);
    for (int r = 0; r < keepRows; ++r)
        for (int c = 0; c < keepColumns; ++c)
            cells[r * columnCount + c] = m_cells[flat(r, c)];
    m_cells.swap(cells);
    // New columns get a default ColumnSpec (text editor, "Y"/"N", no colour); surplus specs are
    // dropped.
    m_columnSpecs.resize(columnCount);
    const int oldRows = m_rows;
    m_rows = rowCount;
    m_columns = columnCount;
    // Only rows added by a grow get a number, and starting at max(oldRows, 1) skips the header
    // row. Growing from 3 to 5 rows writes "3" and "4".
    if (m_numberColumn)
        for (int r = std::max(oldRows, 1); r < m_rows; ++r)
            m_cells[flat(r, 0)] = QString::number(r);

    // Per-cell overrides outside the new shape are dropped. The key holds the row in its high 32
    // bits and the column in its low 32, as cellKey() packs it.
    for (auto it = m_cellSpecs.begin(); it != m_cellSpecs.end();) {
        const int r = int(it.key() >> 32);
        const int c = int(it.key() & 0xffffffffu);
        it = valid(r, c) ? std::next(it) : m_cellSpecs.erase(it);
    }
    // Spans anchored outside the grid are removed and the rest are clipped to its edge. A span at
    // row 4 with rowSpan 3 becomes rowSpan 2 once the table has 6 rows.
    m_spans.erase(
        std::remove_if(m_spans.begin(), m_spans.end(),
                       [this](const Span &s) { return s.row >= m_rows || s.column >= m_columns; }),
        m_spans.end());
    for (Span &s : m_spans) {
        s.rowSpan = std::min(s.rowSpan, m_rows - s.row);
        s.columnSpan = std::min(s.columnSpan, m_columns - s.column);
    }
}

void StringTableModel::setRowCount(int rowCount)
{
    // At least the header row is kept. The view has m_rows - 1 rows, so the ranges below are view
    // rows: growing from 5 to 8 inserts view rows 4 to 6, and shrinking from 5 to 3 removes view
    // rows 2 and 3.
    rowCount = std::max(rowCount, 1);
    if (rowCount == m_rows)
        return;
    // Read before rebuild(), which may drop or clip spans, so views are told to re-apply them
    // whenever any existed.
    const bool hadSpans = !m_spans.isEmpty();
    if (rowCount > m_rows) {
        beginInsertRows(QModelIndex(), m_rows - 1, rowCount - 2);
        rebuild(rowCount, m_columns);
        endInsertRows();
    } else {
        beginRemoveRows(QModelIndex(), rowCount - 1, m_rows - 2);
        rebuild(rowCount, m_columns);
        endRemoveRows();
    }
    if (hadSpans)
        emit viewAttributesChanged();
}

void StringTableModel::setColumnCount(int columnCount)
{
    columnCount = std::max(columnCount, 1);
    if (columnCount == m_columns)
        return;
    // Views see only the columns from firstDataColumn() on, so the change is translated into view
    // columns before it is announced.
    const int first = firstDataColumn();
    const int oldView = std::max(m_columns - first, 0);
    const int newView = std::max(columnCount - first, 0);
    if (newView > oldView) {
        beginInsertColumns(QModelIndex(), oldView, newView - 1);
        rebuild(m_rows, columnCount);
        endInsertColumns();
    } else if (newView < oldView) {
        beginRemoveColumns(QModelIndex(), newView, oldView - 1);
        rebuild(m_rows, columnCount);
        endRemoveColumns();
    } else {
        rebuild(m_rows, columnCount);
    }
    // Always emitted because hidden flags and spans are indexed by cell column and may have been
    // dropped or clipped.
    emit viewAttributesChanged();
}

void StringTableModel::setNumberColumn(bool on)
{
    if (on == m_numberColumn)
        return;
    // A full reset is needed because toggling shifts every view column by one and moves column 0
    // into or out of the vertical header. The cell texts are left as they are.
    beginResetModel();
    m_numberColumn = on;
    endResetModel();
    emit viewAttributesChanged();
}

// --- Cells ---

QString StringTableModel::cell(int row, int column) const
{
    // Out-of-range addresses read as an empty string.
    return valid(row, column) ? storedText(row, column) : QString();
}

void StringTableModel::setCell(int row, int column, const QString &text)
{
    if (!valid(row, column))
        return;
    // Unchanged text emits nothing, which lets numberRows() and the batch methods rewrite cells
    // freely.
    if (storedText(row, column) == text)
        return;
    // storeText() is virtual, so a subclass may keep the text elsewhere. The signal follows the
    // store so that views read the new value.
    storeText(row, column, text);
    cellChanged(row, column);
}

void StringTableModel::cellChanged(int row, int column)
{
    // Inside a batch the change is only recorded; endUpdate() later repaints everything once.
    if (m_batch > 0) {
        m_batchDirty = true;
        return;
    }
    const int first = firstDataColumn();
    if (row == 0) {
        // Row 0 is the horizontal header; its cell 0 is the corner.
        const int section = std::max(column - first, 0);
        // With the number column on, the corner cell (0, 0) gives section max(-1, 0) = 0, so it
        // refreshes the first header section. Sections past the view are skipped.
        if (section < columnCount())
            emit headerDataChanged(Qt::Horizontal, section, section);
    } else if (column < first) {
        // A cell of the number column is shown in the vertical header as section row - 1.
        emit headerDataChanged(Qt::Vertical, row - 1, row - 1);
    } else {
        const QModelIndex i = indexOf(row, column);
        emit dataChanged(i, i);
    }
}

void StringTableModel::endUpdate()
{
    // An unmatched endUpdate() leaves m_batch at 0 instead of going negative. Only the outermost
    // call of a nested batch continues, and only if something changed.
    if (m_batch == 0 || --m_batch > 0 || !m_batchDirty)
        return;
    m_batchDirty = false;
    // Which cells changed is not tracked, so the whole data range and both headers are announced.
    if (rowCount() > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    if (columnCount() > 0)
        emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
    if (rowCount() > 0)
        emit headerDataChanged(Qt::Vertical, 0, rowCount() - 1);
}

QStringList StringTableModel::rowCells(int row, int from) const
{
    QStringList out;
    // A negative from means the first data column, so the row number is left out unless from is 0.
    if (from < 0)
        from = firstDataColumn();
    // Row 0 is allowed and returns header texts; a from past the last column returns an empty
    // list.
    if (row < 0 || row >= m_rows)
        return out;
    for (int c = from; c < m_columns; ++c)
        out.append(storedText(row, c));
    return out;
}

void StringTableModel::setRowCells(int row, const QStringList &cells, int from)
{
    if (from < 0)
        from = firstDataColumn();
    beginUpdate();
    // Entries that fall past the last column are dropped by setCell()'s range check.
    for (int i = 0; i < cells.size(); ++i)
        setCell(row, from + i, cells[i]);
    endUpdate();
}

void StringTableModel::setHeaders(const QStringList &texts)
{
    beginUpdate();
    // texts[0] goes to the corner cell (0, 0), even when column 0 holds row numbers.
    for (int c = 0; c < texts.size(); ++c)
        setCell(0, c, texts[c]);
    endUpdate();
}

void StringTableModel::numberRows()
{
    if (!m_numberColumn)
        return;
    beginUpdate();
    // Starts at 1 to leave the header row alone; row r gets the number r.
    for (int r = 1; r < m_rows; ++r)
        setCell(r, 0, QString::number(r));
    endUpdate();
}

void StringTableModel::resetRow(int row)
{
    // Row 0 is the header and is never reset.
    if (row < 1 || row >= m_rows)
        return;
    beginUpdate();
    if (m_numberColumn)
        setCell(row, 0, QString::number(row));
    // Each cell becomes its column's default, which is empty unless setColumnDefault() was called.
    for (int c = firstDataColumn(); c < m_columns; ++c)
        setCell(row, c, m_columnSpecs[c].defaultText);
    endUpdate();
}

void StringTableModel::resetRows()
{
    // resetRow() opens its own batch inside this one; the counter holds its signals back for the
    // outer endUpdate().
    beginUpdate();
    for (int r = 1; r < m_rows; ++r)
        resetRow(r);
    endUpdate();
}

void StringTableModel::clearRow(int row)
{
    // As in resetRow(), the header row and out-of-range rows are refused.
    if (row < 1 || row >= m_rows)
        return;
    beginUpdate();
    for (int c = firstDataColumn(); c < m_columns; ++c)
        setCell(row, c, QString());
    endUpdate();
}

// --- Check boxes ---

bool StringTableModel::isTrueText(int column, const QString &text) const
{
    // Only the cell text is trimmed. With the true text "Y", " y " reads as checked and "Yes" does
    // not.
    return text.trimmed().compare(trueText(column), Qt::CaseInsensitive) == 0;
}

bool StringTableModel::isChecked(int row, int column) const
{
    return valid(row, column) && isTrueText(column, storedText(row, column));
}

void StringTableModel::setChecked(int row, int column, bool checked)
{
    // Writes the column's true or false text through setCell(), so no cellEdited is emitted.
    if (valid(row, column))
        setCell(row, column, checked ? trueText(column) : falseText(column));
}

QString StringTableModel::trueText(int column) const
{
    // Out-of-range columns fall back to the same "Y" that a default ColumnSpec holds.
    return column >= 0 && column < m_columns ? m_columnSpecs[column].trueText : QStringLiteral("Y");
}

QString StringTableModel::falseText(int column) const
{
    return column >= 0 && column < m_columns ? m_columnSpecs[column].falseText
                                             : QStringLiteral("N");
}

quint32 StringTableModel::rgbFromBgr(quint32 bgr)
{
    // Swaps the low and high colour bytes and drops the top byte: 0x0000A0FF becomes 0x00FFA000.
    return ((bgr & 0xffu) << 16) | (bgr & 0xff00u) | ((bgr >> 16) & 0xffu);
}

// --- Qt model ---

QModelIndex StringTableModel::indexOf(int row, int column) const
{
    // Row 0, or a column left of the first data column, gives a negative position, and index()
    // then returns an invalid QModelIndex.
    return index(row - 1, column - firstDataColumn());
}

int StringTableModel::rowCount(const QModelIndex &parent) const
{
    // Row 0 is the header, so the view has one row fewer than the grid. Child indexes have no
    // rows.
    return parent.isValid() ? 0 : m_rows - 1;
}

int StringTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : std::max(m_columns - firstDataColumn(), 0);
}

QVariant StringTableModel::data(const QModelIndex &index, int role) const
{
    // checkIndex() rejects indexes from another model or out of range, so the cell conversions
    // below stay inside the grid.
    if (!index.isValid() || !checkIndex(index, CheckIndexOption::IndexIsValid))
        return QVariant();
    const int r = cellRow(index);
    const int c = cellColumn(index);
    const Editor editor = editorAt(r, c);
    switch (role) {
    case Qt::DisplayRole:
        // Check box cells show no text, only the indicator produced by CheckStateRole.
        return editor == Editor::CheckBox ? QVariant() : QVariant(storedText(r, c));
    case Qt::EditRole: return storedText(r, c);
    case Qt::CheckStateRole:
        if (editor != Editor::CheckBox)
            return QVariant();
        return int(isChecked(r, c) ? Qt::Checked : Qt::Unchecked);
    case Qt::ToolTipRole: {
        const CellSpec *attrs = cellSpec(r, c);
        return attrs && !attrs->tip.isEmpty() ? QVariant(attrs->tip) : QVariant();
    }
    case Qt::TextAlignmentRole:
        if (editor == Editor::CheckBox)
            return int(Qt::AlignCenter);
        // Without setColumnAlignment() no value is returned, so the view's own alignment applies.
        return m_columnSpecs[c].alignmentSet ? QVariant(int(m_columnSpecs[c].alignment))
                                             : QVariant();
    case EditorRole: return int(editor);
    case ListRole: return listAt(r, c);
    case ColorRole: {
        const qint64 color = colorAt(r, c);
        // A colour of -1 means none and becomes an absent value. Colours that are set are masked
        // to 24 bits, so they never read as negative.
        return color < 0 ? QVariant() : QVariant(uint(color));
    }
    case CellRowRole: return r;
    case CellColumnRole: return c;
    default: return QVariant();
    }
}

bool StringTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || !checkIndex(index, CheckIndexOption::IndexIsValid))
        return false;
    const int r = cellRow(index);
    const int c = cellColumn(index);
    // Header cells, number cells, Editor::None cells and read-only cells refuse edits here, as
    // they do in flags().
    if (isReadOnly(r, c))
        return false;
    QString text;
    if (role == Qt::CheckStateRole) {
        if (!isCheckBox(r, c))
            return false;
        // Any value other than Qt::Checked, including partially checked, stores the false text.
        const bool checked = value.toInt() == int(Qt::Checked);
        text = checked ? trueText(c) : falseText(c);
    } else if (role == Qt::EditRole) {
        // Text edits are refused on check box cells, so through the view those cells only ever get
        // the column's true or false text.
        if (isCheckBox(r, c))
            return false;
        text = value.toString();
    } else {
        return false;
    }
    // An unchanged value counts as accepted but emits nothing, so cellEdited marks real changes
    // only.
    if (storedText(r, c) == text)
        return true;
    setCell(r, c, text);
    // Emitted after setCell(), so listeners already see the new text and views have had
    // dataChanged.
    emit cellEdited(r, c);
    return true;
}

Qt::ItemFlags StringTableModel::flags(const QModelIndex &index) const
{
    if (!index.isValid() || !checkIndex(index, CheckIndexOption::IndexIsValid))
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    const int r = cellRow(index);
    const int c = cellColumn(index);
    // Read-only cells stay enabled and selectable but get neither edit flag.
    if (isReadOnly(r, c))
        return f;
    // Check boxes are toggled through ItemIsUserCheckable and are never opened as an editor.
    return f | (isCheckBox(r, c) ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable);
}

QVariant StringTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal) {
        if (section < 0 || section >= columnCount())
            return QVariant();
        const int c = section + firstDataColumn();
        if (role == Qt::DisplayRole)
            return m_cells[flat(0, c)];
        if (role == Qt::ToolTipRole && !m_columnSpecs[c].tip.isEmpty())
            return m_columnSpecs[c].tip;
        return QVariant();
    }
    if (section < 0 || section >= rowCount())
        return QVariant();
    if (role == Qt::DisplayRole)
        return m_numberColumn ? m_cells[flat(section + 1, 0)] : QString::number(section + 1);
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    return QVariant();
}
