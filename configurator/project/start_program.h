#pragma once

#include <QString>
#include <QStringList>

// Starts another program and blocks until it ends or limitMs have passed
// (the process is left running then). A program that cannot be started
// returns at once. Returns true when the program was started.
bool Start_Program(const QString &NomeSW, const QStringList &Parameter, bool tipo,
                   int limitMs = 150000, int pollMs = 10);
