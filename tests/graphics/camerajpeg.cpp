/*
 * Builds camera-style JPEG files: Qt encodes the pixels, then an Exif APP1 segment made here is
 * placed directly after the start-of-image marker. TiffWriter appends 16- and 32-bit values in the
 * chosen byte order and writes TIFF directory entries. exifTiff lays out, in order, the 8-byte
 * header, IFD0 with the orientation and the pointer to the Exif IFD, and that IFD with
 * DateTimeOriginal followed by its text. sensorImage and markedScene make the pixels whose
 * orientation tests can check.
 */
#include "camerajpeg.h"

#include <QBuffer>
#include <QPainter>
#include <QTransform>

namespace {

class TiffWriter {
public:
    explicit TiffWriter(bool bigEndian) : m_big(bigEndian) {}

    // Most significant byte first in big-endian order, least significant first otherwise.
    void u16(quint16 v)
    {
        if (m_big)
            m_out.append(char(v >> 8)).append(char(v));
        else
            m_out.append(char(v)).append(char(v >> 8));
    }
    void u32(quint32 v)
    {
        // Two 16-bit halves, ordered as the byte order demands.
        if (m_big) {
            u16(quint16(v >> 16));
            u16(quint16(v));
        } else {
            u16(quint16(v));
            u16(quint16(v >> 16));
        }
    }
    // One directory entry whose value fits in the entry.
    void shortEntry(quint16 tag, quint16 value)
    {
        // Each entry is 12 bytes: tag, TIFF type 3 (SHORT), count 1, and the value padded with
        // zeros to fill the 4-byte value field.
        u16(tag);
        u16(3);
        u32(1);
        u16(value);
        u16(0);
    }
    void longEntry(quint16 tag, quint32 value)
    {
        u16(tag);
        // TIFF type 4 (LONG), so the 32-bit value fills the value field.
        u16(4);
        u32(1);
        u32(value);
    }
    void asciiEntry(quint16 tag, quint32 count, quint32 offset)
    {
        u16(tag);
        // TIFF type 2 (ASCII); 'offset' points to the text, counted from the start of the TIFF
        // header.
        u16(2);
        u32(count);
        u32(offset);
    }
    QByteArray &bytes() { return m_out; }

private:
    bool m_big;
    QByteArray m_out;
};

QByteArray exifSegment(int orientation, const QDateTime &taken, bool bigEndian)
{
    const QByteArray body = QByteArray("Exif\0\0", 6) + CameraJpeg::exifTiff(orientation, taken, bigEndian);
    QByteArray segment("\xFF\xE1", 2);
    // The length counts its own two bytes and the body, not the marker; with a valid time the body
    // is 6 + 76 bytes, so the length is 84.
    const int length = body.size() + 2;
    segment.append(char(length >> 8)).append(char(length));
    return segment + body;
}

} // namespace

namespace CameraJpeg {

QByteArray exifTiff(int orientation, const QDateTime &taken, bool bigEndian)
{
    TiffWriter t(bigEndian);
    t.bytes().append(bigEndian ? QByteArray("MM\0*", 4) : QByteArray("II*\0", 4));
    // Offset of IFD0, right after the 8-byte header.
    t.u32(8);
    // IFD0 at 8: orientation and the Exif IFD pointer; 2 + 2 * 12 + 4 = 30 bytes.
    const quint32 exifIfd = 8 + 30;
    t.u16(2);
    t.shortEntry(0x0112, quint16(orientation));
    t.longEntry(0x8769, exifIfd);
    t.u32(0);
    // The Exif IFD: DateTimeOriginal, its text after the directory.
    const QByteArray text = taken.toString(QStringLiteral("yyyy:MM:dd HH:mm:ss")).toLatin1() + '\0';
    const int entries = taken.isValid() ? 1 : 0;
    t.u16(quint16(entries));
    if (taken.isValid())
        t.asciiEntry(0x9003, quint32(text.size()), exifIfd + 2 + 12 + 4);
    t.u32(0);
    if (taken.isValid())
        t.bytes().append(text);
    return t.bytes();
}

QImage sensorImage(const QImage &scene, int orientation)
{
    // A camera turned right stores the scene turned counter-clockwise, so turning it clockwise
    // shows it upright again.
    if (orientation == turnedRight)
        return scene.transformed(QTransform().rotate(-90));
    if (orientation == turnedLeft)
        return scene.transformed(QTransform().rotate(90));
    return scene;
}

QByteArray encode(const QImage &sensor, int orientation, const QDateTime &taken, bool bigEndian)
{
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    sensor.save(&buffer, "JPG", 92);
    // The first two bytes are the start-of-image marker; Exif goes right after it, ahead of Qt's
    // own segments.
    return jpeg.left(2) + exifSegment(orientation, taken, bigEndian) + jpeg.mid(2);
}

QImage markedScene(int width, int height, const QColor &body, const QColor &top)
{
    QImage scene(width, height, QImage::Format_RGB32);
    scene.fill(body);
    QPainter painter(&scene);
    // The band is height / 10 rows, 60 for a scene 600 high.
    painter.fillRect(0, 0, width, height / 10, top);
    return scene;
}

} // namespace CameraJpeg
