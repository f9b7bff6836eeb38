// The card sheet's page model: where the cards go, what every element of a card holds
// and where it is, in millimetres.
#include "base/exception.h"
#include "cardfixture.h"
#include "catchingtest.h"
#include "report/textmeasure.h"
#include "report/tqrband.h"
#include "report/tqrlabel.h"

#include <QtTest>

namespace {

// Distances match within a millionth of a millimetre, so values that differ only by floating-point
// rounding in the unit conversion still compare equal.
bool sameMm(Distance a, double mm)
{
    return std::abs(a.mm() - mm) < 1e-6;
}

// Each card's top is rounded to three decimals, e.g. 61.59999 mm becomes 61.6, so the list can be
// compared exactly with QCOMPARE against literal millimetres.
QList<double> cardTops(const ReportPage &page)
{
    QList<double> tops;
    for (const PlacedBand &band : page.bands)
        tops.append(std::round(band.box.top.mm() * 1000) / 1000);
    return tops;
}

// A missing element aborts the whole run with qFatal rather than failing one check, since every
// caller goes on to read the returned reference's fields.
const PlacedText &text(const PlacedBand &band, const char *name)
{
    const PlacedText *t = band.item<PlacedText>(QLatin1String(name));
    if (!t)
        qFatal("no text element %s on the card", name);
    return *t;
}

// Returns the position of the named element in the card's item list, or -1 when absent, so two
// indexes show which element comes first.
qsizetype indexOf(const PlacedBand &band, const QString &name)
{
    for (qsizetype i = 0; i < band.items.size(); ++i)
        if (placedItemName(band.items.at(i)) == name)
            return i;
    return -1;
}

} // namespace

// Each test builds its own CardFixture, so hook texts, counts and data rows never carry from one
// test to the next.
class TestCardLayout : public QObject {
    Q_OBJECT
private slots:
    void cardsPerPage_data();
    void cardsPerPage();
    void emptyViewPrintsOneCard();
    void noDataSetPrintsOneCard();
    void wrappingCampusGrowsEveryCard();
    void startPlace_data();
    void startPlace();
    void tallCardNeverRunsOffThePage();
    void elementBoxes_data();
    void elementBoxes();
    void elementsInDesignOrder();
    void hooksFillTheirTexts();
    void hookSeesDesignTextAndDesignTextStays();
    void crestFollowsEnabled();
    void signatureAtNaturalSize();
    void longNameRunsUnderTheRectangle();
    void lineWidths();
    void layoutFailureLeavesTheCall();
};

// Five cards fit on a page, so students split into full pages of five and a remainder, e.g. eleven
// gives 5, 5 and 1.
void TestCardLayout::cardsPerPage_data()
{
    QTest::addColumn<int>("students");
    QTest::addColumn<QList<int>>("perPage");
    QTest::newRow("one") << 1 << QList<int>{1};
    QTest::newRow("five fill a page") << 5 << QList<int>{5};
    QTest::newRow("six") << 6 << QList<int>{5, 1};
    QTest::newRow("seven") << 7 << QList<int>{5, 2};
    QTest::newRow("eleven") << 11 << QList<int>{5, 5, 1};
}

