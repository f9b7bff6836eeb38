/*
 * Plays the records of an enhanced metafile onto a QPainter through GdiState. readHeader()
 * validates the header record and derives the frame in device units, the device pixels per
 * millimetre and a natural size at 96 dpi. play() then walks the records in order and stops at the
 * first malformed record or the end-of-file record. Each record passes recordSize()'s bounds
 * check, isPlayed()'s list and libUEMF's U_emf_record_safe() before playRecord() reads its fields
 * at fixed offsets and turns them into GdiState calls. Objects, transforms, paths and clipping
 * persist in GdiState from one record to the next.
 */
#include "emfplayer.h"

#include "base/codepage.h"
#include "dibimage.h"
#include "gdistate.h"
#include "picturelimits.h"
#include "recordreader.h"

#include <QPainter>

#include <uemf.h>
#include <uemf_safe.h>

#include <cmath>
#include <vector>

namespace {

constexpr quint32 EmfSignature = 0x464D4520;
constexpr qsizetype MinHeaderSize = 88;
// An object index with this bit set names a stock object, whose number is the index with the bit
// cleared.
constexpr quint32 StockObjectFlag = 0x80000000;
constexpr quint32 EtoOpaque = 0x0002;
constexpr quint32 EtoNoRect = 0x0100;
constexpr quint32 RopPatCopy = 0x00F00021;

QPointF pointL(const RecordReader &r, qsizetype offset)
{
    // Offsets count from the start of the record, its 8-byte type and size included, so a record's
    // first field is at 8.
    return QPointF(r.i32(offset), r.i32(offset + 4));
}

// A RECTL: left, top, right, bottom.
QRectF rectL(const RecordReader &r, qsizetype offset)
{
    return QRectF(pointL(r, offset), pointL(r, offset + 8));
}

// 'count' points from 'offset', 32-bit or 16-bit coordinates; empty when they do not fit.
QPolygonF points(const RecordReader &r, qsizetype offset, quint32 count, bool small)
{
    // 16-bit points take 4 bytes, 32-bit points 8. The whole run is checked at once, so a count
    // that runs past the record gives an empty polygon, not a partial one.
    const qsizetype step = small ? 4 : 8;
    QPolygonF polygon;
    if (!r.has(offset, qsizetype(count) * step))
        return polygon;
    polygon.reserve(qsizetype(count));
    for (qsizetype i = 0; i < qsizetype(count); ++i) {
        const qsizetype at = offset + i * step;
        polygon.append(small ? QPointF(r.i16(at), r.i16(at + 2)) : pointL(r, at));
    }
    return polygon;
}

// A POLYPOLYGON or POLYPOLYLINE record's figures.
std::vector<QPolygonF> figures(const RecordReader &r, bool small)
{
    std::vector<QPolygonF> result;
    // The layout is figure count at 24, total point count at 28, one 32-bit count per figure from
    // 32, then all points one after another.
    const quint32 polys = r.u32(24);
    const quint32 total = r.u32(28);
    const qsizetype countsAt = 32;
    if (!r.has(countsAt, qsizetype(polys) * 4))
        return result;
    qsizetype offset = countsAt + qsizetype(polys) * 4;
    const qsizetype step = small ? 4 : 8;
    if (!r.has(offset, qsizetype(total) * step))
        return result;
    qsizetype used = 0;
    for (quint32 i = 0; i < polys; ++i) {
        const qsizetype n = r.u32(countsAt + 4 * qsizetype(i));
        // The per-figure counts may not add up to more than the bounds-checked total, or every
        // figure is dropped; with a total of 5 and counts 3 and 3, the second count fails.
        if (n > qsizetype(total) - used)
            return {};
        result.push_back(points(r, offset, quint32(n), small));
        offset += n * step;
        used += n;
    }
    return result;
}

QBrush brushFrom(quint32 style, const QColor &color, quint32 hatch)
{
    static const Qt::BrushStyle hatches[] = {Qt::HorPattern,   Qt::VerPattern,   Qt::FDiagPattern,
                                             Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
    // Style 1 gives no fill and style 2 a hatch from the table, solid when the hatch index is 6 or
    // more; any other style fills with solid colour.
    if (style == 1)
        return QBrush(Qt::NoBrush);
    if (style == 2)
        return QBrush(color, hatch < 6 ? hatches[hatch] : Qt::SolidPattern);
    return QBrush(color);
}

QString utf16(const RecordReader &r, qsizetype offset, qsizetype characters)
{
    QString text;
    text.reserve(characters);
    // The caller has already checked that the characters lie inside the record.
    for (qsizetype i = 0; i < characters; ++i)
        text.append(QChar(r.u16(offset + 2 * i)));
    return text;
}

const CodePage &ansi()
{
    // Built once, on first use, and shared by every narrow text record.
    static const CodePage codePage(1252);
    return codePage;
}

GdiObject fontFrom(const RecordReader &r)
{
    GdiObject font;
    font.kind = GdiObject::Kind::Font;
    font.fontHeight = r.i32(12);
    font.escapement = r.i32(20);
    const int weight = r.i32(28);
    // A weight of 0 is taken as 400; others are clamped to 100..900, so 1000 becomes 900.
    font.font.setWeight(QFont::Weight(qBound(100, weight == 0 ? 400 : weight, 900)));
    font.font.setItalic(r.u8(32) != 0);
    font.font.setUnderline(r.u8(33) != 0);
    font.font.setStrikeOut(r.u8(34) != 0);
    QString face;
    // The face name is at most 32 UTF-16 units from 40 and ends at the first zero; an empty name
    // falls back to Liberation Sans.
    for (qsizetype i = 0; i < 32 && r.u16(40 + 2 * i) != 0; ++i)
        face.append(QChar(r.u16(40 + 2 * i)));
    font.font.setFamily(face.isEmpty() ? QStringLiteral("Liberation Sans") : face);
    return font;
}

// The bitmap a record carries as separate info and bits blocks, given their offsets and
// sizes from the start of the record.
QImage recordBitmap(const RecordReader &r, qsizetype infoOffsetAt, bool *bottomUp)
{
    // The four fields are info offset, info size, bits offset and bits size, all from the start of
    // the record, so each block is bounds-checked against the record itself.
    const qsizetype offInfo = r.u32(infoOffsetAt);
    const qsizetype cbInfo = r.u32(infoOffsetAt + 4);
    const qsizetype offBits = r.u32(infoOffsetAt + 8);
    const qsizetype cbBits = r.u32(infoOffsetAt + 12);
    // On this early return bottomUp keeps the value the caller gave it.
    if (cbInfo == 0 || !r.has(offInfo, cbInfo) || !r.has(offBits, cbBits))
        return {};
    *bottomUp = DibImage::isBottomUp(r.data() + offInfo, cbInfo);
    return DibImage::fromParts(r.data() + offInfo, cbInfo, r.data() + offBits, cbBits);
}

void drawBitmap(GdiState &gdi, const RecordReader &r, qsizetype infoOffsetAt, const QRectF &dest, QRectF source,
                quint32 rop)
{
    bool bottomUp = true;
    const QImage image = recordBitmap(r, infoOffsetAt, &bottomUp);
    // With no usable bitmap, a pattern-copy operation is drawn as a rectangle over dest; any other
    // operation draws nothing.
    if (image.isNull()) {
        if (rop == RopPatCopy)
            gdi.rectangle(dest);
        return;
    }
    // Source rows of a bottom-up DIB count from the bottom; this flips them to top-down rows.
    // Example: image 100 high, source top 10 and height 20 becomes top 70.
    if (bottomUp && !source.isEmpty())
        source.moveTop(image.height() - source.top() - source.height());
    gdi.image(dest, image, source, rop);
}

QTransform xform(const RecordReader &r, qsizetype offset)
{
    return QTransform(r.f32(offset), r.f32(offset + 4), r.f32(offset + 8), r.f32(offset + 12), r.f32(offset + 16),
                      r.f32(offset + 20));
}

// A transform with a NaN or infinite element is ignored, so the previous transform stays in
// effect.
bool finiteTransform(const QTransform &t)
{
    return std::isfinite(t.m11()) && std::isfinite(t.m12()) && std::isfinite(t.m21()) && std::isfinite(t.m22()) &&
           std::isfinite(t.dx()) && std::isfinite(t.dy());
}

void playRecord(GdiState &gdi, quint32 type, const RecordReader &r)
{
    switch (type) {
    case U_EMR_SETWINDOWEXTEX:
        gdi.setWindowExt(QSizeF(r.i32(8), r.i32(12)));
        break;
    case U_EMR_SETWINDOWORGEX:
        gdi.setWindowOrg(pointL(r, 8));
        break;
    case U_EMR_SETVIEWPORTEXTEX:
        gdi.setViewportExt(QSizeF(r.i32(8), r.i32(12)));
        break;
    case U_EMR_SETVIEWPORTORGEX:
        gdi.setViewportOrg(pointL(r, 8));
        break;
    case U_EMR_SETMAPMODE:
        gdi.setMapMode(int(r.u32(8)));
        break;
    case U_EMR_SETBKMODE:
        gdi.setBkMode(int(r.u32(8)));
        break;
    case U_EMR_SETPOLYFILLMODE:
        gdi.setPolyFillMode(int(r.u32(8)));
        break;
    case U_EMR_SETTEXTALIGN:
        gdi.setTextAlign(r.u32(8));
        break;
    case U_EMR_SETTEXTCOLOR:
        gdi.setTextColor(colorRef(r, 8));
        break;
    case U_EMR_SETBKCOLOR:
        gdi.setBkColor(colorRef(r, 8));
        break;
    case U_EMR_SAVEDC:
        gdi.save();
        break;
    case U_EMR_RESTOREDC:
        // The level is read signed, and GdiState decides which saved state it names.
        gdi.restore(r.i32(8));
        break;
    case U_EMR_SETWORLDTRANSFORM: {
        const QTransform t = xform(r, 8);
        if (finiteTransform(t))
            gdi.setWorldTransform(t);
        break;
    }
    case U_EMR_MODIFYWORLDTRANSFORM: {
        const QTransform t = xform(r, 8);
        if (finiteTransform(t))
            gdi.modifyWorldTransform(t, int(r.u32(32)));
        break;
    }
    case U_EMR_SELECTOBJECT: {
        const quint32 index = r.u32(8);
        if (index & StockObjectFlag)
            gdi.selectStockObject(index & ~StockObjectFlag);
        else
            gdi.selectObject(index);
        break;
    }
    case U_EMR_DELETEOBJECT:
        gdi.deleteObject(r.u32(8));
        break;
    case U_EMR_CREATEPEN: {
        GdiObject pen;
        pen.kind = GdiObject::Kind::Pen;
        pen.pen = penFromStyle(r.u32(12), r.i32(16), colorRef(r, 24));
        gdi.setObject(r.u32(8), pen);
        break;
    }
    case U_EMR_EXTCREATEPEN: {
        GdiObject pen;
        pen.kind = GdiObject::Kind::Pen;
        // The width field at 32 is used only for a geometric pen; otherwise a width of 0 is
        // passed.
        const bool geometric = (r.u32(28) & 0x00010000) != 0;
        pen.pen = penFromStyle(r.u32(28), geometric ? qreal(r.u32(32)) : 0, colorRef(r, 40));
        // A brush style of 1 at 36, the value brushFrom() treats as no fill, turns the pen off.
        if (r.u32(36) == 1)
            pen.pen = QPen(Qt::NoPen);
        gdi.setObject(r.u32(8), pen);
        break;
    }
    case U_EMR_CREATEBRUSHINDIRECT: {
        GdiObject brush;
        brush.kind = GdiObject::Kind::Brush;
        brush.brush = brushFrom(r.u32(12), colorRef(r, 16), r.u32(20));
        gdi.setObject(r.u32(8), brush);
        break;
    }
    case U_EMR_CREATEDIBPATTERNBRUSHPT: {
        GdiObject brush;
        brush.kind = GdiObject::Kind::Brush;
        bool bottomUp = true;
        const QImage pattern = recordBitmap(r, 16, &bottomUp);
        // A pattern that cannot be decoded becomes a grey brush, so the object index is still
        // filled and later selects of it find a brush.
        brush.brush = pattern.isNull() ? QBrush(Qt::gray) : QBrush(pattern);
        gdi.setObject(r.u32(8), brush);
        break;
    }
    case U_EMR_EXTCREATEFONTINDIRECTW:
        gdi.setObject(r.u32(8), fontFrom(r));
        break;
    case U_EMR_MOVETOEX:
        gdi.moveTo(pointL(r, 8));
        break;
    case U_EMR_LINETO:
        gdi.lineTo(pointL(r, 8));
        break;
    case U_EMR_RECTANGLE:
        gdi.rectangle(rectL(r, 8));
        break;
    case U_EMR_ELLIPSE:
        gdi.ellipse(rectL(r, 8));
        break;
    case U_EMR_ROUNDRECT:
        gdi.roundRect(rectL(r, 8), QSizeF(r.i32(24), r.i32(28)));
        break;
    case U_EMR_ARC:
    case U_EMR_ARCTO:
        gdi.arc(GdiState::ArcKind::Arc, rectL(r, 8), pointL(r, 24), pointL(r, 32));
        break;
    case U_EMR_CHORD:
        gdi.arc(GdiState::ArcKind::Chord, rectL(r, 8), pointL(r, 24), pointL(r, 32));
        break;
    case U_EMR_PIE:
        gdi.arc(GdiState::ArcKind::Pie, rectL(r, 8), pointL(r, 24), pointL(r, 32));
        break;
    case U_EMR_POLYGON:
        gdi.polygon(points(r, 28, r.u32(24), false));
        break;
    case U_EMR_POLYGON16:
        gdi.polygon(points(r, 28, r.u32(24), true));
        break;
    case U_EMR_POLYLINE:
        gdi.polyline(points(r, 28, r.u32(24), false));
        break;
    case U_EMR_POLYLINE16:
        gdi.polyline(points(r, 28, r.u32(24), true));
        break;
    case U_EMR_POLYLINETO:
        gdi.polylineTo(points(r, 28, r.u32(24), false));
        break;
    case U_EMR_POLYLINETO16:
        gdi.polylineTo(points(r, 28, r.u32(24), true));
        break;
    case U_EMR_POLYBEZIER:
        gdi.polyBezier(points(r, 28, r.u32(24), false));
        break;
    case U_EMR_POLYBEZIER16:
        gdi.polyBezier(points(r, 28, r.u32(24), true));
        break;
    case U_EMR_POLYBEZIERTO:
        gdi.polyBezierTo(points(r, 28, r.u32(24), false));
        break;
    case U_EMR_POLYBEZIERTO16:
        gdi.polyBezierTo(points(r, 28, r.u32(24), true));
        break;
    case U_EMR_POLYPOLYGON:
        gdi.polyPolygon(figures(r, false));
        break;
    case U_EMR_POLYPOLYGON16:
        gdi.polyPolygon(figures(r, true));
        break;
    case U_EMR_POLYPOLYLINE:
        gdi.polyPolyline(figures(r, false));
        break;
    case U_EMR_POLYPOLYLINE16:
        gdi.polyPolyline(figures(r, true));
        break;
    case U_EMR_BEGINPATH:
        gdi.beginPath();
        break;
    case U_EMR_ENDPATH:
        gdi.endPath();
        break;
    case U_EMR_ABORTPATH:
        gdi.abortPath();
        break;
    case U_EMR_CLOSEFIGURE:
        gdi.closeFigure();
        break;
    case U_EMR_FILLPATH:
        gdi.fillPath();
        break;
    case U_EMR_STROKEPATH:
        gdi.strokePath();
        break;
    case U_EMR_STROKEANDFILLPATH:
        gdi.strokeAndFillPath();
        break;
    case U_EMR_SELECTCLIPPATH:
        gdi.selectClipPath();
        break;
    case U_EMR_INTERSECTCLIPRECT:
        gdi.intersectClip(rectL(r, 8));
        break;
    case U_EMR_EXTTEXTOUTA:
    case U_EMR_EXTTEXTOUTW: {
        // Layout: reference point at 36, character count at 44, string offset at 48, options at
        // 52, rectangle at 56.
        const QPointF reference = pointL(r, 36);
        const qsizetype chars = r.u32(44);
        const qsizetype offString = r.u32(48);
        const quint32 options = r.u32(52);
        const bool wide = type == U_EMR_EXTTEXTOUTW;
        // The string is checked by its byte length, two bytes per character for the wide record;
        // text that runs outside the record drops the whole record.
        if (!r.has(offString, chars * (wide ? 2 : 1)))
            break;
        const QRectF rect = rectL(r, 56);
        // The rectangle is passed for filling only when the opaque flag is set and the no-rect
        // flag is not.
        const bool opaque = (options & EtoOpaque) && !(options & EtoNoRect);
        const QString text = wide ? utf16(r, offString, chars) : ansi().decode(r.data() + offString, int(chars));
        gdi.text(reference, text, opaque ? &rect : nullptr);
        break;
    }
    case U_EMR_STRETCHDIBITS:
        // Destination position at 24 and 28 with size at 72 and 76; source rectangle from 32 to
        // 44; bitmap offsets from 48; raster operation at 68.
        drawBitmap(gdi, r, 48, QRectF(r.i32(24), r.i32(28), r.i32(72), r.i32(76)),
                   QRectF(r.i32(32), r.i32(36), r.i32(40), r.i32(44)), r.u32(68));
        break;
    case U_EMR_SETDIBITSTODEVICE:
        // This record has no destination size, so the source width and height serve for both, with
        // a fixed raster operation.
        drawBitmap(gdi, r, 48, QRectF(r.i32(24), r.i32(28), r.i32(40), r.i32(44)),
                   QRectF(r.i32(32), r.i32(36), r.i32(40), r.i32(44)), 0x00CC0020);
        break;
    case U_EMR_BITBLT:
        // BitBlt draws the source at the destination's size; StretchBlt below reads its own source
        // size at 100 and 104.
        drawBitmap(gdi, r, 84, QRectF(r.i32(24), r.i32(28), r.i32(32), r.i32(36)),
                   QRectF(r.i32(44), r.i32(48), r.i32(32), r.i32(36)), r.u32(40));
        break;
    case U_EMR_STRETCHBLT:
        drawBitmap(gdi, r, 84, QRectF(r.i32(24), r.i32(28), r.i32(32), r.i32(36)),
                   QRectF(r.i32(44), r.i32(48), r.i32(100), r.i32(104)), r.u32(40));
        break;
    default:
        break;
    }
}

// The record types playRecord() draws; only these are checked and played.
bool isPlayed(quint32 type)
{
    // Keep in step with playRecord(): a type handled there but missing here is never drawn, and
    // U_emf_record_safe() runs only for types listed here.
    switch (type) {
    case U_EMR_SETWINDOWEXTEX:
    case U_EMR_SETWINDOWORGEX:
    case U_EMR_SETVIEWPORTEXTEX:
    case U_EMR_SETVIEWPORTORGEX:
    case U_EMR_SETMAPMODE:
    case U_EMR_SETBKMODE:
    case U_EMR_SETPOLYFILLMODE:
    case U_EMR_SETTEXTALIGN:
    case U_EMR_SETTEXTCOLOR:
    case U_EMR_SETBKCOLOR:
    case U_EMR_SAVEDC:
    case U_EMR_RESTOREDC:
    case U_EMR_SETWORLDTRANSFORM:
    case U_EMR_MODIFYWORLDTRANSFORM:
    case U_EMR_SELECTOBJECT:
    case U_EMR_DELETEOBJECT:
    case U_EMR_CREATEPEN:
    case U_EMR_EXTCREATEPEN:
    case U_EMR_CREATEBRUSHINDIRECT:
    case U_EMR_CREATEDIBPATTERNBRUSHPT:
    case U_EMR_EXTCREATEFONTINDIRECTW:
    case U_EMR_MOVETOEX:
    case U_EMR_LINETO:
    case U_EMR_RECTANGLE:
    case U_EMR_ELLIPSE:
    case U_EMR_ROUNDRECT:
    case U_EMR_ARC:
    case U_EMR_ARCTO:
    case U_EMR_CHORD:
    case U_EMR_PIE:
    case U_EMR_POLYGON:
    case U_EMR_POLYGON16:
    case U_EMR_POLYLINE:
    case U_EMR_POLYLINE16:
    case U_EMR_POLYLINETO:
    case U_EMR_POLYLINETO16:
    case U_EMR_POLYBEZIER:
    case U_EMR_POLYBEZIER16:
    case U_EMR_POLYBEZIERTO:
    case U_EMR_POLYBEZIERTO16:
    case U_EMR_POLYPOLYGON:
    case U_EMR_POLYPOLYGON16:
    case U_EMR_POLYPOLYLINE:
    case U_EMR_POLYPOLYLINE16:
    case U_EMR_BEGINPATH:
    case U_EMR_ENDPATH:
    case U_EMR_ABORTPATH:
    case U_EMR_CLOSEFIGURE:
    case U_EMR_FILLPATH:
    case U_EMR_STROKEPATH:
    case U_EMR_STROKEANDFILLPATH:
    case U_EMR_SELECTCLIPPATH:
    case U_EMR_INTERSECTCLIPRECT:
    case U_EMR_EXTTEXTOUTA:
    case U_EMR_EXTTEXTOUTW:
    case U_EMR_STRETCHDIBITS:
    case U_EMR_SETDIBITSTODEVICE:
    case U_EMR_BITBLT:
    case U_EMR_STRETCHBLT:
        return true;
    default:
        return false;
    }
}

// The size of the record at 'offset', or 0 when it is not a sound record of the data.
qsizetype recordSize(const QByteArray &data, qsizetype offset)
{
    // The reader spans from offset to the end of the data, so has() bounds each record against
    // what remains.
    const RecordReader at(data.constData() + offset, data.size() - offset);
    if (!at.has(0, 8))
        return 0;
    const quint32 size = at.u32(4);
    // The size must cover the 8-byte type and size header, be a multiple of 4 and fit in what
    // remains; a return of 0 stops play().
    if (size < 8 || size % 4 != 0 || !at.has(0, size))
        return 0;
    return size;
}

} // namespace

std::optional<EmfPlayer::Header> EmfPlayer::readHeader(const QByteArray &data)
{
    const qsizetype size = recordSize(data, 0);
    // The reader is limited to the header record's declared size, so the 88-byte minimum below
    // also bounds every offset read after it.
    const RecordReader r(data.constData(), size);
    if (size < MinHeaderSize || r.u32(0) != U_EMR_HEADER || r.u32(40) != EmfSignature)
        return std::nullopt;
    Header header;
    const qreal deviceWidth = r.i32(72), deviceHeight = r.i32(76);
    const qreal mmWidth = r.i32(80), mmHeight = r.i32(84);
    // 96 dpi is assumed when any of the reference device fields is missing or not positive.
    qreal ppmX = 96.0 / 25.4, ppmY = 96.0 / 25.4;
    if (deviceWidth > 0 && deviceHeight > 0 && mmWidth > 0 && mmHeight > 0) {
        ppmX = deviceWidth / mmWidth;
        ppmY = deviceHeight / mmHeight;
    }
    // GdiState gets a single density, the mean of both axes.
    header.devicePixelsPerMm = (ppmX + ppmY) / 2;
    // rclFrame is in hundredths of a millimetre.
    const QRectF frameMm =
        QRectF(QPointF(r.i32(24), r.i32(28)) / 100.0, QPointF(r.i32(32), r.i32(36)) / 100.0).normalized();
    if (frameMm.width() > 0 && frameMm.height() > 0) {
        // The frame in device units is millimetres times density; for example, 50 mm wide on a
        // device of 1920 pixels over 508 mm gives about 189 units.
        header.frame = QRectF(frameMm.x() * ppmX, frameMm.y() * ppmY, frameMm.width() * ppmX, frameMm.height() * ppmY);
        // The natural size is the frame at 96 dpi, so 50 mm becomes 50*96/25.4, about 189 pixels,
        // rounded by toPixels.
        header.naturalSize = QSize(toPixels(frameMm.width() * 96 / 25.4), toPixels(frameMm.height() * 96 / 25.4));
    } else {
        // With no usable frame, the bounds rectangle at 8 is used; it is already in device units.
        header.frame = rectL(r, 8).normalized();
        header.naturalSize = QSize(toPixels(header.frame.width()), toPixels(header.frame.height()));
    }
    return header;
}

void EmfPlayer::play(const QByteArray &data, const Header &header, QPainter &painter, const QRectF &target)
{
    // Nothing is drawn for an empty frame or an empty target.
    if (header.frame.isEmpty() || target.isEmpty())
        return;
    GdiState gdi(painter, header.frame, target, header.devicePixelsPerMm);
    // The walk starts at offset 0 with the header record, which is not in isPlayed() and only
    // moves the walk on.
    for (qsizetype offset = 0; offset < data.size();) {
        const qsizetype size = recordSize(data, offset);
        // A malformed record ends playback, because the position of the next record depends on
        // this one's size.
        if (size == 0)
            break;
        const char *record = data.constData() + offset;
        const RecordReader r(record, size);
        const quint32 type = r.u32(0);
        if (type == U_EMR_EOF)
            break;
        // libUEMF checks the record's internal layout before playRecord() reads its fixed offsets.
        if (isPlayed(type) && U_emf_record_safe(record))
            playRecord(gdi, type, r);
        offset += size;
    }
}
