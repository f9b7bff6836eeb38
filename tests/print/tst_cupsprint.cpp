// Printing the card sheet through the print service to a real queue. The test server
// (tools/cups-test-queue.sh) holds a raw queue, a queue with an A4 driver file and a card
// printer's queue, whose backend keeps every job's document and the copies and options the
// job carries, so what reaches a printer can be checked: the document against the export
// of the same class, the options against the choices of the printer set-up.
#include "base/exceptionguard.h"
#include "cardpaper.h"
#include "catchingtest.h"
#include "controls/tqrpreview.h"
#include "previewfixture.h"
#include "report/barcodeelement.h"
#include "report/pageoverflow.h"
#include "report/photoelement.h"
#include "report/tqrshape.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QDirIterator>
#include <QDoubleSpinBox>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

namespace {

constexpr int JobTimeoutMs = 20000;

// The test server's queue and output folder; empty when there is none.
struct TestServer {
    QString queue;
    QString a4Queue;   // the queue with a driver file whose default paper is A4, grey by default
    QString cr80Queue; // a card printer's queue: the CR80 size alone, both sides
    QString output;
    QString unavailable;

    bool ready() const { return !queue.isEmpty() && !output.isEmpty(); }
    QString skipReason() const
    {
        return unavailable.isEmpty() ? QStringLiteral("no test print server (TOLVEX_CUPS_STATE is not set)")
                                     : QStringLiteral("no test print server: ") + unavailable;
    }
};

TestServer &testServer()
{
    static TestServer server;
    return server;
}

// Points the print service client at the test server named by TOLVEX_CUPS_STATE. The
// client library reads CUPS_SERVER once per process, so this runs before anything asks
// for printers.
void useTestServer()
{
    const QString state = qEnvironmentVariable("TOLVEX_CUPS_STATE");
    if (state.isEmpty())
        return;
    QFile env(state + QStringLiteral("/server.env"));
    if (!env.open(QIODevice::ReadOnly | QIODevice::Text)) {
        QFile reason(state + QStringLiteral("/unavailable"));
        testServer().unavailable = reason.open(QIODevice::ReadOnly | QIODevice::Text)
                                       ? QString::fromUtf8(reason.readAll()).trimmed()
                                       : QStringLiteral("the test server was not started in %1").arg(state);
        return;
    }
    while (!env.atEnd()) {
        const QString line = QString::fromUtf8(env.readLine()).trimmed();
        const qsizetype eq = line.indexOf(u'=');
        if (eq <= 0)
            continue;
        const QString key = line.left(eq), value = line.mid(eq + 1);
        if (key == QLatin1String("CUPS_SERVER"))
            qputenv("CUPS_SERVER", value.toLocal8Bit());
        else if (key == QLatin1String("TOLVEX_CUPS_QUEUE"))
            testServer().queue = value;
        else if (key == QLatin1String("TOLVEX_CUPS_A4_QUEUE"))
            testServer().a4Queue = value;
        else if (key == QLatin1String("TOLVEX_CUPS_CR80_QUEUE"))
            testServer().cr80Queue = value;
        else if (key == QLatin1String("TOLVEX_CUPS_OUTPUT"))
            testServer().output = value;
    }
}

QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(10000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// One job as the queue's backend kept it.
struct Job {
    int id = 0;
    QString document;
    QHash<QString, QString> attrs;

    int copies() const { return attrs.value(QStringLiteral("copies")).toInt(); }
    QStringList options() const { return attrs.value(QStringLiteral("options")).split(u' ', Qt::SkipEmptyParts); }
    // The value of one option the job carries; "(none)" when it carries none of that name.
    QString option(const QString &name) const
    {
        for (const QString &o : options()) {
            if (o.startsWith(name + u'='))
                return o.mid(name.size() + 1);
        }
        return QStringLiteral("(none)");
    }
};

QSet<int> jobIds()
{
    QSet<int> ids;
    const QStringList attrs = QDir(testServer().output).entryList({QStringLiteral("job-*.attrs")}, QDir::Files);
    for (const QString &name : attrs)
        ids.insert(name.mid(4, name.size() - 10).toInt());
    return ids;
}

// The document of the first job not in 'known', once the backend has written all of it.
QString documentOfNewJob(const QSet<int> &known, int *id)
{
    const QDir out(testServer().output);
    const QStringList documents =
        out.entryList({QStringLiteral("job-*.pdf"), QStringLiteral("job-*.ps"), QStringLiteral("job-*.prn")},
                      QDir::Files, QDir::Name);
    for (const QString &name : documents) {
        const int jobId = name.mid(4, name.indexOf(u'.') - 4).toInt();
        if (!known.contains(jobId)) {
            *id = jobId;
            return out.filePath(name);
        }
    }
    return QString();
}

bool jobCompleted(int id)
{
    const QString done =
        run(QStringLiteral("lpstat"), {QStringLiteral("-W"), QStringLiteral("completed"), QStringLiteral("-o")});
    return done.contains(
        QRegularExpression(QStringLiteral("^\\S+-%1\\s").arg(id), QRegularExpression::MultilineOption));
}

// Waits for the next job to complete and reads what its backend kept.
Job waitForJob(const QSet<int> &known)
{
    Job job;
    QDeadlineTimer deadline(JobTimeoutMs);
    while (job.document.isEmpty() && !deadline.hasExpired()) {
        job.document = documentOfNewJob(known, &job.id);
        if (job.document.isEmpty())
            QTest::qWait(20);
    }
    while (!job.document.isEmpty() && !jobCompleted(job.id) && !deadline.hasExpired())
        QTest::qWait(20);
    if (job.document.isEmpty() || !jobCompleted(job.id))
        return Job();
    QFile attrs(QStringLiteral("%1/job-%2.attrs").arg(testServer().output).arg(job.id));
    if (attrs.open(QIODevice::ReadOnly | QIODevice::Text)) {
        while (!attrs.atEnd()) {
            const QString line = QString::fromUtf8(attrs.readLine()).chopped(1);
            const qsizetype eq = line.indexOf(u'=');
            if (eq > 0)
                job.attrs.insert(line.left(eq), line.mid(eq + 1));
        }
    }
    return job;
}

int pdfPages(const QString &pdf)
{
    const QString info = run(QStringLiteral("pdfinfo"), {pdf});
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption).match(info);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// The first page's size as pdfinfo gives it, "612 x 792" (points).
QString pdfPageSize(const QString &pdf)
{
    const QString info = run(QStringLiteral("pdfinfo"), {pdf});
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("^Page size:\\s+([\\d.]+ x [\\d.]+) pts"),
                                                         QRegularExpression::MultilineOption)
                                          .match(info);
    return m.hasMatch() ? m.captured(1) : info;
}

QString pdfText(const QString &pdf)
{
    return run(QStringLiteral("pdftotext"),
               {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
}

// Pixels of the first page, rendered at 100 dpi, close to the card lines' navy (#000080).
int navyPixels(const QString &pdf)
{
    QTemporaryDir dir;
    const QString prefix = dir.filePath(QStringLiteral("page"));
    run(QStringLiteral("pdftoppm"),
        {QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
         QStringLiteral("1"), QStringLiteral("-png"), pdf, prefix});
    const QStringList pages = QDir(dir.path()).entryList({QStringLiteral("page*.png")}, QDir::Files);
    if (pages.isEmpty())
        return -1;
    const QImage page(dir.filePath(pages.first()));
    int n = 0;
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            const QColor c = page.pixelColor(x, y);
            if (c.red() < 40 && c.green() < 40 && c.blue() > 100 && c.blue() < 160)
                ++n;
        }
    }
    return n;
}

// The first page of a job's document rendered at 'dpi', as a printer's raster would be.
QImage firstPage(const QString &document, int dpi, const QTemporaryDir &dir)
{
    const QString prefix = dir.filePath(QStringLiteral("job%1").arg(dpi));
    run(QStringLiteral("pdftoppm"),
        {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
         QStringLiteral("1"), QStringLiteral("-png"), document, prefix});
    const QStringList pages =
        QDir(dir.path()).entryList({QStringLiteral("job%1*.png").arg(dpi)}, QDir::Files, QDir::Name);
    return pages.isEmpty() ? QImage() : QImage(dir.filePath(pages.first()));
}

// The mean colour of a square of 'side' millimetres centred 'x', 'y' millimetres from
// the page's top-left corner.
QColor meanColour(const QImage &page, double x, double y, double side, int dpi)
{
    const auto px = [dpi](double mm) { return qRound(mm * dpi / 25.4); };
    const QRect area(px(x - side / 2), px(y - side / 2), px(side), px(side));
    qint64 r = 0, g = 0, b = 0, n = 0;
    for (int py = area.top(); py <= area.bottom(); ++py) {
        for (int pxl = area.left(); pxl <= area.right(); ++pxl) {
            const QRgb c = page.pixel(pxl, py);
            r += qRed(c);
            g += qGreen(c);
            b += qBlue(c);
            ++n;
        }
    }
    return n ? QColor(int(r / n), int(g / n), int(b / n)) : QColor();
}

// What zbarimg reads in a PNG file, sorted.
QStringList decodedCodes(const QString &png)
{
    QStringList lines = run(QStringLiteral("zbarimg"), {QStringLiteral("-q"), png}).split(u'\n', Qt::SkipEmptyParts);
    lines.sort();
    return lines;
}

// Every page of the PDF rendered at 50 dpi, in order; empty when it cannot be read.
QList<QImage> renderedPages(const QString &pdf)
{
    QTemporaryDir dir;
    const QString prefix = dir.filePath(QStringLiteral("page"));
    run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("50"), QStringLiteral("-png"), pdf, prefix});
    QList<QImage> pages;
    const QStringList files = QDir(dir.path()).entryList({QStringLiteral("page*.png")}, QDir::Files, QDir::Name);
    for (const QString &file : files)
        pages << QImage(dir.filePath(file)).convertToFormat(QImage::Format_RGB32);
    return pages;
}

