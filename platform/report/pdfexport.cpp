#include "pdfexport.h"

#include "base/exception.h"
#include "pagemodel.h"
#include "pagerenderer.h"

#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

void writePdf(const PageModel &pages, const QString &fileName, const QString &title)
{
    QPdfWriter writer(fileName);
    writer.setResolution(1200);
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("tolvex"));
    const bool landscape = pages.pageWidth > pages.pageHeight;
    const double shortSide = landscape ? pages.pageHeight.mm() : pages.pageWidth.mm();
    const double longSide = landscape ? pages.pageWidth.mm() : pages.pageHeight.mm();
    writer.setPageLayout(QPageLayout(QPageSize(QSizeF(shortSide, longSide), QPageSize::Millimeter, QString(),
                                               QPageSize::FuzzyMatch),
                                     landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(),
                                     QPageLayout::Millimeter));

    QPainter painter;
    if (!painter.begin(&writer))
        throw EReportError(QStringLiteral("Cannot create file %1").arg(fileName));
    for (qsizetype i = 0; i < pages.pages.size(); ++i) {
        if (i > 0 && !writer.newPage()) {
            painter.end();
            throw EReportError(QStringLiteral("Cannot write file %1").arg(fileName));
        }
        PageRenderer::render(painter, pages.pages.at(i));
    }
    if (!painter.end())
        throw EReportError(QStringLiteral("Cannot write file %1").arg(fileName));
}
