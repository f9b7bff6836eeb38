#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// HEIC files as a phone writes them, made with libheif's HEVC encoder.
namespace CameraHeic {

// Writes 'sensor' to 'path' as a phone held on its side stores it (with the orientation
// that turns it a quarter clockwise to be seen upright) and, when given, 'exif' as the
// picture's Exif block: the bytes from the TIFF header on, or anything before the header
// that libheif finds it past ("Exif\0\0"). False when libheif cannot encode HEVC here.
bool write(const QString &path, const QImage &sensor, const QByteArray &exif = {});

} // namespace CameraHeic
