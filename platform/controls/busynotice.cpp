/*
 * Shows a busy line over a window while long work runs. The constructor holds the followers and
 * sets the wait cursor, and the destructor undoes both. In between, show() repaints the label on
 * one timer and lets non-input events run on another. The followers are let repaint only around
 * that event processing.
 */
#include "busynotice.h"

#include "walkfollower.h"

#include <QApplication>
#include <QLabel>

BusyNotice::BusyNotice(QWidget *window, const QList<QWidget *> &followers) : m_label(new QLabel(window))
{
    for (QWidget *follower : followers)
        m_followers.append(follower);
    holdFollowers(true);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_label->setObjectName(QStringLiteral("busyNotice"));
    m_label->setAccessibleName(QStringLiteral("busyNotice"));
    m_label->setFrameShape(QFrame::Panel);
    m_label->setFrameShadow(QFrame::Raised);
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setAutoFillBackground(true);
    m_label->setContentsMargins(12, 6, 12, 6);
}

BusyNotice::~BusyNotice()
{
    // The label goes before the followers are let repaint, so their repaint no longer finds it
    // over them.
    delete m_label.data();
    holdFollowers(false);
    // This pops the one cursor the constructor pushed.
    QApplication::restoreOverrideCursor();
}

void BusyNotice::holdFollowers(bool held)
{
    for (const QPointer<QWidget> &follower : std::as_const(m_followers)) {
        if (!follower)
            continue;
        if (held)
            follower->setUpdatesEnabled(false);
        else
            letRepaint(follower.data());
    }
}

void BusyNotice::show(const QString &text)
{
    // The label is a child of the window, which may already have deleted it; the QPointer is then
    // null.
    if (!m_label)
        return;
    m_label->setText(text);
    // The first call finds the timer invalid and paints at once; a call 10 ms after a paint only
    // sets the text.
    if (!m_sinceRepaint.isValid() || m_sinceRepaint.elapsed() >= RepaintIntervalMs) {
        m_sinceRepaint.start();
        place();
        m_label->show();
        m_label->raise();
        m_label->repaint();
    }
    if (m_sinceEvents.isValid() && m_sinceEvents.elapsed() < EventIntervalMs)
        return;
    m_sinceEvents.start();
    // Followers repaint only while waiting events are handled, then are held again before the work
    // goes on.
    holdFollowers(false);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    holdFollowers(true);
}

void BusyNotice::place()
{
    const QWidget *window = m_label->parentWidget();
    // For example, a 900-wide window gives a label at least 300 wide, at x 300, ending 16 pixels
    // above the bottom.
    const QSize size = m_label->sizeHint().expandedTo(QSize(window->width() / 3, 0));
    m_label->setGeometry((window->width() - size.width()) / 2, window->height() - size.height() - 16, size.width(),
                         size.height());
}
