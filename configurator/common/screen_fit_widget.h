#pragma once

#include <QSize>

class QWidget;

// Keeps windows on the screen they open on. The design sizes of the dialogs
// suit a screen at 100 %; at 125 % or 150 % a 768 or 1000 pixel high screen
// has far fewer logical pixels, and a window taller or wider than that
// hides its OK and Cancel buttons below the edge.
namespace ScreenFit {

// Room the window manager takes around a window (borders, title bar), in
// logical pixels, while the real frame is not known yet.
inline constexpr QSize FrameAllowance{16, 40};

// The smallest width and height a table editor may be narrowed to: its
// tables scroll, while its button rows stay whole. Small enough for a
// 1366 x 768 screen at 150 % (910 x 512 logical pixels, less a panel).
inline constexpr int EditorMinimumWidth = 760;
inline constexpr int EditorMinimumHeight = 400;

// What a window of `widget` can take on its screen (the screen's available
// area less the window's frame), in logical pixels.
QSize availableSize(const QWidget *widget);

// Resizes a window to its design size where the screen has room, smaller
// where it has not, never below its minimum size.
void resizeWithin(QWidget *window, QSize designSize);

// Every time `window` is shown it is first made to fit the screen's
// available area (its size kept where it fits); the dialog then centres it
// there as usual.
void keepOnScreen(QWidget *window);

// A shown window that has grown (more fields shown): resized to `wanted`
// where the screen has room, smaller where it has not, and moved so that it
// lies inside the available area, its title bar included.
void fitGrown(QWidget *window, QSize wanted);

} // namespace ScreenFit
