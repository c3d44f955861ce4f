#pragma once

#include "review_model.h"

#include <QByteArray>

// The tables of the editors as review sections: which file each lives in,
// which columns name a row, and the words for a row ("Modbus read row 7",
// "user alice", "REST client 1 rule 3").
namespace ReviewTables {

// The project file a table of the CSV registry lives in ("MQTTBroker.xml").
QString fileOf(const QString &tableName);

// A table's CSV export as a review section. False with *error when the CSV
// cannot be read back.
bool section(const QString &tableName, const QString &title, const QByteArray &csv,
             ReviewSection *out, QString *error);

} // namespace ReviewTables
