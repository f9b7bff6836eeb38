#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QString>

// Small pictures made in memory for the picture tests.
namespace Samples {

// A picture whose left half is 'left' and right half is 'right'.
QImage halves(int width, int height, const QColor &left, const QColor &right);

QByteArray encode(const QImage &image, const char *format, int quality = 95);

// A JPEG whose header claims 'width' x 'height' pixels, the rest of it a small picture.
QByteArray jpegClaiming(int width, int height);

// A placeable Windows metafile, 'units' logical units square at 'unitsPerInch', that fills
// its left half with a rectangle of 'color' and no outline.
QByteArray wmfLeftHalf(int units, int unitsPerInch, const QColor &color);

// An enhanced metafile framed 'mm' millimetres square that fills its left half with a
// rectangle of 'color' and no outline.
QByteArray emfLeftHalf(int mm, const QColor &color);

bool writeFile(const QString &path, const QByteArray &bytes);

// Whether the JPEG's frame is baseline (SOF0) rather than progressive or extended.
bool isBaselineJpeg(const QByteArray &jpeg);

// Whether two colours differ by at most 'tolerance' in each component.
bool near(QRgb actual, const QColor &expected, int tolerance = 24);

} // namespace Samples
