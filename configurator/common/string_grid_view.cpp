/*
 * Wraps QTableView so that callers work in the model's cell addressing while the view works in Qt
 * indices. Model row 0 shows as the horizontal header and the number column as the vertical
 * header, so cell row r is view row r-1 and cell column c is view column c - firstDataColumn.
 * setTableModel connects model signals to applyViewAttributes, which copies hidden columns, spans
 * and the number column into the view. keyPressEvent and edit decide when editors open and when a
 * drop-down list pops up. A focus tracker emits exited once focus leaves the grid and its popups.
 */
#include "string_grid_view.h"

#include "string_grid_delegate.h"
#include "string_grid_navigation.h"
#include "string_table_model.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionHeader>

StringGridView::StringGridView(QWidget *parent)
    : QTableView(parent)
    , m_delegate(new StringGridDelegate(this))
{
    // The delegate checks jumpOption() at each Enter inside an editor and then calls
    // enterPressed(). Enter in an editor and Enter on a closed cell therefore share one
    // navigation.
    setItemDelegate(m_delegate);
    m_delegate->setEnterJumps([this] { return jumpOption(); });
    connect(m_delegate, &StringGridDelegate::enterMovesOn, this, [this] { enterPressed(); });

    // Several cells can be selected (Shift or Ctrl with a click), for Delete.
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    // AnyKeyPressed starts editing as soon as the user types. edit() later restricts
    // SelectedClicked to list cells.
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked
                    | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    setWordWrap(false);

    QHeaderView *rows = verticalHeader();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    // Rows have a fixed height of one text line plus 8 pixels of padding.
    rows->setDefaultSectionSize(fontMetrics().height() + 8);
    rows->setDefaultAlignment(Qt::AlignCenter);
    rows->setHighlightSections(true);
    QHeaderView *columns = horizontalHeader();
    columns->setSectionResizeMode(QHeaderView::Interactive);
    columns->setHighlightSections(false);
    // Autosize looks at every row, not only the first thousand.
    columns->setResizeContentsPrecision(-1);

    connect(columns, &QHeaderView::sectionDoubleClicked, this,
            &StringGridView::onHorizontalDoubleClick);
    // A row number selects its row and keeps the cursor's column (QTableView
    // would move the cursor to the first column).
    disconnect(rows, SIGNAL(sectionPressed(int)), this, SLOT(selectRow(int)));
    connect(rows, &QHeaderView::sectionPressed, this, &StringGridView::onRowHeaderPressed);
    // Vertical header section s is cell row s+1, reported as column 0, the row-number column.
    connect(rows, &QHeaderView::sectionClicked, this,
            [this](int section) { emit cellClicked(section + 1, 0); });
    connect(rows, &QHeaderView::sectionDoubleClicked, this,
            [this](int section) { emit cellDoubleClicked(section + 1, 0); });
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex &i) {
        emit cellClicked(m_model->cellRow(i), m_model->cellColumn(i));
    });
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &i) {
        emit cellDoubleClicked(m_model->cellRow(i), m_model->cellColumn(i));
    });
    // Focus changes across the whole application are watched so that exited also fires when focus
    // moves to a widget outside the grid.
    connect(qApp, &QApplication::focusChanged, this, &StringGridView::onFocusChanged);

    // The corner shows the header text of column 0 ("N").
    if (auto *corner = findChild<QAbstractButton *>())
        corner->installEventFilter(this);
}

StringGridView::~StringGridView()
{
    // The application's focus signal must not reach a grid half destroyed
    // (an open list moves the focus while its editor goes).
    disconnect(qApp, nullptr, this, nullptr);
}

void StringGridView::setTableModel(StringTableModel *model)
{
    if (m_model)
        disconnect(m_model, nullptr, this, nullptr);
    m_model = model;
    // setModel installs a new selection model but does not delete the old one, so it is deleted
    // here after the swap.
    QItemSelectionModel *oldSelection = selectionModel();
    setModel(model);
    delete oldSelection;
    if (!model)
        return;
    // Hidden columns, spans and the number column are applied again after resets and column
    // insertions, so they follow structural changes of the model.
    connect(model, &StringTableModel::viewAttributesChanged, this,
            &StringGridView::applyViewAttributes);
    connect(model, &QAbstractItemModel::modelReset, this, &StringGridView::applyViewAttributes);
    connect(model, &QAbstractItemModel::columnsInserted, this,
            &StringGridView::applyViewAttributes);
    // The corner shows cell (0, 0) through eventFilter, so it is repainted whenever header data
    // changes.
    connect(model, &QAbstractItemModel::headerDataChanged, this, [this] {
        if (auto *corner = findChild<QAbstractButton *>())
            corner->update();
    });
    applyViewAttributes();
}

