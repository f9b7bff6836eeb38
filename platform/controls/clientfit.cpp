#include "clientfit.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QWidget>

#include <algorithm>
#include <cstdlib>

namespace {

// A memo keeps room for this many lines and letters of its text when it shrinks.
constexpr int keptLines = 3;
constexpr int keptColumns = 8;

// An edge within a pixel of the elastic's: scaling rounds each place on its own.
bool onEdge(int edge, int elasticEdge)
{
    return std::abs(edge - elasticEdge) <= 1;
}

void setPlace(QWidget *control, const QRect &place)
{
    if (control->geometry() != place)
        control->setGeometry(place);
}

// The least a control that scrolls its own text is made: a few lines of a few words.
QSize leastSize(const QWidget *control)
{
    const auto *scrolling = static_cast<const QAbstractScrollArea *>(control);
    const int frame = 2 * scrolling->frameWidth();
    return {control->fontMetrics().averageCharWidth() * keptColumns + frame,
            control->fontMetrics().lineSpacing() * keptLines + frame};
}

} // namespace

ClientFit::ClientFit(QScrollArea *area, QWidget *elastic)
    : QObject(area), m_area(area), m_viewport(area->viewport()), m_elastic(elastic), m_elasticPlace(elastic->geometry())
{
    QWidget *client = area->widget();
    m_designedSize = client->minimumSize();
    QRect used;
    for (QWidget *control : client->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        m_controls.append({control, control->geometry()});
        used |= control->geometry();
    }
    m_designedMargins = QSize(m_designedSize.width() - used.right() - 1, m_designedSize.height() - used.bottom() - 1);
    m_viewport->installEventFilter(this);
}

bool ClientFit::eventFilter(QObject *watched, QEvent *event)
{
    // Compared by address only: the filter also sees the viewport's last events while the
    // scroll area is being destroyed, when the area can no longer be asked anything.
    if (watched == m_viewport && event->type() == QEvent::Resize)
        fitTo(m_area->maximumViewportSize());
    return QObject::eventFilter(watched, event);
}

void ClientFit::fitTo(const QSize &room)
{
    QSize least = leastFor(room);
    // Where the client is still taller than the room, the scroll bar that comes takes
    // width from it (and the other way round); the controls are fitted to what is left.
    QSize left = room;
    if (least.height() > room.height())
        left.rwidth() -= m_area->verticalScrollBar()->sizeHint().width();
    if (least.width() > room.width())
        left.rheight() -= m_area->horizontalScrollBar()->sizeHint().height();
    if (left != room)
        least = leastFor(left);
    if (m_area->widget()->minimumSize() != least)
        m_area->widget()->setMinimumSize(least);
    emit fitted();
}

QSize ClientFit::leastFor(const QSize &room)
{
    // What the elastic control gives up, never more than two thirds of it.
    const int dx = std::clamp(m_designedSize.width() - room.width(), 0, m_elasticPlace.width() * 2 / 3);
    const int dy = std::clamp(m_designedSize.height() - room.height(), 0, m_elasticPlace.height() * 2 / 3);
    if (dx == 0 && dy == 0) {
        for (const Designed &control : std::as_const(m_controls))
            setPlace(control.control, control.place);
        return m_designedSize;
    }
    QRect elastic = m_elasticPlace;
    elastic.setSize(elastic.size() - QSize(dx, dy));
    QRect others = elastic;
    QVector<const Designed *> followers;
    for (const Designed &control : std::as_const(m_controls)) {
        if (control.control == m_elastic) {
            setPlace(m_elastic, elastic);
        } else if (follows(control)) {
            followers.append(&control);
        } else {
            QRect moved = control.place;
            if (moved.left() > m_elasticPlace.right())
                moved.translate(-dx, 0);
            if (moved.top() > m_elasticPlace.bottom())
                moved.translate(0, -dy);
            setPlace(control.control, moved);
            others |= moved;
        }
    }
    // A memo on the elastic's edge gives up what the others' new places need of it.
    QRect used = others;
    for (const Designed *control : std::as_const(followers)) {
        QRect shrunk = control->place;
        const QSize least = leastSize(control->control);
        if (onEdge(shrunk.right(), m_elasticPlace.right()))
            shrunk.setRight(std::max(shrunk.left() + least.width() - 1, std::min(shrunk.right(), others.right())));
        if (onEdge(shrunk.bottom(), m_elasticPlace.bottom()))
            shrunk.setBottom(std::max(shrunk.top() + least.height() - 1, std::min(shrunk.bottom(), others.bottom())));
        setPlace(control->control, shrunk);
        used |= shrunk;
    }
    return QSize(used.right() + 1, used.bottom() + 1) + m_designedMargins;
}

bool ClientFit::follows(const Designed &control) const
{
    return qobject_cast<const QAbstractScrollArea *>(control.control) &&
           (onEdge(control.place.right(), m_elasticPlace.right()) ||
            onEdge(control.place.bottom(), m_elasticPlace.bottom()));
}
