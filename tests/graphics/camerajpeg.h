#pragma once

#include <QByteArray>
#include <QColor>
#include <QDateTime>
#include <QImage>

// JPEG files as a camera writes them: an Exif APP1 segment with the orientation tag and
// the time of taking, written here byte by byte, before the picture's own segments.
namespace CameraJpeg {

// The Exif orientation values of a camera held upright, and turned a quarter to the
// right (the picture must be turned clockwise to be seen upright) or to the left.
constexpr int upright = 1;
constexpr int turnedRight = 6;
constexpr int turnedLeft = 8;

// 'scene', as it is seen upright, stored as a camera held with 'orientation' stores it.
QImage sensorImage(const QImage &scene, int orientation);

// The TIFF structure of an Exif block with 'orientation' and, when valid, 'taken' as
// DateTimeOriginal.
QByteArray exifTiff(int orientation, const QDateTime &taken, bool bigEndian = false);

// A JPEG of 'sensor' carrying 'orientation' and, when valid, 'taken' as DateTimeOriginal.
// Little- or big-endian Exif, as cameras of either kind write it.
QByteArray encode(const QImage &sensor, int orientation, const QDateTime &taken, bool bigEndian = false);

// An upright scene 'width' x 'height' in 'body' with a band of 'top' over its first tenth,
// so that which way is up shows in the pixels.
QImage markedScene(int width, int height, const QColor &body, const QColor &top);

} // namespace CameraJpeg
