#pragma once

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>
#include <QTransform>

#include <optional>
#include <vector>

class QPainter;

// A pen as both metafile kinds describe one: the style's low bits give the dash
// pattern (5: no pen), the next ones the line caps and joins; a width of 0 or less is
// one device pixel.
QPen penFromStyle(quint32 style, qreal width, const QColor &color);

// One entry of a metafile's object table: a pen, a brush or a font as the metafile
// created it. Sizes are in logical units of the metafile.
struct GdiObject {
    enum class Kind { Pen, Brush, Font, Other };
    Kind kind = Kind::Other;
    QPen pen;
    QBrush brush;
    QFont font;
    qreal fontHeight = 0; // negative: character height; positive: cell height
    qreal escapement = 0; // tenths of a degree, counter-clockwise
};

// The drawing state a metafile's records work on, as a Windows device context holds it
// (selected objects, colours, modes, the current position, the logical-to-device
// mapping, saved states, an open path), and drawing onto a QPainter through it.
// Metafile coordinates are logical; 'frame' is the picture's rectangle in device units,
// and it is mapped onto 'target' in the painter's coordinates. Every record value is
// taken as it comes: nothing here trusts a count or a size from the file.
class GdiState {
public:
    enum MapMode { Text = 1, LoMetric, HiMetric, LoEnglish, HiEnglish, Twips, Isotropic, Anisotropic };

    // 'devicePixelsPerMm' gives the size of the metric and English map modes' units.
    GdiState(QPainter &painter, const QRectF &frame, const QRectF &target, qreal devicePixelsPerMm);
    ~GdiState();
    GdiState(const GdiState &) = delete;
    GdiState &operator=(const GdiState &) = delete;

    // Mapping from logical to device units.
    void setMapMode(int mode);
    void setWindowOrg(const QPointF &origin);
    void setWindowExt(const QSizeF &extent);
    void setViewportOrg(const QPointF &origin);
    void setViewportExt(const QSizeF &extent);
    void setWorldTransform(const QTransform &transform);
    // mode 1: reset to identity, 2: apply before the current one, 3: after it, 4: replace.
    void modifyWorldTransform(const QTransform &transform, int mode);

    // Attributes.
    void setTextColor(const QColor &color) { m_dc.textColor = color; }
    void setBkColor(const QColor &color) { m_dc.bkColor = color; }
    void setBkMode(int mode) { m_dc.opaqueBackground = (mode == 2); }
    void setTextAlign(quint32 align) { m_dc.textAlign = align; }
    void setPolyFillMode(int mode) { m_dc.fillRule = mode == 2 ? Qt::WindingFill : Qt::OddEvenFill; }

    // Object table. A WMF puts each new object into the lowest free slot; an EMF names it.
    void addObject(const GdiObject &object);
    void setObject(quint32 index, const GdiObject &object);
    void selectObject(quint32 index);
    void selectStockObject(quint32 stock);
    void deleteObject(quint32 index);

    // Saved states: restore(-n) goes back n states, restore(n) to the n-th saved one.
    void save();
    void restore(int which);

    // Drawing, in logical coordinates. Shapes are outlined with the selected pen and
    // filled with the selected brush; inside a path bracket they add to the path.
    void moveTo(const QPointF &point);
    void lineTo(const QPointF &point);
    void rectangle(const QRectF &rect);
    void roundRect(const QRectF &rect, const QSizeF &corner);
    void ellipse(const QRectF &rect);
    enum class ArcKind { Arc, Pie, Chord };
    void arc(ArcKind kind, const QRectF &rect, const QPointF &start, const QPointF &end);
    void polygon(const QPolygonF &points);
    void polyline(const QPolygonF &points);
    void polylineTo(const QPolygonF &points);
    void polyBezier(const QPolygonF &points);
    void polyBezierTo(const QPolygonF &points);
    void polyPolygon(const std::vector<QPolygonF> &polygons);
    void polyPolyline(const std::vector<QPolygonF> &polylines);
    void text(const QPointF &reference, const QString &text, const QRectF *opaqueRect);
    // 'source' is in the image's pixels; 'rop' a ternary raster operation.
    void image(const QRectF &dest, const QImage &image, const QRectF &source, quint32 rop);
    void intersectClip(const QRectF &rect);

    // Paths.
    void beginPath();
    void endPath() { m_inPath = false; }
    void abortPath();
    void closeFigure();
    void fillPath();
    void strokePath();
    void strokeAndFillPath();
    void selectClipPath();

private:
    struct Dc {
        QPen pen;
        QBrush brush;
        QFont font;
        qreal fontHeight = 0;
        qreal escapement = 0;
        QColor textColor = Qt::black;
        QColor bkColor = Qt::white;
        bool opaqueBackground = true;
        quint32 textAlign = 0;
        Qt::FillRule fillRule = Qt::OddEvenFill;
        QPointF position;
        int mapMode = Text;
        QPointF windowOrg;
        QSizeF windowExt{1, 1};
        QPointF viewportOrg;
        QSizeF viewportExt{1, 1};
        QTransform world;
    };

    void applyTransform();
    QTransform logicalToDevice() const;
    void paint(const QPainterPath &path, bool fill, bool stroke);
    void addToPathOrPaint(const QPainterPath &shape, bool fill);
    void select(const GdiObject &object);

    QPainter &m_painter;
    QTransform m_base;
    QTransform m_deviceToTarget;
    qreal m_pixelsPerMm;
    Dc m_dc;
    std::vector<Dc> m_saved;
    std::vector<std::optional<GdiObject>> m_objects;
    QPainterPath m_path;
    bool m_inPath = false;
    bool m_rasterOps = false;
};
