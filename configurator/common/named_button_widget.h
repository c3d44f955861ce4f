#pragma once

class QPushButton;
class QWidget;

// A push button of the given objectName that never takes Enter: in the
// editors Enter belongs to the tables (it may move the cursor), never to OK.
// A minimum width of 0 leaves the style's own.
QPushButton *namedButton(const char *name, QWidget *parent, int minimumWidth = 0);

class QBoxLayout;

// Puts OK and Cancel at the end of a button row, after a stretch (so they
// sit at the right edge, where every dialog has them), in the order the
// platform's dialogs use: Cancel first in GNOME and macOS styles, OK first
// elsewhere.
void addOkCancel(QBoxLayout *row, QPushButton *ok, QPushButton *cancel);

// For dialogs placed by hand: OK and Cancel already sit side by side at the
// right edge, OK on the left; swaps them where the platform puts Cancel
// first.
void orderOkCancel(QPushButton *ok, QPushButton *cancel);
