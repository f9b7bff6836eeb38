#include "tqrpreview.h"

#include "base/exceptionguard.h"
#include "lastfolder.h"
#include "pageview.h"
#include "paintpacer.h"
#include "printjob.h"
#include "printsetuppresets.h"
#include "report/reportfile.h"
#include "report/tquickrep.h"
#include "reportpreviewer.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStandardPaths>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The progress bar takes a new value at most once a frame.
constexpr qint64 FrameMs = 16;
// While the layout runs, the pages, the counter and the progress bar repaint at most
// this often: enough to see them move, little enough to cost next to nothing.
constexpr int LayoutPaintIntervalMs = 100;

// The title as a file name that any system takes: the folder separators become '-',
// and the other characters that Windows refuses in a name ('*', '?', ':', '"', '<', '>',
// '|') and control characters become '_'. A group typed "A*" gives "Carnés 5 A_".
QString asFileName(QString title)
{
    for (QChar &c : title) {
        if (c == u'/' || c == u'\\')
            c = u'-';
        else if (c.unicode() < 0x20 || QStringView(u"*?:\"<>|").contains(c))
            c = u'_';
    }
    return title;
}
} // namespace

TQRPreview::TQRPreview(ReportPreviewer *previewer, QWidget *parent) : QMainWindow(parent), m_previewer(previewer)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr("Print preview"));
    setAccessibleName(tr("Print preview"));

    auto *central = new QWidget(this);
    auto *column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(makeNoticeBar(central));
    m_view = new PageView(central);
    m_view->setAccessibleName(tr("Pages"));
    column->addWidget(m_view, 1);
    setCentralWidget(central);
    connect(m_view, &PageView::currentPageChanged, this, &TQRPreview::updatePageCounter);

    m_tools = addToolBar(tr("Preview"));
    m_tools->setMovable(false);
    m_tools->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    addTool(tr("Whole page"), tr("Zoom to show the whole page"), QKeySequence(Qt::CTRL | Qt::Key_0),
            QStyle::SP_DesktopIcon, [this] { zoomToFit(); });
    addTool(tr("100 %"), tr("Show the page at its true size"), QKeySequence(Qt::CTRL | Qt::Key_1),
            QStyle::SP_FileDialogContentsView, [this] { zoomTo100(); });
    addTool(tr("Page width"), tr("Zoom to the width of the page"), QKeySequence(Qt::CTRL | Qt::Key_2),
            QStyle::SP_FileDialogDetailedView, [this] { zoomToWidth(); });
    m_tools->addSeparator();
    addTool(tr("First page"), tr("Go to the first page"), QKeySequence(Qt::Key_Home), QStyle::SP_MediaSkipBackward,
            [this] { firstPage(); });
    addTool(tr("Previous page"), tr("Go to the previous page"), QKeySequence(Qt::Key_PageUp),
            QStyle::SP_MediaSeekBackward, [this] { previousPage(); });
    m_pageCounter = new QLabel(this);
    // No name of its own: a screen reader reads the counter's text.
    m_pageCounter->setContentsMargins(8, 0, 8, 0);
    m_tools->addWidget(m_pageCounter);
    addTool(tr("Next page"), tr("Go to the next page"), QKeySequence(Qt::Key_PageDown), QStyle::SP_MediaSeekForward,
            [this] { nextPage(); });
    addTool(tr("Last page"), tr("Go to the last page"), QKeySequence(Qt::Key_End), QStyle::SP_MediaSkipForward,
            [this] { lastPage(); });
    m_tools->addSeparator();
    addPaperChoices();
    m_waitingTools << addTool(tr("Printer set-up"), tr("Choose the printer, copies, pages and orientation"),
                              QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P), QStyle::SP_FileDialogInfoView,
                              [this] { printerSetup(); });
    m_waitingTools << addTool(tr("Print"), tr("Print the report"), QKeySequence(Qt::CTRL | Qt::Key_P),
                              QStyle::SP_DialogOkButton, [this] { printReport(); });
    m_tools->addSeparator();
    m_waitingTools << addTool(tr("Save"), tr("Save the report to a file"), QKeySequence(Qt::CTRL | Qt::Key_S),
                              QStyle::SP_DialogSaveButton, [this] { save(); });
    m_waitingTools << addTool(tr("Open"), tr("Open a saved report file"), QKeySequence(Qt::CTRL | Qt::Key_O),
                              QStyle::SP_DialogOpenButton, [this] { open(); });
    m_waitingTools << addTool(tr("Export PDF…"), tr("Write the report to a PDF file"),
                              QKeySequence(Qt::CTRL | Qt::Key_E), QStyle::SP_DriveFDIcon, [this] { exportPdf(); });
    m_tools->addSeparator();
    addTool(tr("Close"), tr("Close the preview"), QKeySequence(Qt::Key_Escape), QStyle::SP_DialogCloseButton,
            [this] { close(); });

    // The sheet's own tool bar, on a row of its own so that the tools above keep their room.
    addToolBarBreak();
    QToolBar *sheet = addToolBar(QStringLiteral("Hoja"));
    sheet->setMovable(false);
    // The place of the first card, 1 to the five cards of a page; the report keeps it
    // while the preview is open, for its printing.
    auto *startLabel = new QLabel(QStringLiteral("Empezar en la posición"), this);
    startLabel->setContentsMargins(8, 0, 4, 0);
    m_startPlace = new QSpinBox(this);
    m_startPlace->setObjectName(QStringLiteral("startPlace"));
    m_startPlace->setAccessibleName(QStringLiteral("Empezar en la posición"));
    m_startPlace->setRange(1, 5);
    m_startPlace->setValue(std::clamp(previewer->report()->firstPlace(), 1, 5));
    startLabel->setBuddy(m_startPlace);
    sheet->addWidget(startLabel);
    sheet->addWidget(m_startPlace);
    connect(m_startPlace, &QSpinBox::valueChanged, this,
            [this](int place) { ExceptionGuard::guard([this, place] { startAt(place); }); });

    m_progress = new QProgressBar(this);
    m_progress->setAccessibleName(tr("Cards laid out"));
    m_progress->setFormat(tr("%v of %m cards"));
    m_progress->setMaximumWidth(320);
    m_progress->hide();
    statusBar()->addPermanentWidget(m_progress);
    fitPageCounter();
    updatePageCounter();
    fitToolsToScreen();
}