void StringGridView::applyViewAttributes()
{
    if (!m_model)
        return;
    const int first = m_model->firstDataColumn();
    // Model columns before firstDataColumn have no view column. Example: with first = 1, model
    // column 3 is view column 2.
    for (int c = first; c < m_model->columns(); ++c)
        setColumnHidden(c - first, m_model->isColumnHidden(c));
    // Old spans are cleared first so that spans the model no longer lists do not remain. Model
    // spans are shifted up one row and left by first columns.
    clearSpans();
    for (const StringTableModel::Span &s : m_model->spans())
        setSpan(s.row - 1, s.column - first, s.rowSpan, s.columnSpan);
    verticalHeader()->setVisible(m_model->hasNumberColumn());
}

// --- Cursor and selection ---

int StringGridView::currentCellRow() const
{
    const QModelIndex i = currentIndex();
    return m_model && i.isValid() ? m_model->cellRow(i) : 0;
}

int StringGridView::currentCellColumn() const
{
    const QModelIndex i = currentIndex();
    return m_model && i.isValid() ? m_model->cellColumn(i) : 0;
}

void StringGridView::setCurrentCell(int row, int column)
{
    if (!m_model)
        return;
    const QModelIndex i = m_model->indexOf(row, column);
    if (!i.isValid())
        return;
    setCurrentIndex(i);
    scrollTo(i);
}

