// Speed of the main window as the operator meets it, with the two forms created in this
// process as start-up creates them, in school folders written once by make-sample-school.
//
// BM_GroupKeystroke: one key typed into the group box of a 100,000-student school (10,000
// with TOLVEX_BENCH_QUICK) with grade 5 in the grade box, the group alternating between
// "A" and "B" so that every key really changes the filter; timed until the grid and the
// photo box have both painted again. Baseline: the 20 ms that a keystroke may take at
// most; "ms_per_key" is the time of one keystroke and "vs_20ms" its ratio to that budget.
//
// BM_Numbering against BM_NumberingEngineOnly: "Numerar" clicked in a school of 10,000
// students (1,000 with TOLVEX_BENCH_QUICK), each with a photo file of its own of 100 KB,
// so that the photo box loads a real file four times per record. The baseline makes the
// same record updates through a table cursor with no data source or photo box attached.
// Each iteration of BM_Numbering also runs the baseline, untimed, right before the click:
// "vs_engine" is the ratio of the two wall times per record, "vs_engine_cpu" that of the
// processor times (each write waits for the disk, whose speed varies with the load of the
// machine). Every run starts from the table as generated, so that each record is really
// written, and synced, once.
//
// BM_PreviewVsLayout: "Imprimir" clicked with the whole table of a school of 1,000 and of
// 10,000 students in view (100 and 1,000 with TOLVEX_BENCH_QUICK), each with a photo of
// its own, timed until the preview has laid out every card. Baseline: the layout of the
// same cards as --export-pdf makes it, with no window shown, right before in the same
// forms; "vs_layout" is the ratio of the wall times until the last card is laid out
// (target at most 1.5), "vs_layout_cpu" that of the processor times, which a loaded
// machine does not blur. "shown_ms" runs on until every page is shown. "first_page_ms"
// is the time from the click until the first page shows (target under 300 ms).

#include "db/paradox/paradoxstore.h"
#include "main.h"
#include "programforms.h"
#include "tapplication.h"

#include "base/exception.h"
#include "base/exceptionguard.h"
#include "controls/reportpreviewer.h"
#include "controls/tqrpreview.h"
#include "db/tfield.h"
#include "db/ttable.h"
#include "report/tquickrep.h"
#include "reporte.h"

#include <benchmark/benchmark.h>

#include <QAbstractItemModel>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QPair>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <ctime>
#include <memory>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int generatorTimeoutMs = 20 * 60 * 1000;
constexpr int paintTimeoutMs = 5000;
constexpr double keystrokeBudgetMs = 20;
constexpr int numberingPhotoKb = 100;

bool quickRun()
{
    return qEnvironmentVariableIsSet("TOLVEX_BENCH_QUICK");
}

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Wall time and the processor time of the process, together. Each write waits for the
// disk, whose speed varies with whatever else the machine does; the processor time shows
// the work of the program alone.
struct Timing {
    double seconds = 0;
    double cpuSeconds = 0;
    Timing &operator+=(const Timing &other)
    {
        seconds += other.seconds;
        cpuSeconds += other.cpuSeconds;
        return *this;
    }
};

class Stopwatch {
public:
    Stopwatch() : m_start(Clock::now()), m_cpuStart(std::clock()) {}
    Timing elapsed() const { return {secondsSince(m_start), double(std::clock() - m_cpuStart) / CLOCKS_PER_SEC}; }

private:
    Clock::time_point m_start;
    std::clock_t m_cpuStart;
};

// The last failure that a handler handed to the exception guard; the application's error
// box would wait for a click that never comes.
QString &lastFailure()
{
    static QString failure;
    return failure;
}

