/*
 * Makes a grey copy of a report page: text, shape and bar items get each colour turned to its
 * qGray shade, and pictures are shaded pixel by pixel. Shaded pictures are cached by the coloured
 * picture's cache key, so one that repeats on many pages is shaded once. Items of any other kind
 * are copied unchanged.
 */
#include "greypages.h"

#include "report/pagemodel.h"

namespace {

QColor grey(const QColor &colour)
{
    const int shade = qGray(colour.rgb());
    // The alpha is carried over, so a half-transparent fill stays half transparent.
    return QColor(shade, shade, shade, colour.alpha());
}

// Each pixel by qGray, as the colours are: Qt's own conversion to grey weighs the
// colours in linear light and would shade a picture unlike a line of the same colour.
QImage greyPicture(const QImage &picture)
{
    const bool alpha = picture.hasAlphaChannel();
    const QImage colour = picture.convertToFormat(alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    // A picture without alpha becomes 8-bit grey, a quarter of RGB32's size; one with alpha stays
    // ARGB32 so each pixel keeps its alpha.
    QImage shaded(colour.size(), alpha ? QImage::Format_ARGB32 : QImage::Format_Grayscale8);
    // The resolution is copied so the grey picture is drawn at the same size as the coloured one.
    shaded.setDotsPerMeterX(colour.dotsPerMeterX());
    shaded.setDotsPerMeterY(colour.dotsPerMeterY());
    for (int y = 0; y < colour.height(); ++y) {
        const auto *from = reinterpret_cast<const QRgb *>(colour.constScanLine(y));
        uchar *to = shaded.scanLine(y);
        for (int x = 0; x < colour.width(); ++x) {
            const int shade = qGray(from[x]);
            if (alpha)
                reinterpret_cast<QRgb *>(to)[x] = qRgba(shade, shade, shade, qAlpha(from[x]));
            else
                to[x] = uchar(shade);
        }
    }
    return shaded;
}

} // namespace

ReportPage GreyPages::grey(const ReportPage &page)
{
    ReportPage shaded = page;
    for (PlacedBand &band : shaded.bands) {
        for (PlacedItem &item : band.items) {
            if (auto *text = std::get_if<PlacedText>(&item)) {
                text->color = ::grey(text->color);
                text->background = ::grey(text->background);
            } else if (auto *shape = std::get_if<PlacedShape>(&item)) {
                shape->pen = ::grey(shape->pen);
                shape->fill = ::grey(shape->fill);
            } else if (auto *picture = std::get_if<PlacedImage>(&item)) {
                picture->image = grey(picture->image);
            } else if (auto *bars = std::get_if<PlacedBars>(&item)) {
                bars->color = ::grey(bars->color);
                bars->background = ::grey(bars->background);
            }
        }
    }
    return shaded;
}

QImage GreyPages::grey(const QImage &picture)
{
    // A null or already grey picture is returned as it is and never cached.
    if (picture.isNull() || picture.isGrayscale())
        return picture;
    // Copies of one QImage share its cache key, so the same picture on every page is found here; a
    // changed copy gets a key of its own.
    const auto known = m_pictures.constFind(picture.cacheKey());
    if (known != m_pictures.constEnd())
        return *known;
    const QImage shaded = greyPicture(picture);
    m_pictures.insert(picture.cacheKey(), shaded);
    return shaded;
}
