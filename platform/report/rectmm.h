#pragma once

#include "distance.h"

#include <QRectF>

// A box on paper: left and top edges, width and height.
struct RectMm {
    Distance left, top, width, height;

    constexpr Distance right() const { return left + width; }
    constexpr Distance bottom() const { return top + height; }
    constexpr RectMm translated(Distance dx, Distance dy) const { return {left + dx, top + dy, width, height}; }
    // The box in pixels of a device with 'dpi' dots per inch.
    QRectF toPixels(double dpi) const
    {
        return QRectF(left.toPixels(dpi), top.toPixels(dpi), width.toPixels(dpi), height.toPixels(dpi));
    }
    constexpr bool operator==(const RectMm &) const = default;
};
