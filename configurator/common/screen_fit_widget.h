#pragma once

#include <QSize>

class QWidget;

// Keeps windows on the screen they open on. The design sizes of the dialogs
// suit a screen at 100 %; at 125 % or 150 % a 768 or 1000 pixel high screen
// has far fewer logical pixels, and a window taller or wider than that
// hides its OK and Cancel buttons below the edge.
namespace ScreenFit {

// Room the window manager takes around a window (borders, title bar), in
// logical pixels.
inline constexpr QSize FrameAllowance{16, 40};

// The smallest width and height a table editor may be narrowed to: its
// tables scroll, while its button rows stay whole.
inline constexpr int EditorMinimumWidth = 760;
inline constexpr int EditorMinimumHeight = 420;

// What a window of `widget` can take on its screen (the screen's available
// area less FrameAllowance), in logical pixels.
QSize availableSize(const QWidget *widget);

// Resizes a window to its design size where the screen has room, smaller
// where it has not, never below its minimum size.
void resizeWithin(QWidget *window, QSize designSize);

} // namespace ScreenFit
