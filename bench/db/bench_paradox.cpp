// The Paradox store against pxlib on a student-like table: reading every field of every
// record (baseline: a bare PX_retrieve_record loop), the filter predicates (target: well
// under 10 ms for 100,000 records; baseline: the same test on decoded values, timed in the
// same iterations), one update reaching the disk, open to close (baseline: pxlib's open,
// PX_update_record and the flush of PX_close), and one insert and one delete reaching the
// disk (baseline: writing the whole table beside the old file, fsync and renaming it over,
// as writes that move records were once made). Ratios are reported as counters.
#include "db/paradox/paradoxstore.h"
#include "pxlibtable.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace {

int tableSize()
{
    return std::getenv("TOLVEX_BENCH_QUICK") ? 10000 : 100000;
}

QVector<FieldDef> studentFields()
{
    return {
        {"NEstudiante", FieldType::Alpha, 40}, {"Situacion", FieldType::Alpha, 10}, {"IdFoto", FieldType::Alpha, 30},
        {"DocIdent", FieldType::Alpha, 15},    {"NumMatr", FieldType::Long, 4},     {"NumCarnet", FieldType::Long, 4},
        {"RH", FieldType::Alpha, 5},           {"IGrado", FieldType::Short, 2},     {"IGrupo", FieldType::Alpha, 5}};
}

// The table every benchmark reads, made once per run.
const QString &tablePath()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString p = dir.filePath(QStringLiteral("Estudiantes.DB"));
        QVector<Record> records;
        const int n = tableSize();
        records.reserve(n);
        for (int i = 0; i < n; ++i)
            records.append({QStringLiteral("Estudiante Número %1").arg(i), QStringLiteral("Activo"),
                            QStringLiteral("%1.jpg").arg(100000 + i), QStringLiteral("%1").arg(1000000000 + i), i + 1,
                            i % 3 ? QVariant(i) : QVariant(), QStringLiteral("O+"), i % 12,
                            QString(QChar('A' + i % 4))});
        createParadoxTable(p, studentFields(), records);
        return p;
    }();
    return path;
}

qint64 procStatusKb(const char *key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0)
            return std::atoll(line.c_str() + std::strlen(key));
    return 0;
}

qint64 readEveryField(RecordStore &store)
{
    qint64 seen = 0;
    const int fields = int(store.fields().size());
    for (int r = 0; r < store.rowCount(); ++r)
        for (int f = 0; f < fields; ++f)
            seen += store.value(r, f).isValid() ? 1 : 0;
    return seen;
}

void BM_ReadAll(benchmark::State &state)
{
    const QString path = tablePath();
    const double fileKb = double(QFileInfo(path).size()) / 1024.0;
    // Peak memory of one open and read, in a fresh process, over what that process held
    // before it opened the table.
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--peak-rss"), path});
    child.waitForFinished(-1);
    const qint64 peak = child.readAllStandardOutput().trimmed().toLongLong();

    double ours = 0;
    double theirs = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        {
            PxlibTable px(path);
            benchmark::DoNotOptimize(px.retrieveAll());
        }
        theirs += double(t.nsecsElapsed());
        t.restart();
        {
            auto store = openParadoxStore(path);
            benchmark::DoNotOptimize(readEveryField(*store));
        }
        const double elapsed = double(t.nsecsElapsed());
        ours += elapsed;
        state.SetIterationTime(elapsed / 1e9);
    }
    state.counters["records"] = tableSize();
    state.counters["ratio_vs_pxlib"] = ours / theirs;
    state.counters["pxlib_ms"] = theirs / 1e6 / double(state.iterations());
    state.counters["peak_kb"] = double(peak);
    state.counters["peak_over_file"] = double(peak) / fileKb;
}
BENCHMARK(BM_ReadAll)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_Filter(benchmark::State &state)
{
    auto store = openParadoxStore(tablePath());
    const int grado = store->fieldIndex(QStringLiteral("IGrado"));
    const int grupo = store->fieldIndex(QStringLiteral("IGrupo"));
    QElapsedTimer t;
    qint64 matches = 0;
    qint64 decodedMatches = 0;
    double oursNs = 0;
    double decodedNs = 0;
    for (auto _ : state) {
        // Baseline, in the same iteration and as warm: the same condition on decoded
        // values, as a filter without prepared predicates would test each record.
        t.start();
        decodedMatches = 0;
        for (int r = 0; r < store->rowCount(); ++r)
            decodedMatches +=
                store->value(r, grado).toInt() == 5 && store->value(r, grupo).toString() == QLatin1String("B");
        benchmark::DoNotOptimize(decodedMatches);
        decodedNs += double(t.nsecsElapsed());
        t.restart();
        const auto byGrade = store->numberEquals(grado, 5);
        const auto byGroup = store->textMatches(grupo, QStringLiteral("B"), false);
        matches = 0;
        for (int r = 0; r < store->rowCount(); ++r)
            matches += byGrade(r) && byGroup(r) ? 1 : 0;
        benchmark::DoNotOptimize(matches);
        const double elapsed = double(t.nsecsElapsed());
        oursNs += elapsed;
        state.SetIterationTime(elapsed / 1e9);
    }
    state.counters["records"] = tableSize();
    state.counters["matches"] = double(matches);
    state.counters["target_ms"] = 10;
    state.counters["ratio_vs_decoding"] = oursNs / decodedNs;
    if (matches != decodedMatches)
        state.SkipWithError("the predicates and the decoded values disagree");
}
BENCHMARK(BM_Filter)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_Update(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString ours = dir.filePath(QStringLiteral("Ours.DB"));
    const QString theirs = dir.filePath(QStringLiteral("Theirs.DB"));
    QFile::copy(tablePath(), ours);
    QFile::copy(tablePath(), theirs);
    const int row = tableSize() / 2;
    double oursNs = 0;
    double theirsNs = 0;
    int n = 0;
    for (auto _ : state) {
        // Both sides alike: open the table, change one record, and close it once the
        // change is on the disk.
        QElapsedTimer t;
        t.start();
        {
            auto store = openParadoxStore(ours);
            Record r = store->record(row);
            r[store->fieldIndex(QStringLiteral("NumCarnet"))] = ++n;
            store->update(row, r);
        }
        const double elapsed = double(t.nsecsElapsed());
        oursNs += elapsed;
        state.SetIterationTime(elapsed / 1e9);
        t.restart();
        PxlibTable(theirs, PxlibTable::ReadWrite).rewriteRecordAndClose(row);
        theirsNs += double(t.nsecsElapsed());
    }
    state.counters["ratio_vs_pxlib"] = oursNs / theirsNs;
    state.counters["pxlib_ms"] = theirsNs / 1e6 / double(state.iterations());
}
BENCHMARK(BM_Update)->UseManualTime()->Unit(benchmark::kMillisecond);

