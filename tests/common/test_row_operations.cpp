/*
 * Tests the RowOperations functions (delete, insert, copy and paste of one grid row) on a
 * StringTableModel, along with the GridNavigation helpers that decide Enter-key movement and
 * header double-click autosize. makeTable builds a header row plus numbered data rows with a
 * check-box column, a list column and a hidden text column, and fills each data cell with
 * "r<row>c<col>". dump and row turn grids into strings that can be compared. Data-driven cases
 * give, for each data row after the operation, the original row whose text it should hold, with 0
 * standing for an empty row. Paste cases use RecordingMessages to script the user's answers and to
 * capture every message shown.
 */
#include "language_table.h"
#include "message_sink.h"
#include "row_clipboard.h"
#include "row_operations.h"
#include "string_grid_navigation.h"
#include "string_table_model.h"

#include <QAbstractItemModelTester>
#include <QtTest>

using Answer = MessageSink::Answer;
// Cell and the list of answers are registered as QVariant types so they can serve as QTest data
// columns.
Q_DECLARE_METATYPE(GridNavigation::Cell)
Q_DECLARE_METATYPE(QList<MessageSink::Answer>)

// Table of `records` rows with N + Enable(check) + Text + List + Hidden(text)
// columns; every data cell holds "r<row>c<col>" unless told otherwise.
static StringTableModel *makeTable(int records, int columns = 5, QObject *parent = nullptr)
{
    // One extra grid row for header row 0; column 0 is the number column and the fill loop below
    // never writes it.
    auto *t = new StringTableModel(records + 1, columns, parent);
    t->setCheckBoxColumn(1);
    t->setColumnList(3, {QStringLiteral("A"), QStringLiteral("B")});
    // The last column is hidden but keeps its text, and later tests expect it to be copied and
    // checked like any other column.
    t->setColumnHidden(columns - 1, true);
    for (int r = 1; r <= records; ++r)
        for (int c = 1; c < columns; ++c)
            t->setCell(r, c, QStringLiteral("r%1c%2").arg(r).arg(c));
    t->setHeaders({QStringLiteral("N"), QStringLiteral("Enable"), QStringLiteral("Text"),
                   QStringLiteral("List"), QStringLiteral("Hidden")});
    return t;
}

// Row r written as "c1|c2|...", column 0 left out.
static QStringList dump(const StringTableModel &t)
{
    QStringList rows;
    // The loop starts at header row 0, so dump()[r] is grid row r; rowCells leaves out column 0,
    // which is why an empty data row dumps as "|||" for four data columns.
    for (int r = 0; r < t.rows(); ++r)
        rows.append(t.rowCells(r).join(QLatin1Char('|')));
    return rows;
}

static QString row(int source)
{
    // Expected dump of a row: 0 gives four empty cells, any other value gives the text makeTable
    // wrote, e.g. row(3) gives "r3c1|r3c2|r3c3|r3c4".
    return source == 0 ? QStringLiteral("|||")
                       : QStringLiteral("r%1c1|r%1c2|r%1c3|r%1c4").arg(source);
}

class TestRowOperations : public QObject
{
    Q_OBJECT
private slots:
    void deleteRow_data();
    void deleteRow();
    void insertRow_data();
    void insertRow();
    void outsideRowsChangeNothing_data();
    void outsideRowsChangeNothing();
    void numbersAndHeaderStay();
    void copyTakesEveryDataColumn();
    void paste_data();
    void paste();
    void pasteBetweenTables();
    void enterNavigation_data();
    void enterNavigation();
    void autosizeDecision();
};

void TestRowOperations::deleteRow_data()
{
    QTest::addColumn<int>("deleted");
    QTest::addColumn<QList<int>>("sources"); // source row of rows 1..9, 0 = empty
    // Deleting row 1 of 9: rows 2..9 move up into rows 1..8, and row 9 becomes empty.
    QTest::newRow("first") << 1 << QList<int>{2, 3, 4, 5, 6, 7, 8, 9, 0};
    QTest::newRow("middle") << 5 << QList<int>{1, 2, 3, 4, 6, 7, 8, 9, 0};
    // Deleting the last data row just empties it, since nothing lies below it to move up.
    QTest::newRow("last only empties") << 9 << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 0};
}

