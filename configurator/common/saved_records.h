#pragma once

#include <QVector>

// The records of a fixed-size table that a file keeps: the table's rows
// without the blank ones, then the rows a longer file had past the table
// (kept as they were), each with its row number as the user sees it
// (1-based, counting on past the table). Record has isBlank().
template <class Record>
QVector<Record> savedRecords(const QVector<Record> &tableRows, const QVector<Record> &pastTable,
                             int tableRowCount, QVector<int> *rowNumbers = nullptr)
{
    QVector<Record> list;
    auto take = [&](const QVector<Record> &rows, int firstNumber) {
        for (int i = 0; i < rows.size(); ++i) {
            if (rows[i].isBlank())
                continue;
            list.append(rows[i]);
            if (rowNumbers)
                rowNumbers->append(firstNumber + i);
        }
    };
    take(tableRows, 1);
    take(pastTable, tableRowCount + 1);
    return list;
}
