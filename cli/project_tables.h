#pragma once

#include "csv_table_handle.h"

class LanguageTable;
class ProductIdentity;
class Workspace;

// Every table of a project that CSV export and import know, for the
// product's editors, over the project's saved files.
namespace ProjectTables {

QVector<CsvTableHandle> of(const Workspace &workspace, const ProductIdentity &product,
                           const LanguageTable &language);
// The names of every table any product has, for the commands' help.
QStringList allNames();

} // namespace ProjectTables
