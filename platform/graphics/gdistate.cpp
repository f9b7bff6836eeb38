/*
 * Keeps the device-context state that GDI drawing records change (mapping mode, window and
 * viewport, world transform, selected pen, brush and font, text settings, current position and an
 * open path) and turns drawing calls into QPainter operations. Each change to a mapping input
 * recomputes a single painter transform built from the world transform, the mapping mode, the
 * frame-to-target stretch and the painter's transform at construction. Objects are kept in an
 * indexed table and copied into the context when selected. save and restore push and pop the
 * context together with a painter save. The destructor unwinds every outstanding save plus the one
 * taken in the constructor.
 */
#include "gdistate.h"

#include <QFontMetricsF>
#include <QPaintEngine>
#include <QPainter>

#include <cmath>

namespace {

// Object tables, saved states and drawn sizes are bounded so that a hostile file can
// neither exhaust memory nor keep the painter busy for long.
constexpr quint32 MaxObjects = 65536;
// Saves beyond this depth are dropped, which also bounds the painter restores the destructor
// performs.
constexpr std::size_t MaxSavedStates = 1024;
// Text whose height maps to more device pixels than this is not drawn.
constexpr qreal MaxTextPixels = 4096;

// The only raster operation codes image accepts; any other code draws nothing.
constexpr quint32 RopSrcCopy = 0x00CC0020;
constexpr quint32 RopSrcAnd = 0x008800C6;
constexpr quint32 RopSrcPaint = 0x00EE0086;
constexpr quint32 RopSrcInvert = 0x00660046;

// Text alignment flags of the device context.
constexpr quint32 TaUpdateCp = 0x0001;
constexpr quint32 TaRight = 0x0002;
constexpr quint32 TaCenter = 0x0006;
constexpr quint32 TaBottom = 0x0008;
constexpr quint32 TaBaseline = 0x0018;

QPen defaultPen()
{
    // Width 0 with cosmetic set draws one device pixel wide whatever the transform.
    QPen pen(Qt::black, 0);
    pen.setCosmetic(true);
    return pen;
}

bool finite(const QRectF &r)
{
    return std::isfinite(r.x()) && std::isfinite(r.y()) && std::isfinite(r.width()) && std::isfinite(r.height());
}

// The rectangle with its corners in either order, as GDI accepts them.
QRectF normalised(const QRectF &r)
{
    return r.normalized();
}

qreal angleOf(const QPointF &centre, const QPointF &point)
{
    // The y difference is negated so that angles run counterclockwise on a y-down device, as
    // QPainterPath arcs expect; a point straight above the centre gives 90.
    return std::atan2(-(point.y() - centre.y()), point.x() - centre.x()) * 180.0 / M_PI;
}

} // namespace

GdiState::GdiState(QPainter &painter, const QRectF &frame, const QRectF &target, qreal devicePixelsPerMm)
    : m_painter(painter), m_base(painter.transform()),
      m_pixelsPerMm(devicePixelsPerMm > 0 && std::isfinite(devicePixelsPerMm) ? devicePixelsPerMm : 96.0 / 25.4)
{
    // A frame with zero width or height leaves the stretch as identity instead of dividing by
    // zero.
    if (frame.width() != 0 && frame.height() != 0) {
        m_deviceToTarget.translate(target.x(), target.y());
        // Example: frame (10,10,100,50) onto target (0,0,200,100) scales by 2 on both axes, so
        // (10,10) lands on (0,0) and (110,60) on (200,100).
        m_deviceToTarget.scale(target.width() / frame.width(), target.height() / frame.height());
        m_deviceToTarget.translate(-frame.x(), -frame.y());
    }
    // Without engine support for raster operations, image skips every code except plain copy.
    m_rasterOps = painter.paintEngine() && painter.paintEngine()->hasFeature(QPaintEngine::RasterOpModes);
    // Matched by the final restore in the destructor, so the clip and render hint set here end
    // with playback.
    m_painter.save();
    m_painter.setClipRect(target, Qt::IntersectClip);
    m_painter.setRenderHint(QPainter::Antialiasing, true);
    m_dc.pen = defaultPen();
    m_dc.brush = QBrush(Qt::white);
    m_dc.font = QFont(QStringLiteral("Liberation Sans"));
    applyTransform();
}

