/*
 * Reads camera and phone pictures upright, turns and cuts them to an identity-photo frame, and
 * encodes the result as JPEG. readUpright() first rejects files over MaxPictureFileBytes. It then
 * sends HEIF files that Qt cannot decode to HeifReader, and otherwise lets QImageReader apply the
 * Exif orientation and, when a longest side is given, decode straight at a smaller size. turned()
 * and cut() work on the upright image in memory, and toJpeg() writes the final photo. Every
 * failure surfaces as EInvalidGraphic.
 */
#include "camerapicture.h"

#include "heifreader.h"
#include "picturelimits.h"
#include "portraitframe.h"

#include "base/exception.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace {

QString unreadable(const QString &path, const QString &reason)
{
    // Only the file name, not the full path, goes into the message that every read failure
    // carries.
    return QCoreApplication::translate("CameraPicture", "Cannot read the picture %1: %2")
        .arg(QFileInfo(path).fileName(), reason);
}

// A HEIF picture that Qt's own readers do not take: libheif reads it.
bool isPhonePicture(const QString &path)
{
    // A heic or heif file goes to libheif only when no Qt image plugin lists that suffix; with a
    // plugin, the QImageReader path below reads it, size check included.
    const QString suffix = QFileInfo(path).suffix().toLower();
    return (suffix == QLatin1String("heic") || suffix == QLatin1String("heif")) &&
           !QImageReader::supportedImageFormats().contains(suffix.toLatin1());
}

QImage readPhonePicture(const QString &path, int longestSide, QSize *uprightSize)
{
    QImage image;
    try {
        // HeifReader's failure is rethrown with the file name put in front of its own reason.
        image = HeifReader::readUpright(path);
    } catch (const EInvalidGraphic &failure) {
        throw EInvalidGraphic(unreadable(path, failure.message()));
    }
    if (uprightSize)
        *uprightSize = image.size();
    // The HEIF picture is decoded at full size and scaled afterwards, so uprightSize is the full
    // decoded size; for example, 4000x3000 with longestSide 1000 becomes 1000x750.
    if (longestSide > 0 && std::max(image.width(), image.height()) > longestSide)
        image = image.scaled(longestSide, longestSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}

} // namespace

namespace CameraPicture {

QStringList readableSuffixes()
{
    QStringList suffixes{QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"), QStringLiteral("bmp")};
    const QList<QByteArray> formats = QImageReader::supportedImageFormats();
    // Each HEIF suffix is offered when either a Qt plugin or libheif can decode it, the same two
    // routes readUpright() chooses between.
    for (const char *phone : {"heic", "heif"}) {
        if (formats.contains(QByteArray(phone)) || HeifReader::available())
            suffixes << QString::fromLatin1(phone);
    }
    return suffixes;
}

bool isReadable(const QString &fileName)
{
    return readableSuffixes().contains(QFileInfo(fileName).suffix().toLower());
}

QImage readUpright(const QString &path)
{
    return readUpright(path, 0, nullptr);
}

QImage readUpright(const QString &path, int longestSide, QSize *uprightSize)
{
    // This checks the size on disk before any decoding. QFileInfo reports 0 for a missing file, so
    // such a file passes here and fails in the reader.
    if (QFileInfo(path).size() > MaxPictureFileBytes)
        throw EInvalidGraphic(unreadable(path, QCoreApplication::translate("CameraPicture", "the file is too large")));
    if (isPhonePicture(path))
        return readPhonePicture(path, longestSide, uprightSize);
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (size.isValid()) {
        try {
            // The reader's reason is replaced by a message that names this file.
            checkPictureSize(size);
        } catch (const EInvalidGraphic &) {
            throw EInvalidGraphic(
                unreadable(path, QCoreApplication::translate("CameraPicture", "the picture is too large")));
        }
        if (longestSide > 0 && std::max(size.width(), size.height()) > longestSide)
            reader.setScaledSize(size.scaled(longestSide, longestSide, Qt::KeepAspectRatio));
    }
    // The code treats size() as the stored, unturned size, so for a quarter turn the upright size
    // is its transpose: a stored 4000x3000 is reported as 3000x4000.
    const bool quarterTurned = reader.transformation() & QImageIOHandler::TransformationRotate90;
    QImage image = reader.read();
    if (image.isNull())
        throw EInvalidGraphic(unreadable(path, reader.errorString()));
    if (uprightSize)
        *uprightSize = !size.isValid() ? image.size() : quarterTurned ? size.transposed() : size;
    return image;
}

QImage turned(const QImage &upright, int quarterTurns)
{
    // Any count, negative included, maps into 0..3: -1 gives 3, 5 gives 1.
    const int turns = ((quarterTurns % 4) + 4) % 4;
    if (turns == 0)
        return upright;
    return upright.transformed(QTransform().rotate(90.0 * turns));
}

QImage cut(const QImage &picture, const QRectF &frame)
{
    const QRectF area = PortraitFrame::fitted(frame, QSizeF(picture.size()));
    // Rounded to whole pixels, at least 1x1, then intersected with the picture so copy() stays
    // inside it.
    const QRect pixels(int(std::lround(area.left())), int(std::lround(area.top())),
                       std::max(1, int(std::lround(area.width()))), std::max(1, int(std::lround(area.height()))));
    QImage part = picture.copy(pixels.intersected(picture.rect())).convertToFormat(QImage::Format_RGB32);
    // A wider part is scaled to maxPhotoWidth with its height taken from identityPhotoAspect, not
    // from the part's own ratio.
    if (part.width() <= maxPhotoWidth)
        return part;
    const int height = int(std::lround(maxPhotoWidth / PortraitFrame::identityPhotoAspect));
    return part.scaled(maxPhotoWidth, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QByteArray toJpeg(const QImage &photo)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(photoQuality);
    // Progressive and optimized writing are off so the output is the baseline JPEG the header
    // promises.
    writer.setProgressiveScanWrite(false);
    writer.setOptimizedWrite(false);
    if (!writer.write(photo))
        throw EInvalidGraphic(QCoreApplication::translate("CameraPicture", "Cannot write the photo as JPEG: %1")
                                  .arg(writer.errorString()));
    return bytes;
}

} // namespace CameraPicture
