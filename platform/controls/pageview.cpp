/*
 * Lays the model's pages in a column on the viewport, each place computed from the page size at
 * the zoom, and paints only the pages the dirty rectangle crosses. Each page is drawn once into a
 * picture kept in a cost-limited cache, which a new zoom or new pages clear. The fitting modes
 * recompute the zoom on each resize. Every change that moves the view ends in noteCurrentPage,
 * which emits only when the middle page differs from the last one emitted.
 */
#include "pageview.h"

#include "base/exception.h"
#include "base/exceptionguard.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace {

// Room around and between the pages, in pixels.
constexpr int Margin = 12;
constexpr int Spacing = 12;
constexpr int ShadowOffset = 3;
// The pictures of this many pages are kept, however large the zoom.
constexpr int KeptPages = 6;

} // namespace

PageView::PageView(QWidget *parent) : QAbstractScrollArea(parent)
{
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFocusPolicy(Qt::StrongFocus);
    // The pages paint every pixel they cover; the desk shows between them.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
}

PageView::~PageView() = default;

void PageView::setPages(std::shared_ptr<const PageModel> pages)
{
    m_pages = std::move(pages);
    // The count is kept apart from the model so pagesAdded can tell which pages are new.
    m_pageCount = m_pages ? int(m_pages->pages.size()) : 0;
    m_pictures.clear();
    m_renderer = PageRenderer();
    applyZoomMode();
    updateScrollRange();
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    viewport()->update();
    noteCurrentPage();
}

void PageView::pagesAdded()
{
    const int count = m_pages ? int(m_pages->pages.size()) : 0;
    if (count == m_pageCount)
        return;
    const int before = m_pageCount;
    m_pageCount = count;
    updateScrollRange();
    // Only a new page that is in sight needs painting.
    const QRect sight(QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value()), viewport()->size());
    if (before < count && pageRect(before).intersects(sight))
        viewport()->update();
    noteCurrentPage();
}

QSize PageView::pageSize() const
{
    if (!m_pages)
        return {};
    return QSize(std::max(1, int(std::lround(m_pages->pageWidth.toPixels(logicalDpiX() * m_zoom)))),
                 std::max(1, int(std::lround(m_pages->pageHeight.toPixels(logicalDpiY() * m_zoom)))));
}

QRect PageView::pageRect(int index) const
{
    const QSize size = pageSize();
    // A page narrower than the viewport is centred; a wider one starts at the margin and the
    // horizontal scroll bar reaches the rest.
    const int x = std::max(Margin, (viewport()->width() - size.width()) / 2);
    return QRect(QPoint(x, Margin + index * (size.height() + Spacing)), size);
}

int PageView::currentPage() const
{
    if (m_pageCount == 0)
        return 0;
    const int middle = verticalScrollBar()->value() + viewport()->height() / 2;
    // Example: pages 1000 high, a scroll value of 1500 and a viewport 600 high put the middle at
    // 1800, and (1800 - 12) / 1012 gives index 1, page 2; max(1, …) keeps the divisor above zero.
    const int index = (middle - Margin) / std::max(1, pageSize().height() + Spacing);
    return std::clamp(index, 0, m_pageCount - 1) + 1;
}

void PageView::setCurrentPage(int page)
{
    if (m_pageCount == 0)
        return;
    const int index = std::clamp(page, 1, m_pageCount) - 1;
    verticalScrollBar()->setValue(pageRect(index).top() - Margin);
    noteCurrentPage();
}

void PageView::setZoomFactor(double factor)
{
    rezoom(CustomZoom, factor);
}

void PageView::fitInView()
{
    rezoom(FitInView, m_zoom);
}

void PageView::fitToWidth()
{
    rezoom(FitToWidth, m_zoom);
}

// The zoom of the mode (the factor given for the custom zoom), the current page kept.
void PageView::rezoom(ZoomMode mode, double factor)
{
    // Read before the zoom changes, as currentPage depends on the page size.
    const int page = currentPage();
    m_mode = mode;
    if (mode == CustomZoom)
        setZoom(std::clamp(factor, 0.05, 8.0));
    else
        applyZoomMode();
    updateScrollRange();
    setCurrentPage(page);
    viewport()->update();
}

void PageView::setZoom(double zoom)
{
    // A zoom equal within 1e-9 keeps the drawn pictures.
    if (std::abs(zoom - m_zoom) < 1e-9)
        return;
    m_zoom = zoom;
    m_pictures.clear();
    m_renderer = PageRenderer();
}

void PageView::applyZoomMode()
{
    if (!m_pages || m_mode == CustomZoom)
        return;
    const double width = m_pages->pageWidth.toPixels(logicalDpiX());
    const double height = m_pages->pageHeight.toPixels(logicalDpiY());
    if (width <= 0 || height <= 0)
        return;
    // Example: a viewport 824 wide and a page 800 wide at zoom 1 give across = (824 - 24) / 800 =
    // 1.0; fit in view takes the smaller of across and down so the whole page shows.
    const double across = (viewport()->width() - 2 * Margin) / width;
    const double down = (viewport()->height() - 2 * Margin) / height;
    setZoom(std::max(0.05, m_mode == FitToWidth ? across : std::min(across, down)));
}