// How the page printed differs from the page exported: empty when the same. 'grey':
// the printed page must be grey, each pixel the export's shade of grey but for
// rounding at the edges of what is drawn.
QString pageDifference(const QImage &printed, const QImage &exported, bool grey)
{
    if (printed.size() != exported.size())
        return QStringLiteral("the page is %1 x %2 px, the export's %3 x %4 px")
            .arg(printed.width())
            .arg(printed.height())
            .arg(exported.width())
            .arg(exported.height());
    for (int y = 0; y < printed.height(); ++y) {
        for (int x = 0; x < printed.width(); ++x) {
            const QRgb p = printed.pixel(x, y), e = exported.pixel(x, y);
            const bool same =
                grey ? qRed(p) == qGreen(p) && qGreen(p) == qBlue(p) && std::abs(qRed(p) - qGray(e)) <= 8 : p == e;
            if (!same)
                return QStringLiteral("pixel %1,%2 is #%3, exported #%4")
                    .arg(x)
                    .arg(y)
                    .arg(p & 0xffffff, 6, 16, QLatin1Char('0'))
                    .arg(e & 0xffffff, 6, 16, QLatin1Char('0'));
        }
    }
    return QString();
}

// The pages printed against the pages exported of those numbers (from 1): empty when
// every page is the same.
QString documentDifference(const QString &printed, const QString &exported, const QList<int> &pages, bool grey)
{
    const QList<QImage> printedPages = renderedPages(printed);
    const QList<QImage> exportedPages = renderedPages(exported);
    if (printedPages.size() != pages.size())
        return QStringLiteral("%1 pages printed, %2 expected").arg(printedPages.size()).arg(pages.size());
    for (qsizetype i = 0; i < pages.size(); ++i) {
        if (pages.at(i) > exportedPages.size())
            return QStringLiteral("the export has no page %1").arg(pages.at(i));
        const QString difference = pageDifference(printedPages.at(i), exportedPages.at(pages.at(i) - 1), grey);
        if (!difference.isEmpty())
            return QStringLiteral("page %1 printed (%2 exported): %3").arg(i + 1).arg(pages.at(i)).arg(difference);
    }
    return QString();
}

QStringList students(int from, int to)
{
    QStringList names;
    for (int i = from; i <= to; ++i)
        names << QStringLiteral("Estudiante %1").arg(i);
    return names;
}

TQRPreview *openPreview(ReportPreviewer &report)
{
    report.preview();
    return qobject_cast<TQRPreview *>(report.previewWindow());
}

// Ctrl+P in the preview, back in it after whatever dialog was open before.
void pressPrint(TQRPreview *window)
{
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    QTest::keyClick(window, Qt::Key_P, Qt::ControlModifier);
}

QToolButton *tool(QWidget *window, const QString &name)
{
    return window ? window->findChild<QToolButton *>(name) : nullptr;
}

// Closes and counts every dialog that shows itself while it watches: a message box or a
// progress window where none belongs would otherwise block or go unnoticed.
class DialogWatcher : public QObject {
public:
    DialogWatcher()
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                auto *dialog = qobject_cast<QDialog *>(w);
                if (dialog && dialog->isVisible()) {
                    shown << QStringLiteral("%1 \"%2\"")
                                 .arg(QString::fromLatin1(w->metaObject()->className()), w->windowTitle());
                    dialog->reject();
                }
            }
        });
        m_timer.start(10);
    }
    QStringList shown;

private:
    QTimer m_timer;
};

// The job options that ask for the paper and the colour, as one line to compare.
QString paperAndColour(const Job &job)
{
    QStringList asked;
    for (const char *name : {"media", "PageSize", "print-color-mode", "ColorModel"})
        asked << QStringLiteral("%1=%2").arg(QLatin1String(name), job.option(QLatin1String(name)));
    return asked.join(u' ');
}

// The printer set-up dialog, driven as an operator drives it: 'choose' runs on the print
// dialog, then, when given, 'properties' on the Properties dialog opened from its button;
// each step accepts its dialog unless it records a problem.
class SetUpDriver : public QObject {
public:
    std::function<void(QPrintDialog *)> choose;
    std::function<void(QDialog *)> properties;
    QStringList problems;
    bool accepted = false;

    SetUpDriver()
    {
        connect(&m_timer, &QTimer::timeout, this, [this] { step(); });
        m_timer.start(10);
    }

private:
    void step()
    {
        QWidget *modal = QApplication::activeModalWidget();
        // A message box of the set-up (a choice it refuses) is a problem, not a wait.
        if (auto *box = qobject_cast<QMessageBox *>(modal); box && box->isVisible()) {
            problems << QStringLiteral("the printer set-up said: %1 %2").arg(box->windowTitle(), box->text());
            box->reject();
            // The set-up stays open after such a box: it is closed as refused.
            accepted = false;
            QTimer::singleShot(0, this, [] {
                for (QWidget *w : QApplication::topLevelWidgets()) {
                    if (auto *dialog = qobject_cast<QPrintDialog *>(w); dialog && dialog->isVisible())
                        dialog->reject();
                }
            });
            return;
        }
        if (m_finished)
            return;
        if (auto *dialog = qobject_cast<QPrintDialog *>(modal); dialog && dialog->isVisible()) {
            if (!m_chosen) {
                m_chosen = true;
                if (choose)
                    choose(dialog);
                if (properties) {
                    auto *button = dialog->findChild<QPushButton *>(QStringLiteral("properties"));
                    if (!button) {
                        problems << QStringLiteral("the printer set-up has no Properties button");
                        m_finished = true;
                        dialog->reject();
                        return;
                    }
                    // Clicked once this step is over: the Properties dialog runs its own loop.
                    QTimer::singleShot(0, button, &QPushButton::click);
                    return;
                }
            }
            if (!properties || m_propertiesDone) {
                m_finished = true;
                if (problems.isEmpty()) {
                    accepted = true;
                    // Accepted once this step is over, so that a box the set-up shows as it
                    // is accepted is seen by the next step.
                    QTimer::singleShot(0, dialog, [dialog] { dialog->accept(); });
                } else {
                    dialog->reject();
                }
            }
            return;
        }
        if (modal && m_chosen && properties && !m_propertiesDone && modal->inherits("QPrintPropertiesDialog")) {
            m_propertiesDone = true;
            properties(static_cast<QDialog *>(modal));
        }
    }

