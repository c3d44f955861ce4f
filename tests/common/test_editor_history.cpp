/*
 * Tests EditorHistory, which is bound to a data struct and watches a RecordTableModel, and takes
 * one undo step for each user action once the event loop settles it. The Editor fixture binds Rule
 * fields to table columns and shows the records, which pads them to the table's rows. It then
 * binds the history with a callback that shows the table again and a normaliser that trims the
 * padding. `rulesCsv` describes the rules for CSV import with `rows`, `place` and `check`
 * callbacks. The tests check that imports count as one step, that refused imports leave the data
 * unchanged, and that a table showing one group's list inside a larger bound struct keeps its
 * snapshots apart.
 */
#include "editor_history.h"
#include "language_table.h"
#include "message_sink.h"
#include "record_csv.h"
#include "record_table_model.h"
#include "row_clipboard.h"
#include "row_operations.h"

#include <QtTest>

// Undo and redo over a record-backed table, one step per user action.
namespace {
// A Rule is blank when its topic is empty, whatever `enable` and `qos` hold. CSV export skips
// blank rules and `check` ignores them.
struct Rule {
    QString enable = QStringLiteral("Y");
    QString topic;
    QString qos;
    bool operator==(const Rule &o) const
    {
        return enable == o.enable && topic == o.topic && qos == o.qos;
    }
    bool isBlank() const { return topic.isEmpty(); }
};
struct Rules {
    QVector<Rule> table; // padded to the shown rows by the model
    bool operator==(const Rules &o) const { return table == o.table; }
};

// The number of rows the table shows. `place` refuses more rows than this, and `topics()` reads
// rows 1 to Rows.
constexpr int Rows = 6;

// The editor's table over the rules, as the dialogs set it up.
struct Editor {
    Rules data;
    // The model has Rows rows and 4 columns, and the constructor binds columns 1 to 3. Cells are
    // addressed from 1, as `topics()` and `indexOf(2, 2)` do.
    RecordTableModel<Rule> model{Rows, 4};
    EditorHistory history;
    RowClipboard clipboard;
    RecordingMessages messages;
    LanguageTable language;

    // Columns are bound and records shown before the history is bound. The first `showRecords`
    // pads `data.table` to Rows entries, which `showingIsNoEdit` checks with no undo step taken.
    explicit Editor(const QVector<Rule> &rules)
    {
        data.table = rules;
        model.setCheckBoxColumn(1);
        model.bindColumn(1, &Rule::enable);
        model.bindColumn(2, &Rule::topic);
        model.bindColumn(3, &Rule::qos);
        model.showRecords(&data.table);
        // The history snapshots `data`. The second argument shows the table again after undo or
        // redo replace the data, and the third trims the padding rows from the Rules it is given.
        history.bind<Rules>(
            &data, [this] { model.showRecords(&data.table); },
            [](Rules &r) { trimPadding(r.table); });
        history.watch(&model);
    }
    QStringList topics() const
    {
        QStringList t;
        for (int r = 1; r <= Rows; ++r)
            t << model.cell(r, 2);
        return t;
    }
    // What the event loop does after a user action.
    void settle() { QCoreApplication::processEvents(); }
};

// Master/detail: the table edits the rules of one group, a list inside the
// groups list.
struct Group {
    QVector<Rule> rules;
    bool operator==(const Group &o) const { return rules == o.rules; }
};
struct Groups {
    QVector<Group> list;
    bool operator==(const Groups &o) const { return list == o.list; }
};

// Describes the rules for CSV: the column names, the records to export, how imported rows are
// placed and the check run on the result.
RecordCsv<Rules, Rule> rulesCsv()
{
    RecordCsv<Rules, Rule> csv;
    csv.name = QStringLiteral("rules");
    csv.title = QStringLiteral("the rules");
    // Enable accepts only Y or N, and a file value outside these produces the "is not one of Y, N"
    // error.
    csv.columns = {csvText<Rule>("Enable", &Rule::enable, {"Y", "N"}),
                   csvText<Rule>("Topic", &Rule::topic), csvText<Rule>("QoS", &Rule::qos)};
    // Drops blank rules, so the padding is not counted as rows. Five rules plus one blank entry
    // count as 5 rows.
    csv.rows = [](const Rules &r) {
        QVector<Rule> kept;
        for (const Rule &x : r.table)
            if (!x.isBlank())
                kept << x;
        return kept;
    };
    csv.place = [](Rules &r, const QVector<Rule> &rows) {
        if (rows.size() > Rows)
            return CsvRowRefusal{Rows, QString(), QStringLiteral("the table holds 6 rows")};
        fillTable<Rule>(r.table, nullptr, rows, Rows);
        return CsvRowRefusal{};
    };
    // Scans every row, including the padding, and skips blank ones. Rows are numbered from 1, so a
    // QoS of 7 at index 1 gives "Error row 2".
    csv.check = [](const Rules &r) {
        for (int i = 0; i < r.table.size(); ++i)
            if (!r.table[i].isBlank() && r.table[i].qos != QLatin1String("0")
                && r.table[i].qos != QLatin1String("1"))
                return QStringLiteral("Error row %1 QoS must be 0 or 1").arg(i + 1);
        return QString();
    };
    return csv;
}
} // namespace

