#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>

class QWidget;

// Lets the widgets repaint at most once an interval (a frame or longer) while the object
// lives, however often the event loop runs: after each paint a widget's updates are held
// back until the interval ends, then it repaints once with everything that changed
// meanwhile. For long work that runs the event loop between small steps (a walk through
// a table). A widget that is a WalkFollower is asked to catch up before it is let repaint.
class PaintPacer : public QObject {
    Q_OBJECT
public:
    static constexpr int FrameMs = 16;

    explicit PaintPacer(const QList<QWidget *> &widgets, int intervalMs = FrameMs);
    ~PaintPacer() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void releaseAll();
    // The paced widget that the painted widget is part of.
    QWidget *pacedWidgetOf(QWidget *painted) const;

    QList<QPointer<QWidget>> m_widgets;
    QTimer m_frame;
};