    QTimer m_timer; // on until the driver goes: a box may come as the set-up is accepted
    bool m_finished = false;
    bool m_chosen = false;
    bool m_propertiesDone = false;
};

void choosePrinter(QPrintDialog *dialog, const QString &queue, QStringList &problems)
{
    auto *printers = dialog->findChild<QComboBox *>(QStringLiteral("printers"));
    const int index = printers ? printers->findText(queue) : -1;
    if (index < 0)
        problems << QStringLiteral("the queue %1 is not offered in the printer set-up").arg(queue);
    else
        printers->setCurrentIndex(index);
}

// Grey chosen in the driver's options of the printer set-up's Properties (the Advanced
// tab, a box of choices each; the colour mode is the one that offers Grayscale).
void chooseGreyInTheDriverOptions(QDialog *properties, QStringList &problems)
{
    QComboBox *colourMode = nullptr;
    if (QWidget *advanced = properties->findChild<QWidget *>(QStringLiteral("cupsPropertiesPage"))) {
        for (QComboBox *box : advanced->findChildren<QComboBox *>()) {
            if (box->findText(QStringLiteral("Grayscale")) >= 0)
                colourMode = box;
        }
    }
    if (!colourMode) {
        problems << QStringLiteral("the driver's options offer no Grayscale");
        properties->reject();
        return;
    }
    colourMode->setCurrentIndex(colourMode->findText(QStringLiteral("Grayscale")));
    properties->accept();
}

// The choices of the printer set-up's Copies tab: the copies and their collation, and
// the pages from/to when 'from' is above 0.
struct CopiesChoice {
    int copies = 1;
    bool collate = false;
    int from = 0, to = 0;
};

void chooseCopies(QPrintDialog *dialog, const CopiesChoice &choice, QStringList &problems)
{
    auto *copies = dialog->findChild<QSpinBox *>(QStringLiteral("copies"));
    auto *collate = dialog->findChild<QCheckBox *>(QStringLiteral("collate"));
    auto *range = dialog->findChild<QRadioButton *>(QStringLiteral("printRange"));
    auto *from = dialog->findChild<QSpinBox *>(QStringLiteral("from"));
    auto *to = dialog->findChild<QSpinBox *>(QStringLiteral("to"));
    if (!copies || !collate || !range || !from || !to) {
        problems << QStringLiteral("the printer set-up lacks its copies, collation or pages");
        return;
    }
    copies->setValue(choice.copies);
    collate->setChecked(choice.collate);
    if (choice.from > 0) {
        range->click();
        to->setValue(choice.to);
        from->setValue(choice.from);
    }
}

// The job's options that ask for copies, paper, colour and sides, as one line.
QString askedFor(const Job &job)
{
    // A boolean option reaches the backend as its bare name, or its name after "no".
    const QStringList options = job.options();
    const QString collate = options.contains(QLatin1String("Collate"))     ? QStringLiteral("True")
                            : options.contains(QLatin1String("noCollate")) ? QStringLiteral("False")
                                                                           : job.option(QStringLiteral("Collate"));
    QStringList asked{QStringLiteral("copies=%1").arg(job.copies()), QStringLiteral("Collate=") + collate};
    for (const char *name : {"media", "PageSize", "print-color-mode", "ColorModel", "sides", "Duplex"})
        asked << QStringLiteral("%1=%2").arg(QLatin1String(name), job.option(QLatin1String(name)));
    return asked.join(u' ');
}

} // namespace

class TestCupsPrint : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void printsTheCardSheetFromThePreview();
    void setUpChoicesReachEveryJob_data();
    void setUpChoicesReachEveryJob();
    void choicesOfThePrinterSetUpDialog();
    void colourReachesARawQueue_data();
    void colourReachesARawQueue();
    void letterAndColourOnEveryJob_data();
    void letterAndColourOnEveryJob();
    void printerPropertiesShowTheReportsPaper_data();
    void printerPropertiesShowTheReportsPaper();
    void greyChosenInTheDriverOptions();
    void unprintableMarginsOfThePrinter_data();
    void unprintableMarginsOfThePrinter();
    void cr80CardsThenTheLetterSheet_data();
    void cr80CardsThenTheLetterSheet();
    void photosAndCodesOnTheJob();
    void theJobIsTheExport_data();
    void theJobIsTheExport();
    void cancelWhileWritingSendsNothing();
    void aQueueThatRefusesJobsIsTold();
    void nothingWithoutPrinter();

private:
    QStringList m_failures;
};

void TestCupsPrint::init()
{
    m_failures.clear();
    ExceptionGuard::setReporter([this](const Exception &e) { m_failures << e.message(); });
}

void TestCupsPrint::cleanup()
{
    ExceptionGuard::setReporter(nullptr);
}

void TestCupsPrint::initTestCase()
{
    if (!testServer().ready())
        return;
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty() &&
                 !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty() &&
                 !QStandardPaths::findExecutable(QStringLiteral("lpstat")).isEmpty(),
             "pdfinfo, pdftotext (poppler-utils) and lpstat (cups-client) are needed to read the jobs");
}

void TestCupsPrint::printsTheCardSheetFromThePreview()
{
    if (!testServer().ready())
        QSKIP(qPrintable(testServer().skipReason()));
    PreviewFixture f;
    f.setUp(7);
    f.report.setTitleSource([] { return QStringLiteral("Carnés 5 A"); });
    // Without a choice in the printer set-up the pages go to the default printer.
    QCOMPARE(f.previewer.printer()->printerName(), testServer().queue);

    TQRPreview *window = openPreview(f.previewer);
    QVERIFY(window);
    QCOMPARE(window->pageCount(), 2);
    f.hooks.sede = QStringLiteral("Sede Norte"); // printing lays the cards out again
    const QSet<int> known = jobIds();
    QTest::mouseClick(tool(window, QStringLiteral("Print")), Qt::LeftButton);
    QVERIFY2(m_failures.isEmpty(), qPrintable(m_failures.join(u'\n')));

    const Job job = waitForJob(known);
    QVERIFY2(!job.document.isEmpty(), "no job completed on the test queue");
    QCOMPARE(job.attrs.value(QStringLiteral("content-type")), QStringLiteral("application/pdf"));
    QCOMPARE(job.attrs.value(QStringLiteral("title")), QStringLiteral("Carnés 5 A"));
    QCOMPARE(job.copies(), 1);
    QCOMPARE(pdfPages(job.document), 2);
    const QString text = pdfText(job.document);
    for (const QString &name : students(1, 7))
        QVERIFY2(text.contains(name), qPrintable(name));
    QCOMPARE(text.count(QStringLiteral("Sede Norte")), 7);
    QVERIFY(!text.contains(QStringLiteral("Principal")));
    QCOMPARE(text.count(QStringLiteral("Fecha de vencimiento: dic de 2012")), 7);
}

void TestCupsPrint::setUpChoicesReachEveryJob_data()
{
    QTest::addColumn<int>("copies");
    QTest::addColumn<int>("fromPage");
    QTest::addColumn<int>("toPage");
    QTest::addColumn<int>("pages");
    QTest::addColumn<QStringList>("printed");
    QTest::addColumn<QStringList>("notPrinted");

    QTest::newRow("two copies, all pages") << 2 << 0 << 0 << 2 << students(1, 7) << QStringList();
    QTest::newRow("second page only") << 1 << 2 << 2 << 1 << students(6, 7) << students(1, 5);
    QTest::newRow("first page, three copies") << 3 << 1 << 1 << 1 << students(1, 5) << students(6, 7);
    QTest::newRow("range past the last page") << 1 << 2 << 9 << 1 << students(6, 7) << students(1, 5);
}

