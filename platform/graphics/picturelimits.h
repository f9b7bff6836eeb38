#pragma once

#include <QSize>

// The largest picture decoded into memory. A small file can claim enormous dimensions in
// its header; such a picture is refused before any pixel memory is allocated for it.
constexpr qint64 MaxPicturePixels = 100'000'000;

// The largest picture file read. A JPEG's pixels are limited above; this limits the file.
constexpr qint64 MaxPictureFileBytes = 64ll << 20;

// Throws EInvalidGraphic when a picture of 'width' x 'height' pixels is larger than
// MaxPicturePixels.
void checkPictureSize(qint64 width, qint64 height);
inline void checkPictureSize(const QSize &size)
{
    checkPictureSize(size.width(), size.height());
}

// A length in pixels computed from a file's values, rounded and kept within what a
// QSize can hold, so that an absurd header yields a size checkPictureSize() refuses.
int toPixels(double length);
