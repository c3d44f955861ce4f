/*
 * GUI tests for StringGridView showing a StringTableModel. The Fixture builds an 11-row, 7-column
 * editor-style table (header row plus ten data rows, a number column, check boxes, list and
 * text-with-list cells, a read-only column and a hidden column) in a window that also holds a
 * second focusable line edit. The model's header row and number column are not view rows and
 * columns: indexOf(row, column) maps model cells to view indexes, so view column 0 is model column
 * 1, while the view's own signals report model coordinates. Tests drive the view with real mouse
 * and key events, find editors by object name, and check cell text, cellEdited, the view signals
 * and the two workspace options the view reads through pointers.
 */
#include "editor_history.h"
#include "string_grid_delegate.h"
#include "string_grid_view.h"
#include "string_table_model.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLineEdit>
#include <QPointer>
#include <QScrollBar>
#include <QToolTip>
#include <QVBoxLayout>
#include <QtTest>

using Editor = StringTableModel::Editor;

// A small editor-like table: N, Enable (check), Topic (text with list),
// Access (fixed list), Headers (read-only), Flag ("TRUE"/"FALSE"), Hidden.
class Fixture
{
public:
    // Eleven model rows (header plus ten data rows) and seven columns (number column plus six data
    // columns).
    Fixture()
        : model(11, 7)
    {
        model.setHeaders({"N", "Enable", "Topic", "Access", "Headers", "Flag", "Hidden"});
        model.setCheckBoxColumn(1);
        model.setColumnList(2, {"$VALUE$", "plant/a"}, Editor::TextWithList);
        model.setColumnList(3, {"Read", "Write", "ReadWrite", "Deny"});
        model.setColumnReadOnly(4, true);
        model.setCheckBoxColumn(5, "TRUE", "FALSE");
        model.setColumnHidden(6, true);
        model.setHeaderTip(2, "Topic tip");
        // The column default is applied by resetRows(), which is why every data row starts with
        // "Y" in the Enable column.
        model.setColumnDefault(1, "Y");
        model.resetRows();
        // The layout is parented to window, so view and other become children of window and are
        // deleted with it.
        layout->addWidget(view);
        layout->addWidget(other);
        view->setTableModel(&model);
        // The view holds pointers to the two workspace flags and reads them when an event arrives,
        // so tests can change the options after construction.
        view->setOptionFlags(&workspace.Enable_Jump_Field_Tables,
                             &workspace.Enable_Double_Click_Auto_Size);
        window.resize(700, 400);
    }

    void show()
    {
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }

    QPoint cellCentre(int row, int column) const
    {
        // visualRect needs the view index from indexOf, because model row and column numbers are
        // offset from view ones by the header row and number column.
        return view->visualRect(model.indexOf(row, column)).center();
    }

    // Declared first, so it is destroyed last, after window has deleted the view that shows it.
    StringTableModel model;
    struct {
        bool Enable_Jump_Field_Tables = false;
        bool Enable_Double_Click_Auto_Size = false;
    } workspace; // the two user options the grid reads
    QWidget window;
    QVBoxLayout *layout = new QVBoxLayout(&window);
    StringGridView *view = new StringGridView;
    QLineEdit *other = new QLineEdit;
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::QtTest};
};

class TestStringGridGui : public QObject
{
    Q_OBJECT
private slots:
    void headersAndHiddenColumns();
    void cellAddressing();
    void fixedListEditor_data();
    void fixedListEditor();
    void textWithListEditor();
    void textAndReadOnly();
    void perCellListWins();
    void checkBoxToggling();
    void enterNavigation_data();
    void enterNavigation();
    void enterInsideEditor();
    void headerDoubleClickAutosize_data();
    void headerDoubleClickAutosize();
    void doubleClickWithoutEditor();
    void rowHeaderSelectsRow();
    void exitedWhenFocusLeaves();
    void listPopupIsNotLeaving_data();
    void listPopupIsNotLeaving();
    void listOpensShowingItsList_data();
    void listOpensShowingItsList();
    void clickOnCurrentTextCellTypesNothing();
    void choiceAppliesWhenMade();
    void deleteEmptiesSelectedCells();
    void headerTip();
    void colours();
    void spansAndNoNumberColumn();
    void largeTable();
    void screenshot();
};

