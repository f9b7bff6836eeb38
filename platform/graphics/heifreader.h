#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// Phone pictures in HEIF files (HEIC), decoded with libheif, which turns them upright
// as the file's rotation and mirroring say.
namespace HeifReader {

// Whether libheif has a decoder for HEVC-coded pictures on this system.
bool available();

// Whether the first bytes of a file are those of a HEIF file that libheif reads.
bool isHeif(const QByteArray &head);

// The TIFF structure of the Exif block of the file's primary picture (its byte order
// mark first, past the offset that the block starts with); empty when the file is no
// HEIF file libheif reads, holds no Exif block, or one that is damaged.
QByteArray exifTiff(const QString &path);

// The picture of the file, upright. Throws EInvalidGraphic with libheif's reason, or
// when the picture is larger than a picture may be.
QImage readUpright(const QString &path);

} // namespace HeifReader
