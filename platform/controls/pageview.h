#pragma once

#include "report/pagemodel.h"
#include "report/pagerenderer.h"

#include <QAbstractScrollArea>
#include <QCache>
#include <QImage>
#include <memory>

// The pages of a report on screen, one under the other on a grey desk, each drawn from
// the page model when it comes into sight: a page that is never looked at is never
// drawn, so pages can be added while they are being laid out at the cost of a scroll
// range. The pages in sight are kept as pictures at the zoom of the moment.
class PageView : public QAbstractScrollArea {
    Q_OBJECT
public:
    enum ZoomMode { FitInView, FitToWidth, CustomZoom };

    explicit PageView(QWidget *parent = nullptr);
    ~PageView() override;

    // Shows these pages from the first one; nullptr shows none.
    void setPages(std::shared_ptr<const PageModel> pages);
    // The model has more pages than when last looked at.
    void pagesAdded();

    int pageCount() const { return m_pageCount; }
    // The page in the middle of the view (counted from 1), 0 when there is none.
    int currentPage() const;
    // Scrolls the page's top to the top of the view.
    void setCurrentPage(int page);

    ZoomMode zoomMode() const { return m_mode; }
    // 1.0 shows the paper at its true size.
    double zoomFactor() const { return m_zoom; }
    void setZoomFactor(double factor); // and the custom zoom mode
    void fitInView();
    void fitToWidth();

signals:
    void currentPageChanged(int page);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    // Size of one page on screen, in pixels, at the zoom.
    QSize pageSize() const;
    // Where page 'index' (from 0) lies in the view's contents.
    QRect pageRect(int index) const;
    void rezoom(ZoomMode mode, double factor);
    // The zoom that the fitting modes give for the view's size.
    void applyZoomMode();
    // A new zoom draws the pages anew.
    void setZoom(double zoom);
    void updateScrollRange();
    const QImage &pagePicture(int index);
    void noteCurrentPage();

    std::shared_ptr<const PageModel> m_pages;
    int m_pageCount = 0;
    ZoomMode m_mode = FitInView;
    double m_zoom = 1.0;
    int m_lastCurrent = 0;
    PageRenderer m_renderer;
    QCache<int, QImage> m_pictures;
};
