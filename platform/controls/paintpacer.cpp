#include "paintpacer.h"

#include "walkfollower.h"

#include <QEvent>
#include <QWidget>

#include <algorithm>

PaintPacer::PaintPacer(const QList<QWidget *> &widgets, int intervalMs)
{
    // A widget repaints its parts (a grid's cells, its headers) on their own: each is
    // watched, and holds the whole widget back.
    for (QWidget *widget : widgets) {
        m_widgets.append(widget);
        widget->installEventFilter(this);
        for (QWidget *part : widget->findChildren<QWidget *>())
            part->installEventFilter(this);
    }
    m_frame.setInterval(std::max(intervalMs, FrameMs));
    connect(&m_frame, &QTimer::timeout, this, &PaintPacer::releaseAll);
    m_frame.start();
}

PaintPacer::~PaintPacer()
{
    for (const QPointer<QWidget> &widget : std::as_const(m_widgets)) {
        if (!widget)
            continue;
        widget->removeEventFilter(this);
        for (QWidget *part : widget->findChildren<QWidget *>())
            part->removeEventFilter(this);
        letRepaint(widget.data());
    }
}

bool PaintPacer::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Paint) {
        // Held back from now on until the next frame; updates asked for meanwhile are
        // made whole when they are released. The pacer is the call's context, so a call
        // still queued when it ends is dropped and never holds a widget back for good.
        QPointer<QWidget> widget = pacedWidgetOf(static_cast<QWidget *>(watched));
        QMetaObject::invokeMethod(
            this,
            [widget] {
                if (widget)
                    widget->setUpdatesEnabled(false);
            },
            Qt::QueuedConnection);
    }
    return false;
}

QWidget *PaintPacer::pacedWidgetOf(QWidget *painted) const
{
    for (QWidget *w = painted; w; w = w->parentWidget()) {
        if (m_widgets.contains(w))
            return w;
    }
    return painted;
}

void PaintPacer::releaseAll()
{
    for (const QPointer<QWidget> &widget : std::as_const(m_widgets)) {
        if (!widget || widget->updatesEnabled())
            continue;
        letRepaint(widget.data());
    }
}