GdiState::~GdiState()
{
    // One painter restore per saved context, since save pushes both.
    for (std::size_t i = 0; i < m_saved.size(); ++i)
        m_painter.restore();
    m_painter.restore();
}

QTransform GdiState::logicalToDevice() const
{
    const Dc &dc = m_dc;
    qreal sx = 1;
    qreal sy = 1;
    switch (dc.mapMode) {
    case LoMetric:
        // Example: at 96 dpi (about 3.78 px per mm) one unit is about 0.378 px, and the negative y
        // scale makes logical y point up.
        sx = 0.1 * m_pixelsPerMm;
        sy = -sx;
        break;
    case HiMetric:
        sx = 0.01 * m_pixelsPerMm;
        sy = -sx;
        break;
    case LoEnglish:
        sx = 0.254 * m_pixelsPerMm;
        sy = -sx;
        break;
    case HiEnglish:
        sx = 0.0254 * m_pixelsPerMm;
        sy = -sx;
        break;
    case Twips:
        sx = 25.4 / 1440.0 * m_pixelsPerMm;
        sy = -sx;
        break;
    case Isotropic:
    case Anisotropic:
        if (dc.windowExt.width() != 0 && dc.windowExt.height() != 0) {
            sx = dc.viewportExt.width() / dc.windowExt.width();
            sy = dc.viewportExt.height() / dc.windowExt.height();
            if (dc.mapMode == Isotropic) {
                // Isotropic mode uses the smaller magnitude on both axes and keeps each sign;
                // viewport 200 by -100 over window 100 by 100 gives 2 and -1, then 1 and -1.
                const qreal s = std::min(std::abs(sx), std::abs(sy));
                sx = std::copysign(s, sx);
                sy = std::copysign(s, sy);
            }
        }
        break;
    default:
        break;
    }
    QTransform t;
    t.translate(dc.viewportOrg.x(), dc.viewportOrg.y());
    t.scale(sx, sy);
    t.translate(-dc.windowOrg.x(), -dc.windowOrg.y());
    return t;
}

void GdiState::applyTransform()
{
    // QTransform products apply their left factor first: world, then logical-to-device, then the
    // stretch, then the painter's own transform.
    const QTransform full = m_dc.world * logicalToDevice() * m_deviceToTarget * m_base;
    // A singular or non-finite result is not applied; the painter keeps its previous transform
    // while the context already holds the new values.
    if (full.isInvertible() && std::isfinite(full.m11()) && std::isfinite(full.m22()) && std::isfinite(full.dx()) &&
        std::isfinite(full.dy()) && std::isfinite(full.m12()) && std::isfinite(full.m21()))
        m_painter.setTransform(full);
}

void GdiState::setMapMode(int mode)
{
    // Modes outside the range from Text to Anisotropic are ignored.
    if (mode >= Text && mode <= Anisotropic) {
        m_dc.mapMode = mode;
        applyTransform();
    }
}

void GdiState::setWindowOrg(const QPointF &origin)
{
    m_dc.windowOrg = origin;
    applyTransform();
}

void GdiState::setWindowExt(const QSizeF &extent)
{
    // Zero extents are refused, so logicalToDevice never divides by a zero window extent.
    if (extent.width() == 0 || extent.height() == 0)
        return;
    m_dc.windowExt = extent;
    applyTransform();
}

void GdiState::setViewportOrg(const QPointF &origin)
{
    m_dc.viewportOrg = origin;
    applyTransform();
}

void GdiState::setViewportExt(const QSizeF &extent)
{
    if (extent.width() == 0 || extent.height() == 0)
        return;
    m_dc.viewportExt = extent;
    applyTransform();
}

void GdiState::setWorldTransform(const QTransform &transform)
{
    m_dc.world = transform;
    applyTransform();
}

void GdiState::modifyWorldTransform(const QTransform &transform, int mode)
{
    switch (mode) {
    // Mode 1 resets to identity, 2 applies the given transform before the current one, 3 after it,
    // and 4 replaces it; other modes change nothing.
    case 1:
        m_dc.world = QTransform();
        break;
    case 2:
        m_dc.world = transform * m_dc.world;
        break;
    case 3:
        m_dc.world = m_dc.world * transform;
        break;
    case 4:
        m_dc.world = transform;
        break;
    default:
        return;
    }
    applyTransform();
}