void StringGridView::selectCellRow(int row)
{
    if (!m_model || row < 1 || row >= m_model->rows())
        return;
    // The cursor's view column is kept unless there is none or it is hidden. In that case the
    // first shown column is used, or the last column when every column is hidden.
    int column = currentIndex().isValid() ? currentIndex().column() : -1;
    if (column < 0 || isColumnHidden(column)) {
        column = 0;
        while (column < m_model->columnCount() - 1 && isColumnHidden(column))
            ++column;
    }
    const QModelIndex i = m_model->index(row - 1, column);
    if (!i.isValid())
        return;
    // NoUpdate moves the cursor without touching the selection. The next call then replaces any
    // earlier selection with the whole row.
    selectionModel()->setCurrentIndex(i, QItemSelectionModel::NoUpdate);
    selectionModel()->select(i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(i);
}

void StringGridView::onRowHeaderPressed(int section)
{
    selectCellRow(section + 1);
}

void StringGridView::setRowSelection(bool wholeRows)
{
    // Whole-row selection also limits the choice to a single row.
    setSelectionBehavior(wholeRows ? SelectRows : SelectItems);
    setSelectionMode(wholeRows ? SingleSelection : ExtendedSelection);
}

// --- Columns ---

void StringGridView::setCellColumnWidth(int column, int width)
{
    if (!m_model)
        return;
    // The number column is the vertical header, so its width is fixed on the header and not on a
    // view column.
    if (column == 0 && m_model->hasNumberColumn())
        verticalHeader()->setFixedWidth(width);
    else
        setColumnWidth(column - m_model->firstDataColumn(), width);
}

void StringGridView::setCellColumnWidths(const QList<int> &widths)
{
    // Entry c is the width of cell column c, so entry 0 sets the row-number header when there is
    // one.
    for (int c = 0; c < widths.size(); ++c)
        setCellColumnWidth(c, widths[c]);
}

int StringGridView::cellColumnWidth(int column) const
{
    if (!m_model)
        return 0;
    if (column == 0 && m_model->hasNumberColumn())
        return verticalHeader()->width();
    return columnWidth(column - m_model->firstDataColumn());
}

void StringGridView::autosizeColumn(int column)
{
    // Only data columns can be autosized, because the number column has no view column.
    if (m_model && column >= m_model->firstDataColumn())
        resizeColumnToContents(column - m_model->firstDataColumn());
}

void StringGridView::widenColumnsToTexts(int maxWidth)
{
    if (!m_model)
        return;
    QHeaderView *header = horizontalHeader();
    for (int c = 0; c < m_model->columnCount(); ++c) {
        if (isColumnHidden(c))
            continue;
        // Example: header hint 60 and widest text 300 with maxWidth 480 give 300, and the column
        // widens only if it is narrower; a 600-pixel text is capped at 480.
        const int wanted = qMin(maxWidth, qMax(header->sectionSizeHint(c), sizeHintForColumn(c)));
        if (wanted > columnWidth(c))
            setColumnWidth(c, wanted);
    }
}

void StringGridView::setDoubleClickEdits(int column, bool edits)
{
    // The set holds cell columns, which edit() checks against the cell column of the index.
    if (edits)
        m_noDoubleClickEdit.remove(column);
    else
        m_noDoubleClickEdit.insert(column);
}

bool StringGridView::editCell(int row, int column)
{
    if (!m_model)
        return false;
    const QModelIndex i = m_model->indexOf(row, column);
    if (!i.isValid())
        return false;
    setCurrentCell(row, column);
    // AllEditTriggers opens the editor whatever edit triggers the view has.
    return edit(i, AllEditTriggers, nullptr);
}

void StringGridView::commitEdit()
{
    // Outside editing, or with no editor on the current cell, nothing is committed.
    if (state() != EditingState)
        return;
    QWidget *editor = indexWidget(currentIndex());
    if (!editor)
        return;
    // commitData writes the value through the delegate's setModelData before the editor is closed.
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

bool StringGridView::isListCell(const QModelIndex &index) const
{
    if (!index.isValid() || !(index.flags() & Qt::ItemIsEditable))
        return false;
    const QVariant editor = index.data(StringTableModel::EditorRole);
    return editor.isValid()
           && (StringTableModel::Editor(editor.toInt()) == StringTableModel::Editor::List
               || StringTableModel::Editor(editor.toInt())
                      == StringTableModel::Editor::TextWithList);
}

void StringGridView::openList(const QModelIndex &index)
{
    // Only a combo editor has a list; for any other editor this does nothing.
    if (auto *combo = qobject_cast<QComboBox *>(indexWidget(index)))
        combo->showPopup();
}

int StringGridView::clearSelectedCells()
{
    // While an editor is open, nothing is cleared, so the model is not changed underneath that
    // editor.
    if (!m_model || state() == EditingState)
        return 0;
    QModelIndexList cells = selectionModel()->selectedIndexes();
    // When nothing is selected, only the cursor cell is cleared.
    if (cells.isEmpty() && currentIndex().isValid())
        cells.append(currentIndex());
    int cleared = 0;
    for (const QModelIndex &i : std::as_const(cells)) {
        // Read-only cells, cells in hidden columns and cells already empty are skipped, so the
        // count holds only cells that actually changed.
        if (!(i.flags() & Qt::ItemIsEditable) || isColumnHidden(i.column())
            || i.data(Qt::EditRole).toString().isEmpty())
            continue;
        const QVariant editor = i.data(StringTableModel::EditorRole);
        const auto kind = editor.isValid() ? StringTableModel::Editor(editor.toInt())
                                           : StringTableModel::Editor::Text;
        if (kind == StringTableModel::Editor::CheckBox || kind == StringTableModel::Editor::None)
            continue;
        if (m_model->setData(i, QString(), Qt::EditRole))
            ++cleared;
    }
    return cleared;
}

// --- Events ---

bool StringGridView::jumpOption() const
{
    // Both the table's Enter navigation and the user's option must be on; a null flag pointer
    // counts as off.
    return m_enterNavigation && m_jumpFieldTables && *m_jumpFieldTables;
}

bool StringGridView::autosizeOption() const
{
    return m_doubleClickAutoSize && *m_doubleClickAutoSize;
}

bool StringGridView::enterPressed()
{
    if (!m_model)
        return false;
    // Without a cursor the cell is (-1, -1), which onEnter treats as outside the data, so Enter is
    // only swallowed.
    const GridNavigation::Cell current{currentIndex().isValid() ? currentCellRow() : -1,
                                       currentIndex().isValid() ? currentCellColumn() : -1};
    const GridNavigation::EnterResult r =
        GridNavigation::onEnter(jumpOption(), true, current, m_model->rows(), m_model->columns(),
                                m_model->hiddenColumns(), m_model->firstDataColumn());
    if (r.moved)
        setCurrentCell(r.next.row, r.next.column);
    return r.swallow;
}

void StringGridView::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // When navigation returns false (jump option off), Enter falls through to QTableView's usual
    // handling.
    if (enter && state() != EditingState && enterPressed()) {
        event->accept();
        return;
    }
    // The keypad modifier is masked out, so the keypad Delete key behaves like the main one; any
    // other modifier leaves Delete to QTableView.
    if (state() != EditingState && event->key() == Qt::Key_Delete
        && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        clearSelectedCells();
        event->accept();
        return;
    }
    // The keys that open a drop-down list anywhere else open the list of a
    // drop-down cell.
    const bool openKey =
        (event->key() == Qt::Key_F4 && event->modifiers() == Qt::NoModifier)
        || (event->key() == Qt::Key_Down && (event->modifiers() & Qt::AltModifier));
    if (openKey && state() != EditingState && isListCell(currentIndex())) {
        // EditKeyPressed is one of the triggers after which edit() opens the list.
        edit(currentIndex(), EditKeyPressed, event);
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

bool StringGridView::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    const bool dialogColumn =
        m_model && index.isValid() && m_noDoubleClickEdit.contains(m_model->cellColumn(index));
    if (trigger == DoubleClicked && dialogColumn)
        return false;
    // A click on the current cell opens only a drop-down list; text cells
    // keep the double click, so clicking about does not start typing. The
    // click still reaches the delegate (a check box toggles on it).
    if (trigger == SelectedClicked && (!isListCell(index) || dialogColumn))
        trigger = NoEditTriggers;
    // This marks whether an editor was already open, so the list pops up only when the editor is
    // newly opened.
    const bool hadEditor = indexWidget(index) != nullptr;
    // Qt opens the editor of a click on the current cell later (a double
    // click may still come), through the AllEditTriggers call that
    // editCell() makes too: only that one opens the list.
    const bool delayedClick = trigger == AllEditTriggers && m_listOnDelayedEdit;
    // The flag is used up by the very next edit call, whatever its trigger, so it never outlasts
    // one delayed click.
    m_listOnDelayedEdit = false;
    if (!QTableView::edit(index, trigger, event))
        return false;
    // A successful SelectedClicked call that left no editor means Qt postponed the edit. The flag
    // lets the coming AllEditTriggers call open the list.
    if (trigger == SelectedClicked && !hadEditor && !indexWidget(index))
        m_listOnDelayedEdit = true;
    // Opened by the mouse or the edit key (not by typing into it), a
    // drop-down cell shows its list at once.
    if (!hadEditor && (trigger == DoubleClicked || trigger == EditKeyPressed || delayedClick))
        openList(index);
    return true;
}

void StringGridView::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    // currentCellChanged is emitted only for a valid cursor, in cell addressing.
    QTableView::currentChanged(current, previous);
    if (m_model && current.isValid())
        emit currentCellChanged(m_model->cellRow(current), m_model->cellColumn(current));
}

void StringGridView::onHorizontalDoubleClick(int section)
{
    if (!m_model)
        return;
    // Adding firstDataColumn turns the header section into a cell column. Row 0 is passed because
    // the header row is always what was clicked.
    const int column = section + m_model->firstDataColumn();
    if (GridNavigation::autosizeOnDoubleClick(autosizeOption(), 0))
        autosizeColumn(column);
    emit cellDoubleClicked(0, column);
}

bool StringGridView::owns(const QWidget *widget) const
{
    // Walked by parent rather than isAncestorOf(): a cell editor's drop-down
    // list is a window of its own (a popup), and focus moving into it is
    // not leaving the grid.
    for (const QWidget *w = widget; w; w = w->parentWidget())
        if (w == this)
            return true;
    return false;
}

// exited fires only when focus moves from inside the grid to outside it. Moves within the grid,
// including into a drop-down popup, emit nothing.
void StringGridView::onFocusChanged(QWidget *old, QWidget *now)
{
    // Delivered from the event loop: focus also moves while the dialog that
    // owns the grid is being destroyed, and a direct call would then reach a
    // half-destroyed editor. A queued call is dropped with its receiver.
    if (owns(old) && !owns(now))
        QMetaObject::invokeMethod(this, &StringGridView::exited, Qt::QueuedConnection);
}

bool StringGridView::eventFilter(QObject *object, QEvent *event)
{
    auto *corner = qobject_cast<QAbstractButton *>(object);
    // The button's own painting is replaced by a single header section that shows cell (0, 0).
    // Returning true keeps the button from drawing over it.
    if (corner && event->type() == QEvent::Paint && m_model) {
        QPainter painter(corner);
        QStyleOptionHeader opt;
        opt.initFrom(corner);
        opt.rect = corner->rect();
        opt.position = QStyleOptionHeader::OnlyOneSection;
        opt.text = m_model->cell(0, 0);
        opt.textAlignment = Qt::AlignCenter;
        opt.state |= QStyle::State_Raised;
        corner->style()->drawControl(QStyle::CE_Header, &opt, &painter, corner);
        return true;
    }
    return QTableView::eventFilter(object, event);
}
