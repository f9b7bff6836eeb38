// The preview window driven as the operator drives it: opening, paging, the tools,
// report files, printing and closing.
#include "base/exceptionguard.h"
#include "catchingtest.h"
#include "controls/tqrpreview.h"
#include "previewfixture.h"
#include "report/reportfile.h"

#include "controls/pageview.h"
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QProgressBar>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSpinBox>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

namespace {

// Null when the previewer has no window open, or when its window is not a TQRPreview.
TQRPreview *previewOf(const ReportPreviewer &report)
{
    return qobject_cast<TQRPreview *>(report.previewWindow());
}

// Tool buttons are looked up by object name. The tests use each tool's visible label as that name.
QToolButton *tool(TQRPreview *window, const QString &name)
{
    return window->findChild<QToolButton *>(name);
}

// Pages of a PDF file as pdfinfo counts them; -1 when there is no readable file.
int pdfPages(const QString &pdf)
{
    // -1 covers three cases: a missing file, pdfinfo failing or running past 30 s, and output with
    // no "Pages:" line. Any comparison with a real page count then fails.
    if (!QFile::exists(pdf))
        return -1;
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return -1;
    const QString info = QString::fromUtf8(p.readAllStandardOutput());
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// Returns the first visible QProgressDialog among the top-level windows, or null when none is
// shown.
QProgressDialog *visibleProgress()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *w : windows) {
        if (auto *dialog = qobject_cast<QProgressDialog *>(w); dialog && dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

// Counts the visible message boxes among the top-level windows.
int visibleMessageBoxes()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    return int(std::count_if(windows.cbegin(), windows.cend(),
                             [](QWidget *w) { return qobject_cast<QMessageBox *>(w) && w->isVisible(); }));
}

// The failures handed to the exception guard while the object lives.
class GuardedFailures {
public:
    // Installs a reporter that stores each failure's message. The destructor sets an empty
    // reporter when the object goes out of scope.
    GuardedFailures()
    {
        ExceptionGuard::setReporter([this](const Exception &failure) { messages << failure.message(); });
    }
    ~GuardedFailures() { ExceptionGuard::setReporter({}); }
    QStringList messages;
};

// Counts the visible preview windows. It is used to show that a call opened no window, or no
// second one.
int visiblePreviews()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    return int(std::count_if(windows.cbegin(), windows.cend(),
                             [](QWidget *w) { return qobject_cast<TQRPreview *>(w) && w->isVisible(); }));
}

} // namespace

class TestReportPreview : public QObject {
    Q_OBJECT
private slots:
    void opensMaximisedBeforeTheCardsAreLaidOut();
    void pagingWithKeysAndButtons();
    void everyToolNamedWithTipAndShortcut();
    void pagesShowOnTheDesk();
    void escapeClosesAndReports();
    void startPlaceChoice();
    void secondPreviewOpensNothing();
    void layoutFailureClosesThePreview();
    void savedReportPrintsAsItWas();
    void printingLaysOutAgain();
    void printingWithoutPrinterDoesNothing();
    void pagesShowAsTheyAreLaidOut();
    void toolsWaitForTheLayout_data();
    void toolsWaitForTheLayout();
    void printShowsItsProgressFromTheStart();
    void cancelWhilePreparingPrintsNothing();
};

void TestReportPreview::opensMaximisedBeforeTheCardsAreLaidOut()
{
    PreviewFixture f;
    // Seven cards make two pages. The duringPrint hook runs while each card is laid out, so it
    // sees the window before the layout ends.
    f.setUp(7);
    bool shownDuringLayout = false;
    f.hooks.duringPrint = [&] {
        QWidget *w = f.previewer.previewWindow();
        shownDuringLayout = w && w->isVisible() && (w->windowState() & Qt::WindowMaximized);
    };
    f.previewer.preview();
    QVERIFY(shownDuringLayout);
    TQRPreview *window = previewOf(f.previewer);
    QVERIFY(window);
    QVERIFY(f.previewer.previewOpen());
    QVERIFY(window->windowState() & Qt::WindowMaximized);
    QCOMPARE(window->pageCount(), 2);
    QCOMPARE(window->pageView()->pageCount(), 2);
    QCOMPARE(window->pageCounterText(), QStringLiteral("Page 1 of 2"));
    QVERIFY(!window->pagesFromFile());
}

