/*
 * Unit tests for StringTableModel, a Qt table model over a grid of strings. In that grid, row 0
 * holds the headers and column 0 holds row numbers, so both sit outside the model's own indexes.
 * Each test builds a fresh model and drives it through cell setters, setData and view attributes.
 * Some tests attach QAbstractItemModelTester, which reports any broken model rule as a QtTest
 * failure. QSignalSpy counts the dataChanged, cellEdited and viewAttributesChanged signals, and
 * the suite runs headless.
 */
#include "string_table_model.h"

#include <QAbstractItemModelTester>
#include <QtTest>

using Editor = StringTableModel::Editor;

// Each private slot is one test case; a slot ending in _data feeds rows to the slot of the same
// name without that suffix.
class TestStringTableModel : public QObject
{
    Q_OBJECT
private slots:
    void addressing();
    void resizeKeepsCells();
    void checkTexts_data();
    void checkTexts();
    void userEditsOnly();
    void readOnlyAndEditors();
    void batchOneRepaint();
    void resetUsesDefaults();
    void spansAreClipped();
    void bgrColours_data();
    void bgrColours();
};

// Grid cell (r, c) maps to model index (r-1, c-1) while the number column is shown. For example,
// model index (2,1) is cell (3,2), and horizontal header 1 is grid column 2, which reads "B".
void TestStringTableModel::addressing()
{
    StringTableModel t(4, 3);
    QAbstractItemModelTester tester(&t, QAbstractItemModelTester::FailureReportingMode::QtTest);
    t.setHeaders({"N", "A", "B"});
    t.setCell(1, 1, "first");
    QCOMPARE(t.rowCount(), 3);
    QCOMPARE(t.columnCount(), 2);
    QCOMPARE(t.index(0, 0).data().toString(), QStringLiteral("first"));
    QCOMPARE(t.indexOf(1, 1), t.index(0, 0));
    QCOMPARE(t.cellRow(t.index(2, 1)), 3);
    QCOMPARE(t.cellColumn(t.index(2, 1)), 2);
    QCOMPARE(t.headerData(1, Qt::Horizontal).toString(), QStringLiteral("B"));
    QCOMPARE(t.headerData(2, Qt::Vertical).toString(), QStringLiteral("3"));
    QCOMPARE(t.cell(0, 0), QStringLiteral("N"));
    // Row numbers are stored as text, so cell (3,0) reads "3".
    QCOMPARE(t.cell(3, 0), QStringLiteral("3"));
    // Outside the table: empty text, no change.
    QCOMPARE(t.cell(9, 9), QString());
    // Out-of-range writes must be dropped silently; the attached tester would flag any stray
    // change signal.
    t.setCell(9, 9, "x");
    t.setCell(-1, 0, "x");
    // The header row and the number column have no model index.
    QVERIFY(!t.indexOf(0, 1).isValid());
    QVERIFY(!t.indexOf(1, 0).isValid());
}

// setRowCount and setColumnCount count the header row and the number column, so 5 grid columns
// give a columnCount of 4.
void TestStringTableModel::resizeKeepsCells()
{
    StringTableModel t(3, 3);
    QAbstractItemModelTester tester(&t, QAbstractItemModelTester::FailureReportingMode::QtTest);
    t.setCell(2, 2, "kept");
    t.setCellColor(2, 2, 0x102030);
    t.setRowCount(6);
    QCOMPARE(t.rows(), 6);
    QCOMPARE(t.cell(2, 2), QStringLiteral("kept"));
    // A new row gets its number in column 0 and empty data cells.
    QCOMPARE(t.cell(5, 0), QStringLiteral("5"));
    QCOMPARE(t.cell(5, 1), QString());
    t.setColumnCount(5);
    QCOMPARE(t.columnCount(), 4);
    QCOMPARE(t.cell(2, 2), QStringLiteral("kept"));
    QCOMPARE(t.colorAt(2, 2), qint64(0x102030));
    t.setRowCount(2);
    QCOMPARE(t.rowCount(), 1);
    // Shrinking to 2 rows removes row 2 together with its colour, and colorAt then answers -1.
    QCOMPARE(t.colorAt(2, 2), qint64(-1));
    t.setColumnCount(2);
    QCOMPARE(t.columnCount(), 1);
    // Dropping the number column turns grid column 0 into data, so columnCount grows from 1 to 2.
    t.setNumberColumn(false);
    QCOMPARE(t.columnCount(), 2);
    QCOMPARE(t.firstDataColumn(), 0);
}