class TestEditorHistory : public QObject
{
    Q_OBJECT
private slots:
    void everyOperationIsOneStep_data();
    void everyOperationIsOneStep();
    void undoGoesBackToTheOpenedState();
    void newEditDropsRedo();
    void showingIsNoEdit();
    void refusedImportTakesNoStep();
    void detailListsStayApartFromSnapshots();
};

void TestEditorHistory::everyOperationIsOneStep_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QStringList>("after");
    const QStringList opened{"a", "b", "c", "", "", ""};
    QTest::newRow("cell edit") << "edit" << QStringList{"a", "B2", "c", "", "", ""};
    QTest::newRow("insert row") << "insert" << QStringList{"a", "", "b", "c", "", ""};
    QTest::newRow("delete row") << "delete" << QStringList{"a", "c", "", "", "", ""};
    QTest::newRow("copy and paste") << "paste" << QStringList{"a", "b", "c", "a", "", ""};
    QTest::newRow("import (replace)") << "import" << QStringList{"x", "y", "", "", "", ""};
    QTest::newRow("import (append)") << "append" << QStringList{"a", "b", "c", "x", "y", ""};
}

void TestEditorHistory::everyOperationIsOneStep()
{
    QFETCH(QString, operation);
    QFETCH(QStringList, after);
    // Three rules padded to 6 shown rows: a, b, c and three blanks.
    Editor e({{"Y", "a", "0"}, {"Y", "b", "1"}, {"N", "c", "0"}});
    const QStringList opened = e.topics();
    const QVector<Rule> openedRecords = e.data.table;

    if (operation == "edit") {
        QVERIFY(e.model.setData(e.model.indexOf(2, 2), QStringLiteral("B2"), Qt::EditRole));
    } else if (operation == "insert") {
        // Inserts a blank row at row 2, moving b and c down one row and pushing one padding row
        // off.
        RowOperations::insertRow(e.model, 2, true);
    } else if (operation == "delete") {
        RowOperations::deleteRow(e.model, 2);
    } else if (operation == "paste") {
        // Copies row 1 ("a") and pastes it onto blank row 4.
        QVERIFY(RowOperations::copyRow(e.model, 1, e.clipboard));
        e.settle(); // a copy changes no data: no step
        QCOMPARE(e.history.undoCount(), 0);
        QVERIFY(RowOperations::pasteRow(e.model, 4, true, e.clipboard, e.messages, e.language));
    } else {
        const CsvText::Table file =
            CsvText::parse(QByteArray("Enable;Topic;QoS\nY;x;0\nN;y;1\n")).table;
        // The fourth argument true applies the import; `refusedImportTakesNoStep` shows that false
        // only previews it. The import writes `e.data` directly, not through the model.
        const CsvImportOutcome out = rulesCsv().importCsv(
            e.data, file, operation == "append" ? CsvImportMode::Append : CsvImportMode::Replace,
            true);
        QVERIFY2(out.ok(), qPrintable(out.error));
        // Tells the model its records changed behind it, and the test expects this still to make
        // exactly one step.
        e.model.recordsChanged();
    }
    e.settle();
    QCOMPARE(e.topics(), after);
    QCOMPARE(e.history.undoCount(), 1);

    // Undo restores the shown cells and also the padded records copied in `openedRecords`.
    QVERIFY(e.history.undo());
    QCOMPARE(e.topics(), opened);
    QCOMPARE(e.data.table, openedRecords);
    QVERIFY(!e.history.canUndo());
    QCOMPARE(e.history.redoCount(), 1);
    e.settle(); // re-showing after the undo is no new step
    QCOMPARE(e.history.redoCount(), 1);

    QVERIFY(e.history.redo());
    QCOMPARE(e.topics(), after);
    QVERIFY(!e.history.canRedo());
    QCOMPARE(e.history.undoCount(), 1);
}

