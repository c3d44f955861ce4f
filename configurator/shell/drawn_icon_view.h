#pragma once

#include <QIcon>

// The main window's picture buttons, drawn rather than loaded: sharp at any
// scale factor, and no image files or image-format plug-ins to load while
// the window is first shown.
enum class DrawnIcon { Information, Options, Close };

QIcon drawnIcon(DrawnIcon kind);