void TestRowOperations::deleteRow()
{
    QFETCH(int, deleted);
    QFETCH(QList<int>, sources);
    QScopedPointer<StringTableModel> t(makeTable(9));
    QAbstractItemModelTester tester(t.data(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    RowOperations::deleteRow(*t, deleted);
    const QStringList rows = dump(*t);
    for (int r = 1; r <= 9; ++r)
        QCOMPARE(rows[r], row(sources[r - 1]));
    // Still header plus nine rows: deletion shifts content and never removes a grid row.
    QCOMPARE(t->rows(), 10);
}

void TestRowOperations::insertRow_data()
{
    QTest::addColumn<int>("at");
    QTest::addColumn<bool>("flag");
    QTest::addColumn<QList<int>>("sources");
    QTest::addColumn<QString>("inserted");
    // Inserting at row 1 moves rows 1..8 down to 2..9 and drops the old row 9; with flag true the
    // new row holds "Y" in the check-box column and nothing else.
    QTest::newRow("first, enabled")
        << 1 << true << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8} << QStringLiteral("Y|||");
    // With flag false the new row is blank throughout, so the check-box cell is empty rather than
    // "N".
    QTest::newRow("middle, plain")
        << 4 << false << QList<int>{1, 2, 3, 0, 4, 5, 6, 7, 8} << QStringLiteral("|||");
    // Inserting at the last row moves nothing; that row is simply replaced by the new one.
    QTest::newRow("last row only empties")
        << 9 << true << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 0} << QStringLiteral("Y|||");
}

