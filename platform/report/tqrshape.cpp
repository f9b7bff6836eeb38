/*
 * Turns the shape's kind, colours and pen into one PlacedShape, boxed by the band context,
 * appended to the context's items.
 */
#include "tqrshape.h"

#include "bandcontext.h"

void TQRShape::setPenWidth(double units, double unitsPerInch)
{
    m_penWidth = Distance::pixels(units, unitsPerInch);
    // A width of exactly one unit or less keeps square ends; 1.5 units gets round ones.
    m_roundEnds = units > 1;
}

void TQRShape::layout(BandContext &context) const
{
    PlacedShape placed;
    placed.name = objectName();
    placed.kind = m_shape;
    placed.box = placedBox(context);
    placed.pen = m_penColor;
    placed.penWidth = m_penWidth;
    placed.roundEnds = m_roundEnds;
    placed.fill = m_brushColor;
    context.items.append(placed);
}
