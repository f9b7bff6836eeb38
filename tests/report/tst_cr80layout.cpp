// The card layout on CR80 cards: one page for each side of a student's card, every
// element where it is on the sheet relative to its side, the side centred on the card.
// Each side is checked against the first card of the sheet laid out from the same data,
// by the page model's boxes and by the pixels of the PDF files at 600 dpi.
#include "cardfixture.h"
#include "cardpaper.h"
#include "catchingtest.h"
#include "report/pageoverflow.h"
#include "report/textmeasure.h"

#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

namespace {

constexpr double CardWidth = 85.6;
constexpr double CardHeight = 54.0;
// The sheet's first card starts at the left and top margins.
constexpr double SheetLeft = 7.0;
constexpr double SheetTop = 10.0;
constexpr double FrontLeft = 14.82;
constexpr double FrontWidth = 94.19 - 14.82;
constexpr double SideHeight = 50.27;
constexpr double BackLeft = 112.18;
constexpr double Tolerance = 0.05; // mm

using Sides = CardPaper::Sides;

RectMm boxOf(const PlacedItem &item)
{
    return std::visit([](const auto &i) { return i.box; }, item);
}

bool near(const RectMm &a, const RectMm &b)
{
    return std::abs((a.left - b.left).mm()) < 1e-9 && std::abs((a.top - b.top).mm()) < 1e-9 &&
           std::abs((a.width - b.width).mm()) < 1e-9 && std::abs((a.height - b.height).mm()) < 1e-9;
}

QStringList namesOf(const PlacedBand &band)
{
    QStringList names;
    for (const PlacedItem &item : band.items)
        names << placedItemName(item);
    return names;
}

// An item of the sheet's first card is on the back: by its left edge in the band.
bool onTheBack(const RectMm &sheetBox)
{
    return sheetBox.left.mm() - SheetLeft >= BackLeft - 1e-6;
}

// Where a side of the sheet's card lands on the card: how far its items move.
struct Offset {
    double dx, dy;
};

Offset expectedOffset(const PlacedBand &sheetCard, bool back, double grownBy = 0.0)
{
    const double top = (CardHeight - (SideHeight + grownBy)) / 2.0;
    if (!back)
        return {(CardWidth - FrontWidth) / 2.0 - FrontLeft - SheetLeft, top - SheetTop};
    double right = 0.0;
    for (const PlacedItem &item : sheetCard.items) {
        if (onTheBack(boxOf(item)))
            right = std::max(right, boxOf(item).right().mm() - SheetLeft);
    }
    const double width = right - BackLeft;
    return {(CardWidth - width) / 2.0 - BackLeft - SheetLeft, top - SheetTop};
}

// Every item of the card page is the sheet's item of that name moved by the offset, of
// the same size; and the page holds every item of its side, no other.
void compareSide(const PlacedBand &side, const PlacedBand &sheetCard, bool back, Offset offset)
{
    QStringList expected;
    for (const PlacedItem &item : sheetCard.items) {
        if (onTheBack(boxOf(item)) == back)
            expected << placedItemName(item);
    }
    QCOMPARE(namesOf(side), expected);
    for (const PlacedItem &item : side.items) {
        const QString name = placedItemName(item);
        const RectMm card = boxOf(item);
        RectMm sheet;
        for (const PlacedItem &s : sheetCard.items) {
            if (placedItemName(s) == name)
                sheet = boxOf(s);
        }
        const double errors[] = {card.left.mm() - (sheet.left.mm() + offset.dx),
                                 card.top.mm() - (sheet.top.mm() + offset.dy), card.width.mm() - sheet.width.mm(),
                                 card.height.mm() - sheet.height.mm()};
        for (double error : errors)
            QVERIFY2(std::abs(error) < Tolerance,
                     qPrintable(QStringLiteral("%1 is %2 mm off").arg(name).arg(error, 0, 'f', 3)));
    }
}

QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// A part of a PDF page rendered at 'dpi': 'area' in millimetres from the page's corner.
QImage renderArea(const QString &pdf, int page, const RectMm &area, double dpi)
{
    QTemporaryDir dir;
    const QString prefix = dir.filePath(QStringLiteral("area"));
    const QRect px = area.toPixels(dpi).toAlignedRect();
    run(QStringLiteral("pdftoppm"),
        {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
         QString::number(page), QStringLiteral("-x"), QString::number(px.x()), QStringLiteral("-y"),
         QString::number(px.y()), QStringLiteral("-W"), QString::number(px.width()), QStringLiteral("-H"),
         QString::number(px.height()), QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf, prefix});
    return QImage(prefix + QStringLiteral(".png"));
}

// The box around the pixels of the image that the predicate picks, in millimetres from
// the image's corner.
template<class Pick>
QRectF inkBox(const QImage &image, double dpi, Pick pick)
{
    int left = image.width(), top = image.height(), right = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (!pick(image.pixelColor(x, y)))
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right < 0)
        return QRectF();
    const double mm = 25.4 / dpi;
    return QRectF(left * mm, top * mm, (right - left + 1) * mm, (bottom - top + 1) * mm);
}