void TestEditorHistory::undoGoesBackToTheOpenedState()
{
    Editor e({{"Y", "a", "0"}});
    // Counts `historyChanged` emissions, and each settled action is expected to emit it once.
    QSignalSpy changed(&e.history, &EditorHistory::historyChanged);
    // Three actions, each settled by the event loop.
    e.model.setData(e.model.indexOf(1, 3), QStringLiteral("1"), Qt::EditRole);
    e.settle();
    e.model.setData(e.model.indexOf(2, 2), QStringLiteral("t2"), Qt::EditRole);
    e.settle();
    // Deleting row 1 removes rule a, whose QoS is now "1", so "t2" moves to the top.
    RowOperations::deleteRow(e.model, 1);
    e.settle();
    QCOMPARE(e.history.undoCount(), 3);
    QCOMPARE(changed.count(), 3);
    QCOMPARE(e.topics().first(), QStringLiteral("t2"));

    int undone = 0;
    // The bound of 10 stops the loop if undo kept returning true.
    while (e.history.undo() && undone < 10)
        ++undone;
    QCOMPARE(undone, 3);
    QCOMPARE(e.model.cell(1, 2), QStringLiteral("a"));
    QCOMPARE(e.model.cell(1, 3), QStringLiteral("0"));
    QCOMPARE(e.model.cell(2, 2), QString());
    QVERIFY(!e.history.undo()); // nothing before the opened state
    QCOMPARE(e.history.redoCount(), 3);
}

void TestEditorHistory::newEditDropsRedo()
{
    Editor e({{"Y", "a", "0"}});
    e.model.setData(e.model.indexOf(1, 2), QStringLiteral("b"), Qt::EditRole);
    e.settle();
    QVERIFY(e.history.undo());
    QCOMPARE(e.history.redoCount(), 1);
    // An edit not yet settled when Undo is pressed is a step of its own,
    // and being new it drops the redo of "b".
    e.model.setData(e.model.indexOf(1, 2), QStringLiteral("c"), Qt::EditRole);
    // Undo first takes the unsettled "c" as a step and then undoes it, giving back "a". The redo
    // of "b" is gone, so "c" is the only step left to redo.
    QVERIFY(e.history.undo());
    QCOMPARE(e.model.cell(1, 2), QStringLiteral("a"));
    QCOMPARE(e.history.redoCount(), 1);
    QVERIFY(e.history.redo());
    QCOMPARE(e.model.cell(1, 2), QStringLiteral("c"));
    QVERIFY(!e.history.redo());
}

void TestEditorHistory::showingIsNoEdit()
{
    // A list shorter than the table is padded when shown: no step.
    Editor e({{"Y", "a", "0"}});
    // Showing the one-rule list padded it to Rows entries.
    QCOMPARE(e.data.table.size(), Rows);
    QVector<Rule> other{{"N", "z", "1"}};
    // Showing another list and then this one again changes no bound data, so it takes no step.
    e.model.showRecords(&other); // master/detail: another list shown
    e.model.showRecords(&e.data.table);
    e.settle();
    QVERIFY(!e.history.canUndo());
    // Reset forgets every step: the state the dialog opened with.
    e.model.setCell(1, 2, QStringLiteral("q"));
    e.settle();
    QVERIFY(e.history.canUndo());
    // Reset drops the steps but keeps the current data, so "q" stays in the cell.
    e.history.reset();
    QVERIFY(!e.history.canUndo());
    QVERIFY(!e.history.undo());
    QCOMPARE(e.model.cell(1, 2), QStringLiteral("q"));
}

