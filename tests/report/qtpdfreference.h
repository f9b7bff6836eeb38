#pragma once

#include "report/pagemodel.h"
#include "report/pageoutput.h"

#include <QPainter>
#include <QPdfWriter>
#include <QString>

// The card sheet's PDF as the program wrote it with Qt's PDF writer before it had a
// writer of its own: the pages drawn by PageRenderer on a QPdfWriter at 1200 dpi. The
// reference that the program's own PDF is compared with.
inline void writeQtPdf(const PageModel &pages, const QString &fileName)
{
    QPdfWriter writer(fileName);
    writer.setResolution(1200);
    writer.setTitle(pages.title);
    writer.setCreator(QStringLiteral("tolvex"));
    writer.setPageLayout(pageLayoutOf(pages));
    QPainter painter(&writer);
    renderPages(writer, painter, pages, 1, int(pages.pages.size()));
    painter.end();
}
