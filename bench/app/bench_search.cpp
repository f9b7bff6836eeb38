// Speed of the search box (Ctrl+F) of the main window, with the two forms created in this
// process as start-up creates them, in a school of 100,000 students (10,000 with
// TOLVEX_BENCH_QUICK) written once by make-sample-school.
//
// Baseline: the 50 ms that one keystroke in the search box may take at most; "ms_per_key"
// is the time of one keystroke, from the key until the widgets it changes have painted
// again, and "vs_50ms" its ratio to that budget. Each key is the last letter of the text
// searched for, typed with the rest already in the box and the first student current:
//
//   far_match       the whole register in view, the text held only by a student near its
//                   end, so that the search walks almost every row; the grid and the photo
//                   box repaint on that student.
//   other_class     5 A in view, the text an identity document of a student of another
//                   class: the whole view is searched, then the whole register, and the
//                   box names the class ("está en ...").
//   nowhere         the whole register in view and a text that no student holds: every
//                   row is searched twice (view and register) and the box says so.
//   after_filter    as far_match, with the filter set again right before each key
//                   (untimed), on a register last changed an hour ago (the office's case:
//                   the file is not read again, and the box keeps what it read of it).
//   after_reread    as after_filter, but on a register written a moment before each key
//                   (untimed), so that setting the filter reads the file again and the key
//                   also reads the names and documents of the whole register afresh.

#include "main.h"
#include "programforms.h"
#include "sampleschool.h"
#include "searchbox.h"
#include "tapplication.h"

#include "base/exception.h"
#include "base/exceptionguard.h"
#include "db/tfield.h"
#include "db/ttable.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <chrono>
#include <ctime>
#include <memory>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int paintTimeoutMs = 5000;
constexpr double keystrokeBudgetMs = 50;

bool quickRun()
{
    return qEnvironmentVariableIsSet("TOLVEX_BENCH_QUICK");
}

constexpr time_t anHour = 3600;

QString &lastFailure()
{
    static QString failure;
    return failure;
}

class OpenForms {
public:
    explicit OpenForms(const QString &folder) : m_previous(QDir::currentPath())
    {
        QDir::setCurrent(folder);
        m_forms = std::make_unique<ProgramForms>();
        FrmMain->show();
        FrmMain->activateWindow();
        m_active = QTest::qWaitForWindowActive(FrmMain);
    }
    ~OpenForms()
    {
        m_forms.reset();
        QDir::setCurrent(m_previous);
    }
    bool active() const { return m_active; }

private:
    QString m_previous;
    std::unique_ptr<ProgramForms> m_forms;
    bool m_active = false;
};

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

bool processUntilPainted(const std::vector<PaintCounter *> &counters)
{
    const auto deadline = Clock::now() + std::chrono::milliseconds(paintTimeoutMs);
    for (PaintCounter *counter : counters) {
        while (counter->count == 0) {
            if (Clock::now() > deadline)
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
    }
    return true;
}

enum class Case { FarMatch, OtherClass, Nowhere, AfterFilter, AfterReread };

// A text that the table holds only in the given row's field, from the field's text: the
// whole of it (names and documents of the sample school repeat rarely).
QString textOf(const TTable *table, int storeRow, const char *field)
{
    return table->storeDisplayText(storeRow, table->fieldByName(QString::fromLatin1(field))->index());
}

void BM_SearchKeystroke(benchmark::State &state, int students, Case what)
{
    const QString folder = sampleSchoolFolder(state, students);
    if (folder.isEmpty())
        return;
    lastFailure().clear();
    OpenForms forms(folder);
    if (!forms.active()) {
        state.SkipWithError("the main window did not become active");
        return;
    }
    TFrmMain *w = FrmMain;
    TTable *table = w->TblEstudiantes;
    const int last = table->storeRowCount() - 1;
    QString text;
    switch (what) {
    case Case::FarMatch:
    case Case::AfterFilter:
    case Case::AfterReread:
        text = textOf(table, last, "DocIdent");
        break;
    case Case::OtherClass:
        w->showClass(QStringLiteral("5"), QStringLiteral("A"));
        for (int row = last; row >= 0 && text.isEmpty(); --row) {
            if (table->rowOfStoreRow(row) < 0)
                text = textOf(table, row, "DocIdent");
        }
        break;
    case Case::Nowhere:
        text = QStringLiteral("qqxqq");
        break;
    }
    w->findAction()->trigger();
    SearchBox *box = w->searchBox();
    box->edit()->setText(text.chopped(1));
    const QChar key = text.back();

    PaintCounter gridPaints(w->DBGrid1->viewport());
    PaintCounter photoPaints(w->Image1);
    PaintCounter boxPaints(box);
    const bool moves = what == Case::FarMatch || what == Case::AfterFilter || what == Case::AfterReread;
    const QString tableFile = folder + QStringLiteral("/Estudiantes.DB");
    if (!dateFile(tableFile, anHour)) {
        state.SkipWithError("cannot set the date of the student table");
        return;
    }
    double totalSeconds = 0;
    int keys = 0;
    for (auto _ : state) {
        if (what == Case::AfterReread && !dateFile(tableFile, 0)) {
            state.SkipWithError("cannot set the date of the student table");
            return;
        }
        if (what == Case::AfterFilter || what == Case::AfterReread)
            table->setFiltered(true);
        table->first();
        box->edit()->setText(text.chopped(1));
        QCoreApplication::processEvents();
        gridPaints.count = photoPaints.count = boxPaints.count = 0;
        const auto start = Clock::now();
        QTest::keyClick(box->edit(), key.toLatin1());
        const bool painted = processUntilPainted(moves ? std::vector<PaintCounter *>{&gridPaints, &photoPaints}
                                                       : std::vector<PaintCounter *>{&boxPaints});
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        if (!painted) {
            state.SkipWithError("the widgets the key changes did not repaint");
            return;
        }
        const bool found = table->recNo() > 0;
        if (!lastFailure().isEmpty() || found != moves || moves == !box->status().isEmpty()) {
            state.SkipWithError(
                qPrintable(QStringLiteral("the search for %1 went wrong: %2").arg(text, lastFailure())));
            return;
        }
        state.SetIterationTime(seconds);
        totalSeconds += seconds;
        ++keys;
    }
    const double msPerKey = keys ? totalSeconds * 1000 / keys : 0;
    state.counters["students"] = students;
    state.counters["rows_in_view"] = table->recordCount();
    state.counters["ms_per_key"] = msPerKey;
    state.counters["vs_50ms"] = msPerKey / keystrokeBudgetMs;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int appArgc = 1;
    char name[] = "tolvex";
    char *appArgv[] = {name, nullptr};
    TApplication app(appArgc, appArgv);
    ExceptionGuard::setReporter([](const Exception &failure) { lastFailure() = failure.message(); });

    const int students = quickRun() ? 10000 : 100000;
    const std::pair<const char *, Case> cases[] = {{"far_match", Case::FarMatch},
                                                   {"other_class", Case::OtherClass},
                                                   {"nowhere", Case::Nowhere},
                                                   {"after_filter", Case::AfterFilter},
                                                   {"after_reread", Case::AfterReread}};
    for (const auto &[caseName, what] : cases)
        benchmark::RegisterBenchmark((std::string("BM_SearchKeystroke/") + caseName).c_str(), BM_SearchKeystroke,
                                     students, what)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