void TestReportPreview::pagingWithKeysAndButtons()
{
    PreviewFixture f;
    f.setUp(16); // four pages
    f.previewer.preview();
    TQRPreview *window = previewOf(f.previewer);
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QCOMPARE(window->pageCount(), 4);

    QTest::keyClick(window, Qt::Key_PageDown);
    QCOMPARE(window->pageCounterText(), QStringLiteral("Page 2 of 4"));
    QTest::keyClick(window, Qt::Key_End);
    QCOMPARE(window->pageCounterText(), QStringLiteral("Page 4 of 4"));
    // PageDown on the last page keeps page 4. Further on, PageUp on the first page keeps page 1:
    // paging stops at both ends.
    QTest::keyClick(window, Qt::Key_PageDown);
    QCOMPARE(window->currentPage(), 4);
    QTest::keyClick(window, Qt::Key_PageUp);
    QCOMPARE(window->pageCounterText(), QStringLiteral("Page 3 of 4"));
    QTest::keyClick(window, Qt::Key_Home);
    QCOMPARE(window->pageCounterText(), QStringLiteral("Page 1 of 4"));
    QTest::keyClick(window, Qt::Key_PageUp);
    QCOMPARE(window->currentPage(), 1);

    QTest::mouseClick(tool(window, QStringLiteral("Next page")), Qt::LeftButton);
    QCOMPARE(window->pageCounterText(), QStringLiteral("Page 2 of 4"));
    QTest::mouseClick(tool(window, QStringLiteral("Last page")), Qt::LeftButton);
    QCOMPARE(window->currentPage(), 4);
    QTest::mouseClick(tool(window, QStringLiteral("First page")), Qt::LeftButton);
    QCOMPARE(window->currentPage(), 1);

    // "100 %" switches to a custom zoom of factor 1.0. Ctrl+2 then returns to fit-to-width, and
    // "Whole page" gives fit-in-view.
    QTest::mouseClick(tool(window, QStringLiteral("100 %")), Qt::LeftButton);
    QCOMPARE(window->pageView()->zoomMode(), PageView::CustomZoom);
    QCOMPARE(window->pageView()->zoomFactor(), 1.0);
    QTest::keyClick(window, Qt::Key_2, Qt::ControlModifier);
    QCOMPARE(window->pageView()->zoomMode(), PageView::FitToWidth);
    QTest::mouseClick(tool(window, QStringLiteral("Whole page")), Qt::LeftButton);
    QCOMPARE(window->pageView()->zoomMode(), PageView::FitInView);
}

void TestReportPreview::everyToolNamedWithTipAndShortcut()
{
    PreviewFixture f;
    f.setUp(1);
    f.previewer.preview();
    TQRPreview *window = previewOf(f.previewer);
    // Each of these names must find a visible button with an accessible name, a tool tip and an
    // action that has a shortcut.
    const QStringList expected{
        QStringLiteral("Whole page"), QStringLiteral("100 %"),          QStringLiteral("Page width"),
        QStringLiteral("First page"), QStringLiteral("Previous page"),  QStringLiteral("Next page"),
        QStringLiteral("Last page"),  QStringLiteral("Printer set-up"), QStringLiteral("Print"),
        QStringLiteral("Save"),       QStringLiteral("Open"),           QStringLiteral("Export PDF…"),
        QStringLiteral("Close")};
    QVERIFY(QTest::qWaitForWindowExposed(window));
    for (const QString &name : expected) {
        QToolButton *button = tool(window, name);
        QVERIFY2(button, qPrintable(name));
        // In sight on the tool bar, none hidden behind its overflow button.
        QVERIFY2(button->isVisible(), qPrintable(name));
        QCOMPARE(button->accessibleName(), name);
        QVERIFY(!button->toolTip().isEmpty());
        QVERIFY(button->defaultAction());
        QVERIFY2(!button->defaultAction()->shortcut().isEmpty(), qPrintable(name));
    }
    // Four tools have a fixed shortcut. Escape on Close is what escapeClosesAndReports relies on.
    const QHash<QString, QKeySequence> keys{{QStringLiteral("Print"), QKeySequence(Qt::CTRL | Qt::Key_P)},
                                            {QStringLiteral("Save"), QKeySequence(Qt::CTRL | Qt::Key_S)},
                                            {QStringLiteral("Open"), QKeySequence(Qt::CTRL | Qt::Key_O)},
                                            {QStringLiteral("Close"), QKeySequence(Qt::Key_Escape)}};
    for (auto it = keys.cbegin(); it != keys.cend(); ++it)
        QCOMPARE(tool(window, it.key())->defaultAction()->shortcut(), it.value());
}

