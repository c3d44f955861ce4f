#pragma once

#include "review_model.h"

#include <QByteArray>

class LanguageTable;
class ProductIdentity;

// The device files of a project as a review: the project compiled into a
// folder of the caller's (its bin folder is left alone), each JSON file as
// its values by member path, each bank as its records and fields by name.
namespace DeviceFilesReview {

// False with *error when the compile fails or a written file cannot be
// read back.
bool compile(const QString &projectFolder, const ProductIdentity &product,
             const LanguageTable &language, const QString &outputFolder, QVector<ReviewFile> *files,
             QString *error);

// One JSON document: a value per member path ("interfaces[1].address").
// False with *error when it is no JSON.
bool jsonFile(const QString &name, const QByteArray &bytes, ReviewFile *file, QString *error);
// One bank file: an entity per record, its fields by name.
ReviewFile bankFile(const QString &name, const QByteArray &bytes);

} // namespace DeviceFilesReview
