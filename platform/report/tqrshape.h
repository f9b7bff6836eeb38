#pragma once

#include "distance.h"
#include "pagemodel.h"
#include "tqrprintable.h"

#include <QColor>

// A line across the middle of the box (horizontal or vertical) or the box's outline,
// filled.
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
    void setPenWidth(Distance width) { m_penWidth = width; }
    QColor brushColor() const { return m_brushColor; }
    void setBrushColor(const QColor &color) { m_brushColor = color; }

    void layout(BandContext &context) const override;

private:
    Kind m_shape = PlacedShape::Rectangle;
    QColor m_penColor = Qt::black;
    Distance m_penWidth = Distance::pixels(1, 96);
    QColor m_brushColor = Qt::white;
};
