#pragma once

#include "bandcontext.h"
#include "pagemodel.h"
#include "pagesetup.h"

#include <QPointer>
#include <deque>
#include <functional>

class TDataSet;
class TQRBand;

// Lays a report out into pages: the detail band once for every record of the data
// set's view (once with no record when the view is empty or there is no data set),
// from the top margin down at the left margin with no gap.
//
// After each band the position moves down by the band's height plus its growth,
// rounded to 0.1 mm. A band starts a new page when the room left above the bottom
// margin is less than its height rounded the same way, growth included, so a band
// never runs off the paper; the first band of a page is placed whatever its height.
// The event loop runs before each band so windows stay responsive.
//
// Items that an element finishes later (BandContext::later: photos prepared on other
// threads) let the layout go on with the bands after theirs: such a band waits, with
// every band after it, until a window of bands is laid out ahead of it, then is finished
// and placed; the pages and their order are the same as without waiting.
//
// With page regions (PageSetup::regions) each record's band gives a page of its own for
// every printed region instead, holding one band: the region with its elements, placed
// as the page set-up says.
class PageLayouter {
public:
    // Receives each page as soon as its last band is placed, in page order.
    using PageSink = std::function<void(ReportPage &&page)>;
    // Told after each record's band with the number of records laid out so far; the
    // layout stops when it returns false.
    using Progress = std::function<bool(int records)>;

    PageLayouter(const PageSetup &setup, const TQRBand &band, TDataSet *data);

    void setProgress(Progress progress) { m_progress = std::move(progress); }
    // The place of the first page (counted from 1, down the page) that the first band
    // takes, the places above it left blank, as on a sheet whose first labels are used.
    // A place below the last one the page holds is refused when the layout reaches it
    // (EReportError).
    void setFirstPlace(int place) { m_firstPlace = place; }

    // Hands every page to the sink; only the page being filled is kept. Returns false
    // when the progress stopped the layout (the pages laid out until then went to the
    // sink). Throws whatever the data set, a print hook, a picture or the sink throws.
    bool run(const PageSink &sink);

private:
    // One printing of the band laid out, not yet placed on a page.
    struct LaidOutBand {
        QList<PlacedItem> items;
        QList<Distance> growths; // of each item's element, for the regions
        Distance growth;
        QList<LaterItem> later;
    };

    LaidOutBand layOutBand(const TDataSet *record, QHash<const void *, QImage> &pictures) const;
    // Places the band at once when nothing waits, else queues it behind the waiting ones.
    void queueBand(LaidOutBand &&band, const PageSink &sink);
    // Finishes the first waiting band and places it.
    void placeFirstWaiting(const PageSink &sink);
    void placeBand(LaidOutBand &&band, const PageSink &sink);
    // Moves the position of the first page down past the places before the first one.
    void skipUsedPlaces(Distance bandHeight);
    // The laid-out items of one printing of the band, each with the growth its element
    // asked for, spread over the pages of the regions.
    void placeRegions(QList<PlacedItem> &&items, const QList<Distance> &growths, const PageSink &sink) const;

    const PageSetup m_setup;
    const TQRBand &m_band;
    QPointer<TDataSet> m_data;
    Progress m_progress;
    int m_firstPlace = 1;
    ReportPage m_page;
    bool m_pageStarted = false;
    std::deque<LaidOutBand> m_waiting;
    Distance m_position;
};
