#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

// The time a camera or phone took a JPEG picture: the Exif DateTimeOriginal tag of the
// picture's APP1 segment, as the camera's clock showed it (local time, no zone).
namespace ExifDateTime {

// From the first bytes of a JPEG file (the APP1 segment comes before the image data, so
// the first 128 KiB are enough). An invalid QDateTime when the data is not a JPEG, holds
// no Exif segment, no such tag, or a tag that is damaged or not a date.
QDateTime taken(const QByteArray &jpegHead);

// The same read from a file; an invalid QDateTime when the file cannot be read.
QDateTime takenFromFile(const QString &path);

} // namespace ExifDateTime