void TestCardLayout::cardsPerPage()
{
    QFETCH(int, students);
    QFETCH(QList<int>, perPage);
    CardFixture f;
    f.setUp(students);
    const auto pages = f.report.layoutPages();

    QCOMPARE(pages->pages.size(), perPage.size());
    // Tops step by 51.6 mm, the 51.59 mm card height rounded to the 0.1 mm grid, so from 10 mm the
    // fifth card starts at 10 + 4 × 51.6 = 216.4 mm.
    const QList<double> fullPage{10.0, 61.6, 113.2, 164.8, 216.4};
    for (qsizetype p = 0; p < perPage.size(); ++p) {
        QCOMPARE(pages->pages.at(p).bands.size(), perPage.at(p));
        QCOMPARE(cardTops(pages->pages.at(p)), fullPage.mid(0, perPage.at(p)));
        for (const PlacedBand &band : pages->pages.at(p).bands) {
            QVERIFY(sameMm(band.box.left, 7.0));
            QVERIFY(sameMm(band.box.height, 51.59));
            QVERIFY(sameMm(band.box.width, 198.97));
        }
    }
    // Letter paper: 8.5 × 11 inches is 215.9 × 279.4 mm.
    QVERIFY(sameMm(pages->pageWidth, 215.9));
    QVERIFY(sameMm(pages->pageHeight, 279.4));

    // Cards follow the view's order, and the walk ends past the last record.
    const PlacedBand &last = pages->pages.last().bands.last();
    QCOMPARE(text(last, "QRDBText7").lines, QStringList{QStringLiteral("Estudiante %1").arg(students)});
    QVERIFY(f.data.eof());
}

// With no rows the report still prints a single card at the first place, its data fields blank.
void TestCardLayout::emptyViewPrintsOneCard()
{
    CardFixture f;
    f.setUp(0);
    const auto pages = f.report.layoutPages();
    QCOMPARE(pages->pages.size(), 1);
    QCOMPARE(pages->pages.at(0).bands.size(), 1);
    const PlacedBand &card = pages->pages.at(0).bands.at(0);
    QVERIFY(sameMm(card.box.top, 10.0));
    // Each data field gets one empty line rather than no line at all.
    for (const char *field : {"QRDBText2", "QRDBText3", "QRDBText5", "QRDBText7"})
        QCOMPARE(text(card, field).lines, QStringList{QString()});
    // No reads means the layout never asked the empty view for a field, which would have thrown No
    // current record.
    QCOMPARE(f.data.fieldReads(), 0);
    // Everything else is printed as on any card.
    QCOMPARE(text(card, "QRLabel6").lines, QStringList{QStringLiteral("Sede:")});
    QCOMPARE(text(card, "QRLabel7").lines, QStringList{QStringLiteral("Principal")});
    QCOMPARE(text(card, "QRLabel20").lines, QStringList{QStringLiteral("Fecha de vencimiento: dic de 2012")});
    QVERIFY(card.item<PlacedImage>(QStringLiteral("QRImage1")));
    QVERIFY(card.item<PlacedImage>(QStringLiteral("QRImage2")));
    // All 29 design elements are still placed; none is dropped for lack of data.
    QCOMPARE(card.items.size(), 29);
}

// Clearing the data set after setUp gives the same single blank card as an empty view, though the
// fake still holds three rows.
void TestCardLayout::noDataSetPrintsOneCard()
{
    CardFixture f;
    f.setUp(3);
    f.report.setDataSet(nullptr);
    const auto pages = f.report.layoutPages();
    QCOMPARE(pages->pages.size(), 1);
    QCOMPARE(pages->pages.at(0).bands.size(), 1);
    QCOMPARE(text(pages->pages.at(0).bands.at(0), "QRDBText7").lines, QStringList{QString()});
}

