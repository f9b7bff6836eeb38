#pragma once

#include <QByteArray>
#include <QRectF>
#include <QSize>

#include <optional>

class QPainter;

// Enhanced metafiles (.emf): the header record is checked when the picture is loaded,
// and the records are played back onto a painter each time the picture is drawn. Each
// record is framed by its own size, checked with libuemf, and skipped when malformed or
// unknown; a record that runs past the data ends playback.
class EmfPlayer {
public:
    struct Header {
        QRectF frame;      // the picture's rectangle in reference-device pixels
        QSize naturalSize; // in pixels at 96 dots per inch
        qreal devicePixelsPerMm = 96.0 / 25.4;
    };

    // The header of 'data', or nothing when 'data' is not an enhanced metafile.
    static std::optional<Header> readHeader(const QByteArray &data);

    // Plays the records of 'data' (whose header is 'header') stretched onto 'target'.
    static void play(const QByteArray &data, const Header &header, QPainter &painter, const QRectF &target);
};
