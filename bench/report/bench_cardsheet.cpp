// The card sheet at school size: laying out 1,000 cards (200 pages) alone, and laid
// out and written as PDF (baseline: the layout alone, reported as "pdf_vs_layout");
// the peak memory of the whole run (no page is kept as a bitmap, so it grows with the
// page model only); and the preview of a 40-student class, shown and filled (baseline:
// the 300 ms an operator accepts, reported as "vs_300ms_budget").
//
// BM_PdfMemoryPerCard: the peak memory of writing the PDF of 1,000 and of 10,000 cards
// (100 and 1,000 with TOLVEX_BENCH_QUICK), each measured from a reset of the peak;
// "KB_per_card" is the growth between the two per card added (baseline: 12.7 KB per
// card when the whole page model was kept until the end; target: flat, near 0).
//
// BM_PdfWriterVsQt/N: the export of N cards (1,000, 10,000 and 100,000; a tenth of that
// with TOLVEX_BENCH_QUICK) through the program's own PDF writer, and through today's
// PDF path before it as the baseline (the same layout drawn by PageRenderer on Qt's
// QPdfWriter, tests/report/qtpdfreference.h), each measured from a reset of the peak
// memory: "time_vs_qt", "peak_vs_qt" and "bytes_vs_qt" are the writer's over Qt's, with
// the figures themselves ("s", "peak_MiB", "pdf_MiB" and their "qt_" twins).
// BM_PdfMemoryFlat: the writer's peak memory per card added from 1,000 to 100,000 cards
// ("KB_per_card", goal: at most 0.5), and Qt's path over the same ("qt_KB_per_card").
#include "base/memoryreuse.h"
#include "controls/tqrpreview.h"
#include "previewfixture.h"
#include "qtpdfreference.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

