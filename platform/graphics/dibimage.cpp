/*
 * Turns device-independent bitmaps embedded in metafiles into QImages. Each one gets a synthesised
 * 14-byte file header and is then decoded by Qt's BMP reader. For a packed DIB, bitsOffset() works
 * out from the info header and colour table where the pixels begin, because the file header must
 * state that offset; for split parts the offset is simply the info size. readBmp() refuses
 * pictures larger than MaxPicturePixels before decoding them.
 */
#include "dibimage.h"

#include "picturelimits.h"

#include <QBuffer>
#include <QImageReader>
#include <QtEndian>

#include <cstring>

namespace DibImage {

namespace {

constexpr qsizetype FileHeaderSize = 14;
constexpr qsizetype CoreHeaderSize = 12;
constexpr quint32 BiBitfields = 3;

quint32 readU32(const char *p)
{
    quint32 v;
    std::memcpy(&v, p, 4);
    return qFromLittleEndian(v);
}

quint16 readU16(const char *p)
{
    quint16 v;
    std::memcpy(&v, p, 2);
    return qFromLittleEndian(v);
}

// Bytes from the start of the info header to the first pixel byte of a packed DIB, or
// -1 when the header cannot be read.
qsizetype bitsOffset(const char *data, qsizetype size)
{
    // Without four bytes even the header's own size cannot be read.
    if (size < 4)
        return -1;
    const quint32 headerSize = readU32(data);
    if (headerSize == CoreHeaderSize) {
        if (size < CoreHeaderSize)
            return -1;
        const quint16 bitCount = readU16(data + 10);
        // A core header has a colour table of 3-byte entries, 2^bitCount of them up to 8 bits; for
        // example, 4 bits gives 12 + 16*3 = 60.
        const qsizetype colours = bitCount <= 8 ? (qsizetype(1) << bitCount) : 0;
        return CoreHeaderSize + colours * 3;
    }
    if (headerSize < 40 || headerSize > quint32(size))
        return -1;
    const quint16 bitCount = readU16(data + 14);
    const quint32 compression = readU32(data + 16);
    const quint32 coloursUsed = readU32(data + 32);
    qsizetype colours = coloursUsed;
    // A used-colour count of 0 means a full table for palette depths; larger counts are capped at
    // 256 entries.
    if (colours == 0 && bitCount <= 8)
        colours = qsizetype(1) << bitCount;
    if (colours > 256 && bitCount <= 8)
        colours = 256;
    // Only a 40-byte header with bitfields compression is followed by three 4-byte masks. Example:
    // 8 bits, 40-byte header, count 0 gives 40 + 256*4 = 1064.
    const qsizetype masks = (compression == BiBitfields && headerSize == 40) ? 12 : 0;
    return qsizetype(headerSize) + masks + colours * 4;
}

// Reads a .bmp file made of a file header and 'dib', after checking the claimed size.
QImage readBmp(const QByteArray &file)
{
    QBuffer buffer;
    buffer.setData(file);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "bmp");
    const QSize size = reader.size();
    // The dimensions come from the header without decoding, so an oversized picture is refused
    // before pixel memory is allocated.
    if (!size.isValid() || qint64(size.width()) * size.height() > MaxPicturePixels)
        return {};
    return reader.read();
}

QByteArray fileHeader(qsizetype totalSize, qsizetype offset)
{
    // Only the signature, total size and bits offset are filled in; the other bytes stay zero.
    QByteArray header(FileHeaderSize, '\0');
    header[0] = 'B';
    header[1] = 'M';
    const quint32 size = qToLittleEndian(quint32(totalSize));
    const quint32 off = qToLittleEndian(quint32(offset));
    std::memcpy(header.data() + 2, &size, 4);
    std::memcpy(header.data() + 10, &off, 4);
    return header;
}

} // namespace

QImage fromPacked(const char *data, qsizetype size)
{
    const qsizetype offset = bitsOffset(data, size);
    // An offset past the block means the header and colour table alone overrun the data.
    if (offset < 0 || offset > size)
        return {};
    // Both sizes count the 14-byte file header placed in front of the DIB.
    QByteArray file = fileHeader(FileHeaderSize + size, FileHeaderSize + offset);
    file.append(data, size);
    return readBmp(file);
}

QImage fromParts(const char *info, qsizetype infoSize, const char *bits, qsizetype bitsSize)
{
    if (infoSize < 4)
        return {};
    QByteArray file = fileHeader(FileHeaderSize + infoSize + bitsSize, FileHeaderSize + infoSize);
    file.append(info, infoSize);
    file.append(bits, bitsSize);
    return readBmp(file);
}

bool isBottomUp(const char *info, qsizetype infoSize)
{
    if (infoSize < 4)
        return true;
    const quint32 headerSize = readU32(info);
    // Core headers, and headers too short to hold a height, count as bottom up; otherwise a
    // positive signed height at 8 means bottom up.
    if (headerSize == CoreHeaderSize || infoSize < 12)
        return true;
    return qint32(readU32(info + 8)) > 0;
}

} // namespace DibImage