// The tables' folder of a school, written on first use into a temporary folder that
// lives as long as the benchmark program. When it cannot be written the benchmark is
// skipped with the reason, and the result is empty.
QString schoolFolder(benchmark::State &state, int students, int photoKb)
{
    static QTemporaryDir root;
    static QMap<QPair<int, int>, QString> folders;
    const QPair<int, int> key(students, photoKb);
    if (folders.contains(key))
        return folders.value(key);

    const QString outDir = root.filePath(QStringLiteral("%1-%2kb").arg(students).arg(photoKb));
    QStringList arguments{outDir, QStringLiteral("--students"), QString::number(students)};
    if (photoKb > 0)
        arguments << QStringLiteral("--photo-kb") << QString::number(photoKb);
    QProcess generator;
    generator.start(QStringLiteral(MAKE_SAMPLE_SCHOOL_APP), arguments);
    if (!generator.waitForFinished(generatorTimeoutMs) || generator.exitCode() != 0) {
        state.SkipWithError(qPrintable(QStringLiteral("make-sample-school failed: %1")
                                           .arg(QString::fromLocal8Bit(generator.readAllStandardError()))));
        return {};
    }
    const QString folder = QString::fromLocal8Bit(generator.readAllStandardOutput()).trimmed();
    // The photos just written would otherwise go to the disk during the first timed
    // runs, and slow down every sync that those runs make.
    ::sync();
    folders.insert(key, folder);
    return folder;
}

// The current directory set to a folder for as long as the object lives.
class WorkingDirectory {
public:
    explicit WorkingDirectory(const QString &folder) : m_previous(QDir::currentPath()) { QDir::setCurrent(folder); }
    ~WorkingDirectory() { QDir::setCurrent(m_previous); }

private:
    QString m_previous;
};

// The main window and the report form created in the tables' folder in start-up's order,
// the main window shown and active.
class OpenForms {
public:
    explicit OpenForms(const QString &folder) : m_directory(folder), m_forms(std::make_unique<ProgramForms>())
    {
        FrmMain->show();
        FrmMain->activateWindow();
        m_active = QTest::qWaitForWindowActive(FrmMain);
    }

    TFrmMain *main() const { return FrmMain; }
    bool active() const { return m_active; }

private:
    WorkingDirectory m_directory;
    std::unique_ptr<ProgramForms> m_forms;
    bool m_active = false;
};

// Counts the paint events that a widget receives.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget *widget) : QObject(widget) { widget->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        return false;
    }
};

