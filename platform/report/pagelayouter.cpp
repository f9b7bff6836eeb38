#include "pagelayouter.h"

#include "bandcontext.h"
#include "base/exception.h"
#include "data/tdataset.h"
#include "textmeasure.h"
#include "tqrband.h"
#include "tqrprintable.h"

#include <QCoreApplication>
#include <QThread>

namespace {
const Distance PositionStep = Distance::mm(0.1);
// Element positions come from layout files as decimals: an element at a region's edge
// belongs to it whatever the rounding of either.
const Distance EdgeTolerance = Distance::mm(1e-6);

RectMm boxOf(const PlacedItem &item)
{
    return std::visit([](const auto &i) { return i.box; }, item);
}

void moveItem(PlacedItem &item, Distance dx, Distance dy)
{
    std::visit(
        [dx, dy](auto &i) {
            i.box = i.box.translated(dx, dy);
            if constexpr (requires { i.imageRect; })
                i.imageRect = i.imageRect.translated(dx, dy);
        },
        item);
}

// The region's area holds the item's top-left corner: across within its width (to the
// right without end when the region ends at its rightmost element), down within its
// height grown by the band's growth.
bool holds(const PageRegion &region, const RectMm &box, Distance growth)
{
    const RectMm &area = region.area;
    const bool across =
        box.left >= area.left - EdgeTolerance && (region.toRightmostElement || box.left < area.right() - EdgeTolerance);
    const bool down = box.top >= area.top - EdgeTolerance && box.top < area.bottom() + growth - EdgeTolerance;
    return across && down;
}

// The bands laid out ahead of one that waits for its later items: enough to keep every
// core busy with the items of the bands after it, few enough that the pictures they hold
// stay a handful.
qsizetype bandsAhead()
{
    return std::max(4, 2 * QThread::idealThreadCount());
}

// Where a side of 'size' starts on a page of 'room': centred, or at the edge when larger.
Distance centred(Distance size, Distance room)
{
    return size > room ? Distance() : (room - size) / 2.0;
}
} // namespace

PageLayouter::PageLayouter(const PageSetup &setup, const TQRBand &band, TDataSet *data)
    : m_setup(setup), m_band(band), m_data(data)
{}

bool PageLayouter::run(const PageSink &sink)
{
    QHash<const void *, QImage> pictures;
    m_page = ReportPage();
    m_pageStarted = false;
    m_waiting.clear();
    for (const TQRPrintable *element : m_band.elements())
        element->beginRun();

    bool complete = true;
    const bool hadData = !m_data.isNull();
    if (hadData)
        m_data->first();
    if (!hadData || m_data->eof()) {
        QCoreApplication::processEvents();
        queueBand(layOutBand(nullptr, pictures), sink);
    } else {
        int placed = 0;
        while (true) {
            QCoreApplication::processEvents();
            if (m_data.isNull())
                throw EReportError(QCoreApplication::translate(
                    "TQuickRep", "The report's data set was removed while the report was laid out"));
            if (m_data->eof())
                break;
            queueBand(layOutBand(m_data.data(), pictures), sink);
            if (m_progress && !m_progress(++placed)) {
                complete = false;
                break;
            }
            m_data->next();
        }
    }
    while (!m_waiting.empty())
        placeFirstWaiting(sink);
    if (m_pageStarted)
        sink(std::move(m_page));
    m_page = ReportPage();
    return complete;
}

PageLayouter::LaidOutBand PageLayouter::layOutBand(const TDataSet *record, QHash<const void *, QImage> &pictures) const
{
    static const TextMeasure measure;
    const bool regions = !m_setup.regions.isEmpty();
    BandContext context{record,     measure, pictures,   regions ? Distance() : m_setup.marginLeft,
                        Distance(), {},      Distance(), {}};
    // Each element places at most one item: the band's items take their room at once,
    // and no more, since the pages of a preview are kept until it closes.
    context.items.reserve(m_band.elements().size());
    LaidOutBand band;
    for (const TQRPrintable *element : m_band.elements()) {
        if (!element->isEnabled())
            continue;
        if (!regions) {
            element->layout(context);
            continue;
        }
        const Distance grownBefore = context.growth;
        context.growth = Distance();
        element->layout(context);
        band.growths.resize(context.items.size(), context.growth);
        context.growth = std::max(grownBefore, context.growth);
    }
    band.items = std::move(context.items);
    band.growth = context.growth;
    band.later = std::move(context.later);
    return band;
}

void PageLayouter::queueBand(LaidOutBand &&band, const PageSink &sink)
{
    if (band.later.isEmpty() && m_waiting.empty()) {
        placeBand(std::move(band), sink);
        return;
    }
    m_waiting.push_back(std::move(band));
    while (qsizetype(m_waiting.size()) > bandsAhead())
        placeFirstWaiting(sink);
}

void PageLayouter::placeFirstWaiting(const PageSink &sink)
{
    LaidOutBand band = std::move(m_waiting.front());
    m_waiting.pop_front();
    for (const LaterItem &later : std::as_const(band.later))
        band.items[later.index] = later.finish();
    band.later.clear();
    placeBand(std::move(band), sink);
}

