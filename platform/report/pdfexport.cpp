#include "pdfexport.h"

#include "base/exception.h"
#include "pagemodel.h"
#include "pageoutput.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPdfWriter>

void writePdf(const PageModel &pages, const QString &fileName)
{
    QPdfWriter writer(fileName);
    writer.setResolution(1200);
    writer.setTitle(pages.title);
    writer.setCreator(QStringLiteral("tolvex"));
    writer.setPageLayout(pageLayoutOf(pages));

    QPainter painter;
    if (!painter.begin(&writer))
        throw EReportError(QCoreApplication::translate("TQuickRep", "Cannot create file %1").arg(fileName));
    const PageRun run = renderPages(writer, painter, pages, 1, int(pages.pages.size()));
    if (!painter.end() || !run.complete())
        throw EReportError(QCoreApplication::translate("TQuickRep", "Cannot write file %1").arg(fileName));
}
