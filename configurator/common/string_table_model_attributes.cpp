// Column and cell attributes of StringTableModel: editors, lists, read-only
// flags, colours, tips, hidden columns and spans.
#include "string_table_model.h"

#include <algorithm>

void StringTableModel::attributesChanged(int row, int column)
{
    // row -1: the whole column. Views repaint; the text is unchanged.
    if (m_batch > 0) {
        // During a batch only the dirty flag is set, and endUpdate() repaints the whole view.
        m_batchDirty = true;
        return;
    }
    const int section = column - firstDataColumn();
    // Attributes of the number column, of columns past the view, or of a view with no rows need no
    // repaint.
    if (section < 0 || section >= columnCount() || rowCount() == 0)
        return;
    // Row 0 is the header and falls through with no signal; rows from 1 map to view row - 1.
    if (row < 0) {
        emit dataChanged(index(0, section), index(rowCount() - 1, section));
    } else if (row >= 1) {
        const QModelIndex i = indexOf(row, column);
        emit dataChanged(i, i);
    }
}

// --- Columns ---

void StringTableModel::setColumnEditor(int column, Editor editor)
{
    if (column < 0 || column >= m_columns)
        return;
    m_columnSpecs[column].editor = editor;
    attributesChanged(-1, column);
}

void StringTableModel::setColumnList(int column, const QStringList &list, Editor editor)
{
    if (column < 0 || column >= m_columns)
        return;
    // The list and the editor are set together. The default editor is List, which allows only the
    // list's entries.
    m_columnSpecs[column].list = list;
    m_columnSpecs[column].editor = editor;
    attributesChanged(-1, column);
}

void StringTableModel::setCheckBoxColumn(int column, const QString &trueText,
                                         const QString &falseText)
{
    if (column < 0 || column >= m_columns)
        return;
    ColumnSpec &attrs = m_columnSpecs[column];
    attrs.editor = Editor::CheckBox;
    // These texts replace the column's own, so a cell still holding an old true text reads as
    // unchecked unless it matches the new one.
    attrs.trueText = trueText;
    attrs.falseText = falseText;
    attributesChanged(-1, column);
}

void StringTableModel::setColumnReadOnly(int column, bool readOnly)
{
    if (column < 0 || column >= m_columns)
        return;
    m_columnSpecs[column].readOnly = readOnly;
    attributesChanged(-1, column);
}

void StringTableModel::setColumnHidden(int column, bool hidden)
{
    // An unchanged flag emits nothing. Views apply hiding on viewAttributesChanged, so no data
    // signal is sent.
    if (column < 0 || column >= m_columns || m_columnSpecs[column].hidden == hidden)
        return;
    m_columnSpecs[column].hidden = hidden;
    emit viewAttributesChanged();
}

bool StringTableModel::isColumnHidden(int column) const
{
    return column >= 0 && column < m_columns && m_columnSpecs[column].hidden;
}

QVector<bool> StringTableModel::hiddenColumns() const
{
    QVector<bool> hidden(m_columns);
    for (int c = 0; c < m_columns; ++c)
        hidden[c] = m_columnSpecs[c].hidden;
    return hidden;
}

void StringTableModel::setHeaderTip(int column, const QString &tip)
{
    if (column < 0 || column >= m_columns)
        return;
    m_columnSpecs[column].tip = tip;
    const int section = column - firstDataColumn();
    // A header tip shows through headerData(), so only a header signal is sent, and only outside a
    // batch.
    if (section >= 0 && section < columnCount() && m_batch == 0)
        emit headerDataChanged(Qt::Horizontal, section, section);
}

QString StringTableModel::headerTip(int column) const
{
    return column >= 0 && column < m_columns ? m_columnSpecs[column].tip : QString();
}

void StringTableModel::setColumnColor(int column, quint32 rgb)
{
    if (column < 0 || column >= m_columns)
        return;
    // Masked to 24 bits so a set colour is never negative and stays apart from the -1 that means
    // none.
    m_columnSpecs[column].color = rgb & 0xffffffu;
    attributesChanged(-1, column);
}

void StringTableModel::clearColumnColor(int column)
{
    if (column < 0 || column >= m_columns)
        return;
    m_columnSpecs[column].color = -1;
    attributesChanged(-1, column);
}

void StringTableModel::setColumnAlignment(int column, Qt::Alignment alignment)
{
    if (column < 0 || column >= m_columns)
        return;
    m_columnSpecs[column].alignment = alignment;
    m_columnSpecs[column].alignmentSet = true;
    attributesChanged(-1, column);
}

void StringTableModel::setColumnDefault(int column, const QString &text)
{
    // No signal is sent because defaults are used only when resetRow() writes them.
    if (column >= 0 && column < m_columns)
        m_columnSpecs[column].defaultText = text;
}

QString StringTableModel::columnDefault(int column) const
{
    return column >= 0 && column < m_columns ? m_columnSpecs[column].defaultText : QString();
}

// --- Cells ---

const StringTableModel::CellSpec *StringTableModel::cellSpec(int row, int column) const
{
    // An empty hash is answered without computing a key.
    if (m_cellSpecs.isEmpty())
        return nullptr;
    auto it = m_cellSpecs.constFind(cellKey(row, column));
    return it == m_cellSpecs.constEnd() ? nullptr : &it.value();
}

