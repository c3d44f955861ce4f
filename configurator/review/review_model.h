#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

// A project as a person reviews it: per file, its sections (the parameters,
// each table, the PROFINET devices), each a list of entities (a parameter, a
// row, a device) with named fields. Built through the editors' own loaders;
// compared by ProjectDiff and printed by ReviewText.

struct ReviewField {
    QString name; // empty for a parameter's single value
    QString value;
    bool operator==(const ReviewField &o) const { return name == o.name && value == o.value; }
};

struct ReviewEntity {
    // Entities are matched within their group (the bridge of a bridge
    // topic), by key when the section is keyed, otherwise by content and
    // place.
    QString group;
    QString key;
    // How a person names it; a numbered entity is followed by its place in
    // its group (from 1) on the side it comes from: "Modbus read row" 7.
    QString name;
    bool numbered = false;
    QString ref; // the file's name for it (a ParGen.xml key), when not the name
    QVector<ReviewField> fields;

    QString nameAt(int place) const
    {
        return numbered ? name + QLatin1Char(' ') + QString::number(place) : name;
    }
    bool sameFields(const ReviewEntity &o) const { return fields == o.fields; }
};

struct ReviewSection {
    QString name; // "parameters", "mqtt-publish", "profinet-devices"
    bool keyed = false;
    QVector<ReviewEntity> entities;
};

struct ReviewFile {
    QString name; // "ParGen.xml"
    bool exists = false;
    QVector<ReviewSection> sections;
};

struct ProjectReview {
    QVector<ReviewFile> files; // every project file of the product, in a fixed order
    QStringList problems;      // what could not be read, one line each
    QStringList notes;         // what was read in part (a device without its GSDML)

    const ReviewFile *file(const QString &name) const
    {
        for (const ReviewFile &f : files)
            if (f.name == name)
                return &f;
        return nullptr;
    }
};
