#pragma once

#include <QString>

struct PageModel;

// Writes the pages as a vector PDF at true size (text as text, lines as lines).
// Throws EReportError when the file cannot be written.
void writePdf(const PageModel &pages, const QString &fileName, const QString &title = QString());
