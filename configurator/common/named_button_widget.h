#pragma once

class QPushButton;
class QWidget;

// A push button of the given objectName that never takes Enter: in the
// editors Enter belongs to the tables (it may move the cursor), never to OK.
// A minimum width of 0 leaves the style's own.
QPushButton *namedButton(const char *name, QWidget *parent, int minimumWidth = 0);