void GdiState::addObject(const GdiObject &object)
{
    // A new object takes the lowest slot emptied by deleteObject; once MaxObjects slots are in use
    // it is dropped.
    for (auto &slot : m_objects) {
        if (!slot) {
            slot = object;
            return;
        }
    }
    if (m_objects.size() < MaxObjects)
        m_objects.push_back(object);
}

void GdiState::setObject(quint32 index, const GdiObject &object)
{
    // The table grows with empty slots up to the given index.
    if (index >= MaxObjects)
        return;
    if (index >= m_objects.size())
        m_objects.resize(index + 1);
    m_objects[index] = object;
}

void GdiState::select(const GdiObject &object)
{
    switch (object.kind) {
    case GdiObject::Kind::Pen:
        m_dc.pen = object.pen;
        break;
    case GdiObject::Kind::Brush:
        m_dc.brush = object.brush;
        break;
    case GdiObject::Kind::Font:
        m_dc.font = object.font;
        m_dc.fontHeight = object.fontHeight;
        m_dc.escapement = object.escapement;
        break;
    case GdiObject::Kind::Other:
        break;
    }
}

void GdiState::selectObject(quint32 index)
{
    // An out-of-range or empty index leaves the context unchanged.
    if (index < m_objects.size() && m_objects[index])
        select(*m_objects[index]);
}

void GdiState::selectStockObject(quint32 stock)
{
    GdiObject object;
    switch (stock) {
    case 0:
        object.kind = GdiObject::Kind::Brush;
        object.brush = QBrush(Qt::white);
        break;
    case 1:
        object.kind = GdiObject::Kind::Brush;
        object.brush = QBrush(QColor(0xC0, 0xC0, 0xC0));
        break;
    case 2:
        object.kind = GdiObject::Kind::Brush;
        object.brush = QBrush(QColor(0x80, 0x80, 0x80));
        break;
    case 3:
        object.kind = GdiObject::Kind::Brush;
        object.brush = QBrush(QColor(0x40, 0x40, 0x40));
        break;
    case 4:
        object.kind = GdiObject::Kind::Brush;
        object.brush = QBrush(Qt::black);
        break;
    case 5:
        object.kind = GdiObject::Kind::Brush;
        object.brush = QBrush(Qt::NoBrush);
        break;
    case 6:
        object.kind = GdiObject::Kind::Pen;
        object.pen = defaultPen();
        object.pen.setColor(Qt::white);
        break;
    case 7:
        object.kind = GdiObject::Kind::Pen;
        object.pen = defaultPen();
        break;
    case 8:
        object.kind = GdiObject::Kind::Pen;
        object.pen = QPen(Qt::NoPen);
        break;
    case 10:
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
    case 16:
    case 17:
        object.kind = GdiObject::Kind::Font;
        object.font = QFont(QStringLiteral("Liberation Sans"));
        // The height is 12 units under logicalToDevice converted back to logical units, negative
        // as a character height for text. Example: HiMetric at 96 dpi has m22 of about -0.0378,
        // giving about -317 units.
        object.fontHeight = -12 / std::max<qreal>(1e-9, std::abs(logicalToDevice().m22()));
        break;
    default:
        return;
    }
    select(object);
}

void GdiState::deleteObject(quint32 index)
{
    if (index < m_objects.size())
        m_objects[index].reset();
}

void GdiState::save()
{
    if (m_saved.size() >= MaxSavedStates)
        return;
    m_saved.push_back(m_dc);
    m_painter.save();
}

void GdiState::restore(int which)
{
    const qint64 depth = qint64(m_saved.size());
    // A positive value names an absolute level counted from 1, a negative one counts back from the
    // top. Example: at depth 3, -1 keeps 2 contexts and 2 keeps 1; zero or a level outside the
    // stack is ignored.
    const qint64 keep = which > 0 ? qint64(which) - 1 : depth + which;
    if (which == 0 || keep < 0 || keep >= depth)
        return;
    while (qint64(m_saved.size()) > keep) {
        m_dc = m_saved.back();
        m_saved.pop_back();
        m_painter.restore();
    }
    // The popped context brings back its mapping inputs, so the transform is rebuilt.
    applyTransform();
}

