#include "tquickrep.h"

#include "base/exception.h"
#include "data/tdataset.h"
#include "layoutloader.h"
#include "pagelayouter.h"
#include "pdfexport.h"
#include "tqrband.h"

#include <QCoreApplication>

namespace {

// Sets the flag for the lifetime of the guard, even when the layout throws.
class LayoutRunning {
public:
    explicit LayoutRunning(bool &flag) : m_flag(flag) { m_flag = true; }
    ~LayoutRunning() { m_flag = false; }
    LayoutRunning(const LayoutRunning &) = delete;
    LayoutRunning &operator=(const LayoutRunning &) = delete;

private:
    bool &m_flag;
};

} // namespace

TQuickRep::TQuickRep(QObject *parent) : QObject(parent), m_band(new TQRBand(this)) {}

TQuickRep::~TQuickRep() = default;

void TQuickRep::loadLayout(const QString &path, QObject *hookTarget)
{
    LayoutLoader::load(*this, path, hookTarget);
}

void TQuickRep::setDataSet(TDataSet *data)
{
    m_data = data;
}

TDataSet *TQuickRep::dataSet() const
{
    return m_data.data();
}

std::shared_ptr<const PageModel> TQuickRep::layoutPages()
{
    if (m_layingOut)
        throw EReportError(QCoreApplication::translate("TQuickRep", "The report is already being laid out"));
    LayoutRunning running(m_layingOut);
    std::shared_ptr<PageModel> pages = PageLayouter(m_setup, *m_band, m_data.data()).run();
    pages->title = title();
    return pages;
}

QString TQuickRep::title() const
{
    return m_titleSource ? m_titleSource() : objectName();
}

void TQuickRep::exportPdf(const QString &fileName)
{
    const std::shared_ptr<const PageModel> pages = layoutPages();
    writePdf(*pages, fileName);
}
