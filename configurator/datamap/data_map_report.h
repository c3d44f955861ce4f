#pragma once

#include "project_data_map.h"

#include <QByteArray>
#include <QString>

// The data map as a reader or a script sees it: each array in order of its
// bytes, every row with the bits it occupies and whether it fills the array
// or takes data from it, the free runs between them, the rows that cannot be
// placed, and the conflicts.
namespace DataMapReport {

QString text(const ProjectDataMap &project);
// One JSON object, without a line end.
QByteArray json(const ProjectDataMap &project, int productType);

} // namespace DataMapReport