bool navy(const QColor &c)
{
    return c.red() < 60 && c.green() < 60 && c.blue() > 90 && c.blue() < 170;
}

bool anyInk(const QColor &c)
{
    return qGray(c.rgb()) < 200;
}

} // namespace

class TestCr80Layout : public QObject {
    Q_OBJECT
private slots:
    void pagesOfEachStudent_data();
    void pagesOfEachStudent();
    void sidesKeepTheSheetsPlaces_data();
    void sidesKeepTheSheetsPlaces();
    void nothingOffTheCard();
    void wrappingCampusMakesTheCardTaller_data();
    void wrappingCampusMakesTheCardTaller();
    void backWiderThanTheCard();
    void calibrationMovesTheCards();
    void emptyViewGivesOneCard();
    void pixelsOfEachSide_data();
    void pixelsOfEachSide();
};

void TestCr80Layout::pagesOfEachStudent_data()
{
    QTest::addColumn<int>("sides");
    QTest::addColumn<int>("students");
    QTest::addColumn<QStringList>("regions"); // of the pages, in order
    QTest::addColumn<QString>("firstName");   // on the first page, when a front
    const QString front = CardPaper::frontRegion(), back = CardPaper::backRegion();
    QTest::newRow("both sides, three students")
        << int(Sides::Both) << 3 << QStringList{front, back, front, back, front, back}
        << QStringLiteral("Estudiante 1");
    QTest::newRow("front only") << int(Sides::Front) << 3 << QStringList{front, front, front}
                                << QStringLiteral("Estudiante 1");
    QTest::newRow("back only") << int(Sides::Back) << 2 << QStringList{back, back} << QString();
}

void TestCr80Layout::pagesOfEachStudent()
{
    QFETCH(int, sides);
    QFETCH(int, students);
    QFETCH(QStringList, regions);
    QFETCH(QString, firstName);
    CardFixture f;
    f.setUp(students);
    f.report.setPageSetup(CardPaper::cr80(Sides(sides)));
    const auto pages = f.report.layoutPages();
    QCOMPARE(pages->pageWidth.mm(), CardWidth);
    QCOMPARE(pages->pageHeight.mm(), CardHeight);
    QCOMPARE(pages->pagesPerRecord, sides == int(Sides::Both) ? 2 : 1);

    QStringList laidOut;
    for (const ReportPage &page : pages->pages) {
        laidOut << page.region;
        QCOMPARE(page.bands.size(), 1);
    }
    QCOMPARE(laidOut, regions);
    // The students in view order: each front carries its student, each back the back's texts.
    int student = 0;
    for (const ReportPage &page : pages->pages) {
        const PlacedBand &band = page.bands.at(0);
        if (page.region == CardPaper::frontRegion()) {
            ++student;
            QCOMPARE(band.item<PlacedText>(QStringLiteral("QRDBText7"))->lines,
                     QStringList{QStringLiteral("Estudiante %1").arg(student)});
            QCOMPARE(band.item<PlacedText>(QStringLiteral("QRDBText3"))->lines,
                     QStringList{QString::number(1000 + student)});
            QVERIFY(!band.item<PlacedText>(QStringLiteral("QRLabel13")));
        } else {
            QCOMPARE(band.item<PlacedText>(QStringLiteral("QRLabel13"))->lines,
                     QStringList{QStringLiteral("Este carné es personal e intransferible")});
            QVERIFY(!band.item<PlacedText>(QStringLiteral("QRDBText7")));
        }
    }
    if (!firstName.isEmpty())
        QCOMPARE(pages->pages.at(0).bands.at(0).item<PlacedText>(QStringLiteral("QRDBText7"))->lines.value(0),
                 firstName);
}