// The page in sight is drawn white with the cards on it, the desk around it grey.
void TestReportPreview::pagesShowOnTheDesk()
{
    PreviewFixture f;
    f.setUp(7);
    f.previewer.preview();
    TQRPreview *window = previewOf(f.previewer);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    PageView *view = window->pageView();
    const QImage shown = view->viewport()->grab().toImage();
    const QColor desk = view->palette().color(QPalette::Dark);
    // The top-left corner of the viewport lies outside the page, so it must show the palette's
    // Dark colour.
    QCOMPARE(shown.pixelColor(2, 2).rgb(), desk.rgb());
    // Across the middle of the page: white paper, and the darker strokes of the cards.
    int white = 0, dark = 0;
    // A row a third of the way down crosses the first page. There it must find white paper over
    // more than a quarter of the width, and some pixels with lightness under 100 from the card
    // strokes.
    const int y = shown.height() / 3;
    for (int x = 0; x < shown.width(); ++x) {
        const QColor c = shown.pixelColor(x, y);
        white += c.rgb() == QColor(Qt::white).rgb();
        dark += c.lightness() < 100;
    }
    QVERIFY2(white > shown.width() / 4, qPrintable(QString::number(white)));
    QVERIFY2(dark > 0, qPrintable(QString::number(dark)));
}

// "Empezar en la posición": the cards laid out again from that place of the first page;
// a place the page does not hold is refused with a message and the choice goes back.
void TestReportPreview::startPlaceChoice()
{
    PreviewFixture f;
    f.setUp(6);
    QStringList reported;
    // The reporter is swapped for one that collects messages. The previous reporter is put back at
    // the end of the test.
    const auto previous = ExceptionGuard::setReporter([&](const Exception &e) { reported << e.message(); });
    f.previewer.preview();
    TQRPreview *window = previewOf(f.previewer);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QSpinBox *place = window->startPlace();
    QVERIFY(place->isVisible());
    QCOMPARE(place->accessibleName(), QStringLiteral("Empezar en la posición"));
    QCOMPARE(place->minimum(), 1);
    // The spin box allows up to 5.
    QCOMPARE(place->maximum(), 5);
    // Lists the top of every band, in millimetres rounded to 0.1 mm, page by page.
    const auto tops = [window] {
        QList<QList<double>> pages;
        for (const ReportPage &page : window->pages()->pages) {
            QList<double> onPage;
            for (const PlacedBand &band : page.bands)
                onPage << std::round(band.box.top.mm() * 10) / 10;
            pages << onPage;
        }
        return pages;
    };
    place->setFocus();
    // Two Up presses take the place from 1 to 3.
    QTest::keyClick(place, Qt::Key_Up);
    QTest::keyClick(place, Qt::Key_Up);
    QCOMPARE(place->value(), 3);
    // The cards sit 51.6 mm apart from 10 mm, so place 3 is at 10 + 2 * 51.6 = 113.2. Starting
    // there, three of the six cards fill places 3 to 5 of the first page, and the other three
    // start the second page.
    QCOMPARE(tops(), (QList<QList<double>>{{113.2, 164.8, 216.4}, {10.0, 61.6, 113.2}}));

    // With this longer sede the report counts 4 cards a page, as the expected message shows. Place
    // 5 is then refused.
    f.hooks.sede = QStringLiteral("Sede Principal del Barrio Norte");
    place->setValue(5);
    QCOMPARE(reported, QStringList{QStringLiteral("A page holds 4 card(s): there is no place 5 to start in")});
    QCOMPARE(place->value(), 3);
    // The refusal leaves everything as it was: the report keeps place 3, the spin box goes back to
    // 3 and there are still two pages.
    QCOMPARE(f.report.firstPlace(), 3);
    QCOMPARE(tops().size(), 2);

    QTest::keyClick(window, Qt::Key_Escape);
    // Closing the preview puts the report back at place 1.
    QCOMPARE(f.report.firstPlace(), 1);
    ExceptionGuard::setReporter(previous);
}

