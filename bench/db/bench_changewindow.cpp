// How long another program can find a keyed table's data file (.DB) and its primary index
// (.PX) disagreeing during one insert and one delete: from the start of the first write
// of the change to either file to the end of its last one (baseline: the table written
// and made durable before the index is written). The writes and syncs of the library are
// timed here, where they are called; the journal's own write and sync, which come first,
// are not part of the window.
#include "db/paradox/paradoxstore.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <dlfcn.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace {

struct Call {
    bool sync;
    qint64 startNs;
    qint64 endNs;
};

bool recording = false;
std::vector<Call> calls;

qint64 nowNs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// The window of the change just recorded: the writes after the journal's sync and the
// folder's, up to the last write.
double windowUs()
{
    int syncs = 0;
    qint64 first = -1;
    qint64 last = -1;
    for (const Call &c : calls) {
        if (c.sync) {
            ++syncs;
            continue;
        }
        if (syncs < 2)
            continue;
        if (first < 0)
            first = c.startNs;
        last = c.endNs;
    }
    return first < 0 ? 0 : double(last - first) / 1000.0;
}

} // namespace

extern "C" ssize_t pwrite(int fd, const void *buffer, size_t count, off_t offset)
{
    using Real = ssize_t (*)(int, const void *, size_t, off_t);
    static const Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "pwrite"));
    const qint64 start = nowNs();
    const ssize_t n = real(fd, buffer, count, offset);
    if (recording)
        calls.push_back({false, start, nowNs()});
    return n;
}

extern "C" int fsync(int fd)
{
    using Real = int (*)(int);
    static const Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "fsync"));
    const qint64 start = nowNs();
    const int result = real(fd);
    if (recording)
        calls.push_back({true, start, nowNs()});
    return result;
}

namespace {

int tableSize()
{
    return std::getenv("TOLVEX_BENCH_QUICK") ? 2000 : 20000;
}

QVector<FieldDef> studentFields()
{
    return {{"NumMatr", FieldType::Long, 4},     {"NEstudiante", FieldType::Alpha, 40},
            {"Situacion", FieldType::Alpha, 10}, {"IdFoto", FieldType::Alpha, 30},
            {"NumCarnet", FieldType::Long, 4},   {"IGrado", FieldType::Short, 2},
            {"IGrupo", FieldType::Alpha, 5}};
}

Record student(int matr)
{
    return {matr,
            QStringLiteral("Estudiante %1").arg(matr),
            QStringLiteral("Activo"),
            QStringLiteral("%1.jpg").arg(matr),
            QVariant(),
            matr % 12,
            QStringLiteral("A")};
}

// Inserts a record in the middle of the keyed table and deletes it again, timing the
// window of one of the two.
void changeWindow(benchmark::State &state, bool remove)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Estudiantes.DB"));
    QVector<Record> records;
    for (int i = 0; i < tableSize(); ++i)
        records.append(student(2 * i));
    createParadoxTable(path, studentFields(), records, 1);
    const auto store = openParadoxStore(path);
    double totalUs = 0;
    double longestUs = 0;
    for (auto _ : state) {
        const int key = 2 * (tableSize() / 2) + 1;
        calls.clear();
        recording = !remove;
        const int row = store->insert(0, student(key));
        recording = false;
        const double insertUs = windowUs();
        calls.clear();
        recording = remove;
        store->remove(row);
        recording = false;
        const double us = remove ? windowUs() : insertUs;
        totalUs += us;
        longestUs = std::max(longestUs, us);
        state.SetIterationTime(us / 1e6);
    }
    state.counters["window_us"] = totalUs / double(state.iterations());
    state.counters["longest_window_us"] = longestUs;
}

void BM_InsertWindow(benchmark::State &state)
{
    changeWindow(state, false);
}
BENCHMARK(BM_InsertWindow)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(100);

void BM_DeleteWindow(benchmark::State &state)
{
    changeWindow(state, true);
}
BENCHMARK(BM_DeleteWindow)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(100);

} // namespace

BENCHMARK_MAIN();