void TestCr80Layout::sidesKeepTheSheetsPlaces_data()
{
    QTest::addColumn<bool>("crest");
    QTest::addColumn<QString>("name");
    QTest::newRow("crest, short name") << true << QString();
    QTest::newRow("no crest") << false << QString();
    QTest::newRow("name under the rectangle")
        << true << QStringLiteral("MARÍA DE LOS ÁNGELES CASTAÑEDA RODRÍGUEZ DE VILLA");
}

void TestCr80Layout::sidesKeepTheSheetsPlaces()
{
    QFETCH(bool, crest);
    QFETCH(QString, name);
    CardFixture f;
    f.setUp(2);
    if (!name.isEmpty()) {
        QList<FakeDataSet::Row> rows = FakeDataSet::students(2);
        rows[0][QStringLiteral("NEstudiante")] = name;
        f.data.setRows(rows);
    }
    f.report.element<TQRImage>(QStringLiteral("QRImage1"))->setEnabled(crest);
    const PlacedBand sheetCard = f.report.layoutPages()->pages.at(0).bands.at(0);

    f.report.setPageSetup(CardPaper::cr80());
    const auto pages = f.report.layoutPages();
    QCOMPARE(pages->pages.size(), 4);
    const PlacedBand &front = pages->pages.at(0).bands.at(0);
    const PlacedBand &back = pages->pages.at(1).bands.at(0);
    compareSide(front, sheetCard, false, expectedOffset(sheetCard, false));
    compareSide(back, sheetCard, true, expectedOffset(sheetCard, true));
    QCOMPARE(front.item<PlacedImage>(QStringLiteral("QRImage1")) != nullptr, crest);

    // The side's box: the front's frame centred on the card, the back centred across
    // with the band's top at the front's height.
    QVERIFY(std::abs(front.box.left.mm() - (CardWidth - FrontWidth) / 2.0) < 1e-9);
    QVERIFY(std::abs(front.box.top.mm() - (CardHeight - SideHeight) / 2.0) < 1e-9);
    QVERIFY(std::abs(front.box.width.mm() - FrontWidth) < 1e-9);
    QVERIFY(std::abs(back.box.top.mm() - front.box.top.mm()) < 1e-9);
    QVERIFY(std::abs(back.box.left.mm() + back.box.width.mm() / 2.0 - CardWidth / 2.0) < 1e-9);
}

void TestCr80Layout::nothingOffTheCard()
{
    CardFixture f;
    f.setUp(3);
    f.report.setPageSetup(CardPaper::cr80());
    const auto pages = f.report.layoutPages();
    const PageSides past = overflowOf(*pages);
    QVERIFY2(!past.any(), qPrintable(QStringLiteral("%1 %2 %3 %4")
                                         .arg(past.left.mm())
                                         .arg(past.top.mm())
                                         .arg(past.right.mm())
                                         .arg(past.bottom.mm())));
    QVERIFY(misfitsOf(*pages).isEmpty());
}

void TestCr80Layout::wrappingCampusMakesTheCardTaller_data()
{
    QTest::addColumn<QString>("campus");
    QTest::addColumn<int>("lines");
    QTest::newRow("one line") << QStringLiteral("Principal") << 1;
    QTest::newRow("two lines: still on the card") << QStringLiteral("Sede Principal del Barrio Norte") << 2;
    QTest::newRow("three lines: taller than the card")
        << QStringLiteral("Sede Principal del Barrio Norte de la Ciudad de Medellín") << 3;
}

