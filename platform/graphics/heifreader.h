#pragma once

#include <QImage>
#include <QString>

// Phone pictures in HEIF files (HEIC), decoded with libheif, which turns them upright
// as the file's rotation and mirroring say.
namespace HeifReader {

// Whether libheif has a decoder for HEVC-coded pictures on this system.
bool available();

// The picture of the file, upright. Throws EInvalidGraphic with libheif's reason, or
// when the picture is larger than a picture may be.
QImage readUpright(const QString &path);

} // namespace HeifReader