void PageLayouter::placeBand(LaidOutBand &&band, const PageSink &sink)
{
    if (!m_setup.regions.isEmpty()) {
        placeRegions(std::move(band.items), band.growths, sink);
        return;
    }

    const Distance bandHeight = m_band.height() + band.growth;
    const Distance bottomLimit = m_setup.pageHeight() - m_setup.marginBottom;
    const Distance room = (bottomLimit - m_position).roundedTo(PositionStep);
    if (!m_pageStarted || room < bandHeight.roundedTo(PositionStep)) {
        const bool firstPage = !m_pageStarted;
        if (m_pageStarted)
            sink(std::exchange(m_page, ReportPage()));
        m_pageStarted = true;
        m_position = m_setup.marginTop;
        if (firstPage)
            skipUsedPlaces(bandHeight);
    }

    PlacedBand placed;
    placed.name = m_band.objectName();
    placed.box =
        RectMm{m_setup.marginLeft, m_position, m_band.width(), bandHeight}.translated(m_setup.shiftX, m_setup.shiftY);
    const Distance dx = m_setup.shiftX;
    const Distance dy = m_position + m_setup.shiftY;
    for (PlacedItem &item : band.items)
        moveItem(item, dx, dy);
    placed.items = std::move(band.items);
    m_page.bands.append(std::move(placed));
    m_position = (m_position + bandHeight).roundedTo(PositionStep);
}

void PageLayouter::skipUsedPlaces(Distance bandHeight)
{
    if (m_firstPlace <= 1)
        return;
    const Distance bottomLimit = m_setup.pageHeight() - m_setup.marginBottom;
    const auto fits = [&](Distance position) {
        return (bottomLimit - position).roundedTo(PositionStep) >= bandHeight.roundedTo(PositionStep);
    };
    // The places a page holds, counted down from the top margin as the bands go.
    int places = 1;
    Distance position = m_setup.marginTop;
    for (Distance below = (position + bandHeight).roundedTo(PositionStep); fits(below);
         below = (below + bandHeight).roundedTo(PositionStep))
        ++places;
    if (m_firstPlace > places)
        throw EReportError(QCoreApplication::translate("TQuickRep",
                                                       "A page holds %n card(s): there is no place %1 to start in",
                                                       nullptr, places)
                               .arg(m_firstPlace));
    for (int place = 1; place < m_firstPlace; ++place)
        position = (position + bandHeight).roundedTo(PositionStep);
    m_position = position;
}

void PageLayouter::placeRegions(QList<PlacedItem> &&items, const QList<Distance> &growths, const PageSink &sink) const
{
    const QList<PageRegion> &regions = m_setup.regions;
    const Distance bandGrowth = growths.isEmpty() ? Distance() : *std::max_element(growths.begin(), growths.end());
    // Each item goes to the first region that holds it; one that none holds is not printed.
    QList<QList<PlacedItem>> itemsOf(regions.size());
    QList<Distance> growthOf(regions.size());
    for (qsizetype i = 0; i < items.size(); ++i) {
        const RectMm box = boxOf(items.at(i));
        for (qsizetype r = 0; r < regions.size(); ++r) {
            if (holds(regions.at(r), box, bandGrowth)) {
                growthOf[r] = std::max(growthOf.at(r), growths.value(i));
                itemsOf[r].append(std::move(items[i]));
                break;
            }
        }
    }

    const Distance pageWidth = m_setup.pageWidth();
    const Distance pageHeight = m_setup.pageHeight();
    const PageRegion &first = regions.first();
    const Distance bandTop = centred(first.area.height + growthOf.first(), pageHeight) - first.area.top;
    for (qsizetype r = 0; r < regions.size(); ++r) {
        const PageRegion &region = regions.at(r);
        if (!region.printed)
            continue;
        Distance width = region.area.width;
        if (region.toRightmostElement) {
            width = Distance();
            for (const PlacedItem &item : std::as_const(itemsOf.at(r)))
                width = std::max(width, boxOf(item).right() - region.area.left);
        }
        const Distance height = region.area.height + growthOf.at(r);
        const Distance left = centred(width, pageWidth);
        // A region too tall for the page keeps its top on the page's.
        const Distance top = height > pageHeight ? Distance() : bandTop + region.area.top;
        const Distance dx = left - region.area.left + m_setup.shiftX;
        const Distance dy = top - region.area.top + m_setup.shiftY;

        PlacedBand placed;
        placed.name = m_band.objectName();
        placed.box = RectMm{left, top, width, height}.translated(m_setup.shiftX, m_setup.shiftY);
        placed.items = std::move(itemsOf[r]);
        for (PlacedItem &item : placed.items)
            moveItem(item, dx, dy);
        ReportPage page;
        page.region = region.name;
        page.bands.append(std::move(placed));
        sink(std::move(page));
    }
}