void GdiState::paint(const QPainterPath &path, bool fill, bool stroke)
{
    m_painter.setPen(stroke ? m_dc.pen : QPen(Qt::NoPen));
    m_painter.setBrush(fill ? m_dc.brush : QBrush(Qt::NoBrush));
    m_painter.drawPath(path);
}

void GdiState::addToPathOrPaint(const QPainterPath &shape, bool fill)
{
    // Inside a path bracket shapes are collected rather than drawn, and the fill flag has no
    // effect.
    if (m_inPath)
        m_path.addPath(shape);
    else
        paint(shape, fill, true);
}

void GdiState::moveTo(const QPointF &point)
{
    m_dc.position = point;
    if (m_inPath)
        m_path.moveTo(point);
}

void GdiState::lineTo(const QPointF &point)
{
    if (m_inPath) {
        // A path begun by a line starts at the current position.
        if (m_path.elementCount() == 0)
            m_path.moveTo(m_dc.position);
        m_path.lineTo(point);
    } else {
        QPainterPath line(m_dc.position);
        line.lineTo(point);
        paint(line, false, true);
    }
    m_dc.position = point;
}

void GdiState::rectangle(const QRectF &rect)
{
    if (!finite(rect))
        return;
    QPainterPath shape;
    shape.addRect(normalised(rect));
    shape.setFillRule(m_dc.fillRule);
    addToPathOrPaint(shape, true);
}

void GdiState::roundRect(const QRectF &rect, const QSizeF &corner)
{
    if (!finite(rect))
        return;
    QPainterPath shape;
    // GDI gives the full width and height of the corner ellipse, while Qt takes radii, hence the
    // halving.
    shape.addRoundedRect(normalised(rect), std::abs(corner.width()) / 2, std::abs(corner.height()) / 2);
    addToPathOrPaint(shape, true);
}

void GdiState::ellipse(const QRectF &rect)
{
    if (!finite(rect))
        return;
    QPainterPath shape;
    shape.addEllipse(normalised(rect));
    addToPathOrPaint(shape, true);
}

void GdiState::arc(ArcKind kind, const QRectF &rect, const QPointF &start, const QPointF &end)
{
    if (!finite(rect))
        return;
    const QRectF box = normalised(rect);
    const qreal from = angleOf(box.center(), start);
    qreal span = angleOf(box.center(), end) - from;
    // The span is brought into (0, 360], so equal start and end points give a full circle; from 90
    // to 0 gives -90 + 360 = 270.
    while (span <= 0)
        span += 360;
    QPainterPath shape;
    // A pie begins at the centre and a chord at the arc's start, so closing adds the two radii or
    // the chord.
    if (kind == ArcKind::Pie)
        shape.moveTo(box.center());
    else
        shape.arcMoveTo(box, from);
    shape.arcTo(box, from, span);
    if (kind != ArcKind::Arc)
        shape.closeSubpath();
    addToPathOrPaint(shape, kind != ArcKind::Arc);
}

void GdiState::polygon(const QPolygonF &points)
{
    if (points.size() < 2)
        return;
    QPainterPath shape;
    shape.addPolygon(points);
    shape.closeSubpath();
    shape.setFillRule(m_dc.fillRule);
    addToPathOrPaint(shape, true);
}

void GdiState::polyline(const QPolygonF &points)
{
    if (points.size() < 2)
        return;
    QPainterPath shape;
    shape.addPolygon(points);
    addToPathOrPaint(shape, false);
}

void GdiState::polylineTo(const QPolygonF &points)
{
    for (const QPointF &point : points)
        lineTo(point);
}

void GdiState::polyBezier(const QPolygonF &points)
{
    if (points.isEmpty())
        return;
    // The first point only sets the start; the rest are taken in threes.
    m_dc.position = points.front();
    if (m_inPath)
        m_path.moveTo(points.front());
    polyBezierTo(points.mid(1));
}

