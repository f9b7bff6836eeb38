/*
 * Test helpers that make image files: two-coloured images, images encoded through QImageWriter,
 * JPEGs whose frame header claims a size of the caller's choosing, and hand-built WMF and EMF
 * pictures filled on their left half. put16 and put32 append little-endian values that the WMF and
 * EMF builders use for every header and record. The remaining helpers write files, compare colours
 * within a tolerance and check whether a JPEG is baseline.
 */
#include "samples.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QPainter>
#include <QtEndian>

#include <cstdlib>

namespace Samples {

namespace {

void put16(QByteArray &bytes, int value)
{
    const quint16 v = qToLittleEndian(quint16(value));
    bytes.append(reinterpret_cast<const char *>(&v), 2);
}

void put32(QByteArray &bytes, qint64 value)
{
    const quint32 v = qToLittleEndian(quint32(value));
    bytes.append(reinterpret_cast<const char *>(&v), 4);
}

void putColor(QByteArray &bytes, const QColor &color)
{
    // Red, green and blue, then a zero byte, four bytes in all.
    bytes.append(char(color.red()));
    bytes.append(char(color.green()));
    bytes.append(char(color.blue()));
    bytes.append('\0');
}

// A WMF record: its size in 16-bit words, the function number and the parameter words.
void wmfRecord(QByteArray &bytes, int function, const QByteArray &params)
{
    // Three words for the size and function fields, plus the parameters; 'params' must have an
    // even length.
    put32(bytes, 3 + params.size() / 2);
    put16(bytes, function);
    bytes.append(params);
}

// An EMF record: type, size and the parameter bytes.
void emfRecord(QByteArray &bytes, int type, const QByteArray &params)
{
    put32(bytes, type);
    // The size includes the 8 bytes of type and size.
    put32(bytes, 8 + params.size());
    bytes.append(params);
}

} // namespace

QImage halves(int width, int height, const QColor &left, const QColor &right)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(right);
    QPainter painter(&image);
    // Integer division, so with an odd width the right colour gets the extra column.
    painter.fillRect(0, 0, width / 2, height, left);
    return image;
}

QByteArray encode(const QImage &image, const char *format, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    writer.write(image);
    return bytes;
}

QByteArray jpegClaiming(int width, int height)
{
    // The pixel data stays 16 x 16 whatever size the header is made to claim.
    QByteArray bytes = encode(halves(16, 16, Qt::red, Qt::blue), "jpg");
    // The frame header (SOF0 or SOF2) holds the height then the width, big-endian.
    for (qsizetype i = 2; i + 9 < bytes.size(); ++i) {
        if (uchar(bytes[i]) == 0xFF && (uchar(bytes[i + 1]) == 0xC0 || uchar(bytes[i + 1]) == 0xC2)) {
            // After the marker (2 bytes), length (2) and precision (1) come height, then width;
            // only the first frame header is changed.
            bytes[i + 5] = char(height >> 8);
            bytes[i + 6] = char(height);
            bytes[i + 7] = char(width >> 8);
            bytes[i + 8] = char(width);
            break;
        }
    }
    return bytes;
}

QByteArray wmfLeftHalf(int units, int unitsPerInch, const QColor &color)
{
    QByteArray bytes;
    // Placeable header: key, handle, bounding box, units per inch, reserved, checksum.
    QByteArray placeable;
    put32(placeable, 0x9AC6CDD7);
    put16(placeable, 0);
    put16(placeable, 0);
    put16(placeable, 0);
    put16(placeable, units);
    put16(placeable, units);
    put16(placeable, unitsPerInch);
    put32(placeable, 0);
    quint16 checksum = 0;
    // The XOR of the first ten 16-bit words: key 2, handle 1, box 4, units per inch 1, reserved 2.
    for (int i = 0; i < 10; ++i)
        checksum ^= qFromLittleEndian<quint16>(placeable.constData() + 2 * i);
    put16(placeable, checksum);
    bytes.append(placeable);

    QByteArray records;
    QByteArray p;
    // Window
    p.clear();
    put16(p, 0);
    put16(p, 0);
    wmfRecord(records, 0x020B, p);
    p.clear();
    put16(p, units);
    put16(p, units);
    wmfRecord(records, 0x020C, p);
    // Solid brush in slot 0, null pen in slot 1.
    p.clear();
    put16(p, 0);
    putColor(p, color);
    put16(p, 0);
    wmfRecord(records, 0x02FC, p);
    p.clear();
    put16(p, 0);
    wmfRecord(records, 0x012D, p);
    p.clear();
    put16(p, 5);
    put16(p, 0);
    put16(p, 0);
    putColor(p, Qt::black);
    wmfRecord(records, 0x02FA, p);
    p.clear();
    put16(p, 1);
    wmfRecord(records, 0x012D, p);
    // Rectangle: bottom, right, top, left.
    p.clear();
    put16(p, units);
    // The right edge at units / 2 fills only the left half of the window set above.
    put16(p, units / 2);
    put16(p, 0);
    put16(p, 0);
    wmfRecord(records, 0x041B, p);
    wmfRecord(records, 0x0000, QByteArray());

    // Standard header: type, header words, version, file size in words, objects, largest record, members.
    put16(bytes, 1);
    put16(bytes, 9);
    put16(bytes, 0x0300);
    // The standard header is 9 words (18 bytes), so the size in words counts it and the records
    // but not the placeable header.
    put32(bytes, (18 + records.size()) / 2);
    put16(bytes, 2);
    put32(bytes, 7);
    put16(bytes, 0);
    bytes.append(records);
    return bytes;
}