// Runs the event loop until every counter has seen a paint; false after the deadline.
bool processUntilPainted(std::initializer_list<const PaintCounter *> counters)
{
    const auto allPainted = [&] {
        for (const PaintCounter *c : counters) {
            if (c->count == 0)
                return false;
        }
        return true;
    };
    const auto deadline = Clock::now() + std::chrono::milliseconds(paintTimeoutMs);
    while (!allPainted()) {
        if (Clock::now() > deadline)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

void typeClass(TFrmMain *w, const char *grade, const char *group)
{
    w->EdIGrado->setFocus();
    QTest::keyClicks(w->EdIGrado, QString::fromLatin1(grade));
    w->EdIGrupo->setFocus();
    QTest::keyClicks(w->EdIGrupo, QString::fromLatin1(group));
    QCoreApplication::processEvents();
}

void BM_GroupKeystroke(benchmark::State &state, int students)
{
    const QString folder = schoolFolder(state, students, 0);
    if (folder.isEmpty())
        return;
    lastFailure().clear();
    OpenForms forms(folder);
    TFrmMain *w = forms.main();
    if (!forms.active()) {
        state.SkipWithError("the main window did not become active");
        return;
    }
    typeClass(w, "5", "A");
    PaintCounter gridPaints(w->DBGrid1->viewport());
    PaintCounter photoPaints(w->Image1);

    double totalSeconds = 0;
    int keys = 0;
    for (auto _ : state) {
        const char group = keys % 2 == 0 ? 'B' : 'A';
        // The key replaces the selected group, so one keystroke changes the class.
        w->EdIGrupo->selectAll();
        gridPaints.count = 0;
        photoPaints.count = 0;
        const auto start = Clock::now();
        QTest::keyClick(w->EdIGrupo, group);
        const bool painted = processUntilPainted({&gridPaints, &photoPaints});
        const double seconds = secondsSince(start);
        if (!painted) {
            state.SkipWithError("the grid or the photo box did not repaint");
            return;
        }
        if (!lastFailure().isEmpty() || w->CurGrupo != QString(QLatin1Char(group))) {
            state.SkipWithError(qPrintable(
                QStringLiteral("the filter was not set to 5 %1: %2").arg(QLatin1Char(group)).arg(lastFailure())));
            return;
        }
        state.SetIterationTime(seconds);
        totalSeconds += seconds;
        ++keys;
    }
    if (w->DBGrid1->model()->rowCount() == 0) {
        state.SkipWithError("the class in view is empty");
        return;
    }
    state.counters["students"] = students;
    state.counters["rows_in_view"] = w->DBGrid1->model()->rowCount();
    const double msPerKey = keys > 0 ? totalSeconds * 1000 / keys : 0;
    state.counters["ms_per_key"] = msPerKey;
    state.counters["vs_20ms"] = msPerKey / keystrokeBudgetMs;
}

Timing perRecord(const Timing &total, qint64 records)
{
    return {total.seconds / double(records), total.cpuSeconds / double(records)};
}

// The student table as the generator wrote it, without card numbers. A record that
// already holds its number is not written again, so every numbering run starts from this
// copy to make the same writes.
class PristineTable {
public:
    explicit PristineTable(const QString &folder) : m_folder(folder), m_copy(folder + QStringLiteral("/../pristine"))
    {
        if (QDir(m_copy).exists())
            return;
        QDir().mkpath(m_copy);
        for (const QString &file : files())
            QFile::copy(m_folder + '/' + file, m_copy + '/' + file);
    }

    // Puts the copy back in the tables' folder; false when a file cannot be replaced.
    bool restore() const
    {
        for (const QString &file : files()) {
            QFile::remove(m_folder + '/' + file);
            if (!QFile::copy(m_copy + '/' + file, m_folder + '/' + file))
                return false;
        }
        return true;
    }

private:
    static QStringList files() { return {QStringLiteral("Estudiantes.DB"), QStringLiteral("Estudiantes.PX")}; }

    QString m_folder;
    QString m_copy;
};

// Numbers every record of the table in the current directory through a cursor of its
// own; returns the time taken, the opening of the table excluded, and the count.
std::pair<Timing, int> numberThroughEngine()
{
    TTable table;
    table.setTableName(QStringLiteral("Estudiantes.DB"));
    table.setStoreFactory(openParadoxStore);
    table.open();
    const Stopwatch stopwatch;
    table.first();
    qint32 counter = 1;
    while (!table.eof()) {
        table.edit();
        table.fieldByName(QStringLiteral("numCarnet"))->setAsInteger(counter);
        table.next();
        ++counter;
    }
    const Timing taken = stopwatch.elapsed();
    table.close();
    return {taken, counter - 1};
}

// The card number of the last record on disk, read with a cursor of its own.
QString lastCardNumber()
{
    TTable table;
    table.setTableName(QStringLiteral("Estudiantes.DB"));
    table.setStoreFactory(openParadoxStore);
    table.open();
    table.last();
    return table.fieldByName(QStringLiteral("numCarnet"))->asString();
}

void BM_NumberingEngineOnly(benchmark::State &state, int students)
{
    const QString folder = schoolFolder(state, students, numberingPhotoKb);
    if (folder.isEmpty())
        return;
    const PristineTable pristine(folder);
    const WorkingDirectory directory(folder);
    Timing total;
    qint64 records = 0;
    try {
        for (auto _ : state) {
            if (!pristine.restore()) {
                state.SkipWithError("cannot restore the student table");
                return;
            }
            const auto [taken, count] = numberThroughEngine();
            state.SetIterationTime(taken.seconds);
            total += taken;
            records += count;
            if (count != students || lastCardNumber() != QString::number(students)) {
                state.SkipWithError("the last record did not get the last number");
                return;
            }
        }
    } catch (const Exception &failure) {
        state.SkipWithError(qPrintable(failure.message()));
        return;
    }
    const Timing engine = perRecord(total, records);
    state.counters["students"] = students;
    state.counters["ms_per_record"] = engine.seconds * 1000;
    state.counters["cpu_ms_per_record"] = engine.cpuSeconds * 1000;
}

// One click on "Numerar" with a class in view, in forms opened on the pristine table;
// returns the time that the click took, or an error.
std::pair<Timing, QString> numberThroughForms(const QString &folder)
{
    lastFailure().clear();
    const OpenForms forms(folder);
    TFrmMain *w = forms.main();
    if (!forms.active())
        return {{}, QStringLiteral("the main window did not become active")};
    typeClass(w, "5", "A");
    const Stopwatch stopwatch;
    QTest::mouseClick(w->btnNumerar, Qt::LeftButton);
    QCoreApplication::processEvents();
    const Timing taken = stopwatch.elapsed();
    if (!lastFailure().isEmpty())
        return {{}, lastFailure()};
    if (!w->TblEstudiantes->filtered())
        return {{}, QStringLiteral("the class was not back in view after the numbering")};
    return {taken, {}};
}

void BM_Numbering(benchmark::State &state, int students)
{
    const QString folder = schoolFolder(state, students, numberingPhotoKb);
    if (folder.isEmpty())
        return;
    const PristineTable pristine(folder);
    const WorkingDirectory directory(folder);
    Timing total;
    Timing engineTotal;
    try {
        for (auto _ : state) {
            // The baseline right before, untimed, so that both meet the disk in the same
            // state.
            if (!pristine.restore()) {
                state.SkipWithError("cannot restore the student table");
                return;
            }
            engineTotal += numberThroughEngine().first;
            if (!pristine.restore()) {
                state.SkipWithError("cannot restore the student table");
                return;
            }
            const auto [taken, failure] = numberThroughForms(folder);
            if (!failure.isEmpty()) {
                state.SkipWithError(qPrintable(failure));
                return;
            }
            if (lastCardNumber() != QString::number(students)) {
                state.SkipWithError("the last record did not get the last number");
                return;
            }
            state.SetIterationTime(taken.seconds);
            total += taken;
        }
    } catch (const Exception &failure) {
        state.SkipWithError(qPrintable(failure.message()));
        return;
    }
    const Timing mine = perRecord(total, qint64(state.iterations()) * students);
    const Timing engine = perRecord(engineTotal, qint64(state.iterations()) * students);
    state.counters["students"] = students;
    state.counters["ms_per_record"] = mine.seconds * 1000;
    state.counters["cpu_ms_per_record"] = mine.cpuSeconds * 1000;
    state.counters["vs_engine"] = mine.seconds / engine.seconds;
    state.counters["vs_engine_cpu"] = engine.cpuSeconds > 0 ? mine.cpuSeconds / engine.cpuSeconds : 0;
}

// The cards of the view laid out as the batch export lays them out: no window shown.
Timing layoutAlone(TFrmMain *w)
{
    w->hide();
    QCoreApplication::processEvents();
    const Stopwatch stopwatch;
    FrmReporte->QuickRep1->layoutPages([](ReportPage &&) {});
    const Timing taken = stopwatch.elapsed();
    w->show();
    w->activateWindow();
    (void)QTest::qWaitForWindowActive(w);
    return taken;
}

struct PreviewRun {
    double firstPageSeconds = -1;
    Timing laidOut{-1, -1};
    double shownSeconds = -1;
};

// Clicks "Imprimir" and closes the preview once every card is laid out.
PreviewRun previewThroughForms(TFrmMain *w)
{
    PreviewRun run;
    const auto start = Clock::now();
    const Stopwatch stopwatch;
    QTimer watch;
    watch.setInterval(0);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto *window = qobject_cast<TQRPreview *>(FrmReporte->QuickRep1Preview->previewWindow());
        if (!window)
            return;
        if (run.firstPageSeconds < 0 && window->pageView()->pageCount() > 0) {
            run.firstPageSeconds = secondsSince(start);
            QObject::connect(window, &TQRPreview::layoutFinished, [&] { run.laidOut = stopwatch.elapsed(); });
        }
        if (!window->layingOut() && window->pageCount() > 0) {
            run.shownSeconds = secondsSince(start);
            watch.stop();
            window->close();
        }
    });
    watch.start();
    QTest::mouseClick(w->BtnImprimir, Qt::LeftButton);
    return run;
}