void TestReportPreview::escapeClosesAndReports()
{
    PreviewFixture f;
    f.setUp(2);
    QSignalSpy closed(&f.previewer, &ReportPreviewer::previewClosed);
    f.previewer.preview();
    QPointer<QWidget> window = f.previewer.previewWindow();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QTest::keyClick(window, Qt::Key_Escape);
    QCOMPARE(closed.count(), 1);
    QVERIFY(!f.previewer.previewOpen());
    // The window is deleted later from the event loop, so QTRY_VERIFY waits until the QPointer
    // turns null.
    QTRY_VERIFY(window.isNull());

    // It opens again afterwards.
    f.previewer.preview();
    QVERIFY(f.previewer.previewOpen());
    QTest::mouseClick(tool(previewOf(f.previewer), QStringLiteral("Close")), Qt::LeftButton);
    QCOMPARE(closed.count(), 2);
}

// Each nested preview() call comes during the first layout. Three hook calls and three
// QRLabel7Print calls for three cards show that no second layout started. The later call, made
// after the layout ended, hands back the same window.
void TestReportPreview::secondPreviewOpensNothing()
{
    PreviewFixture f;
    f.setUp(3);
    int nestedCalls = 0;
    f.hooks.duringPrint = [&] {
        ++nestedCalls;
        QVERIFY(f.report.isLayingOut());
        f.previewer.preview(); // while the cards are still being laid out
    };
    f.previewer.preview();
    QWidget *first = f.previewer.previewWindow();
    QCOMPARE(nestedCalls, 3);
    f.hooks.duringPrint = nullptr;
    f.previewer.preview();
    QCOMPARE(f.previewer.previewWindow(), first);
    QCOMPARE(f.hooks.calls.value(QStringLiteral("QRLabel7Print")), 3);
    QCOMPARE(visiblePreviews(), 1);
}

void TestReportPreview::layoutFailureClosesThePreview()
{
    PreviewFixture f;
    f.setUp(1);
    // One row whose grade is "Sin grado" makes the layout throw EDatabaseError out of preview().
    // The window must not stay open, and previewClosed is still emitted once.
    f.data.setRows({{{QStringLiteral("NEstudiante"), QStringLiteral("Sin grado")}}});
    QSignalSpy closed(&f.previewer, &ReportPreviewer::previewClosed);
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, f.previewer.preview());
    QVERIFY(!f.previewer.previewOpen());
    QCOMPARE(closed.count(), 1);
}

void TestReportPreview::savedReportPrintsAsItWas()
{
    PreviewFixture f;
    f.setUp(7);
    f.previewer.preview();
    TQRPreview *window = previewOf(f.previewer);
    const QString saved = f.dir.filePath(QStringLiteral("cards.qrp"));
    window->saveReport(saved);

    // The class changes; the loaded file still holds the seven cards of the first run.
    f.data.setRows(FakeDataSet::students(2));
    // The loaded file, not the new two-row data, decides the pages. The seventh card appears as
    // the second band of page 2.
    window->openReport(saved);
    QVERIFY(window->pagesFromFile());
    QCOMPARE(window->pageCount(), 2);
    QCOMPARE(window->pageCounterText(), QStringLiteral("Page 1 of 2"));
    const auto loaded = window->pages();
    QCOMPARE(loaded->pages.at(1).bands.at(1).item<PlacedText>(QStringLiteral("QRDBText7"))->lines,
             QStringList{QStringLiteral("Estudiante 7")});

    const QString pdf = f.dir.filePath(QStringLiteral("printed.pdf"));
    f.previewer.printer()->setOutputFileName(pdf);
    f.hooks.calls.clear();
    window->printReport();
    QCOMPARE(pdfPages(pdf), 2);
    // Printing pages loaded from a file lays no card out again. That is why QRLabel7Print is never
    // called here.
    QCOMPARE(f.hooks.calls.value(QStringLiteral("QRLabel7Print")), 0);
}

