// How far what a page prints reaches past the paper's edges or a printer's margins, on
// pages made by hand: one item each, at the edge the case is about.
#include "catchingtest.h"
#include "report/pagemodel.h"
#include "report/pageoverflow.h"

#include <QTest>

namespace {

// Tests overflowOf, which measures how far placed items reach past each side of the page, or past
// a printer's margin inset from it, on PageModels built by hand. The helpers make one text, shape
// or picture item and wrap it alone in one band on one page of US Letter size, 215.9 by 279.4 mm.
// reachPastTheFrame checks one item per row against expected distances per side, and
// widestOverEveryPage checks that several pages give each side's largest overflow.
constexpr double PageWidth = 215.9;
constexpr double PageHeight = 279.4;

RectMm box(double left, double top, double width, double height)
{
    return {Distance::mm(left), Distance::mm(top), Distance::mm(width), Distance::mm(height)};
}

PlacedItem text(const RectMm &where)
{
    PlacedText t;
    t.name = QStringLiteral("text");
    t.box = where;
    return t;
}

PlacedItem line(PlacedShape::Kind kind, const RectMm &where, double penMm)
{
    PlacedShape s;
    s.name = QStringLiteral("line");
    s.kind = kind;
    s.box = where;
    s.penWidth = Distance::mm(penMm);
    return s;
}

// imageRect is where the picture is drawn, which can be larger than its box.
PlacedItem picture(const RectMm &where, const RectMm &drawn)
{
    PlacedImage i;
    i.name = QStringLiteral("picture");
    i.box = where;
    i.imageRect = drawn;
    return i;
}

PageModel onePage(const PlacedItem &item)
{
    PageModel pages;
    pages.pageWidth = Distance::mm(PageWidth);
    pages.pageHeight = Distance::mm(PageHeight);
    PlacedBand band;
    band.items.append(item);
    ReportPage page;
    page.bands.append(band);
    pages.pages.append(page);
    return pages;
}

} // namespace

Q_DECLARE_METATYPE(PlacedItem)

class TstPageOverflow : public QObject {
    Q_OBJECT
private slots:
    void reachPastTheFrame_data();
    void reachPastTheFrame();
    void widestOverEveryPage();
};

