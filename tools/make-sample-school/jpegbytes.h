#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// JPEG files as bytes: encoding, comment segments, writing.
class JpegBytes {
public:
    // A baseline JFIF file of 'image'. Throws Exception when the JPEG writer is missing.
    static QByteArray encode(const QImage &image, int quality = 90);

    // 'jpeg' with comment (COM) segments right after its start marker: the first carries
    // 'comment', and further spaces make the file at least 'minimumSize' bytes long.
    // Decoders skip comments, so the picture stays the same.
    static QByteArray withComment(const QByteArray &jpeg, const QByteArray &comment, qsizetype minimumSize = 0);

    // Writes the bytes to the file, replacing it. Throws Exception naming the file.
    static void write(const QString &path, const QByteArray &bytes);
};