void TestReportPreview::printingLaysOutAgain()
{
    PreviewFixture f;
    f.setUp(7);
    f.previewer.preview();
    TQRPreview *window = previewOf(f.previewer);
    QCOMPARE(window->pageCount(), 2);

    const QString pdf = f.dir.filePath(QStringLiteral("printed.pdf"));
    f.previewer.printer()->setOutputFileName(pdf);
    f.data.setRows(FakeDataSet::students(12));
    f.hooks.sede = QStringLiteral("Norte");
    f.hooks.calls.clear();
    // Ctrl+P on a preview made from data lays the cards out again from the current rows. Twelve
    // students give three pages and twelve QRLabel7Print calls. QTRY_COMPARE polls until the PDF
    // reports 3 pages.
    QTest::keyClick(window, Qt::Key_P, Qt::ControlModifier);
    QTRY_COMPARE(pdfPages(pdf), 3);
    QCOMPARE(f.hooks.calls.value(QStringLiteral("QRLabel7Print")), 12);

    // The choices of the printer set-up stay with the report for the next run.
    f.previewer.printer()->setCopyCount(2);
    f.previewer.printer()->setPrintRange(QPrinter::PageRange);
    f.previewer.printer()->setFromTo(2, 2);
    QFile::remove(pdf);
    f.previewer.print();
    // With the range set to page 2 only, the PDF has one page, and the copy count of 2 is still on
    // the printer afterwards.
    QCOMPARE(pdfPages(pdf), 1);
    QCOMPARE(f.previewer.printer()->copyCount(), 2);
}

void TestReportPreview::printingWithoutPrinterDoesNothing()
{
    // The test only means something on a machine with no printer installed.
    if (!QPrinterInfo::availablePrinters().isEmpty())
        QSKIP("a printer is installed on this machine");
    PreviewFixture f;
    f.setUp(3);
    f.hooks.calls.clear();
    f.previewer.print();
    // print() then sets no output file, opens no preview and lays out no card.
    QCOMPARE(f.previewer.printer()->outputFileName(), QString());
    QCOMPARE(visiblePreviews(), 0);
    QCOMPARE(f.hooks.calls.value(QStringLiteral("QRLabel7Print")), 0);
}

void TestReportPreview::pagesShowAsTheyAreLaidOut()
{
    PreviewFixture f;
    f.setUp(60); // twelve pages
    int record = 0;
    QList<int> pagesShown;
    QStringList counters;
    bool progressShown = true;
    // record counts the cards laid out so far. Calls made before the window exists return early
    // and record nothing.
    f.hooks.duringPrint = [&] {
        ++record;
        TQRPreview *window = previewOf(f.previewer);
        if (!window)
            return;
        pagesShown << window->pageView()->pageCount();
        counters << window->pageCounterText();
        QProgressBar *progress = window->layoutProgress();
        // Holds only if the progress bar was visible on every recorded call, had a maximum of 60,
        // and never ran ahead of the cards counted.
        progressShown =
            progressShown && progress->isVisible() && progress->maximum() == 60 && progress->value() <= record;
    };
    f.previewer.preview();

    // The first page shows as soon as it is laid out, long before the last.
    QCOMPARE(pagesShown.value(6), 1);
    QVERIFY(progressShown);
    // The counter counts the pages laid out so far, and says that more are coming.
    QCOMPARE(counters.value(0), QStringLiteral("Page 0 of 0…"));
    QCOMPARE(counters.value(6), QStringLiteral("Page 1 of 1…"));
    QCOMPARE(counters.value(59), QStringLiteral("Page 1 of 11…"));
    TQRPreview *window = previewOf(f.previewer);
    QCOMPARE(window->pageCounterText(), QStringLiteral("Page 1 of 12"));
    QCOMPARE(window->pageView()->pageCount(), 12);
    QVERIFY(!window->layoutProgress()->isVisible());
}

