/*
 * Base of band elements. placedBox shifts an element's design box by the band origin held in the
 * context.
 */
#include "tqrprintable.h"

#include "bandcontext.h"

TQRPrintable::TQRPrintable(QObject *parent) : QObject(parent)
{}

RectMm TQRPrintable::placedBox(const BandContext &context) const
{
    return m_box.translated(context.originLeft, context.originTop);
}