void TestCupsPrint::setUpChoicesReachEveryJob()
{
    QFETCH(int, copies);
    QFETCH(int, fromPage);
    QFETCH(int, toPage);
    QFETCH(int, pages);
    QFETCH(QStringList, printed);
    QFETCH(QStringList, notPrinted);
    if (!testServer().ready())
        QSKIP(qPrintable(testServer().skipReason()));

    PreviewFixture f;
    f.setUp(7);
    QPrinter *printer = f.previewer.printer();
    printer->setPrinterName(testServer().queue);
    printer->setCopyCount(copies);
    if (fromPage > 0) {
        printer->setPrintRange(QPrinter::PageRange);
        printer->setFromTo(fromPage, toPage);
    }

    // The choices stay with the report: a later run prints with them too.
    for (int run = 1; run <= 2; ++run) {
        const QSet<int> known = jobIds();
        f.previewer.print();
        const Job job = waitForJob(known);
        QVERIFY2(!job.document.isEmpty(), qPrintable(QStringLiteral("run %1: no job completed").arg(run)));
        QCOMPARE(job.copies(), copies);
        // The report picks the pages itself; the job must not ask the queue to pick again.
        for (const QString &option : job.options())
            QVERIFY2(!option.startsWith(QLatin1String("page-ranges=")), qPrintable(option));
        QCOMPARE(pdfPages(job.document), pages);
        const QString text = pdfText(job.document);
        for (const QString &name : printed)
            QVERIFY2(text.contains(name), qPrintable(name));
        for (const QString &name : notPrinted)
            QVERIFY2(!text.contains(name), qPrintable(name));
    }
}

void TestCupsPrint::choicesOfThePrinterSetUpDialog()
{
    if (!testServer().ready())
        QSKIP(qPrintable(testServer().skipReason()));
    PreviewFixture f;
    f.setUp(7);
    TQRPreview *window = openPreview(f.previewer);
    QVERIFY(window);

    // The operator asks for two copies of page 2 in the printer set-up.
    QStringList problems;
    bool accepted = false;
    QTimer driver;
    connect(&driver, &QTimer::timeout, this, [&] {
        auto *dialog = qobject_cast<QPrintDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        driver.stop();
        auto *printers = dialog->findChild<QComboBox *>(QStringLiteral("printers"));
        auto *copies = dialog->findChild<QSpinBox *>(QStringLiteral("copies"));
        auto *range = dialog->findChild<QRadioButton *>(QStringLiteral("printRange"));
        auto *from = dialog->findChild<QSpinBox *>(QStringLiteral("from"));
        auto *to = dialog->findChild<QSpinBox *>(QStringLiteral("to"));
        auto *buttons = dialog->findChild<QDialogButtonBox *>();
        if (!buttons || !buttons->button(QDialogButtonBox::Ok) ||
            buttons->button(QDialogButtonBox::Ok)->text() != QLatin1String("Accept"))
            problems << QStringLiteral("the printer set-up's accept button does not say Accept");
        if (!printers || !copies || !range || !from || !to) {
            problems << QStringLiteral("the printer set-up dialog lacks a printer, copies or page range field");
            dialog->reject();
            return;
        }
        const int queueIndex = printers->findText(testServer().queue);
        if (queueIndex < 0)
            problems << QStringLiteral("the queue is not offered in the printer set-up");
        printers->setCurrentIndex(queueIndex);
        copies->setValue(2);
        range->click();
        to->setValue(2);
        from->setValue(2);
        accepted = true;
        dialog->accept();
    });
    driver.start(10);
    QTest::mouseClick(tool(window, QStringLiteral("Printer set-up")), Qt::LeftButton);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
    QVERIFY(accepted);
    QCOMPARE(f.previewer.printer()->printerName(), testServer().queue);

    const QSet<int> known = jobIds();
    QTest::mouseClick(tool(window, QStringLiteral("Print")), Qt::LeftButton);
    QVERIFY2(m_failures.isEmpty(), qPrintable(m_failures.join(u'\n')));
    const Job job = waitForJob(known);
    QVERIFY2(!job.document.isEmpty(), "no job completed on the test queue");
    QCOMPARE(job.copies(), 2);
    for (const QString &option : job.options())
        QVERIFY2(!option.startsWith(QLatin1String("page-ranges=")), qPrintable(option));
    QCOMPARE(pdfPages(job.document), 1);
    const QString text = pdfText(job.document);
    QVERIFY(text.contains(QStringLiteral("Estudiante 6")));
    QVERIFY(text.contains(QStringLiteral("Estudiante 7")));
    QVERIFY(!text.contains(QStringLiteral("Estudiante 1")));
    // Accepting the set-up without a colour choice keeps the colour.
    QVERIFY(navyPixels(job.document) > 500);
}

void TestCupsPrint::colourReachesARawQueue_data()
{
    QTest::addColumn<bool>("operatorChoosesGrey");
    QTest::newRow("as the report asks: colour") << false;
    QTest::newRow("grey chosen in the printer set-up") << true;
}

void TestCupsPrint::colourReachesARawQueue()
{
    QFETCH(bool, operatorChoosesGrey);
    if (!testServer().ready())
        QSKIP(qPrintable(testServer().skipReason()));
    PreviewFixture f;
    f.setUp(2);
    QPrinter *printer = f.previewer.printer();
    // The queue named again, as the printer set-up does when the operator picks it.
    printer->setPrinterName(testServer().queue);
    if (operatorChoosesGrey)
        printer->setColorMode(QPrinter::GrayScale);

    const QSet<int> known = jobIds();
    f.previewer.print();
    QVERIFY2(m_failures.isEmpty(), qPrintable(m_failures.join(u'\n')));
    const Job job = waitForJob(known);
    QVERIFY2(!job.document.isEmpty(), "no job completed on the test queue");
    const int navy = navyPixels(job.document);
    if (operatorChoosesGrey)
        QCOMPARE(navy, 0);
    else
        QVERIFY2(navy > 1000, qPrintable(QString::number(navy))); // two cards' frames and dividers
    // The job says so too: a printer that obeys the job prints what the document holds.
    QCOMPARE(job.option(QStringLiteral("print-color-mode")),
             operatorChoosesGrey ? QStringLiteral("monochrome") : QStringLiteral("color"));
}

void TestCupsPrint::letterAndColourOnEveryJob_data()
{
    QTest::addColumn<bool>("a4Driver"); // the queue with the A4 driver file, else the raw queue
    QTest::addColumn<bool>("viaSetUp"); // the printer chosen in the printer set-up, else the default
    QTest::addColumn<QString>("asked"); // the job's paper and colour options

    // The driver queue gets its own names for the paper and the colour: the server derives
    // PageSize from media; ColorModel only the program can ask for, the driver's default
    // being grey.
    const QString raw = QStringLiteral("media=Letter PageSize=(none) print-color-mode=color ColorModel=(none)");
    const QString driver = QStringLiteral("media=Letter PageSize=Letter print-color-mode=color ColorModel=RGB");
    QTest::newRow("raw queue, first print") << false << false << raw;
    QTest::newRow("A4 driver queue, first print") << true << false << driver;
    QTest::newRow("raw queue, after the set-up") << false << true << raw;
    QTest::newRow("A4 driver queue chosen in the set-up") << true << true << driver;
}

