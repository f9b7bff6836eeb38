// Speed of the main window as the operator meets it, with the two forms created in this
// process as start-up creates them, in school folders written once by make-sample-school.
//
// BM_GroupKeystroke: one key typed into the group box of a 100,000-student school (10,000
// with TOLVEX_BENCH_QUICK) with grade 5 in the grade box, the group alternating between
// "A" and "B" so that every key really changes the filter; timed until the grid and the
// photo box have both painted again. Baseline: the 20 ms that a keystroke may take at
// most; "ms_per_key" is the time of one keystroke and "vs_20ms" its ratio to that budget.
// Run on a register last changed an hour ago ("settled", the office's case: the file is
// not read again) and on one written a moment ago ("just_written": a date that recent
// cannot be trusted, so each filter change reads the file again, as every keystroke did
// before); "vs_just_written" is the ratio of the two.
//
// BM_GradeKeystroke: as BM_GroupKeystroke/settled, with the keys typed into the grade
// box: with 5 A in view, "1" makes the grade 51 (no student: the grid empties and the
// photo box clears) and BackSpace brings 5 A back, by turns, each key a frame (20 ms,
// untimed) after the paint of the one before, as a person types: a box that changed
// less than a frame ago holds its next picture for a frame. "ms_per_key" and "vs_20ms"
// as above, for both kinds of key together; "backspace_ms" for BackSpace alone.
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
// BM_NumberingVsBareWrite: "Numerar" clicked in a school of 20,000 students (2,000 with
// TOLVEX_BENCH_QUICK) with the generator's photos, against the least that
// numbering must do to the disk: one pwrite of each record's bytes at its place in the
// table file and one fsync after each (baseline, run right before on the same pristine
// table, untimed). "vs_bare_write" is the ratio of the wall times (target at most 1.3),
// "bare_ms_per_record" and "ms_per_record" the two times per record, "fsync_ms" the time
// the click spends inside fsync per record.
//
// BM_NumberingCameraNames: "Numerar" in a school of 20,000 students (1,000 with
// TOLVEX_BENCH_QUICK) whose photo files are named by a camera ("1001.JPG" for the
// identifier "1001"), against the same click in the same school with the files named as
// the table says (baseline, run right before); "vs_exact" is the ratio (target at most
// 1.2).
//
// BM_NumberingCostSplit: where the time of one record goes in "Numerar" on 3,000
// students (300 with TOLVEX_BENCH_QUICK), each with a 100 KB photo, from runs that leave
// one part out at a time: "write_ms" and "fsync_ms" are the bare cursor's update and its
// wait for the disk (the time inside fsync, counted), "form_ms" what the click adds with
// neither grid nor photo box bound, "grid_ms" what the grid following the walk adds,
// "photo_ms" what loading the photos adds; "total_ms" is the whole click per record.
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
#include "db/paradox/tablesnapshot.h"
#include "main.h"
#include "programforms.h"
#include "sampleschool.h"
#include "tapplication.h"

#include "base/exception.h"
#include "base/exceptionguard.h"
#include "base/memoryreuse.h"
#include "controls/pageview.h"
#include "controls/reportpreviewer.h"
#include "controls/tqrpreview.h"
#include "db/tdatasource.h"
#include "db/tfield.h"
#include "db/ttable.h"
#include "report/tquickrep.h"
#include "reporte.h"

#include <benchmark/benchmark.h>

#include <QAbstractItemModel>
#include <QDir>
#include <QFile>
#include <QPair>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <ctime>
#include <dlfcn.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {
double g_fsyncSeconds = 0; // time spent inside fsync since the last reset
} // namespace

// fsync as the program sees it, timed, so that the numbering's cost per record can be
// split into its write and its wait for the disk.
extern "C" int fsync(int fd)
{
    using Real = int (*)(int);
    static const Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "fsync"));
    const auto start = std::chrono::steady_clock::now();
    const int result = real(fd);
    g_fsyncSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return result;
}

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

constexpr time_t anHour = 3600;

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

QString tableOf(const QString &folder)
{
    return folder + QStringLiteral("/Estudiantes.DB");
}

double g_justWrittenMsPerKey = 0;

