// The notice of long work: its text painted at every step, the controls that follow the
// work painted only when the notice lets the events through.
#include "catchingtest.h"
#include "controls/busynotice.h"
#include "paintcounter.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QTest>
#include <QWidget>

class TstBusyNotice : public QObject {
    Q_OBJECT
private slots:
    void followersPaintOnceAnInterval_data();
    void followersPaintOnceAnInterval();
};

void TstBusyNotice::followersPaintOnceAnInterval_data()
{
    QTest::addColumn<bool>("following");
    QTest::newRow("a control that follows the work") << true;
    QTest::newRow("a control that does not") << false;
}

// A walk of at least 300 ms and 30 small steps, each changing the control and showing the
// count; on a loaded machine the walk takes longer, and the paints allowed grow with it.
void TstBusyNotice::followersPaintOnceAnInterval()
{
    QFETCH(bool, following);
    QWidget window;
    window.resize(400, 300);
    auto *control = new QWidget(&window);
    control->setGeometry(10, 10, 380, 200);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCoreApplication::processEvents();
    PaintCounter controlPaints(control);
    int steps = 0;
    qint64 walked = 0;
    {
        BusyNotice notice(&window, following ? QList<QWidget *>{control} : QList<QWidget *>{});
        auto *label = window.findChild<QLabel *>(QStringLiteral("busyNotice"));
        QVERIFY(label);
        PaintCounter labelPaints(label);
        QElapsedTimer walk;
        walk.start();
        while (steps < 30 || walk.elapsed() < 300) {
            control->update();
            notice.show(QStringLiteral("Numbering %1 of many").arg(++steps));
        }
        walked = walk.elapsed();
        // The count at once at the first step, then once a frame at most (and with the
        // events of each interval).
        QVERIFY(labelPaints.paints >= 1);
        const qint64 labelAllowed = walked / BusyNotice::RepaintIntervalMs + walked / BusyNotice::EventIntervalMs + 2;
        QVERIFY2(labelPaints.paints <= labelAllowed,
                 qPrintable(QStringLiteral("%1 paints in %2 ms").arg(labelPaints.paints).arg(walked)));
        QCOMPARE(label->text(), QStringLiteral("Numbering %1 of many").arg(steps));
    }
    if (following) {
        // Once an interval of the notice's events, and once as the walk ends.
        const qint64 allowed = walked / BusyNotice::EventIntervalMs + 2;
        QVERIFY2(controlPaints.paints <= allowed,
                 qPrintable(QStringLiteral("%1 paints in %2 ms").arg(controlPaints.paints).arg(walked)));
        // Painted freely again once the work is over.
        QVERIFY(control->updatesEnabled());
        const int before = controlPaints.paints;
        control->update();
        QTRY_VERIFY(controlPaints.paints > before);
    } else {
        // Painted along with the text, which repaints once a frame.
        QVERIFY2(controlPaints.paints >= walked / (2 * BusyNotice::RepaintIntervalMs),
                 qPrintable(QStringLiteral("%1 paints in %2 ms").arg(controlPaints.paints).arg(walked)));
    }
}

QTEST_MAIN(CatchingTest<TstBusyNotice>)
#include "tst_busynotice.moc"