// Ctrl+P in the preview, the printer set-up opened or not: Letter pages, Letter asked for
// and colour, whatever the queue's own paper; the printer chosen stays for the next run.
void TestCupsPrint::letterAndColourOnEveryJob()
{
    QFETCH(bool, a4Driver);
    QFETCH(bool, viaSetUp);
    QFETCH(QString, asked);
    if (!testServer().ready())
        QSKIP(qPrintable(testServer().skipReason()));
    const QString queue = a4Driver ? testServer().a4Queue : testServer().queue;
    // The default destination, as a user's own default printer names it.
    const QByteArray previousDefault = qgetenv("LPDEST");
    if (!viaSetUp)
        qputenv("LPDEST", queue.toLocal8Bit());
    const auto restoreDefault = qScopeGuard([&] {
        if (previousDefault.isEmpty())
            qunsetenv("LPDEST");
        else
            qputenv("LPDEST", previousDefault);
    });

    PreviewFixture f;
    f.setUp(7);
    TQRPreview *window = openPreview(f.previewer);
    QVERIFY(window);
    if (viaSetUp) {
        SetUpDriver driver;
        driver.choose = [&](QPrintDialog *dialog) { choosePrinter(dialog, queue, driver.problems); };
        QTest::mouseClick(tool(window, QStringLiteral("Printer set-up")), Qt::LeftButton);
        QVERIFY2(driver.problems.isEmpty(), qPrintable(driver.problems.join(u'\n')));
        QVERIFY(driver.accepted);
    }
    QCOMPARE(f.previewer.printer()->printerName(), queue);

    for (int run = 1; run <= 2; ++run) {
        const QSet<int> known = jobIds();
        pressPrint(window);
        QVERIFY2(m_failures.isEmpty(), qPrintable(m_failures.join(u'\n')));
        const Job job = waitForJob(known);
        QVERIFY2(!job.document.isEmpty(), qPrintable(QStringLiteral("run %1: no job completed").arg(run)));
        QCOMPARE(job.attrs.value(QStringLiteral("queue")), queue);
        QCOMPARE(pdfPageSize(job.document), QStringLiteral("612 x 792"));
        QCOMPARE(pdfPages(job.document), 2);
        QCOMPARE(paperAndColour(job), asked);
        QVERIFY(navyPixels(job.document) > 1000);
    }
}

void TestCupsPrint::printerPropertiesShowTheReportsPaper_data()
{
    QTest::addColumn<bool>("a4Driver");
    QTest::newRow("A4 driver queue") << true;
    QTest::newRow("raw queue") << false;
}

// The Properties dialog of the printer set-up shows the paper the cards are printed on:
// Letter, portrait, the report's margins.
void TestCupsPrint::printerPropertiesShowTheReportsPaper()
{
    QFETCH(bool, a4Driver);
    if (!testServer().ready())
        QSKIP(qPrintable(testServer().skipReason()));
    const QString queue = a4Driver ? testServer().a4Queue : testServer().queue;
    PreviewFixture f;
    f.setUp(2);
    f.previewer.printer()->setPrinterName(queue);
    TQRPreview *window = openPreview(f.previewer);
    QVERIFY(window);

    QStringList shown;
    QString colourShown;
    SetUpDriver driver;
    driver.properties = [&](QDialog *properties) {
        auto *paper = properties->findChild<QComboBox *>(QStringLiteral("pageSizeCombo"));
        auto *unit = properties->findChild<QComboBox *>(QStringLiteral("unitCombo"));
        auto *portrait = properties->findChild<QRadioButton *>(QStringLiteral("portrait"));
        if (!paper || !unit || !portrait) {
            driver.problems << QStringLiteral("the Properties dialog lacks its paper, unit or orientation");
            properties->reject();
            return;
        }
        shown << paper->currentText() << unit->currentText()
              << (portrait->isChecked() ? QStringLiteral("portrait") : QStringLiteral("turned"));
        for (const char *name : {"leftMargin", "topMargin", "rightMargin", "bottomMargin"}) {
            auto *margin = properties->findChild<QDoubleSpinBox *>(QLatin1String(name));
            shown << (margin ? QString::number(margin->value(), 'f', 2) : QStringLiteral("none"));
        }
        // The driver's colour option shows the colour that is asked for, not its grey default.
        if (QWidget *advanced = properties->findChild<QWidget *>(QStringLiteral("cupsPropertiesPage"))) {
            for (QComboBox *box : advanced->findChildren<QComboBox *>()) {
                if (box->findText(QStringLiteral("Grayscale")) >= 0)
                    colourShown = box->currentText();
            }
        }
        properties->accept();
    };
    QTest::mouseClick(tool(window, QStringLiteral("Printer set-up")), Qt::LeftButton);
    QVERIFY2(driver.problems.isEmpty(), qPrintable(driver.problems.join(u'\n')));
    QVERIFY(driver.accepted);
    QCOMPARE(shown.size(), 7);
    QVERIFY2(shown.at(0).contains(QLatin1String("Letter")), qPrintable(shown.at(0)));
    QVERIFY2(shown.at(1).contains(QLatin1String("mm")), qPrintable(shown.at(1)));
    QCOMPARE(shown.mid(2), (QStringList{"portrait", "7.00", "10.00", "10.00", "10.00"}));
    QCOMPARE(colourShown, a4Driver ? QStringLiteral("Color") : QString());

    // Accepting the Properties as shown prints Letter still.
    const QSet<int> known = jobIds();
    QTest::mouseClick(tool(window, QStringLiteral("Print")), Qt::LeftButton);
    const Job job = waitForJob(known);
    QVERIFY2(!job.document.isEmpty(), "no job completed on the test queue");
    QCOMPARE(pdfPageSize(job.document), QStringLiteral("612 x 792"));
    QCOMPARE(job.option(QStringLiteral("media")), QStringLiteral("Letter"));
}

// On a queue with a driver file, grey is chosen in the driver's options of the printer
// set-up (Qt offers no other colour choice for a printer); the job then asks for grey.
void TestCupsPrint::greyChosenInTheDriverOptions()
{
    if (!testServer().ready())
        QSKIP(qPrintable(testServer().skipReason()));
    PreviewFixture f;
    f.setUp(2);
    TQRPreview *window = openPreview(f.previewer);
    QVERIFY(window);

    SetUpDriver driver;
    driver.choose = [&](QPrintDialog *dialog) { choosePrinter(dialog, testServer().a4Queue, driver.problems); };
    driver.properties = [&](QDialog *properties) { chooseGreyInTheDriverOptions(properties, driver.problems); };
    QTest::mouseClick(tool(window, QStringLiteral("Printer set-up")), Qt::LeftButton);
    QVERIFY2(driver.problems.isEmpty(), qPrintable(driver.problems.join(u'\n')));
    QVERIFY(driver.accepted);

    const QSet<int> known = jobIds();
    pressPrint(window);
    QVERIFY2(m_failures.isEmpty(), qPrintable(m_failures.join(u'\n')));
    const Job job = waitForJob(known);
    QVERIFY2(!job.document.isEmpty(), "no job completed on the test queue");
    QCOMPARE(paperAndColour(job),
             QStringLiteral("media=Letter PageSize=Letter print-color-mode=monochrome ColorModel=Gray"));
    QCOMPARE(navyPixels(job.document), 0);
}

void TestCupsPrint::unprintableMarginsOfThePrinter_data()
{
    QTest::addColumn<bool>("a4Driver");
    QTest::addColumn<double>("shiftX");
    QTest::addColumn<double>("intoMargin"); // how far the cards reach into the left margin, mm

    // The left frame line of the card: its box's middle 7 + 14.82 + 1.19 mm from the left
    // edge, less half its width of 3 px at 96 dpi (0.397 mm): 22.613 mm. The driver queue
    // cannot print the outer 10 pt (3.528 mm); the raw queue says nothing of its margins.
    QTest::newRow("-20 mm on the A4 driver queue") << true << -20.0 << 3.528 - (22.613 - 20.0);
    QTest::newRow("-19 mm on the A4 driver queue") << true << -19.0 << 0.0;
    QTest::newRow("-20 mm on the raw queue") << false << -20.0 << 0.0;
}

