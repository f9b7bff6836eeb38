#pragma once

#include <QByteArray>
#include <QImage>
#include <QRectF>
#include <QString>
#include <QStringList>

// Pictures from cameras and phones made into identity photos: read upright (the Exif
// orientation applied), turned, cut to a frame, scaled down and written as a baseline
// JPEG that every JPEG reader takes.
namespace CameraPicture {

// The widest identity photo written, in pixels.
constexpr int maxPhotoWidth = 600;
constexpr int photoQuality = 90;

// The extensions (lower case, no dot) of the pictures taken in: jpg, jpeg, png, bmp, and
// heic and heif where libheif (or an image plugin of Qt) decodes them.
QStringList readableSuffixes();
bool isReadable(const QString &fileName);

// The picture of a file, upright. Throws EInvalidGraphic, naming the file and the
// reader's reason, for a file that cannot be read as a picture or whose picture is too
// large to decode.
QImage readUpright(const QString &path);

// The same, decoded smaller where it is larger than 'longestSide' pixels on its longest
// side (to show it); 'uprightSize' receives the size of the full upright picture.
QImage readUpright(const QString &path, int longestSide, QSize *uprightSize);

// 'upright' turned clockwise by 'quarterTurns' quarter turns.
QImage turned(const QImage &upright, int quarterTurns);

// The part of 'picture' inside 'frame' (fitted to the portrait shape; an empty frame is
// the default one), scaled down to at most maxPhotoWidth pixels across.
QImage cut(const QImage &picture, const QRectF &frame);

// 'photo' as a baseline (not progressive) JPEG of quality photoQuality.
QByteArray toJpeg(const QImage &photo);

} // namespace CameraPicture
