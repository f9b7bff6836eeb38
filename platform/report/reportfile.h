#pragma once

#include "pagemodel.h"

#include <QString>
#include <memory>

// A saved report: the laid-out pages with their pictures embedded, to be shown and
// printed later exactly as they were.
class ReportFile {
public:
    // Throws EReportError when the file cannot be written.
    static void save(const PageModel &pages, const QString &fileName);
    // Throws EFOpenError when the file cannot be opened, EReportError when it is not a
    // report file or is damaged.
    static std::shared_ptr<PageModel> load(const QString &fileName);
};