void TestEditorHistory::refusedImportTakesNoStep()
{
    Editor e({{"Y", "a", "0"}, {"Y", "b", "1"}});
    const QVector<Rule> before = e.data.table;
    const struct {
        const char *file;
        const char *error;
    } cases[] = {
        {"Enable;Topic;QoS\nY;x;0\nY;y;7\n", "Error row 2 QoS must be 0 or 1"},
        {"Enable;Topic;QoS\nY;x;0\nmaybe;y;1\n",
         "Line 3, column \"Enable\": \"maybe\" is not one of Y, N"},
        {"Enable;Topic\nY;x\n", "Line 1: column \"QoS\" is missing"},
        {"Enable;Topic;QoS;Extra\nY;x;0;1\n",
         "Line 1: \"Extra\" is not a column of the rules; its columns are Enable, Topic, QoS"},
        {"Enable;Topic;QoS\nY;x;0;1\n", "Line 2: 4 fields, the header has 3"},
        {"Enable;Topic;QoS\nY;1;0\nY;2;0\nY;3;0\nY;4;0\nY;5;0\nY;6;0\nY;7;0\n",
         "Line 8: the table holds 6 rows"},
    };
    for (const auto &c : cases) {
        const CsvText::Table file = CsvText::parse(QByteArray(c.file)).table;
        const CsvImportOutcome out =
            rulesCsv().importCsv(e.data, file, CsvImportMode::Replace, true);
        QCOMPARE(out.error, QString::fromLatin1(c.error));
        QCOMPARE(e.data.table, before);
    }
    // Appending two rows to five kept ones overflows at the file's second row.
    const CsvText::Table file =
        CsvText::parse(QByteArray("Enable;Topic;QoS\nY;x;0\nY;y;0\n")).table;
    // Five kept rules and one blank entry.
    e.data.table = {{"Y", "1", "0"}, {"Y", "2", "0"}, {"Y", "3", "0"},
                    {"Y", "4", "0"}, {"Y", "5", "0"}, {}};
    CsvImportOutcome out = rulesCsv().importCsv(e.data, file, CsvImportMode::Append, true);
    QCOMPARE(out.error, QStringLiteral("Line 3: the table holds 6 rows"));
    // With false the import is only previewed. The preview counts the 5 non-blank rows and the 2
    // file rows, and the data is left unchanged.
    out = rulesCsv().importCsv(e.data, file, CsvImportMode::Replace, false);
    QVERIFY(out.ok());
    QCOMPARE(out.preview("the rules"),
             QStringLiteral("The 5 row(s) of the rules replaced by the 2 row(s) of the file."));
    QCOMPARE(e.data.table[0].topic, QStringLiteral("1")); // a preview changes nothing
}

void TestEditorHistory::detailListsStayApartFromSnapshots()
{
    Groups data;
    data.list = {Group{{{"Y", "a", "0"}}}, Group{{{"Y", "b", "0"}}}};
    RecordTableModel<Rule> model(Rows, 4);
    model.bindColumn(2, &Rule::topic);
    // The table shows the second group's rules, and `show` points the model at that same list
    // again after each undo.
    int shown = 1;
    const auto show = [&] { model.showRecords(&data.list[shown].rules); };
    show();
    EditorHistory history;
    // Qt containers share their storage when copied. `detach` gives this Groups its own outer
    // array, so later edits through the model do not reach a snapshot.
    history.bind<Groups>(&data, show, [](Groups &g) {
        // What the editors' normalise does: the outer list detached.
        g.list.detach();
        for (Group &x : g.list)
            trimPadding(x.rules);
    });
    history.watch(&model);

    // Two edits of the shown group, each settled: the second must not
    // reach the snapshot of the first, nor leave the table behind.
    model.setData(model.indexOf(1, 2), QStringLiteral("b1"), Qt::EditRole);
    // Settles the history directly instead of running the event loop.
    history.settle();
    model.setData(model.indexOf(1, 2), QStringLiteral("b2"), Qt::EditRole);
    history.settle();
    // The model writes through to `data.list[1].rules`.
    QCOMPARE(data.list[1].rules[0].topic, QStringLiteral("b2"));
    QVERIFY(history.undo());
    QCOMPARE(data.list[1].rules[0].topic, QStringLiteral("b1"));
    // After the undo, `show` points the model at the restored list, so the cell shows "b1".
    QCOMPARE(model.cell(1, 2), QStringLiteral("b1"));
    // An edit after the undo lands in the data the table shows.
    model.setData(model.indexOf(2, 2), QStringLiteral("b3"), Qt::EditRole);
    history.settle();
    // Showing padded the group's rules, so `rules[1]` exists for the edit of row 2.
    QCOMPARE(data.list[1].rules[1].topic, QStringLiteral("b3"));
    QVERIFY(history.undo());
    // The two undos take back "b3" and then "b1", returning the group to "b". The other group is
    // never touched.
    QVERIFY(history.undo());
    QCOMPARE(data.list[1].rules[0].topic, QStringLiteral("b"));
    QCOMPARE(data.list[0].rules[0].topic, QStringLiteral("a"));
    QCOMPARE(model.cell(2, 2), QString());
}

// Runs the slots with a core application and no GUI.
QTEST_GUILESS_MAIN(TestEditorHistory)
#include "test_editor_history.moc"
