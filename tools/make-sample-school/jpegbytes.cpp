/*
 * Builds JPEG files in memory and writes them out. encode runs Qt's JPEG writer into a buffer.
 * withComment splices COM segments in right after the two-byte start marker: one segment for the
 * text, then space-filled ones until a minimum size is reached.
 */
#include "jpegbytes.h"

#include "base/exception.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>

namespace {

// A segment's length field counts itself, so a comment holds at most 65533 bytes.
constexpr qsizetype maxCommentBytes = 0xffff - 2;
// Two marker bytes (0xFF 0xFE) and a two-byte big-endian length.
constexpr qsizetype segmentOverhead = 4; // marker and length

QByteArray commentSegment(const QByteArray &text)
{
    QByteArray segment;
    segment.reserve(text.size() + segmentOverhead);
    // The length counts its own two bytes plus the text; callers keep the text at most 65533
    // bytes, so it fits 16 bits.
    const auto length = quint16(text.size() + 2);
    segment.append(char(0xff)).append(char(0xfe));
    segment.append(char(length >> 8)).append(char(length & 0xff));
    segment.append(text);
    return segment;
}

} // namespace

QByteArray JpegBytes::encode(const QImage &image, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(quality);
    if (!writer.write(image))
        throw Exception(QStringLiteral("Cannot write a JPEG picture: %1").arg(writer.errorString()));
    return bytes;
}

QByteArray JpegBytes::withComment(const QByteArray &jpeg, const QByteArray &comment, qsizetype minimumSize)
{
    QByteArray segments = commentSegment(comment.left(maxCommentBytes));
    // Each padding segment adds text + 4 bytes; with 10 bytes missing, text is 6 and the loop ends
    // at 0. With only 1 to 4 missing, the text is 0 but 4 bytes are still added, so the file can
    // end up to 3 bytes over the minimum.
    qsizetype missing = minimumSize - jpeg.size() - segments.size();
    while (missing > 0) {
        const qsizetype text = qBound(qsizetype(0), missing - segmentOverhead, maxCommentBytes);
        segments += commentSegment(QByteArray(text, ' '));
        missing -= text + segmentOverhead;
    }
    // Start-of-image marker (2 bytes), then the comments, then the rest of the file.
    return jpeg.left(2) + segments + jpeg.mid(2);
}

void JpegBytes::write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // A short write or a failed flush counts as failure, the same as a failed open.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size() || !file.flush())
        throw Exception(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
}