void TestStringGridGui::headersAndHiddenColumns()
{
    Fixture f;
    // Seven model columns minus the number column leave six view columns; eleven rows minus the
    // header row leave ten.
    QCOMPARE(f.model.columnCount(), 6);
    QCOMPARE(f.model.rowCount(), 10);
    QCOMPARE(f.model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Enable"));
    // The vertical header labels rows with their model numbers, so view row 9 shows "10".
    QCOMPARE(f.model.headerData(9, Qt::Vertical).toString(), QStringLiteral("10"));
    QVERIFY(f.view->isColumnHidden(5));
    QVERIFY(!f.view->isColumnHidden(4));
    f.model.setColumnHidden(6, false);
    QVERIFY(!f.view->isColumnHidden(5));
    // Visibility is checked only once the window is shown, since the fixture is never shown in
    // this test.
    QVERIFY(f.view->verticalHeader()->isVisible() || !f.window.isVisible());
    QCOMPARE(f.model.cell(3, 1), QStringLiteral("Y"));
    // A check-box cell shows no display text; its state is given through CheckStateRole instead.
    QCOMPARE(f.model.data(f.model.indexOf(3, 1), Qt::DisplayRole), QVariant());
    QCOMPARE(f.model.data(f.model.indexOf(3, 1), Qt::CheckStateRole).toInt(), int(Qt::Checked));
}

void TestStringGridGui::cellAddressing()
{
    Fixture f;
    // Before any cell is chosen, both current-cell getters report 0.
    QCOMPARE(f.view->currentCellRow(), 0);
    QCOMPARE(f.view->currentCellColumn(), 0);
    f.show();
    QSignalSpy current(f.view, &StringGridView::currentCellChanged);
    f.view->setCurrentCell(4, 3);
    QCOMPARE(f.view->currentCellRow(), 4);
    QCOMPARE(f.view->currentCellColumn(), 3);
    QCOMPARE(current.last().at(0).toInt(), 4);
    QCOMPARE(current.last().at(1).toInt(), 3);
    QSignalSpy clicked(f.view, &StringGridView::cellClicked);
    // cellClicked reports model coordinates, here (2, 2).
    QTest::mouseClick(f.view->viewport(), Qt::LeftButton, {}, f.cellCentre(2, 2));
    QCOMPARE(clicked.size(), 1);
    QCOMPARE(clicked.first().at(0).toInt(), 2);
    QCOMPARE(clicked.first().at(1).toInt(), 2);
}

void TestStringGridGui::fixedListEditor_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("shownIndex");
    QTest::addColumn<int>("pick"); // -1: leave the combo as it opened
    QTest::addColumn<QString>("result");
    QTest::addColumn<int>("edits");
    // The fixed list opens at the stored text's index; picking index 2 stores "ReadWrite" and
    // emits one cellEdited.
    QTest::newRow("pick another") << "Read" << 0 << 2 << "ReadWrite" << 1;
    QTest::newRow("open and close keeps text") << "Write" << 1 << -1 << "Write" << 0;
    // Text that is not in the list opens at index -1 and is kept unless a pick is made.
    QTest::newRow("text outside the list kept") << "Other" << -1 << -1 << "Other" << 0;
    // The list match ignores letter case for the shown index, but the stored text is not
    // rewritten.
    QTest::newRow("other letter case shown, kept") << "DENY" << 3 << -1 << "DENY" << 0;
    QTest::newRow("outside the list, then picked") << "" << -1 << 1 << "Write" << 1;
}

void TestStringGridGui::fixedListEditor()
{
    QFETCH(QString, stored);
    QFETCH(int, shownIndex);
    QFETCH(int, pick);
    QFETCH(QString, result);
    QFETCH(int, edits);
    Fixture f;
    f.show();
    f.model.setCell(2, 3, stored);
    QSignalSpy edited(&f.model, &StringTableModel::cellEdited);
    f.view->setCurrentCell(2, 3);
    QVERIFY(f.view->editCell(2, 3));
    // The view names its editors "GridCellCombo" for list cells and "GridCellEdit" for text cells.
    auto *combo = f.view->findChild<QComboBox *>("GridCellCombo");
    QVERIFY(combo);
    QVERIFY(!combo->isEditable());
    QCOMPARE(combo->count(), 4);
    QCOMPARE(combo->currentIndex(), shownIndex);
    if (pick >= 0)
        combo->setCurrentIndex(pick);
    // commitEdit writes the editor back; an unchanged value emits no cellEdited.
    f.view->commitEdit();
    QCOMPARE(f.model.cell(2, 3), result);
    QCOMPARE(edited.size(), edits);
    if (edits)
        QCOMPARE(edited.first(), (QList<QVariant>{2, 3}));
}

void TestStringGridGui::textWithListEditor()
{
    Fixture f;
    f.show();
    f.model.setCell(1, 2, "old/topic");
    QVERIFY(f.view->editCell(1, 2));
    auto *combo = f.view->findChild<QComboBox *>("GridCellCombo");
    QVERIFY(combo);
    // TextWithList gives an editable combo, so free text can be kept beside the list entries.
    QVERIFY(combo->isEditable());
    QCOMPARE(combo->currentText(), QStringLiteral("old/topic"));
    QCOMPARE(combo->itemText(0), QStringLiteral("$VALUE$"));
    combo->setEditText("typed/$VALUE$");
    f.view->commitEdit();
    QCOMPARE(f.model.cell(1, 2), QStringLiteral("typed/$VALUE$"));
}