// A campus name wider than its 28.31 mm box wraps to a second line and every card grows by one
// line height, so nine cards go 4, 4 and 1 per page instead of 5 and 4.
void TestCardLayout::wrappingCampusGrowsEveryCard()
{
    CardFixture f;
    f.setUp(9);
    f.hooks.sede = QStringLiteral("Sede Principal del Barrio Norte");
    const auto pages = f.report.layoutPages();

    const TextMeasure measure;
    QFont campusFont(QStringLiteral("Arial"));
    campusFont.setPointSizeF(9);
    const Distance line = measure.lineHeight(campusFont);
    // The line height is only checked to lie in a plausible range; the expected sizes below are
    // derived from it rather than hard-coded.
    QVERIFY2(line.mm() > 3.3 && line.mm() < 3.8, qPrintable(QString::number(line.mm())));

    QCOMPARE(pages->pages.size(), 3);
    QCOMPARE(pages->pages.at(0).bands.size(), 4);
    QCOMPARE(pages->pages.at(1).bands.size(), 4);
    QCOMPARE(pages->pages.at(2).bands.size(), 1);
    const Distance step = (Distance::mm(51.59) + line).roundedTo(Distance::mm(0.1));
    const PlacedBand &second = pages->pages.at(0).bands.at(1);
    QVERIFY(sameMm(second.box.top, (Distance::mm(10) + step).roundedTo(Distance::mm(0.1)).mm()));
    for (const ReportPage &page : pages->pages) {
        for (const PlacedBand &card : page.bands) {
            QVERIFY(sameMm(card.box.height, 51.59 + line.mm()));
            const PlacedText &campus = text(card, "QRLabel7");
            QCOMPARE(campus.lines.size(), 2);
            QCOMPARE(campus.lines.join(QLatin1Char(' ')), f.hooks.sede);
            QVERIFY(sameMm(campus.box.width, 28.31));
            // Only the height of the wrapping element grows; its width stays as designed and its
            // first line fits inside it.
            QVERIFY(sameMm(campus.box.height, 4.50 + line.mm()));
            QVERIFY(measure.width(campus.font, campus.lines.at(0)) <= Distance::mm(28.31));
        }
    }
}

// The place picks which of the five slots on the first page takes the first card; a new page
// starts again at the top slot.
void TestCardLayout::startPlace_data()
{
    QTest::addColumn<int>("students");
    QTest::addColumn<int>("place");
    QTest::addColumn<bool>("wrappingCampus");
    QTest::addColumn<QList<QList<double>>>("tops"); // per page; empty: refused
    QTest::newRow("place 1 is the usual sheet") << 2 << 1 << false << QList<QList<double>>{{10.0, 61.6}};
    QTest::newRow("third place") << 2 << 3 << false << QList<QList<double>>{{113.2, 164.8}};
    QTest::newRow("last place, then a new page") << 3 << 5 << false << QList<QList<double>>{{216.4}, {10.0, 61.6}};
    QTest::newRow("empty view, one card in its place") << 0 << 2 << false << QList<QList<double>>{{61.6}};
    // There are only five slots on a page, so place 6 makes the layout throw EReportError.
    QTest::newRow("sixth place refused") << 1 << 6 << false << QList<QList<double>>{};
    // With the campus wrapping each card is taller, and a card started at the fifth slot would run
    // past the bottom margin, so that place is refused as well.
    QTest::newRow("fifth refused when the campus wraps") << 1 << 5 << true << QList<QList<double>>{};
}

void TestCardLayout::startPlace()
{
    QFETCH(int, students);
    QFETCH(int, place);
    QFETCH(bool, wrappingCampus);
    QFETCH(QList<QList<double>>, tops);
    CardFixture f;
    f.setUp(students);
    if (wrappingCampus)
        f.hooks.sede = QStringLiteral("Sede Principal del Barrio Norte");
    f.report.setFirstPlace(place);
    if (tops.isEmpty()) {
        QVERIFY_THROWS_EXCEPTION(EReportError, f.report.layoutPages());
        return;
    }
    const auto pages = f.report.layoutPages();
    QCOMPARE(pages->pages.size(), tops.size());
    for (qsizetype p = 0; p < tops.size(); ++p)
        QCOMPARE(cardTops(pages->pages.at(p)), tops.at(p));
}

void TestCardLayout::tallCardNeverRunsOffThePage()
{
    // A campus of many lines makes a card taller than the room a page has left below
    // the fourth card: it starts a new page instead of running past the paper's edge.
    CardFixture f;
    f.setUp(4);
    f.hooks.sede = QStringLiteral("Sede de la Vereda El Carmen Alto, kilómetro doce de la vía antigua al mar");
    const auto pages = f.report.layoutPages();
    for (const ReportPage &page : pages->pages)
        for (const PlacedBand &card : page.bands)
            QVERIFY2(card.box.bottom() <= Distance::mm(279.4 - 10.0),
                     qPrintable(QString::number(card.box.bottom().mm())));
    QVERIFY(pages->pages.size() >= 2);
}

