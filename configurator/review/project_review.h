#pragma once

#include "csv_table_handle.h"
#include "review_model.h"

class LanguageTable;
class ProductIdentity;
class Workspace;

// Reads a project for review through the editors' loaders: "ParGen.xml" by
// caption, the tables of the CSV registry, the parts of the table files
// that are no table (bridges, REST clients, the MQTT options) and the
// PROFINET network by name of station.
namespace ProjectReviewBuilder {

// The project file names the product has, in review order.
QStringList fileNames(const ProductIdentity &product);

// Points the workspace's path of a project file (by its name, "ParGen.xml")
// at another file. False for a name that is no project file.
bool pointFile(Workspace &workspace, const QString &name, const QString &path);

// `tables`: the project's tables as the CSV registry binds them to the
// workspace's files. With `onlyFile` set, only that project file is read.
ProjectReview build(const Workspace &workspace, const ProductIdentity &product,
                    const LanguageTable &language, const QVector<CsvTableHandle> &tables,
                    const QString &onlyFile = QString());

// The section of the communication parameters of "ParGen.xml".
ReviewSection parameters(const QString &path, int productType, const LanguageTable &language,
                         bool *exists, QString *error);
// The devices of the PROFINET network, by name of station. A device whose
// GSDML copy cannot be used is compared by what its element holds, with a
// note saying so.
ReviewSection profinetDevices(const QString &path, const QString &gsdmlFolder, bool *exists,
                              QStringList *problems, QStringList *notes);

} // namespace ProjectReviewBuilder
