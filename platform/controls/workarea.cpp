#include "workarea.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

void keepInWorkArea(QWidget *window, const QPoint &place)
{
    QScreen *screen = QGuiApplication::screenAt(window->frameGeometry().center());
    if (!screen)
        screen = window->screen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QRect frame = window->frameGeometry();
    if (area.isEmpty() || window->size().isEmpty())
        return;
    if (area.contains(QRect(place, frame.size()))) {
        if (window->pos() != place)
            window->move(place);
        return;
    }
    // What the frame adds around the client area, known once the window system has
    // framed the window. At a fractional scale the window system rounds the frame to
    // whole screen pixels, which may take it one pixel further out: one is kept spare.
    const qreal ratio = screen->devicePixelRatio();
    const int spare = qFuzzyCompare(ratio, qreal(qRound(ratio))) ? 0 : 1;
    const QSize around = frame.size() - window->size() + QSize(spare, spare);
    // A frame that the window system has not settled yet may be told as no frame or as
    // one wider than half the screen: the window keeps its size until the frame is sane,
    // so that a passing value never shrinks it to nothing.
    if (around.width() < 0 || around.height() < 0 || around.width() * 2 >= area.width() ||
        around.height() * 2 >= area.height())
        return;
    const QSize client = QSize(std::min(window->width(), area.width() - around.width()),
                               std::min(window->height(), area.height() - around.height()))
                             .expandedTo(window->minimumSize());
    if (client != window->size())
        window->resize(client);
    const QSize outer = client + around;
    // As near the place as the work area allows; a window larger than the work area even
    // now (its least size) starts at the area's corner.
    const int x = std::max(area.left(), std::min(place.x(), area.left() + area.width() - outer.width()));
    const int y = std::max(area.top(), std::min(place.y(), area.top() + area.height() - outer.height()));
    window->move(x, y);
}
