#include "tquickrep.h"

#include "base/exception.h"
#include "layoutloader.h"
#include "pagelayouter.h"
#include "pagerenderer.h"
#include "pdfexport.h"
#include "tqrband.h"
#include "tqrpreview.h"
#include "db/tdataset.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressDialog>
#include <QScreen>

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

QPageLayout pageLayoutOf(const PageModel &pages)
{
    const bool landscape = pages.pageWidth > pages.pageHeight;
    const Distance shortSide = landscape ? pages.pageHeight : pages.pageWidth;
    const Distance longSide = landscape ? pages.pageWidth : pages.pageHeight;
    const QPageSize size(QSizeF(shortSide.mm(), longSide.mm()), QPageSize::Millimeter, QString(),
                         QPageSize::FuzzyMatch);
    return QPageLayout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(),
                       QPageLayout::Millimeter);
}

} // namespace

TQuickRep::TQuickRep(QObject *parent) : QObject(parent), m_band(new TQRBand(this)) {}

TQuickRep::~TQuickRep()
{
    delete m_preview.data();
}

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
        throw EReportError(QStringLiteral("The report is already being laid out"));
    LayoutRunning running(m_layingOut);
    return PageLayouter(m_setup, *m_band, m_data.data()).run();
}

void TQuickRep::preview()
{
    if (previewOpen() || m_layingOut)
        return;
    auto *window = new TQRPreview(this);
    m_preview = window;
    connect(window, &TQRPreview::closed, this, &TQuickRep::onPreviewClosed);
    // Without a window manager a maximised window keeps its normal size: give it the
    // screen's work area as well.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        window->setGeometry(screen->availableGeometry());
    window->showMaximized();
    try {
        std::shared_ptr<const PageModel> pages = layoutPages();
        if (m_preview)
            m_preview->setPages(std::move(pages), false);
    } catch (...) {
        if (m_preview) {
            delete m_preview.data();
            m_preview.clear();
            emit previewClosed();
        }
        throw;
    }
}

QWidget *TQuickRep::previewWindow() const
{
    return m_preview.data();
}

void TQuickRep::onPreviewClosed()
{
    m_preview.clear();
    emit previewClosed();
}

bool TQuickRep::hasPrinter()
{
    QPrinter *target = printer();
    const bool toFile = target->outputFormat() == QPrinter::PdfFormat && !target->outputFileName().isEmpty();
    return toFile || !QPrinterInfo::availablePrinters().isEmpty();
}

void TQuickRep::print(QWidget *progressParent)
{
    if (!hasPrinter())
        return;
    const std::shared_ptr<const PageModel> pages = layoutPages();
    printPages(*pages, progressParent);
}

void TQuickRep::printPages(const PageModel &pages, QWidget *progressParent)
{
    if (!hasPrinter() || pages.pages.isEmpty())
        return;
    QPrinter *target = printer();

    target->setFullPage(true);
    target->setPageLayout(pageLayoutOf(pages));

    int first = 1;
    int last = int(pages.pages.size());
    if (target->printRange() == QPrinter::PageRange && target->fromPage() > 0) {
        first = std::max(first, target->fromPage());
        last = std::min(last, std::max(target->toPage(), target->fromPage()));
    }
    if (first > last)
        return;

    QProgressDialog progress(tr("Printing…"), tr("Cancel"), 0, last - first + 1, progressParent);
    progress.setWindowTitle(tr("Printing"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    progress.setValue(0);

    QPainter painter;
    if (!painter.begin(target))
        throw EReportError(QStringLiteral("Cannot print on the printer %1").arg(target->printerName()));
    for (int page = first; page <= last; ++page) {
        QCoreApplication::processEvents();
        if (progress.wasCanceled()) {
            target->abort();
            break;
        }
        if (page > first && !target->newPage()) {
            painter.end();
            throw EReportError(QStringLiteral("The printer %1 stopped at page %2").arg(target->printerName()).arg(page));
        }
        PageRenderer::render(painter, pages.pages.at(page - 1));
        progress.setValue(page - first + 1);
    }
    if (!painter.end() && !progress.wasCanceled())
        throw EReportError(QStringLiteral("The printer %1 did not take the pages").arg(target->printerName()));
}

void TQuickRep::exportPdf(const QString &fileName)
{
    const std::shared_ptr<const PageModel> pages = layoutPages();
    writePdf(*pages, fileName, objectName());
}

QPrinter *TQuickRep::printer()
{
    if (!m_printer) {
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        m_printer->setCopyCount(1);
        m_printer->setDuplex(QPrinter::DuplexNone);
        m_printer->setPageOrientation(m_setup.orientation);
    }
    return m_printer.get();
}