// The campus grows the front as it grows the sheet's card; the back keeps the band's top
// at the front's height. A front that no longer fits starts at the card's top and is
// told as a misfit, once, however many cards there are.
void TestCr80Layout::wrappingCampusMakesTheCardTaller()
{
    QFETCH(QString, campus);
    QFETCH(int, lines);
    CardFixture f;
    f.setUp(3);
    f.hooks.sede = campus;
    const PlacedBand sheetCard = f.report.layoutPages()->pages.at(0).bands.at(0);
    QCOMPARE(sheetCard.item<PlacedText>(QStringLiteral("QRLabel7"))->lines.size(), lines);

    f.report.setPageSetup(CardPaper::cr80());
    const auto pages = f.report.layoutPages();
    QCOMPARE(pages->pages.size(), 6);
    QFont campusFont(QStringLiteral("Arial"));
    campusFont.setPointSizeF(9);
    const double grown = TextMeasure().lineHeight(campusFont).mm() * (lines - 1);
    const double height = SideHeight + grown;
    const bool fits = height <= CardHeight;
    QCOMPARE(fits, lines < 3);

    const PlacedBand &front = pages->pages.at(0).bands.at(0);
    const PlacedBand &back = pages->pages.at(1).bands.at(0);
    QVERIFY(std::abs(front.box.height.mm() - height) < 1e-9);
    QVERIFY(std::abs(back.box.height.mm() - SideHeight) < 1e-9);
    Offset frontOffset = expectedOffset(sheetCard, false, grown);
    Offset backOffset = expectedOffset(sheetCard, true, grown);
    if (!fits)
        frontOffset.dy = backOffset.dy = -SheetTop;
    compareSide(front, sheetCard, false, frontOffset);
    compareSide(back, sheetCard, true, backOffset);

    const QList<RegionMisfit> misfits = misfitsOf(*pages);
    if (fits) {
        QVERIFY(misfits.isEmpty());
    } else {
        QCOMPARE(misfits.size(), 1);
        QCOMPARE(misfits.at(0).region, CardPaper::frontRegion());
        QVERIFY(std::abs(misfits.at(0).height.mm() - height) < 1e-9);
        QVERIFY(std::abs(misfits.at(0).width.mm() - FrontWidth) < 1e-9);
    }
}

// A school's address longer than the card is wide: the back starts at the card's left
// edge, and what lies past the right edge is cut off.
void TestCr80Layout::backWiderThanTheCard()
{
    CardFixture f;
    f.setUp(1);
    f.hooks.direccion = QStringLiteral("Carrera 45 # 12-08, a media cuadra del parque principal, frente a la iglesia");
    f.report.setPageSetup(CardPaper::cr80());
    const auto pages = f.report.layoutPages();
    const PlacedBand &back = pages->pages.at(1).bands.at(0);
    const PlacedText *address = back.item<PlacedText>(QStringLiteral("QRLabel16"));
    QVERIFY(address);
    QVERIFY2(address->box.width.mm() > CardWidth, qPrintable(QString::number(address->box.width.mm())));
    QCOMPARE(back.box.left.mm(), 0.0);
    QVERIFY(std::abs(back.box.width.mm() - address->box.width.mm()) < 1e-9);
    QVERIFY(std::abs(address->box.left.mm()) < 1e-9);
    const QList<RegionMisfit> misfits = misfitsOf(*pages);
    QCOMPARE(misfits.size(), 1);
    QCOMPARE(misfits.at(0).region, CardPaper::backRegion());
    QVERIFY(overflowOf(*pages).right > Distance());
}

void TestCr80Layout::calibrationMovesTheCards()
{
    CardFixture f;
    f.setUp(1);
    f.report.setPageSetup(CardPaper::cr80());
    const auto plain = f.report.layoutPages();
    f.report.setPageSetup(CardPaper::cr80(Sides::Both, Distance::mm(1.5), Distance::mm(-2)));
    const auto shifted = f.report.layoutPages();
    QCOMPARE(shifted->pages.size(), plain->pages.size());
    for (qsizetype p = 0; p < plain->pages.size(); ++p) {
        const PlacedBand &a = plain->pages.at(p).bands.at(0);
        const PlacedBand &b = shifted->pages.at(p).bands.at(0);
        QVERIFY(near(b.box, a.box.translated(Distance::mm(1.5), Distance::mm(-2))));
        QCOMPARE(b.items.size(), a.items.size());
        for (qsizetype i = 0; i < a.items.size(); ++i)
            QVERIFY(near(boxOf(b.items.at(i)), boxOf(a.items.at(i)).translated(Distance::mm(1.5), Distance::mm(-2))));
    }
    // A shift moves the card; it does not make a side larger than the card.
    QVERIFY(misfitsOf(*shifted).isEmpty());
}

