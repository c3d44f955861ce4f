#pragma once

#include <QString>

class LanguageTable;

// The saved network file checked as the network dialog would have it: the
// file readable, every device built from its GSDML copy, and each device's
// name of station, address, update and answer time within the dialog's
// rules. Empty when it passes, else the first failing message.
QString checkProfinetNetworkFile(const QString &path, const QString &gsdmlFolder,
                                 const LanguageTable &texts);