// Offsets are relative to the card's top-left corner; the test adds the card's own position on the
// paper.
void TestCardLayout::elementBoxes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("left");
    QTest::addColumn<double>("top");
    QTest::addColumn<double>("width"); // negative: auto-size, the width follows the text
    QTest::addColumn<double>("height");
    const struct {
        const char *name;
        double left, top, width, height;
    } rows[] = {
        {"QRLabel5", 19.05, 2.38, -1, 4.50},       {"QRLabel6", 17.20, 26.72, -1, 4.50},
        {"QRLabel7", 28.84, 26.72, 28.31, 4.50},   {"QRLabel8", 17.20, 17.46, -1, 4.50},
        {"QRLabel9", 17.20, 39.42, -1, 4.50},      {"QRLabel10", 73.03, 43.66, -1, 4.50},
        {"QRDBText2", 29.37, 39.42, 4.50, 4.50},   {"QRLabel12", 82.29, 43.66, -1, 4.50},
        {"QRDBText3", 35.72, 17.46, -1, 4.50},     {"QRLabel13", 112.18, 0.53, -1, 4.50},
        {"QRLabel14", 112.18, 4.76, -1, 4.50},     {"QRLabel15", 112.18, 9.00, -1, 4.50},
        {"QRLabel16", 112.18, 13.23, -1, 4.50},    {"QRLabel17", 112.18, 21.70, -1, 4.50},
        {"QRLabel18", 118.53, 36.51, -1, 4.50},    {"QRLabel19", 137.58, 40.48, -1, 4.50},
        {"QRLabel20", 112.18, 44.45, -1, 4.50},    {"QRShape2", 16.14, 47.89, 76.46, 2.38},
        {"QRShape3", 16.14, 0.00, 76.46, 2.38},    {"QRShape4", 14.82, 1.06, 2.38, 47.89},
        {"QRShape5", 91.02, 1.06, 3.175, 47.89},   {"QRDBText5", 29.90, 43.66, -1, 4.50},
        {"QRImage1", 18.79, 7.41, 9.00, 8.73},     {"QRDBText7", 17.20, 21.96, -1, 4.50},
        {"QRImage2", 122.77, 25.66, 42.60, 10.85}, {"QRLabel1", 112.18, 17.46, -1, 4.50},
        {"QRLabel2", 17.20, 43.66, -1, 4.50},      {"QRShape1", 71.97, 11.64, 19.84, 23.28},
        {"QRShape6", 16.40, 5.56, 76.46, 1.85},
    };
    for (const auto &r : rows)
        QTest::newRow(r.name) << QString::fromLatin1(r.name) << r.left << r.top << r.width << r.height;
}

void TestCardLayout::elementBoxes()
{
    QFETCH(QString, name);
    QFETCH(double, left);
    QFETCH(double, top);
    QFETCH(double, width);
    QFETCH(double, height);
    CardFixture f;
    // Seven students put five cards on page one and two on page two, so the second card of page
    // two exists.
    f.setUp(7);
    const auto pages = f.report.layoutPages();
    // The second card of the second page, which starts 61.6 mm down the paper.
    const PlacedBand &card = pages->pages.at(1).bands.at(1);
    const PlacedItem *found = nullptr;
    for (const PlacedItem &item : card.items)
        if (placedItemName(item) == name)
            found = &item;
    QVERIFY(found);
    // std::visit reads the box whichever alternative of the placed-item variant the element holds.
    const RectMm box = std::visit([](const auto &i) { return i.box; }, *found);
    QVERIFY2(sameMm(box.left, 7.0 + left), qPrintable(QString::number(box.left.mm())));
    QVERIFY2(sameMm(box.top, 61.6 + top), qPrintable(QString::number(box.top.mm())));
    QVERIFY(sameMm(box.height, height));
    if (width >= 0) {
        QVERIFY2(sameMm(box.width, width), qPrintable(QString::number(box.width.mm())));
    } else {
        // An auto-sized element must be text on a single line, and its box is as wide as that line
        // measures in its font, so the width follows the printed text instead of the design.
        const auto *t = std::get_if<PlacedText>(found);
        QVERIFY(t);
        QCOMPARE(t->lines.size(), 1);
        const TextMeasure measure;
        QVERIFY(sameMm(box.width, measure.width(t->font, t->lines.at(0)).mm()));
        QVERIFY(box.width > Distance());
    }
}

