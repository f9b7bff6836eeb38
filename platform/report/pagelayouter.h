#pragma once

#include "pagemodel.h"
#include "pagesetup.h"

#include <QPointer>
#include <memory>

class TDataSet;
class TQRBand;

// Lays a report out into a page model: the detail band once for every record of the
// data set's view (once with no record when the view is empty or there is no data
// set), from the top margin down at the left margin with no gap.
//
// After each band the position moves down by the band's height plus its growth,
// rounded to 0.1 mm. A band starts a new page when the room left above the bottom
// margin is less than its height rounded the same way, growth included, so a band
// never runs off the paper; the first band of a page is placed whatever its height.
// The event loop runs before each band so windows stay responsive.
class PageLayouter {
public:
    PageLayouter(const PageSetup &setup, const TQRBand &band, TDataSet *data);

    // Throws whatever the data set, a print hook or a picture throws.
    std::shared_ptr<PageModel> run();

private:
    void placeBand(PageModel &model, const TDataSet *record, QHash<const void *, QImage> &pictures);

    const PageSetup m_setup;
    const TQRBand &m_band;
    QPointer<TDataSet> m_data;
    Distance m_position;
};