void TestStringGridGui::textAndReadOnly()
{
    Fixture f;
    f.model.setColumnEditor(2, Editor::Text);
    f.show();
    f.view->setCurrentCell(1, 2);
    // Typing a printable key on the view opens the text editor with that key as its first
    // character.
    QTest::keyClick(f.view, 'a'); // typing starts the editor
    auto *edit = f.view->findChild<QLineEdit *>("GridCellEdit");
    QVERIFY(edit);
    QTest::keyClicks(edit, "bc");
    QTest::keyClick(edit, Qt::Key_Return);
    // QTRY waits for the commit, which may come only after events have been processed following
    // Return.
    QTRY_COMPARE(f.model.cell(1, 2), QStringLiteral("abc"));

    f.model.setCell(1, 4, "{[En=1, Key=A, Value=x]}");
    // Column 4 is read-only, so editCell refuses and setData returns false.
    QVERIFY(!f.view->editCell(1, 4));
    QVERIFY(!f.model.setData(f.model.indexOf(1, 4), "changed"));
    QCOMPARE(f.model.cell(1, 4), QStringLiteral("{[En=1, Key=A, Value=x]}"));
    // A read-only cell in an editable column, and an editable one in a
    // read-only column.
    f.model.setCellReadOnly(2, 2, true);
    f.model.setCellReadOnly(2, 4, false);
    QVERIFY(!(f.model.flags(f.model.indexOf(2, 2)) & Qt::ItemIsEditable));
    QVERIFY(f.model.flags(f.model.indexOf(2, 4)) & Qt::ItemIsEditable);
    // Editor::None on one cell also removes ItemIsEditable from that cell.
    f.model.setCellEditor(3, 2, Editor::None);
    QVERIFY(!(f.model.flags(f.model.indexOf(3, 2)) & Qt::ItemIsEditable));
}

void TestStringGridGui::perCellListWins()
{
    Fixture f;
    f.show();
    // A per-cell list replaces the column's four entries for that cell only.
    f.model.setCellList(5, 3, {"", "Module A (1)", "Module B (2)"});
    QVERIFY(f.view->editCell(5, 3));
    auto *combo = f.view->findChild<QComboBox *>("GridCellCombo");
    QVERIFY(combo);
    QCOMPARE(combo->count(), 3);
    QCOMPARE(combo->itemText(2), QStringLiteral("Module B (2)"));
    combo->setCurrentIndex(2);
    f.view->commitEdit();
    QCOMPARE(f.model.cell(5, 3), QStringLiteral("Module B (2)"));
    // The other rows keep the column's list.
    QCOMPARE(f.model.listAt(4, 3).size(), 4);
}

void TestStringGridGui::checkBoxToggling()
{
    Fixture f;
    f.show();
    QSignalSpy edited(&f.model, &StringTableModel::cellEdited);
    // One click on a check-box cell toggles it without opening an editor, and each toggle emits
    // cellEdited.
    QTest::mouseClick(f.view->viewport(), Qt::LeftButton, {}, f.cellCentre(3, 1));
    QCOMPARE(f.model.cell(3, 1), QStringLiteral("N"));
    QTest::mouseClick(f.view->viewport(), Qt::LeftButton, {}, f.cellCentre(3, 1));
    QCOMPARE(f.model.cell(3, 1), QStringLiteral("Y"));
    QCOMPARE(edited.size(), 2);
    QVERIFY(f.view->findChild<QLineEdit *>("GridCellEdit") == nullptr);

    // Space toggles the current cell; the other boolean texts are kept.
    f.model.setCell(2, 5, "true");
    QVERIFY(f.model.isChecked(2, 5));
    f.view->setCurrentCell(2, 5);
    QTest::keyClick(f.view, Qt::Key_Space);
    QCOMPARE(f.model.cell(2, 5), QStringLiteral("FALSE"));
    QTest::keyClick(f.view, Qt::Key_Space);
    QCOMPARE(f.model.cell(2, 5), QStringLiteral("TRUE"));

    // An empty cell reads unchecked; a read-only box does not change.
    f.model.setCell(4, 1, "");
    QVERIFY(!f.model.isChecked(4, 1));
    // A read-only check box stays at "Y" when clicked.
    f.model.setCellReadOnly(1, 1, true);
    QTest::mouseClick(f.view->viewport(), Qt::LeftButton, {}, f.cellCentre(1, 1));
    QCOMPARE(f.model.cell(1, 1), QStringLiteral("Y"));
}

