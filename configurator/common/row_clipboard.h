#pragma once

#include <QStringList>

// The cells of the last copied table row, column 1 first. Shared by every
// table editor of the process; separate from the system clipboard.
struct RowClipboard {
    QStringList cells;
};
