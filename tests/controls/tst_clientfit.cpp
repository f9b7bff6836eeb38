// A form's client area of controls placed one by one, fitted into a scroll area with less
// room than its design: the grid gives up room, what lies past it moves in, a memo on the
// grid's edge gives up what their new places need, and the design stands wherever the
// room holds it.
#include "catchingtest.h"
#include "controls/clientfit.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

namespace {

// A client of 400 × 300: a grid (its right edge at 379, its bottom at 219), a memo beside
// it ending on its bottom edge, a label above the memo, a button below the grid and a box
// right of it.
struct Form {
    QScrollArea area;
    QWidget *client = new QWidget;
    QTableView *grid = new QTableView(client);
    QPlainTextEdit *memo = new QPlainTextEdit(client);
    QLabel *label = new QLabel(QStringLiteral("Grado:"), client);
    QPushButton *button = new QPushButton(QStringLiteral("Imprimir"), client);
    QWidget *beside = new QWidget(client);

    Form()
    {
        area.setFrameShape(QFrame::NoFrame);
        area.setWidgetResizable(true);
        client->setMinimumSize(400, 300);
        grid->setGeometry(100, 20, 280, 200);
        memo->setGeometry(10, 100, 80, 120);
        label->setGeometry(10, 20, 80, 15);
        button->setGeometry(100, 240, 60, 25);
        beside->setGeometry(384, 20, 12, 12);
        area.setWidget(client);
        new ClientFit(&area, grid);
    }

    void giveRoom(const QSize &room)
    {
        area.resize(room);
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        QTRY_COMPARE(area.size(), room);
    }

    QWidget *control(const QString &name) const
    {
        const QHash<QString, QWidget *> controls = {
            {"grid", grid}, {"memo", memo}, {"label", label}, {"button", button}, {"beside", beside}};
        return controls.value(name);
    }
};

} // namespace

class TstClientFit : public QObject {
    Q_OBJECT
private slots:
    void placesForTheRoom_data();
    void placesForTheRoom();
    void theMemoKeepsAFewLines();
    void theRestIsScrolled();
    void backToTheDesignWithTheRoom();
};

void TstClientFit::placesForTheRoom_data()
{
    QTest::addColumn<QSize>("room");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("place");
    const auto rows = [](const char *what, QSize room, const QList<QPair<QString, QRect>> &places) {
        for (const auto &[name, place] : places)
            QTest::addRow("%s: %s", what, qPrintable(name)) << room << name << place;
    };
    const QList<QPair<QString, QRect>> designed = {{"grid", {100, 20, 280, 200}},
                                                   {"memo", {10, 100, 80, 120}},
                                                   {"label", {10, 20, 80, 15}},
                                                   {"button", {100, 240, 60, 25}},
                                                   {"beside", {384, 20, 12, 12}}};
    rows("the design's room", {400, 300}, designed);
    rows("more room: nothing grows", {520, 420}, designed);
    rows("50 shorter", {400, 250},
         {{"grid", {100, 20, 280, 150}},
          {"memo", {10, 100, 80, 115}},
          {"label", {10, 20, 80, 15}},
          {"button", {100, 190, 60, 25}},
          {"beside", {384, 20, 12, 12}}});
    rows("40 narrower", {360, 300},
         {{"grid", {100, 20, 240, 200}},
          {"memo", {10, 100, 80, 120}},
          {"button", {100, 240, 60, 25}},
          {"beside", {344, 20, 12, 12}}});
    // The grid keeps a third of its height; the rest is scrolled (theRestIsScrolled).
    rows("far too short", {400, 120}, {{"label", {10, 20, 80, 15}}, {"button", {100, 107, 60, 25}}});
}

void TstClientFit::placesForTheRoom()
{
    QFETCH(QSize, room);
    QFETCH(QString, name);
    QFETCH(QRect, place);
    Form form;
    form.giveRoom(room);
    QCOMPARE(form.control(name)->geometry(), place);
    const bool scrolls = room.height() < 250;
    QCOMPARE(form.area.verticalScrollBar()->isVisible(), scrolls);
    if (!scrolls) {
        QVERIFY(!form.area.horizontalScrollBar()->isVisible());
        QVERIFY(form.area.viewport()->rect().contains(form.control(name)->geometry()));
    }
}

void TstClientFit::theMemoKeepsAFewLines()
{
    Form form;
    form.giveRoom({400, 120});
    const int least = 3 * form.memo->fontMetrics().lineSpacing();
    QVERIFY2(form.memo->height() >= least && form.memo->height() < 120,
             qPrintable(QString::number(form.memo->height())));
    QCOMPARE(form.memo->y(), 100);
    // The client is as tall as what it holds and its designed bottom margin (35).
    QCOMPARE(form.client->minimumHeight(), form.memo->geometry().bottom() + 1 + 35);
}

// Too short for even the fitted client: the vertical scroll bar comes, and the grid and
// what lies right of it give it its width, so that no horizontal one is needed.
void TstClientFit::theRestIsScrolled()
{
    Form form;
    form.giveRoom({400, 120});
    QVERIFY(form.area.verticalScrollBar()->isVisible());
    QVERIFY(!form.area.horizontalScrollBar()->isVisible());
    const int bar = form.area.verticalScrollBar()->sizeHint().width();
    QCOMPARE(form.grid->geometry(), QRect(100, 20, 280 - bar, 67));
    QCOMPARE(form.beside->x(), 384 - bar);
    form.area.verticalScrollBar()->setValue(form.area.verticalScrollBar()->maximum());
    QVERIFY(form.area.viewport()->rect().contains(
        QRect(form.memo->mapTo(form.area.viewport(), QPoint(0, 0)), form.memo->size())));
}

void TstClientFit::backToTheDesignWithTheRoom()
{
    Form form;
    form.giveRoom({360, 200});
    QCOMPARE(form.grid->size(), QSize(240, 100));
    form.giveRoom({400, 300});
    QCOMPARE(form.grid->geometry(), QRect(100, 20, 280, 200));
    QCOMPARE(form.button->geometry(), QRect(100, 240, 60, 25));
    QCOMPARE(form.memo->geometry(), QRect(10, 100, 80, 120));
    QCOMPARE(form.client->minimumSize(), QSize(400, 300));
}

QTEST_MAIN(CatchingTest<TstClientFit>)
#include "tst_clientfit.moc"
