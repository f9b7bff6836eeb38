#pragma once

#include <QString>

struct PageModel;

// Writes the pages as a vector PDF at true size (text as text, lines as lines), titled
// with the pages' title. Throws EReportError when the file cannot be written.
void writePdf(const PageModel &pages, const QString &fileName);
