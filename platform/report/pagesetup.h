#pragma once

#include "distance.h"
#include "rectmm.h"

#include <QList>
#include <QPageLayout>
#include <QString>

// A part of the band that prints on a page of its own, such as one side of a card: its
// area in the band, from the band's top-left corner. An element belongs to the region
// whose area holds its box's top-left corner.
struct PageRegion {
    QString name; // carried by its pages (ReportPage::region)
    RectMm area;
    // The region ends on the right at the right edge of the rightmost element printed in
    // it (texts as wide as they are laid out), not at the area's: the area reaches as
    // far right as elements may start.
    bool toRightmostElement = false;
    bool printed = true;
};

// The paper a report is laid out on and the margins the bands keep to. The paper size
// is given upright; landscape turns it.
struct PageSetup {
    Distance paperWidth = Distance::mm(215.9);
    Distance paperHeight = Distance::mm(279.4);
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    Distance marginTop = Distance::mm(10);
    Distance marginBottom = Distance::mm(10);
    Distance marginLeft = Distance::mm(10);
    Distance marginRight = Distance::mm(10);
    // A printer's calibration: everything printed moves by this much on the paper
    // (right and down when positive), page breaks unchanged.
    Distance shiftX;
    Distance shiftY;
    // The name printers know the paper by ("CR80"); a printer's paper of that name is
    // taken before one that only has its size. Empty: the size alone.
    QString paperName;
    // Without regions the bands follow each other down the pages. With regions every
    // printing of the band gives one page for each printed region, in their order, and
    // the margins do not apply: the region's elements keep their size and their places
    // relative to the region, the region centred across the page. The first region is
    // centred down the page too, its height grown as the band grows; the others keep the
    // band's top at the same height, so that the pages of a record print back to back.
    // A region larger than the page starts at the page's left or top edge instead, and
    // what lies past the page is cut off.
    QList<PageRegion> regions;

    Distance pageWidth() const { return orientation == QPageLayout::Portrait ? paperWidth : paperHeight; }
    Distance pageHeight() const { return orientation == QPageLayout::Portrait ? paperHeight : paperWidth; }
    // The pages each record gives: one per printed region, none without regions (the
    // records then share pages).
    int pagesPerRecord() const
    {
        int pages = 0;
        for (const PageRegion &region : regions)
            pages += region.printed ? 1 : 0;
        return pages;
    }
};
