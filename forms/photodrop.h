#pragma once

#include <QObject>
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
class PhotoDrop : public QObject {
    Q_OBJECT
public:
    PhotoDrop(TTable *table, TDBGrid *grid, QWidget *photoBox, QObject *parent);

    // The one local picture file that 'data' carries; empty when it carries none, or more.
    static QString droppedPicture(const QMimeData *data);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void dropped(QWidget *target, QDropEvent *event);
    void takeFor(int row, const QString &picture);

    TTable *m_table;
    TDBGrid *m_grid;
    QWidget *m_photoBox;
};
