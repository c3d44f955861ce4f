#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The BACnet engineering units the unit picker offers: 237 numbered units
// (0 to 236) in 23 categories, each category in the picker's order.
namespace BacnetEngUnits {

constexpr int UnitCount = 237;

// Category names in list order ("Acceleration" first).
QStringList categories();
// Unit numbers of a category in list order; empty for a position outside.
QList<int> unitsOf(int category);
// Names of a category's units in list order (what the unit list shows).
QStringList unitNamesOf(int category);
// The unit at list positions (category, unit); 0 when either is outside.
int unitAt(int category, int unit);

// Description of a unit number: its name, except three longer forms;
// "unknown" outside 0 to 236.
QString Desc_Unit(int number);
// Description of a cell text: a text that is not a number is "unknown".
QString describeText(const QString &text);

} // namespace BacnetEngUnits
