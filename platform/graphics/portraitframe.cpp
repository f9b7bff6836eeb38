/*
 * Computes crop rectangles of a fixed width-to-height ratio inside a picture; fitted and zoomed
 * both go through defaultFrame for the largest frame allowed.
 */
#include "portraitframe.h"

#include <algorithm>

namespace PortraitFrame {

QRectF defaultFrame(const QSizeF &picture, double aspect)
{
    if (picture.isEmpty())
        return {};
    double width = picture.width();
    // Full width is tried first; if that is too tall, full height is used. A 1000×800 picture at
    // aspect 0.85 gives 680×800.
    double height = width / aspect;
    if (height > picture.height()) {
        height = picture.height();
        width = height * aspect;
    }
    return {(picture.width() - width) / 2, 0, width, height};
}

QRectF fitted(const QRectF &frame, const QSizeF &picture, double aspect)
{
    if (frame.isEmpty() || picture.isEmpty())
        return defaultFrame(picture, aspect);
    const QRectF largest = defaultFrame(picture, aspect);
    const double width = std::min(frame.width(), largest.width());
    // The width is capped first, and the height is then derived from it so the ratio holds.
    const double height = std::min(width / aspect, largest.height());
    const double fittedWidth = height * aspect;
    QRectF result(0, 0, fittedWidth, height);
    result.moveCenter(frame.center());
    // fittedWidth never exceeds the picture's width, so clamp's bounds stay ordered and the frame
    // stays inside.
    result.moveLeft(std::clamp(result.left(), 0.0, picture.width() - fittedWidth));
    result.moveTop(std::clamp(result.top(), 0.0, picture.height() - height));
    return result;
}

QRectF zoomed(const QRectF &frame, double factor, const QSizeF &picture, double aspect)
{
    const QRectF start = fitted(frame, picture, aspect);
    QRectF result(0, 0, start.width() * factor, start.height() * factor);
    result.moveCenter(start.center());
    return fitted(result, picture, aspect);
}

} // namespace PortraitFrame