// The bar above the pages: a warning sign, the notice and a button that closes it.
QFrame *TQRPreview::makeNoticeBar(QWidget *parent)
{
    m_noticeBar = new QFrame(parent);
    m_noticeBar->setObjectName(QStringLiteral("notice"));
    m_noticeBar->setAccessibleName(tr("Notice"));
    m_noticeBar->setFrameShape(QFrame::StyledPanel);
    m_noticeBar->setAutoFillBackground(true);
    m_noticeBar->setBackgroundRole(QPalette::ToolTipBase);
    auto *noticeRow = new QHBoxLayout(m_noticeBar);
    auto *noticeIcon = new QLabel(m_noticeBar);
    const int iconSize = style()->pixelMetric(QStyle::PM_SmallIconSize);
    noticeIcon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(iconSize, iconSize));
    noticeRow->addWidget(noticeIcon, 0, Qt::AlignTop);
    m_noticeText = new QLabel(m_noticeBar);
    m_noticeText->setWordWrap(true);
    m_noticeText->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_noticeText->setForegroundRole(QPalette::ToolTipText);
    noticeRow->addWidget(m_noticeText, 1);
    auto *closeNotice = new QToolButton(m_noticeBar);
    closeNotice->setObjectName(QStringLiteral("closeNotice"));
    closeNotice->setAutoRaise(true);
    closeNotice->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    closeNotice->setToolTip(tr("Close the notice"));
    closeNotice->setAccessibleName(tr("Close the notice"));
    connect(closeNotice, &QToolButton::clicked, this, [this] { showNotice(QString()); });
    noticeRow->addWidget(closeNotice, 0, Qt::AlignTop);
    m_noticeBar->hide();
    return m_noticeBar;
}

// Every tool must stay in sight: on a screen too narrow for the texts under the icons
// (in the language of the day), the icons alone show, each keeping its tooltip and
// accessible name.
void TQRPreview::fitToolsToScreen()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (screen && m_tools->sizeHint().width() > screen->availableGeometry().width())
        m_tools->setToolButtonStyle(Qt::ToolButtonIconOnly);
}

