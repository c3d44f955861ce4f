#pragma once

#include "review_model.h"

#include <QByteArray>

// What differs between two reviews of a project, in the words of the
// editors: a parameter by its caption, a row by its table and place or its
// name, a device by its name of station, a file added or removed.
struct FieldChange {
    QString name; // empty for a parameter's single value
    QString before;
    QString after;
};

struct ReviewDifference {
    enum class Kind { FileAdded, FileRemoved, Added, Removed, Changed };
    Kind kind = Kind::Changed;
    QString file;    // "ParGen.xml", "bin/network.json"
    QString section; // "parameters", "modbus-read"
    QString item;    // "Ethernet 1 IP Address", "Modbus read row 7", "user alice"
    QString ref;     // the file's own name for the item, when it has one
    // Changed: the fields that differ. Added and Removed: every field, with
    // only `after` or only `before` set.
    QVector<FieldChange> fields;

    // "MQTT publish rule 3: QoS 0 → 1", "user alice removed: ...".
    QString text() const;
    // One JSON object on one line: file, kind, section, item, ref, fields,
    // text.
    QByteArray json() const;
    static QString kindName(Kind kind);
};

namespace ProjectDiff {

// Every difference, file by file in the order of `before`'s files and then
// the files only `after` has.
QVector<ReviewDifference> compare(const ProjectReview &before, const ProjectReview &after);
// The differences of one file.
QVector<ReviewDifference> compareFile(const ReviewFile &before, const ReviewFile &after);

// A value kept on one line: line breaks and tabs written as \n, \r, \t.
QString oneLine(const QString &value);

// One entity as one line of text: "Modbus read row 7: Enable=Y; IP_Address=...".
QString entityLine(const ReviewEntity &entity, int place);

} // namespace ProjectDiff
