/*
 * Paints the school's two fixed pictures, each into a new white RGB32 image with antialiasing and
 * coordinates in plain pixels, so resizing an image means changing its paths. The crest is built
 * in layers: the shield outline is filled with a vertical navy gradient, then a gold band is
 * clipped to it, then the star and the open book go on top. Last of all, the outline is stroked in
 * gold so its edge covers the borders of the fills. The signature is one long joined path plus a
 * separate flourish, both stroked in ink.
 */
#include "emblempainter.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace {

const QColor navy(0x1b2a6b);
const QColor gold(0xd4a62a);
const QColor ink(0x14246e);

// The top edge dips from corners at y 14 to y 24 in the middle, and the sides run down to y 92
// before two curves meet at the tip (100, 182); the x range 18..182 leaves room inside the 200 px
// width for half of the 6 px outline pen.
QPainterPath shieldOutline()
{
    QPainterPath shield;
    shield.moveTo(18, 14);
    shield.lineTo(100, 24);
    shield.lineTo(182, 14);
    shield.lineTo(182, 92);
    shield.cubicTo(182, 142, 140, 166, 100, 182);
    shield.cubicTo(60, 166, 18, 142, 18, 92);
    shield.closeSubpath();
    return shield;
}

// Ten vertices stepping 36 degrees, starting at -90 degrees, which is straight up because y grows
// downwards; even k takes the outer radius, so k = 0 gives (centre.x, centre.y - outer) and the
// five points alternate with five inner corners.
QPainterPath star(QPointF centre, double outer, double inner)
{
    QPainterPath path;
    for (int k = 0; k < 10; ++k) {
        const double angle = -M_PI / 2 + k * M_PI / 5;
        const double r = k % 2 == 0 ? outer : inner;
        const QPointF point(centre.x() + r * std::cos(angle), centre.y() + r * std::sin(angle));
        if (k == 0)
            path.moveTo(point);
        else
            path.lineTo(point);
    }
    path.closeSubpath();
    return path;
}

// Two pages meet at the spine x = 100 between y 108 and 150; this leaves a brush and a grey pen
// set on the painter, which the caller must reset.
void drawBook(QPainter &p)
{
    QPainterPath left;
    left.moveTo(100, 108);
    left.cubicTo(84, 98, 64, 98, 52, 104);
    left.lineTo(52, 146);
    left.cubicTo(64, 140, 84, 140, 100, 150);
    left.closeSubpath();
    QPainterPath right;
    right.moveTo(100, 108);
    right.cubicTo(116, 98, 136, 98, 148, 104);
    right.lineTo(148, 146);
    right.cubicTo(136, 140, 116, 140, 100, 150);
    right.closeSubpath();
    p.setPen(QPen(gold, 2.5));
    p.setBrush(QColor(0xfbf8ee));
    p.drawPath(left);
    p.drawPath(right);
    p.setPen(QPen(QColor(0x8d8a80), 1.5));
    // Four ruled lines per page at y 114, 122, 130 and 138, each dropping 3 px towards the spine.
    for (int line = 0; line < 4; ++line) {
        const double y = 114 + line * 8;
        p.drawLine(QPointF(60, y), QPointF(92, y + 3));
        p.drawLine(QPointF(108, y + 3), QPointF(140, y));
    }
}

} // namespace

QImage EmblemPainter::crest()
{
    QImage image(200, 190, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    const QPainterPath shield = shieldOutline();
    // The gradient runs from the shield's top (y 14) to its tip (y 182), lighter at the top.
    QLinearGradient field(0, 14, 0, 182);
    field.setColorAt(0, navy.lighter(130));
    field.setColorAt(1, navy);
    p.fillPath(shield, field);

    // The clip is saved and restored so that only the band is cut to the shield; the band (y 14 to
    // 34) then follows the dipped top edge and the slanted sides.
    p.save();
    p.setClipPath(shield);
    p.fillRect(QRectF(0, 14, 200, 20), gold); // the chief, a gold band across the top
    p.restore();

    p.fillPath(star(QPointF(100, 66), 24, 10), gold);
    drawBook(p);

    // drawBook leaves a brush set, and without clearing it this call would refill the shield over
    // the star and the book.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(gold, 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(shield);
    return image;
}

QImage EmblemPainter::signature()
{
    QImage image(160, 41, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(ink, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));

    // A capital with a loop, then a run of joined letters rising and falling.
    QPainterPath name;
    name.moveTo(10, 30);
    name.cubicTo(14, 4, 26, 2, 24, 16);
    name.cubicTo(22, 28, 14, 30, 20, 22);
    name.cubicTo(28, 14, 34, 30, 40, 24);
    // Seven humps of 15 px each carry x from 40 to 145; for k = 1 and k = 4 the hump rises to y 6
    // instead of 14, which gives the run of letters its uneven height.
    double x = 40;
    for (int k = 0; k < 7; ++k) {
        const double high = k % 3 == 1 ? 6 : 14;
        name.cubicTo(x + 3, high, x + 8, high, x + 8, 22);
        name.cubicTo(x + 8, 30, x + 13, 30, x + 15, 22);
        x += 15;
    }
    // A final stroke that curls back to (x - 4, 32), that is (141, 32).
    name.cubicTo(x + 4, 14, x + 6, 36, x - 4, 32);
    p.drawPath(name);

    // The flourish underneath, thinning towards its end.
    QPainterPath flourish;
    flourish.moveTo(16, 35);
    flourish.cubicTo(60, 31, 110, 38, 152, 30);
    // The flourish is a single curve with no corners, so only the cap style is set.
    p.setPen(QPen(ink, 1.4, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(flourish);
    return image;
}