// The placed items keep the elements' design order, all 29 of them; the order decides which of two
// overlapping elements comes first, as longNameRunsUnderTheRectangle relies on.
void TestCardLayout::elementsInDesignOrder()
{
    CardFixture f;
    f.setUp(1);
    const auto pages = f.report.layoutPages();
    const PlacedBand &card = pages->pages.at(0).bands.at(0);
    QStringList names;
    for (const PlacedItem &item : card.items)
        names << placedItemName(item);
    QStringList expected;
    for (const char *n :
         {"QRLabel5",  "QRLabel6",  "QRLabel7",  "QRLabel8",  "QRLabel9",  "QRLabel10", "QRDBText2", "QRLabel12",
          "QRDBText3", "QRLabel13", "QRLabel14", "QRLabel15", "QRLabel16", "QRLabel17", "QRLabel18", "QRLabel19",
          "QRLabel20", "QRShape2",  "QRShape3",  "QRShape4",  "QRShape5",  "QRDBText5", "QRImage1",  "QRDBText7",
          "QRImage2",  "QRLabel1",  "QRLabel2",  "QRShape1",  "QRShape6"})
        expected << QLatin1String(n);
    QCOMPARE(names, expected);

    // Fonts as designed; elements that name none take the report's Arial 10.
    const struct {
        const char *name;
        const char *family;
        double size;
        bool bold, italic;
    } fonts[] = {{"QRLabel5", "Arial", 8, true, true},     {"QRLabel8", "Times New Roman", 9, true, false},
                 {"QRLabel10", "Tahoma", 10, true, false}, {"QRDBText7", "Times New Roman", 7, true, false},
                 {"QRLabel18", "Arial", 10, false, false}, {"QRLabel20", "Arial", 9, true, true},
                 {"QRLabel7", "Arial", 9, false, false}};
    for (const auto &e : fonts) {
        const QFont font = text(card, e.name).font;
        QCOMPARE(font.family(), QLatin1String(e.family));
        QCOMPARE(font.pointSizeF(), e.size);
        QCOMPARE(font.bold(), e.bold);
        QCOMPARE(font.italic(), e.italic);
    }
}

