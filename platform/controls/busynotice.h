#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QPointer>
#include <QString>

class QLabel;
class QWidget;

// Shows, for as long as it lives, that long work runs in a window that takes no input
// meanwhile: a wait cursor, and a line of text over the bottom of the window that
// show() repaints at once, at most once a frame (the screen shows no more; a text set
// within the frame is painted with the next). Between the steps of the work show() also handles, at most
// once an interval, the events waiting that are not input (paints, the desktop's
// checks that the window still answers); input waits until the work is over.
// The 'followers', controls that change at every step (a grid following the walk),
// repaint only then: painting the text at once would otherwise paint them along with
// it at every step. A follower that is a WalkFollower is asked to catch up first.
class BusyNotice {
public:
    static constexpr int EventIntervalMs = 100;
    static constexpr int RepaintIntervalMs = 16;

    explicit BusyNotice(QWidget *window, const QList<QWidget *> &followers = {});
    ~BusyNotice();
    BusyNotice(const BusyNotice &) = delete;
    BusyNotice &operator=(const BusyNotice &) = delete;

    void show(const QString &text);

private:
    void place();
    void holdFollowers(bool held);

    QPointer<QLabel> m_label;
    QList<QPointer<QWidget>> m_followers;
    QElapsedTimer m_sinceEvents;
    QElapsedTimer m_sinceRepaint;
};