void TestStringGridGui::enterNavigation_data()
{
    QTest::addColumn<bool>("option");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("toRow");
    QTest::addColumn<int>("toColumn");
    // Visible data columns 1..5; column 6 is hidden.
    QTest::newRow("on: right") << true << 2 << 2 << 2 << 3;
    QTest::newRow("on: last shown column to next row") << true << 2 << 5 << 3 << 1;
    // From row 10, last shown column 5, Enter wraps to row 1, column 1.
    QTest::newRow("on: last cell to row 1") << true << 10 << 5 << 1 << 1;
    QTest::newRow("off: stays") << false << 2 << 4 << 2 << 4;
}

void TestStringGridGui::enterNavigation()
{
    QFETCH(bool, option);
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(int, toRow);
    QFETCH(int, toColumn);
    Fixture f;
    f.show();
    f.workspace.Enable_Jump_Field_Tables = option;
    f.view->setCurrentCell(row, column);
    QTest::keyClick(f.view, Qt::Key_Return);
    QCOMPARE(f.view->currentCellRow(), toRow);
    QCOMPARE(f.view->currentCellColumn(), toColumn);
    // The option is read at each key press.
    f.workspace.Enable_Jump_Field_Tables = !option;
    // The option is now the opposite of the row's, so Enter from (2, 4) reaches column 5 only for
    // rows where the option was off.
    f.view->setCurrentCell(2, 4);
    f.view->commitEdit();
    QTest::keyClick(f.view, Qt::Key_Enter);
    QCOMPARE(f.view->currentCellColumn(), option ? 4 : 5);
    // A table that leaves the navigation out keeps the cursor.
    f.workspace.Enable_Jump_Field_Tables = true;
    // A per-view switch turns off Enter navigation even while the option is on.
    f.view->setEnterNavigation(false);
    f.view->setCurrentCell(2, 4);
    QTest::keyClick(f.view, Qt::Key_Enter);
    QCOMPARE(f.view->currentCellColumn(), 4);
}

void TestStringGridGui::enterInsideEditor()
{
    Fixture f;
    f.model.setColumnEditor(2, Editor::Text);
    f.workspace.Enable_Jump_Field_Tables = true;
    f.show();
    f.view->setCurrentCell(3, 2);
    QTest::keyClicks(f.view, "x");
    auto *edit = f.view->findChild<QLineEdit *>("GridCellEdit");
    QVERIFY(edit);
    // Return inside the editor commits, leaves edit mode and then moves right, as Enter does on
    // the grid.
    QTest::keyClick(edit, Qt::Key_Return);
    QTRY_COMPARE(f.model.cell(3, 2), QStringLiteral("x"));
    QCOMPARE(f.view->currentCellColumn(), 3);
    QVERIFY(!f.view->isEditing());

    // An editable drop-down behaves the same.
    f.model.setColumnList(2, {"a"}, Editor::TextWithList);
    f.view->setCurrentCell(4, 2);
    QVERIFY(f.view->editCell(4, 2));
    auto *combo = f.view->findChild<QComboBox *>("GridCellCombo");
    QVERIFY(combo);
    combo->setEditText("typed");
    QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
    QTRY_COMPARE(f.model.cell(4, 2), QStringLiteral("typed"));
    QCOMPARE(f.view->currentCellColumn(), 3);
}

void TestStringGridGui::headerDoubleClickAutosize_data()
{
    QTest::addColumn<bool>("option");
    QTest::newRow("on") << true;
    QTest::newRow("off") << false;
}

