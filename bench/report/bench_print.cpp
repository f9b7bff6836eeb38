// Printing the card sheet of 1,000 cards (100 with TOLVEX_BENCH_QUICK) to a queue of a
// private print server (run under tools/cups-test-queue.sh run DIR -- ...): the run from
// the Print button until the queue has the job (laid out again, written, sent), and the
// bytes of the document the queue got. Baseline, in the same run and interleaved: the
// cards laid out and painted on a QPrinter on that queue, Qt's own print engine sending
// its PDF ("vs_qprinter" for the time, "bytes_vs_qprinter" for the document).
#include "controls/printjob.h"
#include "previewfixture.h"
#include "report/pagemodel.h"
#include "report/pagerenderer.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QPrinter>
#include <QProgressDialog>
#include <QThread>
#include <benchmark/benchmark.h>

namespace {

struct Server {
    QString queue;
    QString output;
};

Server &server()
{
    static Server s;
    return s;
}

// The server named by TOLVEX_CUPS_STATE's server.env, or by the variables that
// cups-test-queue.sh run sets; the client library reads CUPS_SERVER once, before any
// printer is asked for.
void useTestServer()
{
    const QString state = qEnvironmentVariable("TOLVEX_CUPS_STATE");
    QFile env(state + QStringLiteral("/server.env"));
    if (!state.isEmpty() && env.open(QIODevice::ReadOnly | QIODevice::Text)) {
        while (!env.atEnd()) {
            const QByteArray line = env.readLine().trimmed();
            const qsizetype eq = line.indexOf('=');
            if (eq > 0)
                qputenv(line.left(eq).constData(), line.mid(eq + 1));
        }
    }
    server().queue = qEnvironmentVariable("TOLVEX_CUPS_QUEUE");
    server().output = qEnvironmentVariable("TOLVEX_CUPS_OUTPUT");
}

int sheetSize()
{
    return qEnvironmentVariableIsSet("TOLVEX_BENCH_QUICK") ? 100 : 1000;
}

QStringList jobDocuments()
{
    return QDir(server().output).entryList({QStringLiteral("job-*.pdf")}, QDir::Files);
}

// Waits for a document that the queue's backend writes and that is not among 'known';
// its bytes, or -1 when none came.
qint64 newJobBytes(const QStringList &known)
{
    const QDeadlineTimer deadline(120000);
    while (!deadline.hasExpired()) {
        for (const QString &name : jobDocuments()) {
            if (!known.contains(name))
                return QFileInfo(QDir(server().output).filePath(name)).size();
        }
        QThread::msleep(20);
    }
    return -1;
}

// What printing did before, progress window and all: the cards laid out again, then
// painted on the printer page by page, whose engine writes its own PDF and hands it to
// the queue.
void printThroughQPrinter(PreviewFixture &f)
{
    QProgressDialog progress;
    progress.setMinimumDuration(0);
    QElapsedTimer sinceShown;
    sinceShown.start();
    const auto pages = f.report.emptyPages();
    f.report.layoutPages([&](ReportPage &&page) { pages->pages.append(std::move(page)); },
                         [&](int done) {
                             if (sinceShown.elapsed() >= 16) {
                                 sinceShown.restart();
                                 progress.setLabelText(QStringLiteral("Preparing %1").arg(done));
                                 progress.setValue(done);
                             }
                             return !progress.wasCanceled();
                         });
    QPrinter printer(QPrinter::HighResolution);
    printer.setPrinterName(server().queue);
    printer.setDocName(pages->title);
    PrintJob::setPaper(printer, pages->pageWidth, pages->pageHeight, f.report.pageSetup());
    PrintJob::askForColourMode(printer);
    const int last = int(pages->pages.size());
    progress.setRange(0, last);
    QPainter painter(&printer);
    PageRenderer renderer;
    for (int page = 1; page <= last; ++page) {
        progress.setLabelText(QStringLiteral("Printing page %1 of %2").arg(page).arg(last));
        progress.setValue(page - 1);
        QCoreApplication::processEvents();
        if (progress.wasCanceled() || (page > 1 && !printer.newPage()))
            break;
        renderer.draw(painter, pages->pages.at(page - 1));
    }
    painter.end();
}

void BM_PrintCardSheet(benchmark::State &state)
{
    if (server().queue.isEmpty() || server().output.isEmpty()) {
        state.SkipWithError("no print server: run under tools/cups-test-queue.sh run DIR -- ...");
        return;
    }
    PreviewFixture f;
    f.setUp(sheetSize());
    f.previewer.printer()->setPrinterName(server().queue);
    QElapsedTimer timer;
    qint64 total = 0, baseline = 0, bytes = 0, baselineBytes = 0;
    for (auto _ : state) {
        QStringList known = jobDocuments();
        timer.start();
        if (!f.previewer.print()) {
            state.SkipWithError("the cards were not printed");
            return;
        }
        total += timer.nsecsElapsed();
        state.PauseTiming();
        bytes += newJobBytes(known);
        known = jobDocuments();
        timer.start();
        printThroughQPrinter(f);
        baseline += timer.nsecsElapsed();
        baselineBytes += newJobBytes(known);
        state.ResumeTiming();
    }
    const double runs = double(state.iterations());
    state.counters["cards"] = sheetSize();
    state.counters["print_s"] = double(total) / 1e9 / runs;
    state.counters["qprinter_s"] = double(baseline) / 1e9 / runs;
    state.counters["vs_qprinter"] = double(total) / double(baseline);
    state.counters["job_MiB"] = double(bytes) / runs / (1024.0 * 1024.0);
    state.counters["qprinter_job_MiB"] = double(baselineBytes) / runs / (1024.0 * 1024.0);
    state.counters["bytes_vs_qprinter"] = double(bytes) / double(baselineBytes);
}

} // namespace

BENCHMARK(BM_PrintCardSheet)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv)
{
    useTestServer();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
