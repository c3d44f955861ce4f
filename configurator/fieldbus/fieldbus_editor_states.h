#pragma once

#include "bacnet_slave.h"
#include "editor_history.h"

// The BACnet editor's data as its undo history compares it: both lists as
// the tables show them, without the blank rows showing adds at their ends.
namespace FieldbusEditorStates {

inline void normalise(BacnetSlaveConfig &c)
{
    trimPadding(c.read);
    trimPadding(c.write);
}
inline bool same(const BacnetSlaveConfig &a, const BacnetSlaveConfig &b)
{
    return a.read == b.read && a.write == b.write;
}

} // namespace FieldbusEditorStates
