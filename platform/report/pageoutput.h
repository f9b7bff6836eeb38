#pragma once

#include "distance.h"

#include <QPageLayout>
#include <functional>

class QPagedPaintDevice;
class QPainter;
struct PageModel;

// The paper of the pages as a page layout without margins, upright or turned as the
// pages are, for any paged device (printer, PDF writer, the preview's pages).
QPageLayout pageLayoutOf(const PageModel &pages);
QPageLayout pageLayoutOf(Distance pageWidth, Distance pageHeight);

// How a run of pages onto a device ended.
struct PageRun {
    int refusedPage = 0;  // the page the device would not start (no new page), or 0
    bool stopped = false; // the caller's check before a page said to stop
    bool complete() const { return refusedPage == 0 && !stopped; }
};

// Renders the pages first..last (counted from 1) of the model with a painter that is
// active on the device, one device page each. 'beforePage', when given, runs before
// each page with its number and stops the run by returning false.
PageRun renderPages(QPagedPaintDevice &device, QPainter &painter, const PageModel &pages, int first, int last,
                    const std::function<bool(int page)> &beforePage = {});
