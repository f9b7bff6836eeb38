/*
 * Paints a made-up student's portrait in fixed 240 x 300 drawing coordinates, scaled onto an image
 * of the requested size. Every choice (background, skin, hair colour and style, sweater, iris,
 * glasses, curl jitter, grain seed) comes from mix() of the portrait number and its own purpose
 * number, so choices vary independently and the same number always gives the same picture. Layers
 * go from back to front: hair behind, shoulders, head, hair on top, then face. Grain is applied to
 * the pixels only after the painter has finished.
 */
#include "portraitpainter.h"

#include "mix.h"

#include <QPainter>
#include <QPainterPath>
#include <array>
#include <cstdlib>

namespace {

// The colour's index is the mix of portrait and purpose, reduced modulo the array's size N, so it
// is always in range.
template<std::size_t N>
QColor pick(const std::array<QRgb, N> &colours, int portrait, int purpose)
{
    return QColor(colours[mix(std::uint64_t(portrait), std::uint64_t(purpose)) % N]);
}

const std::array<QRgb, 6> backgrounds = {0xdbe7f3, 0xe9eef2, 0xcfe0ee, 0xf1ede4, 0xdde9df, 0xe6e1ef};
const std::array<QRgb, 7> skins = {0xf6d7c3, 0xedc3a0, 0xe0ac82, 0xc98e62, 0xa86f47, 0x8a5634, 0x6b4026};
const std::array<QRgb, 6> hairs = {0x1c1714, 0x2e2119, 0x4a3122, 0x6d4528, 0x8c5a2f, 0xa8814e};
const std::array<QRgb, 5> sweaters = {0x1f2f5c, 0x6b1f2a, 0x1f4d33, 0x4b4f57, 0x2c5f8a};
const std::array<QRgb, 4> irises = {0x3b2a1e, 0x5a3d22, 0x2d3b2a, 0x34465a};

enum class HairStyle { Crop, SidePart, Curly, Long, Ponytail, Bob };

// Purpose 25 modulo 3 picks the style; girls and boys get separate sets of three, and the same n
// gives the first, second or third style of each set.
HairStyle hairStyle(int portrait, bool female)
{
    const auto n = mix(std::uint64_t(portrait), 25) % 3;
    if (female)
        return n == 0 ? HairStyle::Long : n == 1 ? HairStyle::Ponytail : HairStyle::Bob;
    return n == 0 ? HairStyle::Crop : n == 1 ? HairStyle::SidePart : HairStyle::Curly;
}

// The body fills the full width down to the bottom edge; the V collar runs from x 96 to 144 at y
// 226 down to a point at (120, 282). It is drawn after the hair behind, so long hair shows only
// beside the shoulders.
void drawShoulders(QPainter &p, const QColor &sweater)
{
    QPainterPath body;
    body.moveTo(0, 300);
    body.cubicTo(4, 250, 40, 232, 96, 226);
    body.lineTo(144, 226);
    body.cubicTo(200, 232, 236, 250, 240, 300);
    body.closeSubpath();
    p.fillPath(body, sweater);

    QPainterPath collar; // the white shirt showing in the V of the sweater
    collar.moveTo(96, 226);
    collar.lineTo(120, 282);
    collar.lineTo(144, 226);
    collar.closeSubpath();
    p.fillPath(collar, QColor(0xf7f7f4));
    p.setPen(QPen(sweater.darker(130), 2));
    p.drawLine(QPointF(96, 226), QPointF(120, 282));
    p.drawLine(QPointF(144, 226), QPointF(120, 282));
}

// Crop, SidePart and Curly draw nothing here; the ponytail is an ellipse to the right of the head.
void drawHairBehind(QPainter &p, HairStyle style, const QColor &hair)
{
    if (style == HairStyle::Long) {
        QPainterPath back;
        back.moveTo(60, 110);
        back.cubicTo(50, 180, 52, 230, 44, 262);
        back.lineTo(196, 262);
        back.cubicTo(188, 230, 190, 180, 180, 110);
        back.closeSubpath();
        p.fillPath(back, hair);
    } else if (style == HairStyle::Ponytail) {
        p.setBrush(hair);
        p.setPen(Qt::NoPen);
        p.drawEllipse(QRectF(160, 70, 44, 70));
    } else if (style == HairStyle::Bob) {
        p.setBrush(hair);
        p.setPen(Qt::NoPen);
        p.drawRoundedRect(QRectF(52, 60, 136, 132), 40, 40);
    }
}

// The neck goes first so the face ellipse covers its top, and the ears go before the face so it
// overlaps their inner edges.
void drawHead(QPainter &p, const QColor &skin)
{
    p.setPen(Qt::NoPen);
    p.setBrush(skin.darker(112));
    p.drawRect(QRectF(100, 180, 40, 52)); // neck, a little in shadow
    p.setBrush(skin);
    p.drawEllipse(QRectF(50, 112, 18, 30)); // ears
    p.drawEllipse(QRectF(172, 112, 18, 30));
    p.drawEllipse(QRectF(62, 58, 116, 144));
}

// The cap arcs over the crown from (60, 126) to (180, 126) and closes along a hairline that
// depends on the style; Crop, Curly and Ponytail share the last branch.
void drawHairOnTop(QPainter &p, HairStyle style, const QColor &hair, int portrait)
{
    QPainterPath cap;
    cap.moveTo(60, 126);
    cap.cubicTo(48, 34, 192, 34, 180, 126);
    if (style == HairStyle::SidePart) {
        cap.cubicTo(174, 96, 150, 86, 100, 90);
        cap.cubicTo(78, 96, 66, 108, 60, 126);
    } else if (style == HairStyle::Bob || style == HairStyle::Long) {
        cap.cubicTo(172, 100, 150, 96, 120, 84);
        cap.cubicTo(90, 96, 68, 100, 60, 126);
    } else {
        cap.cubicTo(176, 98, 160, 86, 120, 86);
        cap.cubicTo(80, 86, 64, 98, 60, 126);
    }
    cap.closeSubpath();
    p.fillPath(cap, hair);

    if (style == HairStyle::Curly) {
        p.setBrush(hair);
        p.setPen(Qt::NoPen);
        for (int k = 0; k < 9; ++k) {
            const double x = 64 + k * 14 + double(mix(std::uint64_t(portrait), 40 + k) % 5);
            // y = 60 + 7 * |k - 4|: 88 at the ends and 60 at k = 4, so the row of curls arches
            // over the crown; x steps 14 from 64, plus 0 to 4 px of jitter.
            const double y = 60 + 14 * std::abs(k - 4) / 2.0;
            p.drawEllipse(QPointF(x, y), 13, 13);
        }
    }
}

void drawFace(QPainter &p, const QColor &skin, const QColor &hair, const QColor &iris, bool glasses)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xfbfbf8));
    p.drawEllipse(QRectF(86, 122, 24, 13));
    p.drawEllipse(QRectF(130, 122, 24, 13));
    p.setBrush(iris);
    p.drawEllipse(QPointF(98, 128.5), 5.5, 5.5);
    p.drawEllipse(QPointF(142, 128.5), 5.5, 5.5);
    p.setBrush(Qt::black);
    p.drawEllipse(QPointF(98, 128.5), 2.2, 2.2);
    p.drawEllipse(QPointF(142, 128.5), 2.2, 2.2);

    p.setPen(QPen(hair.darker(110), 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(84, 112), QPointF(110, 109));
    p.drawLine(QPointF(130, 109), QPointF(156, 112));

    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(skin.darker(135), 2.2, Qt::SolidLine, Qt::RoundCap));
    QPainterPath nose;
    nose.moveTo(121, 134);
    nose.quadTo(112, 156, 118, 160);
    nose.quadTo(124, 163, 128, 158);
    p.drawPath(nose);

    p.setPen(QPen(QColor(0xa4474a), 3, Qt::SolidLine, Qt::RoundCap));
    // Angles are in sixteenths of a degree: the mouth starts at 200 degrees and spans 140 degrees,
    // the lower part of the ellipse.
    p.drawArc(QRectF(102, 160, 36, 18), 200 * 16, 140 * 16);

    if (glasses) {
        p.setPen(QPen(QColor(0x2b2b2b), 2.5));
        // Each frame surrounds one eye; the bridge joins them at y 126.
        p.drawRoundedRect(QRectF(80, 116, 34, 25), 8, 8);
        p.drawRoundedRect(QRectF(126, 116, 34, 25), 8, 8);
        p.drawLine(QPointF(114, 126), QPointF(126, 126));
    }
}