void PageView::updateScrollRange()
{
    const QSize size = pageSize();
    // Example: three pages 1000 high give 12 + 3 × 1000 + 2 × 12 + 12 = 3048.
    const int contentHeight =
        m_pageCount == 0 ? 0 : 2 * Margin + m_pageCount * size.height() + (m_pageCount - 1) * Spacing;
    const int contentWidth = m_pageCount == 0 ? 0 : 2 * Margin + size.width();
    verticalScrollBar()->setRange(0, std::max(0, contentHeight - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setSingleStep(std::max(1, size.height() / 20));
    horizontalScrollBar()->setRange(0, std::max(0, contentWidth - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    horizontalScrollBar()->setSingleStep(std::max(1, size.width() / 20));
}

// The page drawn at the zoom for this screen's pixels: at a whole resolution at least as
// fine as the screen's (the drawing follows the device's resolution), then brought to
// the size on screen.
const QImage &PageView::pagePicture(int index)
{
    if (const QImage *kept = m_pictures.object(index))
        return *kept;
    const double ratio = devicePixelRatioF();
    const QSize onScreen = pageSize() * ratio;
    // Example: 96 dpi, zoom 0.7 and a ratio of 1.5 give 100.8, rounded up to 101 dpi; the page
    // drawn at 101 dpi is then scaled to its size on screen.
    const int dpiX = int(std::ceil(logicalDpiX() * m_zoom * ratio));
    const int dpiY = int(std::ceil(logicalDpiY() * m_zoom * ratio));
    QImage drawn(std::max(1, int(std::lround(m_pages->pageWidth.toPixels(dpiX)))),
                 std::max(1, int(std::lround(m_pages->pageHeight.toPixels(dpiY)))), QImage::Format_RGB32);
    drawn.setDotsPerMeterX(int(std::lround(dpiX / 0.0254)));
    drawn.setDotsPerMeterY(int(std::lround(dpiY / 0.0254)));
    drawn.fill(Qt::white);
    {
        QPainter painter(&drawn);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
        m_renderer.draw(painter, m_pages->pages.at(index));
    }
    // The scaled copy is made only when rounding left the two sizes apart.
    auto *picture = new QImage(
        drawn.size() == onScreen ? drawn : drawn.scaled(onScreen, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    picture->setDevicePixelRatio(ratio);
    // The cost is the page's pixels in units of 1024, and the limit is set again to six such costs
    // on each insert, so six pages fit whatever their size at this zoom.
    const int cost = std::max(1, int(qint64(onScreen.width()) * onScreen.height() / 1024));
    m_pictures.setMaxCost(cost * KeptPages);
    m_pictures.insert(index, picture, cost);
    return *m_pictures.object(index);
}

void PageView::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    // The viewport is marked opaque, so the whole dirty rectangle gets the desk colour first.
    painter.fillRect(event->rect(), palette().color(QPalette::Dark));
    if (m_pageCount == 0)
        return;
    const QPoint offset(horizontalScrollBar()->value(), verticalScrollBar()->value());
    const QRect sight = event->rect().translated(offset);
    const int step = pageSize().height() + Spacing;
    // The dirty rectangle's top and bottom are divided by the page step, as in currentPage, and
    // clamped to the pages there are.
    const int first = std::clamp((sight.top() - Margin) / step, 0, m_pageCount - 1);
    const int last = std::clamp((sight.bottom() - Margin) / step, 0, m_pageCount - 1);
    // No exception may leave a paint event, and no message box may be shown inside one:
    // a failure goes to the reporter once the painting is over.
    try {
        for (int index = first; index <= last; ++index) {
            const QRect page = pageRect(index).translated(-offset);
            // The shadow is filled first and the page drawn over it, so only a strip ShadowOffset
            // wide shows below and to the right.
            painter.fillRect(page.translated(ShadowOffset, ShadowOffset), palette().color(QPalette::Shadow));
            painter.drawImage(page, pagePicture(index));
        }
    } catch (const Exception &failure) {
        const QString message = failure.message();
        // Queued with the view as context: the report runs after the paint event returns, and not
        // at all if the view is gone by then.
        QMetaObject::invokeMethod(
            this, [message] { ExceptionGuard::report(Exception(message)); }, Qt::QueuedConnection);
    }
}

void PageView::resizeEvent(QResizeEvent *event)
{
    const int page = currentPage();
    QAbstractScrollArea::resizeEvent(event);
    applyZoomMode();
    updateScrollRange();
    // A custom zoom is unchanged by a resize, so the pages keep their heights and the scroll value
    // is left as it is.
    if (m_mode != CustomZoom)
        setCurrentPage(page);
    viewport()->update();
}

void PageView::scrollContentsBy(int, int)
{
    viewport()->update();
    noteCurrentPage();
}

void PageView::noteCurrentPage()
{
    const int page = currentPage();
    if (page == m_lastCurrent)
        return;
    m_lastCurrent = page;
    emit currentPageChanged(page);
}
