/*
 * Paints a laid-out page onto any QPainter device, turning millimetres into device pixels with the
 * device's logical resolution. draw walks the bands and items in order and sends each item kind to
 * its drawing routine. Every routine saves and restores the painter, so clips, pens and brushes do
 * not carry over to the next item. Text goes through drawText, which on PDF engines draws shaped
 * glyph runs kept by shapedLine instead of plain strings.
 */
#include "pagerenderer.h"

#include "textshaper.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>

namespace {

// Shaped lines kept per renderer; past this many they start over, so texts that never
// repeat cannot grow the memory of a long run.
constexpr qsizetype KeptLines = 4096;

class DeviceScale {
public:
    // Scales each axis on its own, so devices with unequal horizontal and vertical resolution keep
    // the page's proportions.
    DeviceScale(double dpiX, double dpiY) : m_dpiX(dpiX), m_dpiY(dpiY) {}

    double x(Distance d) const { return d.toPixels(m_dpiX); }
    double y(Distance d) const { return d.toPixels(m_dpiY); }
    QRectF rect(const RectMm &r) const { return QRectF(x(r.left), y(r.top), x(r.width), y(r.height)); }
    // A pen has one width while the axes may differ, so the width is the mean of both scales; e.g.
    // 0.5 mm at 300 × 600 dpi gives 5.9 and 11.8 px, which makes a pen of about 8.9 px.
    double pen(Distance d) const { return (x(d) + y(d)) / 2.0; }

private:
    double m_dpiX, m_dpiY;
};

void drawShape(QPainter &painter, const DeviceScale &scale, const PlacedShape &shape)
{
    const QRectF box = scale.rect(shape.box);
    painter.save();
    QPen pen(shape.pen, scale.pen(shape.penWidth));
    // Round caps reach half the pen width past each end point, while flat caps stop at the end
    // points.
    pen.setCapStyle(shape.roundEnds ? Qt::RoundCap : Qt::FlatCap);
    switch (shape.kind) {
    case PlacedShape::HorizontalLine:
        painter.setPen(pen);
        painter.drawLine(QPointF(box.left(), box.center().y()), QPointF(box.right(), box.center().y()));
        break;
    case PlacedShape::VerticalLine:
        painter.setPen(pen);
        painter.drawLine(QPointF(box.center().x(), box.top()), QPointF(box.center().x(), box.bottom()));
        break;
    case PlacedShape::Rectangle:
        // Miter joins keep the rectangle's corners square.
        pen.setJoinStyle(Qt::MiterJoin);
        painter.setPen(pen);
        painter.setBrush(shape.fill);
        painter.drawRect(box);
        break;
    }
    painter.restore();
}

void drawImage(QPainter &painter, const DeviceScale &scale, const PlacedImage &image)
{
    painter.save();
    // Intersecting keeps any outer clip in force, and a picture at natural size that is larger
    // than its box is cut at the box.
    painter.setClipRect(scale.rect(image.box), Qt::IntersectClip);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(scale.rect(image.imageRect), image.image);
    painter.restore();
}

// The bars as one path, so that neighbouring modules leave no seam between them when
// the page is drawn smoothed.
void drawBars(QPainter &painter, const DeviceScale &scale, const PlacedBars &bars)
{
    const QRectF box = scale.rect(bars.box);
    painter.save();
    // The background covers the whole box, quiet zone included, before any bar is filled on top of
    // it.
    painter.fillRect(box, bars.background);
    QPainterPath path;
    // Winding fill keeps overlapping bar rectangles filled, where odd-even filling would leave
    // holes at the overlaps.
    path.setFillRule(Qt::WindingFill);
    for (const QRectF &bar : bars.bars)
        path.addRect(QRectF(box.left() + scale.x(Distance::mm(bar.left())),
                            box.top() + scale.y(Distance::mm(bar.top())), scale.x(Distance::mm(bar.width())),
                            scale.y(Distance::mm(bar.height()))));
    // The clip comes after the background, so only bars that reach past the box are cut.
    painter.setClipRect(box, Qt::IntersectClip);
    painter.fillPath(path, bars.color);
    painter.restore();
}

} // namespace

