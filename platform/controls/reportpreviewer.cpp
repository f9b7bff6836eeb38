/*
 * Runs a report's preview window and its printing. preview and relayout lay pages out into a
 * TQRPreview as they are made. print lays them out again under a progress window and hands them to
 * printPages, which prepares the QPrinter through PrintJob, writes the chosen pages as PDF and,
 * for a queue, sends that file as a CupsJob. printer() makes the QPrinter once and keeps it, so
 * set-up choices carry to later jobs. setChoices and choose swap page set-ups on the report,
 * storing what changed on the paper left.
 */
#include "reportpreviewer.h"

#include "base/exception.h"
#include "cupsjob.h"
#include "data/tdataset.h"
#include "greypages.h"
#include "printjob.h"
#include "report/pagemodel.h"
#include "report/pageoutput.h"
#include "report/pdfexport.h"
#include "report/tquickrep.h"
#include "tqrpreview.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLocale>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressDialog>
#include <QScopeGuard>
#include <QScreen>
#include <QTemporaryDir>

#include <optional>

namespace {
// The progress window is repainted at most once a frame while the cards are laid out.
constexpr qint64 ProgressFrameMs = 16;
} // namespace

ReportPreviewer::ReportPreviewer(TQuickRep *report, QObject *parent) : QObject(parent), m_report(report)
{}

ReportPreviewer::~ReportPreviewer()
{
    // m_preview is a QPointer, so this is null once the window is gone, and deleting null does
    // nothing.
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
    layOutInto(window);
}

void ReportPreviewer::relayout()
{
    if (previewOpen() && !m_report->isLayingOut())
        layOutInto(m_preview.data());
}

