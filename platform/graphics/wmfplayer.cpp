/*
 * Plays Windows metafile records onto a QPainter through a GdiState that keeps the drawing state.
 * readHeader checks the optional placeable header and the metafile header, and works out the
 * logical window and the natural size in pixels. play maps that window onto the target rectangle
 * and walks the records from header.firstRecord: libuemf's checked size frames each record,
 * U_WMR_MASK picks its function, and playRecord gets its parameters after the six-byte record
 * header. Records that create objects add them to GdiState's object table in file order, and later
 * select and delete records refer to those slots.
 */
#include "wmfplayer.h"

#include "base/codepage.h"
#include "dibimage.h"
#include "gdistate.h"
#include "picturelimits.h"
#include "recordreader.h"

#include <QPainter>

#include <uwmf.h>

#include <vector>

namespace {

// First four bytes of a placeable header; when they match, the metafile header follows the 22
// placeable bytes.
constexpr quint32 PlaceableKey = 0x9AC6CDD7;
constexpr qsizetype PlaceableSize = 22;
// The metafile header is nine 16-bit words; readHeader requires its size field to equal
// MetaHeaderSize / 2.
constexpr qsizetype MetaHeaderSize = 18;
// Each record starts with a 32-bit size and a 16-bit function; parameters follow these six bytes.
constexpr qsizetype RecordHeaderSize = 6;
// Used only for a placeable header whose units-per-inch field is zero.
constexpr int DefaultUnitsPerInch = 1440;
// Option bits of an ExtTextOut record; either bit means a rectangle comes before the string.
constexpr quint16 EtoOpaque = 0x0002;
constexpr quint16 EtoClipped = 0x0004;

// Built once on first use and shared by every text and font-name decode.
const CodePage &ansi()
{
    static const CodePage codePage(1252);
    return codePage;
}

// A point stored as x then y.
QPointF pointXY(const RecordReader &r, qsizetype offset)
{
    return QPointF(r.i16(offset), r.i16(offset + 2));
}

// A rectangle stored bottom, right, top, left, as WMF records keep their parameters.
QRectF rectBRTL(const RecordReader &r, qsizetype offset)
{
    const qreal bottom = r.i16(offset), right = r.i16(offset + 2);
    const qreal top = r.i16(offset + 4), left = r.i16(offset + 6);
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

// Reads 'count' x,y pairs of four bytes each, or an empty polygon when the record is too short for
// all of them.
QPolygonF points(const RecordReader &r, qsizetype offset, qsizetype count)
{
    QPolygonF polygon;
    if (!r.has(offset, count * 4))
        return polygon;
    polygon.reserve(count);
    for (qsizetype i = 0; i < count; ++i)
        polygon.append(pointXY(r, offset + 4 * i));
    return polygon;
}

// Hatch indexes 0 to 5 pick a pattern; any larger index gives a solid brush of the colour.
QBrush hatchBrush(quint32 hatch, const QColor &color)
{
    static const Qt::BrushStyle hatches[] = {Qt::HorPattern,   Qt::VerPattern,   Qt::FDiagPattern,
                                             Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
    return QBrush(color, hatch < 6 ? hatches[hatch] : Qt::SolidPattern);
}

// Reads height at 0, escapement at 4, weight at 8, the italic, underline and strike-out bytes at
// 10 to 12, and a face name of at most 32 bytes from 18. A weight of 0 becomes 400, and the weight
// is then clamped to 100..900. The name stops at a zero byte or at the record's end, and an empty
// name falls back to a fixed family.
GdiObject fontFrom(const RecordReader &r)
{
    GdiObject font;
    font.kind = GdiObject::Kind::Font;
    font.fontHeight = r.i16(0);
    font.escapement = r.i16(4);
    const int weight = r.i16(8);
    font.font.setWeight(QFont::Weight(qBound(100, weight == 0 ? 400 : weight, 900)));
    font.font.setItalic(r.u8(10) != 0);
    font.font.setUnderline(r.u8(11) != 0);
    font.font.setStrikeOut(r.u8(12) != 0);
    QByteArray face;
    for (qsizetype i = 18; i < 18 + 32 && r.has(i, 1) && r.u8(i) != 0; ++i)
        face.append(char(r.u8(i)));
    font.font.setFamily(face.isEmpty() ? QStringLiteral("Liberation Sans") : ansi().decode(face));
    return font;
}

// Draws a DIB record's bitmap: 'dib' is the packed bitmap, the rest are logical units
// except the source rectangle, which is in the bitmap's pixels.
void stretchDib(GdiState &gdi, const RecordReader &r, qsizetype dibOffset, const QRectF &dest, QRectF source,
                quint32 rop)
{
    // 40 bytes is the least this checks for before handing the packed bitmap on.
    if (!r.has(dibOffset, 40))
        return;
    const char *dib = r.data() + dibOffset;
    const qsizetype dibSize = r.size() - dibOffset;
    const QImage image = DibImage::fromPacked(dib, dibSize);
    if (image.isNull())
        return;
    // For a bottom-up bitmap the source rows count from the bottom. Example: height 100, source
    // top 10 and height 20 moves the top to 100 - 10 - 20 = 70.
    if (DibImage::isBottomUp(dib, dibSize) && !source.isEmpty())
        source.moveTop(image.height() - source.top() - source.height());
    gdi.image(dest, image, source, rop);
}

// WMF records store their parameters in reverse order, so a point is read y at 0 then x at 2. Each
// case checks with has() that the record holds the bytes it reads and otherwise ignores the
// record.
void playRecord(GdiState &gdi, quint16 function, const RecordReader &r)
{
    switch (function & U_WMR_MASK) {
    case U_WMR_SETWINDOWORG:
        if (r.has(0, 4))
            gdi.setWindowOrg(QPointF(r.i16(2), r.i16(0)));
        break;
    case U_WMR_SETWINDOWEXT:
        if (r.has(0, 4))
            gdi.setWindowExt(QSizeF(r.i16(2), r.i16(0)));
        break;
    case U_WMR_SETBKCOLOR:
        if (r.has(0, 4))
            gdi.setBkColor(colorRef(r, 0));
        break;
    case U_WMR_SETTEXTCOLOR:
        if (r.has(0, 4))
            gdi.setTextColor(colorRef(r, 0));
        break;
    case U_WMR_SETBKMODE:
        if (r.has(0, 2))
            gdi.setBkMode(r.u16(0));
        break;
    case U_WMR_SETPOLYFILLMODE:
        if (r.has(0, 2))
            gdi.setPolyFillMode(r.u16(0));
        break;
    case U_WMR_SETTEXTALIGN:
        if (r.has(0, 2))
            gdi.setTextAlign(r.u16(0));
        break;
    case U_WMR_SAVEDC:
        gdi.save();
        break;
    case U_WMR_RESTOREDC:
        if (r.has(0, 2))
            gdi.restore(r.i16(0));
        break;
    case U_WMR_CREATEPENINDIRECT: {
        if (!r.has(0, 10))
            break;
        GdiObject pen;
        pen.kind = GdiObject::Kind::Pen;
        pen.pen = penFromStyle(r.u16(0), r.i16(2), colorRef(r, 6));
        gdi.addObject(pen);
        break;
    }
    case U_WMR_CREATEBRUSHINDIRECT: {
        if (!r.has(0, 8))
            break;
        GdiObject brush;
        brush.kind = GdiObject::Kind::Brush;
        const quint16 style = r.u16(0);
        const QColor color = colorRef(r, 2);
        // Style 1 is no brush, and style 2 is a hatch whose index is read at 6 after the four
        // colour bytes at 2.
        brush.brush = style == 1 ? QBrush(Qt::NoBrush) : style == 2 ? hatchBrush(r.u16(6), color) : QBrush(color);
        gdi.addObject(brush);
        break;
    }
    case U_WMR_DIBCREATEPATTERNBRUSH: {
        GdiObject brush;
        brush.kind = GdiObject::Kind::Brush;
        // The pattern's packed bitmap starts after four bytes; a missing or unreadable one becomes
        // a gray brush, so the object slot is still taken.
        const QImage pattern = r.has(4, 40) ? DibImage::fromPacked(r.data() + 4, r.size() - 4) : QImage();
        brush.brush = pattern.isNull() ? QBrush(Qt::gray) : QBrush(pattern);
        gdi.addObject(brush);
        break;
    }
    case U_WMR_CREATEFONTINDIRECT:
        // A record too short for a font still adds an empty object, so later slot numbers stay in
        // step.
        gdi.addObject(r.has(0, 18) ? fontFrom(r) : GdiObject());
        break;
    case U_WMR_CREATEPALETTE:
    case U_WMR_CREATEPATTERNBRUSH:
    case U_WMR_CREATEREGION:
        // These take a slot of the object table, which later indexes depend on.
        gdi.addObject(GdiObject());
        break;
    case U_WMR_SELECTOBJECT:
        if (r.has(0, 2))
            gdi.selectObject(r.u16(0));
        break;
    case U_WMR_DELETEOBJECT:
        if (r.has(0, 2))
            gdi.deleteObject(r.u16(0));
        break;
    case U_WMR_MOVETO:
        if (r.has(0, 4))
            gdi.moveTo(QPointF(r.i16(2), r.i16(0)));
        break;
    case U_WMR_LINETO:
        if (r.has(0, 4))
            gdi.lineTo(QPointF(r.i16(2), r.i16(0)));
        break;
    case U_WMR_RECTANGLE:
        if (r.has(0, 8))
            gdi.rectangle(rectBRTL(r, 0));
        break;
    case U_WMR_ROUNDRECT:
        if (r.has(0, 12))
            gdi.roundRect(rectBRTL(r, 4), QSizeF(r.i16(2), r.i16(0)));
        break;
    case U_WMR_ELLIPSE:
        if (r.has(0, 8))
            gdi.ellipse(rectBRTL(r, 0));
        break;
    case U_WMR_ARC:
    case U_WMR_PIE:
    case U_WMR_CHORD: {
        if (!r.has(0, 16))
            break;
        // The four points follow the bounding rectangle backwards: end point y,x at 0 and 2, start
        // point y,x at 4 and 6, rectangle from 8.
        const auto kind = (function & U_WMR_MASK) == U_WMR_ARC   ? GdiState::ArcKind::Arc
                          : (function & U_WMR_MASK) == U_WMR_PIE ? GdiState::ArcKind::Pie
                                                                 : GdiState::ArcKind::Chord;
        gdi.arc(kind, rectBRTL(r, 8), QPointF(r.i16(6), r.i16(4)), QPointF(r.i16(2), r.i16(0)));
        break;
    }
    case U_WMR_POLYGON:
        if (r.has(0, 2))
            gdi.polygon(points(r, 2, r.u16(0)));
        break;
    case U_WMR_POLYLINE:
        if (r.has(0, 2))
            gdi.polyline(points(r, 2, r.u16(0)));
        break;
    case U_WMR_POLYPOLYGON: {
        if (!r.has(0, 2))
            break;
        // Layout: a polygon count, then one point count per polygon, then all the points. Example:
        // 2 polygons of 3 and 4 points give counts at 2 and 4, the first points at 6..17 and the
        // second at 18..33.
        const qsizetype count = r.u16(0);
        if (!r.has(2, count * 2))
            break;
        std::vector<QPolygonF> polygons;
        qsizetype offset = 2 + count * 2;
        for (qsizetype i = 0; i < count; ++i) {
            const qsizetype n = r.u16(2 + 2 * i);
            // A point count that runs past the record drops the whole record, not just the
            // remaining polygons.
            if (!r.has(offset, n * 4))
                return;
            polygons.push_back(points(r, offset, n));
            offset += n * 4;
        }
        gdi.polyPolygon(polygons);
        break;
    }
    case U_WMR_TEXTOUT: {
        if (!r.has(0, 2))
            break;
        const qsizetype length = r.u16(0);
        // The string is padded to an even byte count before y and x. Example: length 5 pads to 6,
        // so y is at 8 and x at 10.
        const qsizetype padded = length + (length & 1);
        if (!r.has(2 + padded, 4))
            break;
        const QString text = ansi().decode(r.data() + 2, int(length));
        gdi.text(QPointF(r.i16(2 + padded + 2), r.i16(2 + padded)), text, nullptr);
        break;
    }
    case U_WMR_EXTTEXTOUT: {
        if (!r.has(0, 8))
            break;
        const QPointF reference(r.i16(2), r.i16(0));
        const qsizetype length = r.u16(4);
        const quint16 options = r.u16(6);
        qsizetype offset = 8;
        QRectF rect;
        // A clipping rectangle is read only to step over it; only the opaque bit passes the
        // rectangle to text() for filling.
        const bool hasRect = (options & (EtoOpaque | EtoClipped)) != 0;
        if (hasRect) {
            if (!r.has(offset, 8))
                break;
            rect = QRectF(QPointF(r.i16(offset), r.i16(offset + 2)), QPointF(r.i16(offset + 4), r.i16(offset + 6)));
            offset += 8;
        }
        if (!r.has(offset, length))
            break;
        const QString text = ansi().decode(r.data() + offset, int(length));
        gdi.text(reference, text, hasRect && (options & EtoOpaque) ? &rect : nullptr);
        break;
    }
    case U_WMR_INTERSECTCLIPRECT:
        if (r.has(0, 8))
            gdi.intersectClip(rectBRTL(r, 0));
        break;
    case U_WMR_STRETCHDIB:
        // Parameter order: raster operation (32 bits), then source and destination rectangles
        // backwards; the bitmap follows at byte 22.
        if (r.has(0, 22))
            stretchDib(gdi, r, 22, QRectF(r.i16(20), r.i16(18), r.i16(16), r.i16(14)),
                       QRectF(r.i16(12), r.i16(10), r.i16(8), r.i16(6)), r.u32(0));
        break;
    case U_WMR_DIBSTRETCHBLT:
        if (r.has(0, 20))
            stretchDib(gdi, r, 20, QRectF(r.i16(18), r.i16(16), r.i16(14), r.i16(12)),
                       QRectF(r.i16(10), r.i16(8), r.i16(6), r.i16(4)), r.u32(0));
        break;
    case U_WMR_DIBBITBLT:
        if (r.has(0, 16))
            stretchDib(gdi, r, 16, QRectF(r.i16(14), r.i16(12), r.i16(10), r.i16(8)),
                       QRectF(r.i16(6), r.i16(4), r.i16(10), r.i16(8)), r.u32(0));
        break;
    case U_WMR_SETDIBTODEV:
        if (r.has(0, 18))
            stretchDib(gdi, r, 18, QRectF(r.i16(16), r.i16(14), r.i16(12), r.i16(10)), QRectF(), 0x00CC0020);
        break;
    default:
        break;
    }
}

} // namespace

std::optional<WmfPlayer::Header> WmfPlayer::readHeader(const QByteArray &data)
{
    const RecordReader file(data.constData(), data.size());
    Header header;
    bool placeable = false;
    int unitsPerInch = DefaultUnitsPerInch;
    // The placeable header gives the window as left, top, right, bottom at 6..12, and the units
    // per inch at 14.
    if (file.u32(0) == PlaceableKey) {
        if (!file.has(0, PlaceableSize))
            return std::nullopt;
        placeable = true;
        header.window = QRectF(QPointF(file.i16(6), file.i16(8)), QPointF(file.i16(10), file.i16(12)));
        if (file.u16(14) != 0)
            unitsPerInch = file.u16(14);
        header.firstRecord = PlaceableSize;
    }
    const qsizetype meta = header.firstRecord;
    const quint16 type = file.u16(meta);
    const quint16 headerWords = file.u16(meta + 2);
    const quint16 version = file.u16(meta + 4);
    // Only metafile types 1 and 2, a nine-word header and versions 0x0100 or 0x0300 are accepted;
    // anything else is not a metafile.
    if (!file.has(meta, MetaHeaderSize) || (type != 1 && type != 2) || headerWords != MetaHeaderSize / 2 ||
        (version != 0x0100 && version != 0x0300))
        return std::nullopt;
    header.firstRecord = meta + MetaHeaderSize;

    if (!placeable) {
        // Without a placeable header the picture's extent is the first window the records set.
        QPointF origin;
        const char *end = data.constData() + data.size();
        // A scan stops at the first SETWINDOWEXT, at EOF, or at a record libuemf rejects; if no
        // extent is found, the window stays empty.
        for (qsizetype offset = header.firstRecord; offset < data.size();) {
            const size_t size = U_WMRRECSAFE_get(data.constData() + offset, end);
            if (size == 0)
                break;
            const RecordReader record(data.constData() + offset, qsizetype(size));
            const quint16 function = record.u16(4) & U_WMR_MASK;
            if (function == U_WMR_SETWINDOWORG)
                origin = QPointF(record.i16(8), record.i16(6));
            if (function == U_WMR_SETWINDOWEXT) {
                header.window = QRectF(origin, QSizeF(record.i16(8), record.i16(6)));
                break;
            }
            if (function == U_WMR_EOF)
                break;
            offset += qsizetype(size);
        }
        // Without a placeable header, logical units are taken as pixels, so a window extent of 300
        // gives 300 pixels.
        unitsPerInch = 96;
    }
    const QRectF w = header.window.normalized();
    // Example: a placeable window 2880 units wide at 1440 units per inch gives 2880 * 96 / 1440 =
    // 192 pixels.
    header.naturalSize = QSize(toPixels(w.width() * 96 / unitsPerInch), toPixels(w.height() * 96 / unitsPerInch));
    return header;
}

void WmfPlayer::play(const QByteArray &data, const Header &header, QPainter &painter, const QRectF &target)
{
    // A zero-sized window would make the window-to-viewport scale divide by zero, so nothing is
    // drawn.
    if (header.window.width() == 0 || header.window.height() == 0 || target.isEmpty())
        return;
    GdiState gdi(painter, target, target, 96.0 / 25.4);
    // Anisotropic mapping stretches the window onto the target separately in each direction;
    // records that set the window later override this start.
    gdi.setMapMode(GdiState::Anisotropic);
    gdi.setViewportOrg(target.topLeft());
    gdi.setViewportExt(target.size());
    gdi.setWindowOrg(header.window.topLeft());
    gdi.setWindowExt(header.window.size());

    const char *end = data.constData() + data.size();
    for (qsizetype offset = header.firstRecord; offset < data.size();) {
        // A size of zero from libuemf means the record does not fit or is malformed, and playback
        // ends there.
        const size_t size = U_WMRRECSAFE_get(data.constData() + offset, end);
        if (size == 0)
            break;
        const RecordReader record(data.constData() + offset, qsizetype(size));
        const quint16 function = record.u16(4);
        if ((function & U_WMR_MASK) == U_WMR_EOF)
            break;
        playRecord(gdi, function,
                   RecordReader(data.constData() + offset + RecordHeaderSize, qsizetype(size) - RecordHeaderSize));
        offset += qsizetype(size);
    }
}
