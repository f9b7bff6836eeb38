// What assistive tools hear of the main window's grid while the cards are laid out or
// numbered: the walk through the records is told as a few changes of the current row,
// at the walk's pace, not as the events of every record passed.
#include "catchingtest.h"
#include "runningprogram.h"

#include "main.h"
#include "reporte.h"

#include "controls/dbgrid.h"
#include "controls/reportpreviewer.h"
#include "db/ttable.h"
#include "report/tquickrep.h"

#include <QAccessible>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

namespace {

constexpr int kStudents = 60;

struct SeenEvent {
    QObject *object;
    QAccessible::Event type;
    int child;
};

QList<SeenEvent> seenEvents;

void recordEvent(QAccessibleEvent *event)
{
    seenEvents << SeenEvent{event->object(), event->type(), event->child()};
}

int countOf(const QObject *grid, QAccessible::Event type)
{
    return int(std::count_if(seenEvents.cbegin(), seenEvents.cend(),
                             [&](const SeenEvent &e) { return e.object == grid && e.type == type; }));
}

QVector<Student> students()
{
    QVector<Student> all;
    for (int i = 0; i < kStudents; ++i)
        all.append({QStringLiteral("Estudiante %1").arg(i, 2, 10, QLatin1Char('0')),
                    5,
                    QStringLiteral("A"),
                    {},
                    QString::number(2000 + i)});
    return all;
}

// Runs 'action' and closes the preview it opens once its cards are laid out.
void closePreviewWhenLaidOut(ReportPreviewer *report)
{
    auto *poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, report] {
        if (!report->previewOpen() || report->report()->isLayingOut())
            return;
        poll->deleteLater();
        poll->stop();
        report->previewWindow()->close();
    });
    poll->start(10);
}

} // namespace

class TstWalkAnnouncements : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void walkIsToldAtItsPace_data();
    void walkIsToldAtItsPace();
};

void TstWalkAnnouncements::initTestCase()
{
    // As when a screen reader listens.
    QPlatformAccessibility *platform = QGuiApplicationPrivate::platformIntegration()->accessibility();
    QVERIFY(platform);
    platform->setActive(true);
    QAccessible::installUpdateHandler(recordEvent);
}

void TstWalkAnnouncements::walkIsToldAtItsPace_data()
{
    QTest::addColumn<QString>("walk");
    QTest::addColumn<int>("lastRow"); // where the walk leaves the grid
    QTest::newRow("the preview of the cards") << "preview" << kStudents - 1;
    QTest::newRow("the numbering") << "numbering" << 0;
}

void TstWalkAnnouncements::walkIsToldAtItsPace()
{
    QFETCH(QString, walk);
    QFETCH(int, lastRow);
    RunningProgram program(students());
    TFrmMain *w = program.main();
    TDBGrid *grid = w->DBGrid1;
    grid->setFocus();
    QCOMPARE(w->TblEstudiantes->recNo(), 0);
    seenEvents.clear();
    QElapsedTimer took;
    took.start();
    if (walk == "preview") {
        // The preview closes before the window is active again, which would set the
        // filter and move the grid back to the first student.
        closePreviewWhenLaidOut(program.reporte()->QuickRep1Preview);
        QTest::mouseClick(w->BtnImprimir, Qt::LeftButton);
    } else {
        QTest::mouseClick(w->btnNumerar, Qt::LeftButton);
    }
    const qint64 ms = took.elapsed();
    QCOMPARE(w->TblEstudiantes->recNo(), lastRow);

    // One change of row at the start of each interval at most, and one at the end: a
    // timer may fire a little early, hence the margin.
    const int told = countOf(grid, QAccessible::SelectionWithin);
    const int most = 2 + int(ms / (TDBGrid::WalkAnnounceMs * 9 / 10));
    QVERIFY2(told <= most, qPrintable(QStringLiteral("%1 changes of row told in %2 ms").arg(told).arg(ms)));
    const int columns = grid->model()->columnCount();
    QVERIFY(countOf(grid, QAccessible::SelectionAdd) <= told * columns);
    QVERIFY(countOf(grid, QAccessible::Focus) <= told);

    // What the tools read afterwards is the grid as it stands.
    QAccessibleInterface *table = QAccessible::queryAccessibleInterface(grid);
    const QModelIndex current = grid->currentIndex();
    QCOMPARE(current.row(), lastRow);
    QCOMPARE(table->tableInterface()->selectedRows(), QList<int>{lastRow});
    QCOMPARE(table->focusChild(), table->tableInterface()->cellAt(lastRow, current.column()));
}

QTEST_MAIN(CatchingTest<TstWalkAnnouncements>)
#include "tst_walkannouncements.moc"
