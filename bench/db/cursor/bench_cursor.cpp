// The table cursor on a real table file. Baselines: the 10 ms the operator may wait for a
// class to appear after typing its group (ratio_to_budget), and the bare predicate scan
// over the store that a filter cannot do without (ratio_to_scan).

#include "db/paradox/paradoxstore.h"
#include "db/tfield.h"
#include "db/ttable.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdlib>

namespace {

// Grades run 1..11; record i gets grade 1 + i % kGrades, and the filter benchmark cycles through
// the same eleven values.
constexpr int kGrades = 11;
// Record i gets group kGroups[(i / kGrades) % 4], so the group changes every 11 records: i = 45
// gives grade 2 and group A.
constexpr const char *kGroups[] = {"A", "B", "C", "D"};

bool quick()
{
    return std::getenv("TOLVEX_BENCH_QUICK") != nullptr;
}

// A student table with 'count' records spread over grades 1..11 and groups A..D.
struct BenchTable {
    explicit BenchTable(int count)
    {
        // NumCarnet is left null in every record; only grade and group drive the filters, and
        // IdFoto is the field read back.
        const QVector<FieldDef> fields{{QStringLiteral("NEstudiante"), FieldType::Alpha, 40},
                                       {QStringLiteral("IGrado"), FieldType::Short, 2},
                                       {QStringLiteral("IGrupo"), FieldType::Alpha, 3},
                                       {QStringLiteral("IdFoto"), FieldType::Alpha, 20},
                                       {QStringLiteral("NumCarnet"), FieldType::Long, 4}};
        QVector<Record> records;
        records.reserve(count);
        for (int i = 0; i < count; ++i)
            records.append(Record{QStringLiteral("Estudiante %1").arg(i), 1 + i % kGrades,
                                  QString::fromLatin1(kGroups[(i / kGrades) % 4]), QStringLiteral("%1.jpg").arg(i),
                                  QVariant()});
        // The file lives in the member temporary folder, which is removed when the BenchTable goes
        // out of scope.
        path = dir.filePath(QStringLiteral("Estudiantes.DB"));
        createParadoxTable(path, fields, records);
    }
    QTemporaryDir dir;
    QString path;
};

FilterPtr classFilter(int grade, const char *group)
{
    // Both conditions must hold (allOf), matching fields by name, so one grade-and-group pair
    // selects one class.
    return allOf({fieldEqualsNumber(QStringLiteral("IGrado"), grade),
                  fieldEqualsText(QStringLiteral("IGrupo"), QString::fromLatin1(group))});
}

// Seconds per run of f, the best of a few runs.
template<typename F>
double bestSeconds(F f)
{
    // Starts high so the first run always replaces it; taking the best of five runs keeps a cold
    // first run out of the baseline.
    double best = 1e9;
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer timer;
        timer.start();
        f();
        best = std::min(best, timer.nsecsElapsed() / 1e9);
    }
    return best;
}

void BM_SetFilterToFirstRecord(benchmark::State &state)
{
    const int count = quick() ? 10000 : 100000;
    BenchTable file(count);
    TTable table;
    table.open(openParadoxStore(file.path));
    table.setFiltered(true);

    // A second store on the same file gives the baseline scan its own reader, so it never moves
    // the cursor under test.
    auto store = openParadoxStore(file.path);
    const RecordStore::RowPredicate test = classFilter(5, "A")->prepare(*store);
    // The bare predicate over every row sets the floor: any filter must at least test each record
    // once.
    const double scan = bestSeconds([&] {
        int matches = 0;
        for (int row = 0; row < store->rowCount(); ++row)
            matches += test(row) ? 1 : 0;
        benchmark::DoNotOptimize(matches);
    });

    int grade = 0;
    double total = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        // Iterations 0..10 use grades 1..11, then iteration 11 wraps back to grade 1, so each
        // iteration installs a different filter.
        table.setFilter(classFilter(1 + grade++ % kGrades, "A"));
        // Reading a field of the current record makes the timed span end with the first match in
        // hand.
        benchmark::DoNotOptimize(table.fieldText(QStringLiteral("IdFoto")));
        total += timer.nsecsElapsed() / 1e9;
    }
    const double perRun = total / double(state.iterations());
    state.counters["records"] = count;
    state.counters["ms"] = perRun * 1e3;
    // The budget is 0.010 s (10 ms), so 1.0 means exactly at budget.
    state.counters["ratio_to_budget"] = perRun / 0.010;
    state.counters["ratio_to_scan"] = perRun / scan;
}
BENCHMARK(BM_SetFilterToFirstRecord)->Unit(benchmark::kMillisecond);

void BM_ClassWalk(benchmark::State &state)
{
    // 40 students per class: 11 grades x 4 groups x 40.
    const int count = kGrades * 4 * 40;
    // 11 × 4 × 40 = 1,760 records; every block of 44 records holds each grade-and-group pair once,
    // so each class gets 40 students.
    BenchTable file(count);
    TTable table;
    table.open(openParadoxStore(file.path));
    table.setFilter(classFilter(5, "A"));
    table.setFiltered(true);

    auto store = openParadoxStore(file.path);
    const int photo = store->fieldIndex(QStringLiteral("IdFoto"));
    // The matching rows are collected before timing, so the direct baseline measures only the
    // reads of IdFoto.
    std::vector<int> rows;
    const RecordStore::RowPredicate test = classFilter(5, "A")->prepare(*store);
    for (int row = 0; row < store->rowCount(); ++row) {
        if (test(row))
            rows.push_back(row);
    }
    const double direct = bestSeconds([&] {
        for (int row : rows)
            benchmark::DoNotOptimize(store->displayText(row, photo));
    });

    double total = 0;
    int seen = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        seen = 0;
        // Under the grade 5, group A filter, this walk should visit 40 records, reported as
        // records_walked.
        for (table.first(); !table.eof(); table.next()) {
            benchmark::DoNotOptimize(table.fieldText(QStringLiteral("IdFoto")));
            ++seen;
        }
        total += timer.nsecsElapsed() / 1e9;
    }
    const double perRun = total / double(state.iterations());
    state.counters["records_walked"] = seen;
    state.counters["us"] = perRun * 1e6;
    state.counters["ratio_to_direct_reads"] = perRun / direct;
}
BENCHMARK(BM_ClassWalk)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
