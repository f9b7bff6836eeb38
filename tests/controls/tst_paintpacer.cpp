// Widgets that repaint at most once an interval while long work runs the event loop.
#include "catchingtest.h"
#include "controls/paintpacer.h"
#include "paintcounter.h"

#include <QElapsedTimer>
#include <QTest>
#include <QWidget>

class TstPaintPacer : public QObject {
    Q_OBJECT
private slots:
    void partsRepaintOnceAnInterval();
    void widgetsRepaintFreelyAfterwards();
};

// A walk of 300 ms in small steps, each changing a part and running the event loop.
void TstPaintPacer::partsRepaintOnceAnInterval()
{
    QWidget window;
    window.resize(200, 100);
    auto *part = new QWidget(&window);
    part->setGeometry(10, 10, 50, 50);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    PaintCounter counter(part);
    int steps = 0;
    {
        const PaintPacer pacer({&window}, 100);
        QElapsedTimer walk;
        walk.start();
        while (walk.elapsed() < 300) {
            part->update();
            QCoreApplication::processEvents();
            ++steps;
        }
    }
    QVERIFY2(steps > 20, qPrintable(QString::number(steps)));
    // The first change paints at once, then at most one paint per interval.
    QVERIFY2(counter.paints >= 1 && counter.paints <= 5, qPrintable(QString::number(counter.paints)));
}

void TstPaintPacer::widgetsRepaintFreelyAfterwards()
{
    QWidget window;
    window.resize(200, 100);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    {
        const PaintPacer pacer({&window});
        window.update();
        // The paint happens here; the pacer ends before it could hold the window back.
        QCoreApplication::processEvents();
    }
    QCoreApplication::processEvents();
    QVERIFY(window.updatesEnabled());
    PaintCounter counter(&window);
    window.update();
    QTRY_VERIFY(counter.paints > 0);
}

QTEST_MAIN(CatchingTest<TstPaintPacer>)
#include "tst_paintpacer.moc"
