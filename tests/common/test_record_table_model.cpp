/*
 * Tests RecordTableModel<Topic>, a grid model whose data rows are backed by a list of records:
 * grid row r maps to record index r - 1, row 0 holds the headers, bound columns read and write
 * record fields through getter and setter pairs, and unbound columns keep plain text. Each test
 * builds a model, calls bind() to set the headers and bindings, then drives it through setCell,
 * setData, RowOperations or a swap of the shown list, and checks both the grid text and the
 * records behind it. In three of the tests QAbstractItemModelTester watches the model, so row or
 * data notifications that do not match the model's state fail the test.
 */
#include "language_table.h"
#include "message_sink.h"
#include "record_table_model.h"
#include "row_clipboard.h"
#include "row_operations.h"

#include <QAbstractItemModelTester>
#include <QtTest>

namespace {
// Record type for these tests; its defaults (empty name, false, 0) are what padded rows hold,
// which is why an untouched row reads "0" in the qos column.
struct Topic {
    QString name;
    bool enabled = false;
    int qos = 0;
};

// Columns: 0 number, 1 name, 2 enabled (check box), 3 qos, 4 unbound note.
void bind(RecordTableModel<Topic> &t)
{
    // Five headers for five grid columns: column 0 shows the row number, and column 4 is never
    // bound, so it keeps whatever text is typed into it.
    t.setHeaders({"N", "Name", "En", "QoS", "Note"});
    t.bindColumn(1, &Topic::name);
    // Check-style column stored as a bool: the getter renders "Y" or "N", and the setter sets true
    // only for exactly "Y", so any other text, "y" included, stores false.
    t.bindColumn(
        2, [](const Topic &r) { return QString(r.enabled ? "Y" : "N"); },
        [](Topic &r, const QString &s) { r.enabled = s == QLatin1String("Y"); });
    // qos round-trips through text; QString::toInt() returns 0 for non-numeric text, so such an
    // edit stores 0.
    t.bindColumn(
        3, [](const Topic &r) { return QString::number(r.qos); },
        [](Topic &r, const QString &s) { r.qos = s.toInt(); });
}
} // namespace

class TestRecordTableModel : public QObject
{
    Q_OBJECT
private slots:
    void editsLandInRecords();
    void rowOperationsMoveRecords();
    void masterDetailEditsTheShownList();
    void resizingFollowsTheList();
};

void TestRecordTableModel::editsLandInRecords()
{
    // The first argument counts records, not grid rows: recordCount() is 4 straight away, with the
    // header row on top.
    RecordTableModel<Topic> t(4, 5);
    QAbstractItemModelTester tester(&t, QAbstractItemModelTester::FailureReportingMode::QtTest);
    bind(t);
    QCOMPARE(t.recordCount(), 4);
    // Only one record is given, so the list is padded with default Topics up to the four rows the
    // table already has, and recordCount stays 4.
    t.setRecords({{"a/b", true, 1}});
    QCOMPARE(t.recordCount(), 4); // padded to the table
    QCOMPARE(t.cell(1, 1), QStringLiteral("a/b"));
    QCOMPARE(t.cell(1, 2), QStringLiteral("Y"));
    QCOMPARE(t.cell(1, 3), QStringLiteral("1"));
    // Row 2 comes from a padded default record, so qos shows "0" rather than an empty cell.
    QCOMPARE(t.cell(2, 3), QStringLiteral("0"));

    // An edit through the view's interface reaches the record at once.
    QVERIFY(t.setData(t.indexOf(2, 1), QStringLiteral("c/d"), Qt::EditRole));
    QCOMPARE(t.record(2).name, QStringLiteral("c/d"));
    // Grid row 2 is records().at(1): the model subtracts one for the header row.
    t.setCell(2, 3, "2");
    QCOMPARE(t.records().at(1).qos, 2);
    QSignalSpy changed(&t, &QAbstractItemModel::dataChanged);
    // The spy is created after the first write of "2", so this count reflects only the repeated
    // write of the same text.
    t.setCell(2, 3, "2"); // same text: no signal
    QCOMPARE(changed.count(), 0);

    // Unbound columns keep their text in the grid; the header row too.
    t.setCell(1, 4, "note");
    // Column 4 has no binding, so this text lives only in the grid and no record field changes.
    QCOMPARE(t.cell(1, 4), QStringLiteral("note"));
    QCOMPARE(t.cell(0, 1), QStringLiteral("Name"));

    // A change made to the records outside is shown after recordsChanged().
    changed.clear();
    // records() hands out the list itself, so this write to index 3 reaches the record that grid
    // row 4 shows.
    t.records()[3].name = QStringLiteral("outside");
    t.recordsChanged();
    QCOMPARE(changed.count(), 1);
    QCOMPARE(t.cell(4, 1), QStringLiteral("outside"));
}

