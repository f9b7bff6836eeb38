#pragma once

#include "distance.h"

#include <QPageLayout>

// The paper a report is laid out on and the margins the bands keep to. The paper size
// is given upright; landscape turns it.
struct PageSetup {
    Distance paperWidth = Distance::mm(215.9);
    Distance paperHeight = Distance::mm(279.4);
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    Distance marginTop = Distance::mm(10);
    Distance marginBottom = Distance::mm(10);
    Distance marginLeft = Distance::mm(10);
    Distance marginRight = Distance::mm(10);
    // A printer's calibration: everything printed moves by this much on the paper
    // (right and down when positive), page breaks unchanged.
    Distance shiftX;
    Distance shiftY;

    Distance pageWidth() const { return orientation == QPageLayout::Portrait ? paperWidth : paperHeight; }
    Distance pageHeight() const { return orientation == QPageLayout::Portrait ? paperHeight : paperWidth; }
};
