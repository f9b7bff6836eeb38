#include "workarea.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

void keepInWorkArea(QWidget *window)
{
    QScreen *screen = QGuiApplication::screenAt(window->frameGeometry().center());
    if (!screen)
        screen = window->screen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QRect frame = window->frameGeometry();
    if (area.contains(frame))
        return;
    // What the frame adds around the client area, known once the window system has
    // framed the window.
    const QSize decoration = frame.size() - window->size();
    const QSize client(std::min(window->width(), area.width() - decoration.width()),
                       std::min(window->height(), area.height() - decoration.height()));
    if (client != window->size())
        window->resize(client);
    const QSize outer = client + decoration;
    const int x = std::clamp(frame.x(), area.left(), area.left() + area.width() - outer.width());
    const int y = std::clamp(frame.y(), area.top(), area.top() + area.height() - outer.height());
    window->move(x, y);
}
