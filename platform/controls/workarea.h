#pragma once

class QWidget;

class QPoint;

// Keeps a top-level window inside the work area of its screen (the screen less the
// panels): a window whose frame fits at 'place' (where it belongs, its designed place)
// goes there; one that does not is moved as near it as the area allows and, when it is
// larger than the work area, made as large as the work area. Called again as the window
// system tells the frame, it brings the window back to its place once it fits there.
void keepInWorkArea(QWidget *window, const QPoint &place);