StringTableModel::CellSpec &StringTableModel::cellSpecRef(int row, int column)
{
    // operator[] inserts a default CellSpec when none exists. All its fields read as unset
    // (hasEditor false, readOnly -1, colour -1), so a new entry changes nothing until a setter
    // fills a field.
    return m_cellSpecs[cellKey(row, column)];
}

void StringTableModel::setCellEditor(int row, int column, Editor editor)
{
    if (!valid(row, column))
        return;
    CellSpec &attrs = cellSpecRef(row, column);
    attrs.hasEditor = true;
    attrs.editor = editor;
    attributesChanged(row, column);
}

void StringTableModel::setCellList(int row, int column, const QStringList &list, Editor editor)
{
    if (!valid(row, column))
        return;
    CellSpec &attrs = cellSpecRef(row, column);
    // A cell list also sets the cell's editor, so it wins over the column editor even when the
    // editor argument is left at List.
    attrs.hasEditor = true;
    attrs.editor = editor;
    attrs.hasList = true;
    attrs.list = list;
    attributesChanged(row, column);
}

void StringTableModel::setCellReadOnly(int row, int column, bool readOnly)
{
    if (!valid(row, column))
        return;
    // Stored as 1 or 0 so that -1 can still mean the column decides.
    cellSpecRef(row, column).readOnly = readOnly ? 1 : 0;
    attributesChanged(row, column);
}

void StringTableModel::setCellColor(int row, int column, quint32 rgb)
{
    if (!valid(row, column))
        return;
    cellSpecRef(row, column).color = rgb & 0xffffffu;
    attributesChanged(row, column);
}

void StringTableModel::clearCellColor(int row, int column)
{
    // Skipped when the cell has no spec, so clearing a colour does not create an entry.
    if (!valid(row, column) || !cellSpec(row, column))
        return;
    cellSpecRef(row, column).color = -1;
    attributesChanged(row, column);
}

void StringTableModel::setCellTip(int row, int column, const QString &tip)
{
    if (!valid(row, column))
        return;
    cellSpecRef(row, column).tip = tip;
    attributesChanged(row, column);
}

void StringTableModel::clearCellAttributes()
{
    if (m_cellSpecs.isEmpty())
        return;
    m_cellSpecs.clear();
    // In a batch the repaint is left to endUpdate(). Otherwise every data cell is announced, since
    // any of them may have lost an override.
    if (m_batch > 0) {
        m_batchDirty = true;
    } else if (rowCount() > 0 && columnCount() > 0) {
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    }
}

StringTableModel::Editor StringTableModel::editorAt(int row, int column) const
{
    // Invalid addresses give Editor::None, which isReadOnly() treats as read-only.
    if (!valid(row, column))
        return Editor::None;
    const CellSpec *attrs = cellSpec(row, column);
    // A cell spec made only for a colour or a tip has hasEditor false, so that cell still follows
    // the column editor.
    return attrs && attrs->hasEditor ? attrs->editor : m_columnSpecs[column].editor;
}

QStringList StringTableModel::listAt(int row, int column) const
{
    if (!valid(row, column))
        return QStringList();
    const CellSpec *attrs = cellSpec(row, column);
    return attrs && attrs->hasList ? attrs->list : m_columnSpecs[column].list;
}

bool StringTableModel::isReadOnly(int row, int column) const
{
    // The checks run in this order: the header row and the number column are always read-only,
    // then Editor::None, then the cell's tri-state flag, then the column flag. setCellReadOnly(r,
    // c, false) therefore makes one cell of a read-only column editable.
    if (!valid(row, column) || row == 0 || column < firstDataColumn())
        return true;
    if (editorAt(row, column) == Editor::None)
        return true;
    const CellSpec *attrs = cellSpec(row, column);
    if (attrs && attrs->readOnly >= 0)
        return attrs->readOnly == 1;
    return m_columnSpecs[column].readOnly;
}

qint64 StringTableModel::colorAt(int row, int column) const
{
    if (!valid(row, column))
        return -1;
    const CellSpec *attrs = cellSpec(row, column);
    // A cell without its own colour, or with its colour cleared to -1, takes the column colour,
    // which may itself be -1.
    if (attrs && attrs->color >= 0)
        return attrs->color;
    return m_columnSpecs[column].color;
}

// --- Spans ---

void StringTableModel::setSpan(int row, int column, int rowSpan, int columnSpan)
{
    // Spans may start only on a record row and a data column.
    if (row < 1 || row >= m_rows || column < firstDataColumn() || column >= m_columns)
        return;
    // Sizes are clamped into the grid. On a 6-row table, a span at row 3 asking for 10 rows gets
    // 3, and zero or negative sizes become 1.
    rowSpan = std::clamp(rowSpan, 1, m_rows - row);
    columnSpan = std::clamp(columnSpan, 1, m_columns - column);
    // Any span at the same anchor is replaced, so a 1 x 1 request only removes it.
    m_spans.erase(std::remove_if(m_spans.begin(), m_spans.end(),
                                 [&](const Span &s) { return s.row == row && s.column == column; }),
                  m_spans.end());
    if (rowSpan > 1 || columnSpan > 1)
        m_spans.append({row, column, rowSpan, columnSpan});
    // Views re-apply the whole span list on this signal.
    emit viewAttributesChanged();
}

void StringTableModel::clearSpans()
{
    // No signal is sent when there were no spans.
    if (m_spans.isEmpty())
        return;
    m_spans.clear();
    emit viewAttributesChanged();
}