// The stored text is trimmed and matched against trueText without regard to case. Any other text,
// including empty, reads as unchecked, and a toggle writes the opposite text.
void TestStringTableModel::checkTexts_data()
{
    QTest::addColumn<QString>("trueText");
    QTest::addColumn<QString>("falseText");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<QString>("afterToggle");
    QTest::newRow("Y") << "Y"
                       << "N"
                       << "Y" << true << "N";
    QTest::newRow("lower y with blanks") << "Y"
                                         << "N"
                                         << " y " << true << "N";
    QTest::newRow("N") << "Y"
                       << "N"
                       << "N" << false << "Y";
    QTest::newRow("never touched") << "Y"
                                   << "N"
                                   << "" << false << "Y";
    QTest::newRow("other text") << "Y"
                                << "N"
                                << "yes" << false << "Y";
    QTest::newRow("TRUE") << "TRUE"
                          << "FALSE"
                          << "True" << true << "FALSE";
    QTest::newRow("FALSE") << "TRUE"
                           << "FALSE"
                           << "FALSE" << false << "TRUE";
}

void TestStringTableModel::checkTexts()
{
    QFETCH(QString, trueText);
    QFETCH(QString, falseText);
    QFETCH(QString, stored);
    QFETCH(bool, checked);
    QFETCH(QString, afterToggle);
    StringTableModel t(2, 2);
    t.setCheckBoxColumn(1, trueText, falseText);
    t.setCell(1, 1, stored);
    const QModelIndex i = t.indexOf(1, 1);
    QCOMPARE(t.isChecked(1, 1), checked);
    QCOMPARE(i.data(Qt::CheckStateRole).toInt(), int(checked ? Qt::Checked : Qt::Unchecked));
    // A check-box cell has no display text, so the view shows only the box, while the edit role
    // still returns the raw stored string.
    QVERIFY(!i.data(Qt::DisplayRole).isValid());
    QCOMPARE(i.data(Qt::EditRole).toString(), stored);
    QVERIFY(t.flags(i) & Qt::ItemIsUserCheckable);
    QVERIFY(!(t.flags(i) & Qt::ItemIsEditable));
    // Toggling means setting the opposite check state; the cell then holds trueText or falseText.
    QVERIFY(t.setData(i, int(checked ? Qt::Unchecked : Qt::Checked), Qt::CheckStateRole));
    QCOMPARE(t.cell(1, 1), afterToggle);
    // A check-box cell takes no typed text.
    QVERIFY(!t.setData(i, "typed", Qt::EditRole));
}

// Only setData, the user path, emits cellEdited; setCell still emits dataChanged.
void TestStringTableModel::userEditsOnly()
{
    StringTableModel t(3, 3);
    QSignalSpy edited(&t, &StringTableModel::cellEdited);
    QSignalSpy changed(&t, &QAbstractItemModel::dataChanged);
    t.setCell(1, 2, "program");
    QCOMPARE(edited.size(), 0);
    QCOMPARE(changed.size(), 1);
    QVERIFY(t.setData(t.indexOf(2, 2), "user"));
    QCOMPARE(edited.size(), 1);
    // cellEdited carries grid coordinates (2,2), not the model index (1,1).
    QCOMPARE(edited.first(), (QList<QVariant>{2, 2}));
    // The same text again is no edit.
    QVERIFY(t.setData(t.indexOf(2, 2), "user"));
    QCOMPARE(edited.size(), 1);
}

// A cell setting overrides its column. Here cell (1,2) is made writable inside read-only column 2,
// and the None editor makes cell (3,3) read-only.
void TestStringTableModel::readOnlyAndEditors()
{
    StringTableModel t(4, 4);
    t.setColumnReadOnly(2, true);
    t.setColumnList(3, {"GET", "POST"});
    t.setCellList(2, 3, {"x"}, Editor::TextWithList);
    t.setCellEditor(3, 3, Editor::None);
    t.setCellReadOnly(1, 2, false);
    QVERIFY(t.isReadOnly(2, 2));
    QVERIFY(!t.isReadOnly(1, 2));
    QVERIFY(t.isReadOnly(3, 3));
    QVERIFY(t.isReadOnly(0, 1)); // the header
    QVERIFY(t.isReadOnly(1, 0)); // the row number
    QVERIFY(!t.setData(t.indexOf(2, 2), "no"));
    QCOMPARE(t.editorAt(1, 3), Editor::List);
    QCOMPARE(t.listAt(1, 3), (QStringList{"GET", "POST"}));
    QCOMPARE(t.editorAt(2, 3), Editor::TextWithList);
    QCOMPARE(t.indexOf(2, 3).data(StringTableModel::ListRole).toStringList(), QStringList{"x"});
    // Clearing cell attributes removes the overrides, so the column's List editor and read-only
    // flag apply again.
    t.clearCellAttributes();
    QCOMPARE(t.editorAt(2, 3), Editor::List);
    QVERIFY(t.isReadOnly(1, 2));
}

