#pragma once

#include "par_gen_layout.h"

// The panels of the editor as designed: every panel and row of both pages,
// all shown and enabled, unnumbered. build() then applies the product type,
// the order code options and the settings.
namespace ParGenLayout {

QList<Panel> generalPanels(); // tab 0, top to bottom
QList<Panel> fieldPanels();   // tab 1: the Ethernet connection, then each protocol

} // namespace ParGenLayout
