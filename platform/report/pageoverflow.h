#pragma once

#include "distance.h"

#include <QList>
#include <QString>
#include <algorithm>

struct PageModel;
struct ReportPage;

// One length for each side of the paper.
struct PageSides {
    Distance left, top, right, bottom;

    bool any() const { return left > Distance() || top > Distance() || right > Distance() || bottom > Distance(); }
    // The larger of the two on each side.
    PageSides widest(const PageSides &o) const
    {
        return {std::max(left, o.left), std::max(top, o.top), std::max(right, o.right), std::max(bottom, o.bottom)};
    }
    constexpr bool operator==(const PageSides &) const = default;
};

// How far what the page prints (texts with their backgrounds, pictures, lines with their
// width) reaches past a frame on the paper, on each side; zero on a side it keeps to. The
// frame is the paper moved in by 'inset' on each side: none for the paper's own edges, a
// printer's unprintable margins for what that printer can put on paper.
PageSides overflowOf(const ReportPage &page, Distance pageWidth, Distance pageHeight, const PageSides &inset = {});
// The same over every page of the model.
PageSides overflowOf(const PageModel &pages, const PageSides &inset = {});

// A page region (ReportPage::region) that was laid out larger than its page, and the
// largest size it had.
struct RegionMisfit {
    QString region;
    Distance width;
    Distance height;
    bool operator==(const RegionMisfit &) const = default;
};

// Adds the regions on the page that are wider or taller than the page to 'misfits',
// keeping each region once with the largest width and height it was laid out with.
void collectMisfits(const ReportPage &page, Distance pageWidth, Distance pageHeight, QList<RegionMisfit> &misfits);
// The same over every page of the model.
QList<RegionMisfit> misfitsOf(const PageModel &pages);