void TestCr80Layout::emptyViewGivesOneCard()
{
    CardFixture f;
    f.setUp(0);
    f.report.setPageSetup(CardPaper::cr80());
    const auto pages = f.report.layoutPages();
    QCOMPARE(pages->pages.size(), 2);
    QCOMPARE(pages->pages.at(0).bands.at(0).item<PlacedText>(QStringLiteral("QRDBText7"))->lines,
             QStringList{QString()});
}

void TestCr80Layout::pixelsOfEachSide_data()
{
    QTest::addColumn<bool>("back");
    QTest::addColumn<bool>("navyOnly"); // the frame lines alone, else all the side's ink
    QTest::newRow("front, its navy frame") << false << true;
    QTest::newRow("front, all its ink") << false << false;
    QTest::newRow("back, all its ink") << true << false;
}

// The PDF files rendered at 600 dpi: the ink of a side on its card page is the ink of
// that side of the sheet's first card, moved as the page model says.
void TestCr80Layout::pixelsOfEachSide()
{
    QFETCH(bool, back);
    QFETCH(bool, navyOnly);
    if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        QSKIP("pdftoppm (poppler-utils) is needed to render the PDF files");
    constexpr double Dpi = 600;
    CardFixture f;
    f.setUp(1);
    const QString sheetPdf = f.dir.filePath(QStringLiteral("sheet.pdf"));
    const QString cardPdf = f.dir.filePath(QStringLiteral("cards.pdf"));
    const PlacedBand sheetCard = f.report.layoutPages()->pages.at(0).bands.at(0);
    f.report.exportPdf(sheetPdf);
    f.report.setPageSetup(CardPaper::cr80());
    f.report.exportPdf(cardPdf);
    const Offset offset = expectedOffset(sheetCard, back);

    // The side of the sheet's first card: from a little before its left edge to the
    // next side (or the band's end), down the band.
    const double from = SheetLeft + (back ? BackLeft : FrontLeft) - 0.5;
    const double to = SheetLeft + (back ? 198.97 : BackLeft - 1.0);
    const RectMm sheetArea{Distance::mm(from), Distance::mm(SheetTop), Distance::mm(to - from), Distance::mm(51.59)};
    const QImage sheet = renderArea(sheetPdf, 1, sheetArea, Dpi);
    const QImage card = renderArea(
        cardPdf, back ? 2 : 1, RectMm{Distance(), Distance(), Distance::mm(CardWidth), Distance::mm(CardHeight)}, Dpi);
    QVERIFY2(!sheet.isNull() && !card.isNull(), "pdftoppm rendered nothing");

    const auto pick = [navyOnly](const QColor &c) { return navyOnly ? navy(c) : anyInk(c); };
    const QRectF sheetInk = inkBox(sheet, Dpi, pick);
    const QRectF cardInk = inkBox(card, Dpi, pick);
    QVERIFY(!sheetInk.isEmpty() && !cardInk.isEmpty());
    // The sheet's image starts at the area's corner, rounded to whole pixels.
    const QRect areaPixels = sheetArea.toPixels(Dpi).toAlignedRect();
    const double areaLeft = areaPixels.x() * 25.4 / Dpi;
    const double areaTop = areaPixels.y() * 25.4 / Dpi;
    const QRectF expected = sheetInk.translated(areaLeft + offset.dx, areaTop + offset.dy);
    // One pixel at 600 dpi is 0.042 mm: the edges agree within it and the tolerance.
    const double pixel = 25.4 / Dpi;
    const double errors[] = {cardInk.left() - expected.left(), cardInk.top() - expected.top(),
                             cardInk.right() - expected.right(), cardInk.bottom() - expected.bottom()};
    for (double error : errors)
        QVERIFY2(std::abs(error) <= Tolerance + pixel,
                 qPrintable(QStringLiteral("ink on the card at %1, %2, %3 x %4 mm, expected at %5, %6, %7 x %8 mm")
                                .arg(cardInk.left())
                                .arg(cardInk.top())
                                .arg(cardInk.width())
                                .arg(cardInk.height())
                                .arg(expected.left())
                                .arg(expected.top())
                                .arg(expected.width())
                                .arg(expected.height())));
}

QTEST_MAIN(CatchingTest<TestCr80Layout>)
#include "tst_cr80layout.moc"
