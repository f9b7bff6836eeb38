#pragma once

#include "report/pagemodel.h"
#include "report/pageoutput.h"

#include <QPainter>
#include <QPdfWriter>
#include <QString>

#include "report/pagerenderer.h"

// The card sheet's PDF as the program wrote it with Qt's PDF writer before it had a
// writer of its own: the pages drawn by PageRenderer on a QPdfWriter at 1200 dpi, one
// after the other. The reference that the program's own PDF is compared with, in the
// tests by its pixels and in the benchmarks by its time, memory and bytes.
class QtPdfReference {
public:
    QtPdfReference(const QString &fileName, Distance pageWidth, Distance pageHeight, const QString &title)
        : m_writer(fileName)
    {
        m_writer.setResolution(1200);
        m_writer.setTitle(title);
        m_writer.setCreator(QStringLiteral("tolvex"));
        m_writer.setPageLayout(pageLayoutOf(pageWidth, pageHeight));
        m_painter.begin(&m_writer);
    }

    void addPage(const ReportPage &page)
    {
        if (m_pages++ > 0)
            m_writer.newPage();
        m_renderer.draw(m_painter, page);
    }

    void finish() { m_painter.end(); }

private:
    QPdfWriter m_writer;
    QPainter m_painter;
    PageRenderer m_renderer;
    int m_pages = 0;
};

inline void writeQtPdf(const PageModel &pages, const QString &fileName)
{
    QtPdfReference pdf(fileName, pages.pageWidth, pages.pageHeight, pages.title);
    for (const ReportPage &page : pages.pages)
        pdf.addPage(page);
    pdf.finish();
}
