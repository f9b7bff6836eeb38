#pragma once

#include <QByteArray>
#include <QRectF>
#include <QSize>

#include <optional>

class QPainter;

// Windows metafiles (.wmf), with or without the placeable header in front: the header
// is checked when the picture is loaded, and the records are played back onto a painter
// each time the picture is drawn. Records are framed and checked with libuemf; unknown
// or malformed records are skipped, and a record that runs past the data ends playback.
class WmfPlayer {
public:
    struct Header {
        QRectF window;     // the logical rectangle the picture covers
        QSize naturalSize; // in pixels at 96 dots per inch
        qsizetype firstRecord = 0;
    };

    // The header of 'data', or nothing when 'data' is not a Windows metafile.
    static std::optional<Header> readHeader(const QByteArray &data);

    // Plays the records of 'data' (whose header is 'header') stretched onto 'target'.
    static void play(const QByteArray &data, const Header &header, QPainter &painter, const QRectF &target);
};
