#include "pagerenderer.h"

#include <QPaintDevice>
#include <QPainter>

namespace {

class DeviceScale {
public:
    DeviceScale(double dpiX, double dpiY) : m_dpiX(dpiX), m_dpiY(dpiY) {}

    double x(Distance d) const { return d.toPixels(m_dpiX); }
    double y(Distance d) const { return d.toPixels(m_dpiY); }
    QRectF rect(const RectMm &r) const { return QRectF(x(r.left), y(r.top), x(r.width), y(r.height)); }
    double pen(Distance d) const { return (x(d) + y(d)) / 2.0; }

private:
    double m_dpiX, m_dpiY;
};

void drawText(QPainter &painter, const DeviceScale &scale, const PlacedText &text)
{
    const QRectF box = scale.rect(text.box);
    painter.save();
    painter.fillRect(box, text.background);
    if (text.clip)
        painter.setClipRect(box, Qt::IntersectClip);
    painter.setFont(text.font);
    painter.setPen(text.color);
    for (qsizetype i = 0; i < text.lines.size(); ++i) {
        const Distance baseline = text.box.top + text.ascent + text.lineHeight * double(i);
        painter.drawText(QPointF(box.left(), scale.y(baseline)), text.lines.at(i));
    }
    painter.restore();
}

void drawShape(QPainter &painter, const DeviceScale &scale, const PlacedShape &shape)
{
    const QRectF box = scale.rect(shape.box);
    painter.save();
    QPen pen(shape.pen, scale.pen(shape.penWidth));
    switch (shape.kind) {
    case PlacedShape::HorizontalLine:
        pen.setCapStyle(Qt::FlatCap);
        painter.setPen(pen);
        painter.drawLine(QPointF(box.left(), box.center().y()), QPointF(box.right(), box.center().y()));
        break;
    case PlacedShape::VerticalLine:
        pen.setCapStyle(Qt::FlatCap);
        painter.setPen(pen);
        painter.drawLine(QPointF(box.center().x(), box.top()), QPointF(box.center().x(), box.bottom()));
        break;
    case PlacedShape::Rectangle:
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
    painter.setClipRect(scale.rect(image.box), Qt::IntersectClip);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(scale.rect(image.imageRect), image.image);
    painter.restore();
}

} // namespace

void PageRenderer::render(QPainter &painter, const ReportPage &page)
{
    const QPaintDevice *device = painter.device();
    const DeviceScale scale(device->logicalDpiX(), device->logicalDpiY());

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    for (const PlacedBand &band : page.bands) {
        for (const PlacedItem &item : band.items) {
            std::visit([&](const auto &i) {
                using T = std::decay_t<decltype(i)>;
                if constexpr (std::is_same_v<T, PlacedText>)
                    drawText(painter, scale, i);
                else if constexpr (std::is_same_v<T, PlacedShape>)
                    drawShape(painter, scale, i);
                else
                    drawImage(painter, scale, i);
            }, item);
        }
    }
    painter.restore();
}