void BM_GroupKeystroke(benchmark::State &state, int students, bool settled)
{
    const QString folder = sampleSchoolFolder(state, students, 0);
    if (folder.isEmpty())
        return;
    // An hour back, or now: a time within the last two seconds is not trusted.
    if (!dateFile(tableOf(folder), settled ? anHour : 0)) {
        state.SkipWithError("cannot set the date of the student table");
        return;
    }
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
        if (!settled && !dateFile(tableOf(folder), 0)) {
            state.SkipWithError("cannot set the date of the student table");
            return;
        }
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
    if (!settled)
        g_justWrittenMsPerKey = msPerKey;
    else if (g_justWrittenMsPerKey > 0)
        state.counters["vs_just_written"] = msPerKey / g_justWrittenMsPerKey;
}

void BM_GradeKeystroke(benchmark::State &state, int students)
{
    const QString folder = sampleSchoolFolder(state, students, 0);
    if (folder.isEmpty())
        return;
    if (!dateFile(tableOf(folder), anHour)) {
        state.SkipWithError("cannot set the date of the student table");
        return;
    }
    lastFailure().clear();
    OpenForms forms(folder);
    TFrmMain *w = forms.main();
    if (!forms.active()) {
        state.SkipWithError("the main window did not become active");
        return;
    }
    typeClass(w, "5", "A");
    w->EdIGrado->setFocus();
    w->EdIGrado->end(false);
    PaintCounter gridPaints(w->DBGrid1->viewport());
    PaintCounter photoPaints(w->Image1);

    double totalSeconds = 0;
    double backSpaceSeconds = 0;
    int keys = 0;
    for (auto _ : state) {
        const bool backSpace = keys % 2 == 1;
        state.PauseTiming();
        QTest::qWait(20);
        state.ResumeTiming();
        gridPaints.count = 0;
        photoPaints.count = 0;
        const auto start = Clock::now();
        if (backSpace)
            QTest::keyClick(w->EdIGrado, Qt::Key_Backspace);
        else
            QTest::keyClick(w->EdIGrado, '1');
        const bool painted = processUntilPainted({&gridPaints, &photoPaints});
        const double seconds = secondsSince(start);
        const qint32 expected = backSpace ? 5 : 51;
        if (!painted || !lastFailure().isEmpty() || w->CurGrado != expected) {
            state.SkipWithError(
                qPrintable(QStringLiteral("grade %1 was not shown and painted: %2").arg(expected).arg(lastFailure())));
            return;
        }
        state.SetIterationTime(seconds);
        totalSeconds += seconds;
        if (backSpace)
            backSpaceSeconds += seconds;
        ++keys;
    }
    state.counters["students"] = students;
    const double msPerKey = keys > 0 ? totalSeconds * 1000 / keys : 0;
    state.counters["ms_per_key"] = msPerKey;
    state.counters["vs_20ms"] = msPerKey / keystrokeBudgetMs;
    state.counters["backspace_ms"] = keys > 1 ? backSpaceSeconds * 1000 / (keys / 2) : 0;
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
    const QString folder = sampleSchoolFolder(state, students, numberingPhotoKb);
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

// What follows the numbering's walk in the main window.
struct Followers {
    bool grid = true;
    bool photo = true;
};

// One click on "Numerar" with a class in view, in forms opened on the pristine table,
// the grid and the photo box bound to the table as 'followers' says; returns the time
// that the click took, or an error.
std::pair<Timing, QString> numberThroughForms(const QString &folder, Followers followers = {})
{
    lastFailure().clear();
    const OpenForms forms(folder);
    TFrmMain *w = forms.main();
    if (!forms.active())
        return {{}, QStringLiteral("the main window did not become active")};
    typeClass(w, "5", "A");
    if (!followers.photo)
        QObject::disconnect(w->DSEstudiantes, &TDataSource::dataChange, w, &TFrmMain::DSEstudiantesDataChange);
    if (!followers.grid)
        w->DBGrid1->setDataSource(nullptr);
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
    const QString folder = sampleSchoolFolder(state, students, numberingPhotoKb);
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

// The baseline of BM_NumberingVsBareWrite: each record of the table in the current
// directory written back where it lies, as it is, with one pwrite and one fsync per
// record; the time taken, or an error.
std::pair<Timing, QString> writeEachRecordBare()
{
    const int fd = ::open("Estudiantes.DB", O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return {{}, QStringLiteral("cannot open the student table")};
    const auto closeFile = qScopeGuard([fd] { ::close(fd); });
    const TableSnapshot snapshot = TableSnapshot::read(fd, QStringLiteral("Estudiantes.DB"));
    const size_t recordSize = size_t(snapshot.header.recordSize());
    const Stopwatch stopwatch;
    for (int row = 0; row < snapshot.rowCount(); ++row) {
        if (::pwrite(fd, snapshot.record(row), recordSize, off_t(snapshot.offsets[size_t(row)])) !=
                ssize_t(recordSize) ||
            fsync(fd) != 0)
            return {{}, QStringLiteral("cannot write the student table")};
    }
    return {stopwatch.elapsed(), {}};
}

void BM_NumberingVsBareWrite(benchmark::State &state, int students)
{
    const QString folder = sampleSchoolFolder(state, students, 0);
    if (folder.isEmpty())
        return;
    const PristineTable pristine(folder);
    const WorkingDirectory directory(folder);
    Timing total;
    Timing bareTotal;
    double fsyncTotal = 0;
    try {
        for (auto _ : state) {
            if (!pristine.restore()) {
                state.SkipWithError("cannot restore the student table");
                return;
            }
            const auto [bare, bareFailure] = writeEachRecordBare();
            if (!pristine.restore()) {
                state.SkipWithError("cannot restore the student table");
                return;
            }
            g_fsyncSeconds = 0;
            const auto [taken, failure] = numberThroughForms(folder);
            fsyncTotal += g_fsyncSeconds;
            if (!bareFailure.isEmpty() || !failure.isEmpty()) {
                state.SkipWithError(qPrintable(bareFailure + failure));
                return;
            }
            if (lastCardNumber() != QString::number(students)) {
                state.SkipWithError("the last record did not get the last number");
                return;
            }
            state.SetIterationTime(taken.seconds);
            total += taken;
            bareTotal += bare;
        }
    } catch (const Exception &failure) {
        state.SkipWithError(qPrintable(failure.message()));
        return;
    }
    const qint64 records = qint64(state.iterations()) * students;
    state.counters["students"] = students;
    state.counters["ms_per_record"] = total.seconds * 1000 / double(records);
    state.counters["bare_ms_per_record"] = bareTotal.seconds * 1000 / double(records);
    state.counters["fsync_ms"] = fsyncTotal * 1000 / double(records);
    state.counters["vs_bare_write"] = total.seconds / bareTotal.seconds;
    state.counters["vs_bare_write_cpu"] = bareTotal.cpuSeconds > 0 ? total.cpuSeconds / bareTotal.cpuSeconds : 0;
}

// A copy of the tables' folder of 'folder' (its school one level up) whose photo files
// are named by a camera: the extension in upper case. Made once.
QString cameraNamedCopy(benchmark::State &state, const QString &folder)
{
    const QString copy = folder + QStringLiteral("-camera");
    if (QDir(copy).exists())
        return copy;
    QProcess cp;
    cp.start(QStringLiteral("cp"), {QStringLiteral("-a"), folder, copy});
    if (!cp.waitForFinished(generatorTimeoutMs) || cp.exitCode() != 0) {
        state.SkipWithError("cannot copy the school");
        return {};
    }
    QDir photos(copy + QStringLiteral("/imagenes"));
    for (const QString &name : photos.entryList({QStringLiteral("*.jpg")}, QDir::Files | QDir::CaseSensitive)) {
        if (!photos.rename(name, name.chopped(4) + QStringLiteral(".JPG"))) {
            state.SkipWithError("cannot rename a photo");
            return {};
        }
    }
    // A photo folder as the school has it: unchanged for a while.
    dateFile(photos.path(), anHour);
    ::sync();
    return copy;
}

// One numbering click on the pristine table of 'folder'; the time per record, or an error.
std::pair<Timing, QString> numberPristine(const QString &folder, int students, Followers followers = {})
{
    const PristineTable pristine(folder);
    if (!pristine.restore())
        return {{}, QStringLiteral("cannot restore the student table")};
    const WorkingDirectory directory(folder);
    const auto [taken, failure] = numberThroughForms(folder, followers);
    if (!failure.isEmpty())
        return {{}, failure};
    if (lastCardNumber() != QString::number(students))
        return {{}, QStringLiteral("the last record did not get the last number")};
    return {perRecord(taken, students), {}};
}

void BM_NumberingCameraNames(benchmark::State &state, int students)
{
    const QString exact = sampleSchoolFolder(state, students, 0);
    if (exact.isEmpty())
        return;
    const QString camera = cameraNamedCopy(state, exact);
    if (camera.isEmpty())
        return;
    Timing exactTotal, cameraTotal;
    try {
        for (auto _ : state) {
            const auto [exactTaken, exactFailure] = numberPristine(exact, students);
            const auto [cameraTaken, cameraFailure] = numberPristine(camera, students);
            if (!exactFailure.isEmpty() || !cameraFailure.isEmpty()) {
                state.SkipWithError(qPrintable(exactFailure + cameraFailure));
                return;
            }
            state.SetIterationTime(cameraTaken.seconds * students);
            exactTotal += exactTaken;
            cameraTotal += cameraTaken;
        }
    } catch (const Exception &failure) {
        state.SkipWithError(qPrintable(failure.message()));
        return;
    }
    const double n = double(state.iterations());
    state.counters["students"] = students;
    state.counters["exact_ms_per_record"] = exactTotal.seconds * 1000 / n;
    state.counters["camera_ms_per_record"] = cameraTotal.seconds * 1000 / n;
    state.counters["vs_exact"] = cameraTotal.seconds / exactTotal.seconds;
    state.counters["vs_exact_cpu"] = exactTotal.cpuSeconds > 0 ? cameraTotal.cpuSeconds / exactTotal.cpuSeconds : 0;
}

void BM_NumberingCostSplit(benchmark::State &state, int students)
{
    const QString folder = sampleSchoolFolder(state, students, numberingPhotoKb);
    if (folder.isEmpty())
        return;
    const PristineTable pristine(folder);
    double write = 0, sync = 0, form = 0, grid = 0, photo = 0, total = 0;
    try {
        for (auto _ : state) {
            if (!pristine.restore()) {
                state.SkipWithError("cannot restore the student table");
                return;
            }
            double engine = 0;
            {
                const WorkingDirectory directory(folder);
                g_fsyncSeconds = 0;
                engine = numberThroughEngine().first.seconds / students;
            }
            const double engineSync = g_fsyncSeconds / students;
            const auto [bare, bareFailure] = numberPristine(folder, students, {false, false});
            const auto [withGrid, gridFailure] = numberPristine(folder, students, {true, false});
            const auto [whole, wholeFailure] = numberPristine(folder, students, {true, true});
            const QString failure = bareFailure + gridFailure + wholeFailure;
            if (!failure.isEmpty()) {
                state.SkipWithError(qPrintable(failure));
                return;
            }
            state.SetIterationTime(whole.seconds * students);
            write += engine - engineSync;
            sync += engineSync;
            form += bare.seconds - engine;
            grid += withGrid.seconds - bare.seconds;
            photo += whole.seconds - withGrid.seconds;
            total += whole.seconds;
        }
    } catch (const Exception &failure) {
        state.SkipWithError(qPrintable(failure.message()));
        return;
    }
    const double n = double(state.iterations());
    state.counters["students"] = students;
    state.counters["write_ms"] = write * 1000 / n;
    state.counters["fsync_ms"] = sync * 1000 / n;
    state.counters["form_ms"] = form * 1000 / n;
    state.counters["grid_ms"] = grid * 1000 / n;
    state.counters["photo_ms"] = photo * 1000 / n;
    state.counters["total_ms"] = total * 1000 / n;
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
    const QString folder = sampleSchoolFolder(state, students, numberingPhotoKb);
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
    // As the program does.
    keepLargeBlocksForReuse();
    // The application's title comes from the name the program is started under.
    int appArgc = 1;
    char name[] = "tolvex";
    char *appArgv[] = {name, nullptr};
    TApplication app(appArgc, appArgv);
    ExceptionGuard::setReporter([](const Exception &failure) { lastFailure() = failure.message(); });

    const int keystrokeStudents = quickRun() ? 10000 : 100000;
    const int numberingStudents = quickRun() ? 1000 : 10000;
    const int numberingRuns = 2;

    benchmark::RegisterBenchmark("BM_GroupKeystroke/just_written", BM_GroupKeystroke, keystrokeStudents, false)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_GroupKeystroke/settled", BM_GroupKeystroke, keystrokeStudents, true)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_GradeKeystroke", BM_GradeKeystroke, keystrokeStudents)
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
    benchmark::RegisterBenchmark("BM_NumberingVsBareWrite", BM_NumberingVsBareWrite, quickRun() ? 2000 : 20000)
        ->UseManualTime()
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_NumberingCameraNames", BM_NumberingCameraNames, quickRun() ? 1000 : 20000)
        ->UseManualTime()
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_NumberingCostSplit", BM_NumberingCostSplit, quickRun() ? 300 : 3000)
        ->UseManualTime()
        ->Iterations(1)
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
