#pragma once

#include <QObject>
#include <QRect>
#include <QVector>

class QScrollArea;
class QWidget;

// Fits the controls of a form's client area, placed one by one as designed, into a scroll
// area's room when that is smaller than the design (a large scale on a small screen). The
// elastic control (the grid, which scrolls its own rows and columns) gives up width and
// height, down to a third of its designed size; the controls wholly past its right or
// bottom edge move in by as much, and a control that scrolls its own text and ends on the
// elastic's edge (a memo beside the grid) gives up what those new places need of it, down
// to a few lines. Where the room holds the design, every control keeps its designed place
// and size; what still does not fit, the scroll area scrolls.
class ClientFit : public QObject {
    Q_OBJECT
public:
    // Takes the client's controls as they are placed now as the design.
    ClientFit(QScrollArea *area, QWidget *elastic);

signals:
    // The controls have been placed anew for the room the scroll area has.
    void fitted();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Designed {
        QWidget *control;
        QRect place;
    };
    void fitTo(const QSize &room);
    // Places the controls for this room; returns the size the client then needs.
    QSize leastFor(const QSize &room);
    // A control that scrolls its own text and ends on the elastic's right or bottom edge.
    bool follows(const Designed &control) const;

    QScrollArea *m_area;
    QWidget *m_viewport;
    QWidget *m_elastic;
    QRect m_elasticPlace;
    QSize m_designedSize;
    QSize m_designedMargins; // from the right and bottom ends of the controls to the client's
    QVector<Designed> m_controls;
};
