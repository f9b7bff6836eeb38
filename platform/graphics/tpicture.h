#pragma once

#include <QImage>
#include <QRectF>
#include <QSize>
#include <QString>
#include <memory>

class QPainter;

// A picture loaded from a file, its format chosen by the file name's extension before
// the file is opened: jpg and jpeg a JPEG picture, bmp a bitmap, ico an icon, wmf and
// emf a metafile. Loading opens the file and checks its header; the image data (of a
// JPEG, the file) is read and decoded only when the picture is first drawn.
class TPicture {
public:
    TPicture();
    ~TPicture();
    TPicture(const TPicture &) = delete;
    TPicture &operator=(const TPicture &) = delete;

    // Throws EInvalidGraphic "Unknown picture file extension (.%s)" for an extension
    // no format is known for (whether or not the file exists), EFOpenError
    // "Cannot open file %s" (the path as given) for a file that cannot be opened or
    // read, and the format's error for a file whose header is not of that format
    // (EJPEG "JPEG error #%d"). On failure the picture keeps what it held before.
    // The name is resolved as Windows would (letter case, '\'). Loading again the file
    // the picture holds, unchanged on disk, keeps the picture as it is.
    void loadFromFile(const QString &path);
    void clear();
    bool isEmpty() const;
    QString fileName() const;

    // Natural size in pixels, known from the header.
    QSize size() const;

    // The decoded image, scaled down while decoding where the format allows so that it
    // still covers 'target' pixels (the full size when 'target' is empty). The first
    // call after a load decodes; a damaged body or an empty file raises EJPEG once for
    // that load; later calls give what could be decoded (possibly a null image). A file
    // cut short gives what decoded, without an error.
    QImage image(const QSize &target = QSize()) const;

    // Draws the picture stretched to 'target' (device coordinates of the painter);
    // metafiles are played back as vectors. Raises as image() does.
    void draw(QPainter &painter, const QRectF &target) const;

private:
    void readFile(const QString &path);
    struct Private;
    static void loadJpegStart(Private &next);
    void readJpegData() const;

    std::unique_ptr<Private> d;
};
