// Finding a student's photo by the name the table holds, in a photo folder of 20,000
// files (2,000 with TOLVEX_BENCH_QUICK): names written by a camera in upper case
// ("1001.JPG" for "1001.jpg") against the same look-ups where the name is exact
// (baseline); "vs_exact" is the ratio (target at most 1.2). Each iteration looks up
// every photo once, in the order a walk through the table does.
#include "base/winpath.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <ctime>
#include <sys/time.h>

namespace {

int photos()
{
    return qEnvironmentVariableIsSet("TOLVEX_BENCH_QUICK") ? 2000 : 20000;
}

// A folder with a photo folder of empty files, named as 'upperCase' says.
class PhotoFolder {
public:
    explicit PhotoFolder(bool upperCase)
    {
        QDir(m_dir.path()).mkpath(QStringLiteral("imagenes"));
        for (int i = 0; i < photos(); ++i) {
            QFile file(m_dir.filePath(QStringLiteral("imagenes/%1.%2").arg(1000 + i).arg(upperCase ? "JPG" : "jpg")));
            if (!file.open(QIODevice::WriteOnly))
                qFatal("cannot write %s", qPrintable(file.fileName()));
        }
        // A photo folder as the school has it: unchanged for a while. (A folder changed
        // within the last seconds is listed again at each look-up.)
        const time_t past = ::time(nullptr) - 3600;
        const timeval times[2] = {{past, 0}, {past, 0}};
        ::utimes(QFile::encodeName(m_dir.filePath(QStringLiteral("imagenes"))).constData(), times);
    }
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};

double g_exactSeconds = 0;

void lookUpEveryPhoto(benchmark::State &state, bool upperCase)
{
    const PhotoFolder folder(upperCase);
    const QString previous = QDir::currentPath();
    QDir::setCurrent(folder.path());
    qint64 found = 0;
    QElapsedTimer timer;
    qint64 nanoseconds = 0;
    for (auto _ : state) {
        timer.start();
        for (int i = 0; i < photos(); ++i) {
            const QString path = resolveWindowsPath(QStringLiteral(".\\imagenes\\%1.jpg").arg(1000 + i));
            found += path.endsWith(upperCase ? QLatin1String(".JPG") : QLatin1String(".jpg"));
        }
        nanoseconds += timer.nsecsElapsed();
    }
    QDir::setCurrent(previous);
    if (found != qint64(state.iterations()) * photos()) {
        state.SkipWithError("a photo was not found under its name on disk");
        return;
    }
    const double seconds = double(nanoseconds) / 1e9 / double(state.iterations());
    state.counters["photos"] = photos();
    state.counters["us_per_lookup"] = seconds * 1e6 / photos();
    if (!upperCase)
        g_exactSeconds = seconds;
    else if (g_exactSeconds > 0)
        state.counters["vs_exact"] = seconds / g_exactSeconds;
}

void BM_ExactNames(benchmark::State &state)
{
    lookUpEveryPhoto(state, false);
}

void BM_CameraNames(benchmark::State &state)
{
    lookUpEveryPhoto(state, true);
}

} // namespace

BENCHMARK(BM_ExactNames)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CameraNames)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
