#pragma once

#include "picturefolder.h"

#include <QRectF>
#include <QString>
#include <QVector>

class TTable;

// A student of the class in view, as the photo import knows them.
struct ClassStudent {
    int row = 0; // row of the view
    QString name;
    QString document;
    QString photoId;
};

// Which picture goes to which student: the pictures in the order they were taken laid
// beside the students in view order, with the operator's changes. A place may hold no
// picture; the places after the last student hold the pictures left over.
class PhotoPlan {
public:
    // How a picture is made into a photo: turned clockwise by quarter turns after the
    // Exif orientation, and cut by a frame in the pixels of the turned picture (empty:
    // the default frame).
    struct Edit {
        int quarterTurns = 0;
        QRectF frame;
    };

    PhotoPlan(QVector<ClassStudent> students, QVector<FolderPicture> pictures);

    // The students of the table's view, in view order. The view is walked and put back
    // on the row it was on.
    static QVector<ClassStudent> studentsInView(TTable &table);

    const QVector<ClassStudent> &students() const { return m_students; }
    const QVector<FolderPicture> &pictures() const { return m_pictures; }

    // The picture given to a student (index into pictures()), -1 for none.
    int pictureOf(int student) const;
    // The pictures given to no student, in their order.
    QVector<int> leftOver() const;

    Edit edit(int picture) const { return m_edits.value(picture); }
    void setEdit(int picture, const Edit &edit);

    // The student's picture changes places with the one before (or after) it, which may
    // be none; a picture moved past the last student is left over.
    void moveUp(int student);
    void moveDown(int student);
    // The student is left without a new picture: their picture and those after it go
    // one student further down.
    void leaveWithout(int student);
    // The student's picture is set aside (left over): the pictures after it come one
    // student up.
    void setAside(int student);

private:
    QVector<ClassStudent> m_students;
    QVector<FolderPicture> m_pictures;
    QVector<Edit> m_edits;
    QVector<int> m_order; // picture of each place, -1 for none; students first, then the rest

    void trimTail();
};
