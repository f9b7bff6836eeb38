#include "workarea.h"

#include <QGuiApplication>
#include <QMargins>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace {

QMargins frameMargins(const QWidget *window)
{
    const QWindow *handle = window->windowHandle();
    return handle ? handle->frameMargins() : QMargins();
}

bool noSideNegative(const QMargins &margins)
{
    return margins.left() >= 0 && margins.top() >= 0 && margins.right() >= 0 && margins.bottom() >= 0;
}

// A frame that the window system has not settled yet may be told as no frame, as one
// with a negative side, or as one wider than half the screen.
bool saneMargins(const QMargins &margins, const QRect &area)
{
    const int width = margins.left() + margins.right();
    const int height = margins.top() + margins.bottom();
    return noSideNegative(margins) && width * 2 < area.width() && height * 2 < area.height();
}

QScreen *screenOf(const QWidget *window)
{
    QScreen *screen = QGuiApplication::screenAt(currentFrame(window).center());
    return screen ? screen : window->screen();
}

} // namespace

QRect currentFrame(const QWidget *window)
{
    return window->geometry().marginsAdded(frameMargins(window));
}

bool frameTold(const QWidget *window)
{
    const QMargins margins = frameMargins(window);
    return !margins.isNull() && noSideNegative(margins);
}

void keepInWorkArea(QWidget *window, const QPoint &place)
{
    const QScreen *screen = screenOf(window);
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    if (area.isEmpty() || window->size().isEmpty())
        return;
    const QMargins margins = frameMargins(window);
    if (!saneMargins(margins, area))
        return;
    // The window is placed by its client area, from the frame's margins as they are now:
    // QWidget::move() places it by the margins of its last move or resize, which may be
    // those of a frame not yet built, and would put the title bar off the screen.
    const QPoint inside(margins.left(), margins.top());
    const QSize around(margins.left() + margins.right(), margins.top() + margins.bottom());
    const auto placeAt = [window, &inside](const QPoint &framePlace, const QSize &client) {
        const QRect wanted(framePlace + inside, client);
        if (window->geometry() != wanted)
            window->setGeometry(wanted);
    };
    if (area.contains(QRect(place, window->size() + around))) {
        placeAt(place, window->size());
        return;
    }
    // At a fractional scale the window system rounds the frame to whole screen pixels,
    // which may take it one pixel further out: one is kept spare.
    const qreal ratio = screen->devicePixelRatio();
    const int spare = qFuzzyCompare(ratio, qreal(qRound(ratio))) ? 0 : 1;
    const QSize outerMargins = around + QSize(spare, spare);
    const QSize client = QSize(std::min(window->width(), area.width() - outerMargins.width()),
                               std::min(window->height(), area.height() - outerMargins.height()))
                             .expandedTo(window->minimumSize());
    const QSize outer = client + outerMargins;
    // As near the place as the work area allows; a window larger than the work area even
    // now (its least size) starts at the area's corner.
    const int x = std::max(area.left(), std::min(place.x(), area.left() + area.width() - outer.width()));
    const int y = std::max(area.top(), std::min(place.y(), area.top() + area.height() - outer.height()));
    placeAt(QPoint(x, y), client);
}
