#include "tqrshape.h"

#include "bandcontext.h"

void TQRShape::layout(BandContext &context) const
{
    PlacedShape placed;
    placed.name = objectName();
    placed.kind = m_shape;
    placed.box = placedBox(context);
    placed.pen = m_penColor;
    placed.penWidth = m_penWidth;
    placed.fill = m_brushColor;
    context.items.append(placed);
}