namespace {

bool quick()
{
    return qEnvironmentVariableIsSet("TOLVEX_BENCH_QUICK");
}

int sheetSize()
{
    return quick() ? 100 : 1000;
}

double peakMemoryMiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

void BM_LayoutSheet(benchmark::State &state)
{
    PreviewFixture f;
    f.setUp(int(state.range(0)));
    qsizetype pages = 0;
    QElapsedTimer timer;
    qint64 total = 0;
    for (auto _ : state) {
        timer.start();
        const auto model = f.report.layoutPages();
        total += timer.nsecsElapsed();
        pages = model->pages.size();
        benchmark::DoNotOptimize(model.get());
    }
    state.counters["pages"] = double(pages);
    state.counters["cards_per_s"] =
        benchmark::Counter(double(state.range(0)), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_LayoutAndPdf(benchmark::State &state)
{
    PreviewFixture f;
    f.setUp(int(state.range(0)));
    const QString pdf = f.dir.filePath(QStringLiteral("cards.pdf"));
    QElapsedTimer timer;
    qint64 total = 0;
    qint64 layoutTotal = 0;
    for (auto _ : state) {
        timer.start();
        f.report.exportPdf(pdf);
        total += timer.nsecsElapsed();
        // The baseline in the same run, so that the ratio never depends on which other
        // benchmarks a filter let run.
        state.PauseTiming();
        timer.start();
        benchmark::DoNotOptimize(f.report.layoutPages().get());
        layoutTotal += timer.nsecsElapsed();
        state.ResumeTiming();
    }
    state.counters["pdf_MiB"] = double(QFileInfo(pdf).size()) / (1024.0 * 1024.0);
    state.counters["pdf_vs_layout"] = double(total) / double(layoutTotal);
    state.counters["peak_MiB"] = peakMemoryMiB();
}

void BM_PreviewOfAClass(benchmark::State &state)
{
    PreviewFixture f;
    f.setUp(40);
    QElapsedTimer timer;
    qint64 total = 0;
    for (auto _ : state) {
        timer.start();
        f.previewer.preview();
        QApplication::processEvents(); // the first paint of the filled window
        total += timer.nsecsElapsed();
        state.PauseTiming();
        if (QWidget *window = f.previewer.previewWindow())
            window->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    const double ms = double(total) / 1e6 / double(state.iterations());
    state.counters["shown_ms"] = ms;
    state.counters["vs_300ms_budget"] = ms / 300.0;
}

// The peak resident memory since the last reset, in KB; -1 where it cannot be read.
long peakSinceResetKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

bool resetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}

void BM_PdfMemoryPerCard(benchmark::State &state)
{
    const int small = quick() ? 100 : 1000;
    const int large = quick() ? 1000 : 10000;
    PreviewFixture f;
    f.setUp(small);
    const QString pdf = f.dir.filePath(QStringLiteral("cards.pdf"));
    long smallKb = 0, largeKb = 0;
    // The rows of both runs are held for the whole measurement, so that neither peak
    // counts the rows themselves: only what writing the cards takes.
    const QList<FakeDataSet::Row> smallRows = FakeDataSet::students(small);
    const QList<FakeDataSet::Row> largeRows = FakeDataSet::students(large);
    for (auto _ : state) {
        f.data.setRows(smallRows);
        if (!resetPeak()) {
            state.SkipWithError("the peak memory cannot be reset here (/proc/self/clear_refs)");
            return;
        }
        f.report.exportPdf(pdf);
        smallKb = peakSinceResetKb();
        f.data.setRows(largeRows);
        resetPeak();
        f.report.exportPdf(pdf);
        largeKb = peakSinceResetKb();
    }
    state.counters["peak_MiB_small"] = double(smallKb) / 1024.0;
    state.counters["peak_MiB_large"] = double(largeKb) / 1024.0;
    state.counters["KB_per_card"] = double(largeKb - smallKb) / double(large - small);
}

// One export of the fixture's rows: through the program's writer, or Qt's. Returns the
// wall time in seconds; 'peakKb' and 'bytes' are what it took.
struct ExportRun {
    double seconds = 0;
    long peakKb = 0;
    qint64 bytes = 0;
};

ExportRun exportOnce(PreviewFixture &f, const QString &pdf, bool qt)
{
    resetPeak();
    QElapsedTimer timer;
    timer.start();
    if (qt) {
        const PageSetup setup = f.report.pageSetup();
        QtPdfReference reference(pdf, setup.pageWidth(), setup.pageHeight(), f.report.title());
        f.report.layoutPages([&reference](ReportPage &&page) { reference.addPage(page); });
        reference.finish();
    } else {
        f.report.exportPdf(pdf);
    }
    ExportRun run;
    run.seconds = double(timer.nsecsElapsed()) / 1e9;
    run.peakKb = peakSinceResetKb();
    run.bytes = QFileInfo(pdf).size();
    return run;
}

int scaled(int cards)
{
    return quick() ? cards / 10 : cards;
}

void BM_PdfWriterVsQt(benchmark::State &state)
{
    const int cards = scaled(int(state.range(0)));
    PreviewFixture f;
    f.setUp(0);
    f.data.setRows(FakeDataSet::students(cards));
    const QString pdf = f.dir.filePath(QStringLiteral("cards.pdf"));
    ExportRun ours, qt;
    for (auto _ : state) {
        ours = exportOnce(f, pdf, false);
        state.PauseTiming();
        qt = exportOnce(f, pdf, true);
        state.ResumeTiming();
    }
    state.counters["cards"] = cards;
    state.counters["s"] = ours.seconds;
    state.counters["qt_s"] = qt.seconds;
    state.counters["time_vs_qt"] = ours.seconds / qt.seconds;
    state.counters["peak_MiB"] = double(ours.peakKb) / 1024.0;
    state.counters["qt_peak_MiB"] = double(qt.peakKb) / 1024.0;
    state.counters["peak_vs_qt"] = double(ours.peakKb) / double(qt.peakKb);
    state.counters["pdf_MiB"] = double(ours.bytes) / (1024.0 * 1024.0);
    state.counters["qt_pdf_MiB"] = double(qt.bytes) / (1024.0 * 1024.0);
    state.counters["bytes_vs_qt"] = double(ours.bytes) / double(qt.bytes);
}

void BM_PdfMemoryFlat(benchmark::State &state)
{
    const int small = scaled(1000);
    const int large = scaled(100000);
    PreviewFixture f;
    f.setUp(0);
    const QString pdf = f.dir.filePath(QStringLiteral("cards.pdf"));
    const QList<FakeDataSet::Row> smallRows = FakeDataSet::students(small);
    const QList<FakeDataSet::Row> largeRows = FakeDataSet::students(large);
    double perCard = 0, qtPerCard = 0;
    for (auto _ : state) {
        for (const bool qt : {false, true}) {
            f.data.setRows(smallRows);
            const long smallKb = exportOnce(f, pdf, qt).peakKb;
            f.data.setRows(largeRows);
            const long largeKb = exportOnce(f, pdf, qt).peakKb;
            (qt ? qtPerCard : perCard) = double(largeKb - smallKb) / double(large - small);
        }
    }
    state.counters["KB_per_card"] = perCard;
    state.counters["qt_KB_per_card"] = qtPerCard;
}

} // namespace

BENCHMARK(BM_PdfWriterVsQt)->Arg(1000)->Arg(10000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PdfMemoryFlat)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayoutSheet)->Arg(sheetSize())->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayoutAndPdf)->Arg(sheetSize())->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PreviewOfAClass)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PdfMemoryPerCard)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    keepLargeBlocksForReuse(); // as the program does
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
