// A camera-sized photo shown in the 105 x 105 photo box: decoding at the reduced scale
// the box needs, against the baseline of decoding the photo at its full size. Each run
// reports the ratio of the two times as the counter "speedup_vs_full".
#include "graphics/tpicture.h"

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QTemporaryDir>

#include <chrono>
#include <cstdlib>

namespace {

bool quickRun()
{
    return std::getenv("TOLVEX_BENCH_QUICK") != nullptr;
}

// A photo-like picture (gradients and detail, so the encoder has work to do), saved as
// a JPEG once per process: 3000 x 4000 pixels, or 750 x 1000 for a quick run.
const QString &photoPath()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        const QSize size = quickRun() ? QSize(750, 1000) : QSize(3000, 4000);
        QImage image(size, QImage::Format_RGB32);
        for (int y = 0; y < size.height(); ++y) {
            QRgb *row = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = 0; x < size.width(); ++x)
                row[x] = qRgb((x * 255) / size.width(), (y * 255) / size.height(), ((x ^ y) & 0x3F) * 4);
        }
        const QString file = dir.filePath(QStringLiteral("photo.jpg"));
        QImageWriter writer(file, "jpg");
        writer.setQuality(90);
        writer.write(image);
        return file;
    }();
    return path;
}

double secondsPerLoad(const QSize &target, int repetitions)
{
    TPicture picture;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < repetitions; ++i) {
        picture.loadFromFile(photoPath());
        benchmark::DoNotOptimize(picture.image(target));
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / repetitions;
}

// Baseline: every load decoded at the photo's full size.
void BM_PhotoFullSize(benchmark::State &state)
{
    TPicture picture;
    for (auto _ : state) {
        picture.loadFromFile(photoPath());
        benchmark::DoNotOptimize(picture.image());
    }
}
BENCHMARK(BM_PhotoFullSize)->Unit(benchmark::kMillisecond);

// Every load decoded for the box, as the photo box paints it.
void BM_PhotoInBox(benchmark::State &state)
{
    const QSize box(105, 105);
    const double full = secondsPerLoad(QSize(), quickRun() ? 1 : 3);
    TPicture picture;
    qint64 loads = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        picture.loadFromFile(photoPath());
        benchmark::DoNotOptimize(picture.image(box));
        ++loads;
    }
    const double reduced =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / double(loads);
    state.counters["full_ms"] = full * 1e3;
    state.counters["box_ms"] = reduced * 1e3;
    state.counters["speedup_vs_full"] = full / reduced;
}
BENCHMARK(BM_PhotoInBox)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
