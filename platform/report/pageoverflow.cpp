/*
 * Measures how far the ink of placed items reaches past a frame inset from the paper's edges, and
 * finds page regions that came out larger than their page. Each item kind yields an ink rectangle.
 * overflowOf takes the largest excess on each side over the items of a page, then over every page,
 * and PageSides::widest keeps the larger value per side. collectMisfits looks only at region pages
 * and merges repeats of a region into one entry.
 */
#include "pageoverflow.h"

#include "pagemodel.h"

namespace {

// Where an item leaves ink on the paper.
RectMm inkOf(const PlacedText &text)
{
    return text.box;
}

RectMm inkOf(const PlacedImage &image)
{
    // Drawing is clipped to the box, so the ink is the overlap of the box and the picture's
    // rectangle; where they do not meet, the width or height is zero.
    const Distance left = std::max(image.box.left, image.imageRect.left);
    const Distance top = std::max(image.box.top, image.imageRect.top);
    const Distance right = std::min(image.box.right(), image.imageRect.right());
    const Distance bottom = std::min(image.box.bottom(), image.imageRect.bottom());
    return {left, top, std::max(Distance(), right - left), std::max(Distance(), bottom - top)};
}

RectMm inkOf(const PlacedBars &bars)
{
    return bars.box;
}

// A line runs across the middle of its box and reaches half its width to either side
// (and, with round ends, past its ends); a rectangle's outline is centred on the box.
RectMm inkOf(const PlacedShape &shape)
{
    // Example: a horizontal line with a 0.5 mm pen, in a box at top 20 mm that is 10 mm tall,
    // gives ink from 24.75 mm that is 0.5 mm tall and reaches 0.25 mm past each end.
    const Distance half = shape.penWidth / 2.0;
    RectMm ink = shape.box;
    if (shape.kind == PlacedShape::HorizontalLine)
        ink = {shape.box.left, shape.box.top + shape.box.height / 2.0, shape.box.width, Distance()};
    else if (shape.kind == PlacedShape::VerticalLine)
        ink = {shape.box.left + shape.box.width / 2.0, shape.box.top, Distance(), shape.box.height};
    return {ink.left - half, ink.top - half, ink.width + shape.penWidth, ink.height + shape.penWidth};
}

} // namespace

PageSides overflowOf(const ReportPage &page, Distance pageWidth, Distance pageHeight, const PageSides &inset)
{
    const Distance right = pageWidth - inset.right;
    const Distance bottom = pageHeight - inset.bottom;
    PageSides past;
    for (const PlacedBand &band : page.bands) {
        for (const PlacedItem &item : band.items) {
            const RectMm ink = std::visit([](const auto &i) { return inkOf(i); }, item);
            // A side is positive only where the ink crosses the frame; a side kept inside gives a
            // negative value. Because past starts from default distances, such sides never lower
            // it.
            past =
                past.widest({inset.left - ink.left, inset.top - ink.top, ink.right() - right, ink.bottom() - bottom});
        }
    }
    return past;
}

PageSides overflowOf(const PageModel &pages, const PageSides &inset)
{
    PageSides past;
    for (const ReportPage &page : pages.pages)
        past = past.widest(overflowOf(page, pages.pageWidth, pages.pageHeight, inset));
    return past;
}

void collectMisfits(const ReportPage &page, Distance pageWidth, Distance pageHeight, QList<RegionMisfit> &misfits)
{
    if (page.region.isEmpty())
        return;
    for (const PlacedBand &band : page.bands) {
        // On a region page the band's box is the region's box, so a band that fits the page both
        // ways is no misfit.
        if (band.box.width <= pageWidth && band.box.height <= pageHeight)
            continue;
        // A region already met on an earlier page is widened to its largest size rather than added
        // twice.
        const auto known = std::find_if(misfits.begin(), misfits.end(),
                                        [&page](const RegionMisfit &m) { return m.region == page.region; });
        if (known == misfits.end()) {
            misfits.append({page.region, band.box.width, band.box.height});
        } else {
            known->width = std::max(known->width, band.box.width);
            known->height = std::max(known->height, band.box.height);
        }
    }
}

QList<RegionMisfit> misfitsOf(const PageModel &pages)
{
    QList<RegionMisfit> misfits;
    for (const ReportPage &page : pages.pages)
        collectMisfits(page, pages.pageWidth, pages.pageHeight, misfits);
    return misfits;
}
