// The card sheet at school size: laying out 1,000 cards (200 pages) alone, and laid
// out and written as PDF (baseline: the layout alone, reported as "pdf_vs_layout");
// the peak memory of the whole run (no page is kept as a bitmap, so it grows with the
// page model only); and the preview of a 40-student class, shown and filled (baseline:
// the 300 ms an operator accepts, reported as "vs_300ms_budget").
#include "previewfixture.h"
#include "base/memoryreuse.h"
#include "controls/tqrpreview.h"

#include <QApplication>
#include <QElapsedTimer>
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

double g_layoutSeconds = 0;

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
    g_layoutSeconds = double(total) / 1e9 / double(state.iterations());
    state.counters["pages"] = double(pages);
    state.counters["cards_per_s"] = benchmark::Counter(double(state.range(0)), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_LayoutAndPdf(benchmark::State &state)
{
    PreviewFixture f;
    f.setUp(int(state.range(0)));
    const QString pdf = f.dir.filePath(QStringLiteral("cards.pdf"));
    QElapsedTimer timer;
    qint64 total = 0;
    for (auto _ : state) {
        timer.start();
        f.report.exportPdf(pdf);
        total += timer.nsecsElapsed();
    }
    const double seconds = double(total) / 1e9 / double(state.iterations());
    state.counters["pdf_MiB"] = double(QFileInfo(pdf).size()) / (1024.0 * 1024.0);
    if (g_layoutSeconds > 0)
        state.counters["pdf_vs_layout"] = seconds / g_layoutSeconds;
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

} // namespace

BENCHMARK(BM_LayoutSheet)->Arg(sheetSize())->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayoutAndPdf)->Arg(sheetSize())->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PreviewOfAClass)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    keepLargeBlocksForReuse(); // as the program does
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
