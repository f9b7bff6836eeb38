#pragma once

#include <QDateTime>
#include <QString>
#include <QVector>

// A picture file of a camera's folder and when it was taken.
struct FolderPicture {
    QString path;
    QDateTime taken;    // the Exif time of taking; invalid when the picture has none
    QDateTime modified; // the file's time
};

// The pictures of a folder (its files whose extension names a picture taken in; the
// folders in it are not entered) in the order they were taken: by the Exif time of
// taking, a picture without one by its file's time; then by the file's time, then by
// its name.
namespace PictureFolder {

QVector<FolderPicture> inOrderOfTaking(const QString &folder);

} // namespace PictureFolder