// The preview hands the printer's unprintable margins to the notice: how far the cards
// reach into them, and the printer's name.
void TestCupsPrint::unprintableMarginsOfThePrinter()
{
    QFETCH(bool, a4Driver);
    QFETCH(double, shiftX);
    QFETCH(double, intoMargin);
    if (!testServer().ready())
        QSKIP(qPrintable(testServer().skipReason()));
    const QString queue = a4Driver ? testServer().a4Queue : testServer().queue;
    PreviewFixture f;
    f.setUp(2);
    PageSetup setup = f.report.pageSetup();
    setup.shiftX = Distance::mm(shiftX);
    f.report.setPageSetup(setup);
    f.previewer.printer()->setPrinterName(queue);
    PageSides pastPaper, pastPrintable;
    QString printerNamed;
    int asked = 0;
    f.previewer.setPlacementNotice([&](const PageSides &paper, const PageSides &printable, const QString &printer) {
        ++asked;
        pastPaper = paper;
        pastPrintable = printable;
        printerNamed = printer;
        return printable.any() ? QStringLiteral("into the margin") : QString();
    });
    TQRPreview *window = openPreview(f.previewer);
    QVERIFY(window);
    QCOMPARE(asked, 1);
    QCOMPARE(printerNamed, queue);
    QVERIFY(!pastPaper.any());
    QVERIFY2(std::abs(pastPrintable.left.mm() - intoMargin) < 0.01,
             qPrintable(QString::number(pastPrintable.left.mm())));
    QCOMPARE(window->notice(), intoMargin > 0 ? QStringLiteral("into the margin") : QString());
}

void TestCupsPrint::cr80CardsThenTheLetterSheet_data()
{
    QTest::addColumn<bool>("cardQueue"); // the card printer's queue, else the raw queue
    QTest::addColumn<int>("sides");      // the row of the sides box
    QTest::addColumn<QString>("asked");  // the card job's paper and sides
    QTest::addColumn<int>("pages");      // of the card job, for three students

    QTest::newRow("card printer, both sides")
        << true << int(CardPaper::Sides::Both)
        << QStringLiteral("media=CR80 PageSize=CR80 sides=two-sided-short-edge Duplex=DuplexTumble") << 6;
    QTest::newRow("card printer, front only")
        << true << int(CardPaper::Sides::Front)
        << QStringLiteral("media=CR80 PageSize=CR80 sides=one-sided Duplex=None") << 3;
    // A queue without the size is asked for a custom one; it cannot print on both sides.
    QTest::newRow("raw queue, both sides")
        << false << int(CardPaper::Sides::Both)
        << QStringLiteral("media=Custom.54x85.6mm PageSize=(none) sides=one-sided Duplex=(none)") << 6;
}

// "Tarjeta CR80" chosen in the preview's paper box: a job of CR80 pages that asks for
// that size, in landscape, on both sides where the queue can; the Letter sheet chosen
// again prints Letter, upright and one-sided, on the same printer.
void TestCupsPrint::cr80CardsThenTheLetterSheet()
{
    QFETCH(bool, cardQueue);
    QFETCH(int, sides);
    QFETCH(QString, asked);
    QFETCH(int, pages);
    if (!testServer().ready() || testServer().cr80Queue.isEmpty())
        QSKIP(qPrintable(testServer().skipReason()));
    const QString queue = cardQueue ? testServer().cr80Queue : testServer().queue;
    PreviewFixture f;
    f.setUp(3);
    f.previewer.setChoices({{QStringLiteral("Hoja carta (5 carnés)"), f.report.pageSetup()},
                            {QStringLiteral("Tarjeta CR80 (85,6 × 54 mm)"), CardPaper::cr80()}},
                           {{QStringLiteral("Ambas caras"), {CardPaper::frontRegion(), CardPaper::backRegion()}},
                            {QStringLiteral("Solo el frente"), {CardPaper::frontRegion()}},
                            {QStringLiteral("Solo el reverso"), {CardPaper::backRegion()}}});
    f.previewer.printer()->setPrinterName(queue);
    TQRPreview *window = openPreview(f.previewer);
    QVERIFY(window);
    QCOMPARE(window->pageCount(), 1);
    auto *paper = window->findChild<QComboBox *>(QStringLiteral("Paper"));
    auto *sidesBox = window->findChild<QComboBox *>(QStringLiteral("Sides"));
    QVERIFY(paper && sidesBox);
    QVERIFY(!sidesBox->isEnabled()); // the sheet has no sides to choose
    QTest::keyClick(paper, Qt::Key_Down);
    QCOMPARE(f.previewer.paperChosen(), 1);
    QVERIFY(sidesBox->isEnabled());
    for (int i = 0; i < sides; ++i)
        QTest::keyClick(sidesBox, Qt::Key_Down);
    QCOMPARE(window->pageCount(), pages);
    QCOMPARE(window->pages()->pageWidth.mm(), 85.6);

    const QSet<int> known = jobIds();
    pressPrint(window);
    QVERIFY2(m_failures.isEmpty(), qPrintable(m_failures.join(u'\n')));
    const Job cards = waitForJob(known);
    QVERIFY2(!cards.document.isEmpty(), "no card job completed");
    QCOMPARE(cards.attrs.value(QStringLiteral("queue")), queue);
    // The pages are turned as cards are fed, wider than high (Qt's PDF pages are whole
    // points: 242.65 x 153.07 pt given as 243 x 153).
    QCOMPARE(pdfPageSize(cards.document), QStringLiteral("243 x 153"));
    QCOMPARE(pdfPages(cards.document), pages);
    QStringList cardOptions;
    for (const char *name : {"media", "PageSize", "sides", "Duplex"})
        cardOptions << QStringLiteral("%1=%2").arg(QLatin1String(name), cards.option(QLatin1String(name)));
    QCOMPARE(cardOptions.join(u' '), asked);
    QCOMPARE(cards.option(QStringLiteral("print-color-mode")), QStringLiteral("color"));
    QVERIFY(navyPixels(cards.document) > 100);
    const QString text = pdfText(cards.document);
    QVERIFY(text.contains(QStringLiteral("Estudiante 3")));
    QCOMPARE(text.contains(QStringLiteral("Este carné es personal e intransferible")), sides != 1);

    // Back on the sheet, on the same printer.
    QTest::keyClick(paper, Qt::Key_Up);
    QCOMPARE(window->pageCount(), 1);
    const QSet<int> before = jobIds();
    pressPrint(window);
    const Job sheet = waitForJob(before);
    QVERIFY2(!sheet.document.isEmpty(), "no sheet job completed");
    QCOMPARE(pdfPageSize(sheet.document), QStringLiteral("612 x 792"));
    QCOMPARE(sheet.option(QStringLiteral("media")), QStringLiteral("Letter"));
    QCOMPARE(sheet.option(QStringLiteral("sides")), QStringLiteral("one-sided"));
    QVERIFY(!sheet.options().contains(QStringLiteral("landscape")));
}

