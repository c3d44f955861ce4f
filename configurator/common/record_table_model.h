#pragma once

// A table editor's grid over its records. The grid keeps every column and
// cell attribute of StringTableModel (lists, check boxes, colours, hidden
// columns, spans); the texts of the bound columns are the records' fields,
// read and written through one getter and setter per column. An edit in the
// grid, a row operation (delete, insert, copy, paste) or a programmatic
// setCell() lands in the record at once: nothing is copied into strings and
// back, and nothing waits for the focus to leave the table.
//
// Row r (r >= 1) is record r - 1 of the shown list; the list always holds
// at least one record per table row (blank records are blank rows), which is
// the editors' fixed-size table. Records past the table's rows (a longer
// list from a file written elsewhere) are kept but not shown. Saving skips
// the blank records.
//
//     struct TTopic { QString fTopic; QString fAccess; };
//     RecordTableModel<TTopic> topics(512, 3);        // 512 rows, columns 0..2
//     topics.bindColumn(1, &TTopic::fTopic);
//     topics.bindColumn(2, &TTopic::fAccess);
//     topics.showRecords(&user.topics);               // master/detail: the
//                                                     // shown user's own list
//
// Every field a row operation must move belongs to a bound column (hidden
// when it is not shown). Unbound data columns keep their text in the grid.

#include "string_table_model.h"

#include <QVector>

#include <algorithm>
#include <functional>

template <class Record> class RecordTableModel : public StringTableModel
{
public:
    using Getter = std::function<QString(const Record &)>;
    using Setter = std::function<void(Record &, const QString &)>;

    RecordTableModel(int recordRows, int columnCount, QObject *parent = nullptr)
        : StringTableModel(recordRows + 1, columnCount, parent)
        , m_bound(columnCount)
    {
        m_own.resize(recordRows);
    }

    // A column whose text is a record field, converted both ways.
    void bindColumn(int column, Getter get, Setter set)
    {
        if (column < 0 || column >= m_bound.size())
            return;
        m_bound[column] = Binding{std::move(get), std::move(set)};
    }
    // A column whose text is a QString field as it stands.
    void bindColumn(int column, QString Record::*field)
    {
        bindColumn(
            column, [field](const Record &r) { return r.*field; },
            [field](Record &r, const QString &text) { r.*field = text; });
    }
    bool isBound(int column) const
    {
        return column >= 0 && column < m_bound.size() && bool(m_bound[column].get);
    }

    // Shows (and edits in place) the list `records`, which outlives the
    // showing; it is padded with blank records to the table's rows. Null
    // shows the model's own list.
    void showRecords(QVector<Record> *records)
    {
        m_shown = records ? records : &m_own;
        pad();
        allRecordCellsChanged();
    }
    // Replaces the shown records with `records` (padded likewise).
    void setRecords(const QVector<Record> &records)
    {
        *m_shown = records;
        pad();
        allRecordCellsChanged();
    }
    // Changes the table to `recordRows` rows; the shown list follows.
    void setRecordRows(int recordRows)
    {
        recordRows = std::max(recordRows, 0);
        m_shown->resize(recordRows);
        setRowCount(recordRows + 1);
    }
    // The records changed outside the model: repaint them.
    void recordsChanged() { allRecordCellsChanged(); }

    const QVector<Record> &records() const { return *m_shown; }
    QVector<Record> &records() { return *m_shown; }
    int recordCount() const { return m_shown->size(); }
    // Record of table row `row` (row >= 1).
    const Record &record(int row) const { return (*m_shown)[row - 1]; }
    Record &record(int row) { return (*m_shown)[row - 1]; }

protected:
    QString storedText(int row, int column) const override
    {
        if (row >= 1 && isBound(column))
            return row <= m_shown->size() ? m_bound[column].get(record(row)) : QString();
        return StringTableModel::storedText(row, column);
    }
    void storeText(int row, int column, const QString &text) override
    {
        if (row >= 1 && isBound(column)) {
            if (row > m_shown->size())
                m_shown->resize(row);
            m_bound[column].set(record(row), text);
        } else
            StringTableModel::storeText(row, column, text);
    }

private:
    void pad()
    {
        if (m_shown->size() < rows() - 1)
            m_shown->resize(rows() - 1);
    }

    struct Binding {
        Getter get;
        Setter set;
    };
    QVector<Binding> m_bound;
    QVector<Record> m_own;
    QVector<Record> *m_shown = &m_own;
};
