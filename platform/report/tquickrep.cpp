/*
 * Runs the report's walks and exports. Each walk builds a PageLayouter from the page set-up, the
 * band and the data set, and hands every laid-out page to a sink: either a page model made by
 * emptyPages or a PdfStream committed at the end. A flag held by LayoutRunning refuses a walk
 * started while one runs, and walkStarted and walkFinished bracket each walk. Exports first
 * compare the target with the protected files, by file identity and by a case-blind name.
 */
#include "tquickrep.h"

#include "base/exception.h"
#include "data/tdataset.h"
#include "layoutloader.h"
#include "pagelayouter.h"
#include "pdfexport.h"
#include "tqrband.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <sys/stat.h>

namespace {

// Both names lead to the same file on disk (through links or other spellings too).
bool sameFile(const QString &a, const QString &b)
{
    // Identity is device plus inode from stat, which follows symbolic links, so a link to a
    // protected file matches it; a name that cannot be stat'd, such as a target not yet made,
    // gives false.
    struct stat sa {
    }, sb{};
    return ::stat(QFile::encodeName(a).constData(), &sa) == 0 && ::stat(QFile::encodeName(b).constData(), &sb) == 0 &&
           sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// The two names are one file once the folder is back on Windows, which compares names
// without regard to letter case: the same folder, names that differ in case alone.
bool sameNameOnWindows(const QString &a, const QString &b)
{
    // Example: /s/tablas/estudiantes.db against /s/tablas/Estudiantes.DB gives true, since the
    // names match ignoring case and the folders are one, even while the lower-case file does not
    // exist.
    const QFileInfo first(a);
    const QFileInfo second(b);
    return first.fileName().compare(second.fileName(), Qt::CaseInsensitive) == 0 &&
           sameFile(first.absolutePath(), second.absolutePath());
}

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

// The band is a QObject child of the report and is deleted with it.
TQuickRep::TQuickRep(QObject *parent) : QObject(parent), m_band(new TQRBand(this))
{}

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
    // QPointer gives null once the data set has been destroyed.
    return m_data.data();
}

std::shared_ptr<PageModel> TQuickRep::emptyPages() const
{
    auto pages = std::make_shared<PageModel>();
    pages->pageWidth = m_setup.pageWidth();
    pages->pageHeight = m_setup.pageHeight();
    pages->pagesPerRecord = m_setup.pagesPerRecord();
    pages->title = title();
    return pages;
}

std::shared_ptr<const PageModel> TQuickRep::layoutPages()
{
    const std::shared_ptr<PageModel> pages = emptyPages();
    // The sink captures the local model by reference; it is called only during the walk, which
    // ends before the return.
    layoutPages([&pages](ReportPage &&page) { pages->pages.append(std::move(page)); });
    return pages;
}

QString TQuickRep::title() const
{
    return m_titleSource ? m_titleSource() : objectName();
}

bool TQuickRep::layoutPages(const PageLayouter::PageSink &sink, const PageLayouter::Progress &progress)
{
    // Thrown before the guard exists, so the refused call leaves the running walk's flag set.
    if (m_layingOut)
        throw EReportError(QCoreApplication::translate("TQuickRep", "The report is already being laid out"));
    LayoutRunning running(m_layingOut);
    emit walkStarted();
    // Declared after 'running', so it is destroyed first: walkFinished is emitted, on return or on
    // a throw from run, while isLayingOut is still true.
    const auto finished = qScopeGuard([this] { emit walkFinished(); });
    PageLayouter layouter(m_setup, *m_band, m_data.data());
    layouter.setProgress(progress);
    layouter.setFirstPlace(m_firstPlace);
    return layouter.run(sink);
}

void TQuickRep::checkExportTarget(const QString &fileName) const
{
    // Without a source, every target is accepted.
    if (!m_protectedFiles)
        return;
    const QStringList files = m_protectedFiles();
    for (const QString &file : files) {
        if (sameFile(fileName, file) || sameNameOnWindows(fileName, file))
            throw EReportError(
                QCoreApplication::translate("TQuickRep", "Cannot write the PDF over %1, a file that the program reads")
                    .arg(fileName));
    }
}

void TQuickRep::exportPdf(const QString &fileName, const std::function<void(const ReportPage &)> &watch)
{
    checkExportTarget(fileName);
    // The stream exists before the walk; when the layout throws, commit is never reached.
    PdfStream pdf(fileName, m_setup.pageWidth(), m_setup.pageHeight(), title());
    layoutPages([&pdf, &watch](ReportPage &&page) {
        pdf.addPage(page);
        if (watch)
            watch(page);
    });
    pdf.commit();
}

void TQuickRep::exportPdf(const PageModel &pages, const QString &fileName) const
{
    checkExportTarget(fileName);
    writePdf(pages, fileName);
}