// With the photo and the QR code switched on, the job that reaches the printer holds in
// each card's frame its own student's photo (a red photo makes a red frame), a white
// frame for a student whose photo is missing, and on each card a QR code that a reader
// decodes to that card's document, at a printer's 300 dpi and at a phone photo's 190.
// Only the document's pages are looked at, not how the program made them.
void TestCupsPrint::photosAndCodesOnTheJob()
{
    if (!testServer().ready())
        QSKIP(qPrintable(testServer().skipReason()));
    for (const char *tool : {"pdftoppm", "zbarimg"})
        if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
            QSKIP(qPrintable(QStringLiteral("%1 is missing").arg(QLatin1String(tool))));
    PreviewFixture f;
    f.setUp(3);
    QList<FakeDataSet::Row> rows = FakeDataSet::students(3);
    const QStringList photos{QStringLiteral("rojo"), QStringLiteral("verde"), QStringLiteral("falta")};
    for (qsizetype i = 0; i < rows.size(); ++i)
        rows[i].insert(QStringLiteral("IdFoto"), photos.at(i));
    f.data.setRows(rows);
    f.writeJpeg(QStringLiteral("rojo.jpg"), QSize(480, 640), Qt::red);
    f.writeJpeg(QStringLiteral("verde.jpg"), QSize(480, 640), Qt::green);
    auto *photo = f.report.element<PhotoElement>(QStringLiteral("QRFoto"));
    QVERIFY(photo);
    photo->setEnabled(true);
    photo->setNameRule([&f](const QString &id) { return f.dir.filePath(id + QStringLiteral(".jpg")); });
    f.report.element<TQRShape>(QStringLiteral("QRShape1"))->setBrushColor(Qt::transparent);
    f.report.element<BarcodeElement>(QStringLiteral("QRCodigoQR"))->setEnabled(true);

    TQRPreview *window = openPreview(f.previewer);
    QVERIFY(window);
    const QSet<int> known = jobIds();
    pressPrint(window);
    QVERIFY2(m_failures.isEmpty(), qPrintable(m_failures.join(u'\n')));
    const Job job = waitForJob(known);
    QVERIFY2(!job.document.isEmpty(), "no job completed on the test queue");
    QCOMPARE(job.attrs.value(QStringLiteral("content-type")), QStringLiteral("application/pdf"));
    QCOMPARE(pdfPages(job.document), 1);

    QTemporaryDir dir;
    for (const int dpi : {300, 190}) {
        const QImage page = firstPage(job.document, dpi, dir);
        QVERIFY2(!page.isNull(), qPrintable(QStringLiteral("the job's page at %1 dpi").arg(dpi)));
        // The middle of each card's frame: 7 + 71.97 + 9.92 mm across, 10 + 11.64 + 11.64 down.
        const QColor expected[] = {Qt::red, Qt::green, Qt::white};
        for (int card = 0; card < 3; ++card) {
            const QColor got = meanColour(page, 88.89, 33.28 + 51.6 * card, 6, dpi);
            QVERIFY2(std::abs(got.red() - expected[card].red()) < 40 &&
                         std::abs(got.green() - expected[card].green()) < 40 &&
                         std::abs(got.blue() - expected[card].blue()) < 40,
                     qPrintable(QStringLiteral("card %1 at %2 dpi: %3").arg(card + 1).arg(dpi).arg(got.name())));
        }
        const QString png = dir.filePath(QStringLiteral("page%1.png").arg(dpi));
        QVERIFY(page.save(png));
        QCOMPARE(decodedCodes(png), (QStringList{QStringLiteral("QR-Code:1001"), QStringLiteral("QR-Code:1002"),
                                                 QStringLiteral("QR-Code:1003")}));
    }
}

void TestCupsPrint::theJobIsTheExport_data()
{
    QTest::addColumn<QString>("destination"); // raw, a4 (the A4 driver queue), cr80 (card printer), file
    QTest::addColumn<bool>("cards");          // CR80 cards, both sides, three students; else the sheet of 15
    QTest::addColumn<int>("copies");
    QTest::addColumn<bool>("collate");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<bool>("grey");
    QTest::addColumn<QList<int>>("pages"); // the export's pages that the job holds
    QTest::addColumn<QString>("asked");

    const auto raw = [](const QString &copies, const QString &colour) -> QString {
        return copies + QStringLiteral(" media=Letter PageSize=(none) print-color-mode=") + colour +
               QStringLiteral(" ColorModel=(none) sides=one-sided Duplex=(none)");
    };
    const auto a4 = [](const QString &colour, const QString &model) -> QString {
        return QStringLiteral("copies=1 Collate=(none) media=Letter PageSize=Letter print-color-mode=") + colour +
               QStringLiteral(" ColorModel=") + model + QStringLiteral(" sides=one-sided Duplex=(none)");
    };
    const QString single = QStringLiteral("copies=1 Collate=(none)");
    QTest::newRow("raw queue, every page") << "raw" << false << 1 << false << 0 << 0 << false << QList<int>{1, 2, 3}
                                           << raw(single, QStringLiteral("color"));
    QTest::newRow("raw queue, three collated copies of page 2")
        << "raw" << false << 3 << true << 2 << 2 << false << QList<int>{2}
        << raw(QStringLiteral("copies=3 Collate=True"), QStringLiteral("color"));
    QTest::newRow("raw queue, every page twice, not collated")
        << "raw" << false << 2 << false << 0 << 0 << false << QList<int>{1, 2, 3}
        << raw(QStringLiteral("copies=2 Collate=False"), QStringLiteral("color"));
    QTest::newRow("raw queue, grey") << "raw" << false << 1 << false << 0 << 0 << true << QList<int>{1, 2, 3}
                                     << raw(single, QStringLiteral("monochrome"));
    QTest::newRow("A4 driver queue, pages 2 to 9") << "a4" << false << 1 << false << 2 << 9 << false << QList<int>{2, 3}
                                                   << a4(QStringLiteral("color"), QStringLiteral("RGB"));
    QTest::newRow("A4 driver queue, grey in its driver options")
        << "a4" << false << 1 << false << 0 << 0 << true << QList<int>{1, 2, 3}
        << a4(QStringLiteral("monochrome"), QStringLiteral("Gray"));
    QTest::newRow("card printer, cards 2 and 3 twice, both sides")
        << "cr80" << true << 2 << true << 3 << 6 << false << QList<int>{3, 4, 5, 6}
        << QStringLiteral("copies=2 Collate=True media=CR80 PageSize=CR80 print-color-mode=color "
                          "ColorModel=(none) sides=two-sided-short-edge Duplex=DuplexTumble");
    QTest::newRow("print to a file, pages 2 to 3")
        << "file" << false << 1 << false << 2 << 3 << false << QList<int>{2, 3} << QString();
}