// The counter is as wide as its longest text: a new text then repaints the counter
// alone, without laying out the tool bar again.
void TQRPreview::fitPageCounter()
{
    const QString widest = QLocale().toString(99999);
    const QString running = tr("Page %1 of %2…").arg(widest, widest);
    const QString done = tr("Page %1 of %2").arg(widest, widest);
    const QFontMetrics metrics = m_pageCounter->fontMetrics();
    const QMargins margins = m_pageCounter->contentsMargins();
    m_pageCounter->setAlignment(Qt::AlignCenter);
    m_pageCounter->setFixedSize(std::max(metrics.horizontalAdvance(running), metrics.horizontalAdvance(done)) +
                                    margins.left() + margins.right() + 2,
                                m_pageCounter->sizeHint().height());
}

TQRPreview::~TQRPreview() = default;

QAction *TQRPreview::addTool(const QString &text, const QString &tip, const QKeySequence &key,
                             QStyle::StandardPixmap icon, std::function<void()> work)
{
    auto *action = new QAction(style()->standardIcon(icon), text, this);
    action->setShortcut(key);
    action->setShortcutContext(Qt::WindowShortcut);
    action->setToolTip(QStringLiteral("%1 (%2)").arg(tip, key.toString(QKeySequence::NativeText)));
    action->setData(action->toolTip());
    connect(action, &QAction::triggered, this, [work = std::move(work)] { ExceptionGuard::guard(work); });
    m_tools->addAction(action);
    if (QWidget *button = m_tools->widgetForAction(action)) {
        button->setObjectName(text);
        button->setAccessibleName(text);
        button->setAccessibleDescription(tip);
    }
    return action;
}

void TQRPreview::setPages(std::shared_ptr<const PageModel> pages, bool fromFile)
{
    m_pages = std::move(pages);
    m_fromFile = fromFile;
    // A saved report file is shown as it was laid out.
    m_startPlace->setEnabled(!fromFile);
    m_view->setPages(m_pages);
    updatePageCounter();
}

void TQRPreview::startLayout(std::shared_ptr<const PageModel> pages, int records)
{
    m_layingOut = true;
    m_pages = std::move(pages);
    m_fromFile = false;
    m_view->setPages(m_pages);
    setWaitingTools(true);
    m_progress->setRange(0, std::max(0, records));
    m_progress->setValue(0);
    m_progress->show();
    m_sinceProgress.start();
    // The layout lets the event loop run before each card: what changes meanwhile is
    // painted at the pace of a steady view, not at that of the cards.
    m_pacer = std::make_unique<PaintPacer>(QList<QWidget *>{m_view, m_pageCounter, m_progress}, LayoutPaintIntervalMs);
    updatePageCounter();
}

void TQRPreview::pageAdded()
{
    m_view->pagesAdded();
    updatePageCounter();
}

void TQRPreview::recordsLaidOut(int records)
{
    if (m_sinceProgress.elapsed() < FrameMs)
        return;
    m_sinceProgress.restart();
    m_progress->setValue(std::min(records, m_progress->maximum()));
}

void TQRPreview::finishLayout()
{
    m_layingOut = false;
    m_pacer.reset();
    emit layoutFinished();
    m_progress->hide();
    setWaitingTools(false);
    m_view->pagesAdded();
    updatePageCounter();
}

void TQRPreview::addPaperChoices()
{
    const QList<ReportPreviewer::PaperChoice> &papers = m_previewer->paperChoices();
    if (papers.size() < 2)
        return;
    const auto addBox = [this](const QString &name, const QString &tip) {
        auto *label = new QLabel(name + QLatin1Char(':'), this);
        label->setContentsMargins(8, 0, 4, 0);
        m_tools->addWidget(label);
        auto *box = new QComboBox(this);
        box->setObjectName(name);
        box->setAccessibleName(name);
        box->setToolTip(tip);
        label->setBuddy(box);
        m_tools->addWidget(box);
        connect(box, &QComboBox::activated, this, [this] { ExceptionGuard::guard([this] { choosePaper(); }); });
        return box;
    };
    m_paperBox = addBox(tr("Paper"), tr("The paper the cards are laid out on"));
    for (const ReportPreviewer::PaperChoice &paper : papers)
        m_paperBox->addItem(paper.name);
    m_paperBox->setCurrentIndex(m_previewer->paperChosen());
    m_sidesBox = addBox(tr("Sides"), tr("The sides of each card printed on a card of its own"));
    for (const ReportPreviewer::SidesChoice &sides : m_previewer->sidesChoices())
        m_sidesBox->addItem(sides.name);
    m_sidesBox->setCurrentIndex(m_previewer->sidesChosen());
    m_sidesBox->setEnabled(m_previewer->sidesApply());
    m_tools->addSeparator();
}

