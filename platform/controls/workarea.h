#pragma once

class QWidget;

// Keeps a top-level window inside the work area of its screen (the screen less the
// panels): a window that fits where it is stays there; one that does not is moved in
// and, when it is larger than the work area, made as large as the work area.
void keepInWorkArea(QWidget *window);