void PageRenderer::render(QPainter &painter, const ReportPage &page)
{
    // Each call builds a fresh renderer, so no shaped lines are kept between calls.
    PageRenderer().draw(painter, page);
}

void PageRenderer::draw(QPainter &painter, const ReportPage &page)
{
    const QPaintDevice *device = painter.device();
    const DeviceScale scale(device->logicalDpiX(), device->logicalDpiY());

    painter.save();
    // The hints apply to every item, and the restore at the end hands the caller's painter back
    // unchanged.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    for (const PlacedBand &band : page.bands) {
        for (const PlacedItem &item : band.items) {
            std::visit(
                [&](const auto &i) {
                    using T = std::decay_t<decltype(i)>;
                    // The branch is chosen at compile time for each alternative of the variant;
                    // the last branch takes PlacedBars.
                    if constexpr (std::is_same_v<T, PlacedText>)
                        drawText(painter, i);
                    else if constexpr (std::is_same_v<T, PlacedShape>)
                        drawShape(painter, scale, i);
                    else if constexpr (std::is_same_v<T, PlacedImage>)
                        drawImage(painter, scale, i);
                    else
                        drawBars(painter, scale, i);
                },
                item);
        }
    }
    painter.restore();
}

void PageRenderer::drawText(QPainter &painter, const PlacedText &text)
{
    const QPaintDevice *device = painter.device();
    const DeviceScale scale(device->logicalDpiX(), device->logicalDpiY());
    const QRectF box = scale.rect(text.box);
    painter.save();
    // The background always fills the box; without clip, lines may still run past it.
    painter.fillRect(box, text.background);
    if (text.clip)
        painter.setClipRect(box, Qt::IntersectClip);
    painter.setFont(text.font);
    painter.setPen(text.color);
    // Engines that record texts (the preview's pages) would turn glyph runs into
    // outlines: they are given the text itself.
    const bool keepShapes = painter.paintEngine() && painter.paintEngine()->type() == QPaintEngine::Pdf;
    // Only on a PDF engine are the kept glyph runs drawn; every other engine gets the line as a
    // string.
    for (qsizetype i = 0; i < text.lines.size(); ++i) {
        const Distance baseline = text.box.top + text.ascent + text.lineHeight * double(i);
        const QPointF origin(box.left(), scale.y(baseline));
        if (!keepShapes) {
            painter.drawText(origin, text.lines.at(i));
            continue;
        }
        // Every run is drawn from the same line origin, because the runs carry glyph positions
        // relative to it.
        for (const QGlyphRun &run : shapedLine(painter, text.font, text.lines.at(i)))
            painter.drawGlyphRun(origin, run);
    }
    painter.restore();
}

// The line laid out as drawText() lays it out, its glyphs placed from its baseline.
const QList<QGlyphRun> &PageRenderer::shapedLine(QPainter &painter, const QFont &font, const QString &line)
{
    const QPaintDevice *device = painter.device();
    // Both resolutions are part of the key, because glyph runs are shaped for the device they are
    // drawn on.
    LineKey key{font, line, device->logicalDpiX(), device->logicalDpiY()};
    if (const auto kept = m_lines.constFind(key); kept != m_lines.constEnd())
        return kept.value();
    // Once KeptLines entries are held, the whole cache is dropped and refilled from the lines that
    // follow.
    if (m_lines.size() >= KeptLines)
        m_lines.clear();

    // Shaping uses the painter's own device, so the runs fit its resolution; the shaper takes a
    // non-const pointer.
    QList<QGlyphRun> runs = TextShaper::shape(font, line, const_cast<QPaintDevice *>(device));
    // The reference points into m_lines and stays valid while the hash is unchanged; drawText
    // draws all runs of a line before shaping the next one.
    return *m_lines.insert(key, std::move(runs));
}