void TestReportPreview::toolsWaitForTheLayout_data()
{
    QTest::addColumn<QString>("toolName");
    QTest::addColumn<QKeySequence>("key");

    // Each row names a tool and its shortcut. Both are tried while the layout is still running.
    QTest::newRow("print") << QStringLiteral("Print") << QKeySequence(Qt::CTRL | Qt::Key_P);
    QTest::newRow("save") << QStringLiteral("Save") << QKeySequence(Qt::CTRL | Qt::Key_S);
    QTest::newRow("export") << QStringLiteral("Export PDF…") << QKeySequence(Qt::CTRL | Qt::Key_E);
    QTest::newRow("printer set-up") << QStringLiteral("Printer set-up")
                                    << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P);
}

void TestReportPreview::toolsWaitForTheLayout()
{
    QFETCH(QString, toolName);
    QFETCH(QKeySequence, key);

    PreviewFixture f;
    f.setUp(20);
    const QString pdf = f.dir.filePath(QStringLiteral("printed.pdf"));
    f.previewer.printer()->setOutputFileName(pdf);
    const GuardedFailures failures;
    int record = 0;
    bool disabledWithReason = false;
    int boxesDuringLayout = 0;
    f.hooks.duringPrint = [&] {
        // Only the tenth of the twenty cards triggers the checks. By then the window exists and
        // the layout is still going.
        if (++record != 10)
            return;
        TQRPreview *window = previewOf(f.previewer);
        QToolButton *button = tool(window, toolName);
        disabledWithReason =
            !button->isEnabled() && button->toolTip().contains(QStringLiteral("available when every card is laid out"));
        // The shortcut and the click are both tried on the disabled tool. Neither may act, open a
        // message box or report a failure.
        QTest::keySequence(window, key);
        QTest::mouseClick(button, Qt::LeftButton);
        boxesDuringLayout = visibleMessageBoxes();
    };
    f.previewer.preview();

    QVERIFY(disabledWithReason);
    QCOMPARE(boxesDuringLayout, 0);
    QCOMPARE(failures.messages, QStringList());
    // Twenty QRLabel7Print calls mean the layout ran once and was neither restarted nor cut short.
    // The missing PDF shows that print and export did nothing.
    QCOMPARE(f.hooks.calls.value(QStringLiteral("QRLabel7Print")), 20);
    QVERIFY(!QFile::exists(pdf));
    QToolButton *button = tool(previewOf(f.previewer), toolName);
    // Once the layout ends, the tool is enabled again and its tool tip no longer carries the
    // waiting note.
    QVERIFY(button->isEnabled());
    QVERIFY(!button->toolTip().contains(QStringLiteral("available when")));
}

void TestReportPreview::printShowsItsProgressFromTheStart()
{
    PreviewFixture f;
    f.setUp(12);
    const QString pdf = f.dir.filePath(QStringLiteral("printed.pdf"));
    f.previewer.printer()->setOutputFileName(pdf);
    QStringList labels;
    f.hooks.duringPrint = [&] {
        // Collects the label of the visible progress dialog at each card.
        if (QProgressDialog *dialog = visibleProgress())
            labels << dialog->labelText();
    };
    f.previewer.print();
    // Twelve labels show the dialog was visible from the first card on, and the first one still
    // counts 0 cards prepared.
    QCOMPARE(labels.size(), 12);
    QCOMPARE(labels.first(), QStringLiteral("Preparing 0 of 12"));
    QCOMPARE(pdfPages(pdf), 3);
}

void TestReportPreview::cancelWhilePreparingPrintsNothing()
{
    PreviewFixture f;
    f.setUp(30);
    const QString pdf = f.dir.filePath(QStringLiteral("printed.pdf"));
    f.previewer.printer()->setOutputFileName(pdf);
    int record = 0;
    f.hooks.duringPrint = [&] {
        // Escape is pressed on the progress dialog at the eighth card.
        if (++record != 8)
            return;
        QProgressDialog *dialog = visibleProgress();
        QVERIFY(dialog);
        QTest::keyClick(dialog, Qt::Key_Escape);
    };
    f.previewer.print();
    // The hook is not called again after the cancel. No PDF is written, and the dialog is hidden.
    QCOMPARE(record, 8); // the layout stopped at the card where Cancel came
    QVERIFY(!QFile::exists(pdf));
    QVERIFY(!visibleProgress());
}

QTEST_MAIN(CatchingTest<TestReportPreview>)
#include "tst_reportpreview.moc"