void addGrain(QImage &image, int portrait)
{
    // The seed for a xorshift32 generator; setting the low bit keeps the state from being zero,
    // since a zero state would stay zero and give no noise.
    auto state = std::uint32_t(mix(std::uint64_t(portrait), 60)) | 1u;
    for (int y = 0; y < image.height(); ++y) {
        // Writing raw QRgb values through scanLine relies on the image being Format_RGB32.
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            // d runs from -12 to 12 and is added to all three channels alike, clamped to 0..255.
            const int d = int(state % 25) - 12;
            const QRgb c = line[x];
            line[x] = qRgb(qBound(0, qRed(c) + d, 255), qBound(0, qGreen(c) + d, 255), qBound(0, qBlue(c) + d, 255));
        }
    }
}

} // namespace

QImage PortraitPainter::paint(int portrait, bool female, QSize size, bool grain)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(pick(backgrounds, portrait, 20));
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        // The scale maps drawing coordinates onto the image; a size of another shape stretches the
        // drawing.
        p.scale(double(size.width()) / naturalSize.width(), double(size.height()) / naturalSize.height());
        const QColor skin = pick(skins, portrait, 21);
        const QColor hair = pick(hairs, portrait, 22);
        const HairStyle style = hairStyle(portrait, female);
        drawHairBehind(p, style, hair);
        drawShoulders(p, pick(sweaters, portrait, 23));
        drawHead(p, skin);
        drawHairOnTop(p, style, hair, portrait);
        // Glasses appear when purpose 26 modulo 6 is 0, about one portrait in six.
        drawFace(p, skin, hair, pick(irises, portrait, 24), mix(std::uint64_t(portrait), 26) % 6 == 0);
    }
    if (grain)
        addGrain(image, portrait);
    return image;
}
