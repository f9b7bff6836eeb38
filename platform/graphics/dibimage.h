#pragma once

#include <QByteArray>
#include <QImage>

// Device-independent bitmaps as metafiles embed them: a BITMAPINFO header (with its
// colour table) followed by the pixel bits, without the file header of a .bmp file.
namespace DibImage {

// The image of a packed DIB (header, colours and bits in one block), or a null image
// when the block is not a valid bitmap or is larger than a picture may be.
QImage fromPacked(const char *data, qsizetype size);

// The image of a DIB whose header and bits are stored apart.
QImage fromParts(const char *info, qsizetype infoSize, const char *bits, qsizetype bitsSize);

// Whether the DIB whose info header starts at 'info' stores its rows bottom up, as a
// positive height says; source rectangles of such a DIB count rows from the bottom.
bool isBottomUp(const char *info, qsizetype infoSize);

} // namespace DibImage