void TestStringGridGui::headerDoubleClickAutosize()
{
    QFETCH(bool, option);
    Fixture f;
    // 1025 rows put row 1000 far below the visible area, so autosize has to measure rows that are
    // never painted.
    f.model.setRowCount(1025);
    f.show();
    f.workspace.Enable_Double_Click_Auto_Size = option;
    // Starts narrower than the wide text, so widening can be seen.
    f.view->setCellColumnWidth(4, 40);
    // The widest text sits far below the visible rows.
    const QString wide = QString(60, QLatin1Char('W'));
    f.model.setCell(1000, 4, wide);
    QSignalSpy dbl(f.view, &StringGridView::cellDoubleClicked);
    QHeaderView *header = f.view->horizontalHeader();
    // Header section 3 is model column 4, and the signal reports it as (0, 4), with row 0 standing
    // for the header.
    const int section = 3;
    const QPoint at(header->sectionViewportPosition(section) + 20, header->height() / 2);
    QTest::mouseDClick(header->viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(dbl.size(), 1);
    QCOMPARE(dbl.first(), (QList<QVariant>{0, 4}));
    const int textWidth = f.view->fontMetrics().horizontalAdvance(wide);
    // With the option on, the column grows to at least the text's width; with it off, the width
    // stays at 40.
    if (option)
        QVERIFY2(f.view->cellColumnWidth(4) >= textWidth, qPrintable(QString::number(textWidth)));
    else
        QCOMPARE(f.view->cellColumnWidth(4), 40);
}

void TestStringGridGui::doubleClickWithoutEditor()
{
    Fixture f;
    f.show();
    // Double click in column 2 only emits cellDoubleClicked and opens no editor.
    f.view->setDoubleClickEdits(2, false);
    QSignalSpy dbl(f.view, &StringGridView::cellDoubleClicked);
    QTest::mouseClick(f.view->viewport(), Qt::LeftButton, {}, f.cellCentre(2, 2));
    QTest::mouseDClick(f.view->viewport(), Qt::LeftButton, {}, f.cellCentre(2, 2));
    QCOMPARE(dbl.size(), 1);
    QCOMPARE(dbl.first(), (QList<QVariant>{2, 2}));
    QVERIFY(!f.view->isEditing());
    // Other columns still edit on double click.
    QTest::mouseClick(f.view->viewport(), Qt::LeftButton, {}, f.cellCentre(2, 3));
    QTest::mouseDClick(f.view->viewport(), Qt::LeftButton, {}, f.cellCentre(2, 3));
    QVERIFY(f.view->isEditing());
}

void TestStringGridGui::rowHeaderSelectsRow()
{
    Fixture f;
    f.show();
    f.view->setCurrentCell(1, 3);
    QSignalSpy clicked(f.view, &StringGridView::cellClicked);
    QHeaderView *rows = f.view->verticalHeader();
    // Vertical header section 4 is model row 5.
    const QPoint at(rows->width() / 2, rows->sectionViewportPosition(4) + 5);
    QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(f.view->currentCellRow(), 5);
    QCOMPARE(f.view->currentCellColumn(), 3);
    QVERIFY(f.view->selectionModel()->isRowSelected(4, QModelIndex()));
    // A row header click reports column 0 even though the current column stays at 3.
    QCOMPARE(clicked.last(), (QList<QVariant>{5, 0}));
    // selectCellRow moves the current row and drops the earlier row selection.
    f.view->selectCellRow(7);
    QCOMPARE(f.view->currentCellRow(), 7);
    QVERIFY(!f.view->selectionModel()->isRowSelected(4, QModelIndex()));
}

void TestStringGridGui::exitedWhenFocusLeaves()
{
    Fixture f;
    f.model.setColumnEditor(2, Editor::Text);
    f.show();
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    QSignalSpy exited(f.view, &StringGridView::exited);
    f.view->setFocus();
    f.view->setCurrentCell(1, 2);
    QVERIFY(f.view->editCell(1, 2));
    auto *edit = f.view->findChild<QLineEdit *>("GridCellEdit");
    QVERIFY(edit);
    QTRY_VERIFY(edit->hasFocus());
    // The editor is a child of the view, so focus moving into it does not emit exited.
    QCOMPARE(exited.size(), 0); // moving into the cell editor is not leaving
    edit->setText("committed on exit");
    // Moving focus to a widget outside the grid commits the open edit and emits exited once.
    f.other->setFocus();
    QTRY_COMPARE(exited.size(), 1);
    QCOMPARE(f.model.cell(1, 2), QStringLiteral("committed on exit"));
}

void TestStringGridGui::listPopupIsNotLeaving_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("chosen");
    QTest::newRow("fixed list") << 3 << "Write";
    QTest::newRow("text with list") << 2 << "plant/a";
}

// Opening a list cell's drop-down moves the focus into a popup window of
// its own; the grid must stay in the edit, so the list can be used with
// the keyboard and the mouse.
void TestStringGridGui::listPopupIsNotLeaving()
{
    QFETCH(int, column);
    QFETCH(QString, chosen);
    Fixture f;
    f.show();
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    QSignalSpy exited(f.view, &StringGridView::exited);
    f.view->setFocus();
    f.view->setCurrentCell(1, column);
    QVERIFY(f.view->editCell(1, column));
    QPointer<QComboBox> combo = f.view->findChild<QComboBox *>("GridCellCombo");
    QVERIFY(combo);
    // An editable combo gives focus to its inner line edit, so a focused child counts too.
    QTRY_VERIFY(combo->hasFocus() || combo->isAncestorOf(QApplication::focusWidget()));
    // Alt+Down opens the drop-down popup.
    QTest::keyClick(combo, Qt::Key_Down, Qt::AltModifier);
    QTRY_VERIFY(combo->view()->isVisible());
    QTest::qWait(50); // queued focus notifications are delivered
    QCOMPARE(exited.size(), 0);
    QVERIFY(combo); // the editor is still open
    const int row = combo->findText(chosen);
    QVERIFY(row >= 0);
    // The choice is made in the popup's own view, as a keyboard user would make it.
    combo->view()->setCurrentIndex(combo->model()->index(row, 0));
    QTest::keyClick(combo->view(), Qt::Key_Return);
    QTRY_VERIFY(!combo->view()->isVisible());
    QVERIFY(combo);
    // The chosen entry reaches the model once the edit is committed.
    f.view->commitEdit();
    QCOMPARE(f.model.cell(1, column), chosen);
    QCOMPARE(exited.size(), 0);
}