void BM_PreviewVsLayout(benchmark::State &state, int students)
{
    const QString folder = schoolFolder(state, students, numberingPhotoKb);
    if (folder.isEmpty())
        return;
    lastFailure().clear();
    OpenForms forms(folder);
    TFrmMain *w = forms.main();
    if (!forms.active()) {
        state.SkipWithError("the main window did not become active");
        return;
    }
    Timing layoutTotal, previewTotal;
    double firstPageWorst = 0, shownTotal = 0;
    for (auto _ : state) {
        layoutTotal += layoutAlone(w);
        const PreviewRun run = previewThroughForms(w);
        if (run.laidOut.seconds < 0 || !lastFailure().isEmpty()) {
            state.SkipWithError(qPrintable(QStringLiteral("the preview did not lay out: %1").arg(lastFailure())));
            return;
        }
        state.SetIterationTime(run.laidOut.seconds);
        previewTotal += run.laidOut;
        shownTotal += run.shownSeconds;
        firstPageWorst = std::max(firstPageWorst, run.firstPageSeconds);
    }
    const double n = double(state.iterations());
    state.counters["students"] = students;
    state.counters["layout_ms"] = layoutTotal.seconds * 1000 / n;
    state.counters["preview_ms"] = previewTotal.seconds * 1000 / n;
    state.counters["shown_ms"] = shownTotal * 1000 / n;
    state.counters["vs_layout"] = previewTotal.seconds / layoutTotal.seconds;
    state.counters["vs_layout_cpu"] = layoutTotal.cpuSeconds > 0 ? previewTotal.cpuSeconds / layoutTotal.cpuSeconds : 0;
    state.counters["first_page_ms"] = firstPageWorst * 1000;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The application's title comes from the name the program is started under.
    int appArgc = 1;
    char name[] = "tolvex";
    char *appArgv[] = {name, nullptr};
    TApplication app(appArgc, appArgv);
    ExceptionGuard::setReporter([](const Exception &failure) { lastFailure() = failure.message(); });

    const int keystrokeStudents = quickRun() ? 10000 : 100000;
    const int numberingStudents = quickRun() ? 1000 : 10000;
    const int numberingRuns = 2;

    benchmark::RegisterBenchmark("BM_GroupKeystroke", BM_GroupKeystroke, keystrokeStudents)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_NumberingEngineOnly", BM_NumberingEngineOnly, numberingStudents)
        ->UseManualTime()
        ->Iterations(numberingRuns)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_Numbering", BM_Numbering, numberingStudents)
        ->UseManualTime()
        ->Iterations(numberingRuns)
        ->Unit(benchmark::kMillisecond);
    const QList<int> previewStudents = quickRun() ? QList<int>{100, 1000} : QList<int>{1000, 10000};
    for (const int students : previewStudents)
        benchmark::RegisterBenchmark(("BM_PreviewVsLayout/" + std::to_string(students)).c_str(), BM_PreviewVsLayout,
                                     students)
            ->UseManualTime()
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