void ReportPreviewer::layOutInto(TQRPreview *window)
{
    try {
        // The window gets the page model before it fills, and each appended page is announced with
        // pageAdded.
        auto pages = m_report->emptyPages();
        window->startLayout(pages, recordsInView());
        m_report->layoutPages(
            [&](ReportPage &&page) {
                pages->pages.append(std::move(page));
                // Checked on every call because the QPointer turns null if the window is destroyed
                // while the layout runs.
                if (m_preview)
                    m_preview->pageAdded();
            },
            [&](int records) {
                if (m_preview)
                    m_preview->recordsLaidOut(records);
                // The preview's layout is never stopped early.
                return true;
            });
        if (m_preview) {
            m_preview->finishLayout();
            m_preview->showNotice(placementNotice(*pages));
        }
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
    // A file counts as output only in PDF format with a file name set.
    const bool toFile = target->outputFormat() == QPrinter::PdfFormat && !target->outputFileName().isEmpty();
    return toFile || !QPrinterInfo::availablePrinters().isEmpty();
}

int ReportPreviewer::recordsInView() const
{
    const TDataSet *data = m_report->dataSet();
    // Without a data set the count is -1.
    return data ? data->recordCount() : -1;
}

bool ReportPreviewer::print(QWidget *progressParent)
{
    if (!hasPrinter())
        return false;
    // The progress window comes at once: laying the cards out again is the job's first
    // phase, and Cancel stops it before anything reaches the printer.
    const int records = recordsInView();
    const QLocale locale;
    QProgressDialog progress(progressParent);
    progress.setWindowTitle(tr("Printing"));
    progress.setCancelButtonText(tr("Cancel"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    progress.setRange(0, std::max(0, records));
    progress.setLabelText(tr("Preparing %1 of %2").arg(locale.toString(0), locale.toString(records)));
    progress.setValue(0);
    QElapsedTimer sinceShown;
    sinceShown.start();

    // This model is separate from the preview's pages, so the job prints the data as it is now.
    const std::shared_ptr<PageModel> pages = m_report->emptyPages();
    const bool laidOut = m_report->layoutPages(
        [&](ReportPage &&page) { pages->pages.append(std::move(page)); },
        [&](int done) {
            // The label is updated at most once every 16 ms, while Cancel is checked for every
            // record; 1000 records laid out in 0.1 s give about six updates.
            if (sinceShown.elapsed() >= ProgressFrameMs) {
                sinceShown.restart();
                progress.setLabelText(tr("Preparing %1 of %2").arg(locale.toString(done), locale.toString(records)));
                // Clamped to the maximum, which is 0 when the record count is -1.
                progress.setValue(std::min(done, progress.maximum()));
            }
            // Returning false asks layoutPages to stop, and it then returns false.
            return !progress.wasCanceled();
        });
    // Cancel pressed after the last callback is caught here too.
    if (!laidOut || progress.wasCanceled())
        return false;
    return printPages(*pages, progress);
}

bool ReportPreviewer::printPages(const PageModel &pages, QWidget *progressParent)
{
    if (!hasPrinter() || pages.pages.isEmpty())
        return false;
    QProgressDialog progress(progressParent);
    progress.setWindowTitle(tr("Printing"));
    progress.setCancelButtonText(tr("Cancel"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    // This overload leaves the range to the one below, which sets it from the pages chosen.
    return printPages(pages, progress);
}

bool ReportPreviewer::printPages(const PageModel &pages, QProgressDialog &progress)
{
    if (pages.pages.isEmpty())
        return false;
    QPrinter *target = printer();

    target->setDocName(pages.title);
    // The paper is put on again for each job, then the colour, then the sides.
    setPaper(*target, pages);
    PrintJob::askForColourMode(*target);
    // The records' pages that belong together (a card's front and back) go on both
    // sides of the paper; the printer's own choice is back for the next job.
    const QPrinter::DuplexMode chosenDuplex = target->duplex();
    // The guard puts the earlier duplex back on every return, including a throw.
    const auto restoreDuplex = qScopeGuard([target, chosenDuplex] { target->setDuplex(chosenDuplex); });
    if (pages.pagesPerRecord > 1)
        PrintJob::askForTwoSides(*target);

    // An empty selection ends the job before any file is written.
    const QList<int> chosen = PrintJob::pagesChosen(*target, int(pages.pages.size()));
    if (chosen.isEmpty())
        return false;

    const QLocale locale;
    // Pages of records on pages of their own (cards) are counted as records.
    const int perRecord = pages.pagesPerRecord;
    const int count = int(chosen.size());
    // With 2 pages per record, 6 pages and done = 3, the label reads card 3/2+1 = 2 of 5/2+1 = 3.
    const auto showPage = [&](int done) {
        if (perRecord > 0)
            progress.setLabelText(
                tr("Printing card %1 of %2")
                    .arg(locale.toString(done / perRecord + 1), locale.toString((count - 1) / perRecord + 1)));
        else
            progress.setLabelText(tr("Printing page %1 of %2").arg(locale.toString(done + 1), locale.toString(count)));
        progress.setValue(done);
    };
    progress.setRange(0, count);
    const auto keepGoing = [&] {
        // processEvents keeps the dialog live so Cancel registers; the same check runs while pages
        // are written and while the job is sent.
        QCoreApplication::processEvents();
        return !progress.wasCanceled();
    };

    // A file chosen as the printer's output gets the document itself; a queue gets it
    // from a file in a folder of this job's own, gone with the job.
    const bool toFile = !target->outputFileName().isEmpty();
    std::optional<QTemporaryDir> folder;
    if (!toFile) {
        // The temporary folder and the file in it go when 'folder' is destroyed at return.
        folder.emplace();
        if (!folder->isValid())
            throw EReportError(tr("Cannot print on the printer %1").arg(target->printerName()));
    }
    const QString document = toFile ? target->outputFileName() : folder->filePath(QStringLiteral("job.pdf"));
    {
        // The pages in grey when the printer prints grey, so that a queue that takes the
        // document as it comes prints grey too.
        const bool grey = target->colorMode() == QPrinter::GrayScale;
        GreyPages greyPages;
        PdfStream pdf(document, pages.pageWidth, pages.pageHeight, pages.title);
        // The block ends the PdfStream's life before the document is sent to the queue.
        for (int i = 0; i < count; ++i) {
            showPage(i);
            if (!keepGoing())
                return false;
            // Chosen pages count from 1, the model's list from 0.
            const ReportPage &page = pages.pages.at(chosen.at(i) - 1);
            pdf.addPage(grey ? greyPages.grey(page) : page);
        }
        // A return on Cancel leaves the loop before commit.
        pdf.commit();
    }
    if (!toFile) {
        CupsJob job(target->printerName(), pages.title, PrintJob::jobOptions(*target));
        // send checks keepGoing, so Cancel also applies while the file goes to the queue.
        switch (job.send(document, keepGoing)) {
        case CupsJob::Outcome::Sent:
            break;
        case CupsJob::Outcome::Cancelled:
            return false;
        case CupsJob::Outcome::Refused:
            throw EReportError(tr("Cannot print on the printer %1").arg(target->printerName()));
        case CupsJob::Outcome::NotTaken:
            throw EReportError(tr("The printer %1 did not take the pages").arg(target->printerName()));
        }
    }
    progress.setValue(count);
    return true;
}

QPrinter *ReportPreviewer::printer()
{
    if (!m_printer) {
        // Copies and sides start at one copy, one-sided; only the set-up or a job changes them.
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        m_printer->setCopyCount(1);
        m_printer->setDuplex(QPrinter::DuplexNone);
        // A queue takes grey by default where its driver file says so, or where it has
        // none; the report's colours are asked for, and the printer set-up can still
        // choose grey.
        m_printer->setColorMode(QPrinter::Color);
        // The paper comes from the page size of an empty model of the report.
        setPaper(*m_printer, *m_report->emptyPages());
    }
    return m_printer.get();
}

void ReportPreviewer::setPaper(QPrinter &target, const PageModel &pages) const
{
    PrintJob::setPaper(target, pages.pageWidth, pages.pageHeight, m_report->pageSetup());
}

void ReportPreviewer::setChoices(QList<PaperChoice> papers, QList<SidesChoice> sides)
{
    m_papers = std::move(papers);
    m_sides = std::move(sides);
    m_paper = 0;
    m_sidesChosen = 0;
    // m_paper is already 0, so choose does not store the report's current set-up into the new
    // list.
    if (!m_papers.isEmpty())
        choose(0, 0);
}

bool ReportPreviewer::sidesApply() const
{
    return m_paper < m_papers.size() && !m_papers.at(m_paper).setup.regions.isEmpty();
}

void ReportPreviewer::choose(int paper, int sides)
{
    // With no sides offered, any non-negative 'sides' is accepted and the regions stay as the
    // set-up has them.
    if (paper < 0 || paper >= m_papers.size() || sides < 0 || (!m_sides.isEmpty() && sides >= m_sides.size()))
        return;
    if (paper != m_paper)
        m_papers[m_paper].setup = m_report->pageSetup();
    m_paper = paper;
    m_sidesChosen = sides;
    PageSetup setup = m_papers.at(paper).setup;
    if (!m_sides.isEmpty()) {
        const QStringList &printed = m_sides.at(sides).regions;
        for (PageRegion &region : setup.regions)
            region.printed = printed.contains(region.name);
    }
    m_report->setPageSetup(setup);
}

QString ReportPreviewer::placementNotice(const PageModel &pages)
{
    const QList<RegionMisfit> misfits = misfitsOf(pages);
    // The fit notice is asked for only when there are misfits and a callback is set.
    const QString fit = m_fitNotice && !misfits.isEmpty() ? m_fitNotice(misfits) : QString();
    if (!m_placementNotice)
        return fit;
    PageSides unprintable;
    QString printerName;
    // Without any installed printer the unprintable margins stay empty and the printer name blank,
    // so only the paper's edges are checked.
    if (!QPrinterInfo::availablePrinters().isEmpty()) {
        QPrinter *target = printer();
        // The paper is put on first so the unprintable margins are those of these pages' paper.
        setPaper(*target, pages);
        unprintable = PrintJob::unprintableMargins(*target);
        printerName = target->printerName();
    }
    const QString placement = m_placementNotice(overflowOf(pages), overflowOf(pages, unprintable), printerName);
    // The two notices are joined with a space only when both have text.
    return placement.isEmpty() || fit.isEmpty() ? QString(placement + fit)
                                                : QString(placement + QLatin1Char(' ') + fit);
}
