#include "pageoutput.h"

#include "pagemodel.h"
#include "pagerenderer.h"

#include <QPagedPaintDevice>
#include <QPainter>

QPageLayout pageLayoutOf(const PageModel &pages)
{
    return pageLayoutOf(pages.pageWidth, pages.pageHeight);
}

QPageLayout pageLayoutOf(Distance pageWidth, Distance pageHeight)
{
    const bool landscape = pageWidth > pageHeight;
    const Distance shortSide = landscape ? pageHeight : pageWidth;
    const Distance longSide = landscape ? pageWidth : pageHeight;
    const QPageSize size(QSizeF(shortSide.mm(), longSide.mm()), QPageSize::Millimeter, QString(),
                         QPageSize::FuzzyMatch);
    return QPageLayout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(),
                       QPageLayout::Millimeter);
}

PageRun renderPages(QPagedPaintDevice &device, QPainter &painter, const PageModel &pages, int first, int last,
                    const std::function<bool(int page)> &beforePage)
{
    PageRun run;
    PageRenderer renderer;
    for (int page = first; page <= last; ++page) {
        if (beforePage && !beforePage(page)) {
            run.stopped = true;
            break;
        }
        if (page > first && !device.newPage()) {
            run.refusedPage = page;
            break;
        }
        renderer.draw(painter, pages.pages.at(page - 1));
    }
    return run;
}
