#pragma once

#include "distance.h"
#include "pagemodel.h"
#include "tqrprintable.h"

#include <QColor>

// A line across the middle of the box (horizontal or vertical) or the box's outline,
// filled. The pen's width is given in units of the device the layout was drawn for; a
// line of a pen wider than one unit ends in a half circle beyond its end points, as
// wide pens did there, so that two lines meeting at a corner close it.
class TQRShape : public TQRPrintable {
    Q_OBJECT
public:
    using Kind = PlacedShape::Kind;
    using TQRPrintable::TQRPrintable;

    Kind shape() const { return m_shape; }
    void setShape(Kind kind) { m_shape = kind; }
    QColor penColor() const { return m_penColor; }
    void setPenColor(const QColor &color) { m_penColor = color; }
    Distance penWidth() const { return m_penWidth; }
    // 'units' of the device at 'unitsPerInch'.
    void setPenWidth(double units, double unitsPerInch);
    bool roundEnds() const { return m_roundEnds; }
    QColor brushColor() const { return m_brushColor; }
    void setBrushColor(const QColor &color) { m_brushColor = color; }

    void layout(BandContext &context) const override;

private:
    Kind m_shape = PlacedShape::Rectangle;
    QColor m_penColor = Qt::black;
    Distance m_penWidth = Distance::pixels(1, 96);
    bool m_roundEnds = false;
    QColor m_brushColor = Qt::white;
};
