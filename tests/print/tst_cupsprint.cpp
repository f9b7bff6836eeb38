// Printing the card sheet through the print service to a real queue. The test server
// (tools/cups-test-queue.sh) holds a queue whose backend keeps every job's document and
// the copies and options the job carries, so what reaches a printer can be checked.
#include "base/exceptionguard.h"
#include "controls/tqrpreview.h"
#include "previewfixture.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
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
    const QString done = run(QStringLiteral("lpstat"), {QStringLiteral("-W"), QStringLiteral("completed"),
                                                        QStringLiteral("-o"), testServer().queue});
    return done.contains(QStringLiteral("%1-%2 ").arg(testServer().queue).arg(id));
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
    TestCupsPrint test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_cupsprint.moc"
