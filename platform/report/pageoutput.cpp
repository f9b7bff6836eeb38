/*
 * Turns a page size into a Qt page layout with no margins, upright or turned.
 */
#include "pageoutput.h"

#include "pagemodel.h"

QPageLayout pageLayoutOf(const PageModel &pages)
{
    return pageLayoutOf(pages.pageWidth, pages.pageHeight);
}

QPageLayout pageLayoutOf(Distance pageWidth, Distance pageHeight)
{
    // Square pages count as portrait; e.g. 86 × 54 mm gives a 54 × 86 mm page size turned to
    // landscape.
    const bool landscape = pageWidth > pageHeight;
    const Distance shortSide = landscape ? pageHeight : pageWidth;
    const Distance longSide = landscape ? pageWidth : pageHeight;
    // FuzzyMatch lets Qt match the size to a nearby standard page size.
    const QPageSize size(QSizeF(shortSide.mm(), longSide.mm()), QPageSize::Millimeter, QString(),
                         QPageSize::FuzzyMatch);
    return QPageLayout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(),
                       QPageLayout::Millimeter);
}
