#pragma once

class QPoint;
class QRect;
class QWidget;

// Keeps a top-level window inside the work area of its screen (the screen less the
// panels): a window whose frame fits at 'place' (where it belongs, its designed place)
// goes there; one that does not is moved as near it as the area allows and, when it is
// larger than the work area, made as large as the work area. Called again as the window
// system tells the frame, it brings the window back to its place once it fits there.
void keepInWorkArea(QWidget *window, const QPoint &place);

// The window's frame, title bar included, as the window manager last told it: the
// window's geometry with the frame's margins that its window holds now. The frame that
// QWidget::frameGeometry() gives keeps the margins of the window's last move or resize,
// which a look at a frame that the window manager was still building may have made
// nonsense of (no width at all), and nothing else corrects it while the window stays put.
QRect currentFrame(const QWidget *window);

// Whether the window system has told the window's frame: margins that are not all none
// and have no negative side. A frame that the window manager is still building may be
// told as one with a negative side (narrower than the window itself); without a window
// manager the frame is told as reaching the screen's edges, which keepInWorkArea leaves
// alone.
bool frameTold(const QWidget *window);
