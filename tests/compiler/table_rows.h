#pragma once

// Rows of the Modbus and BACnet table files, written by the tests: a row is
// its attributes in order.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

using Attributes = QList<QPair<QString, QString>>;

namespace TableRows {

// Replaces (or, with a null value, removes) one attribute.
inline Attributes with(Attributes row, const QString &name, const QString &value)
{
    for (int i = 0; i < row.size(); ++i) {
        if (row[i].first == name) {
            if (value.isNull())
                row.removeAt(i);
            else
                row[i].second = value;
            return row;
        }
    }
    if (!value.isNull())
        row.append({name, value});
    return row;
}

inline QByteArray rowsXml(const QList<Attributes> &rows)
{
    QByteArray xml;
    for (const Attributes &row : rows) {
        xml += "<row";
        for (const auto &a : row)
            xml += " " + a.first.toUtf8() + "=\"" + a.second.toHtmlEscaped().toUtf8() + "\"";
        xml += "/>";
    }
    return xml;
}

} // namespace TableRows
