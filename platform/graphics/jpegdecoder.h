#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

// JPEG reading with libjpeg. Failures carry libjpeg's own message number
// (jpeg_error_mgr::msg_code); warnings, such as a file that ends early, are not failures.
namespace JpegDecoder {

// Reads the header of 'data' (SOI up to the first scan) and gives the picture's size.
// Throws EJPEG "JPEG error #%d" when the data does not begin with a JPEG header. Any
// size is accepted here: what limits a picture is what decode() would make of it.
QSize readHeader(const QByteArray &data);

// The largest of 1, 2, 4 and 8 by which a 'natural' picture can be scaled down while
// still covering 'target' pixels; 1 for an empty target.
int scaleDenominator(const QSize &natural, const QSize &target);

struct Result {
    QImage image;      // what could be decoded; rows never reached stay white
    int errorCode = 0; // libjpeg's message number of the failure, 0 when none
};

// Decodes 'data' at 1/'denominator' of its size (1, 2, 4 or 8). Throws EInvalidGraphic,
// before any pixel memory is allocated, when the decoded picture would be larger than a
// picture may be.
Result decode(const QByteArray &data, int denominator);

} // namespace JpegDecoder