void TQRPreview::choosePaper()
{
    if (m_layingOut)
        return;
    m_previewer->choose(m_paperBox->currentIndex(), std::max(0, m_sidesBox->currentIndex()));
    m_sidesBox->setEnabled(m_previewer->sidesApply());
    m_previewer->relayout();
}

void TQRPreview::setWaitingTools(bool waiting)
{
    m_startPlace->setEnabled(!waiting && !m_fromFile);
    if (m_paperBox) {
        m_paperBox->setEnabled(!waiting);
        m_sidesBox->setEnabled(!waiting && m_previewer->sidesApply());
    }
    for (QAction *action : std::as_const(m_waitingTools)) {
        action->setEnabled(!waiting);
        const QString tip = action->data().toString();
        action->setToolTip(waiting ? tr("%1 — available when every card is laid out").arg(tip) : tip);
    }
}

int TQRPreview::pageCount() const
{
    return m_pages ? int(m_pages->pages.size()) : 0;
}

int TQRPreview::currentPage() const
{
    return pageCount() ? m_view->currentPage() : 0;
}

QString TQRPreview::pageCounterText() const
{
    return m_pageCounter->text();
}

void TQRPreview::updatePageCounter()
{
    if (m_layingOut)
        m_pageCounter->setText(tr("Page %1 of %2…").arg(currentPage()).arg(pageCount()));
    else
        m_pageCounter->setText(tr("Page %1 of %2").arg(currentPage()).arg(pageCount()));
}

void TQRPreview::zoomToFit()
{
    m_view->fitInView();
}

void TQRPreview::zoomTo100()
{
    m_view->setZoomFactor(1.0);
}

void TQRPreview::zoomToWidth()
{
    m_view->fitToWidth();
}

void TQRPreview::firstPage()
{
    m_view->setCurrentPage(1);
    updatePageCounter();
}

void TQRPreview::previousPage()
{
    m_view->setCurrentPage(std::max(1, m_view->currentPage() - 1));
    updatePageCounter();
}

void TQRPreview::nextPage()
{
    m_view->setCurrentPage(std::min(pageCount(), m_view->currentPage() + 1));
    updatePageCounter();
}

void TQRPreview::lastPage()
{
    m_view->setCurrentPage(pageCount());
    updatePageCounter();
}

void TQRPreview::showNotice(const QString &text)
{
    m_noticeText->setText(text);
    m_noticeBar->setVisible(!text.isEmpty());
}

QString TQRPreview::notice() const
{
    return m_noticeBar->isHidden() ? QString() : m_noticeText->text();
}

void TQRPreview::printerSetup()
{
    QPrinter *printer = m_previewer->printer();
    // The dialog proposes the document's name, less its extension, for printing to a
    // file; the job itself takes the title again when printed.
    if (printer->outputFileName().isEmpty())
        printer->setDocName(asFileName(pagesTitle()) + QStringLiteral(".pdf"));
    TQuickRep *report = m_previewer->report();
    // The dialog and its page set-up show the paper the pages are printed on.
    const PageSetup current = report->pageSetup();
    PrintJob::setPaper(*printer, current.pageWidth(), current.pageHeight(), current);
    const QPrinter::ColorMode colour = printer->colorMode();
    QPrintDialog dialog(printer, this);
    const PrintSetUpPresets presets(dialog, *printer);
    dialog.setWindowTitle(tr("Printer set-up"));
    dialog.setMinMax(1, std::max(1, pageCount()));
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    // The set-up only records the choices; printing is the preview's own tool.
    if (auto *buttons = dialog.findChild<QDialogButtonBox *>()) {
        if (QPushButton *accept = buttons->button(QDialogButtonBox::Ok))
            accept->setText(tr("Accept"));
    }
    if (dialog.exec() != QDialog::Accepted)
        return;
    // On a printer Qt takes the colour mode from the Properties' driver options, made
    // from the driver's defaults when the operator never opened them: only a choice made
    // there changes the colour.
    if (!presets.propertiesShown() && printer->outputFormat() == QPrinter::NativeFormat)
        printer->setColorMode(colour);
    // The pages of regions (a card's sides) are fed the way up they are laid out.
    PageSetup setup = report->pageSetup();
    if (setup.regions.isEmpty())
        setup.orientation = printer->pageLayout().orientation();
    report->setPageSetup(setup);
    // Another printer may have other margins that it cannot print on.
    if (m_pages && !m_fromFile && !m_layingOut)
        showNotice(m_previewer->placementNotice(*m_pages));
}