// What the printer set-up chose reaches the job, whose document is the export of the
// same class: page for page the same picture (in grey where grey was chosen).
void TestCupsPrint::theJobIsTheExport()
{
    QFETCH(QString, destination);
    QFETCH(bool, cards);
    QFETCH(int, copies);
    QFETCH(bool, collate);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(bool, grey);
    QFETCH(QList<int>, pages);
    QFETCH(QString, asked);
    if (!testServer().ready() || testServer().cr80Queue.isEmpty())
        QSKIP(qPrintable(testServer().skipReason()));
    const QString queue = destination == QLatin1String("a4")     ? testServer().a4Queue
                          : destination == QLatin1String("cr80") ? testServer().cr80Queue
                                                                 : testServer().queue;
    const bool toFile = destination == QLatin1String("file");

    PreviewFixture f;
    f.setUp(cards ? 3 : 15);
    f.previewer.setChoices({{QStringLiteral("Hoja carta (5 carnés)"), f.report.pageSetup()},
                            {QStringLiteral("Tarjeta CR80 (85,6 × 54 mm)"), CardPaper::cr80()}},
                           {{QStringLiteral("Ambas caras"), {CardPaper::frontRegion(), CardPaper::backRegion()}},
                            {QStringLiteral("Solo el frente"), {CardPaper::frontRegion()}}});
    TQRPreview *window = openPreview(f.previewer);
    QVERIFY(window);
    if (cards) {
        auto *paper = window->findChild<QComboBox *>(QStringLiteral("Paper"));
        QVERIFY(paper);
        QTest::keyClick(paper, Qt::Key_Down);
        QCOMPARE(window->pageCount(), 6);
    }

    const QString printedFile = f.dir.filePath(QStringLiteral("impreso.pdf"));
    SetUpDriver driver;
    driver.choose = [&](QPrintDialog *dialog) {
        if (toFile) {
            auto *printers = dialog->findChild<QComboBox *>(QStringLiteral("printers"));
            auto *fileName = dialog->findChild<QLineEdit *>(QStringLiteral("filename"));
            if (!printers || !fileName) {
                driver.problems << QStringLiteral("the printer set-up offers no file to print to");
                return;
            }
            printers->setCurrentIndex(printers->count() - 1);
            fileName->setText(printedFile);
        } else {
            choosePrinter(dialog, queue, driver.problems);
        }
        chooseCopies(dialog, {copies, collate, from, to}, driver.problems);
    };
    if (grey && destination == QLatin1String("a4"))
        driver.properties = [&](QDialog *properties) { chooseGreyInTheDriverOptions(properties, driver.problems); };
    QTest::mouseClick(tool(window, QStringLiteral("Printer set-up")), Qt::LeftButton);
    QVERIFY2(driver.problems.isEmpty(), qPrintable(driver.problems.join(u'\n')));
    QVERIFY(driver.accepted);
    // A queue without a driver file has no colour choice in the set-up: grey is the
    // printer's colour mode, as another program's set-up may leave it.
    if (grey && destination == QLatin1String("raw"))
        f.previewer.printer()->setColorMode(QPrinter::GrayScale);

    const QSet<int> known = jobIds();
    pressPrint(window);
    QVERIFY2(m_failures.isEmpty(), qPrintable(m_failures.join(u'\n')));
    QString printed = printedFile;
    if (!toFile) {
        const Job job = waitForJob(known);
        QVERIFY2(!job.document.isEmpty(), "no job completed on the test queue");
        QCOMPARE(job.attrs.value(QStringLiteral("queue")), queue);
        QCOMPARE(job.attrs.value(QStringLiteral("content-type")), QStringLiteral("application/pdf"));
        QCOMPARE(askedFor(job), asked);
        // The document holds the pages chosen: the queue is not asked to pick again.
        QCOMPARE(job.option(QStringLiteral("page-ranges")), QStringLiteral("(none)"));
        printed = job.document;
    } else {
        QVERIFY(QFile::exists(printedFile));
    }

    const QString exported = f.dir.filePath(QStringLiteral("exportado.pdf"));
    f.report.exportPdf(exported);
    const QString difference = documentDifference(printed, exported, pages, grey);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
    if (toFile)
        QCOMPARE(jobIds(), known);
}

// Cancel while the pages are written: no job reaches the queue and the job's folder
// is gone.
void TestCupsPrint::cancelWhileWritingSendsNothing()
{
    if (!testServer().ready())
        QSKIP(qPrintable(testServer().skipReason()));
    PreviewFixture f;
    f.setUp(100);
    f.previewer.printer()->setPrinterName(testServer().queue);
    // The folder for temporary files from now on holds only what the print makes.
    QTemporaryDir temporary;
    const QByteArray previousTemp = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(temporary.path()));
    const auto restoreTemp = qScopeGuard([&] {
        if (previousTemp.isEmpty())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", previousTemp);
    });

    // Cancel as the third page is written, the first two in the job's file already.
    QString labelAtCancel;
    QStringList filesAtCancel;
    QTimer canceller;
    connect(&canceller, &QTimer::timeout, this, [&] {
        QProgressDialog *progress = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *shown = qobject_cast<QProgressDialog *>(w); shown && shown->isVisible())
                progress = shown;
        }
        if (!progress || !progress->labelText().startsWith(QLatin1String("Printing page 3 ")))
            return;
        canceller.stop();
        labelAtCancel = progress->labelText();
        QDirIterator entries(temporary.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                             QDirIterator::Subdirectories);
        while (entries.hasNext())
            filesAtCancel << entries.next();
        progress->cancel();
    });
    canceller.start(0);
    const QSet<int> known = jobIds();
    const QString before = run(QStringLiteral("lpstat"),
                               {QStringLiteral("-W"), QStringLiteral("all"), QStringLiteral("-o"), testServer().queue});
    QVERIFY(!f.previewer.print());
    QVERIFY2(m_failures.isEmpty(), qPrintable(m_failures.join(u'\n')));
    QCOMPARE(labelAtCancel, QStringLiteral("Printing page 3 of 20"));
    // The job's folder was there (its file, written unnamed until complete, not yet), and
    // is gone.
    QCOMPARE(filesAtCancel.size(), 1);
    QVERIFY2(QFileInfo(filesAtCancel.first()).fileName().startsWith(QLatin1String("tst_cupsprint-")),
             qPrintable(filesAtCancel.first()));
    QVERIFY(QDir(temporary.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
    QCOMPARE(run(QStringLiteral("lpstat"),
                 {QStringLiteral("-W"), QStringLiteral("all"), QStringLiteral("-o"), testServer().queue}),
             before);
    QCOMPARE(jobIds(), known);
}

// A queue that takes no jobs: the operator is told the printer could not be used, nothing
// is reported as printed and no file is left.
void TestCupsPrint::aQueueThatRefusesJobsIsTold()
{
    if (!testServer().ready())
        QSKIP(qPrintable(testServer().skipReason()));
    const QString server = qEnvironmentVariable("CUPS_SERVER");
    const QString refuse = QStandardPaths::findExecutable(QStringLiteral("cupsreject"), {QStringLiteral("/usr/sbin")});
    const QString accept = QStandardPaths::findExecutable(QStringLiteral("cupsaccept"), {QStringLiteral("/usr/sbin")});
    if (refuse.isEmpty() || accept.isEmpty())
        QSKIP("cupsreject and cupsaccept (cups-client) are needed to make the queue refuse jobs");
    PreviewFixture f;
    f.setUp(2);
    f.previewer.printer()->setPrinterName(testServer().queue);
    QTemporaryDir temporary;
    const QByteArray previousTemp = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(temporary.path()));
    QVERIFY(QProcess::execute(refuse, {QStringLiteral("-h"), server, testServer().queue}) == 0);
    const auto restore = qScopeGuard([&] {
        QProcess::execute(accept, {QStringLiteral("-h"), server, testServer().queue});
        if (previousTemp.isEmpty())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", previousTemp);
    });

    const QSet<int> known = jobIds();
    // The failure goes to the guard, as from the Print button.
    QVERIFY(!ExceptionGuard::guard([&] { f.previewer.print(); }));
    QCOMPARE(m_failures, QStringList{QStringLiteral("Cannot print on the printer %1").arg(testServer().queue)});
    QVERIFY(QDir(temporary.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
    QCOMPARE(jobIds(), known);
}

void TestCupsPrint::nothingWithoutPrinter()
{
    if (!QPrinterInfo::availablePrinters().isEmpty())
        QSKIP("this run has printers; the case runs with CUPS_SERVER naming no server");
    PreviewFixture f;
    f.setUp(3);
    TQRPreview *window = openPreview(f.previewer);
    QVERIFY(window);
    const int layouts = f.hooks.calls.value(QStringLiteral("QRLabel7Print"));
    const int position = f.data.position();
    const auto pages = window->pages();
    QVERIFY(pages);

    DialogWatcher watcher;
    QTest::mouseClick(tool(window, QStringLiteral("Print")), Qt::LeftButton);
    QTest::keyClick(window, Qt::Key_P, Qt::ControlModifier);
    f.previewer.print();
    f.previewer.printPages(*pages);
    // Whatever was queued meanwhile runs, so that a window shown late is seen too.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();

    QVERIFY2(watcher.shown.isEmpty(), qPrintable(watcher.shown.join(u'\n')));
    QVERIFY2(m_failures.isEmpty(), qPrintable(m_failures.join(u'\n')));
    // Nothing was laid out again: the hooks did not run and the view did not move.
    QCOMPARE(f.hooks.calls.value(QStringLiteral("QRLabel7Print")), layouts);
    QCOMPARE(f.data.position(), position);
    QVERIFY(f.previewer.printer()->outputFileName().isEmpty());
    QVERIFY(f.previewer.previewOpen());
}

int main(int argc, char **argv)
{
    useTestServer();
    QApplication app(argc, argv);
    CatchingTest<TestCupsPrint> test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_cupsprint.moc"