// The baseline of a write that moves records: the whole table written to a new file
// beside it, made durable and renamed over the old one.
double replaceWholeFileNs(const QString &path)
{
    QFile source(path);
    if (!source.open(QIODevice::ReadOnly))
        return 0;
    QElapsedTimer t;
    t.start();
    const QByteArray image = source.readAll();
    const QByteArray temp = QFile::encodeName(path + QStringLiteral(".new"));
    const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 || ::write(fd, image.constData(), size_t(image.size())) != image.size() || fsync(fd) != 0)
        return 0;
    ::close(fd);
    ::rename(temp.constData(), QFile::encodeName(path).constData());
    return double(t.nsecsElapsed());
}

// One insert or one delete in the middle of the table, against the whole-file baseline.
void insertOrRemove(benchmark::State &state, bool remove)
{
    QTemporaryDir dir;
    const QString ours = dir.filePath(QStringLiteral("Ours.DB"));
    const QString theirs = dir.filePath(QStringLiteral("Theirs.DB"));
    QFile::copy(tablePath(), ours);
    QFile::copy(tablePath(), theirs);
    auto store = openParadoxStore(ours);
    double oursNs = 0;
    double baselineNs = 0;
    for (auto _ : state) {
        const int row = store->rowCount() / 2;
        const Record r = store->record(row);
        QElapsedTimer t;
        t.start();
        if (remove)
            store->remove(row);
        else
            store->insert(row, r);
        const double elapsed = double(t.nsecsElapsed());
        oursNs += elapsed;
        state.SetIterationTime(elapsed / 1e9);
        baselineNs += replaceWholeFileNs(theirs);
    }
    state.counters["ratio_vs_whole_file"] = oursNs / baselineNs;
    state.counters["whole_file_ms"] = baselineNs / 1e6 / double(state.iterations());
}

void BM_Insert(benchmark::State &state)
{
    insertOrRemove(state, false);
}
BENCHMARK(BM_Insert)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_Remove(benchmark::State &state)
{
    insertOrRemove(state, true);
}
BENCHMARK(BM_Remove)->UseManualTime()->Unit(benchmark::kMillisecond);

// Opens the table, reads every field and prints the growth of the peak resident memory
// in kB.
int measurePeak(const QString &path)
{
    const qint64 before = procStatusKb("VmRSS:");
    auto store = openParadoxStore(path);
    benchmark::DoNotOptimize(readEveryField(*store));
    std::printf("%lld\n", static_cast<long long>(procStatusKb("VmHWM:") - before));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 3 && std::string(argv[1]) == "--peak-rss")
        return measurePeak(QString::fromLocal8Bit(argv[2]));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