// Three cards call each of the ten hooks once per card; the second card shows the hook texts next
// to the second student's fields, e.g. document 1000 + 2 = 1002.
void TestCardLayout::hooksFillTheirTexts()
{
    CardFixture f;
    f.setUp(3);
    const auto pages = f.report.layoutPages();
    const QHash<QString, QString> expected{
        {QStringLiteral("QRLabel5"), QStringLiteral("Colegio Nuestra Señora")},
        {QStringLiteral("QRLabel7"), QStringLiteral("Principal")},
        {QStringLiteral("QRLabel12"), QStringLiteral("2012")},
        {QStringLiteral("QRLabel18"), QStringLiteral("Ana María Peñaloza")},
        {QStringLiteral("QRLabel19"), QStringLiteral("Rectora")},
        {QStringLiteral("QRLabel20"), QStringLiteral("Fecha de vencimiento: dic de 2012")},
        {QStringLiteral("QRLabel15"), QStringLiteral("al teléfono 604 321 9876")},
        {QStringLiteral("QRLabel16"), QStringLiteral("Carrera 45 # 12-08")},
        {QStringLiteral("QRLabel1"), QStringLiteral("Barrio La Candelaria")},
        {QStringLiteral("QRLabel17"), QStringLiteral("secretaria@colegio.edu.co")},
        {QStringLiteral("QRDBText3"), QStringLiteral("1002")},
        {QStringLiteral("QRDBText2"), QStringLiteral("5")},
        {QStringLiteral("QRDBText5"), QStringLiteral("A")},
    };
    const PlacedBand &second = pages->pages.at(0).bands.at(1);
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        QCOMPARE(text(second, it.key().toLatin1().constData()).lines, QStringList{it.value()});
    for (const char *hook : {"QRLabel5Print", "QRLabel7Print", "QRLabel12Print", "QRLabel18Print", "QRLabel19Print",
                             "QRLabel20Print", "QRLabel15Print", "QRLabel16Print", "QRLabel1Print", "QRLabel17Print"})
        QCOMPARE(f.hooks.calls.value(QString::fromLatin1(hook)), 3);

    // The campus is read again for every run.
    f.hooks.sede = QStringLiteral("Norte");
    const auto again = f.report.layoutPages();
    QCOMPARE(text(again->pages.at(0).bands.at(2), "QRLabel7").lines, QStringList{QStringLiteral("Norte")});
}

// A hook is handed the element's design caption as the text to replace, and replacing it changes
// only what is printed, not the element's caption.
void TestCardLayout::hookSeesDesignTextAndDesignTextStays()
{
    CardFixture f;
    f.setUp(2);
    auto *school = f.report.element<TQRLabel>(QStringLiteral("QRLabel5"));
    QVERIFY(school);
    const QString design = school->caption();
    QVERIFY(!design.isEmpty());
    f.report.layoutPages();
    QCOMPARE(f.hooks.handed.value(QStringLiteral("QRLabel5Print")), design);
    QCOMPARE(school->caption(), design);

    // An empty text to print calls no hook.
    school->setCaption(QString());
    // Counts are cleared so that only the second run's hook calls are checked.
    f.hooks.calls.clear();
    const auto pages = f.report.layoutPages();
    QCOMPARE(f.hooks.calls.value(QStringLiteral("QRLabel5Print")), 0);
    QCOMPARE(text(pages->pages.at(0).bands.at(0), "QRLabel5").lines, QStringList{QString()});
}

// Disabling the crest removes it from every card, leaving 28 of the 29 items; enabling it again
// restores it on the same report.
void TestCardLayout::crestFollowsEnabled()
{
    CardFixture f;
    f.setUp(6);
    auto *crest = f.report.element<TQRImage>(QStringLiteral("QRImage1"));
    crest->setEnabled(false);
    auto pages = f.report.layoutPages();
    for (const ReportPage &page : pages->pages)
        for (const PlacedBand &card : page.bands) {
            QVERIFY(!card.item<PlacedImage>(QStringLiteral("QRImage1")));
            QCOMPARE(card.items.size(), 28);
        }

    crest->setEnabled(true);
    pages = f.report.layoutPages();
    for (const ReportPage &page : pages->pages)
        for (const PlacedBand &card : page.bands) {
            const PlacedImage *image = card.item<PlacedImage>(QStringLiteral("QRImage1"));
            QVERIFY(image);
            // Stretched to the whole box.
            QCOMPARE(image->imageRect, image->box);
            QVERIFY(!image->image.isNull());
        }
}