// Between beginUpdate and endUpdate, 100 row writes collapse into one dataChanged. It spans model
// index (0,0) to (99,3), which is the whole 100 by 4 data area.
void TestStringTableModel::batchOneRepaint()
{
    StringTableModel t(101, 5);
    QSignalSpy changed(&t, &QAbstractItemModel::dataChanged);
    t.beginUpdate();
    for (int r = 1; r < 101; ++r)
        t.setRowCells(r, {"a", "b", "c", "d"});
    t.endUpdate();
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.first().at(0).toModelIndex(), t.index(0, 0));
    QCOMPARE(changed.first().at(1).toModelIndex(), t.index(99, 3));
    QCOMPARE(t.rowCells(100), (QStringList{"a", "b", "c", "d"}));
}

// resetRows fills each data cell with its column default, or empty when there is none, and
// renumbers column 0, so "stale" becomes "2" again.
void TestStringTableModel::resetUsesDefaults()
{
    StringTableModel t(4, 5);
    t.setColumnDefault(1, "Y");
    t.setColumnDefault(3, "N");
    t.setRowCells(2, {"N", "text", "Y", "more"});
    t.setCell(2, 0, "stale");
    t.resetRows();
    for (int r = 1; r < 4; ++r) {
        QCOMPARE(t.cell(r, 0), QString::number(r));
        QCOMPARE(t.rowCells(r), (QStringList{"Y", "", "N", ""}));
    }
    // clearRow empties the data cells but keeps the row number.
    t.clearRow(1);
    QCOMPARE(t.rowCells(1), (QStringList{"", "", "", ""}));
    QCOMPARE(t.cell(1, 0), QStringLiteral("1"));
}

// A span is clipped to the grid. Starting at (3,2) in a 4 by 4 grid, 5 by 9 becomes 1 row by 2
// columns, since rows and columns end at index 3.
void TestStringTableModel::spansAreClipped()
{
    StringTableModel t(4, 4);
    QSignalSpy attrs(&t, &StringTableModel::viewAttributesChanged);
    t.setSpan(3, 2, 5, 9);
    QCOMPARE(t.spans().size(), 1);
    QCOMPARE(t.spans().first(), (StringTableModel::Span{3, 2, 1, 2}));
    // A span starting in the header row or the number column is rejected and leaves the list
    // unchanged.
    t.setSpan(0, 1, 1, 2); // the header row cannot span
    t.setSpan(1, 0, 1, 2); // nor the row number
    QCOMPARE(t.spans().size(), 1);
    t.setSpan(3, 2, 1, 1); // 1 x 1 removes
    QVERIFY(t.spans().isEmpty());
    QVERIFY(attrs.size() >= 2);
    t.setColumnHidden(2, true);
    // hiddenColumns is indexed by grid column, number column included.
    QCOMPARE(t.hiddenColumns(), (QVector<bool>{false, false, true, false}));
}

// Each row pairs a packed blue-green-red value with its red-green-blue form. For example, 0x0000FF
// becomes 0xFF0000 because the low and high bytes swap.
void TestStringTableModel::bgrColours_data()
{
    QTest::addColumn<quint32>("bgr");
    QTest::addColumn<quint32>("rgb");
    QTest::newRow("light yellow") << 11075583u << 0xFFFFA8u;
    QTest::newRow("bridge blue") << 16710368u << 0xE0FAFEu;
    QTest::newRow("light green") << 11075496u << 0xA8FFA8u;
    QTest::newRow("white") << 0xFFFFFFu << 0xFFFFFFu;
    QTest::newRow("pure red") << 0x0000FFu << 0xFF0000u;
}

void TestStringTableModel::bgrColours()
{
    QFETCH(quint32, bgr);
    QFETCH(quint32, rgb);
    QCOMPARE(StringTableModel::rgbFromBgr(bgr), rgb);
    StringTableModel t(2, 2);
    // A column colour is stored as RGB and comes back unchanged through ColorRole.
    t.setColumnColor(1, rgb);
    QCOMPARE(t.indexOf(1, 1).data(StringTableModel::ColorRole).toUInt(), rgb);
}

// Runs the suite with a core application only, so no widgets or display are needed.
QTEST_GUILESS_MAIN(TestStringTableModel)
#include "test_string_table_model.moc"
