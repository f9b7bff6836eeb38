#pragma once

#include <QObject>
#include <QString>

class QDropEvent;
class QWidget;
class QMimeData;
class TTable;

// One picture dropped from the file manager onto the photo box becomes the current
// student's photo once the operator says yes to a question naming the student: made and
// kept as the photo import makes and keeps photos, and undone as the last import.
class PhotoDrop : public QObject {
    Q_OBJECT
public:
    PhotoDrop(TTable *table, QWidget *photoBox, QObject *parent);

    // The one local picture file that 'data' carries; empty when it carries none, or more.
    static QString droppedPicture(const QMimeData *data);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void dropped(QDropEvent *event);
    void takeFor(const QString &picture);

    TTable *m_table;
    QWidget *m_photoBox;
};
