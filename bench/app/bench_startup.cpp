// Start-up time of the card program: each iteration starts `tolvex --quit-when-shown` in a
// school's tables' folder and waits for it to exit, which it does once its main window has
// been shown. Baseline: bare_window, a Qt Widgets program that shows one empty window the
// same way; each iteration also runs it, untimed, and the counter "vs_bare" is the ratio
// of the two total times. Schools: the sixty-student sample, one of 10,000 students and
// one of 100,000 (left out with TOLVEX_BENCH_QUICK), each written once by
// make-sample-school.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QList>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <chrono>
#include <memory>
#include <optional>

namespace {

constexpr int sampleStudents = 60;
// A program that shows an error box at start-up never quits by itself.
constexpr int exitTimeoutMs = 30000;

struct Run {
    double seconds = 0;
    QString error; // empty when the program ran and exited with code 0
};

Run runToExit(const QString &program, const QStringList &arguments, const QString &folder)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setWorkingDirectory(folder);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(env);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());

    const auto start = std::chrono::steady_clock::now();
    process.start();
    if (!process.waitForStarted(exitTimeoutMs))
        return {0, QStringLiteral("cannot start %1: %2").arg(program, process.errorString())};
    if (!process.waitForFinished(exitTimeoutMs)) {
        process.kill();
        process.waitForFinished();
        return {0, QStringLiteral("%1 did not quit within %2 s (a start-up error box?)")
                       .arg(program)
                       .arg(exitTimeoutMs / 1000)};
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return {0, QStringLiteral("%1 ended with exit code %2").arg(program).arg(process.exitCode())};
    return {elapsed.count(), {}};
}

// The tables' folder of a school of 'students' students (the sample for sampleStudents),
// written on first use into a temporary folder that lives as long as the benchmark.
QString schoolFolder(int students, QString *error)
{
    static QTemporaryDir root;
    static QMap<int, QString> folders;
    if (folders.contains(students))
        return folders.value(students);

    const QString outDir = root.filePath(QString::number(students));
    QStringList arguments{outDir};
    if (students != sampleStudents)
        arguments << QStringLiteral("--students") << QString::number(students);
    QProcess generator;
    generator.start(QStringLiteral(MAKE_SAMPLE_SCHOOL_APP), arguments);
    if (!generator.waitForFinished(exitTimeoutMs) || generator.exitCode() != 0) {
        *error = QStringLiteral("make-sample-school failed: %1")
                     .arg(QString::fromLocal8Bit(generator.readAllStandardError()));
        return {};
    }
    const QString folder = QString::fromLocal8Bit(generator.readAllStandardOutput()).trimmed();
    folders.insert(students, folder);
    return folder;
}

const QString &bareWindow()
{
    static const QString p = QStringLiteral(BARE_WINDOW_APP);
    return p;
}
const QString &tolvex()
{
    static const QString p = QStringLiteral(TOLVEX_APP);
    return p;
}
const QStringList quitWhenShown{QStringLiteral("--quit-when-shown")};

void BM_BareWindow(benchmark::State &state)
{
    runToExit(bareWindow(), quitWhenShown, QDir::tempPath()); // warm the file cache
    for (auto _ : state) {
        const Run run = runToExit(bareWindow(), quitWhenShown, QDir::tempPath());
        if (!run.error.isEmpty()) {
            state.SkipWithError(qPrintable(run.error));
            return;
        }
        state.SetIterationTime(run.seconds);
    }
}

void BM_TolvexStartup(benchmark::State &state, int students)
{
    QString error;
    const QString folder = schoolFolder(students, &error);
    if (folder.isEmpty()) {
        state.SkipWithError(qPrintable(error));
        return;
    }
    runToExit(tolvex(), quitWhenShown, folder); // warm the file cache
    double tolvexTotal = 0;
    double bareTotal = 0;
    for (auto _ : state) {
        const Run run = runToExit(tolvex(), quitWhenShown, folder);
        if (!run.error.isEmpty()) {
            state.SkipWithError(qPrintable(run.error));
            return;
        }
        state.SetIterationTime(run.seconds);
        tolvexTotal += run.seconds;

        const Run bare = runToExit(bareWindow(), quitWhenShown, folder);
        if (!bare.error.isEmpty()) {
            state.SkipWithError(qPrintable(bare.error));
            return;
        }
        bareTotal += bare.seconds;
    }
    state.counters["students"] = students;
    state.counters["vs_bare"] = bareTotal > 0 ? tolvexTotal / bareTotal : 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QList<int> schools{sampleStudents, 10000};
    if (!qEnvironmentVariableIsSet("TOLVEX_BENCH_QUICK"))
        schools.append(100000);

    benchmark::RegisterBenchmark("BM_BareWindow", BM_BareWindow)->UseManualTime()->Unit(benchmark::kMillisecond);
    for (const int students : schools) {
        benchmark::RegisterBenchmark(("BM_TolvexStartup/" + std::to_string(students)).c_str(), BM_TolvexStartup,
                                     students)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
