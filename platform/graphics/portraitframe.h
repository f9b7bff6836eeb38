#pragma once

#include <QRectF>
#include <QSizeF>

// The part of a picture that a portrait frame of a fixed shape shows, in the pixels of
// the (upright) picture.
namespace PortraitFrame {

// Width over height of a frame 19.84 mm wide and 23.28 mm high.
constexpr double identityPhotoAspect = 19.84 / 23.28;

// The largest frame of 'aspect' on 'picture': centred across, its top at the picture's top.
QRectF defaultFrame(const QSizeF &picture, double aspect = identityPhotoAspect);

// 'frame' given the shape 'aspect' (keeping its centre and width), no larger than the
// picture and moved inside it; the default frame for an empty one.
QRectF fitted(const QRectF &frame, const QSizeF &picture, double aspect = identityPhotoAspect);

// 'frame' made 'factor' times as large (below 1: zoomed in) about its centre, then fitted.
QRectF zoomed(const QRectF &frame, double factor, const QSizeF &picture, double aspect = identityPhotoAspect);

} // namespace PortraitFrame