void GdiState::polyBezierTo(const QPolygonF &points)
{
    QPainterPath curve(m_dc.position);
    // Leftover points that do not make a full triple are ignored; seven points give two curves and
    // drop the last.
    for (qsizetype i = 0; i + 2 < points.size(); i += 3) {
        curve.cubicTo(points[i], points[i + 1], points[i + 2]);
        m_dc.position = points[i + 2];
    }
    if (m_inPath) {
        if (m_path.elementCount() == 0)
            m_path.moveTo(curve.elementAt(0));
        // connectPath joins the curve to the path's last point instead of opening a new subpath.
        m_path.connectPath(curve);
    } else {
        paint(curve, false, true);
    }
}

void GdiState::polyPolygon(const std::vector<QPolygonF> &polygons)
{
    QPainterPath shape;
    shape.setFillRule(m_dc.fillRule);
    for (const QPolygonF &points : polygons) {
        if (points.size() < 2)
            continue;
        shape.addPolygon(points);
        shape.closeSubpath();
    }
    addToPathOrPaint(shape, true);
}

void GdiState::polyPolyline(const std::vector<QPolygonF> &polylines)
{
    QPainterPath shape;
    for (const QPolygonF &points : polylines) {
        if (points.size() >= 2)
            shape.addPolygon(points);
    }
    addToPathOrPaint(shape, false);
}

void GdiState::text(const QPointF &reference, const QString &string, const QRectF *opaqueRect)
{
    // Captured before the save and reset below, so logical points can still be mapped to device
    // pixels.
    const QTransform toDevice = m_painter.transform();
    if (opaqueRect && finite(*opaqueRect)) {
        m_painter.fillRect(normalised(*opaqueRect), m_dc.bkColor);
    }
    if (string.isEmpty())
        return;
    const bool updateCp = (m_dc.textAlign & TaUpdateCp) != 0;
    // With the update flag the current position is used and the reference point is ignored.
    const QPointF logicalPoint = updateCp ? m_dc.position : reference;

    // Text is laid out in device pixels, upright whatever the direction of the logical y axis.
    const qreal yScale = std::hypot(toDevice.m21(), toDevice.m22());
    const qreal xScale = std::hypot(toDevice.m11(), toDevice.m12());
    qreal pixels = std::abs(m_dc.fontHeight) * yScale;
    QFont font = m_dc.font;
    if (m_dc.fontHeight == 0)
        pixels = 12;
    // The negated comparison also rejects NaN.
    if (!(pixels >= 1) || pixels > MaxTextPixels)
        return;
    font.setPixelSize(100);
    if (m_dc.fontHeight > 0) {
        // A positive height is the height of the character cell, ascent plus descent.
        const QFontMetricsF reference100(font);
        // Example: if the font at 100 px has ascent 90 and descent 21, a cell height of 24 px
        // becomes 24 × 100 / 111, about 21.6, rounded to 22.
        pixels *= 100 / (reference100.ascent() + reference100.descent());
    }
    font.setPixelSize(std::max(1, int(std::lround(pixels))));
    const QFontMetricsF metrics(font);
    const qreal width = metrics.horizontalAdvance(string);

    qreal dx = 0;
    // The centre value includes the right bit, and baseline includes the bottom bit, so the full
    // masks are tested first.
    if ((m_dc.textAlign & TaCenter) == TaCenter)
        dx = -width / 2;
    else if (m_dc.textAlign & TaRight)
        dx = -width;
    // By default the reference point is the top of the text, so the baseline lies one ascent below
    // it.
    qreal dy = metrics.ascent();
    if ((m_dc.textAlign & TaBaseline) == TaBaseline)
        dy = 0;
    else if (m_dc.textAlign & TaBottom)
        dy = -metrics.descent();

    m_painter.save();
    // Identity keeps glyphs upright and in device pixels. The escapement is in tenths of a degree
    // counterclockwise, hence the negative rotation on a y-down device.
    m_painter.setTransform(QTransform());
    m_painter.translate(toDevice.map(logicalPoint));
    m_painter.rotate(-m_dc.escapement / 10.0);
    m_painter.setFont(font);
    const QRectF box(dx, dy - metrics.ascent(), width, metrics.height());
    // When an opaque rectangle was given, it has already filled the background.
    if (m_dc.opaqueBackground && !opaqueRect)
        m_painter.fillRect(box, m_dc.bkColor);
    m_painter.setPen(m_dc.textColor);
    m_painter.drawText(QPointF(dx, dy), string);
    m_painter.restore();

    // The width is converted back to logical x units; 50 px at an x scale of 2 advances the
    // position by 25.
    if (updateCp && xScale > 0)
        m_dc.position.rx() += width / xScale;
}

