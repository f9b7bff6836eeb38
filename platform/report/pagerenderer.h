#pragma once

#include "pagemodel.h"

class QPainter;

// Draws pages of the page model with a painter, at the resolution of the painter's
// device, the device's origin being the paper's top-left corner. The one renderer of
// the preview, the printer and PDF files.
class PageRenderer {
public:
    // Lengths and font sizes follow the device's logical resolution.
    static void render(QPainter &painter, const ReportPage &page);
};
