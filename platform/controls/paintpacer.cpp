#include "paintpacer.h"

#include <QEvent>
#include <QWidget>

#include <algorithm>

PaintPacer::PaintPacer(const QList<QWidget *> &widgets, int intervalMs)
{
    for (QWidget *widget : widgets) {
        m_widgets.append(widget);
        widget->installEventFilter(this);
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
        widget->setUpdatesEnabled(true);
    }
}

bool PaintPacer::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Paint) {
        // Held back from now on until the next frame; updates asked for meanwhile are
        // made whole when they are released.
        auto *widget = static_cast<QWidget *>(watched);
        QMetaObject::invokeMethod(widget, [widget] { widget->setUpdatesEnabled(false); }, Qt::QueuedConnection);
    }
    return false;
}

void PaintPacer::releaseAll()
{
    for (const QPointer<QWidget> &widget : std::as_const(m_widgets)) {
        if (widget && !widget->updatesEnabled())
            widget->setUpdatesEnabled(true);
    }
}
