/*
 * Reads the Exif DateTimeOriginal tag by following a JPEG's segments, or a HEIF file's Exif block,
 * into the TIFF structure inside it. exifTiff walks the JPEG markers to the first Exif APP1 body.
 * TiffReader then takes the byte order from the TIFF header, finds the Exif sub-directory through
 * the pointer tag in the first directory, and looks the date tag up there. Each step gives up on
 * the first failure with an empty view, an empty optional or an invalid QDateTime, so damaged data
 * yields no date rather than a partial one.
 */
#include "exifdatetime.h"

#include "heifreader.h"

#include <QFile>
#include <optional>

namespace {

// Only this much of a file is read, so an Exif segment that starts further in is not found.
constexpr qint64 headBytes = 128 * 1024;
constexpr quint16 exifIfdPointer = 0x8769;
constexpr quint16 dateTimeOriginal = 0x9003;
constexpr quint16 asciiType = 2;
constexpr quint16 longType = 4;

// The TIFF structure inside an Exif segment, read with its own byte order; every read is
// checked against the segment's end.
class TiffReader {
public:
    // The reader keeps a view, so the bytes passed in must outlive it.
    explicit TiffReader(QByteArrayView tiff) : m_data(tiff) {}

    bool readByteOrder()
    {
        // Eight bytes guarantee both the four-byte mark compared below and the first-directory
        // offset at byte 4.
        if (m_data.size() < 8)
            return false;
        if (m_data.first(4) == QByteArrayView("II*\0", 4))
            m_little = true;
        else if (m_data.first(4) == QByteArrayView("MM\0*", 4))
            m_little = false;
        else
            return false;
        return true;
    }

    std::optional<quint32> u32(qint64 at) const
    {
        // The bounds are checked before any byte is read, so an offset taken from the file that
        // points past the end gives nothing.
        if (at < 0 || at + 4 > m_data.size())
            return std::nullopt;
        const auto b = [&](int i) { return quint32(quint8(m_data[at + i])); };
        // Example: bytes 08 00 00 00 read as 8 in little-endian order and as 0x08000000 in
        // big-endian order.
        return m_little ? b(0) | b(1) << 8 | b(2) << 16 | b(3) << 24 : b(3) | b(2) << 8 | b(1) << 16 | b(0) << 24;
    }

    std::optional<quint16> u16(qint64 at) const
    {
        if (at < 0 || at + 2 > m_data.size())
            return std::nullopt;
        const auto b = [&](int i) { return quint16(quint8(m_data[at + i])); };
        return quint16(m_little ? b(0) | b(1) << 8 : b(1) | b(0) << 8);
    }

    // The offset of the 12-byte entry for 'tag' in the directory at 'ifd'.
    std::optional<qint64> entry(qint64 ifd, quint16 tag) const
    {
        // A directory is a 2-byte entry count followed by 12-byte entries, each starting with its
        // 2-byte tag.
        const std::optional<quint16> count = u16(ifd);
        if (!count)
            return std::nullopt;
        for (int i = 0; i < *count; ++i) {
            // Example: entry i = 2 of a directory at offset 8 starts at 8 + 2 + 24 = 34.
            const qint64 at = ifd + 2 + 12 * qint64(i);
            const std::optional<quint16> found = u16(at);
            if (!found)
                return std::nullopt;
            if (*found == tag)
                return at;
        }
        return std::nullopt;
    }

    std::optional<quint32> longValue(qint64 entryAt) const
    {
        // An empty optional compares unequal to a value, so an unreadable type or count rejects
        // the entry as well as a wrong one; only a single LONG is accepted.
        if (u16(entryAt + 2) != longType || u32(entryAt + 4) != 1u)
            return std::nullopt;
        return u32(entryAt + 8);
    }

    QByteArrayView asciiValue(qint64 entryAt) const
    {
        const std::optional<quint32> count = u32(entryAt + 4);
        if (u16(entryAt + 2) != asciiType || !count || *count > 64)
            return {};
        // Up to four characters sit in the entry's own value field; longer strings lie at the
        // offset stored there, counted from the start of the TIFF data.
        const qint64 at = *count <= 4 ? entryAt + 8 : qint64(u32(entryAt + 8).value_or(0));
        if (at + qint64(*count) > m_data.size())
            return {};
        return m_data.sliced(at, *count);
    }

    // After readByteOrder has succeeded, the data holds at least eight bytes, so this offset is
    // always readable.
    qint64 firstIfd() const { return qint64(u32(4).value_or(0)); }

private:
    QByteArrayView m_data;
    bool m_little = true;
};

// The TIFF data of the first Exif APP1 segment, or nothing.
QByteArrayView exifTiff(QByteArrayView jpeg)
{
    // A JPEG starts with FF D8; each segment is FF, a marker byte and a big-endian length that
    // counts itself but not the marker.
    if (jpeg.size() < 4 || quint8(jpeg[0]) != 0xFF || quint8(jpeg[1]) != 0xD8)
        return {};
    qint64 at = 2;
    while (at + 4 <= jpeg.size()) {
        if (quint8(jpeg[at]) != 0xFF)
            return {};
        const quint8 marker = quint8(jpeg[at + 1]);
        if (marker == 0xFF) { // fill byte
            ++at;
            continue;
        }
        if (marker == 0xDA || marker == 0xD9) // the image data begins: no Exif before it
            return {};
        const qint64 length = quint8(jpeg[at + 2]) << 8 | quint8(jpeg[at + 3]);
        // Example: a segment at offset 2 with length 16 ends at byte 19, and the next marker is
        // read at 2 + 2 + 16 = 20.
        if (length < 2 || at + 2 + length > jpeg.size())
            return {};
        const QByteArrayView body = jpeg.sliced(at + 4, length - 2);
        if (marker == 0xE1 && body.startsWith(QByteArrayView("Exif\0\0", 6)))
            return body.sliced(6);
        at += 2 + length;
    }
    return {};
}

QDateTime parseExifDate(QByteArrayView text)
{
    // "YYYY:MM:DD HH:MM:SS", ended by a NUL
    if (text.size() < 19)
        return {};
    // Only the first 19 characters are parsed, so the closing NUL and anything after it are
    // ignored.
    const QString value = QString::fromLatin1(text.first(19));
    QDateTime time = QDateTime::fromString(value, QStringLiteral("yyyy:MM:dd HH:mm:ss"));
    return time.isValid() ? time : QDateTime();
}

} // namespace

namespace ExifDateTime {

QDateTime taken(const QByteArray &jpegHead)
{
    return takenFromTiff(exifTiff(jpegHead));
}

QDateTime takenFromTiff(QByteArrayView tiffData)
{
    TiffReader tiff(tiffData);
    if (!tiff.readByteOrder())
        return {};
    // The date lives in the Exif sub-directory, reached through a pointer entry in the first
    // directory.
    const std::optional<qint64> pointer = tiff.entry(tiff.firstIfd(), exifIfdPointer);
    if (!pointer)
        return {};
    const std::optional<quint32> exifIfd = tiff.longValue(*pointer);
    if (!exifIfd)
        return {};
    const std::optional<qint64> original = tiff.entry(qint64(*exifIfd), dateTimeOriginal);
    if (!original)
        return {};
    return parseExifDate(tiff.asciiValue(*original));
}

QDateTime takenFromFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray head = file.read(headBytes);
    // A HEIF file is recognised from the head already read, but its Exif block is fetched through
    // the path by HeifReader; any other file is treated as a JPEG head.
    if (HeifReader::isHeif(head))
        return takenFromTiff(HeifReader::exifTiff(path));
    return taken(head);
}

} // namespace ExifDateTime
