#include "pagelayouter.h"

#include "bandcontext.h"
#include "base/exception.h"
#include "data/tdataset.h"
#include "textmeasure.h"
#include "tqrband.h"
#include "tqrprintable.h"

#include <QCoreApplication>

namespace {
const Distance PositionStep = Distance::mm(0.1);
} // namespace

PageLayouter::PageLayouter(const PageSetup &setup, const TQRBand &band, TDataSet *data)
    : m_setup(setup), m_band(band), m_data(data)
{}

bool PageLayouter::run(const PageSink &sink)
{
    QHash<const void *, QImage> pictures;
    m_page = ReportPage();
    m_pageStarted = false;
    for (const TQRPrintable *element : m_band.elements())
        element->beginRun();

    bool complete = true;
    const bool hadData = !m_data.isNull();
    if (hadData)
        m_data->first();
    if (!hadData || m_data->eof()) {
        QCoreApplication::processEvents();
        placeBand(nullptr, pictures, sink);
    } else {
        int placed = 0;
        while (true) {
            QCoreApplication::processEvents();
            if (m_data.isNull())
                throw EReportError(QCoreApplication::translate(
                    "TQuickRep", "The report's data set was removed while the report was laid out"));
            if (m_data->eof())
                break;
            placeBand(m_data.data(), pictures, sink);
            if (m_progress && !m_progress(++placed)) {
                complete = false;
                break;
            }
            m_data->next();
        }
    }
    sink(std::move(m_page));
    m_page = ReportPage();
    return complete;
}

void PageLayouter::placeBand(const TDataSet *record, QHash<const void *, QImage> &pictures, const PageSink &sink)
{
    static const TextMeasure measure;
    BandContext context{record, measure, pictures, m_setup.marginLeft, Distance(), {}, Distance()};
    // Each element places at most one item: the band's items take their room at once,
    // and no more, since the pages of a preview are kept until it closes.
    context.items.reserve(m_band.elements().size());
    for (const TQRPrintable *element : m_band.elements()) {
        if (element->isEnabled())
            element->layout(context);
    }

    const Distance bandHeight = m_band.height() + context.growth;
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
    for (PlacedItem &item : context.items) {
        std::visit(
            [dx, dy](auto &i) {
                i.box = i.box.translated(dx, dy);
                if constexpr (requires { i.imageRect; })
                    i.imageRect = i.imageRect.translated(dx, dy);
            },
            item);
    }
    placed.items = std::move(context.items);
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