void TstPageOverflow::reachPastTheFrame_data()
{
    QTest::addColumn<PlacedItem>("item");
    QTest::addColumn<double>("inset");       // the printer's margin on every side, mm
    QTest::addColumn<QList<double>>("past"); // left, top, right, bottom, mm

    QTest::newRow("a text inside the page") << text(box(10, 10, 50, 5)) << 0.0 << QList<double>{0, 0, 0, 0};
    // 277 + 5 = 282 mm, which is 2.6 mm below the 279.4 mm page.
    QTest::newRow("a text over the bottom edge")
        << text(box(10, 277, 50, 5)) << 0.0 << QList<double>{0, 0, 0, 277 + 5 - PageHeight};
    QTest::newRow("a text above the top edge") << text(box(10, -3, 50, 5)) << 0.0 << QList<double>{0, 3, 0, 0};
    QTest::newRow("a text touching the edge") << text(box(0, 0, 50, 5)) << 0.0 << QList<double>{0, 0, 0, 0};
    // The left edge at 2 mm lies 1.5 mm inside a 3.5 mm margin.
    QTest::newRow("a text inside a 3.5 mm margin") << text(box(2, 10, 50, 5)) << 3.5 << QList<double>{1.5, 0, 0, 0};
    // A line is drawn across the middle of its box, half its width to either side.
    QTest::newRow("a horizontal line: its box's top past the page, its ink not")
        << line(PlacedShape::HorizontalLine, box(10, -0.9, 50, 2.38), 0.4) << 0.0 << QList<double>{0, 0, 0, 0};
    // Middle at -1.5 + 1 = -0.5 mm, minus half the pen (0.2 mm), gives ink 0.7 mm above the top.
    QTest::newRow("a horizontal line: its width past the top")
        << line(PlacedShape::HorizontalLine, box(10, -1.5, 50, 2), 0.4) << 0.0 << QList<double>{0, 0.7, 0, 0};
    // The box runs from 215 to 217, so its middle is at 216; adding half the 1 mm pen gives 216.5,
    // which is 0.6 mm past the 215.9 mm width.
    QTest::newRow("a vertical line past the right edge") << line(PlacedShape::VerticalLine, box(215, 10, 2, 40), 1.0)
                                                         << 0.0 << QList<double>{0, 0, 216 + 0.5 - PageWidth, 0};
    // The box ends at 279 mm, and the pen's half width of 0.5 mm carries the line to 279.5, which
    // is 0.1 mm past the bottom.
    QTest::newRow("a vertical line: its ends reach its width further")
        << line(PlacedShape::VerticalLine, box(100, 278, 2, 1), 1.0) << 0.0
        << QList<double>{0, 0, 0, 279 + 0.5 - PageHeight};
    // The outline lies across the box's edge, so 0.2 - 0.5 leaves the ink 0.3 mm left of the page.
    QTest::newRow("a rectangle's outline past the left edge")
        << line(PlacedShape::Rectangle, box(0.2, 10, 20, 20), 1.0) << 0.0 << QList<double>{0.3, 0, 0, 0};
    // A picture shows only inside its box.
    QTest::newRow("a picture drawn past its box, its box inside the page")
        << picture(box(10, 270, 20, 9), box(10, 270, 40, 40)) << 0.0 << QList<double>{0, 0, 0, 0};
    QTest::newRow("a picture whose box reaches past the page")
        << picture(box(205, 10, 20, 9), box(205, 10, 20, 9)) << 0.0 << QList<double>{0, 0, 225 - PageWidth, 0};
}

void TstPageOverflow::reachPastTheFrame()
{
    QFETCH(PlacedItem, item);
    QFETCH(double, inset);
    QFETCH(QList<double>, past);
    const Distance margin = Distance::mm(inset);
    // All four margins are equal, so the order of the sides in the initializer does not affect the
    // result.
    const PageSides got = overflowOf(onePage(item), {margin, margin, margin, margin});
    const QList<double> sides{got.left.mm(), got.top.mm(), got.right.mm(), got.bottom.mm()};
    // The distances come from double arithmetic in millimetres, so they are compared within a
    // tolerance and not exactly.
    for (int i = 0; i < 4; ++i)
        QVERIFY2(std::abs(sides.at(i) - past.at(i)) < 1e-9,
                 qPrintable(QStringLiteral("side %1: %2, not %3").arg(i).arg(sides.at(i)).arg(past.at(i))));
    // any() must be true exactly when at least one side has a positive overflow.
    QCOMPARE(got.any(), std::any_of(past.cbegin(), past.cend(), [](double d) { return d > 0; }));
}

void TstPageOverflow::widestOverEveryPage()
{
    PageModel pages = onePage(text(box(10, 277, 50, 5)));         // 2.6 mm past the bottom
    // Appends the pages of a second model, giving three pages in all.
    pages.pages.append(onePage(text(box(-4, 279, 50, 5))).pages); // 4 mm past the left, 4.6 past the bottom
    pages.pages.append(onePage(text(box(10, 10, 50, 5))).pages);
    const PageSides got = overflowOf(pages);
    QVERIFY(std::abs(got.left.mm() - 4) < 1e-9);
    QCOMPARE(got.top, Distance());
    QCOMPARE(got.right, Distance());
    // The bottom is the second page's 4.6 mm, not the first page's 2.6 and not their sum: each
    // side takes its maximum over the pages.
    QVERIFY(std::abs(got.bottom.mm() - (279 + 5 - PageHeight)) < 1e-9);
}

QTEST_GUILESS_MAIN(CatchingTest<TstPageOverflow>)
#include "tst_pageoverflow.moc"
