#pragma once

#include <QObject>
#include <QPoint>
#include <QString>

class QDropEvent;
class QWidget;
class QMimeData;
class TDBGrid;
class TTable;

// One picture dropped from the file manager onto a student's row of the grid, or onto
// the photo box (the current student), becomes that student's photo once the operator
// says yes to a question naming the student: made and kept as the photo import makes
// and keeps photos, and undone as the last import.
//
// The drops on the grid's rows are taken by the window around the grid, where a drag
// over the grid arrives since neither the grid nor its cells take drops: the grid, its
// focus and what assistive tools read of it stay exactly as they are.
class PhotoDrop : public QObject {
    Q_OBJECT
public:
    PhotoDrop(TTable *table, TDBGrid *grid, QWidget *photoBox, QObject *parent);

    // The one local picture file that 'data' carries; empty when it carries none, or more.
    static QString droppedPicture(const QMimeData *data);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The row of the view whose student a drop at 'at' of 'target' goes to; -1 for none.
    int rowAt(const QObject *target, const QPoint &at) const;
    bool takes(const QDropEvent *event, int row) const;
    void dropped(QDropEvent *event, int row);
    void takeFor(int row, const QString &picture);

    TTable *m_table;
    TDBGrid *m_grid;
    QWidget *m_photoBox;
    QWidget *m_window;
};
