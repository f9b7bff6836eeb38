#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

// The time a camera or phone took a picture: the Exif DateTimeOriginal tag, as the
// camera's clock showed it (local time, no zone), from a JPEG's APP1 segment or a HEIF
// file's Exif block.
namespace ExifDateTime {

// From the first bytes of a JPEG file (the APP1 segment comes before the image data, so
// the first 128 KiB are enough). An invalid QDateTime when the data is not a JPEG, holds
// no Exif segment, no such tag, or a tag that is damaged or not a date.
QDateTime taken(const QByteArray &jpegHead);

// From the TIFF structure that an Exif block holds (its byte order mark first). An
// invalid QDateTime when it holds no such tag, or one that is damaged or not a date.
QDateTime takenFromTiff(QByteArrayView tiff);

// The same read from a JPEG or a HEIF file, whatever its name; an invalid QDateTime when
// the file cannot be read or is neither.
QDateTime takenFromFile(const QString &path);

} // namespace ExifDateTime