// The signature keeps its picture size, anchored at the box's top-left corner, instead of being
// fitted to the 42.60 mm box, so it spills past the box.
void TestCardLayout::signatureAtNaturalSize()
{
    CardFixture f;
    f.setUp(1);
    const auto pages = f.report.layoutPages();
    const PlacedImage *signature = pages->pages.at(0).bands.at(0).item<PlacedImage>(QStringLiteral("QRImage2"));
    QVERIFY(signature);
    QVERIFY(sameMm(signature->imageRect.left, signature->box.left.mm()));
    QVERIFY(sameMm(signature->imageRect.top, signature->box.top.mm()));
    // 200 x 60 picture pixels at 96 dpi: 52.92 x 15.875 mm, more than the box holds.
    QVERIFY(sameMm(signature->imageRect.width, 200 * 25.4 / 96));
    QVERIFY(sameMm(signature->imageRect.height, 60 * 25.4 / 96));
    QVERIFY(sameMm(signature->box.width, 42.60));
}

// The student's name is auto-sized on a single line, so a long name grows past the 54.77 mm before
// the white rectangle and overlaps it.
void TestCardLayout::longNameRunsUnderTheRectangle()
{
    CardFixture f;
    f.setUp(0);
    f.showOneLongName();
    const auto pages = f.report.layoutPages();
    const PlacedBand &card = pages->pages.at(0).bands.at(0);
    const PlacedText &name = text(card, "QRDBText7");
    const PlacedShape *frame = card.item<PlacedShape>(QStringLiteral("QRShape1"));
    QVERIFY(frame);
    QCOMPARE(name.lines.size(), 1);
    QVERIFY(name.box.width > Distance::mm(54.77));
    QVERIFY(name.box.right() > frame->box.left);
    QVERIFY(name.box.top < frame->box.bottom() && name.box.bottom() > frame->box.top);
    // The name precedes the rectangle in the item list, and the rectangle is filled white; the
    // test name's claim that the name runs under the rectangle rests on these two checks.
    QVERIFY(indexOf(card, QStringLiteral("QRDBText7")) < indexOf(card, QStringLiteral("QRShape1")));
    QCOMPARE(frame->fill, QColor(Qt::white));
}

// Border lines are 3 px at 96 dpi, 3 × 25.4 / 96 ≈ 0.794 mm, in navy (0, 0, 128); the frame is a
// black rectangle with a 1 px pen, about 0.265 mm.
void TestCardLayout::lineWidths()
{
    CardFixture f;
    f.setUp(1);
    const auto pages = f.report.layoutPages();
    const PlacedBand &card = pages->pages.at(0).bands.at(0);
    for (const char *line : {"QRShape2", "QRShape3", "QRShape4", "QRShape5", "QRShape6"}) {
        const PlacedShape *shape = card.item<PlacedShape>(QLatin1String(line));
        QVERIFY(shape);
        QCOMPARE(shape->pen, QColor(0, 0, 128));
        QVERIFY(sameMm(shape->penWidth, 3 * 25.4 / 96));
    }
    const PlacedShape *frame = card.item<PlacedShape>(QStringLiteral("QRShape1"));
    QCOMPARE(frame->kind, PlacedShape::Rectangle);
    QCOMPARE(frame->pen, QColor(Qt::black));
    QVERIFY(sameMm(frame->penWidth, 25.4 / 96));
    QCOMPARE(card.item<PlacedShape>(QStringLiteral("QRShape4"))->kind, PlacedShape::VerticalLine);
    QCOMPARE(card.item<PlacedShape>(QStringLiteral("QRShape3"))->kind, PlacedShape::HorizontalLine);
}

void TestCardLayout::layoutFailureLeavesTheCall()
{
    CardFixture f;
    f.setUp(2);
    // The two students are replaced by one record holding only a name, so reading DocIdent throws
    // EDatabaseError during layout.
    f.data.setRows({{{QStringLiteral("NEstudiante"), QStringLiteral("Sin documento")}}});
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, f.report.layoutPages());
    // The report must not still count as laying out after the exception leaves layoutPages.
    QVERIFY(!f.report.isLayingOut());
}

QTEST_MAIN(CatchingTest<TestCardLayout>)
#include "tst_cardlayout.moc"