void GdiState::image(const QRectF &dest, const QImage &picture, const QRectF &source, quint32 rop)
{
    if (picture.isNull() || !finite(dest) || dest.isNull())
        return;
    QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver;
    switch (rop) {
    case RopSrcCopy:
        break;
    case RopSrcAnd:
        mode = QPainter::RasterOp_SourceAndDestination;
        break;
    case RopSrcPaint:
        mode = QPainter::RasterOp_SourceOrDestination;
        break;
    case RopSrcInvert:
        mode = QPainter::RasterOp_SourceXorDestination;
        break;
    default:
        return;
    }
    if (mode != QPainter::CompositionMode_SourceOver && !m_rasterOps)
        return;
    // A negative destination width or height mirrors the image, since the destination is drawn
    // normalised.
    const QImage shown = picture.mirrored(dest.width() < 0, dest.height() < 0);
    // An empty source rectangle means the whole image; any other is clipped to the image.
    QRectF from = source.isEmpty() ? QRectF(shown.rect()) : source.intersected(QRectF(shown.rect()));
    if (from.isEmpty())
        return;
    m_painter.save();
    m_painter.setCompositionMode(mode);
    m_painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    m_painter.drawImage(normalised(dest), shown, from);
    m_painter.restore();
}

void GdiState::intersectClip(const QRectF &rect)
{
    if (finite(rect))
        m_painter.setClipRect(normalised(rect), Qt::IntersectClip);
}

void GdiState::beginPath()
{
    // Starting a path discards any path still open.
    m_path = QPainterPath();
    m_inPath = true;
}

void GdiState::abortPath()
{
    m_path = QPainterPath();
    m_inPath = false;
}

void GdiState::closeFigure()
{
    if (m_inPath)
        m_path.closeSubpath();
}

void GdiState::fillPath()
{
    m_path.setFillRule(m_dc.fillRule);
    paint(m_path, true, false);
    // Ending the path returns later shapes to immediate drawing.
    abortPath();
}

void GdiState::strokePath()
{
    paint(m_path, false, true);
    abortPath();
}

void GdiState::strokeAndFillPath()
{
    m_path.setFillRule(m_dc.fillRule);
    paint(m_path, true, true);
    abortPath();
}

void GdiState::selectClipPath()
{
    // The clip is combined with the existing one under the painter's current transform.
    m_painter.setClipPath(m_path, Qt::IntersectClip);
    abortPath();
}

QPen penFromStyle(quint32 style, qreal width, const QColor &color)
{
    // The low four bits pick the line style, with 5 giving no pen; bits 0x0F00 pick the cap and
    // 0xF000 the join.
    if ((style & 0x0F) == 5)
        return QPen(Qt::NoPen);
    // A width of zero or less gives a cosmetic one-pixel pen.
    QPen pen(color, width <= 0 ? 0 : width);
    pen.setCosmetic(width <= 0);
    static const Qt::PenStyle styles[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine,
                                          Qt::DashDotDotLine};
    // Line styles 6 and above fall back to solid.
    pen.setStyle((style & 0x0F) < 5 ? styles[style & 0x0F] : Qt::SolidLine);
    switch (style & 0x0F00) {
    case 0x0100:
        pen.setCapStyle(Qt::SquareCap);
        break;
    case 0x0200:
        pen.setCapStyle(Qt::FlatCap);
        break;
    default:
        pen.setCapStyle(Qt::RoundCap);
        break;
    }
    switch (style & 0xF000) {
    case 0x1000:
        pen.setJoinStyle(Qt::BevelJoin);
        break;
    case 0x2000:
        pen.setJoinStyle(Qt::MiterJoin);
        break;
    default:
        pen.setJoinStyle(Qt::RoundJoin);
        break;
    }
    return pen;
}
