/*
 * Places a picture element in a band. The picture is decoded once per run into the context's
 * picture cache, then sized either to the box when stretched or to its natural size.
 */
#include "tqrimage.h"

#include "bandcontext.h"

#include <cmath>

void TQRImage::layout(BandContext &context) const
{
    if (m_picture.isEmpty())
        return;
    const RectMm box = placedBox(context);

    // The cache is keyed by element, so each element decodes its picture only once per run.
    auto cached = context.pictures.constFind(this);
    QImage image;
    if (cached != context.pictures.constEnd()) {
        image = cached.value();
    } else {
        // A stretched picture is decoded at 600 dpi, with the box size rounded up; a 25.4 mm side
        // gives 600 pixels. Otherwise the target size is left invalid.
        const QSize target = m_stretch ? QSize(int(std::ceil(box.width.toPixels(StretchDpi))),
                                               int(std::ceil(box.height.toPixels(StretchDpi))))
                                       : QSize();
        image = m_picture.image(target);
        context.pictures.insert(this, image);
    }
    // A null image is cached like any other, and it prints nothing.
    if (image.isNull())
        return;

    PlacedImage placed;
    placed.name = objectName();
    placed.box = box;
    if (m_stretch) {
        placed.imageRect = box;
    } else {
        // The picture's own size takes precedence over the decoded image's size; 96 pixels become
        // 25.4 mm.
        const QSize natural = m_picture.size().isValid() ? m_picture.size() : image.size();
        placed.imageRect = {box.left, box.top, Distance::pixels(natural.width(), NaturalDpi),
                            Distance::pixels(natural.height(), NaturalDpi)};
    }
    placed.image = image;
    context.items.append(placed);
}