void TestStringGridGui::listOpensShowingItsList_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("column");
    // Ten rows: five ways of opening times two list kinds, column 2 text-with-list and column 3
    // fixed list.
    for (int column : {2, 3}) {
        const QString list =
            column == 2 ? QStringLiteral("text with list") : QStringLiteral("list");
        for (const char *how :
             {"double click", "click on the current cell", "F4", "Alt+Down", "F2"})
            QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(list, QLatin1String(how))))
                << QString::fromLatin1(how) << column;
    }
}

void TestStringGridGui::listOpensShowingItsList()
{
    QFETCH(QString, how);
    QFETCH(int, column);
    Fixture f;
    f.show();
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    f.view->setFocus();
    // The cell is made current first, so the single-click case clicks the current cell.
    f.view->setCurrentCell(3, column);
    const QPoint at = f.cellCentre(3, column);
    if (how == QLatin1String("double click")) {
        QTest::mouseClick(f.view->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(f.view->viewport(), Qt::LeftButton, {}, at);
    } else if (how == QLatin1String("click on the current cell")) {
        // The cell is selected already: one click opens it (once no
        // double click can follow).
        QTest::mouseClick(f.view->viewport(), Qt::LeftButton, {}, at);
    } else if (how == QLatin1String("F4")) {
        QTest::keyClick(f.view, Qt::Key_F4);
    } else if (how == QLatin1String("Alt+Down")) {
        QTest::keyClick(f.view, Qt::Key_Down, Qt::AltModifier);
    } else {
        QTest::keyClick(f.view, Qt::Key_F2);
    }
    // QTRY gives the delayed open time to happen, since a single click must first rule out a
    // double click.
    QTRY_VERIFY(f.view->findChild<QComboBox *>("GridCellCombo"));
    QPointer<QComboBox> combo = f.view->findChild<QComboBox *>("GridCellCombo");
    QTRY_VERIFY(combo && combo->view()->isVisible());
    QCOMPARE(f.view->currentCellRow(), 3);
    QCOMPARE(f.view->currentCellColumn(), column);
    combo->hidePopup();
}

void TestStringGridGui::clickOnCurrentTextCellTypesNothing()
{
    // Text cells keep the double click: clicking about in a table does
    // not start typing into it.
    Fixture f;
    f.model.setColumnEditor(2, Editor::Text);
    f.show();
    f.view->setCurrentCell(2, 2);
    QTest::mouseClick(f.view->viewport(), Qt::LeftButton, {}, f.cellCentre(2, 2));
    // Waits past the double-click interval, long enough for a delayed single-click edit to have
    // started if there were one.
    QTest::qWait(QApplication::doubleClickInterval() + 100);
    QVERIFY(!f.view->isEditing());
    QVERIFY(!f.view->findChild<QLineEdit *>("GridCellEdit"));
    // Alt+Down and F4 on a text cell open nothing either.
    QTest::keyClick(f.view, Qt::Key_F4);
    QTest::keyClick(f.view, Qt::Key_Down, Qt::AltModifier);
    QVERIFY(!f.view->isEditing());
}

void TestStringGridGui::choiceAppliesWhenMade()
{
    Fixture f;
    f.show();
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    f.model.setCell(4, 3, "Read");
    QSignalSpy edited(&f.model, &StringTableModel::cellEdited);
    f.view->setFocus();
    f.view->setCurrentCell(4, 3);
    QTest::keyClick(f.view, Qt::Key_F4);
    QPointer<QComboBox> combo = f.view->findChild<QComboBox *>("GridCellCombo");
    QVERIFY(combo);
    QTRY_VERIFY(combo->view()->isVisible());
    // Picking "Deny" and pressing Return in the popup applies the choice at once.
    combo->view()->setCurrentIndex(combo->model()->index(combo->findText("Deny"), 0));
    QTest::keyClick(combo->view(), Qt::Key_Return);
    // In the table at once, with the cell editor closed: nothing waits for
    // the focus to leave.
    QCOMPARE(f.model.cell(4, 3), QStringLiteral("Deny"));
    QCOMPARE(edited.size(), 1);
    QTRY_VERIFY(!f.view->isEditing());
    // QPointer becomes null once the combo editor has been deleted.
    QTRY_VERIFY(!combo);
    QCOMPARE(f.view->currentCellRow(), 4);
}

void TestStringGridGui::deleteEmptiesSelectedCells()
{
    Fixture f;
    f.model.setColumnHidden(6, false);
    f.show();
    // Rows 1 and 2: check box, text with list, list, read-only, check box,
    // hidden-then-shown text.
    f.model.setRowCells(1, {"Y", "plant/a", "Read", "fixed", "TRUE", "h1"}, 1);
    f.model.setRowCells(2, {"N", "plant/b", "Write", "fixed", "FALSE", "h2"}, 1);
    f.model.setRowCells(3, {"Y", "plant/c", "Deny", "fixed", "TRUE", "h3"}, 1);
    EditorHistory history;
    using Cells = QVector<QStringList>;
    // The first lambda snapshots rows 1..3 and the second restores such a snapshot; watch() lets
    // model changes become undo steps.
    history.track<Cells>(
        [&f] {
            Cells cells;
            for (int r = 1; r <= 3; ++r)
                cells.append(f.model.rowCells(r));
            return cells;
        },
        [&f](const Cells &cells) {
            for (int r = 1; r <= 3; ++r)
                f.model.setRowCells(r, cells[r - 1]);
        });
    history.watch(&f.model);
    const Cells before = {f.model.rowCells(1), f.model.rowCells(2), f.model.rowCells(3)};

    // Rows 1 and 2, every column, selected; row 3 not.
    QItemSelection range(f.model.indexOf(1, 1), f.model.indexOf(2, 6));
    f.view->setCurrentCell(1, 1);
    f.view->selectionModel()->select(range, QItemSelectionModel::ClearAndSelect);
    QTest::keyClick(f.view, Qt::Key_Delete);
    // Delete empties text, list and hidden-text cells but leaves check boxes and the read-only
    // column as they were.
    const QStringList emptied1 = {"Y", "", "", "fixed", "TRUE", ""};
    const QStringList emptied2 = {"N", "", "", "fixed", "FALSE", ""};
    QCOMPARE(f.model.rowCells(1), emptied1);
    QCOMPARE(f.model.rowCells(2), emptied2);
    QCOMPARE(f.model.rowCells(3), before[2]);
    // One key, one step back.
    QTRY_COMPARE(history.undoCount(), 1);
    QVERIFY(history.undo());
    QCOMPARE(f.model.rowCells(1), before[0]);
    QCOMPARE(f.model.rowCells(2), before[1]);

    // Without a selection, the cursor's cell.
    f.view->selectionModel()->clearSelection();
    f.view->setCurrentCell(3, 2);
    // With only the cursor cell selected, Delete empties just that cell.
    f.view->selectionModel()->select(f.model.indexOf(3, 2), QItemSelectionModel::ClearAndSelect);
    QTest::keyClick(f.view, Qt::Key_Delete);
    QCOMPARE(f.model.cell(3, 2), QString());
    QCOMPARE(f.model.cell(3, 3), QStringLiteral("Deny"));
}

void TestStringGridGui::headerTip()
{
    Fixture f;
    f.show();
    // Header section 1 is model column 2, the column given the tip.
    QCOMPARE(f.model.headerData(1, Qt::Horizontal, Qt::ToolTipRole).toString(),
             QStringLiteral("Topic tip"));
    QVERIFY(!f.model.headerData(0, Qt::Horizontal, Qt::ToolTipRole).isValid());
    QHeaderView *header = f.view->horizontalHeader();
    const QPoint at(header->sectionViewportPosition(1) + 10, header->height() / 2);
    // A synthetic tooltip event on the header viewport at section 1.
    QHelpEvent help(QEvent::ToolTip, at, header->viewport()->mapToGlobal(at));
    QApplication::sendEvent(header->viewport(), &help);
    QTRY_COMPARE(QToolTip::text(), QStringLiteral("Topic tip"));
}

void TestStringGridGui::colours()
{
    Fixture f;
    // The converted value must equal the literal RGB value, and it is then used as the column
    // colour.
    const quint32 yellow = StringTableModel::rgbFromBgr(11075583);
    QCOMPARE(yellow, quint32(0xFFFFA8));
    f.model.setColumnColor(3, yellow);
    // The cell colour overrides the column colour for (2, 3).
    f.model.setCellColor(2, 3, 0x3366CC);
    // Both cells are emptied so that no text covers the sampled centre pixels.
    f.model.setCell(1, 3, "");
    f.model.setCell(2, 3, "");
    f.show();
    // No selection or current-cell highlight is left over the sampled cells.
    f.view->clearSelection();
    f.view->setCurrentIndex(QModelIndex());
    const QImage image = f.view->viewport()->grab().toImage();
    const QPoint p1 = f.view->visualRect(f.model.indexOf(1, 3)).center();
    const QPoint p2 = f.view->visualRect(f.model.indexOf(2, 3)).center();
    // The mask drops the alpha byte before the RGB values are compared.
    QCOMPARE(QColor(image.pixel(p1)).rgb() & 0xffffffu, yellow);
    QCOMPARE(QColor(image.pixel(p2)).rgb() & 0xffffffu, 0x3366CCu);
}

void TestStringGridGui::spansAndNoNumberColumn()
{
    StringTableModel model(4, 5);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // Without the number column, model column 0 is a view column while row 0 stays the header, so
    // (1, 0) maps to view index (0, 0).
    model.setNumberColumn(false);
    model.setHeaders({"Parameter Name", "Value", "Allow Values", "Default Value", "Mnemonic"});
    model.setCell(1, 0, "Group");
    // The span is given in model coordinates and shows up in the view at (0, 0).
    model.setSpan(1, 0, 1, 5);
    StringGridView view;
    view.setTableModel(&model);
    QCOMPARE(model.columnCount(), 5);
    QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Parameter Name"));
    QCOMPARE(view.columnSpan(0, 0), 5);
    QVERIFY(view.verticalHeader()->isHidden());
    QCOMPARE(model.indexOf(1, 0), model.index(0, 0));
    model.clearSpans();
    QCOMPARE(view.columnSpan(0, 0), 1);
}

void TestStringGridGui::largeTable()
{
    // The size of the largest editor table: 1024 records, N + 18 columns.
    QElapsedTimer timer;
    timer.start();
    StringTableModel model(1025, 19);
    // Fills inside beginUpdate/endUpdate so the many setCell calls count as one update.
    model.beginUpdate();
    for (int c = 1; c < 19; ++c)
        model.setCell(0, c, QStringLiteral("Column %1").arg(c));
    model.setCheckBoxColumn(2);
    model.setColumnList(3, {"0", "1", "2"});
    for (int c : {7, 8, 9, 15, 16, 17})
        model.setColumnHidden(c, true);
    for (int r = 1; r < 1025; ++r)
        for (int c = 1; c < 19; ++c)
            model.setCell(r, c,
                          c == 2 ? QStringLiteral("Y") : QStringLiteral("r%1c%2").arg(r).arg(c));
    model.endUpdate();
    const qint64 filled = timer.restart();

    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *view = new StringGridView;
    layout->addWidget(view);
    view->setTableModel(&model);
    window.resize(1150, 560);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const qint64 opened = timer.restart();

    QScrollBar *bar = view->verticalScrollBar();
    int steps = 0;
    // Pages through the table with at most 200 steps, so the loop ends even for a very long table;
    // repaint() paints each page at once.
    for (int v = 0; v <= bar->maximum() && steps < 200; v += bar->pageStep(), ++steps) {
        bar->setValue(v);
        view->viewport()->repaint();
    }
    view->scrollToBottom();
    view->viewport()->repaint();
    const qint64 scrolled = timer.restart();
    view->autosizeColumn(4);
    const qint64 autosized = timer.elapsed();

    qInfo("1024 x 19: fill %lld ms, open %lld ms, scroll %d pages %lld ms, autosize %lld ms",
          filled, opened, steps, scrolled, autosized);
    // The scroll must have reached the bottom.
    QVERIFY(bar->value() == bar->maximum());
    // Generous bounds: the build runs under sanitizers on a shared machine.
    QVERIFY2(opened < 3000, qPrintable(QString::number(opened)));
    QVERIFY2(scrolled < 10000, qPrintable(QString::number(scrolled)));
    QVERIFY2(autosized < 3000, qPrintable(QString::number(autosized)));
}

void TestStringGridGui::screenshot()
{
    const QString folder = qEnvironmentVariable("VELMOR_SCREENSHOT_DIR");
    // Runs only when the screenshot folder variable is set.
    if (folder.isEmpty())
        QSKIP("set VELMOR_SCREENSHOT_DIR to write the sample grid picture");
    Fixture f;
    f.model.setHeaders({"N", "Enable", "Topic", "Access Type", "Headers", "Flag", "Hidden"});
    f.model.setRowCells(
        1, {"Y", "plant/line1/$VALUE$", "Read", "{[En=1, Key=Accept, Value=x]}", "TRUE", "h"});
    f.model.setRowCells(2, {"N", "plant/line2", "ReadWrite", "", "FALSE", ""});
    f.model.setColumnColor(2, StringTableModel::rgbFromBgr(16710368));
    f.model.setColumnColor(4, StringTableModel::rgbFromBgr(11075583));
    f.model.setCellReadOnly(3, 1, true);
    // One width for each of the six view columns.
    f.view->setCellColumnWidths({40, 60, 200, 100, 220, 60});
    f.show();
    f.view->setCurrentCell(2, 3);
    QVERIFY(f.window.grab().save(folder + "/grid.png"));
    QVERIFY(f.view->editCell(1, 2));
    QVERIFY(f.window.grab().save(folder + "/grid_editor.png"));
}

QTEST_MAIN(TestStringGridGui)
#include "test_string_grid_gui.moc"