void TestRowOperations::insertRow()
{
    QFETCH(int, at);
    QFETCH(bool, flag);
    QFETCH(QList<int>, sources);
    QFETCH(QString, inserted);
    QScopedPointer<StringTableModel> t(makeTable(9));
    QAbstractItemModelTester tester(t.data(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    RowOperations::insertRow(*t, at, flag);
    const QStringList rows = dump(*t);
    for (int r = 1; r <= 9; ++r)
        QCOMPARE(rows[r], r == at ? inserted : row(sources[r - 1]));
}

void TestRowOperations::outsideRowsChangeNothing_data()
{
    QTest::addColumn<int>("r");
    // Row 0 is the header, -1 is below range and 4 is past the three data rows; every operation
    // must leave the grid alone for all three.
    QTest::newRow("header") << 0;
    QTest::newRow("negative") << -1;
    QTest::newRow("past the end") << 4;
}

void TestRowOperations::outsideRowsChangeNothing()
{
    QFETCH(int, r);
    QScopedPointer<StringTableModel> t(makeTable(3));
    const QStringList before = dump(*t);
    RowOperations::deleteRow(*t, r);
    RowOperations::insertRow(*t, r, true);
    // The clipboard starts with a marker cell, so the test can see that a refused copy leaves it
    // as it was.
    RowClipboard clip{{QStringLiteral("keep")}};
    QVERIFY(!RowOperations::copyRow(*t, r, clip));
    QCOMPARE(clip.cells, QStringList{QStringLiteral("keep")});
    RecordingMessages msgs;
    LanguageTable lang;
    RowClipboard four{{"a", "b", "c", "d"}};
    // Even a four-cell clipboard, with copyFlag set, is refused for a row outside the data rows,
    // and no message is shown.
    QVERIFY(!RowOperations::pasteRow(*t, r, true, four, msgs, lang));
    QCOMPARE(dump(*t), before);
    QVERIFY(msgs.shown.isEmpty());
}

void TestRowOperations::numbersAndHeaderStay()
{
    QScopedPointer<StringTableModel> t(makeTable(4));
    RowOperations::deleteRow(*t, 1);
    RowOperations::insertRow(*t, 2, true);
    // Column 0 still numbers 1..4 after a delete and an insert, so the operations move only data
    // columns.
    for (int r = 1; r <= 4; ++r)
        QCOMPARE(t->cell(r, 0), QString::number(r));
    QCOMPARE(t->cell(0, 2), QStringLiteral("Text"));
}

void TestRowOperations::copyTakesEveryDataColumn()
{
    QScopedPointer<StringTableModel> t(makeTable(3));
    RowClipboard clip{{QStringLiteral("old")}};
    // copyRow replaces the clipboard's old content rather than adding to it.
    QVERIFY(RowOperations::copyRow(*t, 2, clip));
    // The hidden column 4 is part of the copy.
    QCOMPARE(clip.cells, (QStringList{"r2c1", "r2c2", "r2c3", "r2c4"}));
}

void TestRowOperations::paste_data()
{
    QTest::addColumn<bool>("copyFlag");
    QTest::addColumn<QStringList>("clip");
    QTest::addColumn<QStringList>("target"); // data cells of row 2 before pasting
    QTest::addColumn<QList<Answer>>("answers");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<bool>("written");

    // A valid row for this table: one cell for each of the four data columns.
    const QStringList four{"Y", "t", "B", "h"};
    const QStringList empty{"", "", "", ""};
    // copyFlag false means no row was copied: the paste is refused with an Ok-only message and the
    // target keeps its text.
    QTest::newRow("no copy") << false << four << empty << QList<Answer>{}
                             << QStringList{"Error!!! Copy a valid row before Paste it"} << false;
    // A clipboard whose cell count does not match the table's data columns is refused with a
    // separate message.
    QTest::newRow("other shape, 7 vs 8 columns")
        << true << QStringList{"1", "2", "3", "4", "5", "6", "7"} << empty << QList<Answer>{}
        << QStringList{"Error in the Copy values!!! Copy a valid row before Paste it"} << false;
    QTest::newRow("empty target, no question")
        << true << four << empty << QList<Answer>{} << QStringList{} << true;
    // A target whose only content is a ticked check box counts as empty, so the paste goes ahead
    // without a question.
    QTest::newRow("only a checked box, no question")
        << true << four << QStringList{"Y", "", "", ""} << QList<Answer>{} << QStringList{} << true;
    // Whitespace-only text and an "N" box also count as empty.
    QTest::newRow("blanks only, no question") << true << four << QStringList{"N", "   ", "", " "}
                                              << QList<Answer>{} << QStringList{} << true;
    const QString ask = QStringLiteral("Row Already used. Do you want to overwrite the values?");
    // Real text in a data cell leads to a Yes/No question; answering No leaves the row as it was,
    // and pasteRow returns false.
    QTest::newRow("text, answer No") << true << four << QStringList{"Y", "x", "", ""}
                                     << QList<Answer>{Answer::No} << QStringList{ask} << false;
    QTest::newRow("text, answer Yes") << true << four << QStringList{"Y", "x", "", ""}
                                      << QList<Answer>{Answer::Yes} << QStringList{ask} << true;
    // Text in the hidden column on its own is enough to make the row count as used.
    QTest::newRow("hidden column counts") << true << four << QStringList{"", "", "", "h"}
                                          << QList<Answer>{Answer::No} << QStringList{ask} << false;
}

void TestRowOperations::paste()
{
    QFETCH(bool, copyFlag);
    QFETCH(QStringList, clip);
    QFETCH(QStringList, target);
    QFETCH(QList<Answer>, answers);
    QFETCH(QStringList, messages);
    QFETCH(bool, written);

    QScopedPointer<StringTableModel> t(makeTable(3));
    // Row 2 gets the case's four data cells, in the same order that rowCells returns them.
    t->setRowCells(2, target);
    RecordingMessages msgs;
    msgs.answers = answers;
    LanguageTable lang;
    const RowClipboard clipboard{clip};
    // The return value tells whether row 2 was written, whatever the path taken.
    QCOMPARE(RowOperations::pasteRow(*t, 2, copyFlag, clipboard, msgs, lang), written);
    QCOMPARE(msgs.texts(), messages);
    // A message starting with "Row" is the overwrite question and must offer Yes/No; the error
    // messages offer only Ok.
    if (!messages.isEmpty())
        QCOMPARE(msgs.shown.first().buttons, messages.first().startsWith(QLatin1String("Row"))
                                                 ? MessageSink::Buttons::YesNo
                                                 : MessageSink::Buttons::Ok);
    QCOMPARE(t->rowCells(2), written ? clip : target);
    // The neighbouring row 1 must keep its text in every case.
    QCOMPARE(t->rowCells(1), (QStringList{"r1c1", "r1c2", "r1c3", "r1c4"}));
}

void TestRowOperations::pasteBetweenTables()
{
    // One clipboard carries a row from one table to another.
    RecordingMessages msgs;
    const LanguageTable language;
    RowClipboard clipboard;
    QScopedPointer<StringTableModel> a(makeTable(3));
    QScopedPointer<StringTableModel> b(makeTable(3));
    // Row 3 of b is emptied first, so the paste there asks nothing.
    b->clearRow(3);
    QVERIFY(RowOperations::copyRow(*a, 1, clipboard));
    QVERIFY(RowOperations::pasteRow(*b, 3, true, clipboard, msgs, language));
    QCOMPARE(b->rowCells(3), a->rowCells(1));
    QVERIFY(msgs.shown.isEmpty());
    // A table of another shape refuses the same clipboard.
    StringTableModel wide(4, 6);
    QVERIFY(!RowOperations::pasteRow(wide, 1, true, clipboard, msgs, language));
    // The refusal text is taken from the LanguageTable, so the test compares against the same
    // entry instead of a literal.
    QCOMPARE(msgs.last(), language.at(1301));
}

using GridNavigation::Cell;

void TestRowOperations::enterNavigation_data()
{
    QTest::addColumn<bool>("option");
    QTest::addColumn<bool>("enter");
    QTest::addColumn<Cell>("from");
    QTest::addColumn<QVector<bool>>("hidden");
    QTest::addColumn<bool>("swallow");
    QTest::addColumn<Cell>("to");

    // 5 rows (header + 4), 4 columns (N + 3).
    const QVector<bool> none;
    // With the option off, Enter is not swallowed and the cell stays where it was.
    QTest::newRow("option off") << false << true << Cell{2, 1} << none << false << Cell{2, 1};
    QTest::newRow("other key") << true << false << Cell{2, 1} << none << false << Cell{2, 1};
    QTest::newRow("right") << true << true << Cell{2, 1} << none << true << Cell{2, 2};
    // From the last data column Enter goes to column 1 of the next row, since column 0 holds row
    // numbers.
    QTest::newRow("last column to next row")
        << true << true << Cell{2, 3} << none << true << Cell{3, 1};
    // From the last cell (row 4, column 3) Enter wraps to row 1, not to header row 0.
    QTest::newRow("last cell wraps to row 1")
        << true << true << Cell{4, 3} << none << true << Cell{1, 1};
    // Cells in the header row or the number column swallow Enter but do not move.
    QTest::newRow("header row: swallowed, stays")
        << true << true << Cell{0, 2} << none << true << Cell{0, 2};
    QTest::newRow("number column: swallowed, stays")
        << true << true << Cell{2, 0} << none << true << Cell{2, 0};
    // (-1, -1) stands for no current cell; the key is still swallowed, and nothing moves.
    QTest::newRow("no current cell")
        << true << true << Cell{-1, -1} << none << true << Cell{-1, -1};
    const QVector<bool> midHidden{false, false, true, false};
    // hidden is indexed by grid column; column 2 is hidden, so from column 1 Enter skips to column
    // 3.
    QTest::newRow("steps over a hidden column")
        << true << true << Cell{1, 1} << midHidden << true << Cell{1, 3};
    const QVector<bool> tailHidden{false, false, false, true};
    // With column 3 hidden, column 2 is the last shown column, so Enter goes on to row 2.
    QTest::newRow("hidden last column counts as past the end")
        << true << true << Cell{1, 2} << tailHidden << true << Cell{2, 1};
    const QVector<bool> headHidden{false, true, false, false};
    // With column 1 hidden, the next row starts at column 2, the first shown data column.
    QTest::newRow("next row starts at first shown column")
        << true << true << Cell{1, 3} << headHidden << true << Cell{2, 2};
}

void TestRowOperations::enterNavigation()
{
    QFETCH(bool, option);
    QFETCH(bool, enter);
    QFETCH(Cell, from);
    QFETCH(QVector<bool>, hidden);
    QFETCH(bool, swallow);
    QFETCH(Cell, to);
    // Arguments: option on, key is Enter, current cell, 5 rows, 4 columns, hidden flags per
    // column.
    const GridNavigation::EnterResult r =
        GridNavigation::onEnter(option, enter, from, 5, 4, hidden);
    QCOMPARE(r.swallow, swallow);
    QCOMPARE(r.next.row, to.row);
    QCOMPARE(r.next.column, to.column);
    // moved must be true exactly when the new cell differs from the starting one.
    QCOMPARE(r.moved, !(to == from));
}

void TestRowOperations::autosizeDecision()
{
    // Of these three inputs, only (true, 0) leads to autosizing.
    QVERIFY(GridNavigation::autosizeOnDoubleClick(true, 0));
    QVERIFY(!GridNavigation::autosizeOnDoubleClick(true, 1));
    QVERIFY(!GridNavigation::autosizeOnDoubleClick(false, 0));
}

QTEST_GUILESS_MAIN(TestRowOperations)
#include "test_row_operations.moc"
