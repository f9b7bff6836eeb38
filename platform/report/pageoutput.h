#pragma once

#include "distance.h"

#include <QPageLayout>

struct PageModel;

// The paper of the pages as a page layout without margins, upright or turned as the
// pages are, for any paged device (printer, PDF writer, the preview's pages).
QPageLayout pageLayoutOf(const PageModel &pages);
QPageLayout pageLayoutOf(Distance pageWidth, Distance pageHeight);
