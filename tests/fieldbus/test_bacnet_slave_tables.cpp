/*
 * Drives the BACnet slave object table model with no display: a model is built, set up and given
 * its header texts, then bound to a vector of records by show. Row 0 is the header and row n shows
 * record n - 1, so an edit through the model lands in the vector. show pads a short vector to the
 * option's length and leaves a longer one whole, and applyDefaultLength fills the Length cell from
 * the data type.
 */
#include "bacnet_slave_tables.h"
#include "language_table.h"

#include <QAbstractItemModelTester>
#include <QtTest>

namespace Tables = BacnetSlaveTables;

// The object tables as grids over the records, without a display.
class TestBacnetSlaveTables : public QObject
{
    Q_OBJECT
private slots:
    void cellsAreTheRecords();
    void longerListIsShownWhole();
    void defaultLengthOnlyForKnownTypes();
};

void TestBacnetSlaveTables::cellsAreTheRecords()
{
    Tables::Model table(BacnetSlave::tableRows(true), Tables::Columns);
    QAbstractItemModelTester tester(&table, QAbstractItemModelTester::FailureReportingMode::QtTest);
    Tables::setup(table, false);
    LanguageTable t;
    Tables::setTexts(table, t, false);
    QVector<TBACnetRow> rows(1);
    rows[0].Data_Type = QStringLiteral("Analog Input");
    rows[0].SwapWord = QStringLiteral("Y");
    Tables::show(table, &rows, true);
    // One record padded to 1000, plus the header row, gives 1001 rows.
    QCOMPARE(table.rows(), 1001);
    QCOMPARE(rows.size(), 1000);
    // Column 0 numbers the row, and the Swap Word value "Y" sits in the eighth cell.
    QCOMPARE(table.rowCells(1, 0), (QStringList{"1", "Analog Input", "", "", "", "", "", "Y", ""}));
    QVERIFY(table.isChecked(1, Tables::SwapWord));
    QVERIFY(!table.isChecked(1, Tables::Swap));
    QVERIFY(table.isCheckBox(1, Tables::Swap));
    // Start bit offers a list of eight choices, while the engineering unit is typed freely.
    QCOMPARE(table.editorAt(1, Tables::StartBit), StringTableModel::Editor::List);
    QCOMPARE(table.listAt(1, Tables::StartBit).size(), 8);
    QCOMPARE(table.editorAt(1, Tables::EngUnit), StringTableModel::Editor::Text);
    // An edit through the view lands in the record.
    QVERIFY(
        table.setData(table.indexOf(2, Tables::Mnemonic), QStringLiteral("Room"), Qt::EditRole));
    // Model row 2 is record 1, one below because of the header.
    QCOMPARE(rows.at(1).Mnemonic, QStringLiteral("Room"));
    QCOMPARE(table.cell(0, Tables::SwapWord), QStringLiteral("Swap Word"));
}

void TestBacnetSlaveTables::longerListIsShownWhole()
{
    Tables::Model table(BacnetSlave::tableRows(false), Tables::Columns);
    Tables::setup(table, true);
    QVector<TBACnetRow> rows(1500);
    rows[1499].Mnemonic = QStringLiteral("last");
    Tables::show(table, &rows, true);
    // 1500 records are more than the option's count, so all are shown: 1501 rows with the header.
    QCOMPARE(table.rows(), 1501);
    QCOMPARE(rows.size(), 1500);
    QCOMPARE(table.cell(1500, Tables::Mnemonic), QStringLiteral("last"));
    QCOMPARE(table.cell(1500, Tables::N), QStringLiteral("1500"));
    // A shorter list shows the option's rows again.
    QVector<TBACnetRow> few(3);
    Tables::show(table, &few, false);
    // Three records grow to 2000, the option's length here, and the earlier vector is left as it
    // was.
    QCOMPARE(table.rows(), 2001);
    QCOMPARE(few.size(), 2000);
    QCOMPARE(rows.size(), 1500);
}

void TestBacnetSlaveTables::defaultLengthOnlyForKnownTypes()
{
    Tables::Model table(10, Tables::Columns);
    Tables::setup(table, true);
    table.setCell(1, Tables::Length, QStringLiteral("3"));
    table.setCell(1, Tables::DataType, QStringLiteral("Large Analog Value"));
    // Large Analog Value sets Length to 8 and returns true, while Analog Input leaves the cell
    // alone and returns false.
    QVERIFY(Tables::applyDefaultLength(table, 1));
    QCOMPARE(table.cell(1, Tables::Length), QStringLiteral("8"));
    table.setCell(1, Tables::DataType, QStringLiteral("Analog Input"));
    QVERIFY(!Tables::applyDefaultLength(table, 1));
    QCOMPARE(table.cell(1, Tables::Length), QStringLiteral("8"));
    // Row 0 is the header and row 11 lies past a 10-row table, so both are refused.
    QVERIFY(!Tables::applyDefaultLength(table, 0));
    QVERIFY(!Tables::applyDefaultLength(table, 11));
}

QTEST_GUILESS_MAIN(TestBacnetSlaveTables)
#include "test_bacnet_slave_tables.moc"