void TQRPreview::printReport()
{
    const bool printed = m_fromFile && m_pages ? m_previewer->printPages(*m_pages, this) : m_previewer->print(this);
    const QPrinter *printer = m_previewer->printer();
    if (printed && printer->outputFormat() == QPrinter::PdfFormat && !printer->outputFileName().isEmpty())
        statusBar()->showMessage(tr("Printed to %1").arg(QDir::toNativeSeparators(printer->outputFileName())));
}

void TQRPreview::save()
{
    const QString fileName = QFileDialog::getSaveFileName(
        this, tr("Save report"), proposedFileName(QStringLiteral("qrp")), tr("Report files (*.qrp)"));
    if (fileName.isEmpty())
        return;
    const QString saved = withExtension(fileName, QStringLiteral("qrp"));
    LastFolder::used(QStringLiteral("report"), saved);
    saveReport(saved);
    statusBar()->showMessage(tr("Saved to %1").arg(QDir::toNativeSeparators(saved)));
}

void TQRPreview::open()
{
    const QString fileName = QFileDialog::getOpenFileName(
        this, tr("Open report"), LastFolder::startIn(QStringLiteral("report")), tr("Report files (*.qrp)"));
    if (fileName.isEmpty())
        return;
    LastFolder::used(QStringLiteral("report"), fileName);
    openReport(fileName);
}

void TQRPreview::exportPdf()
{
    const QString fileName = QFileDialog::getSaveFileName(
        this, tr("Export PDF"), proposedFileName(QStringLiteral("pdf")), tr("PDF files (*.pdf)"));
    if (fileName.isEmpty())
        return;
    const QString exported = withExtension(fileName, QStringLiteral("pdf"));
    LastFolder::used(QStringLiteral("pdf"), exported);
    exportPdfTo(exported);
}

QString TQRPreview::pagesTitle() const
{
    return m_pages && !m_pages->title.isEmpty() ? m_pages->title : m_previewer->report()->title();
}

QString TQRPreview::proposedFileName(const QString &extension) const
{
    const QString kind = extension == QLatin1String("pdf") ? QStringLiteral("pdf") : QStringLiteral("report");
    return QDir(LastFolder::startIn(kind)).filePath(asFileName(pagesTitle()) + QLatin1Char('.') + extension);
}

QString TQRPreview::withExtension(const QString &fileName, const QString &extension)
{
    if (QFileInfo(fileName).suffix().isEmpty())
        return fileName + QLatin1Char('.') + extension;
    return fileName;
}

void TQRPreview::saveReport(const QString &fileName)
{
    if (m_pages)
        ReportFile::save(*m_pages, fileName);
}

void TQRPreview::openReport(const QString &fileName)
{
    setPages(ReportFile::load(fileName), true);
    // The notice was about the pages laid out here; a file's pages print as they are.
    showNotice(QString());
    m_view->setCurrentPage(1);
    updatePageCounter();
}

void TQRPreview::exportPdfTo(const QString &fileName)
{
    if (!m_pages)
        return;
    m_previewer->report()->exportPdf(*m_pages, fileName);
    statusBar()->showMessage(tr("Exported to %1").arg(QDir::toNativeSeparators(fileName)));
}

void TQRPreview::closeEvent(QCloseEvent *event)
{
    QMainWindow::closeEvent(event);
    if (!event->isAccepted())
        return;
    // A partly used sheet is a one-off: the next run starts at the top of the page.
    m_previewer->report()->setFirstPlace(1);
    emit closed();
}

void TQRPreview::startAt(int place)
{
    TQuickRep *report = m_previewer->report();
    if (m_fromFile || report->isLayingOut() || place == report->firstPlace())
        return;
    const int before = report->firstPlace();
    report->setFirstPlace(place);
    m_startPlace->setEnabled(false);
    try {
        const std::shared_ptr<PageModel> pages = report->emptyPages();
        report->layoutPages([&pages](ReportPage &&page) { pages->pages.append(std::move(page)); });
        m_startPlace->setEnabled(true);
        setPages(pages, false);
    } catch (...) {
        report->setFirstPlace(before);
        const QSignalBlocker blocker(m_startPlace);
        m_startPlace->setValue(before);
        m_startPlace->setEnabled(true);
        throw;
    }
}
