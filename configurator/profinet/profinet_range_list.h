#pragma once

#include <QString>
#include <QVector>

// Slot and subslot numbers of GSDML range lists such as "0..4 32768
// 32770..32771": tokens split at single blanks, "a..b" or a plain number,
// each read in ascending order. A token that is unreadable, reversed or
// reaches outside 0..65535 (the slot and subslot numbers PROFINET has) is
// skipped, so "0..2147483647" from a damaged file cannot run for ever.
namespace ProfinetRangeList {

constexpr int MaxNumber = 65535;
// Repeated tokens cannot make a list longer than this either.
constexpr int MaxCount = 2 * (MaxNumber + 1);

QVector<int> numbers(const QString &list);
// The first number of the list, or `fallback` when it yields none.
int first(const QString &list, int fallback);

} // namespace ProfinetRangeList