QByteArray emfLeftHalf(int mm, const QColor &color)
{
    // Reference device: 1 pixel per 0.1 mm, so the picture is mm * 10 device units wide.
    const int device = mm * 10;
    QByteArray records;
    QByteArray p;
    p.clear();
    put32(p, 1);
    put32(p, 0);
    putColor(p, color);
    put32(p, 0);
    emfRecord(records, 39, p); // brush 1
    p.clear();
    put32(p, 1);
    emfRecord(records, 37, p);
    p.clear();
    put32(p, 0x80000008);
    emfRecord(records, 37, p); // stock null pen
    p.clear();
    put32(p, 0);
    put32(p, 0);
    // Left, top, right and bottom, covering the left half of the device area.
    put32(p, device / 2);
    put32(p, device);
    emfRecord(records, 43, p);
    p.clear();
    put32(p, 0);
    put32(p, 16);
    put32(p, 20);
    emfRecord(records, 14, p);

    QByteArray header;
    put32(header, 0);
    put32(header, 0);
    put32(header, device - 1);
    put32(header, device - 1); // bounds
    put32(header, 0);
    put32(header, 0);
    put32(header, mm * 100);
    put32(header, mm * 100); // frame
    put32(header, 0x464D4520);
    put32(header, 0x00010000);
    // Eight bytes of type and size plus the 100 bytes written to 'header' make the header record.
    put32(header, 8 + 100 + records.size()); // bytes, the header record being 108 long
    // The header record plus the five records built above.
    put32(header, 6);                        // records
    put16(header, 2);                        // handles
    put16(header, 0);
    put32(header, 0);
    put32(header, 0);
    put32(header, 0); // description, palette
    put32(header, device);
    put32(header, device); // device pixels
    put32(header, mm);
    put32(header, mm); // device millimetres
    put32(header, 0);
    put32(header, 0);
    put32(header, 0); // pixel format, OpenGL
    // The size in micrometres, mm * 1000.
    put32(header, mm * 1000);
    put32(header, mm * 1000); // micrometres
    QByteArray bytes;
    emfRecord(bytes, 1, header);
    bytes.append(records);
    return bytes;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // True only if the file opens and every byte is written; an existing file is truncated first.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

bool near(QRgb actual, const QColor &expected, int tolerance)
{
    // The difference of each channel is checked separately; alpha is ignored.
    return std::abs(qRed(actual) - expected.red()) <= tolerance &&
           std::abs(qGreen(actual) - expected.green()) <= tolerance &&
           std::abs(qBlue(actual) - expected.blue()) <= tolerance;
}

bool isBaselineJpeg(const QByteArray &jpeg)
{
    // The walk goes segment by segment from past the start-of-image marker, reading the marker at
    // at + 1 and the big-endian length at at + 2 and at + 3; each jump skips the 2 marker bytes
    // plus the length.
    for (qsizetype at = 2; at + 4 <= jpeg.size();) {
        const quint8 marker = quint8(jpeg[at + 1]);
        if (marker == 0xC0)
            return true;
        // Any other marker from 0xC1 to 0xCF, except 0xC4, 0xC8 and 0xCC, is taken as a frame
        // header that is not baseline.
        if (marker >= 0xC1 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC)
            return false;
        at += 2 + (quint8(jpeg[at + 2]) << 8 | quint8(jpeg[at + 3]));
    }
    // Running past the end with no frame header found counts as not baseline.
    return false;
}

} // namespace Samples
