#include "reportpreviewer.h"

#include "base/exception.h"
#include "report/pageoutput.h"
#include "report/tquickrep.h"
#include "tqrpreview.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressDialog>
#include <QScreen>

ReportPreviewer::ReportPreviewer(TQuickRep *report, QObject *parent) : QObject(parent), m_report(report) {}

ReportPreviewer::~ReportPreviewer()
{
    delete m_preview.data();
}

void ReportPreviewer::preview()
{
    if (previewOpen() || m_report->isLayingOut())
        return;
    auto *window = new TQRPreview(this);
    m_preview = window;
    connect(window, &TQRPreview::closed, this, &ReportPreviewer::onPreviewClosed);
    // Without a window manager a maximised window keeps its normal size: give it the
    // screen's work area as well.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        window->setGeometry(screen->availableGeometry());
    window->showMaximized();
    try {
        std::shared_ptr<const PageModel> pages = m_report->layoutPages();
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

QWidget *ReportPreviewer::previewWindow() const
{
    return m_preview.data();
}

void ReportPreviewer::onPreviewClosed()
{
    m_preview.clear();
    emit previewClosed();
}

bool ReportPreviewer::hasPrinter()
{
    QPrinter *target = printer();
    const bool toFile = target->outputFormat() == QPrinter::PdfFormat && !target->outputFileName().isEmpty();
    return toFile || !QPrinterInfo::availablePrinters().isEmpty();
}

void ReportPreviewer::print(QWidget *progressParent)
{
    if (!hasPrinter())
        return;
    const std::shared_ptr<const PageModel> pages = m_report->layoutPages();
    printPages(*pages, progressParent);
}

void ReportPreviewer::printPages(const PageModel &pages, QWidget *progressParent)
{
    if (!hasPrinter() || pages.pages.isEmpty())
        return;
    QPrinter *target = printer();

    target->setDocName(pages.title);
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
        throw EReportError(tr("Cannot print on the printer %1").arg(target->printerName()));
    const PageRun run = renderPages(*target, painter, pages, first, last, [&](int page) {
        progress.setValue(page - first);
        QCoreApplication::processEvents();
        return !progress.wasCanceled();
    });
    if (run.stopped) {
        target->abort();
        painter.end();
        return;
    }
    if (run.refusedPage) {
        painter.end();
        throw EReportError(
            tr("The printer %1 stopped at page %2").arg(target->printerName()).arg(run.refusedPage));
    }
    progress.setValue(last - first + 1);
    if (!painter.end())
        throw EReportError(tr("The printer %1 did not take the pages").arg(target->printerName()));
}

QPrinter *ReportPreviewer::printer()
{
    if (!m_printer) {
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        m_printer->setCopyCount(1);
        m_printer->setDuplex(QPrinter::DuplexNone);
        // A queue without a driver file would take grey by default; the report's
        // colours are asked for, and the printer set-up can still choose grey.
        m_printer->setColorMode(QPrinter::Color);
        m_printer->setPageOrientation(m_report->pageSetup().orientation);
    }
    return m_printer.get();
}
