// Printing the card sheet through the print service to a real queue. The test server
// (tools/cups-test-queue.sh) holds a raw queue and a queue with an A4 driver file, whose
// backend keeps every job's document and the copies and options the job carries, so what
// reaches a printer can be checked.
#include "base/exceptionguard.h"
#include "cardpaper.h"
#include "catchingtest.h"
#include "controls/tqrpreview.h"
#include "previewfixture.h"
#include "report/pageoverflow.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QImage>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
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
        if (auto *dialog = qobject_cast<QPrintDialog *>(modal); dialog && dialog->isVisible()) {
            if (!m_chosen) {
                m_chosen = true;
                if (choose)
                    choose(dialog);
                if (properties) {
                    auto *button = dialog->findChild<QPushButton *>(QStringLiteral("properties"));
                    if (!button) {
                        problems << QStringLiteral("the printer set-up has no Properties button");
                        m_timer.stop();
                        dialog->reject();
                        return;
                    }
                    // Clicked once this step is over: the Properties dialog runs its own loop.
                    QTimer::singleShot(0, button, &QPushButton::click);
                    return;
                }
            }
            if (!properties || m_propertiesDone) {
                m_timer.stop();
                if (problems.isEmpty()) {
                    accepted = true;
                    dialog->accept();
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

    QTimer m_timer;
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
    driver.properties = [&](QDialog *properties) {
        // The driver's options (the Advanced tab) are a box of choices each; the colour
        // mode is the one that offers Grayscale.
        QComboBox *colourMode = nullptr;
        if (QWidget *advanced = properties->findChild<QWidget *>(QStringLiteral("cupsPropertiesPage"))) {
            for (QComboBox *box : advanced->findChildren<QComboBox *>()) {
                if (box->findText(QStringLiteral("Grayscale")) >= 0)
                    colourMode = box;
            }
        }
        if (!colourMode) {
            driver.problems << QStringLiteral("the driver's options offer no Grayscale");
            properties->reject();
            return;
        }
        colourMode->setCurrentIndex(colourMode->findText(QStringLiteral("Grayscale")));
        properties->accept();
    };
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