void TestRecordTableModel::rowOperationsMoveRecords()
{
    RecordTableModel<Topic> t(3, 5);
    bind(t);
    t.setRecords({{"one", true, 1}, {"two", false, 2}, {"three", true, 0}});
    // Deleting row 1 moves every later record up one, and the freed last row gets a default Topic
    // with an empty name.
    RowOperations::deleteRow(t, 1);
    QCOMPARE(t.record(1).name, QStringLiteral("two"));
    QCOMPARE(t.record(2).name, QStringLiteral("three"));
    QCOMPARE(t.record(2).enabled, true);
    QCOMPARE(t.record(3).name, QString());

    // Inserting at row 1 moves "two" and "three" down to rows 2 and 3; the empty record that was
    // in row 3 drops off, so the count stays 3.
    RowOperations::insertRow(t, 1, false);
    QCOMPARE(t.record(1).name, QString());
    QCOMPARE(t.record(2).name, QStringLiteral("two"));
    QCOMPARE(t.record(3).name, QStringLiteral("three"));

    RowClipboard clip;
    RecordingMessages messages;
    LanguageTable language;
    // Row 3 holds "three" after the insert; row 1 is empty, so pasting there asks nothing, and
    // every bound field, qos and enabled included, is carried over.
    QVERIFY(RowOperations::copyRow(t, 3, clip));
    QVERIFY(RowOperations::pasteRow(t, 1, true, clip, messages, language));
    QCOMPARE(t.record(1).name, QStringLiteral("three"));
    QCOMPARE(t.record(1).qos, 0);
    QCOMPARE(t.record(1).enabled, true);
}

void TestRecordTableModel::masterDetailEditsTheShownList()
{
    QVector<Topic> first{{"x", false, 0}};
    QVector<Topic> second;
    RecordTableModel<Topic> t(3, 5);
    QAbstractItemModelTester tester(&t, QAbstractItemModelTester::FailureReportingMode::QtTest);
    bind(t);
    t.showRecords(&first);
    QCOMPARE(first.size(), 3);
    t.setCell(2, 1, "edited in first");
    t.showRecords(&second);
    QCOMPARE(t.cell(1, 1), QString());
    t.setCell(1, 1, "edited in second");
    QCOMPARE(first.at(1).name, QStringLiteral("edited in first"));
    QCOMPARE(second.at(0).name, QStringLiteral("edited in second"));
    QCOMPARE(first.at(0).name, QStringLiteral("x"));
    // Back to the model's own list.
    t.showRecords(nullptr);
    QCOMPARE(t.cell(1, 1), QString());
}

void TestRecordTableModel::resizingFollowsTheList()
{
    RecordTableModel<Topic> t(2, 5);
    QAbstractItemModelTester tester(&t, QAbstractItemModelTester::FailureReportingMode::QtTest);
    bind(t);
    t.setRecords({{"a", false, 0}, {"b", false, 0}});
    t.setRecordRows(5);
    QCOMPARE(t.recordCount(), 5);
    QCOMPARE(t.rows(), 6);
    QCOMPARE(t.cell(2, 1), QStringLiteral("b"));
    t.setCell(5, 1, "e");
    QCOMPARE(t.record(5).name, QStringLiteral("e"));
    t.setRecordRows(1);
    QCOMPARE(t.recordCount(), 1);
    QCOMPARE(t.cell(2, 1), QString());
    // A plain row-count change never reads past the list.
    t.setRowCount(4);
    QCOMPARE(t.cell(3, 1), QString());
    t.setCell(3, 1, "grown");
    QCOMPARE(t.record(3).name, QStringLiteral("grown"));
}

QTEST_MAIN(TestRecordTableModel)
#include "test_record_table_model.moc"
